#pragma once
// Pixels owned in memory: RGBA, 8 bits a channel, rows top to bottom without padding. What
// the game paints at run time and what a frame read back from the renderer gives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mahjong {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    // Transparent black; an empty image when either side is not positive.
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }

    // (x, y) must lie inside the image.
    Rgba8 Pixel(int x, int y) const { return _pixels[Index(x, y)]; }
    void SetPixel(int x, int y, Rgba8 color) { _pixels[Index(x, y)] = color; }
    void Fill(Rgba8 color);
    const Rgba8* Data() const { return _pixels.data(); }
    Rgba8* Data() { return _pixels.data(); }

    // PNG files; false or nullopt (logged) on failure.
    bool SavePng(const std::string& path) const;
    static std::optional<Image> LoadFile(const std::string& path);

    // A band of rows of a PNG being read: the first row's index, the number of rows and their
    // RGBA pixels (width * 4 bytes a row). Returns false to stop.
    using PngBand = std::function<bool(int firstRow, int rows, const uint8_t* pixels)>;
    // Reads an 8-bit RGBA, non-interlaced PNG (the game's art) a band of rows at a time, so the
    // whole picture is never held decoded; the same pixels LoadFile gives. False for other
    // PNGs, on a broken file, when a band stops it, or when the engine was built without
    // libpng (ReadsPngBands).
    static bool ReadPngBands(const std::string& path, int& width, int& height, const PngBand& band);
    static bool ReadsPngBands();

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Rgba8> _pixels;
};

}  // namespace mahjong
