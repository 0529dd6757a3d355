// The coin and lives accounts on the manager's object: stored counts never below 0, the bridge told of
// coin spending and asked before diamonds go, and lives coming back one per refill time of the run's
// clock.

#include "game/common/configuration/stored_keys.h"
#include "game/invokers/host_bridge_fixture.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

namespace StoredKeys = Game::Common::StoredKeys;
using ::testing::ElementsAre;

// The tests start from 1500 coins and 30 diamonds, as the expected results below show, and heard
// gathers what the coin listener is told.
class AccountsTest : public HostBridgeFixture {
protected:
    void SetUp() override {
        HostBridgeFixture::SetUp();
        AnswerTheConstruction();
        (void)Bridge();
        // Calls recorded during the setup must not count, since the tests expect exact or empty
        // call lists.
        host.calls.clear();
        coins->coinsUpdated = [this](std::int32_t count) { heard.push_back(count); };
    }
    // A key that was never written reads as -1, which cannot be mistaken for a real count of 0.
    std::int32_t Stored(std::string_view key) const { return Engine::Settings().GetInt(key, -1); }

    std::vector<std::int32_t> heard;
};

TEST_F(AccountsTest, TheManagerFindsTheAccountsOnItsObject) {
    EXPECT_EQ(manager->coinsSystem, coins);
    EXPECT_EQ(manager->livesSystem, lives);
}

TEST_F(AccountsTest, SpendingCoinsStopsAtZeroTellsTheHostAndTheListener) {
    host.answers["spendSoftCurrency"] = IntAnswer(-7); // not used
    coins->SpendCoins(400);
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 1100);
    // Only 1100 coins are left, so the store stops at 0, yet the host is told the full 5000 asked
    // for.
    coins->SpendCoins(5000);
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 0);
    EXPECT_THAT(host.Methods(), ElementsAre("spendSoftCurrency", "spendSoftCurrency"));
    EXPECT_EQ(host.calls[1].arguments, (std::vector<HostArgument>{5000}));
    EXPECT_THAT(heard, ElementsAre(1100, 0));
}

TEST_F(AccountsTest, BuyingCoinsAsksNothingOfTheHost) {
    coins->BuyCoins(250);
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 1750);
    // 1750 plus the largest 32-bit value would overflow, so the sum has to be capped instead of
    // wrapping to a negative count.
    coins->BuyCoins(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Stored(StoredKeys::NumCoins), std::numeric_limits<std::int32_t>::max())
        << "held at the largest count";
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AccountsTest, DiamondsGoOnlyWhenTheHostDoesNotRefuse) {
    host.answers["spendHardCurrency"] = IntAnswer(-1);
    EXPECT_FALSE(coins->SpendDiamonds(10));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 30) << "a refused purchase changes no stored value";
    host.answers["spendHardCurrency"] = IntAnswer(20);
    // The reply of 20 lets the purchase through. The 50 exceed the 30 held, so the store ends at
    // 0, not at the host's 20.
    EXPECT_TRUE(coins->SpendDiamonds(50));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 0);
}

TEST_F(AccountsTest, NegativeAmountsChangeNothing) {
    coins->SpendCoins(-10);
    coins->BuyCoins(-10);
    EXPECT_FALSE(coins->SpendDiamonds(-10));
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 1500);
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 30);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(AccountsTest, ALifeTakenBelowTheMaximumComesBackAfterTheRefillTime) {
    manager->gameConfig.maxLives = 5;
    manager->gameConfig.timeToNextLife = 2;
    Engine::Settings().SetInt(StoredKeys::NumLives, 5);
    lives->RemoveLife();
    lives->RemoveLife();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 3);
    EXPECT_TRUE(lives->refillRunning());
    EXPECT_DOUBLE_EQ(lives->nextLifeTime(), 2.0) << "the second loss does not restart the countdown";

    // Frames run at 60 per simulated second, so 2 seconds are 120 frames; after 119 the life must
    // still be missing.
    runtime->RunFrames(119);
    EXPECT_EQ(Stored(StoredKeys::NumLives), 3);
    runtime->RunFrames(1);
    EXPECT_EQ(Stored(StoredKeys::NumLives), 4) << "one life at 2 simulated seconds";
    runtime->RunFrames(120);
    EXPECT_EQ(Stored(StoredKeys::NumLives), 5);
    EXPECT_FALSE(lives->refillRunning()) << "full again";
    // Two more refill times pass with no countdown running, so the count must not climb past 5.
    runtime->RunFrames(240);
    EXPECT_EQ(Stored(StoredKeys::NumLives), 5);
}

TEST_F(AccountsTest, LivesStopAtZeroAndAFullAccountStartsNoCountdown) {
    manager->gameConfig.maxLives = 1;
    manager->gameConfig.timeToNextLife = 60;
    Engine::Settings().SetInt(StoredKeys::NumLives, 3);
    lives->RemoveLife();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 2);
    EXPECT_FALSE(lives->refillRunning()) << "still above the maximum";
    // RemoveLife has nothing to take at 0, but 0 is below the maximum of 1, so the refill must
    // start all the same.
    Engine::Settings().SetInt(StoredKeys::NumLives, 0);
    lives->RemoveLife();
    EXPECT_EQ(Stored(StoredKeys::NumLives), 0);
    EXPECT_TRUE(lives->refillRunning());
}

} // namespace
} // namespace Lumora::Testing
