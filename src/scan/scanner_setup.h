#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SettingsStore;

// What the plant says of its scanners, and what the station has learned of them: how a scan
// ends, and how many fields a label has.
//
// A scan whose end is known from its suffix can never be cut by a pause: a text that came at
// a scanner's pace then ends only at its Enter or Tab, however long the scanner hesitates or
// the station stalls, and one whose suffix does not come is refused as incomplete. So the
// station learns the suffix from the first scan that ends in one (`auto`), unless the plant
// names it; only `none` leaves the end of a scan to the quiet period.
class ScannerSetup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's one set-up")
    Q_PROPERTY(Mode suffixMode READ suffixMode NOTIFY changed)
    Q_PROPERTY(Suffix learnedSuffix READ learnedSuffix NOTIFY changed)
    Q_PROPERTY(Suffix suffix READ suffix NOTIFY changed)
    // 0 when the plant names no count: then a label has at least five fields.
    Q_PROPERTY(int labelFieldCount READ labelFieldCount NOTIFY changed)

public:
    // "auto" (learn it), "enter", "tab" or "none".
    static inline const QString suffixKey = QStringLiteral("scanner_suffix");
    // What "auto" learned: "enter" or "tab"; absent while nothing is learned.
    static inline const QString learnedSuffixKey = QStringLiteral("scanner_suffix_learned");
    // The exact number of ";"-separated fields of the plant's labels; absent for "at least five".
    static inline const QString labelFieldCountKey = QStringLiteral("label_field_count");

    enum class Mode { Auto, Enter, Tab, None };
    Q_ENUM(Mode)
    enum class Suffix { Unknown, Enter, Tab, None };
    Q_ENUM(Suffix)

    // A label needs its serial number (field 4) and order number (field 5).
    static constexpr int minimumFieldCount = 5;
    static constexpr int maximumFieldCount = 99;
    // A scan at a scanner's pace whose suffix has not come this long after its last key is
    // incomplete. Longer than any hesitation of a scanner inside a read (its keys come from
    // its own buffer; USB and a busy PC delay them by well under two seconds), and short
    // enough that the operator sees the red before reaching for the next unit.
    static constexpr int incompleteScanLimitMs = 3000;

    explicit ScannerSetup(QObject *parent = nullptr) : QObject(parent) {}
    ScannerSetup(SettingsStore &store, QObject *parent = nullptr);

    Mode suffixMode() const { return _mode; }
    Suffix learnedSuffix() const { return _learned; }
    // The suffix in force: the plant's, or the learned one with `auto`.
    Suffix suffix() const;
    // Texts typed at a scanner's pace end only at a suffix.
    bool suffixKnown() const { return suffix() == Suffix::Enter || suffix() == Suffix::Tab; }
    // Whether this key ends a scanner's text: the suffix in force, or, while `auto` knows none
    // yet or with `none`, either of them.
    bool endsScan(QChar key) const;
    int labelFieldCount() const { return _fieldCount; }

    static std::optional<Mode> modeFromText(const QString &text);
    static QString textOf(Mode mode);
    static QString textOf(Suffix suffix);
    // The count a stored text names, or nothing when it names none that can be used.
    static std::optional<int> fieldCountFromText(const QString &text);

    // Takes what the store holds. A value that cannot be used, or a store that cannot be read,
    // leaves its default: `auto`, nothing learned, at least five fields. Never fails.
    QCoro::Task<> load();
    // A scan ended in `key` at a scanner's pace: with `auto` and nothing learned yet, that is
    // the station's suffix from now on, and stored. Never fails: a suffix that could not be
    // stored is still used until the station ends.
    void learnFrom(QChar key);
    // Forgets what `auto` learned, in the store too.
    QCoro::Task<> forgetLearned();

    // Tests and a store-less station set it directly.
    void set(Mode mode, Suffix learned, int fieldCount);

signals:
    void changed();

private:
    SettingsStore *_store = nullptr;
    Mode _mode = Mode::Auto;
    Suffix _learned = Suffix::Unknown;
    int _fieldCount = 0;
};
