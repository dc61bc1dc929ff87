#pragma once
// SDL at the seams of the engine's own types. Included by the engine's .cpp files only: no
// other layer sees SDL (the engine links it privately, so its headers are not on their
// include path).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace mahjong::sdl {

// A copy of the pixels as an RGBA32 surface (the caller frees it); nullptr on failure.
SDL_Surface* ToSurface(const Image& image);
// A copy of any surface's pixels; an empty image on failure.
Image FromSurface(SDL_Surface* surface);

// The texture of a surface, which it takes over.
std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* surface, std::string name);
// The renderer's texture for it: uploaded on first use and again after the renderer changed
// or the texture was invalidated; nullptr (logged) when it cannot be.
SDL_Texture* Upload(Texture& texture, SDL_Renderer* renderer);
bool UploadedTo(const Texture& texture, SDL_Renderer* renderer);
void Invalidate(Texture& texture);
// Remembers the frame, and the time, of the texture's last draw.
void MarkDrawn(Texture& texture, long frame, double seconds);
// Lets the renderer's copy of a picture read from a file go when it has been drawn in none
// of the last idleFrames frames nor for idleSeconds (it is decoded again when next drawn);
// true when it went.
bool ReleaseIdle(Texture& texture, long frame, long idleFrames, double seconds, double idleSeconds);

SDL_Window* Window(const Renderer& renderer);

}  // namespace mahjong::sdl
