#include "engine/Engine.h"

#include <cmath>

#include "base/Log.h"

namespace mahjong {

namespace {
std::unique_ptr<IClock> MakeClock(bool headless, IClock* given) {
    if (given) return nullptr;
    if (headless) return std::make_unique<FakeClock>();
    return std::make_unique<SystemClock>();
}
}  // namespace

Engine::Engine(EngineOptions options, IClock* clock)
    : _options(std::move(options)),
      _ownedClock(MakeClock(_options.headless, clock)),
      _clock(clock ? clock : _ownedClock.get()),
      _fakeClock(dynamic_cast<FakeClock*>(_clock)),
      _tasks(*_clock),
      _loop(*_clock, _dispatcher, _tasks, _tweens),
      _input(_scene, *_clock),
      _assets(_options.contentRoot),
      _fonts(FontLocator(_options.fontDirectory)),
      _localization(&_assets),
      _audio(_assets, *_clock),
      _renderer(_fonts) {
    _scene.SetScreenSize(_options.width, _options.height);
    _loop.SetInputPhase([this] { _input.Update(); });
    _loop.SetRender([this] {
        if (!_options.headless || _options.renderEveryFrame) _renderer.Render(_scene);
    });
}

Engine::~Engine() {
    // Tasks and tweens may hold nodes and callbacks into the scene: stop them first.
    _tasks.CancelAll();
    _tweens.KillAll();
}

bool Engine::Init() {
    if (_initialised) return true;
    bool ok = _options.headless ? _renderer.InitHeadless(_options.width, _options.height)
                                : _renderer.InitWindow(_options.title, _options.width, _options.height);
    if (!ok) return false;
    if (!_options.headless) {
        int w = 0, h = 0;
        _renderer.OutputSize(w, h);
        if (w > 0 && h > 0) _scene.SetScreenSize(w, h);
    }
    _audio.Init(_options.audio && !_options.headless);
    _initialised = true;
    return true;
}

Vec2 Engine::ToPixels(float x, float y) const {
    // Mouse coordinates are in window points; the scene works in drawable pixels.
    if (!_renderer.Window()) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_renderer.Window(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(_scene.ScreenWidth()) / static_cast<float>(ww),
            y * static_cast<float>(_scene.ScreenHeight()) / static_cast<float>(wh)};
}

void Engine::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    _renderer.OutputSize(w, h);
                    if (w > 0 && h > 0) _scene.SetScreenSize(w, h);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    _input.PointerDown(
                        0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    _input.PointerUp(
                        0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    _input.PointerMove(
                        0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                _input.Scroll(e.wheel.preciseY, ToPixels(static_cast<float>(mx), static_cast<float>(my)));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + 1;
                Vec2 p{e.tfinger.x * static_cast<float>(_scene.ScreenWidth()),
                       e.tfinger.y * static_cast<float>(_scene.ScreenHeight())};
                if (e.type == SDL_FINGERDOWN)
                    _input.PointerDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    _input.PointerMove(id, p);
                else
                    _input.PointerUp(id, p);
                break;
            }
            default:
                break;
        }
    }
}

void Engine::Frame() {
    if (_renderer.Window()) PollEvents();
    _loop.Tick();
}

void Engine::StepFrame() {
    if (_fakeClock) _fakeClock->Advance(FrameLoop::kFrameSeconds);
    Frame();
}

void Engine::AdvanceSeconds(double seconds) {
    long frames = std::lround(seconds / FrameLoop::kFrameSeconds);
    for (long i = 0; i < frames && !_quit; ++i)
        StepFrame();
}

bool Engine::Screenshot(const std::string& path) {
    return _renderer.SaveScreenshot(_scene, path);
}

void Engine::SetScreenSize(int width, int height) {
    _options.width = width;
    _options.height = height;
    if (_renderer.Headless()) _renderer.ResizeHeadless(width, height);
    _scene.SetScreenSize(width, height);
}

}  // namespace mahjong
