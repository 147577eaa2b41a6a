// The audit trail of the plant's settings at start: what changed in settings.ini while the
// station was closed goes into the record once, as changed outside the application, and a
// secret never shows.

#include "admin/settings_audit_trail.h"
#include "gate/fail_latch.h"
#include "record/local_record.h"
#include "record/outcome_recorder.h"
#include "record/recorded_settings_audit.h"
#include "settings/admin_pin.h"
#include "settings/settings_store.h"
#include "sound/sound_cues.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestSettingsAudit : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    // Unlike the folder, the clock is not renewed by init: its time carries on from one test to
    // the next.
    ManualClock _clock;

    QString settingsFile() const { return _folder->filePath(QStringLiteral("settings.ini")); }
    QString recordFile() const { return _folder->filePath(QStringLiteral("record.sqlite")); }

    // One start of the station: its record compares the settings with what it saw last.
    QList<SettingsAuditRow> startAndRead()
    {
        // Store, record and audit live for this call alone, so two calls share nothing but the
        // files and the clock, as two runs of the station would.
        SettingsStore store(settingsFile());
        LocalRecord record(recordFile());
        OutcomeRecorder names(record, QStringLiteral("1.0-test"));
        // Must come before the comparison, because the rows it writes are expected to carry this
        // name.
        names.setStationName(QStringLiteral("Station 7"));
        RecordedSettingsAudit audit(record, names, _clock);
        QCoro::waitFor(SettingsAuditTrail::recordOutsideChanges(store, audit));
        // Returns the trail as it has grown so far, not just this start's rows; the tests
        // therefore compare running totals such as 2, 2, 4, 4.
        return QCoro::waitFor(record.auditTrail(100));
    }

    // Plays the edit made while the station is closed: the value goes into the file without
    // passing through the audit, so the next start has to discover it. An empty optional deletes
    // the key.
    void write(const QString &key, const std::optional<QString> &value)
    {
        SettingsStore store(settingsFile());
        store.run([key, value](SettingsAccess &access) {
                 if (value)
                     access.write(key, *value);
                 else
                     access.remove(key);
             })
            .waitForFinished();
    }

private slots:
    // Runs before every test function. Replacing the pointer deletes the previous folder with its
    // files, so a test begins with no settings and a record that has seen nothing.
    void init()
    {
        _folder = std::make_unique<QTemporaryDir>();
        QVERIFY(_folder->isValid());
    }

    void aKeyChangedWhileClosedIsRecordedAtTheNextStart()
    {
        write(FailLatch::enabledKey, QStringLiteral("true"));
        write(SoundCues::volumeKey, QStringLiteral("80"));
        // The first start finds what is set: the record had never seen it.
        QList<SettingsAuditRow> rows = startAndRead();
        QCOMPARE(rows.size(), 2);
        for (const SettingsAuditRow &row : rows) {
            QCOMPARE(row.changedBy, QStringLiteral("changed outside the application"));
            QCOMPARE(row.oldValue, std::nullopt);
            QCOMPARE(row.station, QStringLiteral("Station 7"));
        }
        // Nothing changed: nothing more.
        QCOMPARE(startAndRead().size(), 2);

        // The latch switched off by hand, the volume's line deleted.
        _clock.advance(60'000);
        // One value changes and one disappears, which adds two rows to the two already there.
        write(FailLatch::enabledKey, QStringLiteral("false"));
        write(SoundCues::volumeKey, std::nullopt);
        rows = startAndRead();
        QCOMPARE(rows.size(), 4);
        // Newest first, in the order of the keys.
        QCOMPARE(rows[1].key, FailLatch::enabledKey);
        QCOMPARE(rows[1].oldValue, std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(rows[1].newValue, std::optional<QString>(QStringLiteral("false")));
        QCOMPARE(rows[1].changedBy, QStringLiteral("changed outside the application"));
        // Exact equality is possible because the clock moves only when told to. The advance above
        // sets these rows apart in time from those of the first start.
        QCOMPARE(rows[1].timeUtc, _clock.wallTime().toDateTime().toUTC());
        QCOMPARE(rows[0].key, SoundCues::volumeKey);
        QCOMPARE(rows[0].oldValue, std::optional<QString>(QStringLiteral("80")));
        QCOMPARE(rows[0].newValue, std::nullopt);
        // The deletion itself is remembered: a key already recorded as gone is not reported again
        // at the next start.
        QCOMPARE(startAndRead().size(), 4);
    }

    // The PIN's hash is told apart by its digest, never shown nor kept as it is.
    void aPinChangedWhileClosedShowsOnlyAsChanged()
    {
        const QString first = AdminPin::hash(QStringLiteral("4711"), 1000);
        write(AdminPin::hashKey, first);
        // Setting the first PIN counts as a change, so the second one is expected to bring the
        // total to two.
        QCOMPARE(startAndRead().size(), 1);
        const QString second = AdminPin::hash(QStringLiteral("4712"), 1000);
        write(AdminPin::hashKey, second);
        const QList<SettingsAuditRow> rows = startAndRead();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].key, AdminPin::hashKey);
        // The old value stays empty although a hash was set before, and the new one is just the
        // word "changed".
        QCOMPARE(rows[0].oldValue, std::nullopt);
        QCOMPARE(rows[0].newValue, std::optional<QString>(QStringLiteral("changed")));
        QByteArray bytes;
        // SQLite may still hold recent rows in its write-ahead log beside the database, so both
        // files are searched. The log can be absent once the database is closed, hence a file that
        // does not open is skipped.
        for (const QString &path : {recordFile(), recordFile() + QStringLiteral("-wal")}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        // Without this check the two searches below would pass even if nothing had been read.
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains(first.toUtf8()));
        QVERIFY(!bytes.contains(second.toUtf8()));
    }

    void changesAreOnePerChangedKey()
    {
        // The latch and the PIN's hash differ between the two sets, and the sound key exists only
        // in the second: three changes.
        const SettingsAuditTrail::Values before{{FailLatch::enabledKey, QStringLiteral("false")},
                                                {AdminPin::hashKey, QStringLiteral("old hash")}};
        const SettingsAuditTrail::Values after{{FailLatch::enabledKey, QStringLiteral("true")},
                                               {AdminPin::hashKey, QStringLiteral("new hash")},
                                               {SoundCues::enabledKey, QStringLiteral("true")}};
        const QList<SettingChange> changes = SettingsAuditTrail::changes(before, after);
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes[0].key, FailLatch::enabledKey);
        QCOMPARE(changes[0].oldValue, std::optional<QString>(QStringLiteral("false")));
        // A key missing before is reported with an empty old value, and it comes ahead of the
        // PIN's hash.
        QCOMPARE(changes[1].key, SoundCues::enabledKey);
        QCOMPARE(changes[1].oldValue, std::nullopt);
        QCOMPARE(changes[2].key, AdminPin::hashKey);
        // The hash had the old value "old hash", yet neither text is passed on: the masking
        // happens in the comparison itself, before anything reaches the record.
        QCOMPARE(changes[2].oldValue, std::nullopt);
        QCOMPARE(changes[2].newValue, std::optional<QString>(QStringLiteral("changed")));
        QVERIFY(SettingsAuditTrail::changes(after, after).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsAudit)

#include "tst_settings_audit.moc"
