#pragma once
// The game's composition root: every handler, variable, event and screen state is created
// here once, in dependency order, and wired by reference. The engine drives it: the app's
// per-frame updaters tick in an update hook, the board's layout follows the screen in a
// late hook.
//
// Until the home screen exists the game goes straight into play once the systems and the
// themes are ready: the saved progression board when it can be resumed, else the player's
// current level. A won board leads on to the next level after a short pause.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core/FrameUpdaters.h"
#include "app/storage/IPreferencesStore.h"
#include "app/storage/StorageSystem.h"
#include "app/storage/TessalyGameData.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "base/Random.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "features/adventure/AdventuresGameplayLogic.h"
#include "features/daily/DailyChallengeHandler.h"
#include "features/grove/HarmonyGroveHandler.h"
#include "features/wisdom/WisdomChallengeHandler.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/themes/ThemesHandler.h"
#include "gameplay/views/TileAnimationsHandler.h"
#include "gameplay/views/UIView_Board.h"
#include "monetization/ads/AdsDisplayHandler.h"
#include "monetization/analytics/AnalyticsHandler.h"
#include "monetization/noads/NoAdsHandler.h"
#include "services/events/AdventuresSystem.h"
#include "services/events/RiverRaceSystem.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace mahjong {

// Sound cues by name, played as audio/sfx/<cue>.
class EngineSoundPlayer final : public ISoundPlayer {
public:
    explicit EngineSoundPlayer(Audio& audio) : _audio(audio) {}
    void PlaySound(const std::string& cue) override { _audio.Play({"sfx/" + cue, 0.05f, 1}); }

private:
    Audio& _audio;
};

// Keys of the saved theme choices.
namespace ThemeKeys {
inline constexpr const char* TileFaceId = "Themes_TileFaceId";
inline constexpr const char* BackgroundId = "Themes_BackgroundId";
}  // namespace ThemeKeys

class Game {
public:
    static constexpr double NextLevelDelaySeconds = 2.0;

    // dataDir: where the saved state lives (created when missing).
    Game(Engine& engine, const std::filesystem::path& dataDir);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Enables everything and starts the systems; play begins once they and the themes are ready.
    void Start();
    // The loading has finished and a board was asked for.
    bool Loaded() const { return _loaded; }

    // wait, tap, screenshot and quit from the engine, plus the game's commands.
    void RegisterScriptCommands(ScriptRunner& runner);

    BoardManager& Board() { return _game.boardManager; }
    GameplayManager& Flow() { return _game.gameplayManager; }
    UIView_Board& BoardView() { return _boardView; }
    ThemesHandler& Themes() { return _themes; }
    GameplayCore& Core() { return _core; }
    // The board is on screen and the deal is over: taps can reach it.
    bool BoardShown() const;

private:
    static RemoteConfigService::Options RemoteOptions(const std::string& contentRoot,
                                                      const std::filesystem::path& dataDir,
                                                      IPreferencesStore* cache);
    Task<> Loading();
    void StartProgression();
    void OnStateChanged(UIStateBase* state, bool isPopup);
    void FollowScreen();
    // Taps a tile of the board through the input path; false when it is not on screen.
    bool TapTile(int32_t id);

    Engine& _engine;
    std::unique_ptr<IPreferencesStore> _store;
    FrameUpdaters _updaters;
    RemoteConfigService _remote;
    DefaultRandom _random;
    EngineSoundPlayer _sounds;
    GameplayPlatform _platform;
    TessalyAutoInitializer _initializer;
    GameplayCore _core;

    WisdomChallengeHandler _wisdom;
    DailyChallengeVariable_Configurable _dailyConfig;
    DailyChallengeHandler _daily;
    HarmonyGroveHandler _grove;
    AdventuresGameplayLogic _adventures;
    AdsDisplayHandler _ads;
    NoAdsHandler _noAds;
    AnalyticsHandler _analytics;
    RiverRaceSystem _riverRace;
    AdventuresSystem _adventuresSystem;

    IntVariable _tileFaceIdVariable;
    IntVariable _backgroundIdVariable;
    ThemesHandler _themes;
    TileViewContext _viewContext;
    UIView_Board _boardView;
    TileAnimationsHandler _animations;
    GameplayContext _game;

    TessalyGameData _gameData;
    StorageSystem _storage;

    Task<> _loading;
    Task<> _nextLevel;
    bool _loaded = false;
    int _lateHook = 0;
    int _updateHook = 0;
    Vec2 _screen;
};

}  // namespace mahjong
