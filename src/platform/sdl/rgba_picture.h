#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Platform::Sdl {

// A picture as plain bytes, four a pixel (red, green, blue, alpha), row after row with no padding, so
// that code outside this folder can keep, compare and write pictures without SDL.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const RgbaPicture&) const = default;
};

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture as the bytes of a PNG file. Throws PngError when it cannot be encoded.
std::string EncodePng(const RgbaPicture& picture);
// The pixels of a PNG file's bytes. Throws PngError for bytes that are not a readable PNG.
RgbaPicture DecodePng(std::string_view bytes);

} // namespace Lumora::Platform::Sdl
