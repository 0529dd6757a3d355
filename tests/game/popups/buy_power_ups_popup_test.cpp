// The power-up purchase popup: what it shows from the host, buying at once or through the confirmation
// popup, and a purchase that cannot be paid.

#include "engine/image.h"
#include "game/popups/buy_power_ups_popup.h"
#include "game/popups/confirmation_popup.h"
#include "game/popups/popup_fixture.h"
#include "game/popups/power_up_purchase_button.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Common::PowerUpType;
using Game::Popups::BuyPowerUpsPopup;
using Game::Popups::ConfirmationPopup;
using ::testing::ElementsAre;

// Stands in for the button that opened the popup and keeps each amount it is told, so a test can
// see both the value and how often it came.
class RecordingPowerUpButton : public Game::Popups::PowerUpPurchaseButton {
public:
    PowerUpType type = PowerUpType::Cross;
    std::vector<int> amounts;
    PowerUpType GetPowerUpType() const override { return type; }
    void UpdateAmount(int amount) override { amounts.push_back(amount); }
};

class BuyPowerUpsPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        UseHost(0, 80, 50, "premium");
        host.answers["getPowerUpName"] = StringAnswer("Rake");
        host.answers["getPowerUpDescription"] = StringAnswer("Clears a cross");
        host.answers["getRakeCost"] = IntAnswer(30);
        host.answers["getRakeSaleQty"] = IntAnswer(3);
        // The host answers with the balance left, not the amount spent: 80 diamonds less the price
        // of 30.
        host.answers["spendHardCurrency"] = IntAnswer(50);
        host.answers["trackSpentHCForPowerUps"] = VoidAnswer();
        host.answers["addRakes"] = BoolAnswer(true);
        // With the pack of 3 from the host, a completed purchase brings this count to 5.
        Engine::Settings().SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), 2);
    }

    BuyPowerUpsPopup& OpenForButton() {
        // The button is handed over in the callback given to Open, and the popup takes the
        // power-up type from it.
        return Open<BuyPowerUpsPopup>(BuyPowerUpsPopup::Path,
                                      [this](BuyPowerUpsPopup* popup) { popup->SetPowerUp(&button); });
    }
    // Drops the questions that only read prices, texts and settings, and keeps the rest in call
    // order. A method not named here stays in the list, so an unexpected call makes the exact
    // comparisons fail.
    std::vector<std::string> PurchaseCalls() const {
        std::vector<std::string> methods;
        for (const std::string& method : host.Methods()) {
            if (method != "getRakeCost" && method != "getRakeSaleQty" && method != "showConfirmations" &&
                method != "getPowerUpName" && method != "getPowerUpDescription") {
                methods.push_back(method);
            }
        }
        return methods;
    }

    RecordingPowerUpButton button;
};

TEST_F(BuyPowerUpsPopupTest, ShowsTheHostsNameDescriptionPackAndPrice) {
    auto& popup = OpenForButton();
    EXPECT_EQ(TextOf("Name"), "Rake");
    EXPECT_EQ(TextOf("Description"), "Clears a cross");
    EXPECT_EQ(TextOf("Amount"), "3");
    EXPECT_EQ(TextOf("Buy/Cost"), "30");
    EXPECT_EQ(TextOf("NumDiamonds"), "80");
    // The picture follows the type the button reports, which is Cross by default.
    EXPECT_EQ(popup.powerUpImage->sprite, popup.crossSprite);
    EXPECT_FALSE(popup.buyBtnBG->greyscale);
}

// Checks the whole chain in order: the host is paid, the spending is reported, and only then are
// the power-ups added.
TEST_F(BuyPowerUpsPopupTest, WithoutConfirmationsABuySpendsReportsAddsAndUpdatesTheButtonAtOnce) {
    host.answers["showConfirmations"] = BoolAnswer(false);
    OpenForButton();
    ASSERT_TRUE(Press("Buy"));
    EXPECT_THAT(PurchaseCalls(), ElementsAre("spendHardCurrency", "trackSpentHCForPowerUps", "addRakes"));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 50);
    EXPECT_EQ(Stored(StoredKeys::PowerUpCountKey(PowerUpType::Cross)), 5);
    // The button gets the new total of 2 + 3, not the 3 that were bought, and gets it once.
    EXPECT_THAT(button.amounts, ElementsAre(5));
    EXPECT_THAT(Sounds(), ElementsAre("CoinsPopButton"));
    // Gives a popup time to appear, so that the check does not pass merely because it came too
    // early.
    RunSeconds(0.5);
    EXPECT_FALSE(scene->ArePopupsOpen()) << "no confirmation is shown";
}

TEST_F(BuyPowerUpsPopupTest, WithConfirmationsNothingIsBoughtUntilConfirmed) {
    host.answers["showConfirmations"] = BoolAnswer(true);
    OpenForButton();
    ASSERT_TRUE(Press("Buy"));
    WaitForTop(ConfirmationPopup::Path);
    // The purchase popup is no longer in the list while the question is shown; the confirmation
    // stands alone.
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{ConfirmationPopup::Path}));
    EXPECT_EQ(TextOf("Body"), "Buy for 30 diamonds?");
    EXPECT_TRUE(PurchaseCalls().empty());
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_THAT(PurchaseCalls(), ElementsAre("spendHardCurrency", "trackSpentHCForPowerUps", "addRakes"));
    // The purchase still reaches the button, although the popup it was given to has already left
    // the list.
    EXPECT_THAT(button.amounts, ElementsAre(5));
    EXPECT_FALSE(scene->ArePopupsOpen());
}

// Takes the same path up to the question; Close instead of Confirm must leave both the host and
// the stored count of 2 alone.
TEST_F(BuyPowerUpsPopupTest, AConfirmationClosedWithoutConfirmingBuysNothing) {
    host.answers["showConfirmations"] = BoolAnswer(true);
    OpenForButton();
    ASSERT_TRUE(Press("Buy"));
    WaitForTop(ConfirmationPopup::Path);
    ASSERT_TRUE(Press("Close"));
    EXPECT_TRUE(PurchaseCalls().empty());
    EXPECT_EQ(Stored(StoredKeys::PowerUpCountKey(PowerUpType::Cross)), 2);
}

TEST_F(BuyPowerUpsPopupTest, TooFewDiamondsGreyTheButtonAndAPressPlaysErrorAndStaysOpen) {
    // One less than the price of 30, and set before opening because the popup is already grey when
    // it is first checked.
    Engine::Settings().SetInt(StoredKeys::NumDiamonds, 29);
    auto& popup = OpenForButton();
    EXPECT_TRUE(popup.buyBtnBG->greyscale);
    ASSERT_TRUE(Press("Buy"));
    EXPECT_THAT(Sounds(), ElementsAre("Error"));
    // The shortage is found from the stored diamonds, so the host is not asked to spend.
    EXPECT_TRUE(PurchaseCalls().empty());
    EXPECT_EQ(TopPath(), BuyPowerUpsPopup::Path);
}

TEST_F(BuyPowerUpsPopupTest, AHostRefusalAddsNothing) {
    host.answers["showConfirmations"] = BoolAnswer(false);
    // The call itself succeeds; the negative value is the refusal. It must not be stored as a
    // balance, so the diamonds stay at 80.
    host.answers["spendHardCurrency"] = IntAnswer(-1);
    OpenForButton();
    ASSERT_TRUE(Press("Buy"));
    // The chain stops after the first step: nothing is reported as spent, no power-ups are added,
    // and the button hears nothing.
    EXPECT_THAT(PurchaseCalls(), ElementsAre("spendHardCurrency"));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 80);
    EXPECT_EQ(Stored(StoredKeys::PowerUpCountKey(PowerUpType::Cross)), 2);
    EXPECT_TRUE(button.amounts.empty());
    EXPECT_THAT(Sounds(), ElementsAre("Error"));
}

} // namespace
} // namespace Lumora::Testing
