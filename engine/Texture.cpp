#include "engine/Texture.h"

#include <SDL.h>

#include "base/Log.h"

namespace mahjong {

Texture::Texture(SDL_Surface* surface, std::string name) : _name(std::move(name)) {
    if (!surface) return;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        _surface = surface;
    } else {
        _surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!_surface) Log::Error("Could not convert texture {}: {}", _name, SDL_GetError());
    }
}

Texture::~Texture() {
    Invalidate();
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff));
    return std::make_shared<Texture>(s, std::move(name));
}

int Texture::Width() const {
    return _surface ? _surface->w : 0;
}
int Texture::Height() const {
    return _surface ? _surface->h : 0;
}

SDL_Texture* Texture::Get(SDL_Renderer* renderer) {
    if (!_surface || !renderer) return nullptr;
    if (_texture && _owner == renderer) return _texture;
    Invalidate();
    _texture = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!_texture) {
        Log::Error("Could not upload texture {}: {}", _name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    // Sprites are drawn scaled: linear sampling keeps small faces and their corner numbers whole.
    SDL_SetTextureScaleMode(_texture, SDL_ScaleModeLinear);
    _owner = renderer;
    return _texture;
}

void Texture::Invalidate() {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _owner = nullptr;
}

}  // namespace mahjong
