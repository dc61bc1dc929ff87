"""The game's seeded deal generation for generated layouts, step for step.

A generated level starts with placeholder pairs on its positions in position-list
order, scrambles them with the level's seed and plays the board to the end with seeded
moves, reshuffling when stuck (at most 100 times). The seeded shuffle is a fixed
rotation of the tile list, so the position order written in the level string decides
which positions end up paired. This module replays that generation to check that
layouts get winnable deals, and to rate the deals by random playouts.
"""

import random

from board import Geometry

MBIG = 2147483647
MSEED = 161803398
RESHUFFLES = 100
# Seeds the checker samples (the tuner uses others, so the check stays honest).
CHECK_SEEDS = [s * 7919 + 3 for s in range(16)]
CHECK_MAX_FAILURES = 3
PLACEHOLDER_FACES = 34  # Dot 1 .. Dragon 3: the catalogue without flowers and seasons


class SeededRandom:
    """Knuth's subtractive generator in the exact variant the game uses."""

    def __init__(self, seed):
        sub = MBIG if seed == -2 ** 31 else abs(seed)
        a = [0] * 56
        mj = MSEED - sub
        a[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            a[ii] = mk
            mk = mj - mk
            if mk < 0:
                mk += MBIG
            mj = a[ii]
        for _ in range(4):
            for i in range(1, 56):
                a[i] -= a[1 + (i + 30) % 55]
                if a[i] < 0:
                    a[i] += MBIG
        self.a = a
        self.inext = 0
        self.inextp = 21

    def internal(self):
        self.inext = 1 if self.inext + 1 >= 56 else self.inext + 1
        self.inextp = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        r = self.a[self.inext] - self.a[self.inextp]
        if r == MBIG:
            r -= 1
        if r < 0:
            r += MBIG
        self.a[self.inext] = r
        return r

    def next(self, lo, hi):
        return int(self.internal() * (1.0 / MBIG) * (hi - lo)) + lo


def seeded_index(n, seed):
    return SeededRandom(seed).next(0, n)


class Deal:
    """Placeholder tiles on a layout; tile i starts on position i."""

    def __init__(self, positions, adventure=False):
        self.g = Geometry(positions)
        self.n = len(positions)
        pairs = self.n // 2
        distinct = max(1, int(pairs * 0.75))
        faces = [k % min(distinct, PLACEHOLDER_FACES) for k in range(pairs)]
        self.face = [faces[i // 2] for i in range(self.n)]  # tile -> placeholder face
        self.pos = list(range(self.n))  # tile -> position index
        self.at = list(range(self.n))  # position index -> tile
        self.on_board = self.g.full  # mask over positions
        self.adventure = adventure
        self.layer = [p[2] for p in positions]

    def swap(self, t, u):
        pt, pu = self.pos[t], self.pos[u]
        self.pos[t], self.pos[u] = pu, pt
        self.at[pt], self.at[pu] = u, t

    def board_tiles(self):
        return [t for t in range(self.n) if (self.on_board >> self.pos[t]) & 1]

    def shuffle_tiles(self, tiles, seed):
        if not tiles:
            return
        u = tiles[seeded_index(len(tiles), seed)]
        for t in tiles:
            if t != u:
                self.swap(t, u)

    def layer_pairs(self, tiles):
        used = set()
        out = []
        for i, a in enumerate(tiles):
            if a in used:
                continue
            for b in tiles[i + 1:]:
                if b not in used and self.face[a] == self.face[b]:
                    out.append((a, b))
                    used.update((a, b))
                    break
        return out

    def shuffle_board(self, seed):
        cands = self.board_tiles()
        if self.adventure:
            low = self.layer_pairs([t for t in cands if self.layer[self.pos[t]] == 1])
            high = self.layer_pairs([t for t in cands if self.layer[self.pos[t]] != 1])
            exchanged = bool(low and high)
            if exchanged:
                for p in low:
                    q = high[seeded_index(len(high), seed)]
                    self.swap(p[0], q[0])
                    self.swap(p[1], q[1])
            self.shuffle_tiles([t for t in cands if self.layer[self.pos[t]] == 1], seed)
            self.shuffle_tiles([t for t in cands if self.layer[self.pos[t]] != 1], seed)
            if exchanged:
                return
        self.shuffle_tiles(cands, seed)

    def free_pairs(self):
        present = self.on_board
        free = sorted(self.at[p] for p in self.g.free_tiles(present))
        pairs = [(a, b) for i, a in enumerate(free) for b in free[i + 1:]
                 if self.face[a] == self.face[b]]
        if self.adventure and pairs:
            upper = [t for t in self.board_tiles() if self.layer[self.pos[t]] > 1]
            if len(upper) > 1:
                up = [p for p in pairs if self.layer[self.pos[p[0]]] > 1
                      and self.layer[self.pos[p[1]]] > 1]
                pairs = up or pairs
        return pairs

    def remove(self, pair):
        for t in pair:
            self.on_board &= ~(1 << self.pos[t])


def generate(positions, seed, adventure=False):
    """The seeded generation. Returns (deal, moves, reshuffles) or None when it fails."""
    d = Deal(positions, adventure)
    d.shuffle_board(seed)
    moves = []
    stuck = 0
    while d.on_board:
        pairs = d.free_pairs()
        if pairs:
            pair = pairs[seeded_index(len(pairs), seed)]
            d.remove(pair)
            moves.append(pair)
        else:
            stuck += 1
            if stuck > RESHUFFLES:
                return None
            d.shuffle_board(seed + stuck)
    return d, moves, stuck


def groups(d):
    """Matching groups of the final arrangement: position indexes per placeholder face."""
    out = {}
    for t in range(d.n):
        out.setdefault(d.face[t], []).append(d.pos[t])
    return list(out.values())


def winnable_percent(positions, group_list, playouts=30, seed=11):
    """Share of random-move playouts that clear a deal (the difficulty simulator's view)."""
    g = Geometry(positions)
    cls = [0] * len(positions)
    for k, grp in enumerate(group_list):
        for p in grp:
            cls[p] = k
    rng = random.Random(seed)
    won = 0
    for _ in range(playouts):
        present = g.full
        while present:
            free = g.free_tiles(present)
            pairs = [(a, b) for i, a in enumerate(free) for b in free[i + 1:] if cls[a] == cls[b]]
            if not pairs:
                break
            a, b = rng.choice(pairs)
            present &= ~((1 << a) | (1 << b))
        won += present == 0
    return 100 * won // playouts
