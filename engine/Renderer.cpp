/*
 * Draws a scene through SDL as batches of textured triangles, into a window or an in-memory
 * surface. Render goes through the sorted draw list of each root, and the nodes call back into
 * DrawQuad or DrawText, which project corners to the screen and append to one pending batch. Flush
 * submits that batch, and has to run before the texture or the clip changes. Textures uploaded to
 * SDL and rendered text are remembered between frames and dropped after a time without use. Render
 * does nothing until InitWindow or InitHeadless has made a renderer.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/SdlInternal.h"

namespace mahjong {

// Holds the SDL handles and the pending batch. InitWindow sets the window and InitHeadless the
// surface, which is how Windowed and Headless tell the modes apart. The vertices waiting here all
// sample batchTexture, which the batch only borrows.
struct Renderer::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the headless frame
    bool videoInit = false;
    SDL_Texture* batchTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct RendererAccess {
    static SDL_Window* Window(const Renderer& r) { return r._sdl->window; }
};

SDL_Window* sdl::Window(const Renderer& renderer) {
    return RendererAccess::Window(renderer);
}

Renderer::Renderer(Fonts& fonts, const IClock* clock)
    : _fonts(fonts), _clock(clock), _sdl(std::make_unique<Native>()) {}

bool Renderer::Headless() const {
    return _sdl->surface != nullptr;
}

bool Renderer::Windowed() const {
    return _sdl->window != nullptr;
}

// Must run while the SDL renderer still exists, since the uploaded copies belong to it. The list
// holds weak references, so textures that have already gone are skipped.
void Renderer::ReleaseTextures() {
    _text.clear();
    for (auto& weak : _uploaded)
        if (auto t = weak.lock()) sdl::Invalidate(*t);
    _uploaded.clear();
}

Renderer::~Renderer() {
    ReleaseTextures();
    // The renderer goes before the window or surface it draws into.
    if (_sdl->renderer) SDL_DestroyRenderer(_sdl->renderer);
    if (_sdl->window) SDL_DestroyWindow(_sdl->window);
    if (_sdl->surface) SDL_FreeSurface(_sdl->surface);
    if (_sdl->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::InitWindow(const std::string& title, int width, int height) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("No video: {}", SDL_GetError());
        return false;
    }
    _sdl->videoInit = true;
    _sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed start leaves the handles made so far in place; the destructor releases them.
    if (!_sdl->window) {
        Log::Error("No window: {}", SDL_GetError());
        return false;
    }
    _sdl->renderer =
        SDL_CreateRenderer(_sdl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_sdl->renderer) {
        Log::Warning("No accelerated renderer ({}); using any", SDL_GetError());
        _sdl->renderer = SDL_CreateRenderer(_sdl->window, -1, 0);
    }
    if (!_sdl->renderer) {
        Log::Error("No renderer: {}", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(_sdl->renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool Renderer::InitHeadless(int width, int height) {
    _sdl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (!_sdl->surface) {
        Log::Error("No headless surface: {}", SDL_GetError());
        return false;
    }
    _sdl->renderer = SDL_CreateSoftwareRenderer(_sdl->surface);
    if (!_sdl->renderer) {
        Log::Error("No software renderer: {}", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(_sdl->renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool Renderer::ResizeHeadless(int width, int height) {
    if (!_sdl->surface) return false;
    if (_sdl->surface->w == width && _sdl->surface->h == height) return true;
    // A software renderer is tied to its surface, so a new size means rebuilding both, and the
    // textures uploaded to the old renderer have to go first. An unchanged size returns above and
    // keeps them.
    ReleaseTextures();
    SDL_DestroyRenderer(_sdl->renderer);
    _sdl->renderer = nullptr;
    SDL_FreeSurface(_sdl->surface);
    _sdl->surface = nullptr;
    return InitHeadless(width, height);
}

void Renderer::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (_sdl->renderer) SDL_GetRendererOutputSize(_sdl->renderer, &width, &height);
}

void Renderer::SetClip(bool clipped, const Rect& clip) {
    // An unchanged clip returns early so that neighbouring nodes can share a batch. Otherwise the
    // quads already queued belong to the old clip and are flushed before it is replaced.
    if (clipped == _clipped && (!clipped || clip == _clip)) return;
    Flush();
    _clipped = clipped;
    _clip = clip;
    if (!clipped) {
        SDL_RenderSetClipRect(_sdl->renderer, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
               static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};  // nothing visible (an empty rect would mean "no clip")
    SDL_RenderSetClipRect(_sdl->renderer, &r);
}

void Renderer::Render(const Scene& scene, bool present) {
    if (!_sdl->renderer) return;
    // Counts frames as the time base for dropping unused text and textures. It goes up before
    // drawing, so whatever is drawn now is stamped with this frame.
    ++_renders;
    // SDL's clip and _clipped are reset together, because SetClip skips its work by comparing with
    // the remembered state.
    SDL_RenderSetClipRect(_sdl->renderer, nullptr);
    _clipped = false;
    auto c8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawColor(_sdl->renderer, c8(_clear.r), c8(_clear.g), c8(_clear.b), c8(_clear.a));
    SDL_RenderClear(_sdl->renderer);
    // The world comes first so that the UI is drawn over it, each with its own camera.
    for (SceneRoot root : {SceneRoot::World, SceneRoot::Ui}) {
        _camera = &scene.GetCamera(root);
        scene.CollectDrawList(root, _drawList);
        for (std::size_t i = 0; i < _drawList.Size(); ++i) {
            const DrawList::Item& item = _drawList[i];
            SetClip(item.clipped, item.clip);
            item.node->Draw(*this, item.world, item.color);
        }
        Flush();
    }
    SetClip(false, {});
    // Without a camera DrawQuad and DrawText return at once, so drawing works only during Render.
    _camera = nullptr;
    // Text textures not drawn for a while are dropped.
    for (auto it = _text.begin(); it != _text.end();)
        it = _renders - it->second.lastUsed > 120 ? _text.erase(it) : std::next(it);
    // So are the renderer's copies of pictures read from files once their screen has gone
    // (the file has the pixels): several screens' backgrounds and atlases are not held at once.
    _uploaded.erase(std::remove_if(_uploaded.begin(), _uploaded.end(),
                                   [&](const std::weak_ptr<Texture>& weak) {
                                       auto t = weak.lock();
                                       // Entries whose texture no longer exists go as well.
                                       // DrawQuad lists a texture again when it has to upload it
                                       // anew.
                                       return !t || sdl::ReleaseIdle(*t, _renders, kIdleFrames, Now(),
                                                                     kIdleSeconds);
                                   }),
                    _uploaded.end());
    if (present) SDL_RenderPresent(_sdl->renderer);
}

double Renderer::Now() const {
    // Without a clock the time stays at 0, so no seconds appear to pass between draws.
    return _clock ? _clock->RealtimeSeconds() : 0.0;
}

void Renderer::Flush() {
    if (!_sdl->vertices.empty() && _sdl->renderer) {
        if (SDL_RenderGeometry(_sdl->renderer, _sdl->batchTexture, _sdl->vertices.data(),
                               static_cast<int>(_sdl->vertices.size()), _sdl->indices.data(),
                               static_cast<int>(_sdl->indices.size())) != 0)
            Log::Warning("Draw failed: {}", SDL_GetError());
    }
    // Indices count from the start of the batch, so both lists are emptied together. A batch that
    // failed to draw is dropped, not retried.
    _sdl->vertices.clear();
    _sdl->indices.clear();
    _sdl->batchTexture = nullptr;
}

void Renderer::DrawQuad(Texture& texture, const Rect& src, const Quad& corners, const Color& color,
                        bool mirrorX) {
    if (!_camera || !_sdl->renderer) return;
    // Asked before Upload, which would make the answer true; only a new upload is added to the
    // list, so redrawing does not add duplicates.
    bool fresh = !sdl::UploadedTo(texture, _sdl->renderer);
    SDL_Texture* t = sdl::Upload(texture, _sdl->renderer);
    if (!t) return;
    sdl::MarkDrawn(texture, _renders, Now());
    if (fresh) _uploaded.push_back(texture.weak_from_this());
    if (t != _sdl->batchTexture) {
        // One SDL_RenderGeometry call takes a single texture. Flush also clears batchTexture, so
        // the new one is set after it.
        Flush();
        _sdl->batchTexture = t;
    }
    float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // Turns source pixels into fractions of the texture: x 64 and width 32 in a texture 256 wide
    // give u from 0.25 to 0.375.
    float u0 = src.x / tw, u1 = src.Right() / tw, v0 = src.y / th, v1 = src.Bottom() / th;
    if (mirrorX) std::swap(u0, u1);
    auto c8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Color col{c8(color.r), c8(color.g), c8(color.b), c8(color.a)};
    // Corners: bottom-left, bottom-right, top-right, top-left; texture v grows downwards.
    Vec2 p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = _camera->WorldToScreen(corners[static_cast<size_t>(i)]);
    // SDL's software rasteriser loses parts of very large triangles, so a quad that spans
    // much of the screen (a backdrop) is drawn as a grid of smaller cells.
    float edge = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % 4];
        edge = std::max(edge, std::hypot(b.x - a.x, b.y - a.y));
    }
    constexpr float kMaxCell = 192.0f;
    // The longest edge decides the grid: 1000 pixels give 6 cells a side, so 49 vertices and 36
    // cells. Beyond 2304 pixels the count stays at 12 and the cells grow instead.
    const int n = std::clamp(static_cast<int>(std::ceil(edge / kMaxCell)), 1, 12);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // The batch may already hold other quads, so this quad's indices start after their vertices.
    int base = static_cast<int>(_sdl->vertices.size());
    for (int row = 0; row <= n; ++row) {
        float t = static_cast<float>(row) / n;  // 0 at the bottom edge, 1 at the top
        for (int colIndex = 0; colIndex <= n; ++colIndex) {
            float s = static_cast<float>(colIndex) / n;
            // Blends along the bottom and top edges by s, then between those two points by t.
            // Neighbouring cells share these vertices, so no gaps open between them.
            float x = lerp(lerp(p[0].x, p[1].x, s), lerp(p[3].x, p[2].x, s), t);
            float y = lerp(lerp(p[0].y, p[1].y, s), lerp(p[3].y, p[2].y, s), t);
            _sdl->vertices.push_back(
                SDL_Vertex{SDL_FPoint{x, y}, col, SDL_FPoint{lerp(u0, u1, s), lerp(v1, v0, t)}});
        }
    }
    for (int row = 0; row < n; ++row)
        for (int colIndex = 0; colIndex < n; ++colIndex) {
            // A row has n + 1 vertices. With n = 2, the first cell of the second row uses base + 3
            // and base + 4 below, base + 6 and base + 7 above.
            int bl = base + row * (n + 1) + colIndex, br = bl + 1, tl = bl + n + 1, tr = tl + 1;
            for (int i : {bl, br, tr, bl, tr, tl})
                _sdl->indices.push_back(i);
        }
}

Texture* Renderer::TextTexture(const std::string& text, const TextStyle& style, int px) {
    // The pixel size is part of the key, so the same text at another zoom is rendered anew. The
    // text comes last, where a '|' inside it cannot be mistaken for a separator.
    std::string key =
        fmt::format("{}|{}|{}|{}|{}|{}|{}", style.font, px, style.maxWidth / std::max(style.size, 0.01f),
                    static_cast<int>(style.align), style.size, style.maxHeight, text);
    auto it = _text.find(key);
    if (it == _text.end()) {
        std::shared_ptr<Texture> rendered = _fonts.Render(text, style, px);
        // A failed render is not cached and is tried again at the next draw.
        if (!rendered) return nullptr;
        it = _text.emplace(key, TextEntry{std::move(rendered), 0}).first;
    }
    it->second.lastUsed = _renders;
    // The cache keeps ownership; the pointer is good until the entry is dropped by Render or
    // ReleaseTextures.
    return it->second.texture.get();
}

namespace {
// Corners run bottom-left, bottom-right, top-right, top-left, the order DrawQuad expects.
Quad LocalQuad(const Mat4& world, float x0, float y0, float w, float h) {
    return {world.TransformPoint({x0, y0, 0}), world.TransformPoint({x0 + w, y0, 0}),
            world.TransformPoint({x0 + w, y0 + h, 0}), world.TransformPoint({x0, y0 + h, 0})};
}
Rect Whole(const Texture& t) {
    return {0, 0, static_cast<float>(t.Width()), static_cast<float>(t.Height())};
}
}  // namespace

void Renderer::DrawText(const std::string& text, const TextStyle& style, const Mat4& world,
                        const Color& color) {
    if (!_camera) return;
    // The length of the matrix's y column is the vertical world scale. Size 0.5 at scale 2 and 100
    // pixels per unit is rendered at 100 pixels, so the text matches its size on screen.
    float scaleY = Vec3{world.m[0][1], world.m[1][1], world.m[2][1]}.Length();
    int px = static_cast<int>(std::lround(style.size * scaleY * _camera->PixelsPerUnit()));
    px = std::clamp(px, 4, 256);
    if (style.inlineSprites && text.find("<sprite") != std::string::npos) {
        DrawRuns(SplitInlineSprites(text), style, world, color, px);
        return;
    }
    Texture* tex = TextTexture(text, style, px);
    if (!tex) return;
    // Converts texture pixels back to local units: size 0.5 at 100 pixels gives 0.005, so a
    // texture 300 wide covers 1.5 units. The world scale is left out because the matrix applies
    // it, and text beyond the pixel limits is stretched to its proper size.
    float k = style.size / static_cast<float>(px);
    float w = static_cast<float>(tex->Width()) * k, h = static_cast<float>(tex->Height()) * k;
    DrawQuad(*tex, Whole(*tex), LocalQuad(world, -style.pivot.x * w, -style.pivot.y * h, w, h), color);
}

void Renderer::DrawRuns(const std::vector<TextRun>& runs, const TextStyle& style, const Mat4& world,
                        const Color& color, int px) {
    // One line: text runs at their rendered size, sprites as tall as the line, all centred
    // on the line's middle.
    float k = style.size / static_cast<float>(px);
    struct Piece {
        Texture* texture = nullptr;
        Rect src;
        float w = 0, h = 0;
        bool sprite = false;
    };
    // Pieces are measured first and drawn in a second pass, because the pivot needs the full width
    // and line height before the first one can be placed.
    std::vector<Piece> pieces;
    float lineHeight = style.size * 1.17f, width = 0;
    for (const auto& run : runs) {
        Piece p;
        p.sprite = run.sprite;
        if (run.sprite) {
            auto sprite = style.inlineSprites->Find(run.value);
            // An unknown or invalid sprite is left out and takes up no width.
            if (!sprite || !sprite->Valid()) continue;
            p.texture = sprite->texture.get();
            p.src = {static_cast<float>(sprite->rect.x), static_cast<float>(sprite->rect.y),
                     static_cast<float>(sprite->rect.w), static_cast<float>(sprite->rect.h)};
            p.h = style.size;
            // Keeps the sprite's proportions: a 64 by 32 source at size 0.5 is 1 wide and 0.5
            // high.
            p.w = p.h * p.src.w / p.src.h;
        } else {
            p.texture = TextTexture(run.value, style, px);
            if (!p.texture) continue;
            p.src = Whole(*p.texture);
            p.w = static_cast<float>(p.texture->Width()) * k;
            p.h = static_cast<float>(p.texture->Height()) * k;
            lineHeight = std::max(lineHeight, p.h);
        }
        width += p.w;
        pieces.push_back(p);
    }
    float x = -style.pivot.x * width;
    // A pivot of 0 puts the middle half a line above the origin, and 0.5 puts it on the origin.
    float middle = -style.pivot.y * lineHeight + lineHeight / 2;
    for (const Piece& p : pieces) {
        // Sprites keep their own colours and take only the alpha of the text, so they fade with
        // it.
        Color c = p.sprite ? Color::White().WithAlpha(color.a) : color;
        DrawQuad(*p.texture, p.src, LocalQuad(world, x, middle - p.h / 2, p.w, p.h), c);
        x += p.w;
    }
}

Image Renderer::ReadPixels() {
    if (!_sdl->renderer) return {};
    if (_sdl->surface) return sdl::FromSurface(_sdl->surface);
    int w = 0, h = 0;
    OutputSize(w, h);
    Image frame(w, h);
    if (frame.Empty()) return {};
    // The last argument is the length of a row in bytes, with no padding between rows.
    if (SDL_RenderReadPixels(_sdl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.Data(),
                             w * static_cast<int>(sizeof(Rgba8))) != 0) {
        Log::Warning("Could not read the frame: {}", SDL_GetError());
        return {};
    }
    return frame;
}

bool Renderer::SaveScreenshot(const Scene& scene, const std::string& path) {
    // Rendered without presenting, because SDL does not keep the back buffer's contents valid
    // after a present. A window is presented once the pixels have been read.
    Render(scene, false);
    Image frame = ReadPixels();
    if (_sdl->window) SDL_RenderPresent(_sdl->renderer);
    if (frame.Empty()) return false;
    return frame.SavePng(path);
}

}  // namespace mahjong
