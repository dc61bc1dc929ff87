// Generated ("dynamic") levels: the winnable deal, and the playouts on board copies.
//
// The playouts keep the board tiles, the frozen tiles and the floating items in short
// lists instead of scanning all tiles at every step; freedom is recomputed as the rule
// says, after every removal.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Random.h"
#include "board/BoardData.h"
#include "board/CompactBoard.h"
#include "board/GameData.h"
#include "board/LevelData.h"
#include "board/MahjongExtensions.h"
#include "board/TileLookup.h"

namespace mahjong {

namespace {

constexpr int32_t kMaxReshuffles = 100;
constexpr int32_t kMaxFurtherSeeds = 100;

// Seeds are 32-bit and wrap, as they do on every device.
int32_t SeedPlus(int32_t seed, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(step));
}

// True when the reshuffles from this one to the last all use a seed: a negative seed
// shuffles with the engine's generator.
bool SeededReshuffles(int32_t seed, int32_t from) {
    for (int32_t step = from; step <= kMaxReshuffles; ++step) {
        if (SeedPlus(seed, step) < 0) return false;
    }
    return true;
}

}  // namespace

struct BoardData::Simulation {
    explicit Simulation(BoardData& board) : _board(board) {}

    int32_t TilesOnBoard() const { return _onBoard; }

    // Freedom of the whole board, after a shuffle.
    void Recompute() {
        _board.CheckInteractableTiles();
        Track();
    }

    // Takes the board as it is.
    void Track() {
        _onBoard = 0;
        _frozen.clear();
        _floating.clear();
        for (TileData& t : _board.Tiles) {
            if (!t.IsOnBoard()) continue;
            ++_onBoard;
            if (t.FreezeValue() > 0) _frozen.push_back(&t);
            if (t.IsFloatingItem()) _floating.push_back(&t);
        }
    }

    // Floating items that are free leave the board (MoveTilesToStock; nothing thaws).
    void TakeFreeFloatingItems() {
        if (_floating.empty()) return;
        _taken.clear();
        for (TileData* t : _floating) {
            if (t->IsOnBoard() && t->TopFree() && t->SideFree()) _taken.push_back(t);
        }
        if (!_taken.empty()) TakeAsMove(_taken);
    }

    std::optional<TilePair> PickPair(int32_t seed, IRandom& random) {
        return _board.PickAnyFreePair(seed, false, random, &_freeCount);
    }

    // After a PickPair that found nothing: fewer than two tiles can be taken. A reshuffle
    // exchanges positions among the movable tiles only, so which places are free, and that
    // frozen tiles and floating items stay where they are, never changes: no reshuffle of
    // this board can bring a pair.
    bool NoReshuffleCanHelp() const { return _freeCount < 2; }

    // MoveTilesToStock of these tiles, which are all on the board.
    void TakeAsMove(const std::vector<TileData*>& tiles) {
        if (TakeOffBoard(tiles)) {
            for (TileData* t : _frozen) {
                if (t->IsOnBoard() && t->FreezeValue() > 0 && t->TopFree())
                    t->FreezeValue(t->FreezeValue() - 1);
            }
        }
        _onBoard -= static_cast<int32_t>(tiles.size());
        AfterRemoval();
    }

    // Only the location changes; freedom is recomputed.
    void TakeLocationOnly(TileData& tile) {
        tile.SetLocation(TileLocation::Stock);
        --_onBoard;
        AfterRemoval();
    }

private:
    void AfterRemoval() {
        _board.CheckInteractableTiles();
        if (_frozen.empty()) return;
        _frozen.erase(
            std::remove_if(_frozen.begin(), _frozen.end(),
                           [](const TileData* t) { return !t->IsOnBoard() || t->FreezeValue() <= 0; }),
            _frozen.end());
    }

    BoardData& _board;
    int32_t _onBoard = 0;
    int32_t _freeCount = 0;            // of the last PickPair
    std::vector<TileData*> _frozen;    // on the board with FreezeValue > 0, Tiles order
    std::vector<TileData*> _floating;  // floating items; they never move
    std::vector<TileData*> _taken;
};

std::optional<BoardData> BoardData::GenerateWinnableBoard(bool useSeed, bool removeIce,
                                                          IRandom& random) const {
    detail::CompactBoard board;
    if (!board.Load(*this, removeIce)) return GenerateWinnableBoardOnCopy(useSeed, removeIce, random);
    const int32_t seed = Seed;
    board.Shuffle(useSeed ? seed : -1, random);
    board.CheckAll();
    // Ids of the pairs taken, two per move; -1, -1 for the closing empty move.
    std::vector<int32_t> taken;
    taken.reserve(static_cast<std::size_t>(board.OnBoard()) + 2);
    std::array<uint32_t, 2> pair{};
    int32_t reshuffles = 0;
    do {
        board.TakeFreeFloatingItems();
        if (board.PickPair(seed, random, pair)) {
            board.Take(pair.data(), 2);
            taken.push_back(board.IdOf(pair[0]));
            taken.push_back(board.IdOf(pair[1]));
        } else if (board.OnBoard() == 0) {
            taken.push_back(-1);
            taken.push_back(-1);
        } else {
            if (++reshuffles > kMaxReshuffles) return std::nullopt;
            // The reshuffles left would all get stuck again; skip them when they would draw
            // nothing from the engine's generator either, so the outcome is the same.
            if (board.FreeCount() < 2 && SeededReshuffles(seed, reshuffles)) return std::nullopt;
            board.Shuffle(SeedPlus(seed, reshuffles), random);
            board.CheckAll();
        }
    } while (board.OnBoard() > 0);

    BoardData copy(*this);
    board.WriteTo(copy.Tiles);
    copy._rules.freedom.Forget();
    copy.Moves.reserve(copy.Moves.size() + taken.size() / 2);
    for (std::size_t k = 0; k < taken.size(); k += 2) {
        if (taken[k] < 0) {
            copy.AddMove(std::vector<int32_t>{}, true, false);
        } else {
            copy.AddMove(std::vector<int32_t>{taken[k], taken[k + 1]}, true, false);
        }
    }
    return copy;
}

std::optional<BoardData> BoardData::GenerateWinnableBoardOnCopy(bool useSeed, bool removeIce,
                                                                IRandom& random) const {
    BoardData copy(*this);
    if (removeIce) {
        for (TileData& t : copy.Tiles)
            t.FreezeValue(0);
    }
    // From this board, so tiles that removeIce thawed in the copy still keep their places.
    std::vector<int32_t> skip;
    for (const TileData& t : Tiles) {
        if (t.IsOnBoard() && (t.FreezeValue() > 0 || t.IsFloatingItem())) skip.push_back(t.ID());
    }
    copy.ShuffleBoard(useSeed ? copy.Seed : -1, skip, random);
    Simulation simulation(copy);
    simulation.Recompute();
    copy.Moves.reserve(copy.Moves.size() + static_cast<std::size_t>(simulation.TilesOnBoard()) / 2 + 1);

    std::vector<TileData*> taken;
    int32_t reshuffles = 0;
    do {
        simulation.TakeFreeFloatingItems();
        std::optional<TilePair> pair = simulation.PickPair(copy.Seed, random);
        if (pair || simulation.TilesOnBoard() == 0) {
            taken.clear();
            if (pair) taken.assign(pair->begin(), pair->end());
            simulation.TakeAsMove(taken);
            copy.AddMove(taken, true, false);
        } else {
            if (++reshuffles > kMaxReshuffles) return std::nullopt;
            // The reshuffles left would all get stuck again; skip them when they would draw
            // nothing from the engine's generator either, so the outcome is the same.
            if (simulation.NoReshuffleCanHelp() && SeededReshuffles(copy.Seed, reshuffles))
                return std::nullopt;
            copy.ShuffleBoard(SeedPlus(copy.Seed, reshuffles), skip, random);
            simulation.Recompute();
        }
    } while (simulation.TilesOnBoard() > 0);
    return copy;
}

void BoardData::SetWinnableBoardData(const BoardData& boardData, bool removeIce) {
    const detail::TileLookup tileWithId(Tiles);
    for (const TileData& solved : boardData.Tiles) {
        TileData* tile = tileWithId(solved.ID());
        if (!tile) continue;
        tile->SetPositionOnLayer(solved.GridPosition());
        if (removeIce) tile->FreezeValue(0);
    }
    WinnableMoves = boardData.Moves;
}

void BoardData::SetWinnableBoardData(const std::optional<BoardData>& boardData, bool removeIce) {
    if (boardData) SetWinnableBoardData(*boardData, removeIce);
}

bool BoardData::IsBoardWinnable(IRandom& random) const {
    BoardData copy(*this);
    Simulation simulation(copy);
    simulation.Track();
    while (simulation.TilesOnBoard() > 0) {
        std::optional<TilePair> pair = simulation.PickPair(-1, random);
        if (!pair) return false;
        for (TileData* t : *pair)
            simulation.TakeLocationOnly(*t);
    }
    return true;
}

void BoardData::InitializeDynamicData(LevelData& level, IRandom& random) {
    const std::size_t positions = level.TilePositions.size();
    if (positions % 2 != 0) {
        throw std::invalid_argument(
            fmt::format("level {}: a generated level needs an even number of tile positions, this one has {}",
                        level.Id(), positions));
    }

    // Placeholder pairs: the first faces of the catalogue that are not flowers or
    // seasons, three distinct faces for every four pairs, repeated as needed.
    Tiles.clear();
    const auto pairs = static_cast<int32_t>(positions / 2);
    const int32_t distinct = std::max(1, static_cast<int32_t>(static_cast<float>(pairs) * 0.75f));
    std::vector<TileDataSimplified> placeholders;
    for (const TileDataSimplified& face : GameData::GetAllTiles()) {
        if (!face.IsSpecialType() && static_cast<int32_t>(placeholders.size()) < distinct) {
            placeholders.push_back(face);
        }
    }
    Tiles.reserve(positions);
    for (int32_t p = 0; p < pairs; ++p) {
        const TileDataSimplified& face = placeholders[static_cast<std::size_t>(p) % placeholders.size()];
        Tiles.emplace_back(2 * p, face.Type, face.Value);
        Tiles.emplace_back(2 * p + 1, face.Type, face.Value);
    }
    for (std::size_t i = 0; i < positions; ++i)
        Tiles[i].Initialize(level.TilePositions[i]);

    // Some layouts leave a seed stuck for good (two tiles stacked on one another can never
    // be freed by a reshuffle); the next seeds are tried from the same arrangement.
    const int32_t configuredSeed = Seed;
    std::optional<BoardData> solved = GenerateWinnableBoard(true, false, random);
    for (int32_t further = 1; !solved && further <= kMaxFurtherSeeds; ++further) {
        Seed = SeedPlus(configuredSeed, further);
        solved = GenerateWinnableBoard(true, false, random);
    }
    if (!solved) {
        Seed = configuredSeed;
        Log::Warning("level {}: no winnable deal for seeds {} to {}; the layout is dealt unsolved",
                     level.Id(), configuredSeed, SeedPlus(configuredSeed, kMaxFurtherSeeds));
    } else if (Seed != configuredSeed) {
        level.Seed = Seed;
        Log::Info("level {}: seed {} gives no winnable deal, using seed {}", level.Id(), configuredSeed,
                  Seed);
    }
    SetWinnableBoardData(solved, false);

    // One group of positions per placeholder face, in the order of the faces' first tiles.
    std::unordered_map<GridPos, int32_t, GridPosHash> positionIndex;
    for (std::size_t i = 0; i < positions; ++i)
        positionIndex.emplace(level.TilePositions[i], static_cast<int32_t>(i));
    std::unordered_map<int32_t, std::size_t> groupOfFace;
    level.MatchIndexes.clear();
    level.Tiles.clear();
    for (const TileData& t : Tiles) {
        auto [group, added] = groupOfFace.emplace(t.DataId(), level.MatchIndexes.size());
        if (added) level.MatchIndexes.emplace_back();
        level.MatchIndexes[group->second].push_back(positionIndex.at(t.GridPosition()));
    }

    // A real face for each group: by weight from the scheme's faces while any are left,
    // each used once, otherwise any catalogue face not used yet.
    std::vector<TileDataSimplified> catalogue = GameData::GetAllTiles();
    std::vector<TileDataSimplified> scheme = level.TilesInScheme;
    for (std::size_t g = 0; g < level.MatchIndexes.size(); ++g) {
        TileDataSimplified face;
        if (!scheme.empty()) {
            const std::size_t picked = *MahjongExtensions::RandomIndexByWeight(scheme, random);
            face = scheme[picked];
            scheme.erase(scheme.begin() + static_cast<std::ptrdiff_t>(picked));
        } else {
            if (catalogue.empty()) catalogue = GameData::GetAllTiles();  // more groups than faces
            face = catalogue[static_cast<std::size_t>(random.Range(0, static_cast<int>(catalogue.size())))];
        }
        level.Tiles.push_back(face);
        catalogue.erase(std::remove_if(catalogue.begin(), catalogue.end(),
                                       [&](const TileDataSimplified& c) {
                                           return c.Type == face.Type && c.Value == face.Value;
                                       }),
                        catalogue.end());
    }
}

}  // namespace mahjong
