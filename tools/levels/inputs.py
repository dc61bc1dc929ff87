"""Readers for the generator's text inputs (formats in README.md)."""

import os
import re

from levelstring import FACE_NUMBERS, EFFECTS


class InputError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}" if line else f"{path}: {message}")


def _lines(path):
    """(line number, text) of the lines that carry content; '#' starts a comment line."""
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, start=1):
            text = raw.rstrip("\n").rstrip()
            if not text or text.lstrip().startswith("#"):
                continue
            yield n, text


# ---------------------------------------------------------------------------
# Layer maps: one character per tile, rows from the top of the screen down.

class LayerMap:
    def __init__(self, layer, shift, line):
        self.layer = layer
        self.shift = shift  # (half tiles right, half tiles down)
        self.line = line
        self.rows = []  # (line number, text)


def _parse_layer_header(path, n, words, expected):
    if len(words) not in (2, 5) or (len(words) == 5 and words[2] != "shift"):
        raise InputError(path, n, "layer header is 'layer N' or 'layer N shift X Y'")
    try:
        layer = int(words[1])
        shift = (int(words[3]), int(words[4])) if len(words) == 5 else (0, 0)
    except ValueError:
        raise InputError(path, n, "layer number and shifts must be integers")
    if layer != expected:
        raise InputError(path, n, f"expected layer {expected}")
    if shift[0] not in (0, 1) or shift[1] not in (0, 1):
        raise InputError(path, n, "a layer shifts by 0 or 1 half tile in each direction")
    return LayerMap(layer, shift, n)


def map_tiles(path, maps):
    """Tiles of the layer maps as {(x, y, layer): (char, line)} in half-tile units.

    Column c of a map is x = 2c + shift x; row r is 2r + shift y counted from the top;
    afterwards y is flipped so that it grows upward and both axes start at 0.
    """
    raw = {}
    for m in maps:
        if not m.rows:
            raise InputError(path, m.line, f"layer {m.layer} has no rows")
        for r, (n, text) in enumerate(m.rows):
            for c, ch in enumerate(text):
                if ch in ". ":
                    continue
                raw[(2 * c + m.shift[0], 2 * r + m.shift[1], m.layer)] = (ch, n)
    if not raw:
        raise InputError(path, 0, "no tiles drawn")
    min_x = min(p[0] for p in raw)
    max_top = max(p[1] for p in raw)
    return {(x - min_x, max_top - yt, layer): v for (x, yt, layer), v in raw.items()}


def order_positions(tiles, order=0):
    """Position-list order: layer by layer from 1 up; within a layer by y, then x.

    order N > 0 scrambles each layer with a fixed permutation numbered N. The game's
    deal generation pairs tiles that sit next to each other in this list, so the order
    decides how often a seed gets a winnable deal (see README, "Position order").
    """
    out = []
    for layer in sorted({p[2] for p in tiles}):
        row_major = sorted((p for p in tiles if p[2] == layer), key=lambda p: (p[1], p[0]))
        out += permute(row_major, order, layer) if order else row_major
    return out


def permute(items, order, layer):
    """Fisher-Yates with a small xorshift generator: the same on every Python."""
    items = list(items)
    state = (order * 2654435761 + layer * 40503 + 12345) & 0xFFFFFFFF or 1
    for i in range(len(items) - 1, 0, -1):
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        j = state % (i + 1)
        items[i], items[j] = items[j], items[i]
    return items


class Shape:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.order = 0
        self.order_line = 0
        self.tiles = {}
        self.positions = []


def _read_maps(path, lines, header_handler):
    maps = []
    current = None
    for n, text in lines:
        words = text.split()
        if words[0] == "layer" and (len(words) == 2 or (len(words) > 2 and words[2] == "shift")):
            current = _parse_layer_header(path, n, words, len(maps) + 1)
            maps.append(current)
        elif current is not None and not text.startswith(" ") and re.fullmatch(r"[^\s]+", text):
            current.rows.append((n, text))
        elif current is None:
            header_handler(n, words)
        else:
            raise InputError(path, n, f"unexpected line in a layer map: '{text.strip()}'")
    if not maps:
        raise InputError(path, 0, "no layer maps ('layer 1' ...)")
    return maps


def read_shape(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    shape = Shape(stem, path)
    seen_name = []

    def header(n, words):
        if words[0] == "name" and len(words) == 2:
            if words[1] != stem:
                raise InputError(path, n, f"name '{words[1]}' differs from the file name '{stem}'")
            seen_name.append(n)
        elif words[0] == "order" and len(words) == 2 and words[1].isdigit():
            shape.order = int(words[1])
            shape.order_line = n
        else:
            raise InputError(path, n, f"unknown line '{' '.join(words)}'")

    maps = _read_maps(path, _lines(path), header)
    if not seen_name:
        raise InputError(path, 0, "missing 'name' line")
    shape.tiles = map_tiles(path, maps)
    shape.positions = order_positions(shape.tiles, shape.order)
    return shape


def read_shapes(folder):
    shapes = {}
    for fn in sorted(os.listdir(folder)):
        if fn.endswith(".txt"):
            s = read_shape(os.path.join(folder, fn))
            shapes[s.name] = s
    return shapes


# ---------------------------------------------------------------------------
# Hand-made levels with fixed faces.

class Key:
    def __init__(self, char, face, pinned, effect, line):
        self.char = char
        self.face = face  # face name ("dot3"), or "flower"/"season" for pinned specials
        self.pinned = pinned
        self.effect = effect
        self.line = line


class Specific:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.id = None
        self.keys = {}
        self.tiles = {}
        self.positions = []


def read_specific(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    sp = Specific(stem, path)
    named = []

    def header(n, words):
        if words[0] == "name" and len(words) == 2:
            if words[1] != stem:
                raise InputError(path, n, f"name '{words[1]}' differs from the file name '{stem}'")
            named.append(n)
        elif words[0] == "id" and len(words) == 2 and words[1].isdigit():
            sp.id = int(words[1])
        elif words[0] == "key" and len(words) >= 3:
            ch, face, flags = words[1], words[2], words[3:]
            if len(ch) != 1 or ch in ".#":
                raise InputError(path, n, f"key '{ch}' must be one character other than '.' and '#'")
            if ch in sp.keys:
                raise InputError(path, n, f"key '{ch}' defined twice")
            pinned = "pinned" in flags
            effects = [f for f in flags if f != "pinned"]
            for f in effects:
                if f not in EFFECTS:
                    raise InputError(path, n, f"unknown flag '{f}' (pinned or an effect: {', '.join(EFFECTS)})")
            if len(effects) > 1:
                raise InputError(path, n, "a tile carries at most one effect")
            if face not in FACE_NUMBERS and not (pinned and face in ("flower", "season")):
                raise InputError(path, n, f"unknown face '{face}'")
            sp.keys[ch] = Key(ch, face, pinned, effects[0] if effects else None, n)
        else:
            raise InputError(path, n, f"unknown line '{' '.join(words)}'")

    maps = _read_maps(path, _lines(path), header)
    if not named:
        raise InputError(path, 0, "missing 'name' line")
    if sp.id is None:
        raise InputError(path, 0, "missing 'id' line")
    sp.tiles = map_tiles(path, maps)
    for p, (ch, n) in sp.tiles.items():
        if ch not in sp.keys:
            raise InputError(path, n, f"tile character '{ch}' has no key")
    sp.positions = order_positions(sp.tiles)
    return sp


def read_specifics(folder):
    out = {}
    for fn in sorted(os.listdir(folder)):
        if fn.endswith(".txt"):
            s = read_specific(os.path.join(folder, fn))
            out[s.name] = s
    return out


# ---------------------------------------------------------------------------
# Bucket table.

class BucketDef:
    def __init__(self, bucket_id, grid, frozen, line):
        self.id = bucket_id
        self.grid = grid
        self.frozen = frozen
        self.line = line
        self.shapes = []  # (name, line)


def read_buckets(path):
    buckets = []
    for n, text in _lines(path):
        words = text.split()
        if words[0] == "bucket":
            m = re.fullmatch(r"(\d+)x(\d+)", words[2]) if len(words) >= 3 else None
            if len(words) not in (3, 5) or not words[1].isdigit() or not m:
                raise InputError(path, n, "bucket line is 'bucket ID WxH [frozen N]'")
            frozen = 0
            if len(words) == 5:
                if words[3] != "frozen" or not words[4].isdigit():
                    raise InputError(path, n, "bucket line is 'bucket ID WxH [frozen N]'")
                frozen = int(words[4])
            b = BucketDef(int(words[1]), (int(m.group(1)), int(m.group(2))), frozen, n)
            if any(o.id == b.id for o in buckets):
                raise InputError(path, n, f"bucket {b.id} listed twice")
            buckets.append(b)
        elif text.startswith(" ") and buckets:
            buckets[-1].shapes += [(w, n) for w in words]
        else:
            raise InputError(path, n, f"unexpected line '{text.strip()}'")
    return buckets


# ---------------------------------------------------------------------------
# Progression tables (levels progression and adventure variations).

class EntryDef:
    def __init__(self, line):
        self.line = line
        self.level = 0
        self.type = ""
        self.layouts = []  # "@specific" or "bucket:shape"
        self.scheme = 0
        self.difficulty = ""
        self.tutorial = ""
        self.highlight = False
        self.label = ""
        self.effects = {}  # json member -> [min, max]
        self.objective = ""
        self.collection = ""
        self.buckets = None


class VariationDef:
    def __init__(self, vid, line):
        self.id = vid
        self.line = line
        self.onboarding = []
        self.after = []


EFFECT_OPTIONS = {"memory": "memory", "firework": "firework", "targets": "target_tiles_pairs",
                  "floating": "floating_items"}


def read_progressions(path):
    variations = []
    section = None
    for n, text in _lines(path):
        words = text.split()
        if words[0] == "variation" and len(words) == 2:
            variations.append(VariationDef(words[1], n))
            section = None
            continue
        if words[0] in ("onboarding", "after_onboarding") and len(words) == 1:
            if not variations:
                raise InputError(path, n, "section before any 'variation' line")
            section = words[0]
            continue
        if section is None:
            raise InputError(path, n, "entry outside an onboarding/after_onboarding section")
        if len(words) < 5:
            raise InputError(path, n, "entry is 'LEVEL TYPE LAYOUTS SCHEME DIFFICULTY [options]'")
        e = EntryDef(n)
        if not words[0].isdigit():
            raise InputError(path, n, f"level '{words[0]}' is not a number")
        e.level = int(words[0])
        e.type = words[1]
        e.layouts = [] if words[2] == "-" else words[2].split(",")
        e.scheme = 0 if words[3] == "-" else _num(path, n, words[3])
        e.difficulty = words[4]
        for opt in words[5:]:
            key, _, value = opt.partition("=")
            if key == "highlight" and not value:
                e.highlight = True
            elif key == "tutorial" and value:
                e.tutorial = value
            elif key == "label" and value:
                e.label = value
            elif key == "objective" and value:
                e.objective = value
            elif key == "collection" and value:
                e.collection = value
            elif key == "buckets" and value:
                e.buckets = [_num(path, n, b) for b in value.split(",")]
            elif key in EFFECT_OPTIONS and re.fullmatch(r"\d+-\d+", value):
                lo, hi = (int(v) for v in value.split("-"))
                if lo > hi:
                    raise InputError(path, n, f"{key} range {value} runs backwards")
                e.effects[EFFECT_OPTIONS[key]] = [lo, hi]
            else:
                raise InputError(path, n, f"unknown option '{opt}'")
        v = variations[-1]
        (v.onboarding if section == "onboarding" else v.after).append(e)
    return variations


def _num(path, n, text):
    try:
        return int(text)
    except ValueError:
        raise InputError(path, n, f"'{text}' is not a number")


# ---------------------------------------------------------------------------
# Records: effect tile weights, tile schemes, tile collections.

SCHEME_TYPES = ["dots", "bamboos", "symbols", "winds", "dragons", "flowers", "seasons"]
TYPE_SIZES = dict(zip(SCHEME_TYPES, [9, 9, 9, 4, 3, 4, 4]))
EFFECT_WEIGHTS = ["memory_tiles_weights", "target_tiles_weights", "floating_items_weights"]


class Records:
    def __init__(self):
        self.effects = {}
        self.schemes = []  # (id, {type: weights}, line)
        self.collections = []  # dicts
        self.brackets = []  # (start, end, name, line)


def read_records(path):
    rec = Records()
    block = None
    for n, text in _lines(path):
        words = text.split()
        indented = text.startswith(" ")
        if not indented:
            if words == ["effects"]:
                block = ("effects", None)
            elif words[0] == "scheme" and len(words) == 2:
                sid = _num(path, n, words[1])
                if any(s[0] == sid for s in rec.schemes):
                    raise InputError(path, n, f"scheme {sid} defined twice")
                rec.schemes.append((sid, {t: [] for t in SCHEME_TYPES}, n))
                block = ("scheme", rec.schemes[-1])
            elif words[0] == "collection" and len(words) == 3:
                c = {"id": _num(path, n, words[1]), "name": words[2], "limits": [],
                     "types": {t: [] for t in SCHEME_TYPES}, "line": n}
                if any(o["name"] == c["name"] for o in rec.collections):
                    raise InputError(path, n, f"collection '{c['name']}' defined twice")
                rec.collections.append(c)
                block = ("collection", c)
            elif words[0] == "bracket" and len(words) == 4:
                rec.brackets.append((_num(path, n, words[1]), _num(path, n, words[2]), words[3], n))
                block = None
            else:
                raise InputError(path, n, f"unknown line '{text}'")
            continue
        if block is None:
            raise InputError(path, n, "indented line outside a block")
        kind, target = block
        if kind == "effects":
            if words[0] not in EFFECT_WEIGHTS:
                raise InputError(path, n, f"unknown effect weights '{words[0]}'")
            rec.effects[words[0]] = [_num(path, n, w) for w in words[1:]]
        elif kind == "scheme":
            if words[0] not in SCHEME_TYPES:
                raise InputError(path, n, f"unknown tile type '{words[0]}'")
            weights = [_num(path, n, w) for w in words[1:]]
            if len(weights) > TYPE_SIZES[words[0]]:
                raise InputError(path, n, f"{words[0]} has only {TYPE_SIZES[words[0]]} faces")
            target[1][words[0]] = weights
        else:
            if words[0] == "limit" and len(words) == 3:
                target["limits"].append((words[1], _num(path, n, words[2])))
            elif words[0] in SCHEME_TYPES and len(words) % 2 == 1:
                pairs = words[1:]
                target["types"][words[0]] = [(pairs[i], _num(path, n, pairs[i + 1]))
                                             for i in range(0, len(pairs), 2)]
            else:
                raise InputError(path, n, f"unknown collection line '{text.strip()}'")
    return rec
