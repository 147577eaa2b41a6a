#include "scan/report_check.h"

#include "core/app_error.h"
#include "scan/scan_logging.h"
#include "core/utf8_check.h"
#include "platform/sha256_feed.h"
#include "scan/label_match.h"
#include "scan/text_trim.h"

#include <QDir>
#include <QByteArrayMatcher>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

AppError readFailed(const QString &cause)
{
    return serviceException(QStringLiteral("Error reading file: ") + cause);
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw readFailed(QStringLiteral("Cannot open file, path = '%1' (%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

[[noreturn]] void throwReadError(const QFile &file)
{
    throw readFailed(QStringLiteral("Cannot read file, path = '%1' (%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

[[noreturn]] void throwInvalidUtf8(const QFile &file)
{
    // Strict: a report in another encoding must not be shown or validated half-garbled.
    throw readFailed(QStringLiteral("Invalid UTF-8 data, path = '%1'").arg(QDir::toNativeSeparators(file.fileName())));
}

QStringDecoder strictUtf8()
{
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

constexpr qsizetype kFoundTextLimit = 100;
constexpr qint64 kPieceSize = 1 << 20;

} // namespace

namespace ReportFiles {

QString readText(const QString &filePath)
{
    QFile file(filePath);
    openForReading(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwReadError(file);
    QStringDecoder decoder = strictUtf8();
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throwInvalidUtf8(file);
    return text;
}

bool linesNameTheUnit(QStringView content, const QString &serialNumber, const QString &orderNumber)
{
    // A final "\n" leaves an empty last line, which counts.
    QStringView lines[4];
    int count = 0;
    for (QStringView line : content.tokenize(u'\n')) {
        lines[count++] = line;
        if (count == 4)
            break;
    }
    if (count < 4)
        return false;

    const QString line3 = trimText(lines[2]);
    if (!line3.contains(serialNumber)) {
        qCDebug(lcScan).noquote() << QStringLiteral("Seriennummer ") + serialNumber +
                                  QStringLiteral(" nicht in Zeile 3 gefunden: ") + line3;
        return false;
    }
    const QString line4 = trimText(lines[3]);
    if (!line4.contains(orderNumber)) {
        qCDebug(lcScan).noquote() << QStringLiteral("Auftragsnummer ") + orderNumber +
                                  QStringLiteral(" nicht in Zeile 4 gefunden: ") + line4;
        return false;
    }
    return true;
}

ReportCheck check(const QString &filePath, const QString &serialNumber, const QString &orderNumber,
                  const QString &text, qsizetype shownLimit)
{
    ReportCheck result = checkBesideHash(filePath, serialNumber, orderNumber, text, shownLimit);
    result.sha256 = result.sha256Pending.result();
    return result;
}

ReportCheck checkBesideHash(const QString &filePath, const QString &serialNumber, const QString &orderNumber,
                            const QString &text, qsizetype shownLimit)
{
    QFile file(filePath);
    openForReading(file);
    // Of the open file, so that it is the time of the bytes about to be read.
    const QDateTime modifiedUtc = file.fileTime(QFileDevice::FileModificationTime).toUTC();
    // Fed with every piece as it is read: the hash costs no second read of a large report,
    // and runs on a thread of its own, so that the verdict never waits for it.
    Sha256Feed hash;
    qint64 size = 0;

    // Valid UTF-8 is self-synchronising: the label's bytes occur in the file's bytes
    // exactly where the label occurs in its text. A label with a lone surrogate has no
    // UTF-8 form and occurs nowhere.
    const QByteArray needle = text.toUtf8();
    // Made once: the search goes on past every near miss without starting again.
    const QByteArrayMatcher matcher(needle);
    const bool validLabel = text.isValidUtf16();
    bool found = validLabel && needle.isEmpty();

    // The buffer holds what the search still needs of the previous piece (an occurrence
    // that spans two, or whose next character is not read yet, with the character
    // before it) and a sequence cut in two, then the next piece; it is allocated once.
    // Each piece goes into a buffer of its own, which the hash reads while the next one is
    // checked; buffers come back from the hash once it is done with them.
    const qsizetype capacity = needle.size() + 2 * LabelMatch::kContext + kPieceSize;
    QByteArray buffer;
    qsizetype checkedUpTo = 0; // bytes before this are known to be valid UTF-8
    qsizetype searchFrom = 0; // occurrences before this are judged
    bool bufferStartsFile = true;

    // The beginning of the text: what is shown, and at least the first four lines.
    QString head;
    qsizetype lineBreaks = 0;
    qsizetype decodedLength = 0;

    for (;;) {
        const bool searching = validLabel && !found;
        const qsizetype keepFrom =
            searching ? std::max<qsizetype>(0, searchFrom - LabelMatch::kContext) : buffer.size();
        const qsizetype drop = std::min(keepFrom, checkedUpTo);
        checkedUpTo -= drop;
        searchFrom -= drop;
        bufferStartsFile = bufferStartsFile && drop == 0;
        const qsizetype kept = buffer.size() - drop;
        QByteArray next = hash.spareBuffer();
        if (next.capacity() < capacity)
            next.reserve(capacity);
        next.resize(kept + kPieceSize);
        std::copy_n(buffer.constData() + drop, kept, next.data());
        const qint64 read = file.read(next.data() + kept, kPieceSize);
        if (read < 0)
            throwReadError(file);
        next.resize(kept + read);
        buffer = std::move(next);
        hash.add(buffer, kept, read);
        size += read;
        const bool atEnd = read == 0;

        const qsizetype valid =
            Utf8Check::validPrefix(buffer.constData() + checkedUpTo, buffer.size() - checkedUpTo, atEnd);
        if (valid < 0)
            throwInvalidUtf8(file);
        if (head.size() <= shownLimit || lineBreaks < 4) {
            QStringDecoder decoder = strictUtf8();
            const QString decoded = decoder.decode(QByteArrayView(buffer).sliced(checkedUpTo, valid));
            head += decoded;
            lineBreaks += decoded.count(QLatin1Char('\n'));
            decodedLength += decoded.size();
        } else {
            decodedLength += valid; // only compared with what is shown, which is shorter
        }
        checkedUpTo += valid;

        // At the end of the file the end is a boundary, which settles what waited for more.
        if (searching) {
            const LabelMatch::Search search =
                LabelMatch::findWhole(buffer, matcher, searchFrom, bufferStartsFile, atEnd);
            found = search.found;
            searchFrom = search.resumeAt;
        }
        if (atEnd)
            break;
    }

    ReportCheck result;
    qsizetype shown = std::min(shownLimit, head.size());
    // Never half a surrogate pair.
    if (shown > 0 && shown < head.size() && head.at(shown - 1).isHighSurrogate())
        --shown;
    result.shownContent = head.left(shown);
    result.contentCut = decodedLength > shown;
    result.linesNameTheUnit = linesNameTheUnit(head, serialNumber, orderNumber);
    result.containsText = found;
    result.foundText = decodedLength <= kFoundTextLimit ? head : head.left(kFoundTextLimit) + QStringLiteral("...");
    result.size = size;
    result.modifiedUtc = modifiedUtc;
    result.sha256Pending = hash.finish();
    return result;
}

} // namespace ReportFiles
