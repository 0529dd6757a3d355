/*
 * Assembles the in-game display as a tree of objects under the canvas and hands back pointers to
 * the parts the scene works with. Small helpers attach a rectangle or a text, two builders make
 * the score bar and a power-up button, and BuildGameUi calls them and stores each result in the
 * component that uses it. The whole tree is put together under an inactive root, which is switched
 * on as the last step. Goals, limit, score and power-up counts are not known here; they arrive
 * later through GameUi and PowerUpBar.
 */
#include "game/ui/game_ui_setup.h"

#include "engine/animator.h"
#include "engine/asset_catalog.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/buy_power_up_button.h"
#include "game/ui/game_ui.h"
#include "game/ui/power_up_bar.h"
#include "game/ui/progress_bar.h"
#include "game/ui/progress_star.h"

#include <string>

namespace Lumora::Game::UI {

namespace {

using Engine::GameObject;
using Engine::Vector2;

// Covers the part of the parent between the two anchors: with no size of its own added, the
// rectangle grows and shrinks with the parent. Anchors {0, 0.85} and {1, 1}, for example, cover
// the top 15% of the height.
Engine::RectTransform& Stretch(GameObject& object, Vector2 anchorMin, Vector2 anchorMax) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// Both anchors are the same point, so `size` is the full size whatever the parent measures, and
// `position` is counted from that point of the parent.
Engine::RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Engine::Text& AddText(GameObject& object, std::string initial, int fontSize) {
    auto& text = object.AddComponent<Engine::Text>();
    text.text = std::move(initial);
    text.fontSize = fontSize;
    return text;
}

// Links the fill picture and the stars to the bar but sets no thresholds; ProgressBar::Fill
// receives those for each level.
ProgressBar& BuildProgressBar(GameObject& parent) {
    // The groove is the bar's own picture; the fill runs in it and the stars stand over both.
    constexpr float Width = 640.0f;
    GameObject& barObject = parent.CreateChild("ProgressBar");
    Place(barObject, {0.5f, 0.0f}, {0.0f, 44.0f}, {Width, 36.0f});
    auto& track = barObject.AddComponent<Engine::Image>();
    track.sprite = "progress_bar_track";
    track.raycastTarget = false;
    GameObject& fillObject = barObject.CreateChild("Fill");
    Stretch(fillObject, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& fill = fillObject.AddComponent<Engine::Image>();
    fill.sprite = "progress_bar_fill";
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    auto& bar = barObject.AddComponent<ProgressBar>();
    bar.progressBarImage = &fill;
    // Stars stand along the bar at the share of the third threshold they usually mark; the third at
    // the bar's end, where the bar is full.
    const float positions[] = {-0.1f * Width, 0.2f * Width, 0.5f * Width - 20.0f};
    ProgressStar* stars[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject& starObject = barObject.CreateChild("Star" + std::to_string(i + 1));
        // Offsets count from the bar's centre: -64, 128 and 300 lie 256, 448 and 620 units from
        // the left end of the 640, at 40%, 70% and about 97%.
        Place(starObject, {0.5f, 0.5f}, {positions[i], 4.0f}, {76.0f, 76.0f});
        auto& image = starObject.AddComponent<Engine::Image>();
        image.raycastTarget = false;
        starObject.AddComponent<Engine::Animator>();
        // ProgressStar::Awake looks up the animator and writes `offSprite` into `image`. If the
        // root were active already, it would find `image` null here and the star would not get its
        // off picture.
        auto& star = starObject.AddComponent<ProgressStar>();
        star.image = &image;
        star.onSprite = "progress_star_on";
        star.offSprite = "progress_star_off";
        stars[i] = &star;
    }
    // The order counts: ProgressBar pairs star1Image with the threshold star1, and so on, so a
    // swap would light the wrong star.
    bar.star1Image = stars[0];
    bar.star2Image = stars[1];
    bar.star3Image = stars[2];
    return bar;
}

BuyPowerUpButton& BuildPowerUpButton(GameObject& parent, int type, PowerUpScene* scene) {
    GameObject& object = parent.CreateChild("PowerUp" + std::to_string(type));
    // Types 0, 1 and 2 are anchored at 0.2, 0.5 and 0.8 of the bar's width; the step of 0.3 leaves
    // no room for a type 3, which would land at 1.1.
    Place(object, {0.2f + 0.3f * static_cast<float>(type), 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    auto& background = object.AddComponent<Engine::Image>();
    background.sprite = "power_up_" + std::to_string(type);
    auto& button = object.AddComponent<Engine::Button>();

    GameObject& amountGroup = object.CreateChild("AmountGroup");
    Place(amountGroup, {1.0f, 0.0f}, {-30.0f, 30.0f}, {90.0f, 60.0f});
    amountGroup.AddComponent<Engine::Image>().sprite = "power_up_amount_badge";
    GameObject& amountObject = amountGroup.CreateChild("AmountText");
    Stretch(amountObject, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Starting text only; PowerUpBar::SetData passes the stored count to the button when a level
    // is set.
    Engine::Text& amountText = AddText(amountObject, "x0", 40);

    // Sits at the same corner and offset as the amount badge, so the two overlap if both are
    // shown.
    GameObject& moreGroup = object.CreateChild("MoreGroup");
    Place(moreGroup, {1.0f, 0.0f}, {-30.0f, 30.0f}, {70.0f, 70.0f});
    moreGroup.AddComponent<Engine::Image>().sprite = "power_up_more_badge";

    auto& powerUp = object.AddComponent<BuyPowerUpButton>();
    powerUp.powerUpType = static_cast<Common::PowerUpType>(type);
    powerUp.grayscaleMaterial = "grayscale";
    powerUp.grayables = {&background};
    powerUp.gameScene = scene;
    powerUp.amountGroup = &amountGroup;
    powerUp.moreGroup = &moreGroup;
    powerUp.amountText = &amountText;
    powerUp.button = &button;
    return powerUp;
}

} // namespace

// The returned pointers refer to objects and components in the tree under `canvas` and are valid
// only as long as that tree lives.
GameUiObjects BuildGameUi(GameObject& canvas, PowerUpScene* scene) {
    RegisterComplimentTemplates(Engine::AssetCatalog::Current());
    GameUiObjects objects;

    // Put together inactive, so that every part's start-up hook finds its links.
    GameObject& root = canvas.CreateChild("GameUI");
    root.SetActive(false);
    Stretch(root, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& ui = root.AddComponent<GameUi>();
    // False makes a collect goal show what is still to collect, not a pair such as "3/10".
    ui.goalUIElementFactory = GoalUIElementFactory::BuiltIn(false);
    // Only the address is kept, so the binder has to outlive the display.
    ui.spritesBinder = &Common::Match3SpritesBinder::BuiltIn();
    objects.root = &root;
    objects.gameUi = &ui;

    GameObject& safeArea = root.CreateChild("GameUISafeArea");
    Stretch(safeArea, {0.0f, 0.0f}, {1.0f, 1.0f});

    // The top bar: the moves on their plate at the left, the goals in the middle, the pause button at the
    // right with the score beneath it, and the score bar along the bottom.
    GameObject& topBar = safeArea.CreateChild("TopBar");
    Stretch(topBar, {0.0f, 0.85f}, {1.0f, 1.0f});
    auto& panel = topBar.AddComponent<Engine::Image>();
    panel.sprite = "hud_top_panel";
    panel.raycastTarget = false;

    GameObject& limitBadge = topBar.CreateChild("LimitBadge");
    Place(limitBadge, {0.0f, 1.0f}, {135.0f, -118.0f}, {220.0f, 190.0f});
    auto& badge = limitBadge.AddComponent<Engine::Image>();
    badge.sprite = "hud_limit_badge";
    badge.raycastTarget = false;
    GameObject& limitObject = limitBadge.CreateChild("LimitText");
    Place(limitObject, {0.5f, 0.5f}, {0.0f, 6.0f}, {180.0f, 130.0f});
    ui.limitText = &AddText(limitObject, "", 120);
    ui.limitText->color = {0.45f, 0.1f, 0.35f, 1.0f};
    limitObject.AddComponent<Engine::Animator>();

    GameObject& goalGroup = topBar.CreateChild("GoalGroup");
    // The width of 560 takes three goal elements of 160 with gaps of 30, which come to 540.
    Place(goalGroup, {0.5f, 1.0f}, {-10.0f, -102.0f}, {560.0f, 200.0f});
    ui.goalGroup = &goalGroup;

    GameObject& scoreObject = topBar.CreateChild("ScoreText");
    Place(scoreObject, {1.0f, 1.0f}, {-125.0f, -188.0f}, {220.0f, 70.0f});
    ui.scoreText = &AddText(scoreObject, "0", 56);
    scoreObject.AddComponent<Engine::Animator>();

    ui.progressBar = &BuildProgressBar(topBar);

    GameObject& barObject = safeArea.CreateChild("PowerUpBar");
    Stretch(barObject, {0.0f, 0.0f}, {1.0f, 0.15f});
    auto& powerUpBar = barObject.AddComponent<PowerUpBar>();
    for (int type = 0; type < 3; ++type) {
        objects.powerUpButtons[static_cast<std::size_t>(type)] = &BuildPowerUpButton(barObject, type, scene);
    }
    // PowerUpBar reads "num_powerUps_0" for button1, so each button has to stand one above its
    // type number.
    powerUpBar.button1 = objects.powerUpButtons[0];
    powerUpBar.button2 = objects.powerUpButtons[1];
    powerUpBar.button3 = objects.powerUpButtons[2];
    objects.powerUpBar = &powerUpBar;

    GameObject& pauseObject = safeArea.CreateChild("SettingsButton");
    Place(pauseObject, {1.0f, 1.0f}, {-125.0f, -78.0f}, {120.0f, 120.0f});
    pauseObject.AddComponent<Engine::Image>().sprite = "pause_button";
    objects.pauseButton = &pauseObject.AddComponent<Engine::Button>();

    // Has to stay the last step: a part added after it would start up before its links are set.
    root.SetActive(true);
    return objects;
}

} // namespace Lumora::Game::UI
