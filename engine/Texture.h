#pragma once
// Pixels for the renderer, uploaded as a renderer texture on first draw. A PNG file is
// decoded only then, and its pixels are let go once the renderer holds them, so a picture
// is kept once; should the renderer change, or let the texture go while it is not drawn,
// the file is decoded again. Pixels made in memory stay, since
// nothing else could make them again.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Image.h"

namespace mahjong {

namespace sdl {
struct TextureAccess;
}

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Empty pixels make a texture that draws nothing.
    Texture(const Image& pixels, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The image file; nullptr (logged) when it does not read as an image. A PNG is checked by
    // its header here and decoded when first drawn (a body that fails then draws nothing).
    static std::shared_ptr<Texture> FromFile(const std::string& path, std::string name);
    // A width x height texture filled with one colour (0xRRGGBBAA); nullptr on failure.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba, std::string name);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    // Decoded pixels held in memory besides what the renderer holds.
    bool HoldsPixels() const;
    // Whether a renderer holds the pixels (a picture from a file is let go by the renderer
    // once it has not been drawn for a while, and decoded again when next drawn).
    bool Uploaded() const;

private:
    friend struct sdl::TextureAccess;
    struct Native;
    Texture(std::unique_ptr<Native> native, std::string name, std::string file);

    std::unique_ptr<Native> _native;
    std::string _name;
    std::string _file;  // where the pixels can be decoded again; empty for pixels made in memory
    int _width = 0;
    int _height = 0;
};

}  // namespace mahjong
