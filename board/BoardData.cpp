/*
 * Keeps the record of one deal and answers questions about it by scanning the tile list anew on
 * each call. The list getters and lookups share two templates, one gathering the tiles that pass a
 * test and one stopping at the first, and both hand out pointers into Tiles rather than copies.
 * Counts and the end-of-game test rest on each tile's own location and type, so no running total
 * has to be kept in step with moves. A new game starts by clearing the record and then filling in
 * its identity; tiles are added by a later step.
 */
#include "board/BoardData.h"

#include <algorithm>

#include "board/Text.h"

namespace mahjong {

namespace {

constexpr int32_t kAdventureIdStart = 6000000;
constexpr int32_t kAdventureIdEnd = kAdventureIdStart + 2000000;
constexpr std::size_t kPowerUpCount = 4;  // Shuffle, Hint, Undo, Bomb

// Tiles of a board that satisfy pred, in Tiles order; for const and non-const boards.
template <typename Tile, typename Tiles, typename Pred>
std::vector<Tile*> Select(Tiles& tiles, Pred pred) {
    std::vector<Tile*> selected;
    for (auto& tile : tiles) {
        // The pointer refers to the element inside the board's vector, so it dangles once Tiles is
        // cleared or reallocated.
        if (pred(tile)) selected.push_back(&tile);
    }
    return selected;
}

template <typename Tile, typename Tiles, typename Pred>
Tile* First(Tiles& tiles, Pred pred) {
    for (auto& tile : tiles) {
        if (pred(tile)) return &tile;
    }
    return nullptr;
}

bool OnBoard(const TileData& t) {
    return t.IsOnBoard();
}
bool InStock(const TileData& t) {
    return t.IsInStock();
}
// TopFree is a stored flag, so this answer is only as fresh as the last freedom check.
bool Frozen(const TileData& t) {
    return t.IsOnBoard() && t.FreezeValue() > 0 && t.TopFree();
}
bool Adventure(const TileData& t) {
    return t.IsOnBoard() && t.IsAdventure();
}
bool Highlighted(const TileData& t) {
    return t.IsOnBoard() && t.IsHighlighted();
}
bool WisdomInStock(const TileData& t) {
    return t.IsInStock() && t.IsWisdomChallenge();
}

}  // namespace

// Members are listed by hand, so a new field left out here silently takes its default in every
// copy.
BoardData::BoardData(const BoardData& boardData)
    : Id(boardData.Id),
      Seed(boardData.Seed),
      Level(boardData.Level),
      GameType(boardData.GameType),
      Difficulty(boardData.Difficulty),
      Objective(boardData.Objective),
      TutorialId(boardData.TutorialId),
      Attempt(boardData.Attempt),
      ProgressionId(boardData.ProgressionId),
      TilesScheme(boardData.TilesScheme),
      TilesCollectionName(boardData.TilesCollectionName),
      TilesSets(boardData.TilesSets),
      Moves(boardData.Moves),
      WinnableMoves(boardData.WinnableMoves),
      GridSize(boardData.GridSize),
      GameStarted(boardData.GameStarted),
      GameCanceled(boardData.GameCanceled),
      RewardsClaimed(boardData.RewardsClaimed),
      ForceHighlightFreeTile(boardData.ForceHighlightFreeTile),
      PowerUpsUsage(boardData.PowerUpsUsage),
      StuckTotal(boardData.StuckTotal),
      GameSaveTimestamp(boardData.GameSaveTimestamp) {
    Tiles.reserve(boardData.Tiles.size());
    for (const TileData& tile : boardData.Tiles)
        Tiles.emplace_back(tile);
    // Must follow the loop above, because the freedom data is carried over against both the source
    // tiles and the finished copies.
    _rules.freedom.CopyFrom(boardData._rules.freedom, boardData.Tiles, Tiles);
}

std::vector<TileData*> BoardData::BoardTiles() {
    return Select<TileData>(Tiles, OnBoard);
}
std::vector<const TileData*> BoardData::BoardTiles() const {
    return Select<const TileData>(Tiles, OnBoard);
}
std::vector<TileData*> BoardData::StockTiles() {
    return Select<TileData>(Tiles, InStock);
}
std::vector<const TileData*> BoardData::StockTiles() const {
    return Select<const TileData>(Tiles, InStock);
}
std::vector<TileData*> BoardData::FrozenTiles() {
    return Select<TileData>(Tiles, Frozen);
}
std::vector<const TileData*> BoardData::FrozenTiles() const {
    return Select<const TileData>(Tiles, Frozen);
}
std::vector<TileData*> BoardData::AdventureTiles() {
    return Select<TileData>(Tiles, Adventure);
}
std::vector<const TileData*> BoardData::AdventureTiles() const {
    return Select<const TileData>(Tiles, Adventure);
}
std::vector<TileData*> BoardData::HighlightedTiles() {
    return Select<TileData>(Tiles, Highlighted);
}
std::vector<const TileData*> BoardData::HighlightedTiles() const {
    return Select<const TileData>(Tiles, Highlighted);
}
TileData* BoardData::WisdomChallengeTile() {
    return First<TileData>(Tiles, WisdomInStock);
}
const TileData* BoardData::WisdomChallengeTile() const {
    return First<const TileData>(Tiles, WisdomInStock);
}

bool BoardData::HasAnyTileOnBoard() const {
    return std::any_of(Tiles.begin(), Tiles.end(), OnBoard);
}

// An empty board ends any type of game; an adventure game can also end with ordinary tiles still
// lying on it.
bool BoardData::GameFinished() const {
    if (!HasAnyTileOnBoard()) return true;
    return IsAdventureGame() && std::none_of(Tiles.begin(), Tiles.end(), Adventure);
}

int32_t BoardData::TilesLeft() const {
    return static_cast<int32_t>(std::count_if(Tiles.begin(), Tiles.end(), OnBoard));
}

// A finished adventure counts its leftover tiles as collected: with 144 tiles and 10 ordinary ones
// left this gives 144, while PairsCollected gives 72 - 5 = 67.
int32_t BoardData::TilesCollected() const {
    const auto all = static_cast<int32_t>(Tiles.size());
    return GameFinished() ? all : all - TilesLeft();
}

int32_t BoardData::PairsTotal() const {
    return static_cast<int32_t>(Tiles.size()) / 2;
}
int32_t BoardData::PairsLeft() const {
    return TilesLeft() / 2;
}
int32_t BoardData::PairsCollected() const {
    return PairsTotal() - TilesLeft() / 2;
}

int32_t BoardData::MaxLayer() const {
    // Starting from no value rather than 0 lets the first board tile set the maximum, even if its
    // layer were negative.
    std::optional<int32_t> highest;
    for (const TileData& tile : Tiles) {
        if (tile.IsOnBoard() && (!highest || tile.Layer() > *highest)) highest = tile.Layer();
    }
    return highest.value_or(0);
}

// Decided by the Id text alone, not by GameType: "6020013" qualifies, "8000000" does not, and an
// Id that yields no integer gives false.
bool BoardData::IsAdventureBucket() const {
    std::optional<int32_t> id = ParseInt32(Id);
    return id && *id >= kAdventureIdStart && *id < kAdventureIdEnd;
}

TileData* BoardData::GetTile(int32_t id) {
    return First<TileData>(Tiles, [id](const TileData& t) { return t.ID() == id; });
}
const TileData* BoardData::GetTile(int32_t id) const {
    return First<const TileData>(Tiles, [id](const TileData& t) { return t.ID() == id; });
}
// Location is not tested, so a tile in stock that still carries this position can be the one
// returned.
TileData* BoardData::GetTile(const GridPos& position) {
    return First<TileData>(Tiles, [&](const TileData& t) { return t.GridPosition() == position; });
}
const TileData* BoardData::GetTile(const GridPos& position) const {
    return First<const TileData>(Tiles, [&](const TileData& t) { return t.GridPosition() == position; });
}

void BoardData::Reset() {
    Seed = -1;
    Objective = LevelObjective::unknown;
    Tiles.clear();
    TilesScheme = -1;
    TilesCollectionName.clear();
    TilesSets.clear();
    Moves.clear();
    WinnableMoves.clear();
    GridSize = Float2{};
    // Differs from a default-constructed record, where GameStarted is false.
    GameStarted = true;
    GameCanceled = false;
    GameRestored = false;
    RewardsClaimed = false;
    ForceHighlightFreeTile = false;
    // Replaces the list whatever its earlier length, leaving four zero counts.
    PowerUpsUsage.assign(kPowerUpCount, 0);
    StuckTotal = 0;
    TimeSpent = 0;
}

void BoardData::Initialize(const GameStartParameters& parameters) {
    // Has to come first, since it would wipe the objective and collection name set below. Tiles
    // stays empty afterwards, so GameFinished reports true until a deal is built.
    Reset();
    Id = parameters.id;
    GameType = parameters.gameType;
    Level = parameters.level;
    Difficulty = parameters.difficulty;
    TilesCollectionName = parameters.tilesCollectionName;
    Objective = parameters.objective;
    ProgressionId = parameters.progressionId;
}

}  // namespace mahjong
