#pragma once
// The complete state of one deal: the game it belongs to, every tile, the moves made, a
// recorded winning sequence, power-up usage and bookkeeping for the game flow. A plain
// record with rule methods and no knowledge of views. Its fields, in declaration order,
// are also its saved JSON form.
//
// The rule operations live in separate files by concern: BoardData.cpp (record, copy,
// reset, derived properties, lookups), BoardDataDeal.cpp (building a deal),
// BoardDataFreedom.cpp (the freedom rule), BoardDataEffects.cpp (effect tiles),
// BoardDataWinnable.cpp (generated deals), BoardDataJson.cpp (saved form).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardEnums.h"
#include "board/GameStartParameters.h"
#include "board/Geometry.h"
#include "board/MoveData.h"
#include "board/TileData.h"
#include "board/TileDataSimplified.h"
#include "board/TileSetData.h"

namespace mahjong {

class IRandom;
class LevelData;

class BoardData {
public:
    // An empty record: Seed -1, everything else at its type default, lists empty.
    BoardData() = default;
    // Deep copy for simulations. Tiles go through the tile simulation copy (no
    // subscribers, side/top flags cleared); GameRestored and TimeSpent are not copied.
    BoardData(const BoardData& boardData);
    BoardData(BoardData&&) noexcept = default;
    BoardData& operator=(BoardData&&) noexcept = default;
    // Not the same as the copy constructor's partial copy; write board = BoardData(other).
    BoardData& operator=(const BoardData&) = delete;

    // Saved fields, in saved order.
    std::string Id;
    int32_t Seed = -1;  // -1 = none
    int32_t Level = 0;
    mahjong::GameType GameType = mahjong::GameType::Progression;
    LevelDifficulty Difficulty = LevelDifficulty::VeryEasy;
    LevelObjective Objective = LevelObjective::unknown;
    std::string TutorialId;
    int32_t Attempt = 0;
    std::vector<TileData> Tiles;  // on the board and in stock; a tile's id is its index at the deal
    std::string ProgressionId;
    int32_t TilesScheme = 0;  // -1 after Reset = none
    std::string TilesCollectionName;
    std::vector<TileSetData> TilesSets;
    std::vector<MoveData> Moves;          // oldest first
    std::vector<MoveData> WinnableMoves;  // a sequence that clears the deal; may be empty
    Float2 GridSize;                      // board extent in whole tiles
    bool GameStarted = false;
    bool GameCanceled = false;
    bool GameRestored = false;
    bool RewardsClaimed = false;
    bool ForceHighlightFreeTile = false;
    std::vector<int32_t> PowerUpsUsage;  // uses per power-up, indexed by its value
    int32_t StuckTotal = 0;
    int32_t TimeSpent = 0;          // seconds
    int64_t GameSaveTimestamp = 0;  // seconds since 1970-01-01 00:00 UTC

    // Geometry shared by every board; a whole tile is two grid units wide.
    static constexpr float TileScale = 66.0f;
    static constexpr Float3 TileBaseSize{1.2f, 1.6f, 0.8f};
    static constexpr Float3 TileSize = TileBaseSize * TileScale;
    static constexpr Float3 TileSpacing{2.0f, 2.0f, -107.6f};

    // Derived properties, computed on each call, in Tiles order.
    std::vector<TileData*> BoardTiles();
    std::vector<const TileData*> BoardTiles() const;
    std::vector<TileData*> StockTiles();
    std::vector<const TileData*> StockTiles() const;
    // On the board, FreezeValue > 0 and TopFree.
    std::vector<TileData*> FrozenTiles();
    std::vector<const TileData*> FrozenTiles() const;
    std::vector<TileData*> AdventureTiles();
    std::vector<const TileData*> AdventureTiles() const;
    std::vector<TileData*> HighlightedTiles();
    std::vector<const TileData*> HighlightedTiles() const;
    // The first tile in stock of type WisdomChallenge, or null.
    TileData* WisdomChallengeTile();
    const TileData* WisdomChallengeTile() const;
    bool HasAnyTileOnBoard() const;
    // No tile on the board, or an adventure game with no adventure tile left on it.
    bool GameFinished() const;
    int32_t TilesLeft() const;
    int32_t TilesCollected() const;
    int32_t PairsTotal() const;
    int32_t PairsLeft() const;
    int32_t PairsCollected() const;
    // Highest layer among the board tiles; 0 on an empty board (callers check first).
    int32_t MaxLayer() const;
    bool IsProgressionGame() const { return GameType == mahjong::GameType::Progression; }
    bool IsDailyChallengeGame() const { return GameType == mahjong::GameType::Daily; }
    bool IsAdventureGame() const { return GameType == mahjong::GameType::Adventure; }
    // Id is an integer in [6000000, 8000000): a level of buckets 600 to 799.
    bool IsAdventureBucket() const;

    // The first tile with that id / at that grid position, or null.
    TileData* GetTile(int32_t id);
    const TileData* GetTile(int32_t id) const;
    TileData* GetTile(const GridPos& position);
    const TileData* GetTile(const GridPos& position) const;

    // Back to the state of a new game; Id, Level, GameType, Difficulty, TutorialId,
    // Attempt, ProgressionId and GameSaveTimestamp are kept.
    void Reset();
    // Reset, then take the game's identity from the start request.
    void Initialize(const GameStartParameters& parameters);
    // Builds the deal of a level: tiles with their faces, freedom and effects. forceTiles
    // lists faces that must appear as a pair (may be empty). A dynamic level is rewritten
    // in place with the faces and groups of its generated deal.
    void Initialize(LevelData& level, const std::vector<TileDataSimplified>& forceTiles, IRandom& random);

    // The freedom rule: recomputes TopFree, LeftFree, RightFree and IsInteractable of
    // every board tile, with only board tiles as blockers.
    void CheckInteractableTiles();
    // Neighbour queries of the freedom rule over any set of tiles, in grid units.
    // Same layer + offset, another id, rows overlapping (|dy| <= 1).
    static std::vector<TileData*> GetPossibleBlockers(const std::vector<TileData*>& tiles,
                                                      const TileData& tile, int32_t offset);
    // Same layer, one whole tile to the left or right (x - 2 or x + 2), rows overlapping.
    static std::vector<TileData*> GetTileSideBlockers(const std::vector<TileData*>& tiles,
                                                      const TileData& tile);
    // The tiles of the lowest layer above the tile (up to maxLayer) that overlap it by
    // at least half a tile both ways; empty when none does.
    static std::vector<TileData*> GetTileTopBlockers(const std::vector<TileData*>& tiles,
                                                     const TileData& tile, int32_t maxLayer);

    // Builds the tiles and the winnable deal of a dynamic level and rewrites the level's
    // faces and match lists from it.
    void InitializeDynamicData(LevelData& level, IRandom& random);
    // Places the effects of a new deal (step 5 of building a deal).
    void InitializeEffectTiles(const LevelData& level, IRandom& random);

    // The saved form. indent < 0 writes compact text.
    std::string ToJson(int indent = -1) const;
    // Reads a saved form into a fresh record; members that are absent keep their
    // defaults, unknown members are ignored. None (with the reason in *error) for text
    // that is not JSON, not an object, or has a member of the wrong type or range.
    static std::optional<BoardData> FromJson(std::string_view text, std::string* error = nullptr);

private:
    void InitializeTiles(LevelData& level, const std::vector<TileDataSimplified>& forceTiles,
                         IRandom& random);
};

}  // namespace mahjong
