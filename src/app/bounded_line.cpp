/*
 * Takes bytes straight from the stream's buffer, one at a time, so the caller's string never grows
 * past the limit.
 */
#include "app/bounded_line.h"

namespace Lumora::App {

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf& buffer = *in.rdbuf();
    while (true) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return LineRead::Line;
        }
        // Tested after the newline, so a line of exactly maxBytes still passes: with 3, "abc" and
        // a newline is a Line.
        if (line.size() == maxBytes) {
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

} // namespace Lumora::App
