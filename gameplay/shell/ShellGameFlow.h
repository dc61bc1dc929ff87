/*
 * Forwards shell requests to the objects in Wiring and keeps no game state of its own, so answers
 * come from those objects at the time of the call.
 */
#pragma once
// The game flow as the app shell uses it, on the real GameplayManager and level catalogue.
#include "app/ui/UIStateBase.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/flow/GameplayManager.h"
#include "gameplay/shell/IShellGameFlow.h"
#include "levels/LevelsReader.h"

namespace mahjong {

class ShellGameFlow final : public IShellGameFlow {
public:
    // The members are references: copying a Wiring copies no objects, and the referenced objects
    // must outlive the ShellGameFlow.
    struct Wiring {
        GameplayManager& gameplayManager;
        const LevelsReader& levelsReader;
        UIStateBase& gameplayState;
        IntVariable& playerLevelVariable;
        IntVariable& debugSeedVariable;
        IntVariable& debugDifficultyVariable;
        BoolVariable& debugReviewLevelsVariable;
    };
    explicit ShellGameFlow(Wiring wiring) : _w(wiring) {}

    void StartProgressionGame(const std::string& source) override;
    void PlayProgression(const std::string& source) override;
    void StartDebugLevel(const std::string& levelId, LevelDifficulty difficulty, int seed) override;
    std::string NeighbourLevelId(const std::string& levelId, bool next) const override;
    std::string CurrentLevelId() const override;
    void WinNow() override;
    // Points at the manager's own board data, so it is not null even before a game starts; the
    // caller does not own it.
    const BoardData* CurrentBoard() const override { return &_w.gameplayManager.BoardData(); }

private:
    Wiring _w;
};

}  // namespace mahjong
