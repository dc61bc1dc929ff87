#include "engine/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace mahjong {

Fonts::Fonts(FontLocator locator) : _locator(std::move(locator)) {}

Fonts::~Fonts() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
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

TTF_Font* Fonts::Get(const std::string& file, int pixelSize) {
    if (!EnsureInit()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(file, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (auto path = _locator.Find(file)) {
        font = TTF_OpenFont(path->string().c_str(), pixelSize);
        if (!font && _missing.insert(file).second)
            Log::Error("Could not open font {}: {}", file, TTF_GetError());
    } else if (_missing.insert(file).second) {
        Log::Error("Font {} not found (set {} to its folder)", file, FontLocator::kEnvironmentVariable);
    }
    _fonts[key] = font;
    return font;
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

SDL_Surface* Fonts::Render(const std::string& text, const TextStyle& style, int pixelSize) {
    TTF_Font* font = Get(style.font, pixelSize);
    if (!font || text.empty()) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    float scale = static_cast<float>(pixelSize) / std::max(style.size, 0.01f);
    int wrap = style.maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.maxWidth * scale))) : 0;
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

Vec2 Fonts::Measure(const std::string& text, const TextStyle& style) {
    int px = std::max(1, static_cast<int>(std::lround(style.size)));
    SDL_Surface* s = Render(text, style, px);
    if (!s) return {};
    Vec2 size{static_cast<float>(s->w) * style.size / static_cast<float>(px),
              static_cast<float>(s->h) * style.size / static_cast<float>(px)};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace mahjong
