#pragma once

#include <stdexcept>
#include <string>

namespace Lumora::Game::Popups {

// A recognisable error that the QA menu logs on request, to try out the error reporting.
class QAException : public std::runtime_error {
public:
    explicit QAException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Lumora::Game::Popups
