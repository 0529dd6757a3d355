// The small display behaviours: praise words, canvas fitting, sprite fades, separators and triggers.

#include "engine/animator.h"
#include "engine/asset_catalog.h"
#include "engine/image.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/ui/adjust_canvas_to_resolution.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/child_sprite_fader.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/disable_when_no_active_siblings_are_before.h"
#include "game/ui/game_ui_fixture.h"
#include "game/ui/rotate_with_speed.h"
#include "game/ui/set_animation_trigger.h"

namespace Lumora::Testing {
namespace {

using PresentationTest = GameUiFixture;
using Game::UI::ComplimentType;

// The live instance count is the leak check here: one word may be loaded at a time, and none once
// the holder is off.
TEST_F(PresentationTest, APraiseWordReplacesTheOneShownAndGoesWithItsCopy) {
    Engine::GameObject& holder = objects.popups->canvas->gameObject().CreateChild("Compliment");
    auto& praise = holder.AddComponent<Game::UI::AsyncComplimentText>();
    auto& catalog = Engine::AssetCatalog::Current();
    // The baseline is read before a word is requested, so a shown word counts as before + 1 and a
    // released one brings the count back to before.
    const std::size_t before = catalog.liveInstanceCount();

    praise.SetComplimentType(ComplimentType::Good);
    EXPECT_EQ(praise.loadedObject, nullptr) << "the word loads asynchronously";
    EXPECT_EQ(SoundCount("ComplimentText"), 0);
    RunFrames(1);
    ASSERT_NE(praise.loadedObject, nullptr);
    EXPECT_EQ(praise.loadedObject->name, "Good");
    EXPECT_EQ(praise.loadedObject->parent(), &holder);
    EXPECT_EQ(SoundCount("ComplimentText"), 1);

    praise.SetComplimentType(ComplimentType::Yummy);
    RunFrames(1);
    EXPECT_EQ(praise.loadedObject->name, "Yummy");
    EXPECT_EQ(catalog.liveInstanceCount(), before + 1) << "the word shown before is released";
    EXPECT_EQ(SoundCount("ComplimentText"), 2);

    // The frame that follows gives a wrongly started load time to finish; the sound count of 2 at
    // the end also covers this request.
    praise.SetComplimentType(static_cast<ComplimentType>(7));
    RunFrames(1);
    EXPECT_EQ(praise.loadedObject->name, "Yummy") << "an unknown type does nothing";

    // The holder goes off before a frame has run, so Super is still loading. The later frame gives
    // that load its chance to arrive, where it would show as an extra instance or a third sound.
    praise.SetComplimentType(ComplimentType::Super);
    holder.SetActive(false);
    EXPECT_EQ(praise.loadedObject, nullptr);
    RunFrames(1);
    EXPECT_EQ(catalog.liveInstanceCount(), before) << "nothing stays loaded for a copy back in its pool";
    EXPECT_EQ(SoundCount("ComplimentText"), 2);
}

TEST_F(PresentationTest, TheCanvasWaitsForTheConfigurationAndMatchesOnlyTheExactScreenSize) {
    auto& canvas = objects.popups->canvas->gameObject();
    const float original = objects.popups->canvas->matchWidthOrHeight;
    auto& fit = canvas.AddComponent<Game::UI::AdjustCanvasToResolution>();
    // The component runs for a while with no manager in the scene; it must leave the match value
    // alone and keep waiting, because the manager is created later.
    RunSeconds(0.3);
    EXPECT_EQ(objects.popups->canvas->matchWidthOrHeight, original) << "no configuration yet";

    auto& manager = scene->CreateObject("PuzzleMatchManager").AddComponent<Common::PuzzleMatchManager>();
    // The default differs from both overrides, so the resulting number tells which entry was used.
    manager.gameConfig.defaultCanvasScalingMatch = 0.25f;
    // Both entries name the same size and differ in their last value, so 0.75 rather than 0.5
    // proves that the order of the list decides.
    manager.gameConfig.resolutionOverrides = {{"tall", 1080, 1920, 1.0f, 0.75f},
                                              {"tall again", 1080, 1920, 1.0f, 0.5f}};
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(objects.popups->canvas->matchWidthOrHeight, 0.75f) << "the first exact override wins";

    Engine::Screen::SetSize(1920, 1080);
    // Scale is called directly, so the check needs no frame. 1920 by 1080 equals neither 1080 by
    // 1920 entry, which leaves the default 0.25.
    fit.Scale();
    EXPECT_FLOAT_EQ(objects.popups->canvas->matchWidthOrHeight, 0.25f) << "a rotated screen is another size";
}

TEST_F(PresentationTest, TheStoredUiScaleSizesTheLayoutAndFollowsAChangeAtTheNextFrame) {
    using Game::UI::ComfortSettings;
    Engine::Canvas& canvas = *objects.popups->canvas;
    canvas.scaleMode = Engine::CanvasScaleMode::ScaleWithScreenSize;
    // The reference factor is read after the scale mode is set and before the component exists;
    // the later expectations are multiples of it.
    const float normal = canvas.scaleFactor();
    // The setting is stored before the component is added, and no frame runs before the check, so
    // the scale must be applied as the component comes up.
    Engine::Settings().SetInt(ComfortSettings::UiScaleKey, static_cast<int>(Game::UI::UiScale::Large));
    canvas.gameObject().AddComponent<Game::UI::AdjustCanvasToResolution>();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), normal * 1.2f) << "from the start";

    // The new scale must apply to the original size, not to the current one: scaling the large
    // layout again would give 1.2 * 0.85 = 1.02 times normal instead of 0.85.
    Engine::Settings().SetInt(ComfortSettings::UiScaleKey, static_cast<int>(Game::UI::UiScale::Small));
    RunFrames(1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), normal * 0.85f);
    Engine::Settings().SetInt(ComfortSettings::UiScaleKey, 0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), normal) << "back to the layout's own reference";
}

TEST_F(PresentationTest, AFadeOutDuringAFadeInStartsFromTheOpacityReached) {
    Engine::GameObject& object = scene->CreateObject("Faded");
    // One sprite sits on the fader's own object and one on a child, so the fade has to reach both.
    Engine::Sprite* sprites[] = {&object.AddComponent<Engine::Sprite>(),
                                 &object.CreateChild("Child").AddComponent<Engine::Sprite>()};
    for (Engine::Sprite* sprite : sprites) {
        sprite->color.a = 0.0f;
        // A red value that is neither 0 nor 1 exposes a fade that writes the whole colour instead
        // of the opacity.
        sprite->color.r = 0.5f;
    }
    auto& fader = object.AddComponent<Game::UI::ChildSpriteFader>();
    fader.FadeIn(2.0f);
    RunSeconds(0.5);
    // A quarter of the two-second fade has passed. The checks ask just for a value between the
    // ends, so the shape of the curve stays free.
    const float reached = sprites[1]->color.a;
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);

    fader.FadeOut(0.5f);
    // One frame is enough to tell the direction: a fade-out that restarted from full opacity, or a
    // fade-in still running, would not be below the value reached.
    RunFrames(1);
    EXPECT_LT(sprites[1]->color.a, reached) << "the fade-in has stopped";
    RunSeconds(0.5);
    for (Engine::Sprite* sprite : sprites) {
        EXPECT_EQ(sprite->color.a, 0.0f);
        EXPECT_EQ(sprite->color.r, 0.5f) << "only the opacity changes";
    }
    EXPECT_FALSE(fader.IsFading());
    // By now 0.5 + 0.5 + 1.5 = 2.5 seconds and a frame have passed since FadeIn, beyond its two
    // seconds, so a fade-in that had survived would have finished visibly.
    RunSeconds(1.5);
    EXPECT_EQ(sprites[0]->color.a, 0.0f) << "the stopped fade-in never comes back";
}

TEST_F(PresentationTest, ASeparatorShowsOnlyAfterAnActiveEarlierSibling) {
    Engine::GameObject& row = scene->CreateObject("Row");
    Engine::GameObject& first = row.CreateChild("First");
    Engine::GameObject& second = row.CreateChild("Second");
    // The entry is switched off while the rule is added and its fields are filled, so the rule
    // first becomes active with both references set.
    const auto separatorOn = [](Engine::GameObject& entry) {
        auto& image = entry.AddComponent<Engine::Image>();
        entry.SetActive(false);
        auto& rule = entry.AddComponent<Game::UI::DisableWhenNoActiveSiblingsAreBefore>();
        rule.obj = &entry;
        rule.component = &image;
        entry.SetActive(true);
        return &image;
    };
    Engine::Image* firstSeparator = separatorOn(first);
    Engine::Image* secondSeparator = separatorOn(second);
    EXPECT_FALSE(firstSeparator->enabled()) << "the first child never has one";
    EXPECT_TRUE(secondSeparator->enabled());

    Engine::GameObject& other = scene->CreateObject("Other");
    other.CreateChild("Hidden").SetActive(false);
    // The entry is not switched off and on here, so the rule must notice the new parent by itself
    // within the next frame.
    second.transform().SetParent(&other.transform(), false);
    RunFrames(1);
    EXPECT_FALSE(secondSeparator->enabled()) << "under a new parent, only an inactive sibling before it";
}

TEST_F(PresentationTest, TriggersGoToTheAnimatorsBothListsNameAndTurningFollowsTheClock) {
    Engine::GameObject& object = scene->CreateObject("Triggers");
    // Three animators meet two trigger names: the lists pair up by index, and the third animator,
    // having no name, must receive nothing.
    Engine::Animator* animators[] = {&object.CreateChild("A").AddComponent<Engine::Animator>(),
                                     &object.CreateChild("B").AddComponent<Engine::Animator>(),
                                     &object.CreateChild("C").AddComponent<Engine::Animator>()};
    // The object stays off until both lists are filled, because the triggers are sent on enabling.
    object.SetActive(false);
    auto& triggers = object.AddComponent<Game::UI::SetAnimationTrigger>();
    triggers.animator = {animators[0], animators[1], animators[2]};
    triggers.trigger = {"Pop", "Shine"};
    object.SetActive(true);
    EXPECT_TRUE(animators[0]->IsTriggerSet("Pop"));
    EXPECT_TRUE(animators[1]->IsTriggerSet("Shine"));
    EXPECT_TRUE(animators[2]->triggerHistory().empty());
    object.SetActive(false);
    object.SetActive(true);
    // The history is counted because the flag from the first enabling could still be set: one
    // entry per enabling makes two.
    EXPECT_EQ(animators[0]->triggerHistory().size(), 2u) << "again at each enabling";

    auto& turn = scene->CreateObject("Glow").AddComponent<Game::UI::RotateWithSpeed>();
    RunSeconds(1.5);
    // 1.5 seconds at 20 degrees a second give 30 degrees. The tolerance is one frame's turn at 60
    // frames a second, 20 / 60 or about 0.33 degrees, plus a little for rounding.
    EXPECT_NEAR(turn.transform().localRotation(), 30.0f, 20.0f / 60.0f + 1e-3f)
        << "20 degrees a second by default (the first frame may start it)";
}

} // namespace
} // namespace Lumora::Testing
