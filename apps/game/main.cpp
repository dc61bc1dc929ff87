// The game's front end: the game in a window, or headless on a fake clock driven by a
// script; a script also runs in the window, on the real clock, with its taps sent through
// SDL's event queue. --demo shows the engine demo scene instead.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "apps/game/ClockArguments.h"
#include "apps/game/Demo.h"
#include "apps/game/Game.h"
#include "apps/game/TestHook.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/platform/MainLoop.h"
#include "gameplay/screens/ScreenButtons.h"

using namespace mahjong;

namespace {

// Reads a size such as 540x960 and accepts 16 to 8192 pixels each way; anything else gives
// nullopt.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion is there to catch trailing text: "540x960" fills three values and
    // passes, "540x960p" fills four and "540x" only two, and both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return std::nullopt;
    return std::make_pair(w, h);
}

// $XDG_DATA_HOME/mahjong, else ~/.local/share/mahjong, else a folder beside the working one.
std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty is treated like an unset one; otherwise the path would
    // become relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "mahjong";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mahjong";
    return "mahjong-data";
}

// The engine's frame loop: a desktop loop, or the page's animation frames in a browser,
// where the call never returns and what main made lives on.
void RunWindowed(Engine& engine, Game* game) {
    // game is null for the demo, where a back key is still taken from the engine but goes nowhere.
    // The reference and the pointer are captured for the whole loop, so both objects must live as
    // long as it runs.
    RunMainLoop(engine, [&engine, game] {
        if (engine.TakeBackKey() && game) game->OnBackKey();
    });
}

// Runs frames until the condition holds or the seconds (of the engine's clock) have passed.
bool FramesUntil(Engine& engine, double seconds, const std::function<bool()>& condition) {
    // The condition is tested before the first frame, so a limit of 0 passes if it already holds.
    // A request to quit also ends the wait.
    const double end = engine.Clock().RealtimeSeconds() + seconds;
    while (!condition() && engine.Clock().RealtimeSeconds() < end && !engine.QuitRequested())
        engine.StepFrame();
    // Asked once more, because the last frame may have fulfilled it just as the time ran out. A
    // false result can also mean quitting, so the callers look at QuitRequested before they report
    // a failure.
    return condition();
}

// Commands for driving the game on the real clock and from outside the script (a test
// clicking with xdotool): waiting for a screen or a button to come up, and where a button is
// in window coordinates.
void AddFrontEndCommands(ScriptRunner& runner, Engine& engine, Game& game) {
    using Result = ScriptRunner::Result;
    // Shared argument check of the two wait commands: a name, then 0 to 3600 seconds written to
    // the out parameter. It is captured by copy, since the handlers outlive this function.
    auto parse = [](const ScriptRunner::Args& a, double& seconds) {
        return a.size() == 2 && ScriptRunner::ParseDouble(a[1], seconds) && seconds >= 0 && seconds <= 3600;
    };
    runner.Register(
        "print-button",
        [&engine, &game](const ScriptRunner::Args& a) {
            if (a.size() != 1) return Result::BadArguments("expected a button name");
            auto at = game.Shell().Buttons().ScreenPosition(a[0]);
            if (!at) return Result::Fail(1, fmt::format("no button \"{}\" on screen", a[0]));
            Vec2 window = engine.ToWindow(*at);
            // Rounded to whole numbers for tools that click on pixels. std::endl flushes, so a
            // test reading through a pipe gets the line at once and not when the buffer fills.
            std::cout << std::lround(window.x) << " " << std::lround(window.y) << std::endl;
            return Result::Continue();
        },
        "print-button NAME");
    runner.Register(
        "wait-screen",
        [&engine, &game, parse](const ScriptRunner::Args& a) {
            double limit = 0;
            if (!parse(a, limit))
                return Result::BadArguments("expected a screen name and a number of seconds");
            // Looks up the state at each call, so the wait sees changes and the failure message
            // names the screen shown at the end. With no state it says "none", which a script can
            // also wait for.
            auto current = [&game] {
                const UIStateBase* state = game.Core().uiSystem.currentState();
                return state ? state->Name() : std::string("none");
            };
            bool shown = FramesUntil(engine, limit, [&] { return current() == a[0]; });
            // A window closed during the wait ends the script with code 0, not as a failed
            // expectation.
            if (engine.QuitRequested()) return Result::Quit(0);
            if (!shown)
                return Result::Fail(
                    1, fmt::format("expected screen {} within {} s, found {}", a[0], a[1], current()));
            return Result::Continue();
        },
        "wait-screen NAME SECONDS");
    runner.Register(
        "wait-button",
        [&engine, &game, parse](const ScriptRunner::Args& a) {
            double limit = 0;
            if (!parse(a, limit))
                return Result::BadArguments("expected a button name and a number of seconds");
            const ScreenButtons& buttons = game.Shell().Buttons();
            // A button under the touch blocker cannot be tapped yet.
            bool shown = FramesUntil(engine, limit, [&] {
                return buttons.ScreenPosition(a[0]).has_value() && !engine.GetInput().Blocked();
            });
            if (engine.QuitRequested()) return Result::Quit(0);
            // The message lists the reachable buttons, which helps to tell a misspelt name from a
            // screen that has not come up.
            if (!shown)
                return Result::Fail(1, fmt::format("no button \"{}\" on screen within {} s (buttons: {})",
                                                   a[0], a[1], fmt::join(buttons.ReachableNames(), ", ")));
            return Result::Continue();
        },
        "wait-button NAME SECONDS");
}

}  // namespace

// Checks the options before the engine is built, so a wrong value ends the program without opening
// a window. Exit codes are 2 for bad arguments, 1 when the engine does not start, and otherwise
// the script's result or 0.
int main(int argc, char** argv) {
    CLI::App app{"Mahjong solitaire"};
    bool demo = false, headless = false, debug = false;
    std::string script, size = "540x960", content = MAHJONG_CONTENT_DIR, dataDir, adsMode = "fill";
    app.add_flag("--demo", demo, "Show the engine demo scene");
    app.add_flag("--headless", headless, "No window: software rendering on a fake clock");
    app.add_flag("--debug", debug, "A test device: the test tools are open");
    app.add_option("--script", script,
                   "Script, headless or in the window: wait S, tap X Y, press NAME, back, tap-tile ID, "
                   "play-hint, screenshot PATH, expect-screen NAME, wait-screen NAME S, wait-button NAME S, "
                   "print-button NAME, expect-counter NAME N, expect-setting NAME on|off, dump-board PATH, "
                   "expect-level N, expect-tiles-left N, advance-clock S, expect-event NAME [P=V ...], "
                   "dump-state KEY PATH, ads fill|no-fill|offline, store ok|cancel|fail, quit");
    app.add_option("--size", size, "Screen size WxH in pixels");
    app.add_option("--content", content, "Content folder");
    app.add_option("--data-dir", dataDir, "Folder of the saved state");
    app.add_option("--ads", adsMode, "The simulated ad network: fill, no-fill or offline");
    std::string storeMode = "ok";
    app.add_option("--store", storeMode, "How purchases on the simulated store end: ok, cancel or fail");
    std::string now, utcOffset;
    GameRunOptions run;
    app.add_option("--now", now, "Start the clock at this local time, YYYY-MM-DDTHH:MM:SS");
    app.add_option("--utc-offset", utcOffset,
                   "Local time's offset from UTC, +HH:MM (default +00:00 with --now)");
    // This option and the two remote ones write straight into run, which is handed to the game
    // below; run has to exist before the parse.
    app.add_option("--events-log", run.eventsLogPath, "Append every reported event to FILE as JSON lines");
    app.add_option("--remote-config", run.remoteConfigUrl, "Fetch remote configuration from this URL");
    app.add_option("--remote-config-timeout", run.remoteConfigTimeoutSeconds,
                   "Seconds a remote configuration fetch may take (default: the content setting's)")
        ->check(CLI::Range(0.05, 120.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help, with exit code 0. app.exit prints the text and returns the
        // code; every other code is folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    const std::optional<AdNetworkMode> ads = ParseAdNetworkMode(adsMode);
    if (!ads) {
        std::cerr << "--ads: expected fill, no-fill or offline\n";
        return 2;
    }
    const std::optional<StoreMode> store = ParseStoreMode(storeMode);
    if (!store) {
        std::cerr << "--store: expected ok, cancel or fail\n";
        return 2;
    }
    auto screen = ParseSize(size);
    if (!screen) {
        std::cerr << "--size: expected WxH, for example 540x960\n";
        return 2;
    }
    EngineOptions options;
    // Giving either option sets the offset, with 0 when only --now is present. The --now branch
    // below relies on this when it dereferences utcOffsetSeconds.
    if (!utcOffset.empty() || !now.empty()) {
        std::optional<int64_t> offset =
            utcOffset.empty() ? std::optional<int64_t>(0) : ParseUtcOffset(utcOffset);
        if (!offset) {
            std::cerr << "--utc-offset: expected +HH:MM or -HH:MM, for example +02:00\n";
            return 2;
        }
        options.utcOffsetSeconds = *offset;
    }
    if (!now.empty()) {
        std::optional<int64_t> local = ParseLocalDateTime(now);
        if (!local) {
            std::cerr
                << "--now: expected a local time YYYY-MM-DDTHH:MM:SS, for example 2026-03-07T09:00:00\n";
            return 2;
        }
        // UTC is local time minus the offset: 09:00 at +02:00 is 32400 - 7200 = 25200 seconds into
        // the day, or 07:00 UTC.
        options.startUtcSeconds = static_cast<double>(*local - *options.utcOffsetSeconds);
    }
    options.headless = headless;
    options.width = screen->first;
    options.height = screen->second;
    options.contentRoot = content;
    // Declared before the demo and the game, which are built on it, so that it is destroyed after
    // them.
    Engine engine(options);
    if (!engine.Init()) return 1;
    ScriptRunner runner;
    // Only one of the two is filled, and only after Init has succeeded; the optionals put off
    // construction until then.
    std::optional<Demo> demoScene;
    std::optional<Game> game;
    if (demo) {
        demoScene.emplace(engine);
        demoScene->Start();
        AddEngineCommands(runner, engine);
    } else {
        game.emplace(engine, dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir), debug, run);
        // The modes are set before Start, so anything the game does with ads or purchases while
        // starting already meets the chosen behaviour.
        game->Ads().network.SetMode(*ads);
        game->Store().SetMode(*store);
        game->Start();
        InstallTestHook(engine, *game);
        // Commands that look at screens or the board need a game, so the demo gets the engine's
        // commands alone.
        game->RegisterScriptCommands(runner);
        AddFrontEndCommands(runner, engine, *game);
    }

    // Without a script the window runs until it is closed. A script, even in a window, takes the
    // path below and drives the frames itself.
    if (!headless && script.empty()) {
        RunWindowed(engine, game ? &*game : nullptr);
        return 0;
    }
    // Headless, or a scripted window: the script's waits run the frames.
    engine.StepFrame();
    // Headless without a script runs a single frame and ends with 0, a quick check that the
    // program starts.
    if (script.empty()) return 0;
    // The script's result becomes the exit code. Its messages go to the error stream, which keeps
    // standard output free for what commands such as print-button write.
    return runner.RunFile(script, std::cerr);
}
