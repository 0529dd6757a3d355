#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>

namespace Lumora::App::Simulation {

// How far a simulation has come: games done, games a second and the time left. On a terminal one bar
// redrawn in place, at most ten times a second; elsewhere (a log file, a cluster's job output) a plain line
// at each tenth and at the end, so that the log stays short. The clock is the caller's (wall seconds from any
// start): progress is about the machine, not the games, whose time is simulated.
class ProgressDisplay {
public:
    ProgressDisplay(std::ostream& out, bool terminal, std::function<double()> secondsNow);

    void Update(std::size_t done, std::size_t total);

private:
    std::ostream& out_;
    bool terminal_;
    std::function<double()> secondsNow_;
    double start_;
    // The tenths already told in plain lines.
    std::size_t tenthsShown_ = 0;
    bool finished_ = false;
    // When the bar was last drawn; none yet.
    double drawnAt_ = -1.0;
};

} // namespace Lumora::App::Simulation
