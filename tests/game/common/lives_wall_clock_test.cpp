// The lives refill counts on while the program is closed: with a wall clock the next life's time is
// stored, and the next run to start gives back every life that fell due in between.

#include "engine/game_object.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/accounts/wall_clock.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumora::Testing {
namespace {

namespace StoredKeys = Game::Common::StoredKeys;
using Game::Common::LivesSystem;

// A clock that stands still until a test moves it, so stored times can be compared to the second.
// It starts a million seconds after the epoch, which keeps the stored differences positive and
// well within 32 bits.
class SetWallClock final : public Game::Common::WallClock {
public:
    std::int64_t SecondsNow() const override { return now; }
    std::int64_t now = LivesSystem::StoredTimeEpoch + 1'000'000;
};

class LivesWallClockTest : public ::testing::Test {
protected:
    static constexpr int MaxLives = 5;
    static constexpr int Step = 1800;

    // A start of the program over the device's settings: the manager with its accounts, one frame run.
    void StartProgram() {
        // The earlier run goes first, so two runs never work on the store together.
        runtime.reset();
        RegisterBuiltInResources();
        runtime = std::make_unique<Engine::Runtime>(store);
        // Set before LivesSystem is added, so the clock is in place whenever that component asks
        // for the time.
        Game::Common::UseWallClock(clock);
        Engine::GameObject& object = runtime->sceneManager().CreateScene("Manager").CreateObject("Manager");
        lives = &object.AddComponent<LivesSystem>();
        object.AddComponent<Game::Common::CoinsSystem>();
        auto& manager = object.AddComponent<Game::Common::PuzzleMatchManager>();
        // The limits must be known before the frame below, since the tests expect the refill to be
        // settled once it has run.
        manager.gameConfig.maxLives = MaxLives;
        manager.gameConfig.timeToNextLife = Step;
        runtime->RunFrame();
    }
    // -1 marks a missing key, which 0 could not, as 0 lives is a real value.
    std::int32_t Stored(std::string_view key) const { return store->GetInt(key, -1); }
    std::int32_t StoredNow() const {
        return static_cast<std::int32_t>(clock->now - LivesSystem::StoredTimeEpoch);
    }

    void TearDown() override { runtime.reset(); }

    // Held by the fixture, so it outlives each runtime and carries the lives and the next life's
    // time into the following run.
    std::shared_ptr<Engine::MemoryKeyValueStore> store = std::make_shared<Engine::MemoryKeyValueStore>();
    std::shared_ptr<SetWallClock> clock = std::make_shared<SetWallClock>();
    std::unique_ptr<Engine::Runtime> runtime;
    LivesSystem* lives = nullptr;
};

TEST_F(LivesWallClockTest, TheNextLifesTimeIsStoredAndLivesDueWhileClosedComeBackAtTheNextStart) {
    store->SetInt(StoredKeys::NumLives, MaxLives);
    StartProgram();
    EXPECT_FALSE(store->HasKey(StoredKeys::NextLifeTime)) << "a full account counts nothing down";
    lives->RemoveLife();
    lives->RemoveLife();
    lives->RemoveLife();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 2);
    EXPECT_EQ(Stored(StoredKeys::NextLifeTime), StoredNow() + Step) << "the first loss starts the countdown";
    EXPECT_EQ(lives->SecondsToNextLife(), Step);

    runtime.reset();
    clock->now += 2 * Step + 7; // closed for two steps and a little
    StartProgram();
    // Lives fell due after 1800 and 3600 of the 3607 seconds: 2 + 2 = 4, and the third step has
    // already run for 7.
    EXPECT_EQ(Stored(StoredKeys::NumLives), 4);
    EXPECT_EQ(lives->SecondsToNextLife(), Step - 7);
    EXPECT_TRUE(lives->refillRunning());

    clock->now += Step - 7;
    // The wall clock does not move with the frames, so both are advanced: 1793 seconds at 60
    // frames each are 107580 frames.
    runtime->RunFrames(60 * (Step - 7));
    EXPECT_EQ(Stored(StoredKeys::NumLives), 5) << "the running program gives the last one back when due";
    EXPECT_FALSE(lives->refillRunning());
    EXPECT_FALSE(store->HasKey(StoredKeys::NextLifeTime));
}

TEST_F(LivesWallClockTest, ALongAbsenceFillsTheAccountAndNoMore) {
    store->SetInt(StoredKeys::NumLives, 1);
    store->SetInt(StoredKeys::NextLifeTime, StoredNow() + 10);
    // A hundred lives would fall due in this time, but from 1 the account stops at 5.
    clock->now += 100 * Step;
    StartProgram();
    EXPECT_EQ(Stored(StoredKeys::NumLives), MaxLives);
    EXPECT_FALSE(lives->refillRunning());
    EXPECT_FALSE(store->HasKey(StoredKeys::NextLifeTime));
}

TEST_F(LivesWallClockTest, AClockPutBackNeverMakesThePlayerWaitMoreThanOneStep) {
    store->SetInt(StoredKeys::NumLives, 0);
    // A time 50 steps ahead is what a clock put back by many steps leaves behind; it is cut to one
    // step from now.
    store->SetInt(StoredKeys::NextLifeTime, StoredNow() + 50 * Step);
    StartProgram();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 0);
    EXPECT_EQ(Stored(StoredKeys::NextLifeTime), StoredNow() + Step);
}

TEST_F(LivesWallClockTest, ACountdownLostFromTheSettingsStartsAfreshAtTheNextStart) {
    store->SetInt(StoredKeys::NumLives, 3);
    StartProgram();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 3);
    EXPECT_EQ(Stored(StoredKeys::NextLifeTime), StoredNow() + Step);
    EXPECT_TRUE(lives->refillRunning());
}

} // namespace
} // namespace Lumora::Testing
