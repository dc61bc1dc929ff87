#pragma once
// The in-game tutorials: the first level's two hints, the flower and season boards (only
// those tiles can be tapped until they are gone) and the effect-tiles board (frozen and
// firework tiles first). Runs after the start-of-game popups, every completed move and
// every firework. Its panel state is read by its view.
#include <string>

#include "gameplay/flow/GameplayContext.h"

namespace mahjong {

class GameplayTutorial {
public:
    // Nearer the camera and a little up. The board is drawn orthographically: a tile brought
    // nearer does not grow, and a drop of 270 would put the lowest row under the power-ups
    // bar, where it could not be tapped.
    static constexpr Float3 LiftOffset{0, 40, -1000};
    static constexpr float FirstLevelPanelY = 1040;
    static constexpr float SpecialTilesPanelY = 970;
    static constexpr float EffectTilesPanelY = 1060;

    struct Wiring {
        BoardManager& boardManager;
        InputsHandler& inputsHandler;
        IAnalyticsHandler& analyticsHandler;
        IntVariable& playerLevelVariable;
    };

    explicit GameplayTutorial(Wiring wiring);
    GameplayTutorial(const GameplayTutorial&) = delete;
    GameplayTutorial& operator=(const GameplayTutorial&) = delete;

    void Enable();
    void Disable();

    // One tutorial step for the current board; true while a tutorial shows.
    bool TryShowTutorial();
    // A board was dealt: the effect-tiles board starts with only its tutorial tiles tappable.
    void PrepareForTutorial();

    // The first level hides the top bar.
    bool HidesTopBar() const;
    // The effect-tiles tutorial keeps the power-ups out of the way.
    bool HidesPowerUpsBar() const { return _boardManager.BoardData().TutorialId == "effect_tiles"; }

    bool panelShown = false;
    bool panelHighlighted = false;
    float panelY = 0;
    std::string panelKey;

private:
    bool FirstLevelStep(BoardData& board);
    bool SpecialTilesStep(BoardData& board, TileType type);
    bool EffectTilesStep(BoardData& board);
    void Lift(TileData& tile);
    // Every tile tappable again, offsets and tutorial marks gone, the panel hidden, the
    // board's tutorial over.
    void Release(BoardData& board);

    BoardManager& _boardManager;
    InputsHandler& _inputsHandler;
    IAnalyticsHandler& _analyticsHandler;
    IntVariable& _playerLevelVariable;
    std::vector<Subscription> _subscriptions;
};

}  // namespace mahjong
