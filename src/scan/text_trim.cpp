/*
 * Narrows a range from both ends and copies out what remains; text that is all white space gives
 * an empty string.
 */
#include "scan/text_trim.h"

bool isTrimSpace(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QString trimText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(text[begin]))
        ++begin;
    while (end > begin && isTrimSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}
