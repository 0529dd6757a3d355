// The comfort switches as the window shows them: high contrast and reduced motion change what is drawn,
// the idle hint can be hidden, and none of them changes the game the rules play.

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/ui/comfort_settings.h"
#include "game_pictures.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/trigger_looks.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Lumora::Platform::Sdl::Testing {
namespace {

using Game::UI::ComfortSettings;

// How much a look moves over a stretch of frames: scale and turn (in whole turns), frame to frame.
float Movement(const Engine::Animator& animator, double start, const LookSettings& settings) {
    // Adds up the size of every change over 119 steps of a sixtieth of a second, so a pulse counts
    // on its way out and back: a scale going 1, 1.1, 1 on one axis gives 0.2.
    float moved = 0.0f;
    Look last = TriggerLook(animator, start, settings);
    for (int frame = 1; frame < 120; ++frame) {
        const Look look = TriggerLook(animator, start + frame / 60.0, settings);
        // A turn is measured the short way round. From 350 to 10 degrees the difference is 340, so
        // the smaller of 340 and 20 is taken and 20/360 of a turn is added.
        const float turn = std::fmod(std::abs(look.rotation - last.rotation), 360.0f);
        moved += std::abs(look.scale.x - last.scale.x) + std::abs(look.scale.y - last.scale.y) +
                 std::min(turn, 360.0f - turn) / 360.0f;
        last = look;
    }
    return moved;
}

TEST(ComfortLookTest, ReducedMotionNeverFlashesAndMovesLessInEveryLook) {
    Engine::Runtime runtime;
    Engine::GameObject& object = runtime.sceneManager().CreateScene("Game").CreateObject("tile");
    Engine::Animator& animator = object.AddComponent<Engine::Animator>();
    runtime.RunFrames(60);
    // Reduced motion is on and the hint stays shown, so SuggestedMatch is compared as a calmer
    // pulse and not as a hidden one.
    const LookSettings calm{true, true};
    for (const char* trigger :
         {"Pressed", "Unpressed", "Kill", "Falling", "SuggestedMatch", "Flying", "Pop"}) {
        SCOPED_TRACE(trigger);
        animator.SetTrigger(trigger);
        // No frames run after the trigger. The look is worked out from the time passed in, so the
        // loops can sample two seconds while the clock stands still.
        const double start = runtime.clock().Time();
        // The two start at opposite ends of the range 0 to 1, so they meet only if every sample is
        // the same: a steady 0.3 leaves both at 0.3.
        float lowest = 1.0f;
        float highest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            const float brighten = TriggerLook(animator, start + frame / 60.0, calm).brighten;
            lowest = std::min(lowest, brighten);
            highest = std::max(highest, brighten);
        }
        EXPECT_FLOAT_EQ(lowest, highest) << "the brightness never pulses";
        EXPECT_LT(Movement(animator, start, calm), Movement(animator, start, {}));
    }
    animator.SetTrigger("Falling");
    EXPECT_FLOAT_EQ(TriggerLook(animator, runtime.clock().Time() + 0.05, calm).scale.y, 1.0f) << "no squash";
    EXPECT_FLOAT_EQ(EffectLook(0.3f, calm).scale.x, 1.0f) << "an effect fades without swelling";
    EXPECT_LT(EffectLook(0.0f, calm).alpha, EffectLook(0.0f).alpha);
}

TEST(ComfortLookTest, WithTheHintOffTheSuggestedMatchShowsNothing) {
    Engine::Runtime runtime;
    Engine::GameObject& object = runtime.sceneManager().CreateScene("Game").CreateObject("tile");
    Engine::Animator& animator = object.AddComponent<Engine::Animator>();
    runtime.RunFrames(60);
    animator.SetTrigger("SuggestedMatch");
    const double peak = runtime.clock().Time() + LookTimes::HintPeriod * 0.5;
    // Shows first that the hint is visible by default at this moment; without it the checks below
    // could pass on a look that never moved.
    EXPECT_GT(TriggerLook(animator, peak).scale.x, 1.05f);
    for (const bool reduceMotion : {false, true}) {
        // The hint switch must win whether motion is reduced or not. A scale of 1 and no
        // brightening are the look of a tile at rest.
        const Look hidden = TriggerLook(animator, peak, {reduceMotion, false});
        EXPECT_FLOAT_EQ(hidden.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(hidden.brighten, 0.0f);
    }
}

class ComfortPictureTest : public SdlTest {
protected:
    // The picture of the session now, drawn by a renderer of its own (which lets the run's loads go
    // when it goes, so that drawing leaves the run's course alone).
    SurfacePtr Draw(Game::Scenes::BoardSession& session) {
        SceneRenderer sceneRenderer(renderer, GameArt());
        sceneRenderer.Draw(session.runtime());
        return ReadBack();
    }

    // The share of pixels in which some channel differs by more than 24.
    static double ChangedShare(SDL_Surface& a, SDL_Surface& b) {
        // Both pictures must have the same size and four bytes per pixel, because only the size of
        // the first is used. Each row is found with its own picture's pitch.
        long long changed = 0;
        for (int y = 0; y < a.h; ++y) {
            const auto* rowA = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
            const auto* rowB = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
            for (int x = 0; x < a.w * 4; x += 4) {
                // Only the three colour channels are compared; alpha is left out.
                for (int c = 0; c < 3; ++c) {
                    // Bytes are widened to int before the subtraction, so the difference can be
                    // negative. 100 against 130 counts as changed, 100 against 124 does not. The
                    // break counts a pixel once even if several channels differ.
                    if (std::abs(rowA[x + c] - rowB[x + c]) > 24) {
                        ++changed;
                        break;
                    }
                }
            }
        }
        return static_cast<double>(changed) / (static_cast<double>(a.w) * a.h);
    }

    // The plain mean of all colour channels, from 0 to 255, without weighting them for the eye.
    static double Brightness(SDL_Surface& picture) {
        double sum = 0.0;
        for (int y = 0; y < picture.h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch;
            for (int x = 0; x < picture.w * 4; x += 4) {
                sum += row[x] + row[x + 1] + row[x + 2];
            }
        }
        return sum / (3.0 * picture.w * picture.h);
    }
};

TEST_F(ComfortPictureTest, HighContrastDarkensTheCellsBehindTheCandies) {
    auto session = StartGameScene({});
    ASSERT_TRUE(session->StartPlay());
    session->RunFrames(30);
    SurfacePtr plain = Draw(*session);
    // No frame runs between the two drawings, so the switch is the only thing that can make them
    // differ.
    session->runtime().settings().SetInt(ComfortSettings::HighContrastKey, 1);
    SurfacePtr contrast = Draw(*session);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(contrast, nullptr);
    EXPECT_GT(ChangedShare(*plain, *contrast), 0.2) << "the cells and the background change";
    // The mean must fall by more than a fifth, so a mere change of colours is not enough.
    EXPECT_LT(Brightness(*contrast), Brightness(*plain) * 0.8);
}

TEST_F(ComfortPictureTest, ReducedMotionAndTheHintSwitchChangeTheHintAsDrawn) {
    auto session = StartGameScene({});
    ASSERT_TRUE(session->StartPlay());
    // The hint comes 5 seconds after play begins; its pulse is at its height half a period later.
    session->RunFrames(5 * 60 + 27);
    ASSERT_FALSE(session->board().suggestedMatch.empty()) << "the rules show a hint";
    Engine::KeyValueStore& store = session->runtime().settings();
    // All four pictures show the same moment, since only settings change between them.
    SurfacePtr full = Draw(*session);
    store.SetInt(ComfortSettings::ReduceMotionKey, 1);
    SurfacePtr calm = Draw(*session);
    store.SetInt(ComfortSettings::IdleHintOffKey, 1);
    SurfacePtr hidden = Draw(*session);
    // Motion goes back to full while the hint stays off, which gives the second hidden picture to
    // compare.
    store.SetInt(ComfortSettings::ReduceMotionKey, 0);
    SurfacePtr hiddenFull = Draw(*session);
    ASSERT_TRUE(full && calm && hidden && hiddenFull);
    EXPECT_GT(ChangedShare(*full, *calm), 0.002) << "a calmer pulse";
    EXPECT_GT(ChangedShare(*calm, *hidden), 0.001) << "no pulse at all";
    // An exact zero is fair here because the share is a count of pixels, and none may differ.
    EXPECT_EQ(ChangedShare(*hidden, *hiddenFull), 0.0) << "a hidden hint looks the same either way";
    EXPECT_FALSE(session->board().suggestedMatch.empty()) << "the rules' hint is left as it was";
}

// The same seeded game played and drawn with every comfort switch on and with none: the rules' hashes
// agree after every move.
TEST_F(ComfortPictureTest, TheSwitchesLeaveTheRulesGameAlone) {
    // Run 0 leaves the switches alone and run 1 turns them on; each adds one hash per move.
    std::vector<std::uint64_t> hashes[2];
    for (int run = 0; run < 2; ++run) {
        auto session = StartGameScene({});
        if (run == 1) {
            Engine::KeyValueStore& store = session->runtime().settings();
            store.SetInt(ComfortSettings::HighContrastKey, 1);
            store.SetInt(ComfortSettings::ReduceMotionKey, 1);
            store.SetInt(ComfortSettings::IdleHintOffKey, 1);
            store.SetInt(ComfortSettings::UiScaleKey, 1);
        }
        ASSERT_TRUE(session->StartPlay());
        for (int move = 0; move < 3; ++move) {
            session->RunFrames(6 * 60); // the idle hint comes and is chosen
            (void)Draw(*session);
            const auto moves = Game::Scenes::Bot::LegalMoves(session->board());
            // Both runs take the first legal move. If a switch altered the board, the moves could
            // part as well, and the hashes would show it.
            ASSERT_FALSE(moves.empty());
            ASSERT_TRUE(session->Drag(moves.front().fromX, moves.front().fromY, moves.front().toX,
                                      moves.front().toY));
            // Draws once more shortly after the drag, before the board is settled, so that drawing
            // in the middle of a move is covered too.
            session->RunFrames(12);
            (void)Draw(*session);
            // The hash is taken only once the board has come to rest.
            ASSERT_TRUE(session->Settle().settled);
            hashes[run].push_back(session->StateHash());
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing
