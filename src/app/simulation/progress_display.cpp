/*
 * Shows the progress of a simulation as a bar on a terminal or as plain lines elsewhere. Each
 * Update works out the rate since construction and from it the time left, then decides whether
 * enough has changed to write. The first call with everything done writes the closing line, and
 * later calls do nothing.
 */
#include "app/simulation/progress_display.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>
#include <string>

namespace Lumora::App::Simulation {

namespace {

constexpr int BarWidth = 30;
// A terminal redrawn more often flickers and slows the command down for nothing.
constexpr double MinimumRedrawSeconds = 0.1;

// Rounded to whole seconds before the unit is chosen, so 59.6 gives "1m 00s" and not "60s". 3725
// seconds give "1h 02m".
std::string Duration(double seconds) {
    const auto whole = static_cast<long>(std::lround(seconds));
    if (whole >= 3600) {
        return fmt::format("{}h {:02}m", whole / 3600, whole / 60 % 60);
    }
    if (whole >= 60) {
        return fmt::format("{}m {:02}s", whole / 60, whole % 60);
    }
    return fmt::format("{}s", whole);
}

} // namespace

// start_ reads the clock through the member, as the parameter has been moved from; secondsNow_
// must therefore stay declared before start_.
ProgressDisplay::ProgressDisplay(std::ostream& out, bool terminal, std::function<double()> secondsNow)
    : out_(out), terminal_(terminal), secondsNow_(std::move(secondsNow)), start_(secondsNow_()) {}

void ProgressDisplay::Update(std::size_t done, std::size_t total) {
    if (finished_) {
        return;
    }
    const double now = secondsNow_();
    const double elapsed = now - start_;
    const bool end = done >= total;
    // The first draw (drawnAt_ still negative) and the last are never held back.
    if (terminal_ && !end && drawnAt_ >= 0.0 && now - drawnAt_ < MinimumRedrawSeconds) {
        return;
    }
    const double rate = elapsed > 0.0 ? static_cast<double>(done) / elapsed : 0.0;
    const std::string rateText = rate > 0.0 ? fmt::format("{:.1f} games/s", rate) : "- games/s";
    std::string timeText;
    if (end) {
        timeText = "done in " + Duration(elapsed);
    } else if (rate > 0.0) {
        timeText = "about " + Duration(static_cast<double>(total - done) / rate) + " left";
    } else {
        timeText = "time left not known yet";
    }
    if (terminal_) {
        const auto filled = total == 0
                                ? BarWidth
                                : static_cast<int>(static_cast<double>(BarWidth) * static_cast<double>(done) /
                                                   static_cast<double>(total));
        // Goes back to the start of the line and erases it, so a shorter text leaves nothing of
        // the longer one before it.
        out_ << fmt::format(
            "\r\x1b[K[{}{}] {}/{} games  {}  {}", std::string(static_cast<std::size_t>(filled), '#'),
            std::string(static_cast<std::size_t>(BarWidth - filled), '.'), done, total, rateText, timeText);
        if (end) {
            out_ << '\n';
        }
        out_.flush();
        drawnAt_ = now;
    } else {
        // Of 250 games, 24 done give 240 / 250 = 0 and print nothing, while 25 give 1 and a line.
        // A jump over several tenths prints one line.
        const std::size_t tenths = total == 0 ? 10 : done * 10 / total;
        if (tenths > tenthsShown_ || end) {
            tenthsShown_ = tenths;
            out_ << fmt::format("simulate: {}/{} games, {}, {}\n", done, total, rateText, timeText);
            out_.flush();
        }
    }
    finished_ = end;
}

} // namespace Lumora::App::Simulation
