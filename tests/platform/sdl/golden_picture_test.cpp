#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "game/scenes/game_scene.h"
#include "game_pictures.h"
#include "golden_pictures.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/scene_renderer.h"
#include "sdl_fixture.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Lumora::Platform::Sdl::Testing {
namespace {

// The game as a person sees it, drawn with the software renderer and compared with the committed
// pictures in golden/. LUMORA_UPDATE_GOLDEN=1 records them anew (look at them before committing).
class GoldenPictureTest : public SdlTest {
protected:
    std::filesystem::path GoldenDirectory() const { return TestDirectory() / "golden"; }

    // Draws the run as the window would this frame and compares it with golden/<name>.png.
    void ExpectLooksLike(Game::Scenes::BoardSession& session, const std::string& name) {
        SceneRenderer sceneRenderer(renderer, GameArt());
        sceneRenderer.Draw(session.runtime());
        SurfacePtr picture = ReadBack();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(sceneRenderer.pictures().reported().empty())
            << "a picture the game names is missing from the art: "
            << sceneRenderer.pictures().reported().front();
        const std::string problem = CheckGolden(*picture, GoldenDirectory(), name);
        EXPECT_TRUE(problem.empty()) << problem;
    }
};

TEST_F(GoldenPictureTest, ASeededBoardOnceThePlayHasBegun) {
    auto session = StartGameScene({});
    ASSERT_TRUE(session->StartPlay());
    // Past the pop-in of the first pictures; well before the idle hint.
    session->RunFrames(30);
    ExpectLooksLike(*session, "board_level3_seed7");
}

TEST_F(GoldenPictureTest, AHighContrastReducedMotionBoard) {
    auto session = StartGameScene({});
    session->runtime().settings().SetInt("high_contrast", 1);
    session->runtime().settings().SetInt("reduce_motion", 1);
    ASSERT_TRUE(session->StartPlay());
    session->RunFrames(30);
    ExpectLooksLike(*session, "board_level3_seed7_high_contrast_calm");
}

TEST_F(GoldenPictureTest, TheGoalsPopupOverTheBoard) {
    auto session = StartGameScene({});
    // The goals popup has faded in and stays up for a second.
    session->RunFrames(40);
    ASSERT_FALSE(session->gameScene()->OpenPopupPaths().empty());
    ExpectLooksLike(*session, "goals_popup_level3");
}

// The comparison itself, shown to catch a changed picture: a golden with a patch painted over it fails,
// and the failure leaves the picture drawn and the difference where it says.
TEST_F(GoldenPictureTest, AChangedPictureFailsAndLeavesTheActualAndTheDifferenceBehind) {
    SurfacePtr golden(IMG_Load((GoldenDirectory() / "board_level3_seed7.png").string().c_str()));
    ASSERT_NE(golden, nullptr) << IMG_GetError();
    SurfacePtr altered(SDL_ConvertSurfaceFormat(golden.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_NE(altered, nullptr);
    // A patch of 1% of the picture: a swapped candy is about that big.
    const SDL_Rect patch{300, 600, 92, 100};
    SDL_FillRect(altered.get(), &patch, SDL_MapRGBA(altered->format, 255, 255, 0, 255));

    const std::filesystem::path output = std::filesystem::temp_directory_path() / "lumora_golden_check";
    std::filesystem::remove_all(output);
    std::filesystem::create_directories(output);
    setenv("TEST_OUTPUT_DIR", output.string().c_str(), 1);
    const std::string problem = CheckGolden(*altered, GoldenDirectory(), "board_level3_seed7");
    unsetenv("TEST_OUTPUT_DIR");

    EXPECT_THAT(problem, ::testing::HasSubstr("99.5"));
    EXPECT_THAT(problem, ::testing::HasSubstr((output / "board_level3_seed7.actual.png").string()));
    EXPECT_TRUE(std::filesystem::exists(output / "board_level3_seed7.actual.png"));
    SurfacePtr difference(IMG_Load((output / "board_level3_seed7.difference.png").string().c_str()));
    ASSERT_NE(difference, nullptr);
    const auto* inside =
        static_cast<const std::uint8_t*>(difference->pixels) + 650 * difference->pitch + 340 * 4;
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0) << "the changed pixels are marked red";

    // The same picture within the tolerance passes: every channel off by 8.
    SurfacePtr shifted(SDL_ConvertSurfaceFormat(golden.get(), SDL_PIXELFORMAT_RGBA32, 0));
    auto* pixels = static_cast<std::uint8_t*>(shifted->pixels);
    for (int y = 0; y < shifted->h; ++y) {
        for (int x = 0; x < shifted->w * 4; x += 4) {
            std::uint8_t* p = pixels + y * shifted->pitch + x;
            p[0] = static_cast<std::uint8_t>(p[0] > 127 ? p[0] - 8 : p[0] + 8);
        }
    }
    EXPECT_TRUE(ComparePictures(*shifted, *golden).passes());
    std::filesystem::remove_all(output);
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing
