#include "app/my_app.h"
#include "services/log_service.h"
#include "services/settings_store.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kLabel = "A;B;C;D;E;F";

// The label A;B;C;D;E;F as a wedge scanner types it: codes behind its 12-digit prefix.
const QString kBurst = "092000000026065059066059067059068059069059070";

} // namespace

// The whole application, offscreen, driven by key events as a station would.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(SettingsStore::defaultFilePath());
        QVERIFY(_reports.isValid());
        QFile report(_reports.filePath("unit_D_E_PASS.CSV"));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write("Test report\nStation 1\nSerial D\nOrder E\nLabel A;B;C;D;E;F ok\n");
        report.close();
        SettingsStore &store = SettingsStore::instance();
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, _reports.path()));

        _app = std::make_unique<MyApp>(store, QStringList{"en-GB"});
        MyApp::setInstance(_app.get());
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->load(QUrl("qrc:/Ostrevan/src/qml/Main.qml"));
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _window->requestActivate();
        _status = _window->findChild<QQuickItem *>("statusText");
        _report = _window->findChild<QQuickItem *>("reportText");
        _input = _window->findChild<QQuickItem *>("scannerTextArea");
        QVERIFY(_status && _report && _input);
        QTRY_VERIFY(_input->hasActiveFocus());
        QTRY_COMPARE(_window->findChild<QQuickItem *>("folderLine")->property("text").toString(), _reports.path());
    }

    void cleanupTestCase()
    {
        _engine.reset();
        _app.reset();
    }

    void scannedLabelIsValidatedShownAndLogged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logged");
        QTest::newRow("wedge scanner typing codes") << kBurst << kLabel;
        // By hand the label is complete for processing at its fifth semicolon.
        QTest::newRow("typed by hand") << kLabel << kLabel.chopped(1);
    }
    void scannedLabelIsValidatedShownAndLogged()
    {
        QFETCH(QString, typed);
        QFETCH(QString, logged);
        LogService logs(SettingsStore::instance());
        const qsizetype before = QCoro::waitFor(logs.getLogs()).size();

        for (const QChar c : typed) {
            QTest::keyClick(_window, c.toLatin1());
            QTest::qWait(2);
        }
        QTest::keyClick(_window, Qt::Key_Return);

        QTRY_COMPARE(_status->property("text").toString(), QString("Validation successful! Text found in file."));
        QVERIFY(_status->isVisible());
        QVERIFY(_report->property("text").toString().contains("Label A;B;C;D;E;F ok"));
        QTRY_VERIFY(QCoro::waitFor(logs.getLogs()).size() > before);
        const QList<LogEntry> entries = QCoro::waitFor(logs.getLogs());
        // Newest first: the first entry this scan made sits just above the earlier ones.
        const LogEntry &first = entries.at(entries.size() - 1 - before);
        QCOMPARE(first.scannedText(), logged);
        QVERIFY(first.success());
        // The input is emptied after the run and keeps the focus for the next unit.
        QTRY_COMPARE(_input->property("text").toString(), QString());
        QTRY_VERIFY(_input->hasActiveFocus());
        // Let the refocus step of a decoded scan pass before the next one.
        QTest::qWait(700);
    }

private:
    QTemporaryDir _reports;
    std::unique_ptr<MyApp> _app;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QQuickItem *_status = nullptr;
    QQuickItem *_report = nullptr;
    QQuickItem *_input = nullptr;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
