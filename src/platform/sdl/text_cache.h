#pragma once

#include "platform/sdl/sdl_handles.h"

#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Lumora::Platform::Sdl {

// The game's font files: DejaVu Sans Bold for the interface, in `directory`.
struct FontSetting {
    // Where Debian's fonts-dejavu-core puts them.
    static constexpr const char* DefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    // An environment variable that names another directory holding the same files.
    static constexpr const char* DirectoryVariable = "LUMORA_FONT_DIR";
    static constexpr const char* FileName = "DejaVuSans-Bold.ttf";

    std::filesystem::path directory = DefaultDirectory;

    // The directory from the environment variable when it is set, else the default.
    static FontSetting FromEnvironment();
};

// White renderings of text lines by string, pixel size and wrap width, tinted when drawn. A font that
// cannot be read is reported once and its texts are left out.
class TextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr; // null for an empty string or without a font
        int width = 0;
        int height = 0;
        // The same text stroked by outlineWidth pixels all round, drawn dark beneath it so that light
        // text reads on light pictures.
        SDL_Texture* outline = nullptr;
        int outlineWidth = 0;
    };
    // The stroke round a text of `pixelSize`.
    static int OutlineWidth(int pixelSize);

    TextCache(SDL_Renderer* renderer, FontSetting font);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `wrapWidth` of 0 keeps the text on one line (apart from its own line breaks).
    const Rendered& Get(std::string_view text, int pixelSize, int wrapWidth);
    bool fontReadable();
    // Strings drawn this frame stay; beyond Capacity the rest is forgotten (scores change every frame).
    void EndFrame();
    static constexpr std::size_t Capacity = 256;

private:
    struct Key {
        std::string text;
        int size;
        int wrap;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Fonts {
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
    };
    struct Held {
        TexturePtr texture;
        TexturePtr outline;
        Rendered rendered;
        bool usedThisFrame = true;
    };
    Fonts FontsAt(int pixelSize);

    SDL_Renderer* renderer_;
    FontSetting font_;
    bool ttfStarted_ = false;
    bool reported_ = false;
    std::map<int, Fonts> fonts_;
    std::unordered_map<Key, Held, KeyHash> texts_;
    Rendered none_;
};

} // namespace Lumora::Platform::Sdl
