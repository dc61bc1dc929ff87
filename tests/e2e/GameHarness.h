#pragma once
// The whole game in this process: a headless engine on its fake clock, the game's
// composition on a fresh data folder, and helpers to run frames until the board is dealt.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/storage/SqlitePreferencesStore.h"
#include "apps/game/Game.h"
#include "engine/Engine.h"
#include "tests/app/TempDir.h"

namespace mahjong::testing {

using TempFolder = TempDir;

// The whole file, bytes as they are; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saved state written before the game starts, as a player's earlier run would have left it.
inline void SaveBeforeStart(const std::filesystem::path& dataDir, const std::string& key,
                            const std::string& value) {
    auto store = OpenPreferencesStore(dataDir.string());
    store->SetString("usePlayerPrefs", "true");
    store->SetString(key, value);
    store->Save();
}

inline EngineOptions HeadlessOptions(int width = 540, int height = 960) {
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    options.contentRoot = MAHJONG_CONTENT_DIR;
    return options;
}

class GameHarness {
public:
    explicit GameHarness(const std::filesystem::path& dataDir, int width = 540, int height = 960)
        : engine(HeadlessOptions(width, height)) {
        if (!engine.Init()) return;
        game = std::make_unique<Game>(engine, dataDir);
        game->Start();
    }

    bool Dealing() const { return game->Core().inputsHandler.HasProcess(BlockerProcesses::Shuffle); }
    bool OnHome() const { return game->Core().uiSystem.IsCurrent(game->Core().homeState); }
    // A press and release at the reachable button of that name; false when there is none.
    bool Press(const std::string& name) {
        auto at = game->Shell().Buttons().ScreenPosition(name);
        if (!at) return false;
        engine.GetInput().PointerDown(0, *at);
        engine.StepFrame();
        engine.GetInput().PointerUp(0, *at);
        engine.StepFrame();
        return true;
    }
    // Frames until the loading screen has given way (at most 20 s of game time).
    bool WaitForLoaded() {
        for (int i = 0; i < 1200 && !game->Loaded(); ++i)
            engine.StepFrame();
        return game->Loaded();
    }
    // Frames until a board is on screen and its deal is over (at most 20 s of game time); the
    // home screen's play button is pressed on the way.
    bool WaitForBoard() {
        for (int i = 0; i < 1200; ++i) {
            engine.StepFrame();
            if (game->Loaded() && OnHome()) Press("play");
            if (game->Loaded() && game->BoardShown() && !Dealing() && !Board().BoardData().Tiles.empty() &&
                i > 30)
                return true;
        }
        return false;
    }
    // Frames through a deal, from home's play button on. `watch` runs once, as soon as the
    // board's tiles have their views and before any of them flies. True when the deal began
    // and ended.
    bool RunDeal(const std::function<void(BoardData&)>& watch) {
        bool watched = false, dealt = false;
        for (int i = 0; i < 1200; ++i) {
            engine.StepFrame();
            if (game->Loaded() && OnHome()) Press("play");
            if (!watched && !Data().Tiles.empty() && View().FindTileView(0)) {
                watched = true;
                watch(Data());
            }
            dealt = dealt || Dealing();
            if (watched && dealt && !Dealing()) return true;
        }
        return false;
    }
    void Seconds(double s) { engine.AdvanceSeconds(s); }
    BoardManager& Board() { return game->Board(); }
    BoardData& Data() { return game->Board().BoardData(); }
    UIView_Board& View() { return game->BoardView(); }
    UIView_Tile* TileView(int32_t id) { return View().FindTileView(id); }

    Engine engine;
    std::unique_ptr<Game> game;
};

// The game binary run headless on the folder's "data" with a script of these lines; the
// content folder is the shipped one unless given; `extraArgs` go on the command line as they are.
struct GameRun {
    int exitCode = -1;
    std::string errors;
};

inline GameRun RunGame(const TempFolder& folder, const std::vector<std::string>& lines,
                       const std::string& name, const std::string& contentDir = MAHJONG_CONTENT_DIR,
                       const std::string& extraArgs = "") {
    std::string script = folder.File(name + ".txt");
    {
        std::ofstream out(script);
        for (const auto& line : lines)
            out << line << "\n";
    }
    std::string errors = folder.File(name + ".err");
    std::string command = std::string(MAHJONG_GAME_BINARY) + " --headless --data-dir '" +
                          folder.File("data") + "' --content '" + contentDir + "' --script '" + script +
                          "' " + extraArgs + " 2>'" + errors + "'";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadTextFile(errors);
    return run;
}

}  // namespace mahjong::testing
