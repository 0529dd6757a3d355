// The progress of a simulation: redrawn in place on a terminal, a short log of plain lines elsewhere,
// with the rate and time left from the caller's clock.

#include "app/simulation/progress_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Lumora::App::Simulation {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ProgressDisplayTest, PlainOutputTellsEachTenthOnceWithRateAndTimeLeft) {
    std::ostringstream out;
    double now = 100.0;
    ProgressDisplay display(out, false, [&now] { return now; });
    now = 110.0;
    display.Update(5, 200); // under a tenth
    display.Update(20, 200);
    display.Update(21, 200);
    now = 120.0;
    display.Update(100, 200);
    now = 140.0;
    display.Update(200, 200);
    display.Update(200, 200);
    EXPECT_EQ(out.str(), "simulate: 20/200 games, 2.0 games/s, about 1m 30s left\n"
                         "simulate: 100/200 games, 5.0 games/s, about 20s left\n"
                         "simulate: 200/200 games, 5.0 games/s, done in 40s\n");
}

TEST(ProgressDisplayTest, ATerminalGetsOneBarRedrawnInPlaceAndANewLineAtTheEnd) {
    std::ostringstream out;
    double now = 0.0;
    ProgressDisplay display(out, true, [&now] { return now; });
    display.Update(0, 4);
    now = 2.0;
    display.Update(1, 4);
    now = 2.05;
    display.Update(2, 4); // too soon after the last drawing to draw again
    now = 8.0;
    display.Update(3, 4);
    display.Update(4, 4); // the end is drawn however soon
    display.Update(4, 4);
    const std::string text = out.str();
    EXPECT_THAT(
        text,
        HasSubstr("\r\x1b[K[..............................] 0/4 games  - games/s  time left not known yet"));
    EXPECT_THAT(text,
                HasSubstr("\r\x1b[K[#######.......................] 1/4 games  0.5 games/s  about 6s left"));
    EXPECT_THAT(text,
                HasSubstr("\r\x1b[K[##############################] 4/4 games  0.5 games/s  done in 8s\n"));
    EXPECT_THAT(text, Not(HasSubstr(" 2/4 games")));
    EXPECT_THAT(text, HasSubstr(" 3/4 games"));
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line only, ended once";
    EXPECT_THAT(text, Not(HasSubstr("simulate:")));
}

} // namespace
} // namespace Lumora::App::Simulation
