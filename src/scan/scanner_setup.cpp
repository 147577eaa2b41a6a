/*
 * Decides which key ends a scanner's text, and keeps the suffix mode, the learned suffix and the
 * label field count in memory, backed by the settings store. load() fills all three through set(),
 * with unusable texts turned into defaults. suffix() answers from the mode and uses the learned
 * suffix with auto only. learnFrom() and forgetLearned() change just the learned suffix; without a
 * store they still work, in memory.
 */
#include "scan/scanner_setup.h"

#include "core/app_error.h"
#include "core/detach.h"
#include "scan/scan_logging.h"
#include "settings/settings_store.h"

#include <QPointer>

#include <array>

namespace {

// The match is exact: a stored "none" or "Enter" gives nothing, so load() treats it as nothing
// learned.
std::optional<ScannerSetup::Suffix> suffixFromText(const QString &text)
{
    if (text == QLatin1String("enter"))
        return ScannerSetup::Suffix::Enter;
    if (text == QLatin1String("tab"))
        return ScannerSetup::Suffix::Tab;
    return std::nullopt;
}

ScannerSetup::Suffix suffixOfKey(QChar key)
{
    if (key == QLatin1Char('\t'))
        return ScannerSetup::Suffix::Tab;
    if (key == QLatin1Char('\n') || key == QLatin1Char('\r'))
        return ScannerSetup::Suffix::Enter;
    return ScannerSetup::Suffix::Unknown;
}

} // namespace

ScannerSetup::ScannerSetup(SettingsStore &store, QObject *parent) : QObject(parent), _store(&store) {}

ScannerSetup::Suffix ScannerSetup::suffix() const
{
    switch (_mode) {
    case Mode::Enter:
        return Suffix::Enter;
    case Mode::Tab:
        return Suffix::Tab;
    case Mode::None:
        return Suffix::None;
    case Mode::Auto:
        break;
    }
    return _learned;
}

// With the mode set to Tab, a line feed maps to Enter and returns false. With auto, either key
// ends the scan, even after Tab was learned.
bool ScannerSetup::endsScan(QChar key) const
{
    const Suffix ofKey = suffixOfKey(key);
    if (ofKey == Suffix::Unknown)
        return false;
    const Suffix inForce = suffix();
    // A plant that names its suffix means that one; a learned one may change with the scanner.
    return _mode == Mode::Auto || inForce == Suffix::None || inForce == ofKey;
}

std::optional<ScannerSetup::Mode> ScannerSetup::modeFromText(const QString &text)
{
    if (text == QLatin1String("auto"))
        return Mode::Auto;
    if (text == QLatin1String("enter"))
        return Mode::Enter;
    if (text == QLatin1String("tab"))
        return Mode::Tab;
    if (text == QLatin1String("none"))
        return Mode::None;
    return std::nullopt;
}

QString ScannerSetup::textOf(Mode mode)
{
    switch (mode) {
    case Mode::Enter:
        return QStringLiteral("enter");
    case Mode::Tab:
        return QStringLiteral("tab");
    case Mode::None:
        return QStringLiteral("none");
    case Mode::Auto:
        break;
    }
    return QStringLiteral("auto");
}

QString ScannerSetup::textOf(Suffix suffix)
{
    switch (suffix) {
    case Suffix::Enter:
        return QStringLiteral("enter");
    case Suffix::Tab:
        return QStringLiteral("tab");
    case Suffix::None:
        return QStringLiteral("none");
    case Suffix::Unknown:
        break;
    }
    return QString();
}

// Blanks around the number are allowed: " 12 " gives 12. "4", "100" and "abc" give nothing, which
// load() turns into 0.
std::optional<int> ScannerSetup::fieldCountFromText(const QString &text)
{
    bool isNumber = false;
    const int count = text.trimmed().toInt(&isNumber);
    if (!isNumber || count < minimumFieldCount || count > maximumFieldCount)
        return std::nullopt;
    return count;
}

void ScannerSetup::set(Mode mode, Suffix learned, int fieldCount)
{
    _mode = mode;
    // Only Enter and Tab can be learned: None passed here becomes Unknown, so suffix() returns
    // None for the mode none alone.
    _learned = learned == Suffix::Enter || learned == Suffix::Tab ? learned : Suffix::Unknown;
    _fieldCount = fieldCount;
    emit changed();
}

QCoro::Task<> ScannerSetup::load()
{
    if (!_store)
        co_return;
    // The object may be destroyed while the read is awaited, so members are touched afterwards
    // only if self is still set.
    QPointer<ScannerSetup> self(this);
    std::optional<QString> mode, learned, count;
    // One job for the three: the window waits for them, and each job waits its turn.
    QFuture<std::array<std::optional<QString>, 3>> reading = _store->run([](SettingsAccess &access) {
        return std::array<std::optional<QString>, 3>{access.read(suffixKey), access.read(learnedSuffixKey),
                                                     access.read(labelFieldCountKey)};
    });
    // A failed read leaves the three texts empty, and set() below still runs: the defaults then
    // replace whatever was held before.
    try {
        const std::array<std::optional<QString>, 3> stored = co_await reading;
        mode = stored[0];
        learned = stored[1];
        count = stored[2];
    } catch (...) {
        // The defaults stand (no suffix known, at least five fields): the store's failure is
        // in the station's bar already.
        qCWarning(lcScan).noquote() << QStringLiteral("Scanner-Einstellungen nicht lesbar: ") +
                                           errorText(std::current_exception());
    }
    if (!self)
        co_return;
    set(mode ? modeFromText(*mode).value_or(Mode::Auto) : Mode::Auto,
        learned ? suffixFromText(*learned).value_or(Suffix::Unknown) : Suffix::Unknown,
        count ? fieldCountFromText(*count).value_or(0) : 0);
}

void ScannerSetup::learnFrom(QChar key)
{
    const Suffix learned = suffixOfKey(key);
    if (_mode != Mode::Auto || _learned != Suffix::Unknown || learned == Suffix::Unknown)
        return;
    _learned = learned;
    emit changed();
    qCInfo(lcScan).noquote() << QStringLiteral("Scanner-Suffix gelernt: ") + textOf(learned);
    if (!_store)
        return;
    // The lambda captures nothing because it is a temporary, gone while its coroutine may still
    // run; the value is a parameter and so lives in the coroutine's frame. The store goes by
    // reference and must outlive the write.
    detach([](SettingsStore &store, QString value) -> QCoro::Task<> {
        try {
            co_await store.setValue(learnedSuffixKey, value);
        } catch (...) {
            qCWarning(lcScan).noquote() << QStringLiteral("Gelernter Suffix nicht gespeichert: ") +
                                               errorText(std::current_exception());
        }
    }(*_store, textOf(learned)), lcScan);
}

QCoro::Task<> ScannerSetup::forgetLearned()
{
    QPointer<ScannerSetup> self(this);
    // The store goes first: if the removal throws, the caller gets the exception and the suffix in
    // memory stays.
    if (_store)
        co_await _store->remove(learnedSuffixKey);
    if (!self)
        co_return;
    _learned = Suffix::Unknown;
    emit changed();
}
