/*
 * Splits a level string into seed, faces, match lists and tile positions, and stores the
 * configuration that goes with them. The constructor cuts out the id and bucket and keeps the raw
 * text; ParseLevelData later reads that text into local lists, checks them against one another and
 * then replaces the members. TryParse runs both steps and turns a format error into an empty
 * result. Configuration belongs after parsing, because ParseLevelData calls Clear, which wipes the
 * scheme, collection name and progression id.
 */
#include "board/LevelData.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "base/Random.h"
#include "board/GameData.h"
#include "board/Text.h"

namespace mahjong {

namespace {

constexpr char kFieldSeparator = '|';
constexpr char kSeedSeparator = ',';
constexpr char kEntrySeparator = ';';
constexpr int32_t kEffectUnit = 100000;
constexpr int32_t kDrawnSeedEnd = 99999;  // drawn seeds are 0..99998

// Unknown has no key here, and ParseLevelData relies on that to leave tiles without an effect out
// of the effect lists.
std::map<TileEffect, std::vector<GridPos>> EmptyEffectPositions() {
    return {{TileEffect::Frozen, {}},
            {TileEffect::Memory, {}},
            {TileEffect::Firework, {}},
            {TileEffect::Target, {}},
            {TileEffect::FloatingItem, {}}};
}

// Positions count half tiles and a tile is two of them wide, so a largest x of 14 gives 14 * 0.5 +
// 1 = 8 whole tiles. The count starts at 0, so empty columns before the first tile are included.
float Extent(const std::vector<GridPos>& positions, int32_t GridPos::*axis) {
    if (positions.empty()) return 0.0f;
    int32_t largest = positions.front().*axis;
    for (const GridPos& p : positions)
        largest = std::max(largest, p.*axis);
    return static_cast<float>(largest) * 0.5f + 1.0f;
}

}  // namespace

LevelData::LevelData(std::string data, LevelDifficulty difficulty) : Difficulty(difficulty) {
    Clear();
    std::size_t separator = data.find(kFieldSeparator);
    if (separator == std::string::npos) {
        throw LevelFormatError("level string has no \"|\" separator, so it has no level id");
    }
    _id = std::string(TrimWhite(std::string_view(data).substr(0, separator)));
    // The last four characters are the number within the bucket text's id: "120003" gives bucket
    // 12. An id of four characters or fewer keeps bucket 0.
    if (_id.size() > 4) {
        std::string_view bucketText = std::string_view(_id).substr(0, _id.size() - 4);
        std::optional<int32_t> bucket = ParseInt32(bucketText);
        if (!bucket) {
            throw LevelFormatError(
                fmt::format("level id \"{}\": bucket part \"{}\" is not an integer", _id, bucketText));
        }
        _bucket = *bucket;
    }
    _rawData = std::move(data);
}

// Only LevelFormatError becomes an empty result; other exceptions pass through to the caller.
// *error is written on failure alone, so a success leaves its old text in place.
std::optional<LevelData> LevelData::TryParse(std::string_view text, LevelDifficulty difficulty,
                                             IRandom& random, std::string* error) {
    try {
        LevelData level{std::string(text), difficulty};
        level.ParseLevelData(random);
        return level;
    } catch (const LevelFormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

float LevelData::Width() const {
    return Extent(TilePositions, &GridPos::X);
}

float LevelData::Height() const {
    return Extent(TilePositions, &GridPos::Y);
}

// Seed, Difficulty, Objective, Type, the effect counts and weights, the id and the raw text
// survive, so a cleared record can be parsed again.
void LevelData::Clear() {
    TilesScheme = 0;
    TilesInScheme.clear();
    Tiles.clear();
    TilePositions.clear();
    MatchIndexes.clear();
    TilesCollectionName.clear();
    ProgressionId.clear();
    EffectTilePositions = EmptyEffectPositions();
}

// Code 301204 leaves 1204 after the remainder, so y is 12 and x is 4, and its effect digit 3
// becomes enumeration value 2. A digit above 5 yields Unknown, yet the position is still valid for
// the caller.
GridPos LevelData::DecodePosition(int32_t code, int32_t layer, TileEffect* effect) {
    int32_t e = code % kEffectUnit;
    GridPos position{e % 100, (e / 100) % 100, layer};
    if (effect) {
        *effect = TileEffect::Unknown;
        if (code >= kEffectUnit || code <= -kEffectUnit) {
            int32_t number = code / kEffectUnit - 1;
            if (number >= static_cast<int32_t>(TileEffect::Frozen) &&
                number <= static_cast<int32_t>(TileEffect::FloatingItem)) {
                *effect = static_cast<TileEffect>(number);
            }
        }
    }
    return position;
}

void LevelData::ParseLevelData(IRandom& random) {
    const std::vector<std::string_view> fields = SplitText(_rawData, kFieldSeparator);
    // Always throws, so the code after a failed check may dereference its optional without testing
    // again.
    auto fail = [&](const std::string& problem) {
        throw LevelFormatError(fmt::format("level \"{}\": {}", _id, problem));
    };

    // Seed of the requested difficulty; -1 or a missing entry asks for a drawn one.
    // Only the entry in use has to be an integer.
    const std::vector<std::string_view> seeds = SplitText(fields[1], kSeedSeparator);
    // The numeric value of the difficulty is the index into the seed list; a value outside the
    // list leaves the seed unset, which leads to a draw.
    const int32_t seedIndex = static_cast<int32_t>(Difficulty);
    std::optional<int32_t> seed;
    if (seedIndex >= 0 && seedIndex < static_cast<int32_t>(seeds.size())) {
        seed = ParseInt32(seeds[seedIndex]);
        if (!seed) {
            fail(fmt::format("seed entry {} of field 1 is not an integer: \"{}\"", seedIndex,
                             seeds[seedIndex]));
        }
    }
    // The draw comes before the remaining checks, so random has moved on even when a later field
    // makes the parse fail.
    if (!seed || *seed == -1) seed = random.Range(0, kDrawnSeedEnd);

    if (fields.size() < 3) fail(fmt::format("has {} fields, a level needs at least 3", fields.size()));
    std::vector<TileDataSimplified> tiles;
    // Entries that are not integers are skipped and do not count as faces: "1;x;30" gives two
    // faces, so the match lists are fields 3 and 4 and the layers start at field 5. With no faces
    // MatchIndexes ends up empty, which makes the level dynamic.
    for (std::string_view entry : SplitText(fields[2], kEntrySeparator)) {
        if (std::optional<int32_t> number = ParseInt32(entry))
            tiles.push_back(GameData::GetTileDataById(*number));
    }

    const std::size_t firstLayerField = 3 + tiles.size();
    // Equality is allowed and means a level without layer fields. The earlier minimum of three
    // fields keeps the subtraction in the message from wrapping below zero.
    if (fields.size() < firstLayerField) {
        fail(fmt::format("has {} faces but only {} match lists", tiles.size(), fields.size() - 3));
    }
    std::vector<std::vector<int32_t>> matchIndexes;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<std::string_view> entries = SplitText(fields[3 + i], kEntrySeparator);
        std::vector<int32_t> indexes;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::optional<int32_t> index = ParseInt32(entries[k]);
            if (!index) {
                fail(fmt::format("entry {} of match list {} (field {}) is not an integer: \"{}\"", k, i,
                                 3 + i, entries[k]));
            }
            indexes.push_back(*index);
        }
        matchIndexes.push_back(std::move(indexes));
    }

    std::vector<GridPos> positions;
    std::map<TileEffect, std::vector<GridPos>> effectPositions = EmptyEffectPositions();
    std::unordered_map<GridPos, std::size_t, GridPosHash> seen;
    for (std::size_t f = firstLayerField; f < fields.size(); ++f) {
        // The layer comes from the field's place, so a field that yields no tiles still uses up a
        // layer number.
        const auto layer = static_cast<int32_t>(f - firstLayerField);
        for (std::string_view entry : SplitText(fields[f], kEntrySeparator)) {
            std::optional<int32_t> code = ParseInt32(entry);
            // A skipped entry takes no place in positions, so match list indexes count just the
            // codes that were read.
            if (!code) continue;
            TileEffect effect = TileEffect::Unknown;
            GridPos position = DecodePosition(*code, layer, &effect);
            // Two tiles on one grid position would hide one another and break every
            // lookup by position.
            if (!seen.emplace(position, positions.size()).second) {
                fail(fmt::format(
                    "position code {} in layer field {} puts a second tile on x {}, y {}, layer {}", *code, f,
                    position.X, position.Y, position.Layer));
            }
            positions.push_back(position);
            auto list = effectPositions.find(effect);
            if (list != effectPositions.end()) list->second.push_back(position);
        }
    }

    // A match list entry names the tile at that index of the position list.
    for (std::size_t i = 0; i < matchIndexes.size(); ++i) {
        for (int32_t index : matchIndexes[i]) {
            if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) {
                fail(fmt::format("match list {} names position {}, but the level has {} positions", i, index,
                                 positions.size()));
            }
        }
    }

    // The checks are done, so the old contents may go. Clear must run before the assignments, or
    // it would empty the new lists.
    Clear();
    Seed = *seed;
    Tiles = std::move(tiles);
    MatchIndexes = std::move(matchIndexes);
    TilePositions = std::move(positions);
    EffectTilePositions = std::move(effectPositions);
}

// The scheme number is stored but does not select faces: TilesInScheme receives the same 42 faces
// for any number.
void LevelData::InitializeConfigs(LevelType levelType, int32_t tilesScheme) {
    TilesScheme = tilesScheme;
    TilesInScheme = GameData::GetAllTiles();
    Type = levelType;
}

// The shorter overload sets type, scheme and faces; the strings are taken by value and moved into
// the record.
void LevelData::InitializeConfigs(LevelType levelType, int32_t tilesScheme, std::string progressionId,
                                  LevelObjective levelObjective, std::string tilesCollectionName) {
    InitializeConfigs(levelType, tilesScheme);
    TilesCollectionName = std::move(tilesCollectionName);
    ProgressionId = std::move(progressionId);
    Objective = levelObjective;
}

}  // namespace mahjong
