/*
 * Checks the screen size, which is reached through static functions but belongs to a run:
 * constructing a Runtime puts it back to the default, so tests do not inherit sizes from each
 * other.
 */
#include "engine/runtime.h"
#include "engine/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Lumora::Engine {
namespace {

class ScreenTest : public testing::Test {
protected:
    Runtime runtime;
};

TEST_F(ScreenTest, StartsAtThePortraitPhoneSizeAndTakesANewSize) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Screen::SetSize(768, 1024);
    EXPECT_EQ(Screen::Width(), 768);
    EXPECT_EQ(Screen::Height(), 1024);
}

TEST_F(ScreenTest, RefusesSizesNoScreenHasAndKeepsTheOldOne) {
    Screen::SetSize(800, 600);
    // Covers zero on either side, a negative side and one pixel above the limit; a refused call
    // must change neither dimension.
    for (const auto& [width, height] : {std::pair{0, 100}, {100, 0}, {-1, 100}, {100, Screen::MaxSide + 1}}) {
        EXPECT_THROW(Screen::SetSize(width, height), std::invalid_argument) << width << " x " << height;
    }
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
}

TEST(ScreenRunTest, EachRunStartsAtTheDefaultSize) {
    {
        Runtime first;
        Screen::SetSize(800, 600);
    }
    Runtime second;
    EXPECT_EQ(Screen::Width(), Screen::DefaultWidth);
    EXPECT_EQ(Screen::Height(), Screen::DefaultHeight);
}

} // namespace
} // namespace Lumora::Engine
