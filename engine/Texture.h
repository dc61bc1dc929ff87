#pragma once
// Pixels kept as an RGBA surface, turned into a renderer texture on first draw.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace mahjong {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Takes ownership of the surface and converts it to 32-bit RGBA.
    Texture(SDL_Surface* surface, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A width x height texture filled with one colour (0xRRGGBBAA); nullptr on failure.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba, std::string name);

    int Width() const;
    int Height() const;
    const std::string& Name() const { return _name; }
    SDL_Surface* Surface() const { return _surface; }
    // Texture for this renderer; created on first use and again after the renderer changes.
    // Call after changing the surface's pixels so the next draw uploads them.
    SDL_Texture* Get(SDL_Renderer* renderer);
    bool UploadedTo(SDL_Renderer* renderer) const { return _texture && _owner == renderer; }
    void Invalidate();

private:
    SDL_Surface* _surface = nullptr;
    SDL_Texture* _texture = nullptr;
    SDL_Renderer* _owner = nullptr;
    std::string _name;
};

}  // namespace mahjong
