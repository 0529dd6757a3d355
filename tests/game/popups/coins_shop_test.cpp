// The least coins shop: the stored coins, a row per coin pack of the configuration, buying through the
// coin account; and with the host bridge, a shop that sells nothing itself.

#include "game/popups/buy_coins_popup.h"
#include "game/popups/popup_fixture.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Popups::BuyCoinsPopup;

class CoinsShopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Config().iapItems.resize(2);
        Config().iapItems[0].numCoins = 500;
        Config().iapItems[1].numCoins = 1200;
    }
};

TEST_F(CoinsShopTest, ShowsTheCoinsAndARowPerPackAndABoughtPackAddsItsCoins) {
    UseStandalone();
    Engine::Settings().SetInt(StoredKeys::NumCoins, 1000);
    Open<BuyCoinsPopup>(BuyCoinsPopup::Path);
    EXPECT_EQ(TextOf("NumCoins"), "1,000");
    EXPECT_EQ(TextOf("Packs/Pack1/Coins"), "1,200 coins");
    EXPECT_EQ(Top()->gameObject().Find("HostShopNotice")->activeSelf(), false);
    ASSERT_TRUE(Press("Buy1"));
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 2200);
    EXPECT_EQ(TextOf("NumCoins"), "2,200") << "the balance shown follows the purchase";
    EXPECT_FALSE(Press("Buy2")) << "two packs, two buttons";
    ASSERT_TRUE(Press("Close"));
    EXPECT_FALSE(scene->ArePopupsOpen());
}

// The host keeps the player's books: coins granted here would later be spent through
// "spendSoftCurrency" at a host that never sold them.
TEST_F(CoinsShopTest, WithTheHostBridgeTheShopSellsNothingAndPointsToTheHostApp) {
    UseHost(300, 10, 50, "coins");
    auto& shop = Open<BuyCoinsPopup>(BuyCoinsPopup::Path);
    EXPECT_EQ(TextOf("NumCoins"), "300");
    ASSERT_EQ(shop.buyButtons().size(), 2u);
    for (Engine::Button* button : shop.buyButtons()) {
        EXPECT_FALSE(button->IsInteractable());
    }
    EXPECT_FALSE(Press("Buy0"));
    shop.OnBuyButtonPressed(0);
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 300) << "no coins the host did not sell";
    EXPECT_TRUE(shop.hostShopNotice->activeInHierarchy());
    EXPECT_EQ(TextOf("HostShopNotice"), "Coins are sold in the city app.");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(Press("Close"));
}

} // namespace
} // namespace Lumora::Testing
