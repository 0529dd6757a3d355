#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Game::Common {

// A level or configuration document that cannot be taken in. what() lists every message of the
// reader, one per line, so a caller that only prints what() loses nothing.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(std::vector<std::string> messages)
        : std::runtime_error(Join(messages)), _messages(std::move(messages)) {}

    const std::vector<std::string>& messages() const { return _messages; }

private:
    static std::string Join(const std::vector<std::string>& messages) {
        std::string text;
        for (const auto& message : messages) {
            if (!text.empty()) {
                text += '\n';
            }
            text += message;
        }
        return text;
    }

    std::vector<std::string> _messages;
};

} // namespace Lumora::Game::Common
