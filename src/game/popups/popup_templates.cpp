/*
 * Describes the popups in code: each build function fills an empty object with pictures, texts and
 * buttons, adds the popup component and points its fields at the parts it will use.
 * RegisterPopupTemplates puts these functions in the asset catalog under the popups' paths, from
 * which they are built when opened. Small helpers make the common parts, and the button callbacks
 * do no more than forward presses to the popup. Many names and child positions matter, since
 * popups and later build steps look parts up by them.
 */
#include "game/popups/popup_templates.h"

#include "core/looping_sound.h"
#include "core/scene_transition.h"
#include "engine/animator.h"
#include "engine/asset_catalog.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object_template.h"
#include "engine/particle_effect.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/popups/alert_popup.h"
#include "game/popups/buy_coins_popup.h"
#include "game/popups/buy_power_ups_popup.h"
#include "game/popups/confirmation_popup.h"
#include "game/popups/exit_game_popup.h"
#include "game/popups/exit_text_selector.h"
#include "game/popups/how_to_play_popup.h"
#include "game/popups/in_game_settings_popup.h"
#include "game/popups/level_goals_popup.h"
#include "game/popups/localized_text.h"
#include "game/popups/lose_popup.h"
#include "game/popups/no_moves_or_time_popup.h"
#include "game/popups/play_on_button.h"
#include "game/popups/popup_support.h"
#include "game/popups/qa_templates.h"
#include "game/popups/regen_level_popup.h"
#include "game/popups/special_candies_award_popup.h"
#include "game/popups/tap_to_continue_popup.h"
#include "game/popups/win_popup.h"
#include "game/ui/set_animation_trigger.h"

#include <string>
#include <string_view>

namespace Lumora::Game::Popups {

namespace {

// Adds a new RectTransform, so it must run once per object; to resize something a helper made,
// fetch its RectTransform and call SetSizeDelta.
Engine::RectTransform& Place(Engine::GameObject& object, Engine::Vector2 size,
                             Engine::Vector2 position = {}) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// The usual start of a panel popup. It already places the object, so a builder that uses it must
// not call Place on the same object.
void Frame(Engine::GameObject& object, const char* name, Engine::Vector2 size) {
    object.name = name;
    Place(object, size);
    object.AddComponent<Engine::Image>().sprite = "popup_background";
}

// The panels are light: their texts are written in a deep violet ink. Texts on buttons and over the
// dimmed game stay white, and the renderer strokes those.
constexpr Engine::Color PanelInk{0.27f, 0.12f, 0.52f, 1.0f};
constexpr Engine::Color TitleInk{0.52f, 0.16f, 0.62f, 1.0f};
constexpr Engine::Color OnButton = Engine::Color::White();

// The box is 900 by 120 by default, as wide as most panels here. Texts that share a row with
// something else are narrowed by their builder afterwards.
Engine::Text& AddText(Engine::GameObject& parent, const char* name, Engine::Vector2 position,
                      int fontSize = 56, Engine::Color color = PanelInk) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {900.0f, 120.0f}, position);
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    return text;
}

LocalizedText& AddLocalizedText(Engine::GameObject& parent, const char* name, std::string key,
                                Engine::Vector2 position, int fontSize = 56, Engine::Color color = PanelInk) {
    Engine::Text& text = AddText(parent, name, position, fontSize, color);
    auto& localized = text.gameObject().AddComponent<LocalizedText>();
    // Set before SetKey, because RefreshString writes nothing while the target is null.
    localized.text = &text;
    localized.SetKey(std::move(key));
    return localized;
}

// A pressable picture with its label; the object's name is the button's name.
Engine::Button& AddButton(Engine::GameObject& parent, const char* name, std::string labelKey,
                          Engine::Vector2 position, Engine::Vector2 size = {360.0f, 140.0f}) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, size, position);
    // A pill with its label; the small corner button that closes a popup is a round cross.
    const bool corner = labelKey.empty() && std::string_view(name) == "Close";
    // Both conditions count: "Close" with an empty key gets the cross, "Close" with
    // "match3_close_button" is a labelled pill, and an unlabelled "Coins" starts out as a pill.
    object.AddComponent<Engine::Image>().sprite = corner ? "close_button" : "button";
    auto& button = object.AddComponent<Engine::Button>();
    // With an empty key the button has no child at all; with a key, "Label" is its first child,
    // which BuildNoMovesOrTimePopup relies on.
    if (!labelKey.empty()) {
        AddLocalizedText(object, "Label", std::move(labelKey), {}, 48, OnButton);
    }
    return button;
}

// A small picture beside a balance or a price.
void AddIcon(Engine::GameObject& parent, const char* name, const char* sprite, Engine::Vector2 position,
             float size = 70.0f) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {size, size}, position);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    // An icon may lie on a button, so it must not catch the press meant for the button below it.
    image.raycastTarget = false;
}

// An empty, placed container of 900 by 200, which the builder or the popup fills later.
Engine::GameObject& AddGroup(Engine::GameObject& parent, const char* name, Engine::Vector2 position) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {900.0f, 200.0f}, position);
    return object;
}

// The effect object gets no RectTransform of its own here. Nothing plays it at this point; the
// popup does so through its pointer.
Engine::ParticleEffect& AddParticles(Engine::GameObject& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<Engine::ParticleEffect>();
}

// An inactive object that sets `trigger` on the animator of `animated` each time it is switched on.
Engine::GameObject& AddAnimationTrigger(Engine::GameObject& parent, const char* name,
                                        Engine::GameObject& animated, std::string trigger) {
    // An animator already on the object is reused, so several triggers can act on the same one.
    auto* animator = animated.GetComponent<Engine::Animator>();
    if (animator == nullptr) {
        animator = &animated.AddComponent<Engine::Animator>();
    }
    Engine::GameObject& object = parent.CreateChild(name);
    // Switched off before the component is added, so that building the popup does not already fire
    // the trigger.
    object.SetActive(false);
    auto& setter = object.AddComponent<UI::SetAnimationTrigger>();
    // Animator and trigger name are added as a pair, one to each list, so the lists keep equal
    // length.
    setter.animator.push_back(animator);
    setter.trigger.push_back(std::move(trigger));
    return object;
}

// Only names the target scene; the change happens when the popup calls PerformTransition on this
// component.
void ChangesToPostGame(Engine::GameObject& object) {
    object.AddComponent<Core::SceneTransition>().scene = std::string(Support::PostGameSceneName);
}

// The group stays empty here. LevelGoalsPopup::SetGoalsAndLevel fills it and does nothing if this
// pointer is left null.
void BuildLevelGoalsPopup(Engine::GameObject& object) {
    Frame(object, "LevelGoalsPopup", {900.0f, 700.0f});
    AddLocalizedText(object, "Title", "match3_goals_title", {0.0f, 250.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<LevelGoalsPopup>();
    popup.goalGroup = &AddGroup(object, "GoalGroup", {0.0f, -50.0f});
}

// Does without Frame because it has its own background and covers 1080 by 1920 instead of a panel.
void BuildHowToPlayPopup(Engine::GameObject& object) {
    object.name = "HowToPlayPopup";
    Place(object, {1080.0f, 1920.0f});
    object.AddComponent<Engine::Image>().sprite = "how_to_play_background";
    AddLocalizedText(object, "Title", "match3_how_to_play_title", {0.0f, 700.0f}, 80, TitleInk);
    // The lesson drawn: a candy swapped into a row of its colour.
    Engine::GameObject& lesson = object.CreateChild("Lesson");
    Place(lesson, {800.0f, 500.0f}, {0.0f, 300.0f});
    auto& lessonImage = lesson.AddComponent<Engine::Image>();
    lessonImage.sprite = "Advice/level_1";
    // The picture is for looking at only and takes no presses.
    lessonImage.raycastTarget = false;
    // The rule in words beneath it, in lines as wide as the panel allows.
    LocalizedText& body = AddLocalizedText(object, "Body", "match3_how_to_play_body", {0.0f, -250.0f}, 60);
    // Replaces the helper's box of 900 by 120, which is too low for several lines at font size 60.
    body.gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({820.0f, 420.0f});
    auto& popup = object.AddComponent<HowToPlayPopup>();
    popup.isFullscreen = true;
    AddButton(object, "Close", "match3_close_button", {0.0f, -750.0f}).onClick.Subscribe([&popup] {
        popup.Close();
    });
}

// The switches form two columns at x -200 and 200. At the default width of 360 they span -380 to
// -20 and 20 to 380, leaving 40 between them, and rows 180 apart leave the same gap between
// heights of 140.
void BuildInGameSettingsPopup(Engine::GameObject& object) {
    Frame(object, "InGameSettingsPopup", {900.0f, 1360.0f});
    AddLocalizedText(object, "Title", "match3_settings_title", {0.0f, 560.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<InGameSettingsPopup>();
    // The switch buttons are kept in the popup's fields as well as wired, whereas Help and Exit
    // below are only wired.
    popup.soundButton = &AddButton(object, "Sound", "match3_sound_button", {-200.0f, 370.0f});
    popup.soundButton->onClick.Subscribe([&popup] { popup.OnSoundButtonPressed(); });
    popup.musicButton = &AddButton(object, "Music", "match3_music_button", {200.0f, 370.0f});
    popup.musicButton->onClick.Subscribe([&popup] { popup.OnMusicButtonPressed(); });
    // The comfort switches, two rows under sound and music.
    popup.highContrastButton =
        &AddButton(object, "HighContrast", "match3_high_contrast_button", {-200.0f, 190.0f});
    popup.highContrastButton->onClick.Subscribe([&popup] { popup.OnHighContrastButtonPressed(); });
    popup.reduceMotionButton =
        &AddButton(object, "ReduceMotion", "match3_reduce_motion_button", {200.0f, 190.0f});
    popup.reduceMotionButton->onClick.Subscribe([&popup] { popup.OnReduceMotionButtonPressed(); });
    popup.hintButton = &AddButton(object, "Hint", "match3_hint_button", {-200.0f, 10.0f});
    popup.hintButton->onClick.Subscribe([&popup] { popup.OnHintButtonPressed(); });
    popup.uiScaleButton =
        &AddButton(object, "UiScale", InGameSettingsPopup::UiScaleNormalKey, {200.0f, 10.0f});
    popup.uiScaleButton->onClick.Subscribe([&popup] { popup.OnUiScaleButtonPressed(); });
    AddButton(object, "Help", "match3_help_button", {0.0f, -200.0f}).onClick.Subscribe([&popup] {
        popup.OnHelpButtonPressed();
    });
    AddButton(object, "Exit", "match3_exit_button", {0.0f, -400.0f}).onClick.Subscribe([&popup] {
        popup.OnExitButtonPressed();
    });
}

void BuildExitGamePopup(Engine::GameObject& object) {
    Frame(object, "ExitGamePopup", {900.0f, 800.0f});
    AddLocalizedText(object, "Title", "match3_exit_title", {0.0f, 300.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<ExitGamePopup>();
    // A broken heart for a player who would lose a life, a plain question otherwise.
    popup.showWhenPlayerActed = &AddGroup(object, "LifeLost", {0.0f, 150.0f});
    popup.showWhenPlayerActed->AddComponent<Engine::Image>().sprite = "broken_heart";
    // Both groups sit at the same spot, so they would overlap if shown together. Neither is hidden
    // by this function.
    popup.showWhenPlayerDidNotAct = &AddGroup(object, "NoLifeLost", {0.0f, 150.0f});
    popup.showWhenPlayerDidNotAct->AddComponent<Engine::Image>().sprite = "question_mark";
    auto& selector = object.AddComponent<ExitTextSelector>();
    // Starts with an empty key, so nothing is written until a key is set on it.
    selector.exitText = &AddLocalizedText(object, "ExitText", "", {0.0f, 0.0f}, 48);
    AddButton(object, "Exit", "match3_exit_button", {-200.0f, -250.0f}).onClick.Subscribe([&popup] {
        popup.OnExitButtonPressed();
    });
    AddButton(object, "Resume", "match3_resume_button", {200.0f, -250.0f}).onClick.Subscribe([&popup] {
        popup.OnResumeButtonPressed();
    });
    // The cross does the same as Resume. Centred at 400, 350 and 100 wide, it ends at 450, 400,
    // exactly the upper right corner of the 900 by 800 panel.
    AddButton(object, "Close", "", {400.0f, 350.0f}, {100.0f, 100.0f}).onClick.Subscribe([&popup] {
        popup.OnResumeButtonPressed();
    });
    ChangesToPostGame(object);
}

void BuildNoMovesOrTimePopup(Engine::GameObject& object) {
    Frame(object, "NoMovesOrTimePopup", {900.0f, 1200.0f});
    auto& popup = object.AddComponent<NoMovesOrTimePopup>();
    // The popup is added before its title because the title key comes from the popup's own array.
    // The moves title stands until SetGameScene picks the one for the level's limit.
    popup.title1Text =
        &AddLocalizedText(object, "Title", popup.localizedTitleForGameType[0], {0.0f, 500.0f}, 72, TitleInk);
    popup.numCoinsText = &AddText(object, "NumCoins", {-180.0f, 380.0f});
    popup.numCoinsText->gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({200.0f, 90.0f});
    AddIcon(object, "DiamondsIcon", "diamonds_icon", {110.0f, 380.0f});
    popup.numDiamondsText = &AddText(object, "NumDiamonds", {230.0f, 380.0f});
    // 160 wide around x 230, the box runs from 150 to 310 and so clears the icon, which ends at
    // 145.
    popup.numDiamondsText->gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({160.0f, 90.0f});
    popup.goalGroup = &AddGroup(object, "GoalGroup", {0.0f, 150.0f});
    popup.numExtraMovesText =
        &AddLocalizedText(object, "ExtraMoves", "match3_extra_moves", {0.0f, -50.0f}, 64);
    popup.coinParticles = &AddParticles(object, "CoinParticles");
    popup.diamondParticles = &AddParticles(object, "DiamondParticles");

    // The play-on button reads: the currency's icon, "Play on", the price.
    Engine::Button& play =
        AddButton(object, "Play", "match3_play_on_button", {0.0f, -250.0f}, {580.0f, 160.0f});
    // Child 0 is the label that AddButton made from the non-empty key. Giving the button an empty
    // key, or adding a child before the label, would break this lookup.
    auto& playLabel =
        *play.gameObject().transform().GetChild(0).gameObject().GetComponent<Engine::RectTransform>();
    playLabel.SetAnchoredPosition({-10.0f, 0.0f});
    // The three parts share a button 580 wide, from -290 to 290: the icon takes -245 to -165, the
    // label -140 to 120 and the price 120 to 250. Changing one width means checking its
    // neighbours.
    playLabel.SetSizeDelta({260.0f, 100.0f});
    popup.costText = &AddText(play.gameObject(), "Cost", {185.0f, 0.0f}, 52, OnButton);
    popup.costText->gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({130.0f, 100.0f});
    auto& playOn = play.gameObject().AddComponent<PlayOnButton>();
    // The background is the button's own picture, which PlayOnButton turns grey when the balance
    // is too low.
    playOn.bg = play.gameObject().GetComponent<Engine::Image>();
    Engine::GameObject& icon = play.gameObject().CreateChild("Icon");
    Place(icon, {80.0f, 80.0f}, {-205.0f, 0.0f});
    // Left without a sprite, because PlayOnButton::Start chooses it by currency.
    playOn.icon = &icon.AddComponent<Engine::Image>();
    play.onClick.Subscribe([&popup] { popup.OnPlayButtonPressed(); });

    Engine::Button& exit = AddButton(object, "Exit", "match3_give_up_button", {0.0f, -450.0f});
    exit.onClick.Subscribe([&popup] { popup.OnExitButtonPressed(); });
    Engine::Button& coins = AddButton(object, "Coins", "", {-320.0f, 380.0f}, {100.0f, 100.0f});
    // Without a label or the name "Close" the helper gave it the pill picture, which is replaced
    // here.
    coins.gameObject().GetComponent<Engine::Image>()->sprite = "coins_more_button";
    coins.onClick.Subscribe([&popup] { popup.OnCoinsButtonPressed(); });
    // The chosen button plays its answer as the popup goes: the trigger objects fire when switched on.
    popup.animationTriggerForContinue =
        &AddAnimationTrigger(object, "AnimationTriggerForContinue", play.gameObject(), "Continue");
    // Each trigger acts on the animator of its own button. The popup switches on just one of them,
    // after it has called Close.
    popup.animationTriggerForQuit =
        &AddAnimationTrigger(object, "AnimationTriggerForQuit", exit.gameObject(), "Quit");
    // Serves the exit button: OnExitButtonPressed looks for this component on the popup's object.
    // Buying more play does not use it.
    ChangesToPostGame(object);
}

void BuildBuyCoinsPopup(Engine::GameObject& object) {
    Frame(object, "BuyCoinsPopup", {1000.0f, 1500.0f});
    AddLocalizedText(object, "Title", "match3_shop_title", {0.0f, 650.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<BuyCoinsPopup>();
    popup.numCoinsText = &AddText(object, "NumCoins", {0.0f, 520.0f});
    // An empty group here; the packs are not part of the template.
    popup.packGroup = &AddGroup(object, "Packs", {0.0f, 350.0f});
    popup.hostShopNotice =
        &AddLocalizedText(object, "HostShopNotice", "match3_shop_in_host_app", {0.0f, -500.0f}, 44)
             .gameObject();
    // Built hidden, so the notice is seen only once something switches it on.
    popup.hostShopNotice->SetActive(false);
    AddButton(object, "Close", "", {450.0f, 700.0f}, {100.0f, 100.0f}).onClick.Subscribe([&popup] {
        popup.OnCloseButtonPressed();
    });
}

void BuildBuyPowerUpsPopup(Engine::GameObject& object) {
    // The object's name lacks the "s" of the class name, which matters to anything that searches
    // for the popup by name.
    Frame(object, "BuyPowerUpPopup", {900.0f, 1100.0f});
    auto& popup = object.AddComponent<BuyPowerUpsPopup>();
    // Name, description, amount and price are plain texts without a key and start empty, so their
    // strings have to be written once the popup exists.
    popup.powerUpNameText = &AddText(object, "Name", {0.0f, 450.0f}, 72);
    Engine::GameObject& image = object.CreateChild("PowerUpImage");
    Place(image, {300.0f, 300.0f}, {0.0f, 200.0f});
    popup.powerUpImage = &image.AddComponent<Engine::Image>();
    popup.powerUpDescriptionText = &AddText(object, "Description", {0.0f, -20.0f}, 44);
    popup.powerUpAmountText = &AddText(object, "Amount", {0.0f, -150.0f});
    AddIcon(object, "DiamondsIcon", "diamonds_icon", {-360.0f, 450.0f}, 60.0f);
    popup.numDiamondsText = &AddText(object, "NumDiamonds", {-250.0f, 450.0f}, 44);
    popup.numDiamondsText->gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({140.0f, 80.0f});
    popup.diamondParticles = &AddParticles(object, "DiamondParticles");
    popup.buyButton = &AddButton(object, "Buy", "", {0.0f, -350.0f}, {500.0f, 160.0f});
    // The button's own picture, held separately so that it can be changed without looking it up
    // again.
    popup.buyBtnBG = popup.buyButton->gameObject().GetComponent<Engine::Image>();
    // The button was made with an empty key, so this icon and the price below are its only
    // children.
    AddIcon(popup.buyButton->gameObject(), "DiamondsIcon", "diamonds_icon", {-90.0f, 0.0f});
    popup.powerUpCostText = &AddText(popup.buyButton->gameObject(), "Cost", {40.0f, 0.0f}, 56, OnButton);
    popup.powerUpCostText->gameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({200.0f, 100.0f});
    popup.buyButton->onClick.Subscribe([&popup] { popup.OnBuyButtonPressed(); });
    AddButton(object, "Close", "", {400.0f, 500.0f}, {100.0f, 100.0f}).onClick.Subscribe([&popup] {
        popup.OnCloseButtonPressed();
    });
}

void BuildConfirmationPopup(Engine::GameObject& object) {
    Frame(object, "ConfirmationPopup", {800.0f, 600.0f});
    auto& popup = object.AddComponent<ConfirmationPopup>();
    // The text has a default key, and the field holds the LocalizedText, so another key or
    // arguments can be set on it later.
    popup.bodyText = &AddLocalizedText(object, "Body", "match3_confirmation_body", {0.0f, 100.0f});
    AddButton(object, "Confirm", "match3_confirm_button", {0.0f, -180.0f}).onClick.Subscribe([&popup] {
        popup.OnConfirmButtonPressed();
    });
    AddButton(object, "Close", "", {350.0f, 250.0f}, {100.0f, 100.0f}).onClick.Subscribe([&popup] {
        popup.OnCloseButtonPressed();
    });
}

// The particle pointers are references to the caller's fields and are filled in here, while the
// picture is returned. Both effects are children of the star and so belong to its place in the
// tree.
Engine::Image& AddStar(Engine::GameObject& parent, const char* name, float x,
                       Engine::ParticleEffect*& particles, Engine::ParticleEffect*& whiteParticles) {
    Engine::GameObject& star = parent.CreateChild(name);
    Place(star, {200.0f, 200.0f}, {x, 250.0f});
    auto& image = star.AddComponent<Engine::Image>();
    // The star is built with the lit sprite; how many stars the player earned is not known at this
    // point.
    image.sprite = "star_lit";
    particles = &AddParticles(star, "Particles");
    whiteParticles = &AddParticles(star, "WhiteParticles");
    return image;
}

void BuildWinPopup(Engine::GameObject& object) {
    Frame(object, "WinPopup", {900.0f, 1000.0f});
    AddLocalizedText(object, "Title", "match3_win_title", {0.0f, 420.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<WinPopup>();
    // The popup must exist first because AddStar writes straight into its particle fields. Stars
    // 200 wide at x -250, 0 and 250 leave 50 between them.
    popup.star1 = &AddStar(object, "Star1", -250.0f, popup.star1Particles, popup.star1WhiteParticles);
    popup.star2 = &AddStar(object, "Star2", 0.0f, popup.star2Particles, popup.star2WhiteParticles);
    popup.star3 = &AddStar(object, "Star3", 250.0f, popup.star3Particles, popup.star3WhiteParticles);
    popup.levelText = &AddText(object, "Level", {0.0f, 80.0f});
    AddLocalizedText(object, "ScoreLabel", "match3_score_label", {0.0f, -40.0f});
    // The score has a text of its own beside the localized label, so writing the number leaves the
    // label alone.
    popup.scoreText = &AddText(object, "Score", {0.0f, -140.0f}, 72);
    AddButton(object, "Collect", "match3_collect_button", {0.0f, -350.0f}).onClick.Subscribe([&popup] {
        popup.OnCollectButtonPressed();
    });
    ChangesToPostGame(object);
}

// The looping sound has to be on the popup's own object: LosePopup::OnDestroy looks for it there
// to stop it. Level and score texts start empty, as in the win popup.
void BuildLosePopup(Engine::GameObject& object) {
    Frame(object, "LosePopup", {900.0f, 900.0f});
    AddLocalizedText(object, "Title", "match3_lose_title", {0.0f, 350.0f}, 72, TitleInk);
    auto& popup = object.AddComponent<LosePopup>();
    popup.levelText = &AddText(object, "Level", {0.0f, 150.0f});
    AddLocalizedText(object, "ScoreLabel", "match3_score_label", {0.0f, 20.0f});
    popup.scoreText = &AddText(object, "Score", {0.0f, -80.0f}, 72);
    AddButton(object, "Close", "match3_close_button", {0.0f, -300.0f}).onClick.Subscribe([&popup] {
        popup.OnCloseButtonPressed();
    });
    // Rain outside while the player takes the loss in.
    object.AddComponent<Core::LoopingSound>().clipName = LosePopup::RainSound;
    ChangesToPostGame(object);
}

void BuildSpecialCandiesAwardPopup(Engine::GameObject& object) {
    Frame(object, "SpecialCandiesAwardPopup", {900.0f, 400.0f});
    AddLocalizedText(object, "Title", "match3_award_title", {}, 72, TitleInk);
    // No field is set and no button is made, so the popup has to close without a press on any part
    // built here.
    object.AddComponent<SpecialCandiesAwardPopup>();
}

void BuildTapToContinuePopup(Engine::GameObject& object) {
    object.name = "TapToContinue";
    // The whole screen takes the tap.
    auto& rect = Place(object, {0.0f, 0.0f});
    // The zero size works because the anchors span the parent from corner to corner: the object
    // grows with the parent and the size delta adds nothing.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    auto& popup = object.AddComponent<TapToContinuePopup>();
    Engine::Button& tap = AddButton(object, "Continue", "", {}, {0.0f, 0.0f});
    // The button is stretched the same way, since its own size was also given as zero.
    auto& tapRect = *tap.gameObject().GetComponent<Engine::RectTransform>();
    tapRect.SetAnchorMin({0.0f, 0.0f});
    tapRect.SetAnchorMax({1.0f, 1.0f});
    // The pill picture from AddButton stays as the button's image but is made fully transparent,
    // so the game shows through.
    tap.gameObject().GetComponent<Engine::Image>()->color = Engine::Color::White().WithAlpha(0.0f);
    AddLocalizedText(object, "Hint", "match3_tap_to_continue", {0.0f, -700.0f}, 56, OnButton);
    tap.onClick.Subscribe([&popup] { popup.OnTapped(); });
}

void BuildAlertPopup(Engine::GameObject& object) {
    Frame(object, "AlertPopup", {800.0f, 600.0f});
    auto& popup = object.AddComponent<AlertPopup>();
    // Title and body have no key, unlike the confirm label: whoever opens the alert supplies the
    // finished strings.
    popup.titleText = &AddText(object, "Title", {0.0f, 200.0f}, 64);
    popup.bodyText = &AddText(object, "Body", {0.0f, 40.0f}, 44);
    AddButton(object, "Confirm", "match3_ok_button", {0.0f, -180.0f}).onClick.Subscribe([&popup] {
        popup.Close();
    });
    // Confirm and the cross do the same thing, so an alert gives no answer back through its
    // buttons.
    AddButton(object, "Close", "", {350.0f, 250.0f}, {100.0f, 100.0f}).onClick.Subscribe([&popup] {
        popup.Close();
    });
}

void BuildRegenLevelPopup(Engine::GameObject& object) {
    object.name = "RegenLevelPopup";
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({800.0f, 300.0f});
    object.AddComponent<Engine::Image>().sprite = "popup_background";
    Engine::GameObject& label = object.CreateChild("Text");
    auto& labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect.SetAnchorMin({0.0f, 0.0f});
    labelRect.SetAnchorMax({1.0f, 1.0f});
    // Anchored to all four corners with no extra size, the label takes the panel's 800 by 300.
    labelRect.SetSizeDelta({0.0f, 0.0f});
    auto& text = label.AddComponent<Engine::Text>();
    // The key and an English string are set directly on the Text. No LocalizedText is attached, so
    // nothing built here rewrites it when the locale changes.
    text.localizationKey = "regen_level_popup_text";
    text.text = "Shuffling";
    text.fontSize = 64;
    text.color = TitleInk;
    object.AddComponent<RegenLevelPopup>().text = &text;
}

// The path is both the catalog key and the template's name. The build function is only stored
// here.
void Register(Engine::AssetCatalog& catalog, const char* path, void (*build)(Engine::GameObject&)) {
    catalog.Register(path, Engine::ObjectTemplate{path, build});
}

} // namespace

// A popup can be opened by its path only after this has run, so a new popup needs its build
// function and a line here.
void RegisterPopupTemplates(Engine::AssetCatalog& catalog) {
    Register(catalog, LevelGoalsPopup::Path, BuildLevelGoalsPopup);
    Register(catalog, HowToPlayPopup::Path, BuildHowToPlayPopup);
    Register(catalog, InGameSettingsPopup::Path, BuildInGameSettingsPopup);
    Register(catalog, ExitGamePopup::Path, BuildExitGamePopup);
    Register(catalog, NoMovesOrTimePopup::Path, BuildNoMovesOrTimePopup);
    Register(catalog, BuyCoinsPopup::Path, BuildBuyCoinsPopup);
    Register(catalog, BuyPowerUpsPopup::Path, BuildBuyPowerUpsPopup);
    Register(catalog, ConfirmationPopup::Path, BuildConfirmationPopup);
    Register(catalog, WinPopup::Path, BuildWinPopup);
    Register(catalog, LosePopup::Path, BuildLosePopup);
    Register(catalog, SpecialCandiesAwardPopup::Path, BuildSpecialCandiesAwardPopup);
    Register(catalog, TapToContinuePopup::Path, BuildTapToContinuePopup);
    Register(catalog, AlertPopup::Path, BuildAlertPopup);
    Register(catalog, RegenLevelPopup::Path, BuildRegenLevelPopup);
    RegisterQAPopupTemplate(catalog);
}

} // namespace Lumora::Game::Popups
