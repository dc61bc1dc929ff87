// The level catalogue and the records that steer it. One input holds several texts, each
// after a line "%%": the bucket table, the lines of a level file (the file of every bucket
// of the table), the hand-made levels, then the remote records levels_progression,
// levels_progression_variations, tiles_schemes, effect_tiles_parameters,
// tiles_collections_definition and tiles_collections_progression. The catalogue answers
// what the game flow asks at the start of progression, daily and adventure games, and the
// board controller deals the level it gives.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Dispatcher.h"
#include "board/BoardData.h"
#include "board/GameStartParameters.h"
#include "board/Text.h"
#include "fuzz/BoardExercise.h"
#include "fuzz/FuzzCommon.h"
#include "levels/LevelsContent.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"

using namespace mahjong;

namespace {

enum Section : std::size_t {
    Buckets,
    LevelFile,
    Specific,
    Progression,
    Variations,
    Schemes,
    EffectParameters,
    Collections,
    CollectionsProgression,
    SectionCount
};

// The content as LevelsContent::Load reads it, with the one level file standing for every
// file the bucket table names.
LevelsContent MakeContent(const std::vector<std::string>& sections) {
    LevelsContent content;
    content.root = "fuzz";
    try {
        content.buckets = FromJsonText<std::vector<BucketData>>(sections[Buckets]);
    } catch (const std::exception&) {
        // Load logs the table as a problem and goes on without buckets.
    }
    const std::vector<std::string> lines = SplitLevelLines(sections[LevelFile]);
    for (const BucketData& bucket : content.buckets) {
        const LevelFamily family = GetBucketFamily(bucket.Id);
        auto& files = content.families[static_cast<std::size_t>(family)];
        const std::string name = fmt::format("{}x{}", bucket.GridSize.x, bucket.GridSize.y);
        bool present = false;
        for (const LevelTextFile& file : files)
            present = present || file.name == name;
        if (!present) {
            files.push_back({name, fmt::format("levels/{}/{}.txt", LevelFamilyFolder(family), name), lines});
        }
    }
    content.specific.path = LevelsContent::SpecificPath;
    content.specific.lines = SplitLevelLines(sections[Specific]);
    return content;
}

// What BoardManager::InitializeBoard does with a level.
void Deal(BoardData& board, LevelData& level, const TilesCollectionsProgression& collectionsProgression,
          const TilesCollectionsDefinition& collections, IRandom& random) {
    if (!fuzz::DealIsAffordable(level)) return;
    std::vector<TileDataSimplified> forceTiles;
    if (board.IsDailyChallengeGame()) forceTiles.emplace_back(TileType::DailyChallenge, 1);
    try {
        board.Initialize(level, forceTiles, random);
        if (board.IsProgressionGame())
            board.TilesCollectionName = collectionsProgression.GetTilesCollectionName(board.Level + 1);
        board.InitializeTileSets(board.TilesCollectionName, collections, random);
        board.InitializeAdventureTiles(level);
    } catch (const std::exception&) {
        return;  // logged by the controller; nothing is shown
    }
    fuzz::CheckSavedFormRoundTrip(board);
    fuzz::PlayBoard(board, random, 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    std::vector<std::string> sections = fuzz::SplitSections(text);
    sections.resize(SectionCount);
    DefaultRandom random(fuzz::SeedOf(text));

    Dispatcher dispatcher;
    IntVariable playerLevel(dispatcher, "PlayerData_PlayerLevel", 0);
    RecordVariable<LevelsProgressionData> progression(dispatcher, LevelsConfigKeys::LevelsProgression);
    RecordVariable<LevelsProgressionVariationsData> variations(dispatcher,
                                                               LevelsConfigKeys::LevelsProgressionVariations);
    RecordVariable<TilesSchemes> schemes(dispatcher, LevelsConfigKeys::TilesSchemes);
    RecordVariable<EffectTilesParameters> effects(dispatcher, LevelsConfigKeys::EffectTilesParameters);
    RecordVariable<TilesCollectionsDefinition> collections(dispatcher,
                                                           LevelsConfigKeys::TilesCollectionsDefinition);
    RecordVariable<TilesCollectionsProgression> collectionsProgression(
        dispatcher, LevelsConfigKeys::TilesCollectionsProgression);
    progression.Serialized_Load(sections[Progression]);
    variations.Serialized_Load(sections[Variations]);
    schemes.Serialized_Load(sections[Schemes]);
    effects.Serialized_Load(sections[EffectParameters]);
    collections.Serialized_Load(sections[Collections]);
    collectionsProgression.Serialized_Load(sections[CollectionsProgression]);

    LevelsReader reader(MakeContent(sections), playerLevel, progression, variations, schemes, effects,
                        random);
    reader.CountLevels();
    const std::vector<int32_t> bucketIds = reader.Content().BucketIds();
    std::string firstId;
    for (int32_t bucket : bucketIds) {
        const std::vector<std::string> levels = reader.GetLevelsInBucket(bucket);
        if (!levels.empty() && firstId.empty()) firstId = LevelsReader::GetId(levels.front());
    }
    if (firstId.empty() && !reader.GetSpecificLevels().empty())
        firstId = LevelsReader::GetId(reader.GetSpecificLevels().front());
    const int32_t firstNumber = ParseInt32(firstId).value_or(0);
    reader.GetLevelId(firstNumber, true);
    reader.GetLevelId(firstNumber, false);

    // A progression game at a drawn player level: the catalogue's own choice, then the
    // first level by id.
    playerLevel.Value(random.Range(0, 40));
    reader.GetLevelDifficultyLabel(playerLevel.Value() + 1);
    for (const std::string& id : {std::string(), firstId}) {
        BoardData board;
        board.Initialize(GameStartParameters(GameType::Progression, "fuzz"));
        board.Level = playerLevel.Value();
        if (std::optional<LevelData> level = reader.GetCurrentLevelData(id))
            Deal(board, *level, collectionsProgression.Value(), collections.Value(), random);
    }
    // A daily game and an adventure game of the first level.
    {
        BoardData board;
        board.Initialize(GameStartParameters(GameType::Daily, "fuzz"));
        board.Id = firstId;
        if (std::optional<LevelData> level = reader.GetLevelData(firstId, -1, LevelDifficulty::Medium))
            Deal(board, *level, collectionsProgression.Value(), collections.Value(), random);
    }
    {
        BoardData board;
        board.Initialize(GameStartParameters(GameType::Adventure, "fuzz"));
        board.Id = firstId;
        board.Level = random.Range(1, 30);
        if (!variations.Value().data.empty())
            board.ProgressionId = variations.Value().data.front().variation_id;
        if (std::optional<LevelData> level = reader.GetLevelData(board))
            Deal(board, *level, collectionsProgression.Value(), collections.Value(), random);
    }
    dispatcher.Drain();
    return 0;
}
