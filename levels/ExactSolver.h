#pragma once
// An exact answer to "can this board still be cleared?": a depth-first search over the
// positions reachable by taking free matching pairs, with the rules of play (freedom,
// any two flowers or seasons, frozen tiles thawing by one for each pair taken while they
// are uncovered, floating items collected as soon as they are free). Positions known to
// be lost are remembered; pairs of a face whose remaining tiles are all free are taken
// without trying alternatives when that cannot spoil thawing; a face whose last tiles
// lie on one another ends the branch. A node limit bounds the work; beyond it the
// answer is "unknown".
//
// Firework tiles are taken as plain tiles: the extra pair that a firework removes in play
// is not modelled.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mahjong {

class BoardData;

enum class SolveOutcome { Winnable, Unwinnable, Unknown };
const char* ToString(SolveOutcome outcome);  // "winnable", "unwinnable", "unknown"

struct SolveResult {
    SolveOutcome result = SolveOutcome::Unknown;
    // Tile ids of each pair to take, in order, when winnable.
    std::vector<std::array<int32_t, 2>> moves;
    int64_t nodes = 0;  // positions visited
};

class ExactSolver {
public:
    static constexpr int64_t DefaultNodeLimit = 20'000'000;
    static constexpr int32_t MaxTiles = 256;  // tiles on the board

    // Solves the position of the board's tiles that are on the board. Throws
    // std::invalid_argument when more than MaxTiles tiles are on it.
    static SolveResult Solve(const BoardData& board, int64_t nodeLimit = DefaultNodeLimit);

    // Plays the moves on a copy of the board as the game would (freedom, thawing, free
    // floating items collected after each pair). Empty when every move was legal and the
    // board ends empty; otherwise what went wrong.
    static std::string CheckSolution(const BoardData& board,
                                     const std::vector<std::array<int32_t, 2>>& moves);
};

// The same search taken a slice at a time, so that the game can run it one slice a frame
// on the main thread. It works on its own copy of the board and visits the positions in
// the order Solve does, so the answer and the node count are the same.
class SteppedSolve {
public:
    // Throws std::invalid_argument as Solve does.
    explicit SteppedSolve(const BoardData& board, int64_t nodeLimit = ExactSolver::DefaultNodeLimit);
    ~SteppedSolve();
    SteppedSolve(const SteppedSolve&) = delete;
    SteppedSolve& operator=(const SteppedSolve&) = delete;

    // Visits up to this many more positions; true once the answer is known.
    bool Step(int64_t nodes);
    // Ends the search now: the answer is unknown unless it was known already.
    void Stop();
    bool Done() const;
    int64_t Nodes() const;  // positions visited so far
    // Meaningful once Done.
    const SolveResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace mahjong
