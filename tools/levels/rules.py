"""Content rules shared by the generator and the checker."""

import board

# Bucket families, tested in this order; anything else is regular.
FAMILY_RANGES = [("adventure", 600, 625), ("adventure_frozen", 700, 725),
                 ("frozen", 500, 515), ("daily", 201, 340)]
FAMILIES = ["regular", "daily", "frozen", "adventure", "adventure_frozen"]
GAME_TYPES = {"regular": 0, "frozen": 0, "daily": 2, "adventure": 3, "adventure_frozen": 3}
FALLBACK_BUCKET = 96
# Hand-made levels live only in the specific-levels file, under a bucket of their own
# that is not in the bucket table.
SPECIFIC_BUCKET = 100

# Phone limits (README, "Phone-size arithmetic"): at most 8 whole tiles across and
# 8 down keeps a tile at least 40 px wide on a 360x640 pt screen.
MAX_GRID = (16, 16)

# Adventure effects go on layers 2 and up, so adventure layouts need a real upper part.
ADVENTURE_UPPER_SHARE = 0.30

TUTORIAL_KINDS = {"flowers": "flower", "seasons": "season"}
TUTORIALS = ["flowers", "seasons", "effect_tiles"]

DIFFICULTIES = ["VeryEasy", "Easy", "Medium", "Hard", "VeryHard"]
OBJECTIVES = ["memory_tiles", "frozen_tiles", "firework_tiles", "collection_tiles",
              "floating_items", "target_tiles"]
FACE_SETS = ["0", "1"]  # art face sets drawn for the game


def family_of(bucket):
    for name, lo, hi in FAMILY_RANGES:
        if lo <= bucket <= hi:
            return name
    return "regular"


def grid_name(grid):
    return f"{grid[0]}x{grid[1]}"


def layout_problems(positions, grid=None, family=None, playouts=True):
    """Every fault of a catalogue layout; grid is the bucket's (W, H) in half tiles."""
    problems = board.layout_problems(positions)
    if problems:
        return problems
    w, h = board.extent(positions)
    if min(p[0] for p in positions) != 0 or min(p[1] for p in positions) != 0:
        problems.append("layout does not start at x 0 and y 0 (the board would sit off centre)")
    if (w - 2) % 2:
        problems.append(f"largest x {w - 2} is odd: mirror tiles need an even width")
    if not board.is_mirror_symmetric(positions):
        problems.append("layout is not left-right symmetric")
    if w > MAX_GRID[0] or h > MAX_GRID[1]:
        problems.append(f"extent {w}x{h} exceeds the phone limit {grid_name(MAX_GRID)}")
    if h < w:
        problems.append(f"extent {w}x{h} is wider than tall")
    if grid and (w > grid[0] or h > grid[1]):
        problems.append(f"extent {w}x{h} does not fit the bucket grid {grid_name(grid)}")
    if family in ("adventure", "adventure_frozen"):
        upper = sum(1 for p in positions if p[2] > 1)
        if upper < ADVENTURE_UPPER_SHARE * len(positions):
            problems.append(f"only {upper} of {len(positions)} tiles above layer 1; adventure "
                            f"layouts need {int(ADVENTURE_UPPER_SHARE * 100)}%")
    if playouts and not problems and not board.can_clear_by_pairs(positions):
        problems.append("no order clears the layout two free tiles at a time")
    return problems


def layout_key(positions):
    return tuple(sorted(positions))
