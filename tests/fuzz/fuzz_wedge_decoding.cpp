// What a keyboard-wedge scanner, a hand or a paste may put into the scanner input field.
// Code bursts decode to printable ASCII only, a printable label survives being sent as
// codes, and no sequence of edits leaves the field holding more than it takes, a control
// character it filters, or a caret outside its text, nor reports a label that is not one.
#include "fuzz_text.h"
#include "scan/scanner_input_field.h"
#include "scan/station_clock.h"
#include "scan/text_trim.h"
#include "scan/text_controller.h"
#include "scan/wedge_decoding.h"

#include <QCoreApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isPrintableAscii(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

bool holdsFilteredControlCharacter(const QString &text)
{
    return ScannerInputField::filterControlCharacters(text) != text;
}

void checkDecoding(const QString &codes)
{
    FUZZ_ASSERT(WedgeDecoding::looksLikeAsciiCodes(codes) ==
                (codes.size() >= 30 && std::all_of(codes.begin(), codes.end(), isDigit)));
    const QString text = WedgeDecoding::convertAsciiCodesToText(codes);
    FUZZ_ASSERT(std::all_of(text.begin(), text.end(), isPrintableAscii));
    FUZZ_ASSERT(text.size() <= codes.size() / 3);
    FUZZ_ASSERT(!text.startsWith(u' ') && !text.endsWith(u' '));

    // A whole burst, prefixes and all, decodes to printable ASCII too, never longer.
    const QString label = WedgeDecoding::decodeAsciiBurst(codes);
    FUZZ_ASSERT(std::all_of(label.begin(), label.end(), isPrintableAscii));
    FUZZ_ASSERT(label.size() <= codes.size() / 3);

    // The typed prefix is taken off only where it stands, and only once.
    if (const std::optional<QString> rest = WedgeDecoding::withoutTypedScannerPrefix(codes))
        FUZZ_ASSERT(QStringLiteral("\\000026") + *rest == codes);
    else
        FUZZ_ASSERT(!codes.startsWith(QStringLiteral("\\000026")));
}

// Printable text sent as codes reads back as itself, less one leading backslash (part of
// a scanner prefix) and the blanks around it.
void checkPrintableRoundTrip(const std::string &bytes)
{
    QString label;
    QString codes;
    for (unsigned char byte : bytes) {
        const int code = 32 + byte % 95;
        label.append(QChar(code));
        codes.append(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')));
    }
    QString expected = label.startsWith(u'\\') ? label.mid(1) : label;
    while (expected.startsWith(u' '))
        expected.remove(0, 1);
    while (expected.endsWith(u' '))
        expected.chop(1);
    FUZZ_ASSERT(WedgeDecoding::convertAsciiCodesToText(codes) == expected);
}

// Keys a station sees: digits of code bursts, separators, suffixes, letters, and the odd
// control character or non-ASCII letter.
QChar pickKey(FuzzedDataProvider &input)
{
    static const QString keys = QStringLiteral("0123456789;;;\n\r\t AZaz\\-/\x01\x1a\x7f\u00e4\u20ac");
    if (input.ConsumeBool())
        return keys.at(input.ConsumeIntegralInRange<qsizetype>(0, keys.size() - 1));
    return QChar(input.ConsumeIntegral<char16_t>());
}

QString pickText(FuzzedDataProvider &input)
{
    QString text;
    const int length = input.ConsumeIntegralInRange(0, 64);
    for (int i = 0; i < length && input.remaining_bytes() > 0; ++i)
        text.append(pickKey(input));
    // Now and then a whole burst or a text beyond the field's maximum.
    const int repeat = input.ConsumeIntegralInRange(0, 3);
    if (repeat == 3)
        text = text.repeated(ScannerInputField::maximumTextLength / std::max<qsizetype>(1, text.size()) + 1);
    return text;
}

void checkEdits(FuzzedDataProvider &input)
{
    ManualClock clock;
    TextController controller;
    ScannerInputField field;
    field.setController(&controller);
    // Time moves only here, so quiet periods and delayed steps run between the edits.
    field.setClock(clock);
    field.setInputDrain([] {});
    QObject::connect(&field, &ScannerInputField::scanComplete, [](const QString &label) {
        // A label, or a scanner's short text: never nothing.
        FUZZ_ASSERT(!trimText(label).isEmpty());
        FUZZ_ASSERT(label.size() <= ScannerInputField::maximumTextLength);
        FUZZ_ASSERT(!holdsFilteredControlCharacter(label));
    });

    while (input.remaining_bytes() > 0) {
        clock.advance(input.ConsumeIntegralInRange(0, 700));
        const QString current = controller.text();
        const int size = int(current.size());
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: // a key at the end, as a scanner types
            field.userEdit(current + pickKey(input));
            break;
        case 1: { // a key or a text typed somewhere inside
            const int at = input.ConsumeIntegralInRange(0, size);
            field.userEdit(current.left(at) + pickText(input) + current.mid(at), input.ConsumeIntegralInRange(-1, size + 70));
            break;
        }
        case 2: { // a deletion
            const int from = input.ConsumeIntegralInRange(0, size);
            const int to = input.ConsumeIntegralInRange(from, size);
            field.userEdit(current.left(from) + current.mid(to), from);
            break;
        }
        case 3: // a paste over a selection, ends given in any order and range
            field.paste(pickText(input), input.ConsumeIntegralInRange(-5, size + 5),
                        input.ConsumeIntegralInRange(-5, size + 5));
            break;
        case 4: // the screen takes the text, or the operator clears it
            if (input.ConsumeBool())
                field.closeText();
            else
                field.clearPressed();
            break;
        case 5: // processing starts or ends
            field.setEnabled(input.ConsumeBool());
            break;
        }
        const QString &text = controller.text();
        FUZZ_ASSERT(text.size() <= ScannerInputField::maximumTextLength);
        FUZZ_ASSERT(!holdsFilteredControlCharacter(text));
        FUZZ_ASSERT(controller.cursorPosition() >= 0 && controller.cursorPosition() <= text.size());
    }
}

void dropDebugOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The field narrates every change; only warnings and worse matter here.
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The field's timers need the event dispatcher of an application.
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(dropDebugOutput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkDecoding(fuzzText(data, size));
    FuzzedDataProvider input(data, size);
    checkPrintableRoundTrip(input.ConsumeRandomLengthString(200));
    checkEdits(input);
    // The refocus steps the field scheduled are released with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
