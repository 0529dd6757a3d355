/*
 * Builds the coins shop when the popup starts: the stored balance, the notice for host-run games,
 * then one row per entry of iapItems. A buy button carries just its pack's index, and the press
 * looks the pack up again in the configuration before crediting it through the coin account. The
 * balance text is then read afresh from the stored settings, so the number shown comes from
 * storage rather than from a sum kept here.
 */
#include "game/popups/buy_coins_popup.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/localized_text.h"
#include "game/popups/popup_support.h"

#include <string>

namespace Lumora::Game::Popups {

namespace {

// Both the height of a row and the step between rows, so rows touch without overlapping: row 0
// sits at 0, row 2 at -320.
constexpr float RowHeight = 160.0f;

// The pack's coins in the panel's ink at the row's left; the buy button's label white on the button.
constexpr Engine::Color PackInk{0.27f, 0.12f, 0.52f, 1.0f};

// Adds a child whose text is filled from a localization key. The LocalizedText needs its target,
// key and arguments before RefreshString, which is called here so that the label has its words at
// once. The caller may still move or align the returned text.
Engine::Text& AddLabel(Engine::GameObject& parent, const char* name, const std::string& key,
                       std::vector<std::string> arguments, Engine::Vector2 size, int fontSize,
                       Engine::Color color) {
    Engine::GameObject& object = parent.CreateChild(name);
    auto& labelRect = object.AddComponent<Engine::RectTransform>();
    labelRect.SetSizeDelta(size);
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    auto& localized = object.AddComponent<LocalizedText>();
    localized.text = &text;
    localized.key = key;
    localized.arguments = std::move(arguments);
    localized.RefreshString();
    return text;
}

} // namespace

// Balance and notice come first, so they are set even when there is no configuration or row parent
// to build packs from.
void BuyCoinsPopup::Start() {
    Popup::Start();
    ShowCoins();
    const bool hostKeepsTheBooks = Support::HostKeepsTheBooks();
    if (hostShopNotice != nullptr) {
        hostShopNotice->SetActive(hostKeepsTheBooks);
    }
    const Common::GameConfiguration* config = Support::Configuration();
    if (config == nullptr || packGroup == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < config->iapItems.size(); ++i) {
        const Common::IapItem& item = config->iapItems[i];
        Engine::GameObject& row = packGroup->CreateChild("Pack" + std::to_string(i));
        auto& rect = row.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({900.0f, RowHeight});
        rect.SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
        Engine::GameObject& icon = row.CreateChild("CoinsIcon");
        auto& iconRect = icon.AddComponent<Engine::RectTransform>();
        iconRect.SetSizeDelta({90.0f, 90.0f});
        iconRect.SetAnchoredPosition({-360.0f, 0.0f});
        auto& iconImage = icon.AddComponent<Engine::Image>();
        iconImage.sprite = "coins_icon";
        iconImage.raycastTarget = false;
        Engine::Text& coins = AddLabel(row, "Coins", "match3_shop_pack_coins",
                                       {Support::FormatCount(item.numCoins)}, {420.0f, 100.0f}, 52, PackInk);
        coins.gameObject().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-90.0f, 0.0f});
        coins.alignment = Engine::TextAlignment::Left;
        Engine::GameObject& buy = row.CreateChild("Buy" + std::to_string(i));
        auto& buyRect = buy.AddComponent<Engine::RectTransform>();
        buyRect.SetSizeDelta({300.0f, 120.0f});
        buyRect.SetAnchoredPosition({285.0f, 0.0f});
        buy.AddComponent<Engine::Image>().sprite = "button";
        auto& button = buy.AddComponent<Engine::Button>();
        button.interactable = !hostKeepsTheBooks;
        // The index is captured by value, since the loop variable is gone when the press comes.
        button.onClick.Subscribe([this, i] { OnBuyButtonPressed(i); });
        AddLabel(buy, "Label", "match3_shop_buy", {}, {260.0f, 100.0f}, 48, Engine::Color::White());
        buyButtons_.push_back(&button);
    }
}

void BuyCoinsPopup::ShowCoins() {
    if (numCoinsText != nullptr) {
        numCoinsText->text = Support::FormatCount(Support::Stored(Common::StoredKeys::NumCoins));
    }
}

// Public, so it repeats the host check although the buttons are disabled then. An index beyond the
// configured packs buys nothing: with 3 packs, 3 is refused.
void BuyCoinsPopup::OnBuyButtonPressed(std::size_t pack) {
    if (IsClosing()) {
        return;
    }
    if (Support::HostKeepsTheBooks()) {
        Engine::Log::Warn("The coins shop sells nothing while the host app keeps the player's coins");
        return;
    }
    const Common::GameConfiguration* config = Support::Configuration();
    Common::CoinsSystem* coins = Support::Coins();
    if (config == nullptr || coins == nullptr || pack >= config->iapItems.size()) {
        return;
    }
    coins->BuyCoins(config->iapItems[pack].numCoins);
    ShowCoins();
}

void BuyCoinsPopup::OnCloseButtonPressed() {
    Close();
}

} // namespace Lumora::Game::Popups
