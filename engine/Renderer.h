#pragma once
// Draws the scene with SDL2: the accelerated renderer in a window, or the software renderer
// onto a surface in headless runs (no window, no display needed). Quads go through
// SDL_RenderGeometry as two textured triangles, so rotated and x/y-turned sprites are drawn
// as their projected shape. Consecutive quads of one texture and clip are batched.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "engine/DrawContext.h"
#include "engine/Fonts.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace mahjong {

class Renderer final : public DrawContext {
public:
    // clock: how long a picture has gone undrawn; without one, only frames count.
    explicit Renderer(Fonts& fonts, const IClock* clock = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool InitWindow(const std::string& title, int width, int height);
    bool InitHeadless(int width, int height);
    bool Headless() const;
    bool Windowed() const;
    // Drawable size in pixels (larger than the window's size on high-density screens).
    void OutputSize(int& width, int& height) const;
    bool ResizeHeadless(int width, int height);

    void SetClearColor(Color color) { _clear = color; }
    void Render(const Scene& scene, bool present = true);
    // Renders the scene and writes the frame as a PNG.
    bool SaveScreenshot(const Scene& scene, const std::string& path);
    // A copy of the last rendered frame; empty when there is none.
    Image ReadPixels();
    long RenderCount() const { return _renders; }

    // A picture read from a file that has been drawn in none of the last kIdleFrames frames
    // nor for kIdleSeconds is let go by the renderer, and decoded again if drawn again.
    static constexpr long kIdleFrames = 2;
    static constexpr double kIdleSeconds = 1.0;

    void DrawQuad(Texture& texture, const Rect& src, const Quad& corners, const Color& color,
                  bool mirrorX = false) override;
    void DrawText(const std::string& text, const TextStyle& style, const Mat4& world,
                  const Color& color) override;

private:
    void Flush();
    double Now() const;
    void ReleaseTextures();
    Texture* TextTexture(const std::string& text, const TextStyle& style, int px);
    void DrawRuns(const std::vector<TextRun>& runs, const TextStyle& style, const Mat4& world,
                  const Color& color, int px);
    void SetClip(bool clipped, const Rect& clip);

    struct TextEntry {
        std::shared_ptr<Texture> texture;
        long lastUsed = 0;
    };

    // The window, renderer, headless surface and the batch being built, all SDL's.
    struct Native;
    friend struct RendererAccess;

    Fonts& _fonts;
    const IClock* _clock;
    std::unique_ptr<Native> _sdl;
    Color _clear{0.1f, 0.12f, 0.14f, 1};
    const Camera* _camera = nullptr;
    DrawList _drawList;
    bool _clipped = false;
    Rect _clip;
    std::map<std::string, TextEntry> _text;
    // Textures uploaded to this renderer; released before it goes, since SDL frees them with it.
    std::vector<std::weak_ptr<Texture>> _uploaded;
    long _renders = 0;
};

}  // namespace mahjong
