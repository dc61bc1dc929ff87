// One level string, as a line of a level file: the tool's validator, the parse at every
// difficulty, then the deal the board controller builds from it and a little play.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

#include "board/BoardData.h"
#include "board/BucketData.h"
#include "board/EffectTilesParameters.h"
#include "board/GameStartParameters.h"
#include "board/LevelData.h"
#include "board/TilesCollectionsDefinition.h"
#include "fuzz/BoardExercise.h"
#include "fuzz/FuzzCommon.h"
#include "levels/ContentCheck.h"

using namespace mahjong;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    DefaultRandom random(fuzz::SeedOf(text));
    CheckLevelString(text);

    const auto dealt = static_cast<LevelDifficulty>(random.Range(0, 5));
    std::optional<LevelData> level;
    for (int d = static_cast<int>(LevelDifficulty::Unknown); d <= static_cast<int>(LevelDifficulty::VeryHard);
         ++d) {
        std::optional<LevelData> parsed = LevelData::TryParse(text, static_cast<LevelDifficulty>(d), random);
        if (parsed) {
            parsed->Width();
            parsed->Height();
        }
        if (static_cast<LevelDifficulty>(d) == dealt) level = std::move(parsed);
    }
    if (!level) return 0;
    if (!fuzz::DealIsAffordable(*level)) return 0;

    // Configured as the catalogue does for a level without a progression entry, with
    // effects as the shipped parameters and a bucket with frozen tiles ask for them.
    level->InitializeConfigs(level->IsDynamicLevel() ? LevelType::Generated : LevelType::Specific, 0);
    EffectTilesParameters parameters;
    parameters.memory_tiles_weights = {60, 30, 10};
    parameters.target_tiles_weights = {50, 50};
    parameters.floating_items_weights = {100};
    BucketData bucket;
    bucket.FrozenTiles = random.Range(0, 6);
    level->InitializeEffectTiles(nullptr, &parameters, &bucket, random);
    level->MemoryTilesCount = random.Range(0, 4);
    level->FireworkPairsCount = random.Range(0, 3);
    level->TargetPairsCount = random.Range(0, 3);
    level->FloatingItemsCount = random.Range(0, 3);

    constexpr GameType kGameTypes[] = {GameType::Progression, GameType::Daily, GameType::Adventure};
    const GameType gameType = kGameTypes[random.Range(0, 3)];
    BoardData board;
    board.Initialize(GameStartParameters(gameType, "fuzz"));
    board.Id = level->Id();
    std::vector<TileDataSimplified> forceTiles;
    if (board.IsDailyChallengeGame()) forceTiles.emplace_back(TileType::DailyChallenge, 1);
    try {
        board.Initialize(*level, forceTiles, random);
        board.InitializeTileSets(board.TilesCollectionName, TilesCollectionsDefinition{}, random);
        board.InitializeAdventureTiles(*level);
    } catch (const std::exception&) {
        // The board controller logs a deal that fails and shows nothing.
        return 0;
    }
    fuzz::CheckSavedFormRoundTrip(board);
    fuzz::PlayBoard(board, random, 8);
    return 0;
}
