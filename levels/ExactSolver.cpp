/*
 * Decides whether a board can be cleared by a depth-first search over its positions, and gives the
 * pairs to take when it can. Search turns the tiles into indexes and bit sets once, then changes a
 * single position in place: Apply takes a pair, Enter judges the result, Revert takes it back.
 * Positions proven lost are remembered by hash, so that another order of moves does not search
 * them again. Solve runs a Search to its end, SteppedSolve keeps one alive between calls, and
 * CheckSolution replays a list of moves on a copy of the board.
 */
#include "levels/ExactSolver.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "board/BoardData.h"
#include "levels/RandomStreams.h"

namespace mahjong {

const char* ToString(SolveOutcome outcome) {
    switch (outcome) {
        case SolveOutcome::Winnable:
            return "winnable";
        case SolveOutcome::Unwinnable:
            return "unwinnable";
        case SolveOutcome::Unknown:
            return "unknown";
    }
    return "unknown";
}

namespace {

// The division rounds down, so MaxTiles has to be a multiple of 64, or the last tiles would have
// no bit.
constexpr std::size_t kWords = ExactSolver::MaxTiles / 64;

struct Bits {
    std::array<uint64_t, kWords> w{};

    void Set(int i) { w[static_cast<std::size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
    void Reset(int i) { w[static_cast<std::size_t>(i) >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool Test(int i) const { return (w[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1u; }
    bool Intersects(const Bits& o) const {
        for (std::size_t k = 0; k < kWords; ++k)
            if (w[k] & o.w[k]) return true;
        return false;
    }
    bool Any() const {
        for (uint64_t x : w)
            if (x) return true;
        return false;
    }
    void Or(const Bits& o) {
        for (std::size_t k = 0; k < kWords; ++k)
            w[k] |= o.w[k];
    }
    int Count() const {
        int c = 0;
        for (uint64_t x : w)
            c += __builtin_popcountll(x);
        return c;
    }
};

// Lost positions by their 128-bit hash: open addressing, never shrinks.
class LostSet {
public:
    LostSet() : _slots(1u << 16) {}

    bool Contains(uint64_t a, uint64_t b) const {
        // The low bit is given up so that a stored b is never 0, the mark of an empty slot; Insert
        // does the same.
        b |= 1u;
        // The slot count is a power of two, so the mask replaces a modulo and wraps the probe at
        // the end. The loop stops because Insert keeps at least half the slots empty.
        for (std::size_t i = a & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            const Slot& s = _slots[i];
            if (s.b == 0) return false;
            if (s.a == a && s.b == b) return true;
        }
    }
    void Insert(uint64_t a, uint64_t b) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Place(a, b | 1u);
    }

private:
    struct Slot {
        uint64_t a = 0;
        uint64_t b = 0;  // 0 = empty; stored keys have the low bit set
    };
    void Place(uint64_t a, uint64_t b) {
        for (std::size_t i = a & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            Slot& s = _slots[i];
            if (s.b == 0) {
                s = {a, b};
                ++_count;
                return;
            }
            if (s.a == a && s.b == b) return;
        }
    }
    void Grow() {
        std::vector<Slot> old(_slots.size() * 2);
        // After the swap old holds the previous slots and _slots the doubled, empty ones. Keys are
        // placed anew because the wider mask changes where their probe starts.
        old.swap(_slots);
        _count = 0;
        for (const Slot& s : old)
            if (s.b != 0) Place(s.a, s.b);
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

class Search {
public:
    // Keeps pointers into board.Tiles, so the board has to outlive the search and stay unchanged.
    // From here on a tile is known by its index in _tiles, which leaves out those already off the
    // board.
    Search(const BoardData& board, int64_t nodeLimit) : _limit(nodeLimit) {
        for (const TileData& t : board.Tiles) {
            if (t.IsOnBoard()) _tiles.push_back(&t);
        }
        if (_tiles.size() > static_cast<std::size_t>(ExactSolver::MaxTiles)) {
            throw std::invalid_argument(
                fmt::format("the solver holds at most {} tiles on the board, this one has {}",
                            ExactSolver::MaxTiles, _tiles.size()));
        }
        _n = static_cast<int>(_tiles.size());
        BuildClasses();
        BuildRelations();
        _freeze.resize(static_cast<std::size_t>(_n));
        for (int i = 0; i < _n; ++i) {
            const TileData& t = *_tiles[static_cast<std::size_t>(i)];
            _on.Set(i);
            _h1 ^= Z1(i);
            _h2 ^= Z2(i);
            _freeze[static_cast<std::size_t>(i)] = t.FreezeValue();
            if (t.FreezeValue() > 0) {
                _frozen.push_back(i);
                HashFreeze(i);
            }
        }
    }

    // Searches until the answer is known or this many more positions have been visited;
    // true once the answer is known.
    bool Advance(int64_t budget) {
        if (_finished) return true;
        // The budget counts from the positions visited so far; 0 or less becomes 1 so that a call
        // makes progress.
        const int64_t pauseAt = _nodes + std::max<int64_t>(budget, 1);
        if (!_started) {
            _started = true;
            bool odd = false;
            for (int c = 0; c < static_cast<int>(_classTiles.size()); ++c)
                odd = odd || _remain[static_cast<std::size_t>(c)] % 2 != 0;
            // A face with an odd number of tiles always leaves one behind.
            if (odd) return Finish(false);
            std::vector<int> collected;
            // These floating items are not put back: the first searched position is the board
            // after they left.
            CollectFloating(collected);
            const Entered root = Enter();
            if (root != Entered::Open) return Finish(root == Entered::Won);
        }
        while (!_stack.empty()) {
            if (_nodes >= pauseAt) return false;
            Frame& frame = _stack.back();
            // A frame with a move applied is on top again only when that move's position was lost:
            // either Enter said so at once, or its own frame was used up and popped.
            if (frame.applied) {
                // The position after this frame's last move is lost.
                const Move& m = frame.moves[frame.next - 1];
                Revert(m.a, m.b, frame.undo);
                frame.applied = false;
                // Reaching the node limit also comes back as Lost. The search has to stop before
                // the insert below, which would record a position that was never refuted.
                if (_aborted) return Finish(false);
                if (frame.forced) {
                    _lost.Insert(_h1, _h2);
                    _stack.pop_back();
                    continue;
                }
            }
            if (frame.next < frame.moves.size()) {
                const Move m = frame.moves[frame.next++];
                // Apply appends to the undo lists, so those of the previous move must go first.
                frame.undo = {};
                Apply(m.a, m.b, frame.undo);
                frame.applied = true;
                const Entered child = Enter();  // may grow the stack: frame is stale now
                if (child == Entered::Won) return Finish(true);
                continue;
            }
            _lost.Insert(_h1, _h2);
            _stack.pop_back();
        }
        return Finish(false);
    }

    void Abort() {
        if (_finished) return;
        _aborted = true;
        Finish(false);
    }
    bool Finished() const { return _finished; }
    int64_t Nodes() const { return _nodes; }
    const SolveResult& Result() const { return _result; }

private:
    // Two separate keys per tile feed the two halves of the position hash; XOR with the same key
    // adds a tile or removes it.
    static uint64_t Z1(int i) { return MixBits(0x1000u + static_cast<uint64_t>(i)); }
    static uint64_t Z2(int i) { return MixBits(0x9e37'0000'0000u + static_cast<uint64_t>(i)); }
    // Toggles the term for tile i at its current freeze value: called before a change it takes the
    // old term out, called after it puts the new one in. Positions with the same tiles but
    // different freeze values are thus told apart.
    void HashFreeze(int i) {
        const auto v = static_cast<uint64_t>(static_cast<uint32_t>(_freeze[static_cast<std::size_t>(i)]));
        _h1 ^= MixBits(0x2000'0000u ^ (static_cast<uint64_t>(i) << 32) ^ v);
        _h2 ^= MixBits(0x3000'0000'0000u ^ (static_cast<uint64_t>(i) << 32) ^ v);
    }

    void BuildClasses() {
        _class.assign(static_cast<std::size_t>(_n), -1);
        for (int i = 0; i < _n; ++i) {
            const TileData& t = *_tiles[static_cast<std::size_t>(i)];
            if (t.IsFloatingItem()) {
                _floating.push_back(i);
                continue;
            }
            for (int c = 0; c < static_cast<int>(_classTiles.size()); ++c) {
                // Compared with the first member only, which counts on matching being transitive.
                // If tiles 0, 1 and 3 match each other and 2 matches none of them, the classes are
                // 0, 0, 1, 0 and _remain starts as 3, 1.
                if (BoardData::CanMatchTiles(*_tiles[static_cast<std::size_t>(_classTiles[c].front())], t)) {
                    _class[static_cast<std::size_t>(i)] = c;
                    break;
                }
            }
            if (_class[static_cast<std::size_t>(i)] < 0) {
                _class[static_cast<std::size_t>(i)] = static_cast<int>(_classTiles.size());
                _classTiles.emplace_back();
            }
            _classTiles[static_cast<std::size_t>(_class[static_cast<std::size_t>(i)])].push_back(i);
        }
        _remain.clear();
        for (const auto& members : _classTiles)
            _remain.push_back(static_cast<int>(members.size()));
    }

    void BuildRelations() {
        const auto n = static_cast<std::size_t>(_n);
        _above.assign(n, {});
        _left.assign(n, {});
        _right.assign(n, {});
        for (int i = 0; i < _n; ++i) {
            const TileData& t = *_tiles[static_cast<std::size_t>(i)];
            for (int j = 0; j < _n; ++j) {
                if (i == j) continue;
                const TileData& u = *_tiles[static_cast<std::size_t>(j)];
                // A tile spans two units each way, so rows overlap at a distance of 0 or 1. For a
                // tile at x 4, y 4, one at 5, 3 on a higher layer lies above it and one at 6, 4
                // does not; on the same layer 6, 4 is its right neighbour.
                if (u.Y() <= t.Y() - 2 || u.Y() >= t.Y() + 2) continue;
                if (u.Layer() > t.Layer() && u.X() >= t.X() - 1 && u.X() <= t.X() + 1) {
                    _above[static_cast<std::size_t>(i)].Set(j);
                }
                if (u.Layer() == t.Layer() && u.ID() != t.ID()) {
                    if (u.X() == t.X() - 2) _left[static_cast<std::size_t>(i)].Set(j);
                    if (u.X() == t.X() + 2) _right[static_cast<std::size_t>(i)].Set(j);
                }
            }
        }
        // Everything that has to go before a tile can be uncovered: the tiles above it and,
        // in turn, the tiles above those.
        _cover = _above;
        // Repeats until a pass adds nothing. With B on A, and C on B but clear of A, the cover of
        // A starts as B and becomes B and C.
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < _n; ++i) {
                Bits closure = _cover[static_cast<std::size_t>(i)];
                for (int j = 0; j < _n; ++j) {
                    if (_cover[static_cast<std::size_t>(i)].Test(j))
                        closure.Or(_cover[static_cast<std::size_t>(j)]);
                }
                if (closure.w != _cover[static_cast<std::size_t>(i)].w) {
                    _cover[static_cast<std::size_t>(i)] = closure;
                    changed = true;
                }
            }
        }
        // Counts the tiles that wait for i to leave, directly or further down. In that stack of
        // three C weighs 2, B 1 and A 0; Enter uses the weights to order its moves.
        _weight.assign(n, 0);
        for (int i = 0; i < _n; ++i) {
            for (int j = 0; j < _n; ++j) {
                if (_cover[static_cast<std::size_t>(j)].Test(i)) ++_weight[static_cast<std::size_t>(i)];
            }
        }
    }

    bool TopFree(int i) const { return !_above[static_cast<std::size_t>(i)].Intersects(_on); }
    bool SideFree(int i) const {
        return !_left[static_cast<std::size_t>(i)].Intersects(_on) ||
               !_right[static_cast<std::size_t>(i)].Intersects(_on);
    }
    bool Interactable(int i) const {
        return _on.Test(i) && _freeze[static_cast<std::size_t>(i)] <= 0 && TopFree(i) && SideFree(i);
    }

    void Remove(int i) {
        _on.Reset(i);
        _h1 ^= Z1(i);
        _h2 ^= Z2(i);
        if (_class[static_cast<std::size_t>(i)] >= 0)
            --_remain[static_cast<std::size_t>(_class[static_cast<std::size_t>(i)])];
    }
    void Restore(int i) {
        _on.Set(i);
        _h1 ^= Z1(i);
        _h2 ^= Z2(i);
        if (_class[static_cast<std::size_t>(i)] >= 0)
            ++_remain[static_cast<std::size_t>(_class[static_cast<std::size_t>(i)])];
    }

    // Free floating items leave, one round after another, as the board controller
    // collects them.
    void CollectFloating(std::vector<int>& collected) {
        for (bool more = true; more;) {
            more = false;
            for (int f : _floating) {
                if (_on.Test(f) && TopFree(f) && SideFree(f)) {
                    Remove(f);
                    collected.push_back(f);
                    more = true;
                }
            }
        }
    }

    struct Undo {
        std::vector<int> thawed;
        std::vector<int> collected;
    };

    void Apply(int a, int b, Undo& undo) {
        // Frozen tiles thaw by their cover from before the pair leaves.
        for (int f : _frozen) {
            // Each pair taken lowers the value of an uncovered frozen tile by one: a tile at 2 has
            // thawed after two pairs that were taken while nothing lay on it.
            if (_on.Test(f) && _freeze[static_cast<std::size_t>(f)] > 0 && TopFree(f)) {
                HashFreeze(f);
                --_freeze[static_cast<std::size_t>(f)];
                HashFreeze(f);
                undo.thawed.push_back(f);
            }
        }
        Remove(a);
        Remove(b);
        CollectFloating(undo.collected);
        _path.push_back({a, b});
    }

    // Works from the recorded lists, since the cover that decided thawing and collecting has
    // changed by now. Calls must mirror those to Apply, last in, first out.
    void Revert(int a, int b, const Undo& undo) {
        _path.pop_back();
        for (int f : undo.collected)
            Restore(f);
        Restore(b);
        Restore(a);
        for (int f : undo.thawed) {
            HashFreeze(f);
            ++_freeze[static_cast<std::size_t>(f)];
            HashFreeze(f);
        }
    }

    // A face whose last two tiles lie one above the other can never be taken.
    bool Dead() const {
        for (std::size_t c = 0; c < _classTiles.size(); ++c) {
            if (_remain[c] != 2) continue;
            int x = -1;
            int y = -1;
            for (int t : _classTiles[c]) {
                if (!_on.Test(t)) continue;
                (x < 0 ? x : y) = t;
            }
            // _cover was built from the starting board and still holds: a tile between the two
            // cannot have left while the upper one lies on it. The lower one waits for the upper,
            // yet the pair has to leave together.
            if (_cover[static_cast<std::size_t>(x)].Test(y) || _cover[static_cast<std::size_t>(y)].Test(x))
                return true;
        }
        return false;
    }

    struct Move {
        int a;
        int b;
        int score;
    };
    // A position being searched: the moves to try from it, in order, and the one taken.
    struct Frame {
        std::vector<Move> moves;
        std::size_t next = 0;
        bool forced = false;  // one move that stands for every order: no alternatives
        bool applied = false;
        Undo undo;
    };
    enum class Entered { Won, Lost, Open };

    // Visits the current position: won, lost at once, or open with a frame of moves.
    Entered Enter() {
        if (!_on.Any()) return Entered::Won;
        // Comes after the test for a win, so a move that clears the board counts even with the
        // limit used up. _aborted makes this Lost end as Unknown.
        if (_nodes >= _limit) {
            _aborted = true;
            return Entered::Lost;
        }
        ++_nodes;
        if (_lost.Contains(_h1, _h2) || Dead()) return Entered::Lost;

        // Free tiles by face.
        std::vector<std::vector<int>> free(_classTiles.size());
        for (std::size_t c = 0; c < _classTiles.size(); ++c) {
            if (_remain[c] < 2) continue;
            for (int t : _classTiles[c]) {
                if (Interactable(t)) free[c].push_back(t);
            }
        }

        Frame frame;
        // When every frozen tile left is uncovered, each pair thaws them alike whatever
        // its order; a face whose remaining tiles are all free can then be taken at once.
        bool thawAlike = true;
        for (int f : _frozen) {
            if (_on.Test(f) && _freeze[static_cast<std::size_t>(f)] > 0 && !TopFree(f)) thawAlike = false;
        }
        if (thawAlike) {
            for (std::size_t c = 0; c < free.size(); ++c) {
                // Four free tiles out of four remaining qualify: two go now and the other two stay
                // free for a later turn. Three free out of four do not, since the choice decides
                // which tile stays behind.
                if (free[c].size() < 2 || static_cast<int>(free[c].size()) != _remain[c]) continue;
                frame.forced = true;
                frame.moves.push_back({free[c][0], free[c][1], 0});
                break;
            }
        }
        if (!frame.forced) {
            for (const auto& tiles : free) {
                for (std::size_t i = 0; i < tiles.size(); ++i) {
                    for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                        const int a = tiles[i];
                        const int b = tiles[j];
                        frame.moves.push_back(
                            {a, b,
                             _weight[static_cast<std::size_t>(a)] + _weight[static_cast<std::size_t>(b)]});
                    }
                }
            }
            // The pairs with the most tiles waiting under them go first. The stable sort keeps
            // ties in the order they were built, so a board gives the same search each time.
            std::stable_sort(frame.moves.begin(), frame.moves.end(),
                             [](const Move& x, const Move& y) { return x.score > y.score; });
        }
        // A frame without moves is pushed too; Advance then records the position as lost.
        _stack.push_back(std::move(frame));
        return Entered::Open;
    }

    bool Finish(bool won) {
        _finished = true;
        // The stack can go because a win is read from _path, which holds the applied pairs from
        // the first on. Collected floating items do not appear in the moves.
        _stack.clear();
        _result = {};
        _result.nodes = _nodes;
        if (won) {
            _result.result = SolveOutcome::Winnable;
            for (const auto& m : _path)
                _result.moves.push_back({_tiles[static_cast<std::size_t>(m[0])]->ID(),
                                         _tiles[static_cast<std::size_t>(m[1])]->ID()});
        } else {
            // Running out of positions is proof only when neither the limit nor Abort cut the
            // search short.
            _result.result = _aborted ? SolveOutcome::Unknown : SolveOutcome::Unwinnable;
        }
        return true;
    }

    std::vector<const TileData*> _tiles;
    int _n = 0;
    std::vector<int> _class;
    std::vector<std::vector<int>> _classTiles;
    std::vector<int> _remain;
    std::vector<int> _floating;
    std::vector<int> _frozen;
    std::vector<Bits> _above;
    std::vector<Bits> _left;
    std::vector<Bits> _right;
    std::vector<Bits> _cover;
    std::vector<int> _weight;

    // The current position: _on, _freeze and the two hashes have to return to their exact values
    // on Revert, or _lost would be given wrong keys.
    Bits _on;
    std::vector<int32_t> _freeze;
    uint64_t _h1 = 0;
    uint64_t _h2 = 0;
    std::vector<std::array<int, 2>> _path;
    LostSet _lost;
    int64_t _nodes = 0;
    int64_t _limit;
    bool _aborted = false;
    std::vector<Frame> _stack;
    bool _started = false;
    bool _finished = false;
    SolveResult _result;
};

}  // namespace

SolveResult ExactSolver::Solve(const BoardData& board, int64_t nodeLimit) {
    Search search(board, nodeLimit);
    // Half the maximum leaves room for the sum in Advance; the node limit is what ends a long
    // search.
    search.Advance(std::numeric_limits<int64_t>::max() / 2);
    return search.Result();
}

struct SteppedSolve::State {
    // The search is given the member board, not source, so it points at the copy held here. The
    // member order matters: board is built first and destroyed last.
    State(const BoardData& source, int64_t nodeLimit) : board(source), search(board, nodeLimit) {}
    BoardData board;  // the search points into it
    Search search;
};

SteppedSolve::SteppedSolve(const BoardData& board, int64_t nodeLimit)
    : _state(std::make_unique<State>(board, nodeLimit)) {}

SteppedSolve::~SteppedSolve() = default;

bool SteppedSolve::Step(int64_t nodes) {
    return _state->search.Advance(nodes);
}

// Afterwards the result is Unknown, unless the search had already finished, in which case its
// answer stays.
void SteppedSolve::Stop() {
    _state->search.Abort();
}

bool SteppedSolve::Done() const {
    return _state->search.Finished();
}

int64_t SteppedSolve::Nodes() const {
    return _state->search.Nodes();
}

const SolveResult& SteppedSolve::Result() const {
    return _state->search.Result();
}

// Replays by the rules of BoardData instead of the bit sets of Search, so it can show where the
// two disagree. Returns an empty text when the moves clear the board; move numbers in the messages
// start at 1.
std::string ExactSolver::CheckSolution(const BoardData& board,
                                       const std::vector<std::array<int32_t, 2>>& moves) {
    BoardData copy(board);
    copy.CheckInteractableTiles();
    auto collectFloating = [&] {
        for (;;) {
            std::vector<TileData*> free;
            for (TileData* t : copy.BoardTiles()) {
                if (t->IsFloatingItem() && t->TopFree() && t->SideFree()) free.push_back(t);
            }
            if (free.empty()) return;
            copy.MoveTilesToStock(free);
        }
    };
    collectFloating();
    for (std::size_t k = 0; k < moves.size(); ++k) {
        TileData* a = copy.GetTile(moves[k][0]);
        TileData* b = copy.GetTile(moves[k][1]);
        // Without the last test an id given twice would let one tile pass as its own partner.
        if (!a || !b || a == b) return fmt::format("move {}: no such pair of tiles", k + 1);
        if (!a->IsOnBoard() || !b->IsOnBoard())
            return fmt::format("move {}: a tile is not on the board", k + 1);
        if (!a->IsInteractable() || !b->IsInteractable())
            return fmt::format("move {}: a tile is not free", k + 1);
        if (!BoardData::CanMatchTiles(*a, *b)) return fmt::format("move {}: the tiles do not match", k + 1);
        const std::vector<TileData*> pair = {a, b};
        copy.MoveTilesToStock(pair);
        copy.AddMove(pair, true, false);
        collectFloating();
    }
    if (copy.HasAnyTileOnBoard()) return fmt::format("{} tiles are left on the board", copy.TilesLeft());
    return {};
}

}  // namespace mahjong
