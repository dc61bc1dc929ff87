/*
 * Wires the engine's parts to one clock and drives them frame by frame. In a window, a frame
 * drains SDL's event queue into the input and the quit and back flags, then the loop's Tick runs
 * due updates and the render callback; headless frames skip the queue. Pointer positions reach the
 * input in drawable pixels, so mouse coordinates are converted on the way in and scripted taps on
 * the way out. StepFrame, AdvanceSeconds and Tap build on RunFrame, advancing a fake clock or
 * sleeping on a real one. Init comes before the first frame, since it sets up the render target.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/Log.h"
#include "engine/SdlInternal.h"

namespace mahjong {

namespace {
// Returns null when the caller supplies a clock: _ownedClock then stays empty and the caller's
// clock must outlive the engine.
std::unique_ptr<IClock> MakeClock(bool headless, IClock* given) {
    if (given) return nullptr;
    if (headless) return std::make_unique<FakeClock>();
    return std::make_unique<SystemClock>();
}
// Waits of a millisecond or less, and negative ones, return at once, so the calling loop simply
// polls again.
void SleepSeconds(double seconds) {
    if (seconds > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

// Members are initialised in the header's declaration order, whatever the order here. _ownedClock
// must precede _clock, which may point into it, and _clock must precede the parts that take a
// reference to it. A supplied clock that is neither a FakeClock nor a SystemClock leaves both
// typed pointers null; the start options and JumpClock then have no effect.
Engine::Engine(EngineOptions options, IClock* clock)
    : _options(std::move(options)),
      _ownedClock(MakeClock(_options.headless, clock)),
      _clock(clock ? clock : _ownedClock.get()),
      _fakeClock(dynamic_cast<FakeClock*>(_clock)),
      _systemClock(dynamic_cast<SystemClock*>(_clock)),
      _tasks(*_clock),
      _loop(*_clock, _dispatcher, _tasks, _tweens),
      _input(_scene, *_clock),
      _assets(_options.contentRoot),
      _fonts(FontLocator(_options.fontDirectory)),
      _localization(&_assets),
      _audio(_assets, *_clock),
      _renderer(_fonts, _clock) {
    if (_fakeClock) {
        if (_options.startUtcSeconds) _fakeClock->SetUtc(*_options.startUtcSeconds);
        if (_options.utcOffsetSeconds) _fakeClock->SetLocalOffset(*_options.utcOffsetSeconds);
    } else if (_systemClock) {
        if (_options.startUtcSeconds) _systemClock->SetUtc(*_options.startUtcSeconds);
        if (_options.utcOffsetSeconds) _systemClock->SetLocalOffset(*_options.utcOffsetSeconds);
    }
    _scene.SetScreenSize(_options.width, _options.height);
    // Fallback faces marked kByLanguage depend on the fonts' current language, so it has to follow
    // each language load.
    _localization.onLoaded = [this](const std::string& language) { _fonts.SetLanguage(language); };
    _loop.SetInputPhase([this] { _input.Update(); });
    // The loop calls this in headless runs too; without renderEveryFrame it draws nothing, and
    // Screenshot renders on its own.
    _loop.SetRender([this] {
        if (!_options.headless || _options.renderEveryFrame) _renderer.Render(_scene);
    });
}

Engine::~Engine() {
    // Tasks and tweens may hold nodes and callbacks into the scene: stop them first.
    _tasks.CancelAll();
    // _scene is declared after _tasks and _tweens, so it is destroyed before them; leftovers would
    // outlive the nodes they point to.
    _tweens.KillAll();
}

// A repeated call after success does nothing. A failure leaves _initialised false, so a later call
// tries again.
bool Engine::Init() {
    if (_initialised) return true;
    bool ok = _options.headless ? _renderer.InitHeadless(_options.width, _options.height)
                                : _renderer.InitWindow(_options.title, _options.width, _options.height);
    if (!ok) return false;
    // The drawable can differ from the requested size: a 540 by 960 window on a double-density
    // screen gives a 1080 by 1920 scene. A zero size keeps the requested one.
    if (!_options.headless) {
        int w = 0, h = 0;
        _renderer.OutputSize(w, h);
        if (w > 0 && h > 0) _scene.SetScreenSize(w, h);
    }
    _audio.Init(_options.audio && !_options.headless);
    _initialised = true;
    return true;
}

// With a window 540 points wide and a scene 1080 pixels wide, x is 0.5. The fallback of 1 for
// missing or zero sizes also keeps ToPixels from dividing by zero.
Vec2 Engine::WindowPointsPerPixel() const {
    if (!_renderer.Windowed()) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl::Window(_renderer), &ww, &wh);
    if (ww <= 0 || wh <= 0 || _scene.ScreenWidth() <= 0 || _scene.ScreenHeight() <= 0) return {1, 1};
    return {static_cast<float>(ww) / static_cast<float>(_scene.ScreenWidth()),
            static_cast<float>(wh) / static_cast<float>(_scene.ScreenHeight())};
}

Vec2 Engine::ToPixels(float x, float y) const {
    // Mouse coordinates are in window points; the scene works in drawable pixels.
    Vec2 scale = WindowPointsPerPixel();
    // At a scale of 0.5, a mouse x of 100 becomes pixel 200.
    return {x / scale.x, y / scale.y};
}

Vec2 Engine::ToWindow(Vec2 screen) const {
    Vec2 scale = WindowPointsPerPixel();
    return {screen.x * scale.x, screen.y * scale.y};
}

void Engine::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding the key counts as one request. The flag
                // stays set until TakeBackKey reads it.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    _backPressed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    _renderer.OutputSize(w, h);
                    if (w > 0 && h > 0) _scene.SetScreenSize(w, h);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report touches as mouse events, marked SDL_TOUCH_MOUSEID. Fingers
                // have their own cases below, so accepting these would count a touch twice.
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
                // The scroll position is taken from SDL's current mouse state, in window points
                // like the other mouse coordinates.
                SDL_GetMouseState(&mx, &my);
                _input.Scroll(e.wheel.preciseY, ToPixels(static_cast<float>(mx), static_cast<float>(my)));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Keeping 30 bits and adding 1 gives ids from 1 to 2^30, which fit an int and
                // never collide with the mouse's pointer 0.
                int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + 1;
                // SDL gives finger positions as fractions of the window, so they scale straight to
                // pixels without ToPixels: 0.5 on a 1080-pixel width is 540.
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

int Engine::RunFrame() {
    // Events go first so that an update run by this Tick already sees them.
    if (_renderer.Windowed()) PollEvents();
    return _loop.Tick();
}

void Engine::Frame() {
    RunFrame();
}

void Engine::StepFrame() {
    if (_fakeClock) {
        _fakeClock->Advance(FrameLoop::kFrameSeconds);
        Frame();
        return;
    }
    // A frame that polls events but runs no update would leave injected events unapplied.
    do {
        // RunFrame can return 0 when the sleep ends slightly early; the loop then waits again. A
        // quit request ends it even without an update.
        SleepSeconds(_loop.SecondsUntilNextUpdate());
    } while (RunFrame() == 0 && !_quit);
}

void Engine::AdvanceSeconds(double seconds) {
    if (_fakeClock) {
        // Rounding absorbs floating-point error: 0.5 s gives 30 frames of 1/60 s, while 0.005 s
        // gives none.
        long frames = std::lround(seconds / FrameLoop::kFrameSeconds);
        for (long i = 0; i < frames && !_quit; ++i)
            StepFrame();
        return;
    }
    // On a real clock at least one frame runs, even for zero seconds, unless quit is already set.
    // Sleeps are capped by the time left, so the end is not overshot by a wait for the next
    // update.
    const double end = _clock->RealtimeSeconds() + seconds;
    while (!_quit) {
        RunFrame();
        double left = end - _clock->RealtimeSeconds();
        if (left <= 0) break;
        SleepSeconds(std::min(left, _loop.SecondsUntilNextUpdate()));
    }
}

void Engine::JumpClock(double seconds) {
    if (seconds <= 0) return;
    if (_fakeClock) {
        _fakeClock->Advance(seconds);
    } else if (_systemClock) {
        _systemClock->Advance(seconds);
    }
}

// PollEvents later converts the position back to pixels. Event coordinates are whole points, so a
// pixel may shift slightly: at a scale of 0.5, x 101 becomes 50.5, rounds to 51 and returns as
// 102.
void Engine::PushMouseEvent(uint32_t type, Vec2 screen) {
    Vec2 at = ToWindow(screen);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.timestamp = SDL_GetTicks();
        e.motion.windowID = SDL_GetWindowID(sdl::Window(_renderer));
        e.motion.which = 0;
        e.motion.state = 0;
        e.motion.x = static_cast<Sint32>(std::lround(at.x));
        e.motion.y = static_cast<Sint32>(std::lround(at.y));
    } else {
        e.button.timestamp = SDL_GetTicks();
        e.button.windowID = SDL_GetWindowID(sdl::Window(_renderer));
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(at.x));
        e.button.y = static_cast<Sint32>(std::lround(at.y));
    }
    if (SDL_PushEvent(&e) < 0) Log::Warning("Could not queue a mouse event: {}", SDL_GetError());
}

void Engine::Tap(Vec2 screen) {
    // Without a window nothing polls SDL's queue, so the input is called directly, using the
    // mouse's pointer 0. The step between the calls lets an update see the press before the
    // release.
    if (!_renderer.Windowed()) {
        _input.PointerDown(0, screen);
        StepFrame();
        _input.PointerUp(0, screen);
        StepFrame();
        return;
    }
    // Each StepFrame polls SDL's queue and runs an update, so the press is applied before the
    // release is queued, as with a real mouse.
    PushMouseEvent(SDL_MOUSEMOTION, screen);
    PushMouseEvent(SDL_MOUSEBUTTONDOWN, screen);
    StepFrame();
    PushMouseEvent(SDL_MOUSEBUTTONUP, screen);
    StepFrame();
}

bool Engine::Screenshot(const std::string& path) {
    return _renderer.SaveScreenshot(_scene, path);
}

void Engine::SetScreenSize(int width, int height) {
    _options.width = width;
    _options.height = height;
    // Only the headless surface is resized here; a window keeps its size, and its next size event
    // sets the scene from the drawable again.
    if (_renderer.Headless()) _renderer.ResizeHeadless(width, height);
    _scene.SetScreenSize(width, height);
}

std::vector<std::string> Engine::PreferredLocales() {
    std::vector<std::string> names;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return names;
    // SDL ends the array with an entry whose language is null. The strings are copied into tags,
    // so the array can be freed after the loop.
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string tag = l->language;
        if (l->country != nullptr && *l->country != '\0') tag = tag + "-" + l->country;
        names.push_back(std::move(tag));
    }
    SDL_free(locales);
    return names;
}

}  // namespace mahjong
