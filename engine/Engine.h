#pragma once
// The engine as one object: clock, dispatcher, frame loop, tasks, tweens, scene, renderer,
// input, audio, haptics, assets, fonts and localization, wired together.
//
// Windowed: Init opens the window; the front end calls Frame() in its own loop (or from the
// browser's animation-frame callback) until QuitRequested(). Headless: no window, the
// software renderer draws into memory, the clock is a FakeClock that scripts advance, and
// the scene is rendered only when a screenshot asks for it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Fonts.h"
#include "engine/FrameLoop.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/TweenManager.h"

namespace mahjong {

struct EngineOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::filesystem::path contentRoot;
    std::string title = "Mahjong";
    std::filesystem::path fontDirectory;  // empty: MAHJONG_FONT_DIR or the system folders
    bool audio = true;                    // headless runs never open a device
    // Headless runs render every frame only when asked (a screenshot always renders).
    bool renderEveryFrame = false;
    // Where the clock starts (UTC seconds) and local time's offset from UTC; unset: the real
    // time and the device's zone in a window, 2026-01-01T00:00:00 at +00:00 headless.
    std::optional<double> startUtcSeconds;
    std::optional<int64_t> utcOffsetSeconds;
};

class Engine {
public:
    // clock: null for the default (a SystemClock, or a FakeClock when headless).
    explicit Engine(EngineOptions options, IClock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the window or the headless surface; false (logged) on failure.
    bool Init();
    // One frame callback: window events, then due updates, then render.
    void Frame();
    // One frame that runs an update. On the fake clock: advance it by 1/60 s and run that
    // frame. On a real clock (a scripted window): sleep until an update is due and run it.
    void StepFrame();
    // Frames until the seconds have passed: at once on the fake clock, in real time otherwise.
    void AdvanceSeconds(double seconds);
    // A press and release at screen pixels, each followed by a StepFrame: what scripts use for
    // a player's tap. Headless the events go to input directly; in a window they are pushed on
    // SDL's event queue as mouse events in window coordinates, so they take the mouse's path.
    void Tap(Vec2 screen);
    // Screen (drawable) pixels to window coordinates, as mouse events carry them; the two
    // differ on high-density screens.
    Vec2 ToWindow(Vec2 screen) const;
    // The clock jumps forward (UTC and realtime): delays, timers and timer variables that
    // expire meanwhile fire on the next frame, once each.
    void JumpClock(double seconds);

    // The player asked to go back (Escape, or the Android back key) since the last call.
    bool TakeBackKey() { return std::exchange(_backPressed, false); }
    // The locales the device prefers, most wanted first: a language code, with the country
    // after a dash when the platform names one ("es", "zh-TW", "en-US"); empty when the
    // platform says nothing.
    static std::vector<std::string> PreferredLocales();

    bool QuitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }
    bool Headless() const { return _options.headless; }
    const EngineOptions& Options() const { return _options; }

    bool Screenshot(const std::string& path);
    void SetScreenSize(int width, int height);

    IClock& Clock() { return *_clock; }
    FakeClock* GetFakeClock() { return _fakeClock; }  // headless only
    Dispatcher& MainDispatcher() { return _dispatcher; }
    TaskRunner& Tasks() { return _tasks; }
    TweenManager& Tweens() { return _tweens; }
    FrameLoop& Loop() { return _loop; }
    Scene& GetScene() { return _scene; }
    Input& GetInput() { return _input; }
    Assets& GetAssets() { return _assets; }
    Fonts& GetFonts() { return _fonts; }
    Localization& GetLocalization() { return _localization; }
    Audio& GetAudio() { return _audio; }
    IHaptics& Haptics() { return _haptics; }
    Renderer& GetRenderer() { return _renderer; }

private:
    void PollEvents();
    // Window events, then the due updates; returns how many updates ran.
    int RunFrame();
    void PushMouseEvent(uint32_t type, Vec2 screen);  // an SDL event type
    // Window points per drawable pixel on each axis: 0.5 on a double-density screen.
    Vec2 WindowPointsPerPixel() const;
    Vec2 ToPixels(float x, float y) const;

    EngineOptions _options;
    std::unique_ptr<IClock> _ownedClock;
    IClock* _clock;
    FakeClock* _fakeClock = nullptr;
    SystemClock* _systemClock = nullptr;
    Dispatcher _dispatcher;
    TaskRunner _tasks;
    TweenManager _tweens;
    FrameLoop _loop;
    Scene _scene;
    Input _input;
    Assets _assets;
    Fonts _fonts;
    Localization _localization;
    Audio _audio;
    LogHaptics _haptics;
    Renderer _renderer;
    bool _quit = false;
    bool _backPressed = false;
    bool _initialised = false;
};

}  // namespace mahjong
