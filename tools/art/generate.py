#!/usr/bin/python3
"""Draws the game's tile faces and backgrounds into sprite atlases.

    tools/art/generate.py                   write content/art/{tiles,backgrounds}/...
    tools/art/generate.py --preview P.png   also compose a preview sheet
    tools/art/generate.py --check           regenerate into a temporary folder
                                            and compare with the committed files

Output is deterministic: the same fonts and libraries give the same bytes.
"""

import argparse
import filecmp
import json
import os
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

try:
    import numpy  # noqa: F401
    from PIL import Image
except ImportError:
    # A Python from pyenv or a venv does not see Debian's python3-pil.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise SystemExit("python3-pil and python3-numpy are missing: run tools/art/setup.sh")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artgen import atlas, backgrounds, faces, grove, styles, tilefx, trophies, wisdom  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUT = os.path.join(REPO, "content", "art")

FRAMES = ["beige", "blue", "gold", "light_blue", "wooden"]


def face_set_sprites(st):
    out = []
    for name, t, v in faces.catalogue():
        out.append((name, faces.draw_face(st, t, v), None))
    out.append(("tile_daily_yang", tilefx.daily(st, yin=False), None))
    out.append(("tile_daily_yin", tilefx.daily(st, yin=True), None))
    out.append(("tile_firework", tilefx.firework(st), None))
    for k in FRAMES:
        out.append((f"tile_frame_{k}", tilefx.frame(k), None))
    for s in (1, 2, 3, 4):
        out.append((f"tile_frozen_{s:02d}", tilefx.frozen(s), None))
    out.append(("tile_body", tilefx.body(st), None))
    out.append(("tile_side", tilefx.side(st), None))
    out.append(("tile_back", tilefx.back(st), None))
    b = tilefx.MARGIN_BORDER
    out.append(("tile_outline", tilefx.outline(), b))
    out.append(("tile_shadow_soft", tilefx.shadow(strong=False), b))
    out.append(("tile_shadow_strong", tilefx.shadow(strong=True), b))
    out.append(("tile_select", tilefx.select_glow(), b))
    out.append(("tile_hint", tilefx.hint_glow(), b))
    return out


def build_tiles(args):
    set_id, out_root = args
    st = styles.STYLES[set_id]
    return atlas.write(out_root, f"tiles/tiles_assets_{set_id}", face_set_sprites(st))


def build_background(args):
    bg_id, out_root = args
    _, backdrop, item, item2 = backgrounds.BACKGROUNDS[bg_id]
    sprites = [("gameplay_background", backdrop(), None),
               ("gameplay_background_item", item(), None),
               ("gameplay_background_item2", item2(), None)]
    return atlas.write(out_root, f"backgrounds/background_{bg_id}", sprites)


def build_trophies(out_root):
    return atlas.write(out_root, "daily/trophies", trophies.sprites())


def generate(out_root, jobs):
    tasks = [(build_tiles, (i, out_root)) for i in range(len(styles.STYLES))]
    tasks += [(build_trophies, out_root)]
    tasks += [(wisdom.build, out_root)]
    tasks += [(build_background, (i, out_root)) for i in range(len(backgrounds.BACKGROUNDS))]
    tasks += grove.tasks(out_root)
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(fn, a) for fn, a in tasks]
        paths = [f.result() for f in futures]
    paths = [p for r in paths for p in (r if isinstance(r, list) else [r])]
    total = 0
    for p in paths:
        size = os.path.getsize(p)
        total += size
        with Image.open(p) as im:
            print(f"{os.path.relpath(p, out_root)}: {im.width}x{im.height}, {size // 1024} KiB")
    print(f"total {total / 1048576:.2f} MiB")
    problems = validate(out_root)
    for p in problems:
        print("problem: " + p)
    if problems:
        raise SystemExit(1)


# --------------------------------------------------------------- validation

FIXED_TILE_SPRITES = (
    ["tile_daily_yang", "tile_daily_yin", "tile_firework"]
    + [f"tile_frame_{k}" for k in FRAMES]
    + ["tile_outline", "tile_shadow_soft", "tile_shadow_strong"]
    + [f"tile_frozen_{s:02d}" for s in (1, 2, 3, 4)]
    + ["tile_body", "tile_side", "tile_back", "tile_select", "tile_hint"])
BACKGROUND_SPRITES = ["gameplay_background", "gameplay_background_item", "gameplay_background_item2"]


def validate(out_root):
    """Every atlas has the names the game looks up, rectangles inside the
    sheet, at least PAD pixels apart; returns a list of problems."""
    problems = []
    wanted = {f"tiles/tiles_assets_{i}": FIXED_TILE_SPRITES + [n for n, _, _ in faces.catalogue()]
              for i in range(len(styles.STYLES))}
    wanted.update({f"backgrounds/background_{i}": BACKGROUND_SPRITES for i in range(len(backgrounds.BACKGROUNDS))})
    for address, names in wanted.items():
        with open(os.path.join(out_root, address + ".json"), encoding="utf-8") as fh:
            doc = json.load(fh)
        with Image.open(os.path.join(out_root, os.path.dirname(address), doc["texture"])) as im:
            w, h, mode = im.width, im.height, im.mode
        if mode != "RGBA" or w > atlas.MAX_SIZE or h > atlas.MAX_SIZE:
            problems.append(f"{address}: {w}x{h} {mode}")
        sprites = doc["sprites"]
        problems += [f"{address}: no sprite {n}" for n in names if n not in sprites]
        rects = list(sprites.items())
        for i, (n, r) in enumerate(rects):
            if r["x"] < 0 or r["y"] < 0 or r["x"] + r["w"] > w or r["y"] + r["h"] > h:
                problems.append(f"{address}: {n} outside the sheet")
            for n2, r2 in rects[i + 1:]:
                p = atlas.PAD
                if (r["x"] < r2["x"] + r2["w"] + p and r2["x"] < r["x"] + r["w"] + p and
                        r["y"] < r2["y"] + r2["h"] + p and r2["y"] < r["y"] + r["h"] + p):
                    problems.append(f"{address}: {n} and {n2} closer than {p} px")
    problems += grove.validate(out_root)
    return problems


# ------------------------------------------------------------------ preview

def load_atlas(out_root, address):
    with open(os.path.join(out_root, address + ".json"), encoding="utf-8") as fh:
        doc = json.load(fh)
    sheet = Image.open(os.path.join(out_root, os.path.dirname(address), doc["texture"])).convert("RGBA")
    return {n: sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
            for n, r in doc["sprites"].items()}


def plate_scaled(sprite, w):
    """Scale a plate-sized (or margin) sprite for a tile drawn w px wide."""
    k = w / tilefx.W
    return sprite.resize((max(1, round(sprite.width * k)), max(1, round(sprite.height * k))), Image.LANCZOS)


def compose_tile(sp, face, w, over=(), under_glow=None, face_down=False):
    """A tile as the views stack it: shadow, side (thickness), body, face,
    overlays, outline. Returns an image with the margin around the plate."""
    k = w / tilefx.W
    m = round(tilefx.MARGIN * k)
    pw, ph = round(tilefx.W * k), round(tilefx.H * k)
    img = Image.new("RGBA", (pw + 2 * m, ph + 2 * m), (0, 0, 0, 0))
    dx, dy = round(-5 * k), round(7 * k)     # thickness: down and to the left
    sh = plate_scaled(sp["tile_shadow_soft"], w)
    img.alpha_composite(sh, (round(4 * k) + round(-5 * k), round(10 * k)))
    img.alpha_composite(plate_scaled(sp["tile_side"], w), (m + dx, m + dy))
    if face_down:
        img.alpha_composite(plate_scaled(sp["tile_back"], w), (m, m))
    else:
        img.alpha_composite(plate_scaled(sp["tile_body"], w), (m, m))
        if face:
            img.alpha_composite(plate_scaled(sp[face], w), (m, m))
    for name in over:
        s = plate_scaled(sp[name], w)
        img.alpha_composite(s, (m, m) if s.width == pw else (0, 0))
    img.alpha_composite(plate_scaled(sp["tile_outline"], w), (0, 0))
    if under_glow:
        img.alpha_composite(plate_scaled(sp[under_glow], w), (0, 0))
    return img


def phone_mock(sp, bg, tile_w, seed):
    """A 360 x 640 screen: backdrop and a layered board of tiles tile_w wide."""
    import random
    screen = bg["gameplay_background"].resize((360, 640), Image.LANCZOS)
    names = [n for n, _, _ in faces.catalogue()]
    rnd = random.Random(seed)
    k = tile_w / tilefx.W
    pw, ph = round(tilefx.W * k), round(tilefx.H * k)
    gap = max(1, round(2.5 * k))
    cols = (360 - 16) // (pw + gap)
    rows = min(8, (640 - 160) // (ph + gap))
    layers = [(cols, rows), (cols - 2, rows - 2), (cols - 4, rows - 4), (2, 2)]
    x0 = (360 - cols * (pw + gap)) // 2
    y0 = 120
    margin = round(tilefx.MARGIN * k)
    for li, (lc, lr) in enumerate(layers):
        if lc <= 0 or lr <= 0:
            continue
        ox = x0 + (cols - lc) * (pw + gap) // 2 + li * round(5 * k)
        oy = y0 + (rows - lr) * (ph + gap) // 2 - li * round(7 * k)
        for r in range(lr):
            for cidx in reversed(range(lc)):
                t = compose_tile(sp, rnd.choice(names), tile_w)
                screen.alpha_composite(t, (ox + cidx * (pw + gap) - margin, oy + r * (ph + gap) - margin))
    return screen


def preview(out_root, path):
    from PIL import ImageDraw

    sets = [load_atlas(out_root, f"tiles/tiles_assets_{i}") for i in range(len(styles.STYLES))]
    bgs = [load_atlas(out_root, f"backgrounds/background_{i}") for i in range(len(backgrounds.BACKGROUNDS))]
    names = [n for n, _, _ in faces.catalogue()]
    cols = 14
    big_w, small_w = 120, 40
    cell_big = (big_w + 16, round(big_w * 4 / 3) + 20)
    cell_small = (small_w + 6, round(small_w * 4 / 3) + 10)
    block_h = 3 * cell_big[1] + 3 * cell_small[1] + cell_big[1] + 40
    sheet_w = cols * cell_big[0] + 40
    bg_h = 640
    sheet = Image.new("RGBA", (sheet_w, len(sets) * block_h + 2 * bg_h + 80), (70, 86, 80, 255))
    d = ImageDraw.Draw(sheet)
    y0 = 20
    for si, sp in enumerate(sets):
        d.text((20, y0 - 16), f"set {si} ({styles.STYLES[si].name})", fill=(255, 255, 255, 255))
        for i, n in enumerate(names):
            t = compose_tile(sp, n, big_w)
            sheet.alpha_composite(t, (20 + (i % cols) * cell_big[0] - 16, y0 + (i // cols) * cell_big[1] - 16))
        ys = y0 + 3 * cell_big[1]
        for i, n in enumerate(names):
            t = compose_tile(sp, n, small_w)
            sheet.alpha_composite(t, (20 + (i % cols) * cell_small[0] - 5, ys + (i // cols) * cell_small[1] - 5))
        # small tiles over a backdrop, the way a crowded board shows them
        bx = 20 + cols * cell_small[0] + 20
        crop = bgs[si]["gameplay_background"].resize((360, 640)).crop((0, 180, 360, 180 + 3 * cell_small[1] + 20))
        sheet.alpha_composite(crop, (bx, ys - 10))
        for i, n in enumerate(names[::2][:21]):
            t = compose_tile(sp, n, small_w)
            sheet.alpha_composite(t, (bx + 6 + (i % 7) * (small_w + 4) - 5, ys + (i // 7) * cell_small[1] - 5))
        ye = ys + 3 * cell_small[1] + 10
        extras = [
            ("dot_05", dict(face_down=True)),
            ("tile_daily_yin", dict(over=("tile_frame_wooden",))),
            ("tile_daily_yang", dict(over=("tile_frame_wooden",))),
            ("tile_firework", dict(over=("tile_frame_gold",))),
            ("dragon_01", dict(over=("tile_frame_beige",))),
            ("wind_02", dict(over=("tile_frame_blue",))),
            ("season_02", dict(over=("tile_frame_light_blue",))),
            ("symbol_07", dict(over=("tile_frozen_04",))),
            ("symbol_07", dict(over=("tile_frozen_03",))),
            ("symbol_07", dict(over=("tile_frozen_02",))),
            ("symbol_07", dict(over=("tile_frozen_01",))),
            ("bamboo_01", dict(under_glow="tile_select")),
            ("flower_02", dict(under_glow="tile_hint")),
        ]
        for i, (n, kw) in enumerate(extras):
            t = compose_tile(sp, n, big_w, **kw)
            sheet.alpha_composite(t, (20 + i * cell_big[0] - 16, ye - 16))
        y0 += block_h
    # backdrops with their items, at half size
    for bi, bp in enumerate(bgs):
        bx = 20 + bi * 380
        bg = bp["gameplay_background"].resize((360, 640), Image.LANCZOS)
        sheet.alpha_composite(bg, (bx, y0))
        for k, name in enumerate(("gameplay_background_item", "gameplay_background_item2")):
            it = bp[name]
            it = it.resize((it.width // 2, it.height // 2), Image.LANCZOS)
            sheet.alpha_composite(it, (bx + 10 + k * 170, y0 + 20 + k * 260))
    # phone screens at the smallest tile size a board reaches, and a larger one
    y0 += bg_h + 40
    mocks = [(0, 0, 40), (1, 3, 40), (0, 1, 56), (1, 4, 56), (0, 2, 76)]
    for i, (si, bi, tw) in enumerate(mocks):
        sheet.alpha_composite(phone_mock(sets[si % len(sets)], bgs[bi], tw, i), (20 + i * 380, y0))
    sheet.convert("RGB").save(path)
    print(f"preview: {path}")


def check(out_root, jobs):
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp, jobs)
        bad = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                new = os.path.join(dirpath, f)
                old = os.path.join(out_root, os.path.relpath(new, tmp))
                if not os.path.exists(old) or not filecmp.cmp(new, old, shallow=False):
                    bad.append(os.path.relpath(old, out_root))
        if bad:
            print("differs from the committed art: " + ", ".join(sorted(bad)))
            return 1
    print("committed art is up to date")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=DEFAULT_OUT, help="art root (default: content/art)")
    ap.add_argument("--preview", metavar="PNG", help="compose a preview sheet from the written atlases")
    ap.add_argument("--preview-only", action="store_true", help="do not regenerate, only preview")
    ap.add_argument("--check", action="store_true", help="compare a fresh run with the files in --out")
    ap.add_argument("--jobs", type=int, default=min(7, os.cpu_count() or 1))
    a = ap.parse_args()
    if a.check:
        return check(a.out, a.jobs)
    if not a.preview_only:
        generate(a.out, a.jobs)
    if a.preview:
        preview(a.out, a.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
