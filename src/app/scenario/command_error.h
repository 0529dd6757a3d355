#pragma once

#include <stdexcept>

namespace Lumora::App {

// What a scenario command failed on; its text becomes the answer's "error".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Lumora::App
