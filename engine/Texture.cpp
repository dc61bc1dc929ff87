#include "engine/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "base/Log.h"
#include "engine/SdlInternal.h"

namespace mahjong {

struct Texture::Native {
    SDL_Surface* surface = nullptr;  // RGBA32, until the renderer holds the pixels of a file
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    long lastDrawnFrame = 0;  // the renderer's count of frames, and its clock, when last drawn
    double lastDrawnSeconds = 0;

    ~Native() {
        if (texture) SDL_DestroyTexture(texture);
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

// Takes the surface over; an RGBA32 surface, or nullptr (logged).
SDL_Surface* ToRgba(SDL_Surface* surface, const std::string& name) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) Log::Error("Could not convert texture {}: {}", name, SDL_GetError());
    return converted;
}

SDL_Surface* Decode(const std::string& file, const std::string& name) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        Log::Warning("Could not load image {}: {}", name, IMG_GetError());
        return nullptr;
    }
    return ToRgba(surface, name);
}

// The size in the header of a PNG file; nullopt when the file does not start as one.
std::optional<std::pair<int, int>> PngSize(const std::string& file) {
    // Signature, then the IHDR chunk: length, type, width and height (big-endian).
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (!std::equal(std::begin(kStart), std::end(kStart), head)) return std::nullopt;
    auto word = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t width = word(16);
    const uint32_t height = word(20);
    // Beyond what a texture can be, the decoder has the last word.
    constexpr uint32_t kLargest = 1u << 15;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
}

// The renderer's texture of an RGBA32 surface. SDL_CreateTextureFromSurface converts the
// pixels to the renderer's first format, a full copy of a picture held while it uploads;
// a renderer that takes the surface's own format gets the pixels as they are. The software
// renderer keeps its first format, since its blits differ between formats.
SDL_Texture* CreateTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) != "software") {
        const Uint32 format = surface->format->format;
        const auto end = info.texture_formats + info.num_texture_formats;
        if (std::find(info.texture_formats, end, format) != end) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
            if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) == 0)
                return texture;
            if (texture) SDL_DestroyTexture(texture);
        }
    }
    return SDL_CreateTextureFromSurface(renderer, surface);
}

// A PNG decoded straight into a new texture, a band of rows at a time, so the picture is
// held decoded only by the renderer; nullptr when the renderer or the file is of another
// kind (the caller decodes it whole). The software renderer keeps the whole-surface path.
SDL_Texture* UploadPngInBands(SDL_Renderer* renderer, const std::string& file, int width, int height) {
    SDL_RendererInfo info;
    if (!Image::ReadsPngBands() || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name) == "software")
        return nullptr;
    const auto end = info.texture_formats + info.num_texture_formats;
    if (std::find(info.texture_formats, end, Uint32{SDL_PIXELFORMAT_RGBA32}) == end) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    int w = 0, h = 0;
    const bool read = Image::ReadPngBands(file, w, h, [&](int firstRow, int rows, const uint8_t* pixels) {
        if (w != width || h != height) return false;
        const SDL_Rect rect{0, firstRow, width, rows};
        return SDL_UpdateTexture(texture, &rect, pixels, width * 4) == 0;
    });
    if (read) return texture;
    SDL_DestroyTexture(texture);
    return nullptr;
}

}  // namespace

Texture::Texture(std::unique_ptr<Native> native, std::string name, std::string file)
    : _native(std::move(native)), _name(std::move(name)), _file(std::move(file)) {
    if (_native->surface) {
        _width = _native->surface->w;
        _height = _native->surface->h;
    }
}

Texture::Texture(const Image& pixels, std::string name)
    : _native(std::make_unique<Native>()),
      _name(std::move(name)),
      _width(pixels.Width()),
      _height(pixels.Height()) {
    _native->surface = sdl::ToSurface(pixels);
    if (!_native->surface) _width = _height = 0;
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, std::string name) {
    auto native = std::make_unique<Native>();
    // A PNG is decoded when first drawn (many pictures are loaded long before, some never
    // drawn); its header gives the size meanwhile. Other files are decoded now.
    if (std::optional<std::pair<int, int>> size = PngSize(path)) {
        auto texture = std::shared_ptr<Texture>(new Texture(std::move(native), std::move(name), path));
        texture->_width = size->first;
        texture->_height = size->second;
        return texture;
    }
    native->surface = Decode(path, name);
    if (!native->surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(std::move(native), std::move(name), path));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba, std::string name) {
    Image image(width, height);
    if (image.Empty()) return nullptr;
    image.Fill({static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>((rgba >> 16) & 0xff),
                static_cast<uint8_t>((rgba >> 8) & 0xff), static_cast<uint8_t>(rgba & 0xff)});
    return std::make_shared<Texture>(image, std::move(name));
}

bool Texture::HoldsPixels() const {
    return _native->surface != nullptr;
}

bool Texture::Uploaded() const {
    return _native->texture != nullptr;
}

namespace sdl {

struct TextureAccess {
    static std::shared_ptr<Texture> Make(SDL_Surface* surface, std::string name) {
        auto native = std::make_unique<Texture::Native>();
        native->surface = ToRgba(surface, name);
        return std::shared_ptr<Texture>(new Texture(std::move(native), std::move(name), {}));
    }

    static SDL_Texture* Upload(Texture& t, SDL_Renderer* renderer) {
        Texture::Native& n = *t._native;
        if (!renderer) return nullptr;
        if (n.texture && n.owner == renderer) return n.texture;
        Invalidate(t);
        if (!n.surface && !t._file.empty() &&
            (n.texture = UploadPngInBands(renderer, t._file, t._width, t._height))) {
            SDL_SetTextureBlendMode(n.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(n.texture, SDL_ScaleModeLinear);
            n.owner = renderer;
            return n.texture;
        }
        if (!n.surface && !t._file.empty()) n.surface = Decode(t._file, t._name);
        if (!n.surface) return nullptr;
        n.texture = CreateTexture(renderer, n.surface);
        if (!n.texture) {
            Log::Error("Could not upload texture {}: {}", t._name, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(n.texture, SDL_BLENDMODE_BLEND);
        // Sprites are drawn scaled: linear sampling keeps small faces and their corner numbers whole.
        SDL_SetTextureScaleMode(n.texture, SDL_ScaleModeLinear);
        n.owner = renderer;
        // The renderer holds the pixels now; the file has them too.
        if (!t._file.empty()) {
            SDL_FreeSurface(n.surface);
            n.surface = nullptr;
        }
        return n.texture;
    }

    static bool UploadedTo(const Texture& t, SDL_Renderer* renderer) {
        return t._native->texture && t._native->owner == renderer;
    }

    static void MarkDrawn(Texture& t, long frame, double seconds) {
        t._native->lastDrawnFrame = frame;
        t._native->lastDrawnSeconds = seconds;
    }

    static bool ReleaseIdle(Texture& t, long frame, long idleFrames, double seconds, double idleSeconds) {
        Texture::Native& n = *t._native;
        if (!n.texture || t._file.empty()) return false;
        if (frame - n.lastDrawnFrame <= idleFrames || seconds - n.lastDrawnSeconds <= idleSeconds)
            return false;
        Invalidate(t);
        return true;
    }

    static void Invalidate(Texture& t) {
        Texture::Native& n = *t._native;
        if (n.texture) SDL_DestroyTexture(n.texture);
        n.texture = nullptr;
        n.owner = nullptr;
    }
};

std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    return TextureAccess::Make(surface, std::move(name));
}

SDL_Texture* Upload(Texture& texture, SDL_Renderer* renderer) {
    return TextureAccess::Upload(texture, renderer);
}

bool UploadedTo(const Texture& texture, SDL_Renderer* renderer) {
    return TextureAccess::UploadedTo(texture, renderer);
}

void Invalidate(Texture& texture) {
    TextureAccess::Invalidate(texture);
}

void MarkDrawn(Texture& texture, long frame, double seconds) {
    TextureAccess::MarkDrawn(texture, frame, seconds);
}

bool ReleaseIdle(Texture& texture, long frame, long idleFrames, double seconds, double idleSeconds) {
    return TextureAccess::ReleaseIdle(texture, frame, idleFrames, seconds, idleSeconds);
}

}  // namespace sdl

}  // namespace mahjong
