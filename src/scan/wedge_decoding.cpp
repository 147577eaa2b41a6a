/*
 * Turns the raw text of a keyboard-wedge scan into the label it stands for. decodeWholeText strips
 * the typed prefix, tests the rest for a digit burst and hands such a burst to decodeAsciiBurst,
 * which cuts it to whole codes, removes the prefix codes and lets convertAsciiCodesToText build
 * the characters. No state is kept between calls.
 */
#include "scan/wedge_decoding.h"

#include "scan/scan_logging.h"

#include <QStringView>

#include <algorithm>

namespace {

// Typed by some scanners under Windows in front of the label: a literal
// backslash followed by the codes 0 and 26.
const QString typedScannerPrefix = QStringLiteral("\\000026");
// The same prefix when the scanner types every character as a code.
const QString burstPrefixWithBackslash = QStringLiteral("092000000026");
// Both code prefixes are whole groups of three (12 and 9 digits), so removing one leaves the codes
// behind it aligned.
const QString burstPrefixWithoutBackslash = QStringLiteral("000000026");
// The prefix digits themselves, sent as codes, as seen in the decoded text.
const QString decodedScannerPrefix = QStringLiteral("000026");

constexpr int minimumBurstLength = 30;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void debugLine(const QString &line)
{
    qCDebug(lcScan).noquote() << line;
}

} // namespace

namespace WedgeDecoding {

// A text that is the prefix alone gives an empty string, not nullopt.
std::optional<QString> withoutTypedScannerPrefix(const QString &text)
{
    if (!text.startsWith(typedScannerPrefix))
        return std::nullopt;
    return text.mid(typedScannerPrefix.size());
}

bool looksLikeAsciiCodes(const QString &text)
{
    // Also keeps out an empty text, for which all_of would return true.
    if (text.size() < minimumBurstLength)
        return false;
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

QString convertAsciiCodesToText(const QString &codes)
{
    QString result;
    bool seenPrintable = false;
    for (qsizetype i = 0; i + 3 <= codes.size(); i += 3) {
        const QStringView group = QStringView(codes).mid(i, 3);
        // A group with a non-digit is skipped whole, so later groups keep their borders.
        if (!std::all_of(group.begin(), group.end(), isAsciiDigit))
            continue;
        const int code = group.toInt();

        // Control codes stay out of the result either way; this branch only changes how those
        // ahead of the first printable character are logged, line breaks included.
        if (!seenPrintable && code <= 31) {
            debugLine(QStringLiteral("Überspringe Steuerzeichen am Anfang: ") + QString::number(code));
            continue;
        }
        if (code >= 32 && code <= 126) {
            result.append(QChar(code));
            seenPrintable = true;
        } else if (code == 10 || code == 13) {
            // Line breaks of the label are dropped without a word.
        } else if (code == 0 || code == 26) {
            debugLine(QStringLiteral("Ignoriere Steuerzeichen: ") + QString::number(code));
        } else {
            debugLine(QStringLiteral("Unbekanntes Zeichen: ") + QString::number(code));
        }
    }

    // The codes 092 048 048 048 048 050 054 give "\000026"; decodeAsciiBurst looks for "000026" at
    // the very start, so the backslash must go first.
    if (result.startsWith(QLatin1Char('\\')))
        result.remove(0, 1);
    qsizetype start = 0;
    qsizetype end = result.size();
    while (start < end && result.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && result.at(end - 1) == QLatin1Char(' '))
        --end;
    return result.mid(start, end - start);
}

QString decodeAsciiBurst(const QString &burst)
{
    QString digits = burst;
    // Cut at the end, since groups are counted from the start: 32 digits become 30, ten codes.
    if (const int extra = int(digits.size() % 3); extra != 0) {
        digits.chop(extra);
        debugLine(QStringLiteral("Angepasste Länge: ") + QString::number(digits.size()) +
                  QStringLiteral(" (entfernt: ") + QString::number(extra) + QStringLiteral(" Zeichen)"));
    }

    if (digits.startsWith(burstPrefixWithBackslash)) {
        digits.remove(0, burstPrefixWithBackslash.size());
        debugLine(QStringLiteral("Scanner-Präfix (mit Backslash) entfernt"));
    } else if (digits.startsWith(burstPrefixWithoutBackslash)) {
        digits.remove(0, burstPrefixWithoutBackslash.size());
        debugLine(QStringLiteral("Scanner-Präfix (ohne Backslash) entfernt"));
    }

    QString text = convertAsciiCodesToText(digits);
    debugLine(QStringLiteral("Konvertierter Text: ") + text);

    if (text.startsWith(decodedScannerPrefix)) {
        text.remove(0, decodedScannerPrefix.size());
        debugLine(QStringLiteral("Präfix \"000026\" aus konvertiertem Text entfernt"));
    }
    return text;
}

QString decodeWholeText(const QString &text)
{
    // The prefix must go before the test, as its backslash would fail the digits-only check.
    const QString unprefixed = withoutTypedScannerPrefix(text).value_or(text);
    return looksLikeAsciiCodes(unprefixed) ? decodeAsciiBurst(unprefixed) : unprefixed;
}

} // namespace WedgeDecoding
