"""Turns the generator's inputs into the content files (path -> text)."""

import os
import sys

import inputs
import jsonfmt
import rules
import seeds as seedlist
from inputs import InputError
from levelstring import FACE_NUMBERS, LEVEL_MASK, level_string

HERE = os.path.dirname(os.path.abspath(__file__))

LEVELS_DIR = "levels"
CONFIG_DIR = "config"
SPECIFIC_FILE = f"{LEVELS_DIR}/specific.txt"
BUCKETS_FILE = f"{LEVELS_DIR}/buckets.json"
CONFIG_FILES = {
    "progression": f"{CONFIG_DIR}/levels_progression.json",
    "variations": f"{CONFIG_DIR}/levels_progression_variations.json",
    "effects": f"{CONFIG_DIR}/effect_tiles_parameters.json",
    "schemes": f"{CONFIG_DIR}/tiles_schemes.json",
    "collections": f"{CONFIG_DIR}/tiles_collections_definition.json",
    "collections_progression": f"{CONFIG_DIR}/tiles_collections_progression.json",
}


def level_file(family, grid):
    return f"{LEVELS_DIR}/{family}/{rules.grid_name(grid)}.txt"


def join_lines(lines):
    # The catalogue splits at line feeds and rejects an empty piece, so the last line
    # carries no line feed of its own.
    return "\n".join(lines)


class Inputs:
    def __init__(self, root=HERE):
        self.root = root
        self.shapes = inputs.read_shapes(os.path.join(root, "shapes"))
        self.specifics = inputs.read_specifics(os.path.join(root, "specific"))
        self.buckets_path = os.path.join(root, "buckets.txt")
        self.buckets = inputs.read_buckets(self.buckets_path)
        self.progression_path = os.path.join(root, "progression.txt")
        self.progression = inputs.read_progressions(self.progression_path)
        self.adventures_path = os.path.join(root, "adventures.txt")
        self.adventures = inputs.read_progressions(self.adventures_path)
        self.records_path = os.path.join(root, "records.txt")
        self.records = inputs.read_records(self.records_path)
        self.seeds_path = os.path.join(root, "seeds.txt")
        try:
            self.seeds = seedlist.read_seeds(self.seeds_path)
        except ValueError as e:
            raise InputError(self.seeds_path, 0, str(e)) from None


def seeded_level_string(inp, level_id, positions):
    """The level string of a generated layout with the simulator's seeds, when they were
    picked on this very layout."""
    line = level_string(level_id, positions)
    entry = inp.seeds.get(level_id)
    if entry is None:
        return line
    if entry.fingerprint != seedlist.fingerprint(line):
        print(f"warning: {os.path.relpath(inp.seeds_path)}: level {level_id} changed since its seeds were "
              "picked; it deals drawn seeds until tools/levels/seeds.py picks new ones", file=sys.stderr)
        return line
    return level_string(level_id, positions, seeds=",".join(str(s) for s in entry.seeds))


def specific_level(sp):
    """Level string of a hand-made level.

    Tiles of one unpinned face form one match list; the game deals the faces of the
    even lists to them in a random order, so only the pairing is fixed. Pinned tiles
    get a match list each (odd length), which the game keeps on its own face.
    """
    index = {p: i for i, p in enumerate(sp.positions)}
    faces, lists, done = [], [], set()
    for key in sp.keys.values():
        tiles = sorted(index[p] for p, (ch, _) in sp.tiles.items() if ch == key.char)
        if key.pinned:
            for k, i in enumerate(tiles):
                name = f"{key.face}{k % 4 + 1}" if key.face in ("flower", "season") else key.face
                faces.append(FACE_NUMBERS[name])
                lists.append([i])
        elif key.face not in done:
            done.add(key.face)
            group = sorted(index[p] for p, (ch, _) in sp.tiles.items()
                           if not sp.keys[ch].pinned and sp.keys[ch].face == key.face)
            faces.append(FACE_NUMBERS[key.face])
            lists.append(group)
    effects = {index[p]: sp.keys[ch].effect for p, (ch, _) in sp.tiles.items()
               if sp.keys[ch].effect}
    return level_string(sp.id, sp.positions, faces, lists, effects)


class Built:
    def __init__(self):
        self.files = {}
        self.level_ids = {}  # "bucket:shape" or "@specific" -> level id
        self.bucket_of_ref = {}


def build(inp):
    out = Built()
    files = {}
    table = []
    by_file = {}
    for b in inp.buckets:
        family = rules.family_of(b.id)
        if b.id == rules.SPECIFIC_BUCKET:
            raise InputError(inp.buckets_path, b.line,
                             f"bucket {b.id} is reserved for hand-made levels")
        if not b.shapes:
            raise InputError(inp.buckets_path, b.line, f"bucket {b.id} has no layouts")
        if len(b.shapes) >= LEVEL_MASK:
            raise InputError(inp.buckets_path, b.line, "too many layouts for one bucket")
        pairs = 0
        for n, (name, line) in enumerate(b.shapes, start=1):
            shape = inp.shapes.get(name)
            if shape is None:
                raise InputError(inp.buckets_path, line, f"unknown shape '{name}'")
            problems = rules.layout_problems(shape.positions, b.grid, family)
            if problems:
                raise InputError(shape.path, 0, f"in bucket {b.id}: {problems[0]}")
            ref = f"{b.id}:{name}"
            if ref in out.level_ids:
                raise InputError(inp.buckets_path, line, f"shape '{name}' twice in bucket {b.id}")
            level_id = b.id * LEVEL_MASK + n
            out.level_ids[ref] = level_id
            by_file.setdefault(level_file(family, b.grid), []).append(
                seeded_level_string(inp, level_id, shape.positions))
            pairs = max(pairs, len(shape.positions) // 2)
        table.append({"Id": b.id, "GridSize": {"x": b.grid[0], "y": b.grid[1]}, "Pairs": pairs,
                      "FrozenTiles": b.frozen, "GameType": rules.GAME_TYPES[family]})
    if not any(b.id == rules.FALLBACK_BUCKET for b in inp.buckets):
        raise InputError(inp.buckets_path, 0, f"fallback bucket {rules.FALLBACK_BUCKET} is missing")
    for path, lines in by_file.items():
        files[path] = join_lines(lines)
    table.sort(key=lambda e: e["Id"])
    files[BUCKETS_FILE] = jsonfmt.document(table)

    spec_lines = []
    for sp in sorted(inp.specifics.values(), key=lambda s: s.id):
        if sp.id // LEVEL_MASK != rules.SPECIFIC_BUCKET or sp.id % LEVEL_MASK == 0:
            raise InputError(sp.path, 0, f"hand-made level ids are {rules.SPECIFIC_BUCKET}0001 and up")
        if sp.id in out.level_ids.values():
            raise InputError(sp.path, 0, f"id {sp.id} used twice")
        out.level_ids["@" + sp.name] = sp.id
        spec_lines.append(specific_level(sp))
    files[SPECIFIC_FILE] = join_lines(spec_lines)

    files[CONFIG_FILES["progression"]] = jsonfmt.document(
        progression_record(inp.progression_path, inp.progression, out, single=True))
    files[CONFIG_FILES["variations"]] = jsonfmt.document(
        {"data": progression_record(inp.adventures_path, inp.adventures, out, single=False)})
    files.update(records(inp.records))
    out.files = files
    return out


def progression_record(path, variations, out, single):
    if single and len(variations) != 1:
        raise InputError(path, 0, "the levels progression holds exactly one variation")
    result = []
    for v in variations:
        rec = {"variation_id": v.id, "onboarding": [], "after_onboarding": []}
        for k, e in enumerate(v.onboarding):
            if e.level != k + 1:
                raise InputError(path, e.line, f"onboarding entry {k + 1} is numbered {e.level}")
            rec["onboarding"].append(entry(path, e, out))
        for k, e in enumerate(v.after):
            # The level column of a cycle entry is where the player first meets it.
            first = len(v.onboarding) + 1 + k
            if e.level != first:
                raise InputError(path, e.line, f"cycle entry {k} is first met at level {first}, "
                                 f"not {e.level}")
            rec["after_onboarding"].append(entry(path, e, out))
        result.append(rec)
    return result[0] if single else result


def entry(path, e, out):
    levels = []
    buckets = []
    for ref in e.layouts:
        if ref not in out.level_ids:
            raise InputError(path, e.line, f"unknown layout '{ref}' (use @name or bucket:shape)")
        levels.append(out.level_ids[ref])
        b = out.level_ids[ref] // LEVEL_MASK
        if b != rules.SPECIFIC_BUCKET and b not in buckets:
            buckets.append(b)
    if e.buckets is not None:
        buckets = e.buckets
    return {
        "id": e.level,
        "type": e.type,
        "levels": levels,
        "buckets": buckets,
        "tile_scheme": e.scheme,
        "difficulty": e.difficulty,
        "objective": e.objective,
        "tutorial": e.tutorial,
        "highlight_free_tile": e.highlight,
        "force_difficulty_label": e.label,
        "effect_tiles": {k: e.effects.get(k, []) for k in
                         ("memory", "firework", "target_tiles_pairs", "floating_items")},
        "collection_name": e.collection,
    }


def records(rec):
    files = {}
    files[CONFIG_FILES["effects"]] = jsonfmt.document(
        {k: rec.effects.get(k, []) for k in inputs.EFFECT_WEIGHTS})
    schemes = []
    for sid, weights, _ in rec.schemes:
        s = {"id": sid}
        s.update({t: weights[t] for t in inputs.SCHEME_TYPES})
        schemes.append(s)
    files[CONFIG_FILES["schemes"]] = jsonfmt.document({"schemes": schemes})
    defs = []
    for c in rec.collections:
        d = {"tiles_collection_id": c["id"], "tiles_collection_name": c["name"],
             "tiles_collection_limits": [{"id": i, "limit": v} for i, v in c["limits"]]}
        d.update({t: [{"id": i, "probability": p} for i, p in c["types"][t]]
                  for t in inputs.SCHEME_TYPES})
        defs.append(d)
    files[CONFIG_FILES["collections"]] = jsonfmt.document({"definitions": defs})
    files[CONFIG_FILES["collections_progression"]] = jsonfmt.document({"progression": [
        {"level_bracket_start": s, "level_bracket_end": e, "tiles_collection_name": name}
        for s, e, name, _ in rec.brackets]})
    return files
