// The board's rule operations against the literal rules (tests/board/reference) over
// many random layouts and seeds: the same flags, lists, moves and deals, and the same
// draws from identically seeded engine generators.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "board/RandomPlayouts.h"
#include "tests/board/RulesTestSupport.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/ReferenceRules.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

// Fewer cases in unoptimised (sanitizer) builds, where the literal rules are slow.
#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif
// Each case number seeds its own generator, so a smaller count runs the first cases of the larger
// one: case 57 is the same level in both builds.
constexpr int kGeneratedCases = kOptimised ? 2000 : 80;
// Here the count also decides which boards follow: CaseBoard treats numbers from this one up as
// special layouts, so case 30 is a special board in an unoptimised build and a random one in an
// optimised build.
constexpr int kPlayedCases = kOptimised ? 480 : 30;

using testlayouts::RandomLayoutOptions;

// Takes four values from rng before the layout itself is drawn. Adding, removing or reordering a
// draw changes the layout that a given case number stands for.
RandomLayoutOptions SomeOptions(std::mt19937& rng) {
    RandomLayoutOptions options;
    options.maxTiles = std::uniform_int_distribution<int>(4, 90)(rng);
    options.maxLayers = std::uniform_int_distribution<int>(1, 5)(rng);
    options.maxColumns = std::uniform_int_distribution<int>(2, 12)(rng);
    options.maxRows = std::uniform_int_distribution<int>(1, 8)(rng);
    return options;
}

// Draws one more value from each generator: equal when both made the same draws.
void ExpectSameDraws(DefaultRandom& a, DefaultRandom& b, const std::string& where) {
    // Takes one value from each generator, so two that agree stay in step and can be checked again
    // later. The wide range makes it unlikely that generators which have drifted apart agree by
    // chance.
    EXPECT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30)) << where << ": the engine draws differ";
}

// Inputs of one generated deal. seed is written into the level string and reaches the board
// through the parsed level, while randomSeed starts the two engine generators; the two are
// independent.
struct DynamicCase {
    std::vector<GridPos> layout;
    int32_t seed = 0;
    std::string id = "20004";
    GameType gameType = GameType::Progression;
    bool scheme = false;  // weighted scheme faces instead of the whole catalogue
    uint32_t randomSeed = 0;
};

// Deals the generated level with the board's rules and with the literal ones and expects
// the same board, level record and engine draws; returns the board's deal.
BoardData ExpectSameDynamicDeal(const DynamicCase& d, const std::string& where) {
    // Parsing gets a generator of its own, so it takes nothing from randomA or randomB, whose
    // draws are compared at the end.
    ScriptedRandom parse;
    LevelData levelA(testlayouts::GeneratedLevelString(d.id, d.seed, d.layout), LevelDifficulty::Easy);
    levelA.ParseLevelData(parse);
    levelA.InitializeConfigs(LevelType::Generated, 0);
    if (d.scheme)
        levelA.TilesInScheme = {{TileType::Wind, 1, 3}, {TileType::Dot, 4, 1}, {TileType::Flower, 1, 2}};
    // Copied after parsing and after the scheme is set, so both deals start from equal records.
    // Each deal needs its own copy because the level's seed, tiles and match indexes are compared
    // afterwards as results.
    LevelData levelB = levelA;

    BoardData a, b;
    for (BoardData* board : {&a, &b}) {
        board->Reset();
        board->Seed = levelA.Seed;
        board->Id = levelA.Id();
        board->GameType = d.gameType;
    }
    // Two generators with one seed, not one shared: the second deal must see the same sequence
    // from its beginning.
    DefaultRandom randomA(d.randomSeed), randomB(d.randomSeed);
    a.InitializeDynamicData(levelA, randomA);
    reference::InitializeDynamicData(b, levelB, randomB);

    // Every message carries the raw level string, so a failing layout can be rebuilt from the test
    // output alone.
    const std::string at = where + ": " + levelA.RawData();
    EXPECT_EQ(Snapshot(a), Snapshot(b)) << at;
    EXPECT_EQ(levelA.Seed, levelB.Seed) << at;
    EXPECT_EQ(levelA.Tiles, levelB.Tiles) << at;
    EXPECT_EQ(levelA.MatchIndexes, levelB.MatchIndexes) << at;
    ExpectSameDraws(randomA, randomB, at);
    return a;
}

// Equality with the literal rules shows that both deal alike; replaying the recorded moves then
// checks the solution itself, which two equal but unsolvable deals would not pass.
TEST(RulesDifferential, GeneratedLevelsMatchTheLiteralRules) {
    int solved = 0;
    const int cases = kGeneratedCases;
    for (int c = 0; c < cases; ++c) {
        // Seeding by case number lets one case be rerun without those before it. The standard
        // distributions may differ between library implementations, so a number names the same
        // level only within one of them.
        std::mt19937 rng(static_cast<uint32_t>(c));
        DynamicCase d;
        d.layout = testlayouts::RandomLayout(rng, SomeOptions(rng));
        d.seed = std::uniform_int_distribution<int32_t>(0, 99998)(rng);
        // Gives -1, -2 or -3: case 17 gives -1 - 17 % 3 = -3, case 34 gives -2 and case 51 gives
        // -1.
        if (c % 17 == 0) d.seed = -1 - c % 3;         // unseeded generation
        // Runs after the line above, so a case divisible by both 17 and 29, such as 0 or 493,
        // keeps this seed. Case 58 gets INT32_MAX - 3.
        if (c % 29 == 0) d.seed = INT32_MAX - c % 5;  // seeds that wrap
        // The id changes every 7 cases and the game type every 5, so they are mostly tried apart
        // and meet in cases such as 35.
        if (c % 7 == 0) d.id = "6000101";             // some adventure buckets
        d.scheme = c % 3 == 0;
        if (c % 5 == 0) d.gameType = GameType::Adventure;
        d.randomSeed = static_cast<uint32_t>(c);
        const std::string where = "case " + std::to_string(c);
        const BoardData a = ExpectSameDynamicDeal(d, where);
        // The helper uses EXPECT checks, which do not stop the test, so the loop stops here at the
        // first case that differs instead of reporting every later one.
        if (::testing::Test::HasFailure()) return;
        // No winnable moves means that no solved deal was found. That still passes when the
        // literal rules agree, so the solved cases are counted to show that the replay check below
        // really ran.
        if (!a.WinnableMoves.empty()) {
            ++solved;
            EXPECT_TRUE(ClearedByWinnableMoves(a)) << where;
        }
    }
    // With 2000 cases at least 1001 must be solved, with 80 at least 41.
    EXPECT_GT(solved, cases / 2) << "most random layouts are solvable";
}

// Layouts that get stuck for good: stacks of tiles, of which only the top one is ever free,
// beside a few open tiles, so play reaches an arrangement that no reshuffle can mend, at
// once or after some pairs.
std::vector<GridPos> StuckLayout(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<GridPos> layout;
    // x runs on from the stacks into the open tiles, so no two stacks or open tiles share a
    // column.
    int x = 0;
    for (int s = pick(1, 3); s > 0; --s, x += 4) {
        // A stack of height 5 puts tiles on layers 1 to 5 at one position, so four of them wait
        // for the tile above to go.
        for (int layer = 1, height = pick(2, 30); layer <= height; ++layer)
            layout.push_back({x, 0, layer});
    }
    // The second condition adds one more tile when the total would be odd, since tiles leave in
    // pairs. Stacks of 3 and 4 with i starting at 2 make 9 tiles, so the loop runs once more with
    // i at 0 and stops at 10.
    for (int i = pick(0, 10); i > 0 || layout.size() % 2 != 0; --i, x += 4)
        layout.push_back({x, 6, 1});
    return layout;
}

// Compares the failing path: both sides must give up on the same layouts and must have made the
// same draws by then, which shows that they tried equally often as far as the generators can tell.
TEST(RulesDifferential, StuckLayoutsGiveUpAsTheLiteralRulesDo) {
    // The literal rules try every reshuffle of every seed here: a few cases take a while.
    const int cases = kOptimised ? 30 : 4;
    int failed = 0;
    for (int c = 0; c < cases; ++c) {
        std::mt19937 rng(static_cast<uint32_t>(5000 + c));
        DynamicCase d;
        d.layout = StuckLayout(rng);
        d.seed = std::uniform_int_distribution<int32_t>(0, 99998)(rng);
        if (c % 5 == 1) d.seed = -1;                  // unseeded first shuffle
        // With at most 30 cases c % 90 is c itself, so case 2 starts 2 below the largest seed and
        // case 27 starts 27 below it, which varies how soon the wrap comes.
        if (c % 5 == 2) d.seed = INT32_MAX - c % 90;  // later reshuffles wrap to negative seeds
        // Here the id and the game type change together. Case 7 also meets the condition above, so
        // it joins an adventure level with a seed near the wrap.
        if (c % 4 == 3) {
            d.id = "6000101";
            d.gameType = GameType::Adventure;
        }
        d.randomSeed = static_cast<uint32_t>(c);
        const BoardData a = ExpectSameDynamicDeal(d, "case " + std::to_string(c));
        if (::testing::Test::HasFailure()) return;
        // The bool adds 1 for a deal without a solution and 0 otherwise.
        failed += a.WinnableMoves.empty();
    }
    // Guards the test itself: if each layout found a deal, the giving up would never have been
    // compared.
    EXPECT_GT(failed, 0) << "some stuck layouts find no deal at all";
}

// A board in play: faces from a few kinds (so that pairs abound), some effects, some
// tiles already in stock, freedom by the literal rule.
BoardData PlayedBoard(std::mt19937& rng, const std::vector<GridPos>& layout) {
    // Draws from rng on each call, whatever the answer, so two boards built from equal generators
    // and layouts go through the same sequence.
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
    const int kinds = std::uniform_int_distribution<int>(1, 8)(rng);
    std::vector<TileDataSimplified> faces;
    // One face is drawn for every two tiles and added twice, so each face has a partner somewhere
    // on the board. An even layout size gives exactly one face per tile.
    for (std::size_t i = 0; i < layout.size(); i += 2) {
        const int k = std::uniform_int_distribution<int>(0, kinds - 1)(rng);
        // k runs from 0 to kinds - 1: with kinds at 1 there are only flowers, and with 8 the Dot
        // values go from 2 to 7.
        const TileDataSimplified face =
            k == 0   ? TileDataSimplified(TileType::Flower, 1 + static_cast<int>(i) % 4)
            : k == 1 ? TileDataSimplified(TileType::DailyChallenge, 1 + static_cast<int>(i) % 2)
                     : TileDataSimplified(TileType::Dot, k);
        faces.push_back(face);
        faces.push_back(face);
    }
    // Spreads the partners over the layout; without it they would sit at neighbouring indexes.
    std::shuffle(faces.begin(), faces.end(), rng);
    BoardData board = testlayouts::BoardWithFaces(layout, faces);
    board.Seed = chance(0.3) ? -1 : std::uniform_int_distribution<int32_t>(0, 99998)(rng);
    if (chance(0.3)) board.GameType = GameType::Adventure;
    if (chance(0.1)) board.Id = "7000003";
    // Each tile rolls for all of these independently, so one tile may be given a freeze count, an
    // effect and a place in stock together. The order of the rolls is part of what a seed means.
    for (TileData& t : board.Tiles) {
        if (chance(0.08)) t.SetEffectType(TileEffect::Frozen);
        if (chance(0.05)) t.FreezeValue(std::uniform_int_distribution<int>(1, 3)(rng));
        if (chance(0.08)) t.SetEffectType(TileEffect::Memory);
        if (chance(0.04)) t.SetEffectType(TileEffect::FloatingItem);
        if (chance(0.05)) t.SetLocation(TileLocation::Stock);
        if (chance(0.03)) t.IsTutorial(true);
    }
    // Comes last because the locations and effects set above can decide which tiles are free.
    // Using the literal rule gives both boards of a comparison the same starting flags, whatever
    // the board's own check does.
    reference::CheckInteractableTiles(board);
    return board;
}

// Layouts beyond the random ones: the benchmark pyramids, a board too wide for the
// grid, two tiles at one position, and repeated ids (the last two only the scans hold).
std::vector<GridPos> SpecialLayout(int which) {
    switch (which) {
        case 0:
            return testlayouts::Pyramid144();
        case 1:
            return testlayouts::Pyramid36();
        case 2: {
            std::vector<GridPos> wide;
            // Forty tiles, 3 apart, in rows 0 to 2 and on layers 1 and 2; the last one, i = 39,
            // lands at {117, 0, 2}.
            for (int i = 0; i < 40; ++i)
                wide.push_back({3 * i, i % 3, 1 + i % 2});
            return wide;
        }
        default: {
            std::vector<GridPos> doubled = testlayouts::Pyramid36();
            // The count stays at 36: the sixth tile leaves its own position and shares that of the
            // fifth.
            doubled[5] = doubled[4];
            return doubled;
        }
    }
}

// Records the notifications that views would see, as (tile index, kind) pairs.
struct NotificationLog {
    // Kept in the order raised, so comparing two logs checks the sequence of notifications and not
    // just their number. Kinds: 0 interactable, 1 freeze value, 2 face up, 3 highlighted.
    std::vector<std::pair<int, int>> entries;

    // The listeners hold this log's address, so the log must stay where it is once it watches a
    // board. Each index is fixed at this call: a tile that later moves in the list still reports
    // its first index. A second call on the same board would record everything twice.
    void Watch(BoardData& board) {
        for (std::size_t i = 0; i < board.Tiles.size(); ++i) {
            TileData& t = board.Tiles[i];
            const int index = static_cast<int>(i);
            subscriptions.push_back(t.OnInteractableStateChanged.Subscribe([this, index] {
                entries.push_back({index, 0});
            }));
            subscriptions.push_back(t.OnFreezeValueChanged.Subscribe([this, index] {
                entries.push_back({index, 1});
            }));
            subscriptions.push_back(t.OnFaceUpStateChanged.Subscribe([this, index] {
                entries.push_back({index, 2});
            }));
            subscriptions.push_back(t.OnHighlightedStateChanged.Subscribe([this, index] {
                entries.push_back({index, 3});
            }));
        }
    }
    // The handles must be kept, as dropping one ends its subscription. Declared after entries,
    // they are destroyed first, so no listener outlives the list it writes to.
    std::vector<Subscription> subscriptions;
};

// Translates pointers into board's tiles to the tiles at the same indexes of other. It goes by
// index because ids may repeat. The pointers must point into board.Tiles, and other needs at least
// as many tiles.
std::vector<TileData*> Same(BoardData& other, const BoardData& board, const std::vector<TileData*>& tiles) {
    std::vector<TileData*> out;
    for (const TileData* t : tiles)
        out.push_back(&other.Tiles[static_cast<std::size_t>(t - board.Tiles.data())]);
    return out;
}

// Board c of the step-by-step cases, built the same way on every call.
BoardData CaseBoard(int c, int randomCases) {
    // With randomCases at 30, cases 0 to 29 are random layouts, 30 to 33 the four special ones,
    // and 34 to 37 the special ones again with repeated ids.
    std::mt19937 rng(static_cast<uint32_t>(1000 + c));
    const std::vector<GridPos> layout = c < randomCases ? testlayouts::RandomLayout(rng, SomeOptions(rng))
                                                        : SpecialLayout((c - randomCases) % 4);
    BoardData board = PlayedBoard(rng, layout);
    if (c >= randomCases + 4) {
        // Repeated ids: every fifth tile takes the id of the one before it.
        BoardData repeated(board);
        // The copy keeps the board's own fields, such as its seed and game type, and only the
        // tiles are rebuilt, because the id is given when a tile is constructed.
        repeated.Tiles.clear();
        for (std::size_t i = 0; i < board.Tiles.size(); ++i) {
            // Index 1 takes id 0 and index 6 takes id 5, so the ids run 0, 0, 2, 3, 4, 5, 5, 7.
            const auto id = static_cast<int32_t>(i % 5 == 1 ? i - 1 : i);
            repeated.Tiles.emplace_back(id, board.Tiles[i].Type(), board.Tiles[i].Value());
            // Only id, face and position are passed on; the effects, freeze counts and stock
            // locations that PlayedBoard rolled are not.
            repeated.Tiles.back().Initialize(board.Tiles[i].GridPosition());
        }
        board = std::move(repeated);
        reference::CheckInteractableTiles(board);
    }
    return board;
}

// Plays two equal boards side by side, one by the board's rules and one by the literal ones. Each
// random choice is drawn once and applied to both, and flags, moves and notifications are compared
// after the step, so a difference shows close to the call that caused it.
TEST(RulesDifferential, PlayMatchesTheLiteralRulesStepByStep) {
    const int randomCases = kPlayedCases;
    for (int c = 0; c < randomCases + 8; ++c) {
        BoardData a = CaseBoard(c, randomCases);
        BoardData b = CaseBoard(c, randomCases);
        std::mt19937 rng(static_cast<uint32_t>(c));
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
        // Both checks run before the logs start watching, so the logs hold only what happens
        // during play.
        a.CheckInteractableTiles();
        reference::CheckInteractableTiles(b);
        NotificationLog logA, logB;
        logA.Watch(a);
        logB.Watch(b);
        DefaultRandom randomA(static_cast<uint32_t>(c)), randomB(static_cast<uint32_t>(c));
        const std::string where = "case " + std::to_string(c);
        ASSERT_EQ(Snapshot(a), Snapshot(b)) << where;

        // Unoptimised builds play big boards only for a few steps.
        const int steps = kOptimised ? 200 : (a.Tiles.size() > 60 ? 15 : 80);
        for (int step = 0; step < steps && a.HasAnyTileOnBoard(); ++step) {
            const std::string at = where + " step " + std::to_string(step);
            // Just over half of the steps play a hint; the rest list pairs, undo, shuffle,
            // generate, test for a win or change tiles from outside. While there is no move to
            // undo, values from 0.65 to 0.72 fall through to the shuffle.
            const double action = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
            if (action < 0.55) {
                // The arguments are drawn into variables first, so that both hint calls get the
                // same values and the order of the draws is fixed.
                const bool useWinnable = chance(0.5);
                const int32_t seed = chance(0.5) ? -1 : std::uniform_int_distribution<int32_t>(0, 1000)(rng);
                const bool allowMemory = chance(0.3);
                std::vector<TileData*> hintA = a.HintMove(useWinnable, seed, allowMemory, randomA);
                std::vector<TileData*> hintB =
                    reference::HintMove(b, useWinnable, seed, allowMemory, randomB);
                // The hints point into different boards, so they are compared as tile indexes.
                ASSERT_EQ(TileIndexes(a, hintA), TileIndexes(b, hintB)) << at;
                // Leaves the step before the comparisons at its end; a difference in the boards
                // then shows at the next step that reaches them.
                if (hintA.empty()) continue;
                a.MoveTilesToStock(hintA);
                a.AddMove(hintA, true, false);
                reference::MoveTilesToStock(b, hintB);
                reference::AddMove(b, hintB, true, false);
            } else if (action < 0.65) {
                ASSERT_EQ(PairIndexes(a, a.AllCombinations()), PairIndexes(b, reference::AllCombinations(b)))
                    << at;
                const std::vector<TileData*> boardA = a.BoardTiles();
                ASSERT_EQ(PairIndexes(a, BoardData::AllCombinations(boardA)),
                          PairIndexes(b, reference::AllCombinations(Same(b, a, boardA))))
                    << at;
                ASSERT_EQ(PairIndexes(a, BoardData::GetLayerPairs(boardA)),
                          PairIndexes(b, reference::GetLayerPairs(Same(b, a, boardA))))
                    << at;
            } else if (action < 0.72 && !a.Moves.empty()) {
                std::vector<TileData*> undo;
                // The lookup is done on one board only and carried to the other by index, so with
                // repeated ids both boards still undo the same tiles. It must come before the move
                // is removed, since the ids are read from that record.
                for (int32_t id : a.Moves.back().IDs)
                    undo.push_back(a.GetTile(id));
                a.RemoveLastMove();
                b.Moves.pop_back();
                a.MoveTilesToBoard(undo);
                reference::MoveTilesToBoard(b, Same(b, a, undo));
            } else if (action < 0.8) {
                std::vector<int32_t> skip;
                for (const TileData& t : a.Tiles) {
                    if (chance(0.1)) skip.push_back(t.ID());
                }
                const int32_t seed = chance(0.5) ? -1 : std::uniform_int_distribution<int32_t>(0, 1000)(rng);
                a.ShuffleBoard(seed, skip, randomA);
                reference::ShuffleBoard(b, seed, skip, randomB);
                // Both boards are checked again after the shuffle, so the snapshots compare flags
                // that belong to the new arrangement.
                a.CheckInteractableTiles();
                reference::CheckInteractableTiles(b);
            } else if (action < 0.86) {
                const bool useSeed = chance(0.5);
                const bool removeIce = chance(0.3);
                std::optional<BoardData> genA = a.GenerateWinnableBoard(useSeed, removeIce, randomA);
                std::optional<BoardData> genB =
                    reference::GenerateWinnableBoard(b, useSeed, removeIce, randomB);
                // Must be fatal: the lines below read both results, and reading an empty optional
                // is undefined.
                ASSERT_EQ(genA.has_value(), genB.has_value()) << at;
                if (genA) {
                    ASSERT_EQ(Snapshot(*genA), Snapshot(*genB)) << at;
                    // The solution after the moves already made clears the board from here
                    // (moves name tiles by id, so only where ids are unique).
                    if (c < randomCases + 4) {
                        // The solution is tried on a copy, so board a still matches b when the new
                        // arrangement is not adopted below.
                        BoardData arranged(a);
                        arranged.SetWinnableBoardData(genA, removeIce);
                        EXPECT_TRUE(ClearedByWinnableMoves(arranged, a.Moves.size())) << at;
                    }
                    // In the other half of the cases play goes on with the old arrangement, and
                    // the snapshots at the end of the step show whether generating changed it.
                    if (chance(0.5)) {
                        a.SetWinnableBoardData(genA, removeIce);
                        reference::SetWinnableBoardData(b, genB, removeIce);
                        a.CheckInteractableTiles();
                        reference::CheckInteractableTiles(b);
                    }
                }
            } else if (action < 0.9) {
                ASSERT_EQ(a.IsBoardWinnable(randomA), reference::IsBoardWinnable(b, randomB)) << at;
            } else {
                // Outside changes between rule calls: a freeze count, a tutorial flag, a
                // tile leaving or returning on its own.
                const auto i = std::uniform_int_distribution<std::size_t>(0, a.Tiles.size() - 1)(rng);
                const int what = std::uniform_int_distribution<int>(0, 3)(rng);
                for (BoardData* board : {&a, &b}) {
                    TileData& t = board->Tiles[i];
                    if (what == 0) t.FreezeValue(t.FreezeValue() == 0 ? 1 : 0);
                    if (what == 1) t.IsTutorial(!t.IsTutorial());
                    if (what == 2) t.SetLocation(t.IsOnBoard() ? TileLocation::Stock : TileLocation::Board);
                    if (what == 3) t.IsInteractable(!t.IsInteractable());
                }
                // In about three of ten cases the flags are not recalculated, so the next rule
                // call starts from tiles that changed since the last check.
                if (chance(0.7)) {
                    a.CheckInteractableTiles();
                    reference::CheckInteractableTiles(b);
                }
            }
            // Fatal, because boards that have once diverged would fail at every later step too.
            // The logs hold the whole play so far, not just this step.
            ASSERT_EQ(Snapshot(a), Snapshot(b)) << at;
            ASSERT_EQ(logA.entries, logB.entries) << at;
        }
        ExpectSameDraws(randomA, randomB, where);
    }
}

// Changes made to the tiles from outside the rules, drawn once and made the same way on
// both boards: setters, tiles exchanged or replaced in the list, the list moved away and
// back, the tiles lent to another board.
void ChangeFromOutside(BoardData& board, bool fast, std::mt19937& rng) {
    // Needs at least one tile: on an empty list size() - 1 would wrap round. The range depends on
    // the size, so both boards must hold equally many tiles for equal generators to pick the same
    // ones.
    const auto pick = [&] {
        return std::uniform_int_distribution<std::size_t>(0, board.Tiles.size() - 1)(rng);
    };
    const std::size_t i = pick();
    const std::size_t j = pick();
    // The bound belongs to the switch: 0 to 11 have cases of their own and 12 takes the default.
    // Both this and r are drawn whether or not the case uses them, so the two generators stay in
    // step.
    const int what = std::uniform_int_distribution<int>(0, 12)(rng);
    const int r = std::uniform_int_distribution<int>(0, 1 << 20)(rng);
    // These refer to places in the list, and i may equal j. Once a case erases or inserts tiles
    // they may no longer name the tile that was picked.
    TileData& t = board.Tiles[i];
    TileData& u = board.Tiles[j];
    switch (what) {
        case 0: {
            // Saved first, because the next line overwrites it.
            const GridPos p = t.GridPosition();
            t.SetPositionOnLayer(u.GridPosition());
            u.SetPositionOnLayer(p);
            break;
        }
        // When it applies, the tile shifts by -2 to 2 in x and y and by 0 or 1 layer up. For r =
        // 48 the shift is 48 % 5 - 2 = 1, 9 % 5 - 2 = 2 and 1 % 2 = 1.
        case 1:
            // Rarely, so that most boards keep one tile per position.
            if (r % 8 == 0)
                t.SetPositionOnLayer({t.X() + r % 5 - 2, t.Y() + r / 5 % 5 - 2, t.Layer() + r / 25 % 2});
            break;
        case 2:
            // Flips a stored flag while no neighbour has moved, so the flag and the layout can
            // disagree when the next rule call comes.
            if (r % 3 == 0) t.TopFree(!t.TopFree());
            if (r % 3 == 1) t.LeftFree(!t.LeftFree());
            if (r % 3 == 2) t.RightFree(!t.RightFree());
            break;
        case 3: {
            constexpr TileEffect effects[] = {TileEffect::Unknown, TileEffect::FloatingItem,
                                              TileEffect::Memory, TileEffect::Frozen};
            t.SetEffectType(effects[r % 4]);
            break;
        }
        case 4:
            t.Initialize(u.Type(), u.Value());
            break;
        case 5:
            // Exchanges whole tiles, ids included, between two places in the list. The test on i
            // and j avoids moving a tile onto itself.
            if (i != j) std::swap(t, u);
            break;
        case 6:
            t.Initialize(t.GridPosition());
            break;
        case 7: {
            // Moving a vector hands over its storage, so the tiles come back at the same
            // addresses, with one of them changed while the board did not hold them.
            std::vector<TileData> away = std::move(board.Tiles);
            away[i].SetLocation(away[i].IsOnBoard() ? TileLocation::Stock : TileLocation::Board);
            board.Tiles = std::move(away);
            break;
        }
        case 8:
            if (r % 2 == 0) {
                // Copies of the tiles (no subscribers, side and top flags cleared) for one
                // rule call.
                std::vector<TileData> copies(board.Tiles.begin(), board.Tiles.end());
                // Swapping vectors exchanges their storage, so the original tiles keep their
                // addresses and subscribers while the board works on the copies.
                std::swap(board.Tiles, copies);
                if (fast) {
                    board.CheckInteractableTiles();
                } else {
                    reference::CheckInteractableTiles(board);
                }
                // Puts the originals back. What the check wrote went to the copies, so the
                // original tiles keep the flags they had.
                std::swap(board.Tiles, copies);
            } else if (fast) {
                BoardData other(board);
                // The check runs through another board object but on this board's own tiles, so
                // their flags and notifications change as in an ordinary check. That is why the
                // literal side simply checks its board.
                std::swap(board.Tiles, other.Tiles);
                other.CheckInteractableTiles();
                std::swap(board.Tiles, other.Tiles);
            } else {
                reference::CheckInteractableTiles(board);
            }
            break;
        case 9:
            if (r % 2 == 0) {
                // The tile is moved out before its place is erased and then returns to the same
                // index, so the order is unchanged, though each tile behind it moves down one
                // place and up again.
                TileData moved(std::move(t));
                board.Tiles.erase(board.Tiles.begin() + static_cast<std::ptrdiff_t>(i));
                board.Tiles.insert(board.Tiles.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
            } else {
                // The last tile replaced by its copy in the same place of the list.
                TileData copy(board.Tiles.back());
                board.Tiles.pop_back();
                board.Tiles.push_back(std::move(copy));
            }
            break;
        case 10:
            t.FreezeValue(r % 3);
            break;
        case 11:
            t.SetLocation(t.IsOnBoard() ? TileLocation::Stock : TileLocation::Board);
            break;
        default:
            t.IsInteractable(!t.IsInteractable());
            break;
    }
}

// The simulator's playout without a copy against the literal rules on a copy: the same
// moves, result and draws, from fresh deals and from boards part-way through play (the
// special layouts and repeated ids take the copy's way).
TEST(RulesDifferential, RandomPlayoutsMatchTheLiteralRulesOnACopy) {
    const int randomCases = kPlayedCases;
    for (int c = 0; c < randomCases + 8; ++c) {
        BoardData board = CaseBoard(c, randomCases);
        std::mt19937 rng(static_cast<uint32_t>(7000 + c));
        for (int round = 0; round < 4; ++round) {
            const std::string at = "case " + std::to_string(c) + ", round " + std::to_string(round);
            // Taken to show that a playout leaves the board as it was, though it plays without a
            // copy.
            const std::string before = Snapshot(board);
            const auto seed = static_cast<uint32_t>(rng());
            DefaultRandom randomA(seed), randomB(seed);
            std::vector<int32_t> movesA;
            const bool wonA = RandomPlayouts(board).PlayOut(randomA, movesA);
            EXPECT_EQ(Snapshot(board), before) << at << ": the board itself changed";
            // Playouts from one reading of the board start alike, whatever came before.
            const RandomPlayouts playouts(board);
            // The playout with another seed runs first on the same object; if it left anything
            // behind, the repeat with the first seed would differ from movesA.
            DefaultRandom other(seed + 1), again(seed);
            std::vector<int32_t> otherMoves, againMoves;
            playouts.PlayOut(other, otherMoves);
            EXPECT_EQ(playouts.PlayOut(again, againMoves), wonA) << at;
            EXPECT_EQ(againMoves, movesA) << at;

            BoardData copy(board);
            // Needed because copied tiles start with their side and top flags cleared.
            reference::CheckInteractableTiles(copy);
            std::vector<int32_t> movesB;
            for (;;) {
                const std::vector<TileData*> pair = reference::HintMove(copy, false, -1, false, randomB);
                reference::MoveTilesToStock(copy, pair);
                // Each entry is the number of tiles followed by their ids, the form that PlayOut
                // is expected to write. Playing tiles 4 and 9 and then getting stuck gives 2, 4,
                // 9, 0; a win ends after its last pair, without the 0.
                movesB.push_back(static_cast<int32_t>(pair.size()));
                for (const TileData* t : pair)
                    movesB.push_back(t->ID());
                if (pair.empty() || !copy.HasAnyTileOnBoard()) break;
            }
            ASSERT_EQ(movesA, movesB) << at;
            EXPECT_EQ(wonA, !copy.HasAnyTileOnBoard()) << at;
            ExpectSameDraws(randomA, randomB, at);

            // Play on a little before the next round.
            for (int step = 0; step < 3; ++step) {
                // randomA may be used here because its draws have already been compared, and the
                // next round makes new generators.
                const std::vector<TileData*> pair = board.HintMove(false, -1, true, randomA);
                // Ends only this stretch of play; the next round still runs, with a new seed on
                // the same board.
                if (pair.empty()) break;
                board.MoveTilesToStock(pair);
                board.AddMove(pair, true, false);
            }
        }
    }
}

// Mixes changes that bypass the rules with rule calls, so anything the board remembers between
// calls has to notice them. The literal rules on the second board give the expected result.
TEST(RulesDifferential, ChangesFromOutsideBetweenRuleCallsMatchTheLiteralRules) {
    const int cases = kOptimised ? 300 : 30;
    for (int c = 0; c < cases + 8; ++c) {
        BoardData a = CaseBoard(c, cases);
        BoardData b = CaseBoard(c, cases);
        a.CheckInteractableTiles();
        reference::CheckInteractableTiles(b);
        NotificationLog logA, logB;
        logA.Watch(a);
        logB.Watch(b);
        // rng picks the steps for both boards. The changes have a generator per board, equal at
        // the start, because ChangeFromOutside is called once for each and must draw the same
        // values both times.
        std::mt19937 rng(static_cast<uint32_t>(c)), rngA(static_cast<uint32_t>(7 * c)), rngB(rngA);
        DefaultRandom randomA(static_cast<uint32_t>(c)), randomB(static_cast<uint32_t>(c));
        const std::string where = "case " + std::to_string(c);
        const int steps = kOptimised ? 150 : 40;
        // Does not stop when the board is cleared, as outside changes and the last action can
        // bring tiles back.
        for (int step = 0; step < steps; ++step) {
            const std::string at = where + " step " + std::to_string(step);
            // With 0 to 2 changes, a rule call may follow another directly or meet two changes at
            // once.
            const int changes = std::uniform_int_distribution<int>(0, 2)(rng);
            for (int k = 0; k < changes; ++k) {
                ChangeFromOutside(a, true, rngA);
                ChangeFromOutside(b, false, rngB);
            }
            const int action = std::uniform_int_distribution<int>(0, 4)(rng);
            if (action == 0) {
                a.CheckInteractableTiles();
                reference::CheckInteractableTiles(b);
            } else if (action == 1) {
                ASSERT_EQ(PairIndexes(a, a.AllCombinations()), PairIndexes(b, reference::AllCombinations(b)))
                    << at;
            } else if (action <= 3) {
                // Action 2 asks without a seed and action 3 uses the step number as the seed.
                const int32_t seed = action == 2 ? -1 : step;
                std::vector<TileData*> hintA = a.HintMove(false, seed, step % 3 == 0, randomA);
                std::vector<TileData*> hintB = reference::HintMove(b, false, seed, step % 3 == 0, randomB);
                ASSERT_EQ(TileIndexes(a, hintA), TileIndexes(b, hintB)) << at;
                if (!hintA.empty()) {
                    a.MoveTilesToStock(hintA);
                    reference::MoveTilesToStock(b, hintB);
                }
            } else {
                std::vector<TileData*> back;
                // Returns the tiles in stock at indexes 0, 3, 6 and so on, so play does not simply
                // run out of tiles.
                for (std::size_t i = 0; i < a.Tiles.size(); i += 3) {
                    if (a.Tiles[i].IsInStock()) back.push_back(&a.Tiles[i]);
                }
                a.MoveTilesToBoard(back);
                reference::MoveTilesToBoard(b, Same(b, a, back));
            }
            ASSERT_EQ(Snapshot(a), Snapshot(b)) << at;
            ASSERT_EQ(logA.entries, logB.entries) << at;
        }
        ExpectSameDraws(randomA, randomB, where);
    }
}

// Stuck layouts in play, with frozen tiles, floating items and tiles already in stock: the
// same solved copy, or none, with and without ice, seeded or not.
TEST(RulesDifferential, StuckBoardsInPlayGenerateAsTheLiteralRulesDo) {
    const int cases = kOptimised ? 80 : 10;
    for (int c = 0; c < cases; ++c) {
        // The layout has its own generator and is drawn once; the two boards are then built on it
        // from equal generators, which makes them equal.
        std::mt19937 layoutRng(static_cast<uint32_t>(7000 + c));
        const std::vector<GridPos> layout = StuckLayout(layoutRng);
        std::mt19937 rngA(static_cast<uint32_t>(c)), rngB(static_cast<uint32_t>(c));
        BoardData a = PlayedBoard(rngA, layout);
        BoardData b = PlayedBoard(rngB, layout);
        // Replaces the seed that PlayedBoard chose. With at most 80 cases c % 100 is c, so case 11
        // starts 11 below the largest seed.
        if (c % 6 == 5) a.Seed = b.Seed = INT32_MAX - c % 100;  // reshuffles that wrap to negative seeds
        a.CheckInteractableTiles();
        reference::CheckInteractableTiles(b);
        DefaultRandom randomA(static_cast<uint32_t>(c)), randomB(static_cast<uint32_t>(c));
        const std::string where = "case " + std::to_string(c);
        // All four combinations run on the same two boards with the same two generators, so each
        // starts where the one before left them.
        for (const bool useSeed : {true, false}) {
            for (const bool removeIce : {false, true}) {
                const std::optional<BoardData> genA = a.GenerateWinnableBoard(useSeed, removeIce, randomA);
                const std::optional<BoardData> genB =
                    reference::GenerateWinnableBoard(b, useSeed, removeIce, randomB);
                ASSERT_EQ(genA.has_value(), genB.has_value()) << where;
                if (genA) {
                    EXPECT_EQ(Snapshot(*genA), Snapshot(*genB)) << where;
                }
                // Checked after each combination, so a difference in draws is found at the call
                // that made it. The check takes one value from both and so keeps them level for
                // the next.
                ExpectSameDraws(randomA, randomB, where);
            }
        }
    }
}

}  // namespace
}  // namespace mahjong
