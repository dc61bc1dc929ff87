#pragma once
// The complete state of one deal: the game it belongs to, every tile, the moves made, a
// recorded winning sequence, power-up usage and bookkeeping for the game flow. A plain
// record with rule methods and no knowledge of views. Its fields, in declaration order,
// are also its saved JSON form.
//
// The rule operations live in separate files by concern: BoardData.cpp (record, copy,
// reset, derived properties, lookups), BoardDataDeal.cpp (building a deal),
// BoardDataFreedom.cpp (the freedom rule), BoardDataEffects.cpp (effect tiles),
// BoardDataWinnable.cpp (generated deals), BoardDataJson.cpp (saved form),
// BoardDataMoves.cpp (matching, hints, moves, power-up counts), BoardDataShuffle.cpp
// (shuffles), BoardDataFreedomGrid.cpp (the freedom rule on an occupancy grid).
//
// The rule operations give exactly the results of the rules written as plain scans over
// all tiles (same flags, same lists in the same order, same draws from the random
// sources); they only find them faster.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardEnums.h"
#include "board/GameStartParameters.h"
#include "board/Geometry.h"
#include "board/MoveData.h"
#include "board/PowerUps.h"
#include "board/RulesWorkspace.h"
#include "board/TileData.h"
#include "board/TileDataSimplified.h"
#include "board/TileFeedbackType.h"
#include "board/TileSetData.h"

namespace mahjong {

class IRandom;
class LevelData;
struct TilesCollectionsDefinition;

// Two tiles that match, as the pair lists give them (first tile first in list order).
using TilePair = std::array<TileData*, 2>;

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

    // Matching, hints and moves. Unseeded choices draw from random, the engine generator;
    // seeded ones use MahjongExtensions::RandomBySeed.
    //
    // The tiles form a legal match: none is a floating item, all have the first tile's
    // type, and all its value too unless the type is Flower, Season or DailyChallenge.
    // An empty list does not match. Freedom, freezing and face-down state are not tested.
    static bool CanMatchTiles(const std::vector<TileData*>& tiles);
    static bool CanMatchTiles(const TileData& a, const TileData& b);
    // Every matching pair among the free tiles (board tiles that are interactable and not
    // floating items), ordered by first tile, then second, in Tiles order.
    std::vector<TilePair> AllCombinations();
    // Every matching pair among the given tiles, ordered by their positions in the list.
    static std::vector<TilePair> AllCombinations(const std::vector<TileData*>& tiles);
    // A pair to suggest or to play; empty when there is none. With useWinnableMoves, the
    // first recorded winnable move whose tiles are all playable (interactable, on the
    // board, FreezeValue 0, not floating, not memory unless allowMemoryEffects), in the
    // move's id order. Otherwise one free pair: on adventure boards with more than one
    // tile above layer 1 preferably a pair above layer 1, preferably without a memory tile
    // unless allowMemoryEffects, picked with the seeded choice (seed >= 0) or uniformly
    // with random (seed < 0).
    std::vector<TileData*> HintMove(bool useWinnableMoves, int32_t seed, bool allowMemoryEffects,
                                    IRandom& random);
    // A free pair exists (HintMove(false, -1, false, random) is not empty; it draws).
    bool HasAnyMoves(IRandom& random);
    // The tiles leave the board (merged, not highlighted, face up, no longer adventure
    // tiles). Unless all of them are floating items, every frozen tile that was top-free
    // before this removal loses one freeze point. Freedom is then recomputed.
    void MoveTilesToStock(const std::vector<TileData*>& tiles);
    // Undo: the tiles return to the board (not merged, not highlighted); freedom is
    // recomputed. Faces, face-up state and freeze counts are left as they are.
    void MoveTilesToBoard(const std::vector<TileData*>& tiles);
    // LockedTop unless all tiles are top-free, then LockedSide unless all are side-free.
    static std::vector<TileFeedbackType> GetTilesFeedbackTypes(const std::vector<TileData*>& tiles);
    void AddMove(std::vector<int32_t> IDs, bool byClick, bool byFirework);
    void AddMove(const std::vector<TileData*>& tiles, bool byClick, bool byFirework);
    void RemoveLastMove();
    void ClearMoves();
    // Power-up counts of this game; a value outside PowerUpsUsage counts nothing and reads 0.
    void UsePowerUp(PowerUps powerUp);
    int32_t GetPowerUpUsage(PowerUps powerUp) const;
    // "drag_and_drop" when fewer moves were taps than drags, else "tap_2" (analytics).
    std::string GetTileMoveType() const;
    // Distinct faces over all tiles, all flowers counting as one and all seasons as one.
    int32_t GetDistinctPairsCount() const;

    // Shuffles. Positions are exchanged between tiles with SetPositionOnLayer only, so the
    // freedom flags are stale until the caller runs CheckInteractableTiles.
    //
    // Rearranges the board tiles that are not frozen and not listed in skipTileIds; seed
    // < 0 draws from random, seed >= 0 makes the seeded choices. Adventure boards first
    // lift matching pairs off layer 1 and shuffle layer 1 and the other layers apart.
    void ShuffleBoard(int32_t seed, const std::vector<int32_t>& skipTileIds, IRandom& random);
    // For each tile in order, exchanges its position with a tile of the list chosen
    // uniformly (seed < 0) or by the seeded choice, which is the same index at every step.
    static void ShuffleTiles(const std::vector<TileData*>& tiles, int32_t seed, IRandom& random);
    // Disjoint matching pairs, greedily: each unused tile with the first later unused tile
    // that matches it. Ordered by first tile.
    static std::vector<TilePair> GetLayerPairs(const std::vector<TileData*>& layerTiles);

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
    // faces and match lists from it: placeholder pairs on the positions, a generated
    // winnable arrangement for the board's seed, then one face per group of positions that
    // share a placeholder face, drawn from the level's TilesInScheme by weight (or from the
    // catalogue when it is empty). When the seed gives no winnable arrangement, the seeds
    // after it are tried (up to 100 more) and the first that works becomes the board's and
    // the level's Seed. Throws std::invalid_argument, changing nothing, for a layout with
    // an odd number of positions.
    void InitializeDynamicData(LevelData& level, IRandom& random);
    // Plays a copy of the board to the end: the copy is shuffled (with the board's seed when
    // useSeed, else unseeded), then free pairs are taken with the seeded choice of the
    // board's seed and the remaining tiles are reshuffled with seeds Seed + 1, Seed + 2, ...
    // whenever play gets stuck. Frozen tiles and floating items keep their positions;
    // removeIce clears the copy's freeze counts first. Returns the solved copy (all tiles in
    // stock at the positions where they were taken, Moves ending with the solution), or
    // none after the 101st stuck state.
    std::optional<BoardData> GenerateWinnableBoard(bool useSeed, bool removeIce, IRandom& random) const;
    // Moves each tile to the position that the tile with its id has in the solved copy
    // (with removeIce also thawing it) and records the copy's moves as WinnableMoves.
    // Nothing happens for none.
    void SetWinnableBoardData(const BoardData& boardData, bool removeIce);
    void SetWinnableBoardData(const std::optional<BoardData>& boardData, bool removeIce);
    // One random playout on a copy (locations only: nothing thaws); true when it clears
    // the board.
    bool IsBoardWinnable(IRandom& random) const;
    // Places the effects of a new deal (step 5 of building a deal).
    void InitializeEffectTiles(const LevelData& level, IRandom& random);
    // A layer drawn by weight: element 0 weighs MaxLayer, element 1 the layer below, and
    // so on down to layer 1 (extra elements are unused). -1 without weights, or when the
    // draw reaches no layer (weights that sum to 0).
    int32_t GetLayerByProbability(const std::vector<int32_t>& weights, IRandom& random) const;
    // The tile at the mirrored column 2 * int(GridSize.X) - 2 - x, same row and layer;
    // null for a tile on the axis or when no tile is there.
    TileData* GetSymmetricalTile(const TileData& tile);
    // Adventure games: the tiles that serve the level's objective become adventure tiles.
    void InitializeAdventureTiles(const LevelData& level);

    // Splits the tiles into the tile sets of a collection: every group of tiles that can
    // match one another goes to one set, drawn per group; a set that already holds its
    // share of the board sends further groups to the default set (empty name). An empty
    // collection name changes nothing.
    void InitializeTileSets(const std::string& tilesCollectionName,
                            const TilesCollectionsDefinition& definitions, IRandom& random);
    // The name of the first set that holds the tile; empty when none does.
    std::string GetTileSetForTile(int32_t tileId) const;

    // The saved form. indent < 0 writes compact text.
    std::string ToJson(int indent = -1) const;
    // Reads a saved form into a fresh record; members that are absent keep their
    // defaults, unknown members are ignored. None (with the reason in *error) for text
    // that is not JSON, not an object, or has a member of the wrong type or range.
    static std::optional<BoardData> FromJson(std::string_view text, std::string* error = nullptr);

private:
    struct Simulation;

    // GenerateWinnableBoard on a copy's tile records, for boards the compact records cannot
    // hold exactly.
    std::optional<BoardData> GenerateWinnableBoardOnCopy(bool useSeed, bool removeIce, IRandom& random) const;

    void InitializeTiles(LevelData& level, const std::vector<TileDataSimplified>& forceTiles,
                         IRandom& random);
    // The freedom rule as plain scans; the fallback when the occupancy grid cannot hold
    // the board exactly.
    void CheckInteractableTilesByScan();
    // Step one of MoveTilesToStock: the tiles leave the board. True when one of them is
    // not a floating item, so that frozen tiles thaw.
    static bool TakeOffBoard(const std::vector<TileData*>& tiles);
    // Collects the free tiles with their match classes into the workspace.
    void CollectFreeTiles();
    // The pair of HintMove's free-pair steps, from the collected free tiles.
    std::optional<TilePair> PickFreePair(int32_t seed, bool allowMemoryEffects, IRandom& random);
    // The same pair, from the free tiles the freedom cache keeps; false, drawing nothing,
    // when its view is not current (a tile changed since the last freedom check).
    bool PickFreePairFromView(int32_t seed, bool allowMemoryEffects, IRandom& random,
                              std::optional<TilePair>& pair);
    // PickFreePairFromView, else CollectFreeTiles and PickFreePair. With freeCount, the
    // number of free tiles that are not floating items.
    std::optional<TilePair> PickAnyFreePair(int32_t seed, bool allowMemoryEffects, IRandom& random,
                                            int32_t* freeCount = nullptr);
    // The seeded choice's index among count elements, with the generator's first sample
    // cached per seed.
    int32_t SeededIndex(int32_t count, int32_t seed);

    detail::RulesWorkspace _rules;
};

}  // namespace mahjong
