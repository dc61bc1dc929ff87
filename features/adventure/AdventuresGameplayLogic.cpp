#include "features/adventure/AdventuresGameplayLogic.h"

#include "board/GameData.h"

namespace mahjong {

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

}  // namespace mahjong
