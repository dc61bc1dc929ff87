/*
 * Turns a step of the adventure map into a running game, and passes rewards and progress queries
 * on to the systems that own them. StartLevel first tries to resume the saved board, then looks up
 * the step's configuration, picks a level and hands the finished parameters to the game flow. The
 * linked systems are optional pointers, so each method checks those it uses and does nothing, or
 * answers false, without them.
 */
#include "features/adventure/AdventuresGameplayLogic.h"

#include "base/Log.h"
#include "board/GameData.h"
#include "features/rewards/RewardsHandler.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/flow/GameplayManager.h"

namespace mahjong {

// Gives nothing when either the progression or the step within it is missing. The step is returned
// as a copy, so the caller holds no pointer into the configuration.
std::optional<ProgressionData> AdventuresGameplayLogic::GetProgressionData(const std::string& progressionId,
                                                                           int level) const {
    const LevelsProgressionData* progression =
        _adventureLevelsProgressionConfig.Value().GetData(progressionId);
    const ProgressionData* step = progression ? progression->GetProgressionData(level) : nullptr;
    if (!step) return std::nullopt;
    return *step;
}

GameStartParameters AdventuresGameplayLogic::GetNewGameParameters(
    const std::string& id, int level, const std::string& source, const std::optional<ProgressionData>& step,
    const AdventureProgressionData& progressionData) {
    GameStartParameters parameters(GameType::Adventure, source);
    parameters.id = id;
    parameters.level = level;
    parameters.progressionId = progressionData.id;
    if (!step) return parameters;
    // An id passed in wins; buckets are used only without one. Two draws follow, first a bucket,
    // then a level in it, and an empty bucket leaves the id empty.
    if (parameters.id.empty() && !step->buckets.empty()) {
        const int bucket =
            step->buckets[static_cast<size_t>(_random.Range(0, static_cast<int>(step->buckets.size())))];
        const std::vector<std::string> levels = _levelsReader.GetLevelsInBucket(bucket);
        if (!levels.empty()) {
            parameters.id = LevelsReader::GetId(
                levels[static_cast<size_t>(_random.Range(0, static_cast<int>(levels.size())))]);
        }
    }
    parameters.difficulty = GameData::ParseLevelDifficulty(step->difficulty);
    parameters.objective = GameData::ParseLevelObjective(step->objective);
    parameters.tilesCollectionName = step->collection_name;
    return parameters;
}

void AdventuresGameplayLogic::StartLevel(int level, const AdventureProgressionData& progressionData) {
    if (!_links.gameFlow || !_links.boardManager) return;
    GameplayManager& flow = *_links.gameFlow;
    if (_links.haptics) _links.haptics->MediumImpact();
    // A board of another event's map is never resumed for this one.
    const std::string savedProgression = [&] {
        const GameType previous = _links.boardManager->ActiveGameType();
        // BoardData follows the active game type, so the type is switched just long enough to copy
        // the saved id and then put back.
        _links.boardManager->SwitchGameType(GameType::Adventure);
        std::string id = _links.boardManager->BoardData().ProgressionId;
        _links.boardManager->SwitchGameType(previous);
        return id;
    }();
    const bool sameMap = savedProgression == progressionData.id;
    // Resuming comes before the step lookup, so a saved board can continue even if the
    // configuration no longer holds its step.
    if (sameMap && flow.CanRestoreGame(GameType::Adventure, level, true)) {
        flow.RestoreGame(GameType::Adventure);
        return;
    }
    const std::optional<ProgressionData> step = GetProgressionData(progressionData.id, level);
    if (!step || (step->levels.empty() && step->buckets.empty())) {
        Log::Warning("Adventure level {} of \"{}\" has no step with levels or buckets; it is not started",
                     level, progressionData.id);
        return;
    }
    // Listed levels take precedence over buckets. With none listed the id stays empty, which tells
    // GetNewGameParameters to draw from a bucket.
    std::string id;
    if (!step->levels.empty())
        id = std::to_string(
            step->levels[static_cast<size_t>(_random.Range(0, static_cast<int>(step->levels.size())))]);
    // The same unfinished level with no move left: its layout is dealt again.
    if (sameMap && flow.CanRestoreGame(GameType::Adventure, level, false)) id = flow.BoardData().Id;
    flow.StartGame(GetNewGameParameters(id, level, "adventure", step, progressionData));
}

void AdventuresGameplayLogic::ReceiveRewards(const ItemEntryArray& rewards) {
    if (!_links.rewardsHandler) return;
    _links.rewardsHandler->ShowRewards(RewardViewType::GiftBox, rewards, RewardsMultiplier, RewardsPlacement,
                                       "");
}

// Judges by the board of whichever game type is active now, so a saved adventure board behind
// another game does not count.
bool AdventuresGameplayLogic::IsAdventureGameInProgress() const {
    return _links.boardManager && _links.boardManager->BoardData().IsAdventureGame();
}

bool AdventuresGameplayLogic::HasUnclaimedRewards() const {
    return _links.adventuresSystem && _links.adventuresSystem->HasUnclaimedRewards();
}

}  // namespace mahjong
