"""The harmony grove: three terraced areas, twelve expansions, their covers,
growth (erosion) maps, cloud banks and the effect sprites, plus layout.json.

World units: the grove is WORLD_W units wide (the width of a portrait
screen at camera size 5 is about half of it), y up from the bottom-left.
Expansion pictures are drawn at PPU pixels per unit, exactly their layout
size; terrains and clouds are soft, so they are stored at a lower density
and drawn stretched over their layout rectangle.
"""

import json
import math
import os

import numpy as np
from PIL import Image, ImageFilter

from .atlas import clean_transparent
from .canvas import Canvas, rgba

PPU = 100
WORLD_W = 10.8
AREA_H = 8.0
AREAS = 3
TERRAIN_PPU = 64
CLOUD_PPU = 32

# id, area, centre x, centre y (world units), width, height
EXPANSIONS = [
    ("tea_house", 1, 3.0, 5.3, 3.2, 2.8),
    ("koi_pond", 1, 7.5, 2.7, 3.2, 2.0),
    ("stone_lantern", 1, 8.5, 5.7, 1.2, 2.0),
    ("bamboo_fence", 1, 2.7, 1.9, 3.4, 1.4),
    ("pagoda", 2, 7.9, 13.3, 2.2, 3.4),
    ("arched_bridge", 2, 3.9, 10.3, 3.4, 1.8),
    ("cherry_tree", 2, 2.7, 13.6, 2.8, 3.0),
    ("rock_garden", 2, 7.7, 9.9, 3.0, 2.0),
    ("temple", 3, 5.4, 21.5, 3.4, 3.0),
    ("waterfall", 3, 8.7, 19.3, 2.2, 3.2),
    ("moon_gate", 3, 2.3, 18.6, 2.4, 2.4),
    ("pine_terrace", 3, 5.3, 17.5, 3.2, 2.2),
]

CAMERA_SIZE = 5

INK = "#2e3a3a"
EFFECTS = ["sparkle", "petal", "leaf", "glow"]


def px(units, ppu=PPU):
    return int(round(units * ppu))


def area_rect(n):
    """(x, y, width, height) of area n in world units, x, y its centre."""
    return WORLD_W / 2, (n - 0.5) * AREA_H, WORLD_W, AREA_H


def layout():
    areas = []
    for n in range(1, AREAS + 1):
        x, y, w, h = area_rect(n)
        areas.append({"area": n, "terrain": f"areas/area_{n}.png", "clouds": f"areas/clouds_{n}.png",
                      "x": x, "y": y, "width": w, "height": h})
    exps = [{"id": i, "area": a, "x": x, "y": y, "width": w, "height": h,
             "camera_size": CAMERA_SIZE, "special": False}
            for i, a, x, y, w, h in EXPANSIONS]
    return {"pixels_per_unit": PPU, "world": {"width": WORLD_W, "height": AREAS * AREA_H},
            "areas": areas, "expansions": exps}


# ------------------------------------------------------------ growth maps

def erosion_map(img, seed):
    """Grey map for a finished picture: low values at the ground, rising
    upwards, with a ragged brushed edge. Transparent pixels get 255 so they
    never show before the rest."""
    w, h = img.size
    rng = np.random.RandomState(seed)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    a = np.asarray(img.getchannel("A"), dtype=np.float32)
    rows = np.nonzero(a.max(axis=1) > 0)[0]
    top, bottom = (rows[0], rows[-1]) if len(rows) else (0, h - 1)
    t = (bottom - yy) / max(1.0, bottom - top)
    noise = np.zeros((h, w), dtype=np.float32)
    amp = 1.0
    for cells in (4, 9, 21):
        g = rng.uniform(-1, 1, (cells + 1, cells + 1)).astype(np.float32)
        im = Image.fromarray(g, "F").resize((w, h), Image.BICUBIC)
        noise += amp * np.asarray(im, dtype=np.float32)
        amp *= 0.5
    v = np.clip(t * 0.86 + 0.06 + noise * 0.07, 0.0, 0.99)
    v = np.where(a > 0, v, 1.0)
    grey = (v * 255).round().astype(np.uint8)
    out = np.stack([grey, grey, grey, np.full_like(grey, 255)], axis=-1)
    return Image.fromarray(out, "RGBA")


# ------------------------------------------------------------ placeholders

def placeholder(w, h, colour):
    c = Canvas(w, h)
    c.ellipse((w * 0.08, h * 0.78, w * 0.92, h * 0.98), fill=rgba("#7f9a6a", 0.8))
    c.rrect((w * 0.2, h * 0.2, w * 0.8, h * 0.88), 8, fill=colour, outline=INK, width=3)
    return c.finish()


def draw_expansion(eid, w, h):
    return placeholder(w, h, "#b8c8a8")


def draw_cover(eid, w, h):
    c = Canvas(w, h)
    c.ellipse((w * 0.1, h * 0.8, w * 0.9, h * 0.97), fill=rgba("#9a8060", 0.6))
    for x in (0.25, 0.5, 0.75):
        c.line([(w * x, h * 0.9), (w * x, h * 0.5)], "#8a6a48", 3)
    return c.finish()


def draw_terrain(n, w, h):
    c = Canvas(w, h, 1)
    c.rrect((0, 0, w, h), 0, fill=["#a9c49a", "#b7cba3", "#c3d0b4"][n - 1])
    return c.finish()


def draw_clouds(n, w, h):
    c = Canvas(w, h, 1)
    c.rrect((0, 0, w, h), 0, fill=rgba("#f2f4f4", 0.95))
    return c.finish()


def draw_effect(name):
    c = Canvas(64, 64)
    c.circle(32, 32, 20, fill="#fff3c4")
    return c.finish()


# ------------------------------------------------------------------ write

def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    clean_transparent(img.convert("RGBA")).save(path, optimize=True)
    return path


def write_expansion(args):
    k, out_root = args
    eid, _, _, _, w, h = EXPANSIONS[k]
    root = os.path.join(out_root, "grove")
    pw, ph = px(w), px(h)
    img = draw_expansion(eid, pw, ph)
    return [save_png(img, os.path.join(root, "textures", f"{eid}.png")),
            save_png(erosion_map(img, 500 + k), os.path.join(root, "textures", f"{eid}_erosion.png")),
            save_png(draw_cover(eid, pw, ph), os.path.join(root, "covers", f"{eid}_cover.png"))]


def write_area(args):
    n, out_root = args
    root = os.path.join(out_root, "grove", "areas")
    _, _, w, h = area_rect(n)
    return [save_png(draw_terrain(n, px(w, TERRAIN_PPU), px(h, TERRAIN_PPU)), os.path.join(root, f"area_{n}.png")),
            save_png(draw_clouds(n, px(w, CLOUD_PPU), px(h, CLOUD_PPU)), os.path.join(root, f"clouds_{n}.png"))]


def write_effects_and_layout(out_root):
    root = os.path.join(out_root, "grove")
    paths = [save_png(draw_effect(name), os.path.join(root, "effects", f"{name}.png")) for name in EFFECTS]
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "layout.json"), "w", encoding="utf-8") as fh:
        fh.write(json.dumps(layout(), indent=2) + "\n")
    return paths


def tasks(out_root):
    """(function, argument) pairs for the generator's process pool."""
    out = [(write_expansion, (k, out_root)) for k in range(len(EXPANSIONS))]
    out += [(write_area, (n, out_root)) for n in range(1, AREAS + 1)]
    out += [(write_effects_and_layout, out_root)]
    return out


def validate(out_root):
    """Every file of the layout exists at its size; returns a list of problems."""
    root = os.path.join(out_root, "grove")
    problems = []
    with open(os.path.join(root, "layout.json"), encoding="utf-8") as fh:
        doc = json.load(fh)
    ppu = doc["pixels_per_unit"]
    decoded = 0

    def check(rel, size=None):
        nonlocal decoded
        p = os.path.join(root, rel)
        if not os.path.exists(p):
            problems.append(f"grove: missing {rel}")
            return
        with Image.open(p) as im:
            decoded += im.width * im.height * 4
            if im.mode != "RGBA":
                problems.append(f"grove: {rel} is {im.mode}")
            if size and (im.width, im.height) != size:
                problems.append(f"grove: {rel} is {im.width}x{im.height}, wants {size[0]}x{size[1]}")

    for e in doc["expansions"]:
        size = (px(e["width"], ppu), px(e["height"], ppu))
        if size[0] > 512 or size[1] > 512:
            problems.append(f"grove: {e['id']} larger than 512 px")
        check(f"textures/{e['id']}.png", size)
        check(f"textures/{e['id']}_erosion.png", size)
        check(f"covers/{e['id']}_cover.png", size)
    for a in doc["areas"]:
        check(a["terrain"])
        check(a["clouds"])
    for name in EFFECTS:
        check(f"effects/{name}.png")
    if decoded > 16 * 1048576:
        problems.append(f"grove: {decoded / 1048576:.1f} MiB decoded")
    return problems


def decoded_bytes(out_root):
    total = 0
    for dirpath, _, files in os.walk(os.path.join(out_root, "grove")):
        for f in files:
            if f.endswith(".png"):
                with Image.open(os.path.join(dirpath, f)) as im:
                    total += im.width * im.height * 4
    return total
