/*
 * Tests the sound manager against backends that record what reaches them instead of making sound.
 * Clips are held by registered name with a count of their holders, and a request to play goes
 * through the clip lookup, then the sound setting, then the backend. Loops take the same path, but
 * are also remembered until they are stopped, sound is switched off, the backend is replaced or
 * the run ends. The manager belongs to the current runtime, so a runtime has to exist before it is
 * asked for. The last tests cover the recording backend on its own.
 */
#include "core/recording_audio_backend.h"
#include "core/sound_manager.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::Core {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StderrEcho;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order and drops times and loop flags, for tests that ask just which sounds were
// played.
std::vector<std::string> Names(const std::vector<PlayedSound>& played) {
    std::vector<std::string> names;
    for (const PlayedSound& sound : played) {
        names.push_back(sound.name);
    }
    return names;
}

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // A setting that is not stored counts as off, so without this line Play would refuse the
        // sounds of nearly all the tests below.
        Engine::Settings().SetInt("sound_enabled", 1);
        manager.SetBackend(backend);
    }

    // Must stay the first member: Instance looks the manager up in the current runtime and throws
    // when there is none.
    Engine::Runtime runtime;
    SoundManager& manager = SoundManager::Instance();
    // Shared with the manager, so a test can still read this record after another backend has
    // taken its place.
    std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

TEST_F(SoundManagerTest, HeldClipPlaysOnceWhenSoundIsEnabled) {
    manager.RegisterClips({"CandyMatch", "Error"});
    EXPECT_TRUE(manager.Play("CandyMatch"));
    EXPECT_TRUE(manager.Play("Error"));
    EXPECT_THAT(Names(backend->played()), ElementsAre("CandyMatch", "Error"));
}

struct SettingCase {
    const char* what;
    // When false, nothing is written to the settings and value has no effect.
    bool stored;
    int value;
    bool plays;
};

class SoundSettingTest : public SoundManagerTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SoundSettingTest, OnlyAStoredOneLetsSoundsThrough) {
    const SettingCase& c = GetParam();
    // Drops the settings in which the fixture has already stored 1; otherwise the "not stored"
    // case would still find sound on.
    Engine::UseSettings(nullptr);
    if (c.stored) {
        Engine::Settings().SetInt("sound_enabled", c.value);
    }
    manager.RegisterClips({"Jelly"});
    // The result and the record are both checked, since Play must not report a sound that the
    // backend never got.
    EXPECT_EQ(manager.Play("Jelly"), c.plays) << c.what;
    EXPECT_EQ(backend->played().size(), c.plays ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSettingTest,
                         ::testing::Values(SettingCase{"on", true, 1, true},
                                           SettingCase{"off", true, 0, false},
                                           SettingCase{"not stored", false, 0, false},
                                           SettingCase{"another number", true, 2, false},
                                           SettingCase{"negative", true, -1, false}));

TEST_F(SoundManagerTest, UnknownClipLogsAWarningAndPlaysNothing) {
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    EXPECT_FALSE(manager.Play("Honey"));
    EXPECT_THAT(backend->played(), IsEmpty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "Clip Honey wasn't found"));
}

TEST_F(SoundManagerTest, UnknownClipIsReportedEvenWhenSoundIsOff) {
    Engine::Settings().SetInt("sound_enabled", 0);
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    // The clip is looked up before the setting is read, so a wrong name is noticed even by someone
    // who plays without sound.
    EXPECT_FALSE(manager.Play("Honey"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "Clip Honey wasn't found"));
}

TEST_F(SoundManagerTest, NameInTwoListsStaysUntilBothAreRemoved) {
    const std::vector<std::string> board{"CandyMatch", "Sand"};
    const std::vector<std::string> scene{"CandyMatch", "ReachedGoal"};
    manager.RegisterClips(board);
    manager.RegisterClips(scene);
    // Four names make three clips: CandyMatch is held twice, Sand and ReachedGoal once. Removing
    // the first list leaves CandyMatch with one holder and Sand with none.
    EXPECT_EQ(manager.clipCount(), 3u);
    manager.RemoveClips(board);
    EXPECT_TRUE(manager.HasClip("CandyMatch"));
    EXPECT_FALSE(manager.HasClip("Sand"));
    EXPECT_TRUE(manager.HasClip("ReachedGoal"));
    manager.RemoveClips(scene);
    EXPECT_EQ(manager.clipCount(), 0u);
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    EXPECT_FALSE(manager.Play("CandyMatch"));
}

TEST_F(SoundManagerTest, RemovingUnheldNamesChangesNothingAndEmptyNamesAreSkipped) {
    manager.RegisterClips({"Ice"});
    // The first "Ice" takes the count from 1 to 0, and the other two names find nothing to remove.
    // If the count could reach -1, registering the clip again would bring it back to 0 and it
    // would not be held.
    manager.RemoveClips({"Ice", "Ice", "Water"});
    EXPECT_FALSE(manager.HasClip("Ice"));
    manager.RegisterClips({"Ice"});
    EXPECT_TRUE(manager.HasClip("Ice")) << "extra removals did not leave a debt behind";

    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    manager.RegisterClips({""});
    EXPECT_FALSE(manager.HasClip(""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "without a name"));
}

// Writes the three kinds of call into one list, so that their order among each other can be
// checked.
class JournalBackend : public AudioBackend {
public:
    std::vector<std::string> journal;
    void Play(std::string_view name) override { journal.push_back("play " + std::string(name)); }
    void OnClipAdded(std::string_view name) override { journal.push_back("add " + std::string(name)); }
    void OnClipRemoved(std::string_view name) override { journal.push_back("remove " + std::string(name)); }
};

TEST_F(SoundManagerTest, BackendHearsOfANameWhenFirstHeldAndWhenLastReleased) {
    // Registered while the fixture's backend is in place, so the journal can learn of this clip
    // only from SetBackend.
    manager.RegisterClips({"Sand"});
    auto journalBackend = std::make_shared<JournalBackend>();
    manager.SetBackend(journalBackend); // told of what is already held
    // Sand goes from one holder to two, which the backend is not told; Ice is new and is
    // announced. The removal that follows takes Sand back to one, again in silence, so it can
    // still be played.
    manager.RegisterClips({"Sand", "Ice"});
    manager.RemoveClips({"Sand"});
    EXPECT_TRUE(manager.Play("Sand"));
    // Both names now lose their last holder, and the backend hears of them in the order of the
    // list.
    manager.RemoveClips({"Sand", "Ice"});
    EXPECT_THAT(journalBackend->journal,
                ElementsAre("add Sand", "add Ice", "play Sand", "remove Sand", "remove Ice"));
}

TEST_F(SoundManagerTest, WithoutABackendNothingIsHandedOver) {
    // The clip is held and sound is on, so the absent backend is the one reason left for Play to
    // fail.
    manager.SetBackend(nullptr);
    manager.RegisterClips({"Sand"});
    EXPECT_FALSE(manager.Play("Sand"));
}

TEST_F(SoundManagerTest, ALoopPlaysOnceUntilStoppedAndIsRecordedAsPlayed) {
    manager.RegisterClips({"Rain"});
    // 30 frames at 60 a second bring the simulated clock to 0.5, the time expected in the record
    // below.
    runtime.RunFrames(30);
    EXPECT_TRUE(manager.PlayLooping("Rain"));
    EXPECT_FALSE(manager.PlayLooping("Rain")) << "a name already looping is not started twice";
    EXPECT_TRUE(manager.IsLooping("Rain"));
    EXPECT_THAT(backend->looping(), ElementsAre("Rain"));
    // The refused second call must not have reached the backend, or there would be two entries.
    ASSERT_EQ(backend->played().size(), 1u);
    EXPECT_EQ(backend->played()[0], (PlayedSound{"Rain", 0.5, true}));

    manager.StopLooping("Rain");
    manager.StopLooping("Rain"); // once stopped, nothing more to stop
    EXPECT_FALSE(manager.IsLooping("Rain"));
    EXPECT_THAT(backend->looping(), IsEmpty());
    EXPECT_TRUE(manager.PlayLooping("Rain")) << "a stopped loop may start again";
}

TEST_F(SoundManagerTest, ALoopFollowsTheSameRulesAsASingleSound) {
    {
        LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
        EXPECT_FALSE(manager.PlayLooping("Rain"));
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, "Clip Rain wasn't found"));
    }
    manager.RegisterClips({"Rain"});
    Engine::Settings().SetInt("sound_enabled", 0);
    // The clip is held by now, so this refusal comes from the setting and not from the lookup.
    EXPECT_FALSE(manager.PlayLooping("Rain"));
    EXPECT_FALSE(manager.IsLooping("Rain")) << "nothing is kept to start later";
    EXPECT_THAT(backend->played(), IsEmpty());
}

TEST_F(SoundManagerTest, SwitchingSoundOffStopsTheLoopsAndOnAgainDoesNotRestartThem) {
    manager.RegisterClips({"Rain", "Sand"});
    manager.PlayLooping("Rain");
    manager.PlayLooping("Sand");
    // Sound was on, so the first toggle switches it off. Both the backend and the manager must
    // forget the loops.
    manager.ToggleSound();
    EXPECT_THAT(backend->looping(), IsEmpty());
    EXPECT_FALSE(manager.IsLooping("Rain"));
    manager.ToggleSound();
    EXPECT_THAT(backend->looping(), IsEmpty()) << "like a single sound, a loop missed is not made up";
    // Works because switching off also cleared the manager's note of the loop; otherwise the
    // request would be refused as already looping.
    EXPECT_TRUE(manager.PlayLooping("Rain"));
}

TEST_F(SoundManagerTest, LoopsStopWithTheirBackendAndWithTheRun) {
    manager.RegisterClips({"Rain"});
    manager.PlayLooping("Rain");
    manager.SetBackend(std::make_shared<RecordingAudioBackend>());
    EXPECT_THAT(backend->looping(), IsEmpty()) << "the old backend stops what it plays";
    EXPECT_FALSE(manager.IsLooping("Rain"));

    // Declared outside the block, so its list can be read once the run is over.
    auto kept = std::make_shared<RecordingAudioBackend>();
    {
        // This runtime is created inside the life of the fixture's and has a manager of its own,
        // which therefore needs its own backend and clips.
        Engine::Runtime run;
        SoundManager& own = SoundManager::Instance();
        Engine::Settings().SetInt("sound_enabled", 1);
        own.SetBackend(kept);
        own.RegisterClips({"Rain"});
        own.PlayLooping("Rain");
        EXPECT_THAT(kept->looping(), ElementsAre("Rain"));
    }
    EXPECT_THAT(kept->looping(), IsEmpty()) << "no sound of a run outlives it";
}

TEST(SoundManagerRunTest, EachRunHasAManagerOfItsOwn) {
    {
        Engine::Runtime first;
        // The first run deliberately ends with a clip held and a backend set, so that anything
        // carried over would show in the second.
        SoundManager::Instance().RegisterClips({"Sand"});
        SoundManager::Instance().SetBackend(std::make_shared<RecordingAudioBackend>());
    }
    Engine::Runtime second;
    EXPECT_EQ(SoundManager::Instance().clipCount(), 0u);
    EXPECT_EQ(SoundManager::Instance().backend(), nullptr);
    // Instance is another way to the runtime's local object, which is why the manager lives
    // exactly as long as its run.
    EXPECT_EQ(&SoundManager::Instance(), &second.Local<SoundManager>());
}

TEST(SoundManagerRunTest, WithoutARuntimeIsAClearError) {
    // Caught by hand because the message matters too: it has to name the class that was asked for.
    try {
        (void)SoundManager::Instance();
        FAIL() << "no runtime, yet a sound manager";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("SoundManager"));
    }
}

TEST(RecordingAudioBackendTest, RecordsSimulatedTimeAndTellsListenersOfEachSound) {
    Engine::Runtime runtime;
    RecordingAudioBackend backend;
    std::vector<PlayedSound> heard;
    // Declared after the backend and the list it writes to, so it is destroyed before them.
    Engine::ScopedSubscription listening(backend.soundPlayed, [&](const PlayedSound& sound) {
        // Copied before Clear, so the test does not rely on the reference staying valid once the
        // record is emptied.
        heard.push_back(sound);
        backend.Clear(); // a listener may empty the record while being told
    });
    runtime.RunFrames(30);
    backend.Play("Collectable");
    runtime.RunFrames(30);
    backend.Play("Error");
    ASSERT_EQ(heard.size(), 2u);
    // The clock stands at 30 / 60 = 0.5 s for the first sound and at 60 / 60 = 1.0 s for the
    // second.
    EXPECT_EQ(heard[0], (PlayedSound{"Collectable", 0.5}));
    EXPECT_EQ(heard[1].name, "Error");
    EXPECT_DOUBLE_EQ(heard[1].time, 1.0);
    // Empty although two sounds were played: the listener's Clear must also remove the sound it is
    // just being told of.
    EXPECT_THAT(backend.played(), IsEmpty());
}

TEST(RecordingAudioBackendTest, TakeHandsOverTheRecordAndStartsAnew) {
    RecordingAudioBackend backend;
    backend.Play("Honey");
    backend.Play("Ice");
    // The record moves out to the caller, so the backend is empty afterwards without a call of
    // Clear.
    const std::vector<PlayedSound> taken = backend.Take();
    EXPECT_THAT(Names(taken), ElementsAre("Honey", "Ice"));
    EXPECT_EQ(taken[0].time, 0.0) << "no runtime: time 0";
    EXPECT_THAT(backend.played(), IsEmpty());
}

} // namespace
} // namespace Lumora::Core
