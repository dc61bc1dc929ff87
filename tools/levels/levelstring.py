"""Level strings: writing them and reading them back strictly.

id|seeds|faces|match list 0|...|match list T-1|layer 0|layer 1|...

The game's reader is lenient (it skips entries that are not integers); content must
not rely on that, so the reader here rejects anything the game would drop silently.
"""

LEVEL_MASK = 10000
SEEDS_DRAWN = "-1,-1,-1,-1,-1"
DIFFICULTIES = 5  # VeryEasy .. VeryHard

EFFECTS = {"frozen": 0, "memory": 1, "firework": 2, "target": 3, "floating": 4}
EFFECT_NAMES = {v: k for k, v in EFFECTS.items()}

# Face numbers of the catalogue: 1-based position among all faces of types Dot..Season.
FACE_TYPES = [("dot", 9), ("bamboo", 9), ("symbol", 9), ("wind", 4), ("dragon", 3),
              ("flower", 4), ("season", 4)]
FACE_NUMBERS = {}
FACE_NAMES = {}
_n = 0
for _type, _count in FACE_TYPES:
    for _v in range(1, _count + 1):
        _n += 1
        FACE_NUMBERS[f"{_type}{_v}"] = _n
        FACE_NAMES[_n] = f"{_type}{_v}"
FACE_COUNT = _n  # 42


def face_type(number):
    """Type name of a face number ("dot", ..., "flower", "season")."""
    return FACE_NAMES[number].rstrip("0123456789")


def match_key(number):
    """Faces with equal keys match: any two flowers, any two seasons, else equal faces."""
    t = face_type(number)
    return t if t in ("flower", "season") else number


class LevelFormatError(ValueError):
    pass


def encode_position(x, y, effect=None):
    code = y * 100 + x
    if effect is not None:
        code += (EFFECTS[effect] + 1) * 100000
    return code


def level_string(level_id, positions, faces=(), lists=(), effects=None, seeds=SEEDS_DRAWN):
    """positions: (x, y, layer) in position-list order, grouped by layer from 1 up.

    effects maps a position index to an effect name.
    """
    effects = effects or {}
    top = max(p[2] for p in positions)
    layers = [[] for _ in range(top + 1)]
    for i, (x, y, layer) in enumerate(positions):
        layers[layer].append(str(encode_position(x, y, effects.get(i))))
    fields = [str(level_id), seeds, ";".join(str(f) for f in faces)]
    fields += [";".join(str(i) for i in lst) for lst in lists]
    fields += [";".join(codes) for codes in layers]
    return "|".join(fields)


def _int(text, what):
    t = text.strip()
    body = t[1:] if t[:1] in "+-" else t
    if not body.isdigit():
        raise LevelFormatError(f"{what}: '{text}' is not an integer")
    return int(t)


class Level:
    def __init__(self):
        self.id = ""
        self.bucket = 0
        self.number = 0
        self.seeds = []
        self.faces = []
        self.lists = []
        self.positions = []
        self.effects = {}  # position index -> effect number

    @property
    def fixed_faces(self):
        return bool(self.lists)


def parse(line):
    """Strictly parse one level string; raises LevelFormatError naming the fault."""
    if "|" not in line:
        raise LevelFormatError("no field separator '|'")
    if line != line.strip() or "\r" in line:
        raise LevelFormatError("white space or carriage return around the line")
    fields = line.split("|")
    lv = Level()
    lv.id = fields[0]
    if not lv.id.isdigit() or len(lv.id) < 5 or lv.id.startswith("0"):
        raise LevelFormatError(f"level id '{lv.id}' is not bucket*10000+n")
    lv.bucket, lv.number = divmod(int(lv.id), LEVEL_MASK)
    if lv.number == 0:
        raise LevelFormatError(f"level id '{lv.id}' has level number 0")
    if len(fields) < 4:
        raise LevelFormatError(f"{len(fields)} fields; a level needs id, seeds, faces and layers")
    seeds = fields[1].split(",")
    if len(seeds) != DIFFICULTIES:
        raise LevelFormatError(f"seeds field has {len(seeds)} entries, expected {DIFFICULTIES}")
    for s in seeds:
        v = _int(s, "seed")
        if v < -1 or v > 99998:
            raise LevelFormatError(f"seed {v} outside -1..99998")
        lv.seeds.append(v)
    if fields[2]:
        for f in fields[2].split(";"):
            v = _int(f, "face")
            if not 1 <= v <= FACE_COUNT:
                raise LevelFormatError(f"face {v} is not a catalogue face (1..{FACE_COUNT})")
            lv.faces.append(v)
    t = len(lv.faces)
    if len(fields) < 3 + t + 2:
        raise LevelFormatError(f"{len(fields)} fields; {t} faces need {t} match lists, "
                               "the empty layer 0 and at least layer 1")
    for k in range(t):
        text = fields[3 + k]
        if not text:
            raise LevelFormatError(f"match list {k} is empty")
        lv.lists.append([_int(e, f"match list {k}") for e in text.split(";")])
    layer_fields = fields[3 + t:]
    if layer_fields[0] != "":
        raise LevelFormatError("layer 0 holds tiles; the lowest layer is layer 1")
    for layer, text in enumerate(layer_fields[1:], start=1):
        if not text:
            raise LevelFormatError(f"layer {layer} is empty")
        for e in text.split(";"):
            d = _int(e, f"position code on layer {layer}")
            if d < 0:
                raise LevelFormatError(f"negative position code {d}")
            rest = d % 100000
            if rest >= 10000:
                raise LevelFormatError(f"position code {d} has a digit in the 10^4 place")
            x, y = rest % 100, rest // 100
            if d >= 100000:
                effect = d // 100000 - 1
                if effect not in EFFECT_NAMES:
                    raise LevelFormatError(f"position code {d} carries unknown effect {effect}")
                lv.effects[len(lv.positions)] = effect
            lv.positions.append((x, y, layer))
    n = len(lv.positions)
    if t:
        seen = {}
        for k, lst in enumerate(lv.lists):
            for i in lst:
                if not 0 <= i < n:
                    raise LevelFormatError(f"match list {k} names position {i}; there are {n}")
                if i in seen:
                    raise LevelFormatError(f"position {i} is in match lists {seen[i]} and {k}")
                seen[i] = k
        if len(seen) != n:
            missing = sorted(set(range(n)) - set(seen))
            raise LevelFormatError(f"positions {missing[:5]} are in no match list")
    return lv
