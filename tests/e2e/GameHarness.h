#pragma once
// The whole game in this process: a headless engine on its fake clock, the game's
// composition on a fresh data folder, and helpers to run frames until the board is dealt.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/storage/SqlitePreferencesStore.h"
#include "apps/game/Game.h"
#include "engine/Engine.h"
#include "tests/app/TempDir.h"

namespace mahjong::testing {

using TempFolder = TempDir;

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
    // Frames until a board is on screen and its deal is over (at most 20 s of game time).
    bool WaitForBoard() {
        for (int i = 0; i < 1200; ++i) {
            engine.StepFrame();
            if (game->Loaded() && game->BoardShown() && !Dealing() && !Board().BoardData().Tiles.empty() &&
                i > 30)
                return true;
        }
        return false;
    }
    // Frames through a deal. `watch` runs once, as soon as the board's tiles have their views
    // and before any of them flies. True when the deal began and ended.
    bool RunDeal(const std::function<void(BoardData&)>& watch) {
        bool watched = false, dealt = false;
        for (int i = 0; i < 1200; ++i) {
            engine.StepFrame();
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

}  // namespace mahjong::testing
