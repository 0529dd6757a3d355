// The mixer backend on SDL's dummy audio driver: what it opens, what reaches the device, what it does
// with a clip it cannot read, the music switch, loops, and a device that cannot open.

#include "core/sound_manager.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/popups/lose_popup.h"
#include "game/scenes/board_scene_setup.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui.h"
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Lumora::Platform::Sdl {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StderrEcho;

// The loudest sample the device has been handed since the meter was reset.
std::atomic<int> loudestMixed{0};

// SDL_mixer calls this with each finished mix. The length is in bytes, hence the halving for
// 16-bit samples, and each sample is widened to int before abs because 32768, the magnitude of the
// lowest one, does not fit in a Sint16. The maximum only grows, so a short sound is still seen by
// a test that looks late.
void Meter(void* /*unused*/, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int loudest = loudestMixed.load();
    for (int i = 0; i < length / 2; ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    }
    loudestMixed = loudest;
}

// The mixer runs on the device's own thread: wait for it, within a bound.
bool Eventually(const std::function<bool()>& condition) {
    // At most 300 waits of 10 ms, about three seconds, with one last look afterwards. The
    // condition is tested before the first wait, so one that already holds costs no time.
    for (int tries = 0; tries < 300; ++tries) {
        if (condition()) {
            return true;
        }
        SDL_Delay(10);
    }
    return condition();
}

// Counts lines, not occurrences. The tests use it to tell a message logged once from one repeated
// at each call, which a plain contains check could not do.
std::size_t LinesWith(const LogCapture& log, std::string_view text) {
    const std::vector<Engine::LogLine> lines = log.Lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [text](const Engine::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        }));
}

class SdlAudioTest : public ::testing::Test {
protected:
    // The driver has to be chosen before the device opens. The last argument overwrites an
    // existing value, so a driver name set by an earlier test does not carry over.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override {
        if (audio != nullptr) {
            // The meter is unhooked while the device is still open, and the scratch directory goes
            // only after the audio that reads from it has been released.
            Mix_SetPostMix(nullptr, nullptr);
        }
        audio.reset();
        std::filesystem::remove_all(scratch);
    }

    void OpenOn(const std::filesystem::path& directory) {
        audio = SdlAudio::Open(directory);
        ASSERT_NE(audio, nullptr) << "the dummy driver always opens";
        // Reset before the meter is hooked in: Meter loads the old value and stores it back later,
        // so a reset made while it runs could be overwritten.
        loudestMixed = 0;
        Mix_SetPostMix(Meter, nullptr);
    }
    bool Heard() {
        // 1000 is about 3% of a 16-bit sample's full range: well above silence, yet low enough for
        // a quiet clip.
        return Eventually([] { return loudestMixed.load() > 1000; });
    }
    // A sound directory of the test's own, with only what the test puts there.
    std::filesystem::path Scratch() {
        // The process id keeps two builds testing at once apart.
        scratch = std::filesystem::temp_directory_path() /
                  ("lumora_sdl_audio_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since the tests for
        // missing files depend on exactly what is in here.
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        return scratch;
    }

    LogCapture log{LogLevel::Info, StderrEcho::Silence};
    std::shared_ptr<SdlAudio> audio;
    std::filesystem::path scratch;
};

TEST_F(SdlAudioTest, APlayedClipTakesAChannelAndReachesTheDevice) {
    OpenOn(BuiltSoundDirectory());
    EXPECT_EQ(audio->PlayingChannels(), 0);
    audio->Play("ColorBomb");
    EXPECT_EQ(audio->PlayingChannels(), 1);
    EXPECT_TRUE(Heard());
    EXPECT_EQ(LinesWith(log, "Sound clip"), 0u) << "nothing to complain of";
}

TEST_F(SdlAudioTest, AMissingOrBrokenClipIsLoggedOnceByNameAndPlayGoesOn) {
    const std::filesystem::path directory = Scratch();
    std::filesystem::copy_file(BuiltSoundDirectory() / "CandyWrap.wav", directory / "CandyWrap.wav");
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the audio opens the directory. It begins like a WAV file but has no valid content.
    std::ofstream(directory / "Ice.wav") << "RIFF but not a sound at all";
    OpenOn(directory);
    // Three rounds make nine failing plays. Each name must still have one line in the log, so the
    // backend has to remember which clips it has given up on.
    for (int round = 0; round < 3; ++round) {
        audio->Play("Honey");
        audio->Play("Ice");
        // A CandyWrap.wav does exist in the directory, so this is refused for the path in its name
        // and not for want of such a clip.
        audio->Play("../CandyWrap");
    }
    EXPECT_EQ(LinesWith(log, "Sound clip Honey is missing"), 1u);
    EXPECT_EQ(LinesWith(log, "Sound clip Ice could not be read"), 1u);
    EXPECT_EQ(LinesWith(log, "'../CandyWrap' is not a plain file name"), 1u)
        << "no name leaves the directory";
    EXPECT_EQ(audio->PlayingChannels(), 0);

    audio->Play("CandyWrap");
    EXPECT_EQ(audio->PlayingChannels(), 1) << "the good clip still plays";
    EXPECT_TRUE(Heard());
}

TEST_F(SdlAudioTest, TheSoundManagersClipsAreReadWhenItTakesThemOn) {
    const std::filesystem::path directory = Scratch();
    OpenOn(directory);
    Engine::Runtime run;
    Engine::Settings().SetInt(Core::SoundManager::SoundEnabledKey, 1);
    Core::SoundManager& sounds = Core::SoundManager::Instance();
    sounds.SetBackend(audio);
    // The backend is set first so that it hears of the clip being registered. The directory is
    // empty, so the missing-clip line shows when the read took place.
    sounds.RegisterClips({"Jelly"});
    EXPECT_EQ(LinesWith(log, "Sound clip Jelly is missing"), 1u) << "read before the first play";
    EXPECT_TRUE(sounds.Play("Jelly")) << "the manager holds it; the backend skips it";
    EXPECT_EQ(LinesWith(log, "Sound clip Jelly"), 1u);
    // The manager is reached through Instance and outlives this test. The backend is taken from it
    // so that no reference there can keep the device open, since a second Open is refused while
    // one is in use.
    sounds.SetBackend(nullptr);
}

TEST_F(SdlAudioTest, TheMusicFollowsTheSwitchEachFrame) {
    OpenOn(BuiltSoundDirectory());
    audio->UpdateMusic(false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // The game calls this once a frame. Restarting the track each time would never let it get past
    // its beginning.
    for (int frame = 0; frame < 5; ++frame) {
        audio->UpdateMusic(true);
    }
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN) << "started once, not again every frame";
    EXPECT_TRUE(Heard());

    audio->UpdateMusic(false);
    // The answer is already no while the mixer is still fading the track out, so it follows the
    // switch and not the last audible sound.
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_IN);
    audio->UpdateMusic(true);
    EXPECT_TRUE(audio->IsMusicPlaying()) << "back on while it was still fading out";
    EXPECT_EQ(LinesWith(log, "music"), 0u);
}

TEST_F(SdlAudioTest, WithoutItsFileTheMusicIsReportedOnceAndTheGamePlaysOn) {
    const std::filesystem::path directory = Scratch();
    std::filesystem::copy_file(BuiltSoundDirectory() / "CandyWrap.wav", directory / "CandyWrap.wav");
    OpenOn(directory);
    for (int frame = 0; frame < 10; ++frame) {
        audio->UpdateMusic(true);
    }
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(LinesWith(log, "The music is missing"), 1u);
    audio->Play("CandyWrap");
    EXPECT_EQ(audio->PlayingChannels(), 1);
}

TEST_F(SdlAudioTest, ALoopHoldsOneChannelUntilItIsStopped) {
    OpenOn(BuiltSoundDirectory());
    audio->PlayLooping("Rain");
    // The repeated start here and the repeated stop below must both be harmless: one loop, one
    // channel, and nothing to stop the second time.
    audio->PlayLooping("Rain");
    EXPECT_TRUE(audio->IsLoopPlaying("Rain"));
    EXPECT_EQ(audio->PlayingChannels(), 1) << "a loop already playing is not started twice";
    EXPECT_TRUE(Heard());
    audio->StopLooping("Rain");
    EXPECT_FALSE(audio->IsLoopPlaying("Rain"));
    audio->StopLooping("Rain");
    // The loop counts as stopped at once, but its channel is freed only when the fade ends on the
    // mixer's side, hence the wait.
    EXPECT_TRUE(Eventually([this] { return audio->PlayingChannels() == 0; })) << "faded out and gone";
}

TEST_F(SdlAudioTest, EverySoundTheGamePlaysHasAFileTheMixerReads) {
    OpenOn(BuiltSoundDirectory());
    std::vector<std::string> names = Game::Scenes::BoardSoundNames();
    for (const std::vector<std::string>* list :
         {&Game::UI::GameUi::SoundNames(), &Game::Scenes::GameScene::SoundNames()}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    names.emplace_back(Game::Popups::LosePopup::RainSound);
    for (const std::string& name : names) {
        // Has the backend read the clip without playing it, so the whole list is checked without
        // running out of channels. A file that is missing or unreadable would leave a "Sound clip"
        // line for the count below.
        audio->OnClipAdded(name);
    }
    audio->UpdateMusic(true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(LinesWith(log, "Sound clip"), 0u);
    EXPECT_EQ(LinesWith(log, "music"), 0u);
}

TEST_F(SdlAudioTest, ADeviceThatCannotOpenGivesNullAndSaysTheGameIsSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(SdlAudio::Open(BuiltSoundDirectory()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No audio device could be opened"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the game plays without sound"));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OpenOn(BuiltSoundDirectory());
    // The first device is still held by the fixture, so this refusal comes from the open device
    // and not from the driver, which is valid again.
    EXPECT_EQ(SdlAudio::Open(BuiltSoundDirectory()), nullptr) << "one device at a time";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No second audio device"));
    audio->Play("CandyMatch");
    EXPECT_EQ(audio->PlayingChannels(), 1) << "the first one plays on";
}

} // namespace
} // namespace Lumora::Platform::Sdl
