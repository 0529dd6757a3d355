#pragma once

#include "platform/sdl/picture_decoding.h"
#include "platform/sdl/sdl_handles.h"

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Lumora::Platform::Sdl {

// Textures of the pictures by name and raster size. An SVG is rasterised at the whole-pixel size it is
// drawn at before any look (a pulsing tile keeps its raster; the pulse stretches it), so that most
// pictures are copied without scaling.
// A missing or broken picture is logged once by name and drawn as a stand-in; nothing stops for it.
class PictureCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr; // null only when the renderer cannot make textures at all
        int width = 0;
        int height = 0;
        bool standIn = false;
    };

    PictureCache(SDL_Renderer* renderer, std::filesystem::path artDirectory);
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Half-octave steps from 32 to 2048 pixels: the size the worker decodes at ahead of drawing, for a
    // picture drawn `pixels` wide or high at most.
    static int SizeBucket(float pixels);
    // The raster size for a picture drawn at width x height pixels: both in whole pixels, at most 2048.
    static std::pair<int, int> RasterSize(float width, float height);

    // The picture as drawn at about width x height pixels, rasterised now when it is not held yet.
    const Picture& Get(std::string_view name, float width, float height, bool greyscale = false);
    // Takes a picture decoded elsewhere (on the worker) and makes its texture; a failed decode is
    // logged and held as the stand-in, so it is not tried again.
    void Adopt(DecodedPicture decoded);
    // Whether some raster of the picture is held (or it is known to be missing).
    bool Holds(std::string_view name) const;
    // The raster size the picture was last asked for at, for decoding it ahead of time; a square of
    // DefaultSide before it was ever drawn.
    std::pair<int, int> PreferredSize(std::string_view name) const;
    static constexpr int DefaultSide = 128;

    // The names logged as missing or broken, in the order they were logged.
    const std::vector<std::string>& reported() const { return reported_; }
    std::size_t size() const { return pictures_.size(); }
    const std::filesystem::path& artDirectory() const { return artDirectory_; }

private:
    struct Key {
        std::string name;
        int width;
        int height;
        bool greyscale;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Held {
        TexturePtr texture;
        Picture picture;
    };

    const Picture& Store(Key key, SurfacePtr surface, bool standIn);
    void Report(const std::string& name, const std::string& error);

    SDL_Renderer* renderer_;
    std::filesystem::path artDirectory_;
    std::unordered_map<Key, Held, KeyHash> pictures_;
    std::unordered_map<std::string, std::pair<int, int>> preferred_;
    std::set<std::string, std::less<>> missing_;
    std::vector<std::string> reported_;
};

} // namespace Lumora::Platform::Sdl
