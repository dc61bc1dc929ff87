// The game's own script commands, on top of the engine's and the shell's.
#include "apps/game/Game.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "apps/game/EventScriptCommands.h"

namespace mahjong {

namespace {

// Names as the power-up buttons and the settings toggles carry them ("hint", "sounds").
std::optional<PowerUps> PowerUpByName(const std::string& name) {
    // A linear search by exact, case-sensitive name. An unknown name gives nullopt, which
    // expect-counter reports as a bad argument.
    for (PowerUps powerUp : AllPowerUps)
        if (name == PowerUpName(powerUp)) return powerUp;
    return std::nullopt;
}

// Turns a settings label back into its enum value by trying each in turn; nullopt when none
// matches.
std::optional<Settings> SettingByName(const std::string& name) {
    // The casts rely on the settings being numbered from 0 to kSettingsCount - 1 without gaps.
    for (int i = 0; i < kSettingsCount; ++i)
        if (name == SettingLabelKey(static_cast<Settings>(i))) return static_cast<Settings>(i);
    return std::nullopt;
}

}  // namespace

// Registers the engine's and the shell's commands, the event commands, then the game's own. The
// handlers below share one convention: BadArguments for a malformed call, Fail with code 1 when
// the game is not as expected, Continue on success. They capture this, so the runner must not run
// a script after the game is destroyed.
void Game::RegisterScriptCommands(ScriptRunner& runner) {
    using Result = ScriptRunner::Result;
    AddEngineCommands(runner, _engine);
    _shell.RegisterScriptCommands(runner);
    AddEventScriptCommands(
        runner, _engine, _eventLog,
        [this](const std::string& key) -> std::optional<std::string> {
            // HasKey comes first so that a missing key is told apart from a key that holds an
            // empty string.
            if (!_store->HasKey(key)) return std::nullopt;
            return _store->GetString(key);
        },
        _notifications);
    runner.Register(
        "wait-remote-config",
        [this](const ScriptRunner::Args& a) {
            double limit = 0;
            // The count is tested first, so a[0] is read only when it exists. The same order is
            // kept in the other handlers.
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], limit) || limit < 0 || limit > 600)
                return Result::BadArguments("expected a number of seconds");
            // Real seconds: the answer comes from the network, whatever the game's clock says.
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
            // Frames keep running while the fetch is awaited, with a 2 ms sleep so the loop does
            // not spin. A limit of 0 runs no frame and amounts to a plain check of the present
            // state.
            while (_remote.FetchInFlight() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                _engine.StepFrame();
            }
            // The loop can end for either reason, so the fetch is asked again. The command passes
            // as soon as nothing is in flight, whatever the fetch brought back, and also when none
            // was started.
            if (_remote.FetchInFlight())
                return Result::Fail(
                    1, fmt::format("the remote configuration fetch is still running after {} s", a[0]));
            return Result::Continue();
        },
        "wait-remote-config SECONDS");
    runner.Register(
        "expect-daily",
        [this](const ScriptRunner::Args& a) {
            // A day's state on the calendar (new, started or done), or "selected": the
            // calendar's chosen day.
            if (a.size() != 2 || (a[1] != "new" && a[1] != "started" && a[1] != "done" && a[1] != "selected"))
                return Result::BadArguments("expected a date YYYY-MM-DD and new, started, done or selected");
            DateTime date;
            try {
                // Parse throws on text it cannot read; catching it here turns a typing mistake in
                // a script into a bad-argument message instead of an exception leaving the
                // handler.
                date = DateTime::Parse(a[0]);
            } catch (const std::exception&) {
                return Result::BadArguments(fmt::format("\"{}\" is not a date", a[0]));
            }
            if (a[1] == "selected") {
                // Both dates go through IsoDay, so they are compared in one format and not as the
                // text typed in the script.
                const std::string found = DailyChallengeData::IsoDay(_daily.CurrentDate());
                if (found != DailyChallengeData::IsoDay(date))
                    return Result::Fail(1, fmt::format("expected {} selected, found {}", a[0], found));
                return Result::Continue();
            }
            const PlayedChallenge* played = _daily.Data().GetPlayedChallenge(date);
            // No record for the day means new, a record that is not completed means started, and a
            // completed one means done. These words must match those accepted by the argument
            // check above.
            const char* found = !played ? "new" : played->completed ? "done" : "started";
            if (a[1] != found)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-daily YYYY-MM-DD new|started|done|selected");
    runner.Register(
        "expect-level",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], expected))
                return Result::BadArguments("expected a level number");
            const int found = DisplayedLevel();
            if (found != expected)
                return Result::Fail(1, fmt::format("expected level {}, found level {}", expected, found));
            return Result::Continue();
        },
        "expect-level N");
    runner.Register(
        "tap-tile",
        [this](const ScriptRunner::Args& a) {
            long id = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], id))
                return Result::BadArguments("expected a tile id");
            // TapTile's answer decides the result: false is reported as the tile not being on
            // screen.
            if (!TapTile(static_cast<int32_t>(id)))
                return Result::Fail(1, fmt::format("tile {} is not on screen", id));
            return Result::Continue();
        },
        "tap-tile ID");
    runner.Register(
        "play-hint",
        [this](const ScriptRunner::Args& a) {
            if (!a.empty()) return Result::BadArguments("takes no arguments");
            // Having nothing to play counts as success, here and when no pair is found below. A
            // script can therefore repeat play-hint more often than the board needs without
            // failing.
            if (!BoardShown()) return Result::Continue();
            // Draws on the game's own random source, so playing a hint may move that sequence on
            // for whatever uses it next.
            std::vector<TileData*> pair = _game.boardManager.BoardData().HintMove(true, -1, false, _random);
            if (pair.size() < 2) return Result::Continue();
            // Both ids are copied before the first tap, because a tap can change the board and the
            // TileData pointers should not be relied on afterwards.
            int32_t first = pair[0]->ID(), second = pair[1]->ID();
            TapTile(first);
            TapTile(second);
            return Result::Continue();
        },
        "play-hint");
    runner.Register(
        "expect-tiles-left",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 1 || !ScriptRunner::ParseInt(a[0], expected))
                return Result::BadArguments("expected a number of tiles");
            // Read from the board's data and not from what is drawn, so tiles still being animated
            // have no say in the number.
            int found = _game.boardManager.BoardData().TilesLeft();
            if (found != expected)
                return Result::Fail(1, fmt::format("expected {} tiles left, found {}", expected, found));
            return Result::Continue();
        },
        "expect-tiles-left N");
    runner.Register(
        "expect-counter",
        [this](const ScriptRunner::Args& a) {
            long expected = 0;
            if (a.size() != 2 || !ScriptRunner::ParseInt(a[1], expected))
                return Result::BadArguments("expected a power-up name and a number");
            // The name is looked up after the number has been parsed, so a call with both wrong
            // reports the number first.
            std::optional<PowerUps> powerUp = PowerUpByName(a[0]);
            if (!powerUp) return Result::BadArguments(fmt::format("no power-up \"{}\"", a[0]));
            const int found = _powerUps.handler.GetPowerUpCount(*powerUp);
            if (found != expected)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", expected, a[0], found));
            return Result::Continue();
        },
        "expect-counter NAME N");
    runner.Register(
        "expect-setting",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 2 || (a[1] != "on" && a[1] != "off"))
                return Result::BadArguments("expected a setting name and on or off");
            std::optional<Settings> setting = SettingByName(a[0]);
            if (!setting) return Result::BadArguments(fmt::format("no setting \"{}\"", a[0]));
            // Maps the stored boolean to the script's own words, so one text comparison serves
            // both the check and the failure message.
            const char* found = _core.settingsHandler.GetValue(*setting) ? "on" : "off";
            if (a[1] != found)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-setting NAME on|off");
    runner.Register(
        "ads",
        [this](const ScriptRunner::Args& a) {
            // The parser is called only with exactly one argument; a wrong count and an unknown
            // word both end as an empty mode and share one message.
            std::optional<AdNetworkMode> mode = a.size() == 1 ? ParseAdNetworkMode(a[0]) : std::nullopt;
            if (!mode) return Result::BadArguments("expected fill, no-fill or offline");
            _adsContext.network.SetMode(*mode);
            return Result::Continue();
        },
        "ads fill|no-fill|offline");
    runner.Register(
        "store",
        [this](const ScriptRunner::Args& a) {
            std::optional<StoreMode> mode = a.size() == 1 ? ParseStoreMode(a[0]) : std::nullopt;
            if (!mode) return Result::BadArguments("expected ok, cancel or fail");
            // The mode stays set until another store command or caller changes it, so it covers
            // later purchases too.
            _storeService.SetMode(*mode);
            return Result::Continue();
        },
        "store ok|cancel|fail");
    runner.Register(
        "hold",
        [this](const ScriptRunner::Args& a) {
            double seconds = 0;
            if (a.size() != 2 || !ScriptRunner::ParseDouble(a[1], seconds) || seconds < 0 || seconds > 600)
                return Result::BadArguments("expected a button name and a number of seconds");
            // The position is taken once, before the press. If the button moves or disappears
            // during the hold, the release still lands on the original point.
            const std::optional<Vec2> at = _shell.screens.Buttons().ScreenPosition(a[0]);
            if (!at) return Result::Fail(1, fmt::format("no button \"{}\" on screen", a[0]));
            // Press, hold while the frames run, release where it was pressed.
            _engine.GetInput().PointerDown(0, *at);
            // Converts seconds to whole frames, rounding to the nearest: with a frame of 0.02 s,
            // 0.5 s would give 25 frames. The loop below runs at least one, so a hold of 0 seconds
            // still has a frame between press and release.
            const long frames = std::lround(seconds / FrameLoop::kFrameSeconds);
            for (long i = 0; i < std::max(1L, frames); ++i)
                _engine.StepFrame();
            _engine.GetInput().PointerUp(0, *at);
            // One more frame lets the game handle the release before the script's next command
            // looks at the result.
            _engine.StepFrame();
            return Result::Continue();
        },
        "hold NAME SECONDS");
    runner.Register(
        "expect-grove-picture",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 2 || (a[1] != "loaded" && a[1] != "missing"))
                return Result::BadArguments("expected an expansion id and loaded or missing");
            // Looks at the cached picture only as present or absent; a script that needs it loaded
            // has to give the delivery time first.
            const char* found = _grove.CachedExpansion(a[0]) ? "loaded" : "missing";
            if (a[1] != found)
                return Result::Fail(1, fmt::format("expected {} {}, found {}", a[0], a[1], found));
            return Result::Continue();
        },
        "expect-grove-picture ID loaded|missing");
    runner.Register(
        "grove-zoom",
        [this](const ScriptRunner::Args& a) {
            double size = 0;
            // Zero and negative sizes are refused because a camera needs a positive half height;
            // 100 is the upper limit.
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], size) || size <= 0 || size > 100)
                return Result::BadArguments("expected the camera's half height in grove units");
            _groveScreens.grove.ZoomTo(static_cast<float>(size), 0.3f);
            return Result::Continue();
        },
        "grove-zoom SIZE");
    runner.Register(
        "grove-delivery",
        [this](const ScriptRunner::Args& a) {
            // The grove pictures' delivery: answering, or failing every fetch.
            if (a.size() != 1 || (a[0] != "ok" && a[0] != "fail"))
                return Result::BadArguments("expected ok or fail");
            // Sets a flag that stays until the next grove-delivery, so one "fail" covers every
            // later fetch until "ok" is given.
            _groveDelivery.failing = a[0] == "fail";
            return Result::Continue();
        },
        "grove-delivery ok|fail");
    runner.Register(
        "dump-board",
        [this](const ScriptRunner::Args& a) {
            if (a.size() != 1) return Result::BadArguments("expected a file path");
            // An existing file is replaced, and binary mode keeps the line endings the same on
            // every platform.
            std::ofstream out(a[0], std::ios::binary | std::ios::trunc);
            out << _game.boardManager.BoardData().ToJson(2) << "\n";
            // One check covers opening and writing: a stream that failed to open stays in its
            // failed state through the write and the flush. Flushing here also brings out errors
            // that buffering would otherwise hide until the file closes.
            if (!out.flush()) return Result::Fail(1, fmt::format("could not write {}", a[0]));
            return Result::Continue();
        },
        "dump-board PATH");
}

}  // namespace mahjong
