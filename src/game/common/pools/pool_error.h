#pragma once

#include <stdexcept>
#include <string>

namespace Lumora::Game::Common {

// The scene was set up without a pool that the rules ask for. Logged where it is raised.
class PoolError : public std::runtime_error {
public:
    explicit PoolError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Lumora::Game::Common
