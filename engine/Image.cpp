#include "engine/Image.h"

#include <SDL_image.h>

#include <algorithm>

#include "base/Log.h"
#include "engine/SdlInternal.h"

namespace mahjong {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba8{});
}

void Image::Fill(Rgba8 color) {
    std::fill(_pixels.begin(), _pixels.end(), color);
}

bool Image::SavePng(const std::string& path) const {
    SDL_Surface* s = sdl::ToSurface(*this);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Could not write image {}: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::optional<Image> Image::LoadFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Warning("Could not load image {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    Image image = sdl::FromSurface(s);
    SDL_FreeSurface(s);
    if (image.Empty()) return std::nullopt;
    return image;
}

namespace sdl {

SDL_Surface* ToSurface(const Image& image) {
    if (image.Empty()) return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("No surface of {}x{}: {}", image.Width(), image.Height(), SDL_GetError());
        return nullptr;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * sizeof(Rgba8);
    const auto* from = reinterpret_cast<const uint8_t*>(image.Data());
    for (int y = 0; y < image.Height(); ++y)
        std::copy_n(from + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                    static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    return s;
}

Image FromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * sizeof(Rgba8);
    auto* to = reinterpret_cast<uint8_t*>(image.Data());
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes, to + static_cast<std::size_t>(y) * rowBytes);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return image;
}

}  // namespace sdl

}  // namespace mahjong
