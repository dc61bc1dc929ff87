#pragma once
// The game fixture with the power-ups and the gameplay screens composed on it, as the
// game's composition root does.
#include <memory>

#include "app/conditions/Condition_IsFirstGame.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "gameplay/doubles/HeadlessFireworksAnimator.h"
#include "gameplay/doubles/InstantRewardedAds.h"
#include "gameplay/hud/HudContext.h"
#include "gameplay/powerups/PowerUpsContext.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {

// A free pair {0, 1} beside a pair {2, 3} stacked on itself: stuck after the first pair, and
// no shuffle can help.
inline constexpr const char* kHopeless = "10008|1|1;2|0;1|2;3||0;4;20|20";
// A row of four A B A B: only the ends are free and they differ, so the board is stuck;
// a shuffle to A B B A frees it.
inline constexpr const char* kStuckRow = "10020|1|1;2|0;2|1;3||0;2;4;6";

struct PowerUpsApp {
    explicit PowerUpsApp(IPreferencesStore& store) : app(store) {}

    void Start() {
        powerUps.Enable();
        hud.Enable();
        app.Start();
        app.frames.Step();
    }

    GameFixture app;
    Inventory inventory{app.dispatcher};
    InstantRewardedAds rewardedAds{app.dispatcher};
    HeadlessFireworksAnimator fireworks;
    StoreService store{app.dispatcher};
    Condition_IsFirstGame firstGame{app.storage};
    PowerUpsContext powerUps{app.platform,
                             app.core,
                             app.game,
                             {inventory, app.analytics, rewardedAds, fireworks,
                              app.initializer.mainInitHandled, [this] { return firstGame.IsValid(); },
                              [this](const std::string& placement, const std::string& source) {
                                  app.analytics.SendPowerUpEvent(placement, source);
                              }}};
    HudContext hud{app.platform,
                   app.core,
                   app.game,
                   powerUps,
                   {store, inventory, app.ads, app.analytics, app.riverRace}};

    PowerUpsHandler& handler() { return powerUps.handler; }
    PowerUpButton& button(PowerUps powerUp) { return *powerUps.barButtons.at(powerUp); }
    InventoryResource& counter(PowerUps powerUp) { return *handler().Resource(powerUp); }
    // Runs frames until the power-up routines are over (at most five seconds).
    void Settle() {
        for (int i = 0; i < 300 && (handler().IsBusy() || !app.board().MatchingTiles().empty() ||
                                    app.core.inputsHandler.HasProcess(BlockerProcesses::ShufflePowerUp));
             ++i)
            app.frames.Step();
        app.frames.Advance(0.5);
    }
};

}  // namespace mahjong::testing
