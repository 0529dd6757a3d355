#include "platform/sdl/text_cache.h"

#include "engine/log.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Lumora::Platform::Sdl {

FontSetting FontSetting::FromEnvironment() {
    FontSetting setting;
    if (const char* directory = std::getenv(DirectoryVariable); directory != nullptr && *directory != '\0') {
        setting.directory = directory;
    }
    return setting;
}

std::size_t TextCache::KeyHash::operator()(const Key& key) const {
    return std::hash<std::string>{}(key.text) ^ (static_cast<std::size_t>(key.size) << 20) ^
           static_cast<std::size_t>(key.wrap);
}

TextCache::TextCache(SDL_Renderer* renderer, FontSetting font) : renderer_(renderer), font_(std::move(font)) {
    // Counted by SDL_ttf, so each cache starts and stops its own use.
    if (TTF_Init() != 0) {
        Engine::Log::Error("Text cannot be drawn: SDL_ttf did not start ({})", TTF_GetError());
        reported_ = true;
        return;
    }
    ttfStarted_ = true;
}

TextCache::~TextCache() {
    texts_.clear();
    for (auto& [size, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* TextCache::FontAt(int pixelSize) {
    if (!ttfStarted_) {
        return nullptr;
    }
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second;
    }
    const std::filesystem::path file = font_.directory / FontSetting::FileName;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (font == nullptr && !reported_) {
        reported_ = true;
        Engine::Log::Error(
            "The font {} cannot be read ({}); texts are not drawn. Install fonts-dejavu-core or "
            "set {} to a directory holding {}",
            file.string(), TTF_GetError(), FontSetting::DirectoryVariable, FontSetting::FileName);
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

bool TextCache::fontReadable() {
    return FontAt(32) != nullptr;
}

const TextCache::Rendered& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) {
        return none_;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    wrapWidth = std::max(wrapWidth, 0);
    Key key{std::string(text), pixelSize, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.usedThisFrame = true;
        return it->second.rendered;
    }
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr) {
        return none_;
    }
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                                      static_cast<Uint32>(wrapWidth))
                                     : TTF_RenderUTF8_Blended(font, key.text.c_str(), white));
    Held held;
    if (surface != nullptr) {
        held.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    }
    if (held.texture != nullptr) {
        SDL_SetTextureBlendMode(held.texture.get(), SDL_BLENDMODE_BLEND);
        held.rendered = {held.texture.get(), surface->w, surface->h};
    }
    auto [it, inserted] = texts_.insert_or_assign(std::move(key), std::move(held));
    return it->second.rendered;
}

void TextCache::EndFrame() {
    if (texts_.size() > Capacity) {
        std::erase_if(texts_, [](const auto& entry) { return !entry.second.usedThisFrame; });
    }
    for (auto& [key, held] : texts_) {
        held.usedThisFrame = false;
    }
}

} // namespace Lumora::Platform::Sdl
