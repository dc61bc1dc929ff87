#include "engine/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/SdlInternal.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace mahjong {

struct Fonts::Font {
    TTF_Font* ttf = nullptr;
};

Fonts::Fonts(FontLocator locator) : _locator(std::move(locator)) {}

Fonts::~Fonts() {
    for (auto& [key, font] : _fonts)
        if (font->ttf) TTF_CloseFont(font->ttf);
    if (_initialised) TTF_Quit();
}

bool Fonts::EnsureInit() {
    if (_initialised) return true;
    if (_failed) return false;
    if (TTF_Init() != 0) {
        Log::Error("Text is disabled: {}", TTF_GetError());
        _failed = true;
        return false;
    }
    _initialised = true;
    return true;
}

namespace {
int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

struct FontsAccess {
    static TTF_Font* Get(Fonts& f, const std::string& file, int pixelSize) {
        if (!f.EnsureInit()) return nullptr;
        pixelSize = std::clamp(pixelSize, 4, 512);
        auto key = std::make_pair(file, pixelSize);
        if (auto it = f._fonts.find(key); it != f._fonts.end()) return it->second->ttf;
        TTF_Font* font = nullptr;
        if (auto path = f._locator.Find(file)) {
            font = TTF_OpenFont(path->string().c_str(), pixelSize);
            if (!font && f._missing.insert(file).second)
                Log::Error("Could not open font {}: {}", file, TTF_GetError());
        } else if (f._missing.insert(file).second) {
            Log::Error("Font {} not found (set {} to its folder)", file, FontLocator::kEnvironmentVariable);
        }
        f._fonts[key] = std::make_unique<Fonts::Font>(Fonts::Font{font});
        return font;
    }

    static SDL_Surface* RenderSurface(Fonts& f, const std::string& text, const TextStyle& style,
                                      int pixelSize) {
        TTF_Font* font = Get(f, style.font, pixelSize);
        if (!font || text.empty()) return nullptr;
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = nullptr;
        float scale = static_cast<float>(pixelSize) / std::max(style.size, 0.01f);
        int wrap =
            style.maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.maxWidth * scale))) : 0;
        bool multiline = text.find('\n') != std::string::npos;
        if (wrap > 0 || multiline) {
            TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
            s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
        } else {
            s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        }
        if (!s) Log::Warning("Could not render text: {}", TTF_GetError());
        return s;
    }
};

bool Fonts::Available(const std::string& file, int pixelSize) {
    return FontsAccess::Get(*this, file, pixelSize) != nullptr;
}

std::shared_ptr<Texture> Fonts::Render(const std::string& text, const TextStyle& style, int pixelSize) {
    return sdl::TextureFromSurface(FontsAccess::RenderSurface(*this, text, style, pixelSize), "text");
}

Vec2 Fonts::Measure(const std::string& text, const TextStyle& style) {
    int px = std::max(1, static_cast<int>(std::lround(style.size)));
    SDL_Surface* s = FontsAccess::RenderSurface(*this, text, style, px);
    if (!s) return {};
    Vec2 size{static_cast<float>(s->w) * style.size / static_cast<float>(px),
              static_cast<float>(s->h) * style.size / static_cast<float>(px)};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace mahjong
