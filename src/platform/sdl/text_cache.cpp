/*
 * Renders strings with SDL_ttf into white textures and keeps them for later frames. Get answers
 * from the finished texts when it can; otherwise it takes the fonts of that size from FontsAt,
 * renders fill and outline, and stores both. EndFrame belongs after the last Get of a frame,
 * because it goes by the marks Get has set. A reference from Get stays valid until an EndFrame
 * closes a frame in which that text was not asked for.
 */
#include "platform/sdl/text_cache.h"

#include "engine/log.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Lumora::Platform::Sdl {

FontSetting FontSetting::FromEnvironment() {
    FontSetting setting;
    // An empty variable counts as unset and leaves the default directory.
    if (const char* directory = std::getenv(DirectoryVariable); directory != nullptr && *directory != '\0') {
        setting.directory = directory;
    }
    return setting;
}

// The shift keeps size and wrap width in separate bits for widths below 1048576. Keys that still
// collide are told apart by operator==.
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
    // Textures go first, then the fonts, and SDL_ttf last, since a font must be closed while the
    // library is running. The cache has to be destroyed before its renderer, which frees its
    // textures along with itself.
    texts_.clear();
    for (auto& [size, fonts] : fonts_) {
        for (TTF_Font* font : {fonts.fill, fonts.outline}) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

int TextCache::OutlineWidth(int pixelSize) {
    // Grows with the text by whole pixels: size 32 gives 2, and size 10 would give 0 but is raised
    // to 1.
    return std::max(1, pixelSize / 14);
}

// Opens the fonts of a size once and keeps them until the destructor. A failed size is stored as
// well, with null fonts, so the file is not tried again for it in every frame.
TextCache::Fonts TextCache::FontsAt(int pixelSize) {
    if (!ttfStarted_) {
        return {};
    }
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second;
    }
    const std::filesystem::path file = font_.directory / FontSetting::FileName;
    Fonts fonts;
    fonts.fill = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (fonts.fill != nullptr) {
        // A font carries its outline setting, so the stroke gets a copy of its own.
        fonts.outline = TTF_OpenFont(file.string().c_str(), pixelSize);
        if (fonts.outline != nullptr) {
            TTF_SetFontOutline(fonts.outline, OutlineWidth(pixelSize));
        }
    }
    // The outline is not tried after a failed fill, so TTF_GetError still speaks of the fill. One
    // report covers all sizes.
    if (fonts.fill == nullptr && !reported_) {
        reported_ = true;
        Engine::Log::Error(
            "The font {} cannot be read ({}); texts are not drawn. Install fonts-dejavu-core or "
            "set {} to a directory holding {}",
            file.string(), TTF_GetError(), FontSetting::DirectoryVariable, FontSetting::FileName);
    }
    fonts_.emplace(pixelSize, fonts);
    return fonts;
}

bool TextCache::fontReadable() {
    // Opens the font at a sample size, so a failure here is also logged and remembered.
    return FontsAt(32).fill != nullptr;
}

const TextCache::Rendered& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) {
        return none_;
    }
    // Limited before the key is made, so that sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    wrapWidth = std::max(wrapWidth, 0);
    Key key{std::string(text), pixelSize, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.usedThisFrame = true;
        return it->second.rendered;
    }
    const Fonts fonts = FontsAt(pixelSize);
    if (fonts.fill == nullptr) {
        return none_;
    }
    const auto render = [&](TTF_Font* font, int wrap) -> SurfacePtr {
        const SDL_Color white{255, 255, 255, 255};
        return SurfacePtr(wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                                    static_cast<Uint32>(wrap))
                                   : TTF_RenderUTF8_Blended(font, key.text.c_str(), white));
    };
    const auto upload = [&](const SurfacePtr& surface) {
        TexturePtr texture(surface != nullptr ? SDL_CreateTextureFromSurface(renderer_, surface.get())
                                              : nullptr);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        }
        return texture;
    };
    Held held;
    SurfacePtr surface = render(fonts.fill, wrapWidth);
    held.texture = upload(surface);
    if (held.texture != nullptr) {
        held.rendered = {held.texture.get(), surface->w, surface->h, nullptr, 0};
        if (fonts.outline != nullptr) {
            // Wrapped at the same glyph width, so that both break their lines alike.
            const int stroke = OutlineWidth(pixelSize);
            // The stroke adds its width on both sides: at size 32 a wrap of 300 becomes 304. Zero
            // stays zero, as it means no wrapping.
            held.outline = upload(render(fonts.outline, wrapWidth > 0 ? wrapWidth + 2 * stroke : 0));
            held.rendered.outline = held.outline.get();
            held.rendered.outlineWidth = stroke;
        }
    }
    // The key is moved only now, because the rendering above still reads its text. A text that
    // failed to render is stored too, with a null texture, and is not retried while its entry
    // lasts.
    auto [it, inserted] = texts_.insert_or_assign(std::move(key), std::move(held));
    return it->second.rendered;
}

void TextCache::EndFrame() {
    // Trimming must come before the marks are cleared, or every text would look unused. More than
    // Capacity texts can remain when one frame uses them all.
    if (texts_.size() > Capacity) {
        std::erase_if(texts_, [](const auto& entry) { return !entry.second.usedThisFrame; });
    }
    for (auto& [key, held] : texts_) {
        held.usedThisFrame = false;
    }
}

} // namespace Lumora::Platform::Sdl
