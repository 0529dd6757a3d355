#pragma once

#include "platform/sdl/sdl_handles.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Lumora::Platform::Sdl {

// One picture rasterised at one pixel size, or why it could not be.
struct DecodedPicture {
    std::string name;
    int width = 0; // the size asked for
    int height = 0;
    SurfacePtr surface; // 32-bit RGBA; null when the picture is missing or broken
    std::string error;  // what went wrong, for the log
};

// The file a picture name stands for: "Tiles/candy_red" is Tiles/candy_red.svg in the art directory.
// Names that climb out of the directory ("..") or are absolute have none (an empty path).
std::filesystem::path PictureFile(const std::filesystem::path& artDirectory, std::string_view name);

// Reads and rasterises the SVG at width x height pixels. Touches no renderer, so any thread may call it.
DecodedPicture DecodePicture(const std::filesystem::path& artDirectory, std::string_view name, int width,
                             int height);

// The look of a picture that is missing or broken: a magenta and black checker with its outline, so
// that nobody takes it for art.
SurfacePtr MakeStandInSurface(int width, int height);

// A copy in shades of grey, keeping the alpha (disabled power-ups and locked rewards).
SurfacePtr GreyscaleCopy(SDL_Surface& source);

} // namespace Lumora::Platform::Sdl
