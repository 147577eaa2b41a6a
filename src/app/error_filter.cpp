/*
 * Puts a substring filter in front of the message handler already in place and forwards to it
 * whatever does not match.
 */
#include "app/error_filter.h"

namespace {

QtMessageHandler previousHandler = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (ErrorFilter::drops(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool ErrorFilter::drops(const QString &message)
{
    return message.contains(QLatin1String("Attempted to send a key down event when no keys are in keysPressed")) ||
           message.contains(QLatin1String("Num Lock"));
}

void ErrorFilter::install()
{
    // Call once: a second call would make filterMessage its own predecessor.
    previousHandler = qInstallMessageHandler(filterMessage);
}
