"""Board geometry and play rules used to validate layouts and hand-made levels.

Positions are (x, y, layer) in half-tile grid units; a tile covers x..x+1 and y..y+1
of its layer. Layer 1 is the lowest layer, y grows upward (towards the top of the
screen). The freedom rule is the game's: a tile is free when no tile of a higher layer
overlaps it by at least half a tile both ways, and no tile of its own layer touches one
of its long sides (column exactly one tile over, rows overlapping).
"""

import random

FREEZE_START = 4  # freeze count of a frozen tile when the board is dealt
MAX_LAYERS = 5


def overlaps(a, b):
    """Two tiles on one layer collide when they share any grid cell."""
    return abs(a[0] - b[0]) < 2 and abs(a[1] - b[1]) < 2


class Geometry:
    """Neighbour masks of a fixed set of positions, for fast freedom tests.

    Sets of tiles are Python ints used as bit masks over the position indexes.
    """

    def __init__(self, positions):
        self.positions = list(positions)
        n = len(self.positions)
        self.count = n
        self.full = (1 << n) - 1
        self.cover = [0] * n
        self.left = [0] * n
        self.right = [0] * n
        for i, (x, y, layer) in enumerate(self.positions):
            for j, (u, v, ul) in enumerate(self.positions):
                if i == j or abs(v - y) > 1:
                    continue
                if ul > layer and abs(u - x) <= 1:
                    self.cover[i] |= 1 << j
                elif ul == layer:
                    if u == x - 2:
                        self.left[i] |= 1 << j
                    elif u == x + 2:
                        self.right[i] |= 1 << j

    def top_free(self, i, present):
        return not (self.cover[i] & present)

    def free(self, i, present):
        if self.cover[i] & present:
            return False
        return not (self.left[i] & present) or not (self.right[i] & present)

    def free_tiles(self, present):
        out = []
        m = present
        while m:
            low = m & -m
            i = low.bit_length() - 1
            if self.free(i, present):
                out.append(i)
            m ^= low
        return out


def layout_problems(positions):
    """Structural faults of a layout, as (message) strings; empty when sound.

    Checks what every layout must satisfy whatever bucket it is in: no two tiles on
    one position or overlapping on one layer, layers numbered from 1 without gaps,
    upper tiles resting fully on the layer below, an even tile count.
    """
    problems = []
    if not positions:
        return ["layout has no tiles"]
    if len(positions) % 2:
        problems.append(f"odd number of tiles ({len(positions)})")
    by_layer = {}
    for p in positions:
        by_layer.setdefault(p[2], []).append(p)
    layers = sorted(by_layer)
    if layers[0] < 1:
        problems.append(f"tiles on layer {layers[0]}: the lowest layer is 1 and layer 0 stays empty")
    if layers != list(range(layers[0], layers[0] + len(layers))):
        problems.append(f"layers are not contiguous: {layers}")
    if layers[-1] > MAX_LAYERS:
        problems.append(f"{layers[-1]} layers; at most {MAX_LAYERS} are allowed")
    for layer in layers:
        tiles = sorted(by_layer[layer])
        for i, a in enumerate(tiles):
            for b in tiles[i + 1:]:
                if b[0] - a[0] >= 2:
                    break  # sorted by x: no later tile can reach a
                if overlaps(a, b):
                    kind = "same position" if a == b else "overlapping"
                    problems.append(f"tiles {fmt(a)} and {fmt(b)} on layer {layer}: {kind}")
    cells = {}
    for x, y, layer in positions:
        for cx in (x, x + 1):
            for cy in (y, y + 1):
                cells.setdefault(layer, set()).add((cx, cy))
    for x, y, layer in positions:
        if layer <= 1:
            continue
        below = cells.get(layer - 1, set())
        missing = [(cx, cy) for cx in (x, x + 1) for cy in (y, y + 1) if (cx, cy) not in below]
        if missing:
            problems.append(f"tile {fmt((x, y, layer))} is not resting on layer {layer - 1}")
    return problems


def fmt(p):
    return f"(x {p[0]}, y {p[1]}, layer {p[2]})"


def extent(positions):
    """Grid extent in half-tile units: (max x + 2, max y + 2)."""
    return (max(p[0] for p in positions) + 2, max(p[1] for p in positions) + 2)


def is_mirror_symmetric(positions):
    maxx = max(p[0] for p in positions)
    s = set(positions)
    return all((maxx - x, y, layer) in s for x, y, layer in positions)


def pairing_playouts(positions, tries=40, seed=1, stop_early=False):
    """Share of random pair-removal playouts that clear the layout.

    A generated deal can only be built on a layout whose positions can be cleared two
    free tiles at a time; the game's generator plays random pairs and reshuffles when
    stuck, so a layout that random playouts usually clear is safe. Returns
    (cleared, tries, first_winning_order or None).
    """
    g = Geometry(positions)
    rng = random.Random(seed)
    cleared = 0
    winning = None
    for _ in range(tries):
        present = g.full
        order = []
        while present:
            free = g.free_tiles(present)
            if len(free) < 2:
                break
            a, b = rng.sample(free, 2)
            present &= ~((1 << a) | (1 << b))
            order.append((a, b))
        if not present:
            cleared += 1
            if winning is None:
                winning = order
            if stop_early:
                break
    return cleared, tries, winning


def can_clear_by_pairs(positions, budget=200000):
    """True when some order removes all positions two free tiles at a time.

    Tries top-down greedy orders first and falls back to a bounded search.
    """
    g = Geometry(positions)
    cleared, _, _ = pairing_playouts(positions, tries=20, seed=7, stop_early=True)
    if cleared:
        return True
    seen = set()
    stack = [g.full]
    steps = 0
    while stack and steps < budget:
        present = stack.pop()
        if present == 0:
            return True
        if present in seen:
            continue
        seen.add(present)
        steps += 1
        free = g.free_tiles(present)
        for i in range(len(free)):
            for j in range(i + 1, len(free)):
                stack.append(present & ~((1 << free[i]) | (1 << free[j])))
    return False


class FixedBoard:
    """A hand-made level with its matching classes and effects, for exhaustive play.

    classes[i] is the matching class of tile i (tiles match when their classes are
    equal); frozen[i] is true for frozen tiles; kinds[i] is "flower", "season" or None
    (used by the tutorials that restrict play to one kind).
    """

    def __init__(self, positions, classes, frozen=None, kinds=None):
        self.g = Geometry(positions)
        self.classes = list(classes)
        n = len(self.classes)
        self.freeze0 = tuple(FREEZE_START if frozen and frozen[i] else 0 for i in range(n))
        self.kinds = list(kinds) if kinds else [None] * n

    def start(self):
        return (self.g.full, self.freeze0)

    def moves(self, state, only_kind=None):
        present, freeze = state
        if only_kind is not None:
            kind_left = any(self.kinds[i] == only_kind for i in bits(present))
        else:
            kind_left = False
        free = [i for i in self.g.free_tiles(present) if freeze[i] <= 0]
        if kind_left:
            free = [i for i in free if self.kinds[i] == only_kind]
        out = []
        for a in range(len(free)):
            for b in range(a + 1, len(free)):
                i, j = free[a], free[b]
                if self.classes[i] == self.classes[j]:
                    out.append((i, j))
        return out

    def play(self, state, move):
        present, freeze = state
        i, j = move
        after = present & ~((1 << i) | (1 << j))
        # Frozen tiles that were uncovered before this removal lose one step.
        if any(freeze):
            freeze = tuple(
                f - 1 if f > 0 and (after >> k) & 1 and self.g.top_free(k, present) else f
                for k, f in enumerate(freeze)
            )
        return (after, freeze)

    def solve(self, only_kind=None, budget=500000):
        """A winning sequence of moves, or None. Raises RuntimeError past the budget."""
        seen = set()
        path = []

        def order(state, moves):
            # Upper layers first: taking stacks down early keeps options open.
            pos = self.g.positions
            return sorted(moves, key=lambda m: -(pos[m[0]][2] + pos[m[1]][2]))

        stack = [(self.start(), None)]
        parents = {}
        while stack:
            state, via = stack.pop()
            if state in seen:
                continue
            seen.add(state)
            if len(seen) > budget:
                raise RuntimeError("search budget exceeded")
            if state[0] == 0:
                # rebuild the path
                moves = []
                s = state
                while s in parents:
                    s, m = parents[s]
                    moves.append(m)
                return list(reversed(moves))
            for m in reversed(order(state, self.moves(state, only_kind))):
                nxt = self.play(state, m)
                if nxt not in seen:
                    if nxt not in parents:
                        parents[nxt] = (state, m)
                    stack.append((nxt, m))
        return None

    def dead_end(self, only_kind=None, budget=500000):
        """A reachable stuck state (tiles left, no move) as a move list, or None.

        Explores every state reachable by legal play. Raises RuntimeError past the
        budget.
        """
        start = self.start()
        parents = {start: None}
        stack = [start]
        while stack:
            state = stack.pop()
            if state[0] == 0:
                continue
            moves = self.moves(state, only_kind)
            if not moves:
                path = []
                s = state
                while parents[s] is not None:
                    s, m = parents[s]
                    path.append(m)
                return list(reversed(path))
            for m in moves:
                nxt = self.play(state, m)
                if nxt not in parents:
                    parents[nxt] = (state, m)
                    if len(parents) > budget:
                        raise RuntimeError("search budget exceeded")
                    stack.append(nxt)
        return None


def bits(mask):
    while mask:
        low = mask & -mask
        yield low.bit_length() - 1
        mask ^= low
