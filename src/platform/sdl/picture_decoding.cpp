#include "platform/sdl/picture_decoding.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace Lumora::Platform::Sdl {

namespace {

// Bounds the memory of one raster: 4096 x 4096 pixels of 4 bytes are 64 MiB. DecodePicture refuses
// a larger side, while MakeStandInSurface clamps it.
constexpr int MaxSide = 4096;

// Takes ownership and hands the same surface back when it is null or already RGBA32; otherwise the
// original is freed after the conversion.
SurfacePtr ToRgba(SurfacePtr surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace

std::filesystem::path PictureFile(const std::filesystem::path& artDirectory, std::string_view name) {
    // Normalising is done on the text alone and leaves \"..\" only at the front of a relative
    // path. \"Tiles/../x\" becomes x.svg and is accepted; \"Tiles/../../x\" becomes ../x.svg and
    // is refused below.
    const std::filesystem::path relative =
        std::filesystem::path(std::string(name) + ".svg").lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.has_root_name() ||
        (!relative.empty() && *relative.begin() == "..")) {
        return {};
    }
    return artDirectory / relative;
}

DecodedPicture DecodePicture(const std::filesystem::path& artDirectory, std::string_view name, int width,
                             int height) {
    DecodedPicture result;
    result.name = std::string(name);
    result.width = width;
    result.height = height;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        result.error = fmt::format("a size of {} x {} pixels is not 1 to {}", width, height, MaxSide);
        return result;
    }
    const std::filesystem::path file = PictureFile(artDirectory, name);
    if (file.empty()) {
        result.error = "the name does not name a file of the art directory";
        return result;
    }
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr) {
        result.error = fmt::format("{} cannot be opened", file.filename().string());
        return result;
    }
    SurfacePtr surface(IMG_LoadSizedSVG_RW(stream, width, height));
    // The SVG loader leaves the stream open, so it is closed here before the result is tested,
    // whether loading worked or not.
    SDL_RWclose(stream);
    if (surface == nullptr || surface->w <= 1 || surface->h <= 1) {
        // nanosvg reads anything that is not SVG as an empty picture rather than failing.
        result.error = fmt::format("{} is not a picture that can be read ({})", file.filename().string(),
                                   surface == nullptr ? IMG_GetError() : "it is empty");
        return result;
    }
    result.surface = ToRgba(std::move(surface));
    if (result.surface == nullptr) {
        result.error = fmt::format("{} could not be converted: {}", file.filename().string(), SDL_GetError());
    }
    return result;
}

SurfacePtr MakeStandInSurface(int width, int height) {
    width = std::clamp(width, 2, MaxSide);
    height = std::clamp(height, 2, MaxSide);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr) {
        return nullptr;
    }
    // Both measures follow the shorter side: at 128 x 64 the cells are 16 pixels and the outline
    // is 2. The lower limits keep cell from being 0, which would divide by zero in the loop.
    const int cell = std::max(2, std::min(width, height) / 4);
    const int outline = std::max(1, std::min(width, height) / 32);
    SDL_LockSurface(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad its rows beyond width * 4.
        auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const bool edge = x < outline || y < outline || x >= width - outline || y >= height - outline;
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* pixel = row + x * 4;
            if (edge) {
                pixel[0] = 255, pixel[1] = 255, pixel[2] = 255;
            } else if (magenta) {
                pixel[0] = 255, pixel[1] = 0, pixel[2] = 255;
            } else {
                pixel[0] = 0, pixel[1] = 0, pixel[2] = 0;
            }
            pixel[3] = 255;
        }
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

// The source is left unchanged, since the conversion makes a new surface even when the format
// already matches. Null means that the conversion failed.
SurfacePtr GreyscaleCopy(SDL_Surface& source) {
    SurfacePtr copy(SDL_ConvertSurfaceFormat(&source, SDL_PIXELFORMAT_RGBA32, 0));
    if (copy == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(copy.get());
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            std::uint8_t* pixel = row + x * 4;
            // The weights add up to 256, so the shift by 8 brings the sum back to 0 to 255: white
            // stays 255 and pure red becomes 76. Green counts most, as it looks brightest to the
            // eye.
            const auto grey =
                static_cast<std::uint8_t>((pixel[0] * 77 + pixel[1] * 150 + pixel[2] * 29) >> 8);
            pixel[0] = grey, pixel[1] = grey, pixel[2] = grey;
        }
    }
    SDL_UnlockSurface(copy.get());
    return copy;
}

} // namespace Lumora::Platform::Sdl
