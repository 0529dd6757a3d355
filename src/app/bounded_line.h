#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace Lumora::App {

enum class LineRead { Line, End, TooLong };

// Reads up to the next newline (or the end), keeping at most maxBytes: an endless line (a device, a
// runaway pipe) is noticed after maxBytes + 1 bytes, never held whole. A carriage return before the
// newline is dropped, so files written on another platform read the same.
LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes);

} // namespace Lumora::App
