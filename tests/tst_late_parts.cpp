// The parts the station loads after its first frame: the modules found beside the
// application, and the cues made once and only then.
#include "test_station.h"
#include "platform/late_module.h"
#include "sound/audio_output_watch.h"
#include "sound/deferred_cue_player.h"
#include "sound/sound_system.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands in for the real player and notes cues in a list instead of sounding them. The list
// belongs to the test and is held by pointer, because DeferredCuePlayer owns the player; it must
// outlive that player, so tests declare it first.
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
        // Has to be set before the load: the test fails if the expected warning never comes.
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
        // No event loop runs before the count is checked, so it reaches 1 only if the callback is
        // called inside followAudioOutputs itself.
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
        // Counts each call of the factory. With prepareFirst, made goes 0, 1 at prepare(), and
        // stays 1; without it, the Pass cue takes it from 0 to 1, and that cue must still reach
        // the list ahead of Fail.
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
        // A late or repeated prepare() must keep the player already made.
        player.prepare();
        QCOMPARE(made, 1);
        QCOMPARE(played, (QList<Cue>{Cue::Pass, Cue::Fail}));
    }

    void withoutAPlayerTheCuesAreSilent()
    {
        // A null player is a valid answer from the factory: both plays must return quietly, and
        // the one failed attempt has to be remembered, since the null result alone looks the same
        // as not having tried.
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
private:
    std::unique_ptr<TestStation> _app;
};

QTEST_MAIN(TestLateParts)
#include "tst_late_parts.moc"
