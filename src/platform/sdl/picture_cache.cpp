#include "platform/sdl/picture_cache.h"

#include "engine/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace Lumora::Platform::Sdl {

namespace {
// Half-octave steps: a picture is never rasterised more than about 1.4 times smaller than drawn.
constexpr std::array<int, 13> Buckets = {32, 45, 64, 90, 128, 181, 256, 362, 512, 724, 1024, 1448, 2048};
} // namespace

std::size_t PictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.name);
    hash ^= static_cast<std::size_t>(key.width) * 0x9E3779B97F4A7C15ull;
    hash ^= static_cast<std::size_t>(key.height) * 0xC2B2AE3D27D4EB4Full;
    return hash ^ (key.greyscale ? 0x165667B19E3779F9ull : 0);
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path artDirectory)
    : renderer_(renderer), artDirectory_(std::move(artDirectory)) {}

// Rounds up to the first step that is large enough: 100 gives 128, and anything above 2048 stays
// at 2048.
int PictureCache::SizeBucket(float pixels) {
    for (int bucket : Buckets) {
        if (pixels <= static_cast<float>(bucket)) {
            return bucket;
        }
    }
    return Buckets.back();
}

std::pair<int, int> PictureCache::RasterSize(float width, float height) {
    // Whole pixels of the size drawn, so that the software renderer copies without scaling; only a
    // picture bigger than the largest bucket is scaled up from it.
    const auto side = [](float length) {
        // The sign of a length is dropped, and a length that rounds to 0 still gets one pixel.
        return std::clamp(static_cast<int>(std::lround(std::abs(length))), 1, Buckets.back());
    };
    return {side(width), side(height)};
}

bool PictureCache::Holds(std::string_view name) const {
    return preferred_.find(std::string(name)) != preferred_.end() || missing_.contains(name);
}

std::pair<int, int> PictureCache::PreferredSize(std::string_view name) const {
    auto it = preferred_.find(std::string(name));
    return it != preferred_.end() ? it->second : std::pair{DefaultSide, DefaultSide};
}

void PictureCache::Report(const std::string& name, const std::string& error) {
    // The insert succeeds once per name, so a broken picture asked for at many sizes gives one log
    // line and one entry in reported_.
    if (missing_.insert(name).second) {
        reported_.push_back(name);
        Engine::Log::Warn("Picture \"{}\" is missing or broken ({}); a stand-in is drawn", name, error);
    }
}

// Returns a reference into pictures_. It survives growth of the map, because an unordered_map does
// not move its elements, but storing the same key again replaces the texture behind it.
const PictureCache::Picture& PictureCache::Store(Key key, SurfacePtr surface, bool standIn) {
    Held held;
    if (surface != nullptr) {
        held.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    }
    if (held.texture != nullptr) {
        SDL_SetTextureBlendMode(held.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(held.texture.get(), SDL_ScaleModeLinear);
        held.picture = {held.texture.get(), surface->w, surface->h, standIn};
    } else {
        // The entry is kept even without a texture, so the next Get for this key finds it and does
        // not decode again.
        held.picture = {nullptr, key.width, key.height, true};
    }
    auto [it, inserted] = pictures_.insert_or_assign(std::move(key), std::move(held));
    return it->second.picture;
}

const PictureCache::Picture& PictureCache::Get(std::string_view name, float width, float height,
                                               bool greyscale) {
    const auto [rasterWidth, rasterHeight] = RasterSize(width, height);
    Key key{std::string(name), rasterWidth, rasterHeight, greyscale};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        return it->second.picture;
    }
    preferred_[key.name] = {rasterWidth, rasterHeight};
    if (missing_.contains(name)) {
        return Store(std::move(key), MakeStandInSurface(rasterWidth, rasterHeight), true);
    }
    DecodedPicture decoded = DecodePicture(artDirectory_, name, rasterWidth, rasterHeight);
    if (decoded.surface == nullptr) {
        Report(key.name, decoded.error);
        return Store(std::move(key), MakeStandInSurface(rasterWidth, rasterHeight), true);
    }
    // Grey and coloured rasters are separate entries, each decoded from the file. If the copy
    // fails, Store receives null and keeps an entry without a texture.
    SurfacePtr surface = greyscale ? GreyscaleCopy(*decoded.surface) : std::move(decoded.surface);
    return Store(std::move(key), std::move(surface), false);
}

// Belongs on the renderer's thread, since Store makes a texture here.
void PictureCache::Adopt(DecodedPicture decoded) {
    if (decoded.surface == nullptr) {
        Report(decoded.name, decoded.error);
        return;
    }
    // A size already recorded by Get wins over the size decoded ahead of time.
    preferred_.try_emplace(decoded.name, decoded.width, decoded.height);
    Key key{decoded.name, decoded.width, decoded.height, false};
    Store(std::move(key), std::move(decoded.surface), false);
}

} // namespace Lumora::Platform::Sdl
