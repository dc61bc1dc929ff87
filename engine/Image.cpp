/*
 * Moves pixels between Image, SDL surfaces and PNG files. Saving and loading go through the two
 * sdl helpers at the end, which copy row by row because a surface may pad its rows and an Image
 * does not. With libpng built in, ReadPngBands decodes into a single buffer of 32 rows and hands
 * it to the callback band after band; without it the call just returns false.
 */
#include "engine/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#ifdef MAHJONG_HAVE_LIBPNG
#include <png.h>
#endif

#include "base/Log.h"
#include "engine/SdlInternal.h"

namespace mahjong {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    // Widened before multiplying, so two large sides do not overflow int.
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
    // FromSurface gives an empty image when the conversion to RGBA fails.
    if (image.Empty()) return std::nullopt;
    return image;
}

#ifdef MAHJONG_HAVE_LIBPNG

namespace {

constexpr int kBandRows = 32;

// Frees libpng's structs on each return from ReadPngBands, the one after a jump included. The info
// pointer is still null if creating it failed.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// libpng's errors jump back to ReadPngBands, which reports them as a false; warnings (a
// colour profile it dislikes) are no failure and are not printed.
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

bool Image::ReadsPngBands() {
    return true;
}

namespace {

// Everything after libpng's jump point: a frame of its own, so no local of ReadPngBands'
// is changed between setjmp and a jump (and none here needs unwinding).
bool ReadRows(PngReader& reader, FILE* file, int& width, int& height, const Image::PngBand& band,
              std::vector<uint8_t>& rows) {
    png_init_io(reader.png, file);
    png_read_info(reader.png, reader.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(reader.png, reader.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // Other formats are refused, not converted, so a row is exactly width * 4 bytes and fits the
    // buffer. The limit of 32768 a side keeps the casts to int exact and a band at 4 MiB or less.
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGBA || interlace != PNG_INTERLACE_NONE || w == 0 || h == 0 ||
        w > (1u << 15) || h > (1u << 15))
        return false;
    // Set before the first band, so the callback can already rely on them; they stay set if a
    // later row fails.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    rows.resize(rowBytes * kBandRows);
    // A height of 70 gives bands of 32, 32 and 6 rows, starting at rows 0, 32 and 64.
    for (int y = 0; y < height; y += kBandRows) {
        const int count = std::min(kBandRows, height - y);
        for (int r = 0; r < count; ++r)
            png_read_row(reader.png, rows.data() + static_cast<std::size_t>(r) * rowBytes, nullptr);
        // The next band overwrites the buffer, so the callback must copy what it wants to keep.
        if (!band(y, count, rows.data())) return false;
    }
    return true;
}

}  // namespace

bool Image::ReadPngBands(const std::string& path, int& width, int& height, const PngBand& band) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    if (!reader.png) return false;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return false;
    // Owned here and not in ReadRows: a jump skips the destructors of the frames it leaves, and
    // the buffer would leak.
    std::vector<uint8_t> rows;
    // Must come before the first libpng read, since an error in ReadRows lands here with a
    // non-zero value.
    if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
    return ReadRows(reader, file.get(), width, height, band, rows);
}

#else

bool Image::ReadsPngBands() {
    return false;
}

bool Image::ReadPngBands(const std::string&, int&, int&, const PngBand&) {
    return false;
}

#endif

namespace sdl {

// The caller owns the surface and frees it with SDL_FreeSurface.
SDL_Surface* ToSurface(const Image& image) {
    if (image.Empty()) return nullptr;
    // RGBA32 means the bytes r, g, b, a in memory order on either endianness, which is the layout
    // of Rgba8.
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

// The surface stays the caller's; only a converted copy is freed here.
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
