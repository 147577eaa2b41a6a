// The parts the station loads after its first frame: the modules found beside the
// application, the cues made once and only then, and the renderer chosen for the display.
#include "test_station.h"
#include "platform/display_graphics.h"
#include "platform/late_module.h"
#include "sound/audio_output_watch.h"
#include "sound/deferred_cue_player.h"
#include "sound/sound_system.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct CountingPlayer : CuePlayer
{
    QList<Cue> *played;
    explicit CountingPlayer(QList<Cue> &list) : played(&list) {}
    void play(Cue cue, double) override { played->append(cue); }
};

} // namespace

class TestLateParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { _app = std::make_unique<TestStation>(); }
    void cleanupTestCase() { _app.reset(); }

    void aMissingModuleIsNullAndSaidSo()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ostrevan-nothing.* cannot be loaded")));
        QCOMPARE(LateModule::load(QStringLiteral("ostrevan-nothing")), nullptr);
        // Asked again, it is not looked for again (no second warning).
        QCOMPARE(LateModule::load(QStringLiteral("ostrevan-nothing")), nullptr);
    }

    void theSoundModuleGivesCuesAndTheOutputs()
    {
        auto *sound = LateModule::load<SoundSystem>(QStringLiteral("ostrevan-sound"));
        QVERIFY(sound);
        QVERIFY(sound->makeCuePlayer());
        AudioOutputWatch watch;
        int answers = 0;
        sound->followAudioOutputs(&watch, [&](bool available) {
            ++answers;
            watch.setAvailable(available);
        });
        // Answered at once, whatever this machine has.
        QCOMPARE(answers, 1);
    }

    void cuesAreMadeOnceWhenPreparedOrFirstPlayed_data()
    {
        QTest::addColumn<bool>("prepareFirst");
        QTest::newRow("prepared after the first frame") << true;
        QTest::newRow("a cue before it") << false;
    }
    void cuesAreMadeOnceWhenPreparedOrFirstPlayed()
    {
        QFETCH(bool, prepareFirst);
        QList<Cue> played;
        int made = 0;
        DeferredCuePlayer player([&]() -> std::unique_ptr<CuePlayer> {
            ++made;
            return std::make_unique<CountingPlayer>(played);
        });
        QCOMPARE(made, 0);
        if (prepareFirst) {
            player.prepare();
            QCOMPARE(made, 1);
        }
        player.play(Cue::Pass, 1.0);
        player.play(Cue::Fail, 1.0);
        player.prepare();
        QCOMPARE(made, 1);
        QCOMPARE(played, (QList<Cue>{Cue::Pass, Cue::Fail}));
    }

    void withoutAPlayerTheCuesAreSilent()
    {
        int made = 0;
        DeferredCuePlayer player([&]() -> std::unique_ptr<CuePlayer> {
            ++made;
            return nullptr;
        });
        player.play(Cue::Fail, 1.0);
        player.play(Cue::Pass, 1.0);
        // The missing module is not tried again at every scan.
        QCOMPARE(made, 1);
    }

    void softwareGraphicsFollowTheSystem_data()
    {
        QTest::addColumn<QByteArray>("forced");
        QTest::addColumn<bool>("software");
        QTest::newRow("forced by Mesa's variable") << QByteArray("1") << true;
        QTest::newRow("the variable at 0") << QByteArray("0") << false;
        QTest::newRow("no variable, no X server") << QByteArray() << false;
    }
    void softwareGraphicsFollowTheSystem()
    {
        QFETCH(QByteArray, forced);
        QFETCH(bool, software);
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("on an X server the answer is the server's");
        const QByteArray before = qgetenv("LIBGL_ALWAYS_SOFTWARE");
        if (forced.isNull())
            qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        else
            qputenv("LIBGL_ALWAYS_SOFTWARE", forced);
        QCOMPARE(DisplayGraphics::rasterizedInSoftware(), software);
        if (before.isNull())
            qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        else
            qputenv("LIBGL_ALWAYS_SOFTWARE", before);
    }

private:
    std::unique_ptr<TestStation> _app;
};

QTEST_MAIN(TestLateParts)
#include "tst_late_parts.moc"
