#pragma once
// The level record: a level string split into its id, seed, faces, groups of positions
// that share a face, tile positions and effect positions, plus the configuration that
// the level catalogue or the caller gives it before it goes to the board.
//
// Level string: fields separated by "|":
//   0        level id (trimmed)
//   1        seeds by difficulty, ","-separated; -1 asks for a drawn seed
//   2        face numbers (1 = Dot 1 .. 42 = Season 4), ";"-separated; T = faces read
//   3..3+T-1 match list of each face: indexes into the position list, ";"-separated
//   3+T..    one field per layer (layer 0 first) of position codes, ";"-separated
// Position code d = effect digit * 100000 + y * 100 + x (the 10^4 digit is ignored);
// effect digit 1..5 stands for Frozen .. FloatingItem.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardEnums.h"
#include "board/Geometry.h"
#include "board/TileDataSimplified.h"

namespace mahjong {

class IRandom;
struct BucketData;
struct EffectTilesParameters;
struct ProgressionData;
struct TilesSchemes;

// A text that cannot be a level. The message names the field and entry at fault.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelData {
public:
    // Keeps the whole string and cuts out the id and bucket; parses nothing else.
    // Throws LevelFormatError when the text has no "|" or the bucket part of the id
    // (all but its last four characters) is not an integer.
    LevelData(std::string data, LevelDifficulty difficulty);

    // Constructs and parses in one go; none (with the reason in *error) when the text
    // cannot be a level.
    static std::optional<LevelData> TryParse(std::string_view text, LevelDifficulty difficulty,
                                             IRandom& random, std::string* error = nullptr);

    int32_t Bucket() const { return _bucket; }
    const std::string& Id() const { return _id; }
    const std::string& RawData() const { return _rawData; }

    // Board extent in whole tiles: largest x (y) * 0.5 + 1; 0 for a level without tiles.
    float Width() const;
    float Height() const;
    // Dynamic levels get their faces from a generated winnable deal.
    bool IsDynamicLevel() const { return MatchIndexes.empty() || Type == LevelType::Generated; }

    void Clear();
    // Parses the raw string into the lists and the seed. A drawn seed comes from random.
    // Throws LevelFormatError when the used seed entry or a match-list entry is not an
    // integer, when there are fewer fields than the faces need, when a match list points
    // past the positions, or when two tiles share a grid position. The record is not
    // changed when it throws.
    void ParseLevelData(IRandom& random);

    // Type and scheme; the scheme's faces are the whole catalogue (weights 0).
    void InitializeConfigs(LevelType levelType, int32_t tilesScheme);
    void InitializeConfigs(LevelType levelType, int32_t tilesScheme, std::string progressionId,
                           LevelObjective levelObjective, std::string tilesCollectionName);
    // From a progression entry: its scheme id with the scheme's weighted faces (none for an
    // unknown scheme), level type, tutorial and free-tile highlight. Objective is kept.
    void InitializeConfigs(const ProgressionData& progressionData, const TilesSchemes& tilesSchemes);
    // The effect counts and layer weights of a dynamic level (others are left as they
    // are), from whichever of the three is given: counts drawn from the entry's ranges,
    // the parameters' weights, the bucket's frozen tiles.
    void InitializeEffectTiles(const ProgressionData* progressionData,
                               const EffectTilesParameters* effectTilesParameters, const BucketData* bucketData,
                               IRandom& random);

    int32_t Seed = 0;
    LevelDifficulty Difficulty = LevelDifficulty::VeryEasy;
    LevelObjective Objective = LevelObjective::unknown;
    LevelType Type = LevelType::Specific;
    std::string TutorialId;
    bool ForceHighlightFreeTile = false;
    int32_t FrozenTilesCount = 0;
    int32_t MemoryTilesCount = 0;
    std::vector<int32_t> MemoryTilesWeights;  // top layer first
    int32_t FireworkPairsCount = 0;
    int32_t TargetPairsCount = 0;
    std::vector<int32_t> TargetTilesWeights;
    int32_t FloatingItemsCount = 0;
    std::vector<int32_t> FloatingItemsWeights;
    std::vector<TileDataSimplified> Tiles;  // face i goes with match list i
    std::vector<GridPos> TilePositions;     // all positions, layer field by layer field
    // One entry (possibly empty) for each effect Frozen .. FloatingItem; none for Unknown.
    std::map<TileEffect, std::vector<GridPos>> EffectTilePositions;
    std::vector<std::vector<int32_t>> MatchIndexes;
    std::string ProgressionId;
    int32_t TilesScheme = 0;
    std::string TilesCollectionName;
    std::vector<TileDataSimplified> TilesInScheme;

    // Decodes a position code of the given layer; the effect is Unknown unless the code
    // carries an effect digit of 1..5.
    static GridPos DecodePosition(int32_t code, int32_t layer, TileEffect* effect = nullptr);

private:
    int32_t _bucket = 0;
    std::string _id;
    std::string _rawData;
};

}  // namespace mahjong
