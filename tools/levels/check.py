"""Validation of the committed content files, the way the game will read them."""

import json
import multiprocessing
import os
import re

import build
import dealsim
import fixed
import inputs
import levelstring
import rules
from levelstring import LEVEL_MASK

NO_REPEAT_LEVELS = 100


class Report:
    def __init__(self, root):
        self.root = root
        self.errors = []

    def error(self, rel, line, message):
        path = os.path.join(self.root, rel)
        self.errors.append(f"{path}:{line}: {message}" if line else f"{path}: {message}")


class Catalogue:
    """What the checker learnt from the level files."""

    def __init__(self):
        self.buckets = {}  # id -> entry of buckets.json
        self.levels = {}  # id -> (rel path, line, Level)
        self.by_bucket = {}  # bucket -> [ids]
        self.specific = {}  # id -> Level
        self.generation = {}  # (positions, adventure) -> [(rel path, line, id)]


def read_text(report, rel):
    path = os.path.join(report.root, rel)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        report.error(rel, 0, f"cannot read: {e.strerror}")
        return None
    try:
        return data.decode("ascii")
    except UnicodeDecodeError:
        report.error(rel, 0, "not plain ASCII text")
        return None


def level_lines(report, rel):
    """Lines of a level file, checking the line rules; None when unreadable."""
    text = read_text(report, rel)
    if text is None:
        return None
    if "\r" in text:
        line = text[:text.index("\r")].count("\n") + 1
        report.error(rel, line, "carriage return (lines end with a line feed only)")
    lines = text.split("\n")
    for n, line in enumerate(lines, start=1):
        if line == "":
            where = "after the last line (the file must not end with a line feed)" \
                if n == len(lines) and n > 1 else "in the file"
            report.error(rel, n, f"empty line {where}")
    return lines


def json_doc(report, rel):
    text = read_text(report, rel)
    if text is None:
        return None
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        report.error(rel, e.lineno, f"invalid JSON: {e.msg}")
        return None


def members(report, rel, where, obj, spec):
    """Type-check the members of a JSON object against {name: type}; all are required."""
    if not isinstance(obj, dict):
        report.error(rel, 0, f"{where}: expected an object")
        return False
    ok = True
    for name, kind in spec.items():
        if name not in obj:
            report.error(rel, 0, f"{where}: missing member '{name}'")
            ok = False
        elif not is_type(obj[name], kind):
            report.error(rel, 0, f"{where}.{name}: expected {kind}")
            ok = False
    for name in obj:
        if name not in spec:
            report.error(rel, 0, f"{where}: unknown member '{name}'")
    return ok


def is_type(v, kind):
    if kind == "int":
        return isinstance(v, int) and not isinstance(v, bool)
    if kind == "ints":
        return isinstance(v, list) and all(is_type(e, "int") for e in v)
    if kind == "str":
        return isinstance(v, str)
    if kind == "bool":
        return isinstance(v, bool)
    if kind == "list":
        return isinstance(v, list)
    if kind == "object":
        return isinstance(v, dict)
    raise ValueError(kind)


# ---------------------------------------------------------------------------

def check_buckets(report, cat):
    rel = build.BUCKETS_FILE
    doc = json_doc(report, rel)
    if doc is None:
        return
    if not isinstance(doc, list):
        report.error(rel, 0, "expected an array of buckets")
        return
    for k, b in enumerate(doc):
        where = f"[{k}]"
        if not members(report, rel, where, b, {"Id": "int", "GridSize": "object", "Pairs": "int",
                                               "FrozenTiles": "int", "GameType": "int"}):
            continue
        if not members(report, rel, where + ".GridSize", b["GridSize"], {"x": "int", "y": "int"}):
            continue
        bid = b["Id"]
        if bid in cat.buckets:
            report.error(rel, 0, f"{where}: bucket {bid} listed twice")
        if bid == rules.SPECIFIC_BUCKET:
            report.error(rel, 0, f"{where}: bucket {bid} is reserved for hand-made levels")
        family = rules.family_of(bid)
        if b["GameType"] != rules.GAME_TYPES[family]:
            report.error(rel, 0, f"{where}: bucket {bid} is {family}; GameType should be "
                         f"{rules.GAME_TYPES[family]}")
        g = (b["GridSize"]["x"], b["GridSize"]["y"])
        if g[0] > rules.MAX_GRID[0] or g[1] > rules.MAX_GRID[1] or g[0] % 2 or g[1] % 2 \
                or min(g) < 2:
            report.error(rel, 0, f"{where}: grid {rules.grid_name(g)} is not an even size "
                         f"within {rules.grid_name(rules.MAX_GRID)}")
        if b["FrozenTiles"] < 0 or b["Pairs"] <= 0:
            report.error(rel, 0, f"{where}: negative frozen tiles or no pairs")
        if family in ("frozen", "adventure_frozen") and b["FrozenTiles"] <= 0:
            report.error(rel, 0, f"{where}: {family} bucket {bid} freezes no tiles")
        cat.buckets[bid] = b
    if rules.FALLBACK_BUCKET not in cat.buckets:
        report.error(rel, 0, f"fallback bucket {rules.FALLBACK_BUCKET} is missing")


def check_level_files(report, cat):
    levels_root = os.path.join(report.root, build.LEVELS_DIR)
    layout_cache = {}
    for family in sorted(os.listdir(levels_root)) if os.path.isdir(levels_root) else []:
        path = os.path.join(levels_root, family)
        if not os.path.isdir(path):
            continue
        if family not in rules.FAMILIES:
            report.error(f"{build.LEVELS_DIR}/{family}", 0, "unknown family folder")
            continue
        for fn in sorted(os.listdir(path)):
            rel = f"{build.LEVELS_DIR}/{family}/{fn}"
            m = re.fullmatch(r"(\d+)x(\d+)\.txt", fn)
            if not m:
                report.error(rel, 0, "level files are named {W}x{H}.txt")
                continue
            grid = (int(m.group(1)), int(m.group(2)))
            lines = level_lines(report, rel)
            for n, line in enumerate(lines or [], start=1):
                if line:
                    check_catalogue_line(report, cat, rel, n, line, family, grid, layout_cache)
    for bid, b in sorted(cat.buckets.items()):
        if not cat.by_bucket.get(bid):
            family = rules.family_of(bid)
            grid = (b["GridSize"]["x"], b["GridSize"]["y"])
            report.error(build.BUCKETS_FILE, 0, f"bucket {bid} has no lines in "
                         f"{build.level_file(family, grid)}")
            continue
        most = max(len(cat.levels[i][2].positions) // 2 for i in cat.by_bucket[bid])
        if b["Pairs"] != most:
            report.error(build.BUCKETS_FILE, 0, f"bucket {bid}: Pairs is {b['Pairs']}, its "
                         f"largest layout has {most}")


def check_catalogue_line(report, cat, rel, n, line, family, grid, layout_cache):
    try:
        lv = levelstring.parse(line)
    except levelstring.LevelFormatError as e:
        report.error(rel, n, str(e))
        return
    b = cat.buckets.get(lv.bucket)
    if b is None:
        report.error(rel, n, f"level {lv.id}: bucket {lv.bucket} is not in the bucket table")
        return
    if rules.family_of(lv.bucket) != family:
        report.error(rel, n, f"level {lv.id}: bucket {lv.bucket} belongs to the "
                     f"{rules.family_of(lv.bucket)} family")
    bgrid = (b["GridSize"]["x"], b["GridSize"]["y"])
    if bgrid != grid:
        report.error(rel, n, f"level {lv.id}: bucket {lv.bucket} has grid "
                     f"{rules.grid_name(bgrid)}, the file is {rules.grid_name(grid)}")
    if lv.fixed_faces or lv.effects:
        report.error(rel, n, f"level {lv.id}: generated layouts carry no faces or effects")
    if int(lv.id) in cat.levels:
        other = cat.levels[int(lv.id)]
        report.error(rel, n, f"level {lv.id} also at {other[0]}:{other[1]}")
        return
    key = (tuple(lv.positions), bgrid, family)
    if key not in layout_cache:
        layout_cache[key] = rules.layout_problems(lv.positions, bgrid, family)
    for p in layout_cache[key]:
        report.error(rel, n, f"level {lv.id}: {p}")
    if not layout_cache[key]:
        cat.generation.setdefault((tuple(lv.positions), family.startswith("adventure")),
                                  []).append((rel, n, lv.id))
    cat.levels[int(lv.id)] = (rel, n, lv)
    cat.by_bucket.setdefault(lv.bucket, []).append(int(lv.id))


def generation_failures(job):
    positions, adventure = job
    return sum(dealsim.generate(list(positions), s, adventure) is None
               for s in dealsim.CHECK_SEEDS)


def check_generation(report, cat):
    """The game's seeded generation must usually find a winnable deal on each layout."""
    jobs = sorted(cat.generation)
    with multiprocessing.Pool(min(len(jobs), os.cpu_count() or 1) or 1) as pool:
        results = pool.map(generation_failures, jobs, chunksize=2)
    for job, fails in zip(jobs, results):
        if fails > dealsim.CHECK_MAX_FAILURES:
            for rel, n, lid in cat.generation[job]:
                report.error(rel, n, f"level {lid}: the game's deal generation fails on {fails} of "
                             f"{len(dealsim.CHECK_SEEDS)} sample seeds (try generate.py --tune, "
                             "or a layout without lone tiles on top)")


def check_specific(report, cat):
    rel = build.SPECIFIC_FILE
    lines = level_lines(report, rel)
    for n, line in enumerate(lines or [], start=1):
        if not line:
            continue
        try:
            lv = levelstring.parse(line)
        except levelstring.LevelFormatError as e:
            report.error(rel, n, str(e))
            continue
        lid = int(lv.id)
        if lid in cat.levels:
            other = cat.levels[lid]
            report.error(rel, n, f"level {lv.id} also at {other[0]}:{other[1]}")
            continue
        for p in rules.layout_problems(lv.positions, playouts=False):
            report.error(rel, n, f"level {lv.id}: {p}")
        if lv.fixed_faces:
            for p in fixed.fixed_level_problems(lv):
                report.error(rel, n, f"level {lv.id}: {p}")
        cat.levels[lid] = (rel, n, lv)
        cat.specific[lid] = lv


# ---------------------------------------------------------------------------

ENTRY = {"id": "int", "type": "str", "levels": "ints", "buckets": "ints", "tile_scheme": "int",
         "difficulty": "str", "objective": "str", "tutorial": "str",
         "highlight_free_tile": "bool", "force_difficulty_label": "str",
         "effect_tiles": "object", "collection_name": "str"}
EFFECT_COUNTS = ["memory", "firework", "target_tiles_pairs", "floating_items"]


def check_records(report):
    """The tile schemes, collections and effect parameters; returns what later checks need."""
    known = {"schemes": set(), "collections": {}}
    rel = build.CONFIG_FILES["effects"]
    doc = json_doc(report, rel)
    if doc is not None and members(report, rel, "record", doc,
                                   {k: "ints" for k in inputs.EFFECT_WEIGHTS}):
        for k in inputs.EFFECT_WEIGHTS:
            w = doc[k]
            if not w or any(v < 0 for v in w) or sum(w) <= 0:
                report.error(rel, 0, f"{k}: weights must be non-negative with a positive sum")
    rel = build.CONFIG_FILES["schemes"]
    doc = json_doc(report, rel)
    if doc is not None and members(report, rel, "record", doc, {"schemes": "list"}):
        for k, s in enumerate(doc["schemes"]):
            spec = {"id": "int"}
            spec.update({t: "ints" for t in inputs.SCHEME_TYPES})
            if not members(report, rel, f"schemes[{k}]", s, spec):
                continue
            if s["id"] in known["schemes"]:
                report.error(rel, 0, f"schemes[{k}]: scheme {s['id']} defined twice")
            known["schemes"].add(s["id"])
            for t in inputs.SCHEME_TYPES:
                if len(s[t]) > inputs.TYPE_SIZES[t] or any(v < 0 for v in s[t]):
                    report.error(rel, 0, f"schemes[{k}].{t}: at most {inputs.TYPE_SIZES[t]} "
                                 "non-negative weights")
            if not any(v > 0 for t in inputs.SCHEME_TYPES for v in s[t]):
                report.error(rel, 0, f"schemes[{k}]: no face has a weight")
    rel = build.CONFIG_FILES["collections"]
    doc = json_doc(report, rel)
    if doc is not None and members(report, rel, "record", doc, {"definitions": "list"}):
        for k, c in enumerate(doc["definitions"]):
            spec = {"tiles_collection_id": "int", "tiles_collection_name": "str",
                    "tiles_collection_limits": "list"}
            spec.update({t: "list" for t in inputs.SCHEME_TYPES})
            where = f"definitions[{k}]"
            if not members(report, rel, where, c, spec):
                continue
            name = c["tiles_collection_name"]
            if not name or name in known["collections"]:
                report.error(rel, 0, f"{where}: empty or repeated name '{name}'")
            used = set()
            for j, lim in enumerate(c["tiles_collection_limits"]):
                if members(report, rel, f"{where}.tiles_collection_limits[{j}]", lim,
                           {"id": "str", "limit": "int"}):
                    if lim["id"] not in rules.FACE_SETS or not 0 < lim["limit"] <= 100:
                        report.error(rel, 0, f"{where}.tiles_collection_limits[{j}]: face set "
                                     f"'{lim['id']}' or limit {lim['limit']} not allowed")
            for t in inputs.SCHEME_TYPES:
                for j, p in enumerate(c[t]):
                    if members(report, rel, f"{where}.{t}[{j}]", p,
                               {"id": "str", "probability": "int"}):
                        if p["id"] != "regular" and p["id"] not in rules.FACE_SETS:
                            report.error(rel, 0, f"{where}.{t}[{j}]: unknown face set '{p['id']}'")
                        if p["probability"] <= 0:
                            report.error(rel, 0, f"{where}.{t}[{j}]: probability must be positive")
                        if p["id"] != "regular":
                            used.add(p["id"])
            known["collections"][name] = used
    rel = build.CONFIG_FILES["collections_progression"]
    doc = json_doc(report, rel)
    if doc is not None and members(report, rel, "record", doc, {"progression": "list"}):
        spans = []
        for k, br in enumerate(doc["progression"]):
            if not members(report, rel, f"progression[{k}]", br,
                           {"level_bracket_start": "int", "level_bracket_end": "int",
                            "tiles_collection_name": "str"}):
                continue
            s, e = br["level_bracket_start"], br["level_bracket_end"]
            if not 1 <= s <= e:
                report.error(rel, 0, f"progression[{k}]: bracket {s}..{e} is empty")
            if any(s <= oe and os_ <= e for os_, oe in spans):
                report.error(rel, 0, f"progression[{k}]: bracket {s}..{e} overlaps another")
            spans.append((s, e))
            if br["tiles_collection_name"] not in known["collections"]:
                report.error(rel, 0, f"progression[{k}]: unknown collection "
                             f"'{br['tiles_collection_name']}'")
    return known


def check_entry(report, rel, where, e, cat, known, adventure):
    if not members(report, rel, where, e, ENTRY):
        return False
    ok = True

    def bad(msg):
        nonlocal ok
        ok = False
        report.error(rel, 0, f"{where}: {msg}")

    if e["type"] not in ("specific", "generated"):
        bad(f"type '{e['type']}' is neither specific nor generated")
    if e["difficulty"] not in rules.DIFFICULTIES:
        bad(f"unknown difficulty '{e['difficulty']}'")
    if e["force_difficulty_label"] and e["force_difficulty_label"] not in rules.DIFFICULTIES:
        bad(f"unknown difficulty label '{e['force_difficulty_label']}'")
    if e["tutorial"] and e["tutorial"] not in rules.TUTORIALS:
        bad(f"unknown tutorial '{e['tutorial']}'")
    fx = e["effect_tiles"]
    for k in fx:
        if k not in EFFECT_COUNTS:
            bad(f"effect_tiles: unknown member '{k}'")
    for k in EFFECT_COUNTS:
        r = fx.get(k, [])
        if not is_type(r, "ints") or len(r) not in (0, 2) or (r and not 0 <= r[0] <= r[1]):
            bad(f"effect_tiles.{k}: expected [] or [min, max] with 0 <= min <= max")
    if not e["levels"] and not e["buckets"]:
        bad("neither levels nor buckets: only the fallback bucket would be played")
    for lid in e["levels"]:
        if lid not in cat.levels:
            bad(f"level {lid} does not exist")
            continue
        lv = cat.levels[lid][2]
        if e["type"] == "specific" and not lv.fixed_faces:
            bad(f"specific entry lists level {lid}, which has no fixed faces")
        if e["type"] == "generated" and lv.fixed_faces:
            bad(f"generated entry lists hand-made level {lid}")
        if e["tutorial"]:
            for p in fixed.fixed_level_problems(lv, e["tutorial"]) if lv.fixed_faces \
                    else [f"tutorial '{e['tutorial']}' needs a hand-made level"]:
                bad(f"level {lid}: {p}")
        elif lv.fixed_faces and any(len(lst) == 2 and any(i in lv.effects for i in lst)
                                    for lst in lv.lists):
            # Without a tutorial the game may put a feature tile on any two-tile list,
            # and a firework or frost placed afterwards would hide it.
            bad(f"level {lid} has effect tiles on a two-tile list; only tutorial levels may")
    for b in e["buckets"]:
        if b not in cat.buckets:
            bad(f"bucket {b} is not in the bucket table")
            continue
        fam = rules.family_of(b)
        if adventure and fam not in ("adventure", "adventure_frozen"):
            bad(f"bucket {b} is {fam}; adventures play adventure buckets")
        if not adventure and fam not in ("regular", "frozen"):
            bad(f"bucket {b} is {fam}; the levels progression plays regular and frozen buckets")
    if e["collection_name"]:
        used = known["collections"].get(e["collection_name"])
        if used is None:
            bad(f"unknown collection '{e['collection_name']}'")
    if e["type"] == "generated" and not adventure and e["tile_scheme"] not in known["schemes"]:
        bad(f"tile scheme {e['tile_scheme']} is not defined")
    if adventure:
        check_adventure_entry(bad, e, cat, known)
    elif e["objective"]:
        bad("objectives are read only by adventures")
    return ok


def check_adventure_entry(bad, e, cat, known):
    objective = e["objective"]
    if objective not in rules.OBJECTIVES:
        bad(f"adventure objective '{objective}' is not one of {', '.join(rules.OBJECTIVES)}")
        return
    if e["type"] != "generated":
        bad("adventure levels are generated")
    frozen_buckets = [b for b in e["buckets"] if rules.family_of(b) == "adventure_frozen"]
    if objective == "frozen_tiles":
        if len(frozen_buckets) != len(e["buckets"]) or not e["buckets"]:
            bad("frozen_tiles levels come from adventure frozen buckets (700-725)")
    elif frozen_buckets:
        bad(f"{objective} levels freeze nothing; use adventure buckets (600-625)")
    need = {"memory_tiles": "memory", "firework_tiles": "firework",
            "target_tiles": "target_tiles_pairs", "floating_items": "floating_items"}
    if objective in need:
        r = e["effect_tiles"].get(need[objective], [])
        if not r or r[0] <= 0:
            bad(f"{objective} needs effect_tiles.{need[objective]} of at least 1")
    if objective == "collection_tiles":
        used = known["collections"].get(e["collection_name"])
        if not used:
            bad("collection_tiles needs a collection_name whose collection has its own face set")


def check_progressions(report, cat, known):
    rel = build.CONFIG_FILES["progression"]
    doc = json_doc(report, rel)
    if doc is not None:
        check_progression(report, rel, "record", doc, cat, known, adventure=False)
    rel = build.CONFIG_FILES["variations"]
    doc = json_doc(report, rel)
    if doc is not None and members(report, rel, "record", doc, {"data": "list"}):
        ids = set()
        for k, v in enumerate(doc["data"]):
            where = f"data[{k}]"
            if check_progression(report, rel, where, v, cat, known, adventure=True):
                if v["variation_id"] in ids:
                    report.error(rel, 0, f"{where}: variation '{v['variation_id']}' twice")
                ids.add(v["variation_id"])


def check_progression(report, rel, where, doc, cat, known, adventure):
    if not members(report, rel, where, doc, {"variation_id": "str", "onboarding": "list",
                                             "after_onboarding": "list"}):
        return False
    if not doc["variation_id"]:
        report.error(rel, 0, f"{where}: empty variation_id")
    if not doc["after_onboarding"]:
        report.error(rel, 0, f"{where}: after_onboarding is empty (later levels would fail)")
        return False
    ok = True
    for k, e in enumerate(doc["onboarding"]):
        w = f"{where}.onboarding[{k}]"
        ok &= check_entry(report, rel, w, e, cat, known, adventure)
        if isinstance(e, dict) and e.get("id") != k + 1:
            report.error(rel, 0, f"{w}: onboarding ids run 1, 2, 3 ...; found {e.get('id')}")
    for k, e in enumerate(doc["after_onboarding"]):
        ok &= check_entry(report, rel, f"{where}.after_onboarding[{k}]", e, cat, known, adventure)
    if ok and not adventure:
        check_first_level(report, rel, doc, cat)
        check_no_repeats(report, rel, doc, cat)
    return ok


def progression_entry(doc, level):
    for e in doc["onboarding"]:
        if e["id"] == level:
            return e
    after = doc["after_onboarding"]
    return after[max(0, level - len(doc["onboarding"]) - 1) % len(after)]


def candidates(e, cat):
    """Level ids the catalogue may pick for an entry."""
    ids = [i for i in e["levels"] if i in cat.levels]
    if ids:
        return ids
    out = [i for b in e["buckets"] for i in cat.by_bucket.get(b, [])]
    return out or list(cat.by_bucket.get(rules.FALLBACK_BUCKET, []))


def check_first_level(report, rel, doc, cat):
    e = progression_entry(doc, 1)
    if e["type"] != "specific" or not e["levels"]:
        report.error(rel, 0, "player level 1 must be a hand-made level (it has its own "
                     "tutorial and no power-ups)")
        return
    for lid in e["levels"]:
        lv = cat.levels[lid][2]
        if len(lv.positions) < 6:
            report.error(rel, 0, f"level {lid} for player level 1 has fewer than three pairs "
                         "for its tutorial")


def check_no_repeats(report, rel, doc, cat):
    seen = {}  # layout -> (player level, id)
    for level in range(1, NO_REPEAT_LEVELS + 1):
        e = progression_entry(doc, level)
        for lid in candidates(e, cat):
            key = rules.layout_key(cat.levels[lid][2].positions)
            if key in seen and seen[key][0] != level:
                report.error(rel, 0, f"player levels {seen[key][0]} and {level} can both show one "
                             f"layout (levels {seen[key][1]} and {lid})")
                return
            seen.setdefault(key, (level, lid))


# ---------------------------------------------------------------------------

def check_fresh(report, built):
    """The committed files are exactly what the inputs generate."""
    for rel, text in sorted(built.files.items()):
        path = os.path.join(report.root, rel)
        try:
            with open(path, "rb") as f:
                have = f.read().decode("utf-8", "replace")
        except OSError:
            report.error(rel, 0, "missing; run generate.py")
            continue
        if have != text:
            a, b = have.split("\n"), text.split("\n")
            n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            report.error(rel, n + 1, "differs from what the generator's inputs produce")
    levels_root = os.path.join(report.root, build.LEVELS_DIR)
    for family in rules.FAMILIES:
        folder = os.path.join(levels_root, family)
        for fn in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            rel = f"{build.LEVELS_DIR}/{family}/{fn}"
            if rel not in built.files:
                report.error(rel, 0, "not produced by the generator (stale file?)")


def check_content(root, built=None):
    report = Report(root)
    cat = Catalogue()
    check_buckets(report, cat)
    check_level_files(report, cat)
    check_generation(report, cat)
    check_specific(report, cat)
    known = check_records(report)
    check_progressions(report, cat, known)
    if built is not None:
        check_fresh(report, built)
    return report.errors
