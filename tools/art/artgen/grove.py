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
from .backgrounds import cloud, pine
from .canvas import Canvas, gradient, paint, radial, rgba
from .faces import lens_pts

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

GROW_START, GROW_END = 0.07, 0.6


def erosion_map(img, seed):
    """Grey map for a finished picture: low values at the ground, rising
    upwards, with a ragged brushed edge; every painted pixel is below
    GROW_END. Transparent pixels get 255 so they never show before the rest."""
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
    # brush strokes: bands that run sideways, each row of the edge a little ahead or behind
    g = rng.uniform(-1, 1, (max(8, h // 6), 5)).astype(np.float32)
    streaks = np.asarray(Image.fromarray(g, "F").resize((w, h), Image.BICUBIC), dtype=np.float32)
    # The growth curve of the screens runs the erosion from 0.1 (nothing built) to 0.6
    # (complete): the ground shows first, half the height by 0.35, everything below 0.6.
    v = np.clip(GROW_START + t * (GROW_END - GROW_START - 0.03) + noise * 0.035 + streaks * 0.02,
                0.0, GROW_END - 1.5 / 255)
    v = np.where(a > 0, v, 1.0)
    grey = (v * 255).round().astype(np.uint8)
    out = np.stack([grey, grey, grey, np.full_like(grey, 255)], axis=-1)
    return Image.fromarray(out, "RGBA")


# ---------------------------------------------------------------- palette

INK_W = 1.5
ROOF, ROOF_DARK, ROOF_LIGHT = "#3f5a63", "#2c424a", "#6a8890"
WALL, WOOD, WOOD_DARK = "#efe6d2", "#7a5640", "#4d3527"
RED, RED_DARK, GOLD = "#b8432f", "#8a3022", "#d6a84c"
STONE, STONE_DARK, STONE_LIGHT = "#a9ada3", "#7c857d", "#cdd0c5"
GRASS, GRASS_DARK, MOSS = "#93b27c", "#6d905c", "#7f9f60"
WATER, WATER_DARK, WATER_LIGHT = "#7fb3c4", "#4e879d", "#c4e2e7"
PINK, PINK_DARK, PINK_LIGHT = "#f0b4c4", "#d98aa1", "#fadbe4"
PINE, PINE_DARK, PINE_LIGHT = "#46705a", "#2f5444", "#6b9378"
GRAVEL, GRAVEL_LINE = "#e6dfcf", "#c4baa4"
EARTH, EARTH_DARK = "#b79a76", "#8d7358"


def cut(mask, pts):
    """Clear a polygon out of an L mask (its shape helpers only ever set coverage)."""
    mask.d.polygon([(mask.s(x), mask.s(y)) for x, y in pts], fill=0)


def quad(p0, c, p1, n=16):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])
            for t in (i / n for i in range(n + 1))]


class Painter:
    """A canvas whose shapes get the grove's ink contour."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.c = Canvas(w, h)

    def fill(self, draw, col, ink=INK_W):
        m = self.c.new_mask()
        draw(m)
        paint(self.c, m, col, INK if ink else None, ink)

    def poly(self, pts, col, ink=INK_W):
        self.fill(lambda m: m.poly(pts, fill=1), col, ink)

    def ellipse(self, box, col, ink=INK_W):
        self.fill(lambda m: m.ellipse(box, fill=1), col, ink)

    def circle(self, x, y, r, col, ink=INK_W):
        self.ellipse((x - r, y - r, x + r, y + r), col, ink)

    def rect(self, box, col, ink=INK_W, r=0.0):
        self.fill(lambda m: m.rrect(box, r, fill=1), col, ink)

    def line(self, pts, w, col, ink=INK_W):
        self.fill(lambda m: m.line(pts, 1, w), col, ink)

    def soft(self, draw, col, alpha, blur):
        m = self.c.new_mask()
        draw(m)
        self.c.fill_mask(m.img.filter(ImageFilter.GaussianBlur(self.c.s(blur))), rgba(col, alpha))

    def shadow(self, cx, cy, rx, ry, alpha=0.28):
        self.soft(lambda m: m.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=1), "#2c3b30", alpha, 4)

    def grass_patch(self, cx, cy, rx, ry, seed, col=GRASS):
        rng = np.random.RandomState(seed)
        self.shadow(cx, cy + ry * 0.25, rx * 1.02, ry * 1.05, 0.22)
        pts = []
        for i in range(40):
            a = 2 * math.pi * i / 40
            k = 1 + rng.uniform(-0.05, 0.05)
            pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
        self.poly(pts, col, ink=1.0)
        for _ in range(int(rx / 5)):
            a = rng.uniform(0, 2 * math.pi)
            d = math.sqrt(rng.uniform(0.1, 0.8))
            x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
            self.c.line([(x, y), (x - 2, y - 5)], GRASS_DARK, 1.0)
            self.c.line([(x + 2, y), (x + 3, y - 6)], GRASS_DARK, 1.0)

    def finish(self):
        return self.c.finish()


def curved_roof(p, cx, y_eave, y_ridge, hw_bottom, hw_top, lift, col=ROOF, dark=ROOF_DARK,
                light=ROOF_LIGHT, ridge_col=None, tiles=True):
    """A roof with eaves that sweep up at the corners, seen from the front."""
    left_tip, right_tip = (cx - hw_bottom, y_eave - lift), (cx + hw_bottom, y_eave - lift)
    tl, tr = (cx - hw_top, y_ridge), (cx + hw_top, y_ridge)
    drop = y_eave - y_ridge
    right = quad(tr, (cx + hw_top + (hw_bottom - hw_top) * 0.25, y_ridge + drop * 0.85), right_tip)
    bottom = quad(right_tip, (cx, y_eave + lift * 0.9), left_tip)
    left = quad(left_tip, (cx - hw_top - (hw_bottom - hw_top) * 0.25, y_ridge + drop * 0.85), tl)
    pts = [tl, tr] + right[1:] + bottom[1:] + left[1:]
    p.poly(pts, col)
    if tiles:
        # rows of tiles, kept inside the roof's sweep
        lines = p.c.blank()
        n = max(4, int(hw_bottom / 6))
        for i in range(1, n):
            t = i / n
            top = (cx - hw_top + 2 * hw_top * t, y_ridge + 2)
            bx = cx - hw_bottom * 0.92 + 2 * hw_bottom * 0.92 * t
            lines.line([top, (bx, y_eave + lift)], dark, 1.1)
        m = p.c.new_mask()
        m.poly(pts, fill=1)
        lines.clip_to(m.img.filter(ImageFilter.MinFilter(5)))
        p.c.over(lines)
    # the eave's lit edge
    edge = quad((right_tip[0] - 2, right_tip[1] + 1), (cx, y_eave + lift * 0.9 - 1), (left_tip[0] + 2, left_tip[1] + 1))
    p.c.line(edge, light, 2.2)
    rc = ridge_col or dark
    p.line([(tl[0] - 3, y_ridge), (tr[0] + 3, y_ridge)], 3.2, rc, ink=1.0)
    for sx in (-1, 1):
        x = cx + sx * (hw_top + 3)
        p.poly([(x, y_ridge + 1.5), (x + sx * 4, y_ridge - 6), (x - sx * 1, y_ridge - 2)], rc, ink=1.0)


def paper_lantern(p, x, y, r):
    p.c.line([(x, y - r * 1.9), (x, y - r)], INK, 1.0)
    p.ellipse((x - r * 0.8, y - r, x + r * 0.8, y + r), RED, ink=1.0)
    p.c.line([(x - r * 0.5, y), (x + r * 0.5, y)], RED_DARK, 0.8)
    p.rect((x - r * 0.35, y - r * 1.15, x + r * 0.35, y - r * 0.9), GOLD, ink=0.6)
    p.rect((x - r * 0.35, y + r * 0.9, x + r * 0.35, y + r * 1.15), GOLD, ink=0.6)


def pine_tree(p, x, base, h, seed, col=PINE, dark=PINE_DARK, light=PINE_LIGHT):
    """A garden pine: a leaning trunk and flat cloud-like pads of needles."""
    rng = np.random.RandomState(seed)
    lean = rng.uniform(-0.25, 0.25) * h
    trunk = quad((x, base), (x - lean * 0.6, base - h * 0.5), (x + lean, base - h * 0.92))
    p.line(trunk, max(3, h * 0.07), WOOD_DARK, ink=1.0)
    pads = [(0.95, 0.0, 0.30), (0.72, -0.33, 0.26), (0.66, 0.30, 0.24), (0.45, -0.12, 0.22)]
    for k, (ty, dx, rw) in enumerate(pads):
        tx = x + lean * ty + dx * h * 0.55
        yy = base - h * ty
        bx = x + lean * ty * 0.8
        p.line([(bx, yy + h * 0.04), (tx, yy + h * 0.02)], max(2, h * 0.03), WOOD_DARK, ink=0.8)
        w = h * rw
        pts = quad((tx - w, yy + w * 0.2), (tx, yy - w * 0.65), (tx + w, yy + w * 0.2))
        pts += quad((tx + w, yy + w * 0.2), (tx, yy + w * 0.45), (tx - w, yy + w * 0.2))[1:]
        p.poly(pts, col, ink=1.2)
        p.c.line(quad((tx - w * 0.7, yy - w * 0.05), (tx, yy - w * 0.4), (tx + w * 0.6, yy - w * 0.1)),
                 light, 1.6)
        for i in range(5):
            ux = tx - w * 0.7 + w * 1.4 * i / 4
            p.c.line([(ux, yy + w * 0.22), (ux + 2, yy + w * 0.05)], dark, 1.0)


def blossom_cluster(p, x, y, r, rng):
    for _ in range(9):
        a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0, r * 0.75)
        p.c.circle(x + math.cos(a) * d, y + math.sin(a) * d * 0.8, r * rng.uniform(0.35, 0.55),
                   fill=[PINK, PINK_LIGHT, PINK_DARK][rng.randint(3)])


# ------------------------------------------------------------- expansions

def draw_tea_house(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.86
    p.grass_patch(cx, base, w * 0.46, h * 0.11, 1)
    # stone plinth and steps
    p.rect((cx - w * 0.34, base - 16, cx + w * 0.34, base - 2), STONE, r=2)
    p.rect((cx - 22, base - 4, cx + 22, base + 6), STONE_LIGHT, r=1.5)
    # walls, posts, paper screens
    top = base - h * 0.40
    p.rect((cx - w * 0.30, top, cx + w * 0.30, base - 15), WALL)
    for k in range(-3, 4):
        x = cx + k * w * 0.1
        p.rect((x - 3, top, x + 3, base - 15), WOOD)
    for k in (-2, -1, 1, 2):
        x0 = cx + k * w * 0.1 - w * 0.1 + 3 if k > 0 else cx + k * w * 0.1 + 3
        for j in range(1, 4):
            yy = top + (base - 15 - top) * j / 4
            p.c.line([(x0, yy), (x0 + w * 0.1 - 6, yy)], "#c9b99a", 1.0)
        p.c.line([(x0 + (w * 0.1 - 6) / 2, top + 3), (x0 + (w * 0.1 - 6) / 2, base - 18)], "#c9b99a", 1.0)
    # open doorway with a noren curtain
    p.rect((cx - w * 0.1 + 3, top + 8, cx + w * 0.1 - 3, base - 15), "#3b2d26", ink=1.0)
    for k in range(3):
        x0 = cx - w * 0.1 + 4 + k * (w * 0.2 - 8) / 3
        p.rect((x0, top + 8, x0 + (w * 0.2 - 8) / 3 - 1.5, top + 30), "#5d7d8a", ink=0.8)
    # roof
    curved_roof(p, cx, top + 6, top - h * 0.27, w * 0.48, w * 0.2, 14)
    p.circle(cx, top - h * 0.12, 7, GOLD, ink=1.0)
    paper_lantern(p, cx - w * 0.36, top + 26, 9)
    paper_lantern(p, cx + w * 0.36, top + 26, 9)
    return p.finish()


def koi(p, x, y, L, ang, col, spot=None):
    a = math.radians(ang)
    dx, dy = math.cos(a), math.sin(a)
    head, tail = (x + dx * L / 2, y + dy * L / 2), (x - dx * L / 2, y - dy * L / 2)
    p.poly(lens_pts(tail, head, L * 0.34, bend=0.12, taper=0.6), col, ink=0.8)
    tx, ty = tail
    nx, ny = -dy, dx
    p.poly([(tx + dx * 2, ty + dy * 2), (tx - dx * L * 0.25 + nx * L * 0.16, ty - dy * L * 0.25 + ny * L * 0.16),
            (tx - dx * L * 0.18, ty - dy * L * 0.18),
            (tx - dx * L * 0.25 - nx * L * 0.16, ty - dy * L * 0.25 - ny * L * 0.16)], col, ink=0.8)
    if spot:
        p.c.circle(x + dx * L * 0.1, y + dy * L * 0.1, L * 0.09, fill=spot)


def draw_koi_pond(w, h):
    p = Painter(w, h)
    cx, cy = w * 0.5, h * 0.55
    rx, ry = w * 0.45, h * 0.36
    p.grass_patch(cx, cy + 4, rx + 8, ry + 10, 2)
    # stones around the rim
    rng = np.random.RandomState(22)
    p.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), STONE_DARK)
    water = gradient((int(p.c.s(w)), int(p.c.s(h))), [(0, WATER_LIGHT), (0.5, WATER), (1, WATER_DARK)])
    m = p.c.new_mask()
    m.ellipse((cx - rx + 8, cy - ry + 6, cx + rx - 8, cy + ry - 6), fill=1)
    p.c.fill_mask(m.img, water)
    for i in range(22):
        a = 2 * math.pi * i / 22 + rng.uniform(-0.05, 0.05)
        r = rng.uniform(6, 10)
        p.ellipse((cx + math.cos(a) * (rx - 3) - r, cy + math.sin(a) * (ry - 2) - r * 0.7,
                   cx + math.cos(a) * (rx - 3) + r, cy + math.sin(a) * (ry - 2) + r * 0.7),
                  [STONE, STONE_LIGHT, STONE_DARK][rng.randint(3)], ink=1.0)
    # ripples, pads, fish
    for x, y, r in ((cx - 60, cy - 8, 18), (cx + 50, cy + 14, 14)):
        p.c.ellipse((x - r, y - r * 0.4, x + r, y + r * 0.4), outline=rgba("#ffffff", 0.55), width=1.2)
    for x, y, r in ((cx + 70, cy - 16, 14), (cx - 86, cy + 14, 12), (cx + 92, cy + 10, 9)):
        p.fill(lambda mm, x=x, y=y, r=r: (mm.ellipse((x - r, y - r * 0.55, x + r, y + r * 0.55), fill=1),
                                          cut(mm, [(x, y), (x + r, y - r * 0.15), (x + r, y + r * 0.25)])),
               "#5f9a6c", ink=1.0)
    p.circle(cx + 64, cy - 20, 4, PINK, ink=0.8)
    koi(p, cx - 20, cy - 6, 34, 20, "#e8793a", "#ffffff")
    koi(p, cx + 20, cy + 16, 30, 200, "#f4f0e6", RED)
    koi(p, cx - 56, cy + 20, 26, -30, "#d9a03a")
    return p.finish()


def draw_stone_lantern(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.92
    p.grass_patch(cx, base - 4, w * 0.45, h * 0.06, 3)
    p.rect((cx - 30, base - 18, cx + 30, base - 4), STONE_DARK, r=3)
    p.rect((cx - 11, base - 78, cx + 11, base - 18), STONE)
    p.rect((cx - 28, base - 92, cx + 28, base - 78), STONE_DARK, r=2)
    # the light box with its glowing window
    p.soft(lambda m: m.circle(cx, base - 108, 30, fill=1), "#ffd98a", 0.45, 8)
    p.rect((cx - 22, base - 128, cx + 22, base - 92), STONE)
    p.rect((cx - 11, base - 122, cx + 11, base - 98), "#ffd46e", ink=1.0)
    p.c.line([(cx, base - 122), (cx, base - 98)], "#e0a640", 1.2)
    curved_roof(p, cx, base - 126, base - 150, 48, 12, 10, col=STONE, dark=STONE_DARK, light=STONE_LIGHT,
                tiles=False)
    p.circle(cx, base - 158, 9, STONE, ink=1.2)
    p.poly([(cx - 4, base - 166), (cx, base - 182), (cx + 4, base - 166)], STONE_DARK, ink=1.0)
    # moss
    for x, y, r in ((cx - 24, base - 14, 5), (cx + 20, base - 88, 4), (cx - 30, base - 138, 4)):
        p.c.circle(x, y, r, fill=MOSS)
    return p.finish()


def bamboo_pole(p, x0, y0, x1, y1, wid, col="#a9b86a", node="#7f8f48"):
    p.line([(x0, y0), (x1, y1)], wid, col, ink=1.0)
    n = max(2, int(math.hypot(x1 - x0, y1 - y0) / 34))
    for i in range(1, n):
        t = i / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if abs(x1 - x0) > abs(y1 - y0):
            p.c.line([(x, y - wid / 2), (x, y + wid / 2)], node, 1.2)
        else:
            p.c.line([(x - wid / 2, y), (x + wid / 2, y)], node, 1.2)


def draw_bamboo_fence(w, h):
    p = Painter(w, h)
    base = h * 0.84
    p.grass_patch(w * 0.5, base, w * 0.48, h * 0.13, 4)
    rng = np.random.RandomState(44)
    # a few live stalks behind the fence
    for x in (w * 0.12, w * 0.2, w * 0.8, w * 0.88):
        bamboo_pole(p, x, base - 6, x + rng.uniform(-6, 6), h * 0.06, 6, col="#6f9a55", node="#557d40")
        for k in range(3):
            y = h * (0.12 + 0.16 * k)
            side = 1 if k % 2 else -1
            p.poly(lens_pts((x, y), (x + side * 30, y + 8), 7, bend=0.1), "#5d8a4a", ink=0.8)
    posts = np.linspace(w * 0.06, w * 0.94, 7)
    for x in posts:
        p.line([(x, base + 2), (x, base - h * 0.58)], 8, "#8e9a5a", ink=1.2)
        p.c.circle(x, base - h * 0.58, 4, fill="#6f7a42")
    for y in (base - h * 0.48, base - h * 0.3, base - h * 0.12):
        bamboo_pole(p, posts[0] - 6, y, posts[-1] + 6, y + rng.uniform(-2, 2), 6)
    # lattice slats and the dark cord lashings
    for i in range(len(posts) - 1):
        for j in range(3):
            x = posts[i] + (posts[i + 1] - posts[i]) * (j + 1) / 4
            p.line([(x, base - h * 0.04), (x, base - h * 0.52)], 3.5, "#c2c98a", ink=0.8)
    for x in posts:
        for y in (base - h * 0.48, base - h * 0.3, base - h * 0.12):
            p.c.line([(x - 5, y - 3), (x + 5, y + 3)], INK, 1.6)
            p.c.line([(x - 5, y + 3), (x + 5, y - 3)], INK, 1.6)
    return p.finish()


def draw_pagoda(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.93
    p.grass_patch(cx, base - 2, w * 0.46, h * 0.05, 5)
    p.rect((cx - w * 0.36, base - 16, cx + w * 0.36, base - 2), STONE, r=2)
    tiers = 4
    y = base - 16
    floor_h = h * 0.13
    for t in range(tiers):
        k = 1 - t * 0.14
        bw = w * 0.26 * k
        p.rect((cx - bw, y - floor_h, cx + bw, y), RED)
        for sx in (-1, 1):
            p.rect((cx + sx * bw - 3, y - floor_h, cx + sx * bw + 3, y), RED_DARK, ink=1.0)
        p.rect((cx - bw * 0.35, y - floor_h * 0.8, cx + bw * 0.35, y - 2), "#3b2d26" if t == 0 else WALL, ink=1.0)
        if t:
            p.c.line([(cx, y - floor_h * 0.8), (cx, y - 2)], WOOD, 1.0)
        roof_y = y - floor_h
        hb = w * 0.46 * k
        curved_roof(p, cx, roof_y + 6, roof_y - floor_h * 0.42, hb, bw * 0.55, 10 * k + 4, tiles=t < 2)
        y = roof_y - floor_h * 0.42
    # spire with gold rings
    p.line([(cx, y), (cx, y - h * 0.14)], 4, GOLD, ink=1.0)
    for k in range(4):
        p.ellipse((cx - 7 + k, y - 8 - k * 8, cx + 7 - k, y - 4 - k * 8), GOLD, ink=0.8)
    p.circle(cx, y - h * 0.15, 4, GOLD, ink=0.8)
    return p.finish()


def draw_arched_bridge(w, h):
    p = Painter(w, h)
    base = h * 0.78
    # the stream under it
    p.soft(lambda m: m.ellipse((w * 0.22, base - 26, w * 0.78, base + 26), fill=1), "#2c3b30", 0.2, 4)
    p.ellipse((w * 0.24, base - 22, w * 0.76, base + 22), WATER, ink=1.0)
    for x in (w * 0.38, w * 0.55):
        p.c.line([(x, base - 4), (x + 24, base - 4)], rgba("#ffffff", 0.6), 1.2)
    for sx in (0.1, 0.9):
        p.grass_patch(w * sx, base + 2, w * 0.11, h * 0.09, int(sx * 10) + 6)
    # the arch: deck from bank to bank, its underside an arc
    x0, x1 = w * 0.04, w * 0.96
    top_y = h * 0.3
    deck_top = quad((x0, base - 8), (w * 0.5, top_y - (base - top_y) * 0.6), (x1, base - 8))
    deck_bot = quad((x1 - 10, base), (w * 0.5, top_y + 30 - (base - top_y) * 0.45), (x0 + 10, base))
    p.poly(deck_top + deck_bot, RED)
    p.c.line(quad((x0 + 10, base - 12), (w * 0.5, top_y - (base - top_y) * 0.6 + 6), (x1 - 10, base - 12)),
             "#d9694f", 2.0)
    # rail, balusters and gold caps
    rail = [(x, y - 26) for x, y in deck_top]
    p.line(rail[1:-1], 4, RED_DARK, ink=1.0)
    for i in range(2, len(deck_top) - 2, 2):
        x, y = deck_top[i]
        p.line([(x, y), (x, y - 26)], 3.5, RED_DARK, ink=0.9)
    for i in (1, len(deck_top) - 2):
        x, y = deck_top[i]
        p.line([(x, y), (x, y - 34)], 6, RED, ink=1.0)
        p.circle(x, y - 36, 4.5, GOLD, ink=0.9)
    return p.finish()


def draw_cherry_tree(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.9
    p.grass_patch(cx, base, w * 0.42, h * 0.07, 7)
    rng = np.random.RandomState(77)
    for _ in range(26):
        x, y = cx + rng.uniform(-w * 0.36, w * 0.36), base + rng.uniform(-h * 0.04, h * 0.05)
        p.c.ellipse((x - 3, y - 1.5, x + 3, y + 1.5), fill=PINK)
    trunk = quad((cx + 6, base), (cx - 16, base - h * 0.3), (cx + 4, base - h * 0.5))
    p.line(trunk, 14, "#5c4036", ink=1.4)
    branches = [((cx + 2, base - h * 0.42), (cx - w * 0.34, base - h * 0.62)),
                ((cx + 4, base - h * 0.48), (cx + w * 0.32, base - h * 0.66)),
                ((cx, base - h * 0.5), (cx - w * 0.08, base - h * 0.82)),
                ((cx - 6, base - h * 0.36), (cx - w * 0.4, base - h * 0.4))]
    for a, b in branches:
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 10)
        p.line(quad(a, mid, b), 6, "#5c4036", ink=1.2)
    # blossom clouds: a pale billowing mass, then clusters of flowers over it
    crowns = [(cx - w * 0.26, base - h * 0.58, 36), (cx + w * 0.24, base - h * 0.6, 36),
              (cx - w * 0.03, base - h * 0.72, 42), (cx - w * 0.34, base - h * 0.42, 24),
              (cx + w * 0.06, base - h * 0.55, 34)]

    def crown_mask(m, grow=0.0):
        for x, y, r in crowns:
            m.circle(x, y, r * 0.8 + grow, fill=1)
            for k in range(10):
                a = 2 * math.pi * k / 10
                m.circle(x + math.cos(a) * r * 0.7, y + math.sin(a) * r * 0.55, r * 0.34 + grow, fill=1)

    p.fill(crown_mask, PINK_LIGHT, ink=1.2)
    for x, y, r in crowns:
        for _ in range(6):
            blossom_cluster(p, x + rng.uniform(-r * 0.7, r * 0.7), y + rng.uniform(-r * 0.5, r * 0.5), r * 0.32, rng)
        # shade on the lower side of each crown
        p.soft(lambda m, x=x, y=y, r=r: m.ellipse((x - r * 0.8, y + r * 0.2, x + r * 0.8, y + r * 0.7), fill=1),
               PINK_DARK, 0.35, 4)
    # a few petals on the wind
    for _ in range(14):
        x, y = cx + rng.uniform(-w * 0.45, w * 0.45), base - h * rng.uniform(0.1, 0.4)
        p.c.poly(lens_pts((x, y), (x + 5, y + 2), 3.2, bend=0.2), fill=PINK_DARK)
    return p.finish()


def draw_rock_garden(w, h):
    p = Painter(w, h)
    cx, cy = w * 0.5, h * 0.58
    rx, ry = w * 0.46, h * 0.36
    p.shadow(cx, cy + 6, rx + 4, ry + 4, 0.25)
    p.rect((cx - rx, cy - ry, cx + rx, cy + ry), GRAVEL, r=10)
    # raked lines: straight rows, rings around the rocks
    rocks = [(cx - w * 0.22, cy - 2, 26, 18), (cx + w * 0.16, cy - 14, 20, 15), (cx + w * 0.26, cy + 22, 13, 9)]
    ring = p.c.new_mask()
    for x, y, a, b in rocks:
        ring.ellipse((x - a * 2.2, y - b * 2.1, x + a * 2.2, y + b * 2.1), fill=1)
    rows = p.c.blank()
    for k in range(1, 12):
        y = cy - ry + 2 * ry * k / 12
        rows.line([(cx - rx + 6, y), (cx + rx - 6, y)], GRAVEL_LINE, 1.1)
    inv = Image.eval(ring.img, lambda v: 255 - v)
    rows.clip_to(inv)
    p.c.over(rows)
    for x, y, a, b in rocks:
        for k in (1.35, 1.7, 2.05):
            p.c.ellipse((x - a * k, y - b * k, x + a * k, y + b * k), outline=GRAVEL_LINE, width=1.1)
    p.c.rrect((cx - rx, cy - ry, cx + rx, cy + ry), 10, outline=STONE_DARK, width=3)
    for x, y, a, b in rocks:
        p.soft(lambda m, x=x, y=y, a=a, b=b: m.ellipse((x - a, y + b * 0.2, x + a * 1.1, y + b * 1.1), fill=1),
               "#3a3a30", 0.3, 2)
        pts = [(x - a, y + b * 0.6), (x - a * 0.7, y - b * 0.5), (x - a * 0.1, y - b), (x + a * 0.6, y - b * 0.6),
               (x + a, y + b * 0.5), (x + a * 0.2, y + b * 0.8)]
        p.poly(pts, "#8b8f86")
        p.c.line([(x - a * 0.55, y - b * 0.3), (x - a * 0.05, y - b * 0.8)], STONE_LIGHT, 1.6)
        p.c.ellipse((x - a * 0.9, y + b * 0.2, x - a * 0.2, y + b * 0.75), fill=MOSS)
    # a low moss bank in the corner
    p.ellipse((cx - rx - 4, cy + ry - 20, cx - rx + 50, cy + ry + 6), MOSS, ink=1.0)
    return p.finish()


def draw_temple(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.92
    p.grass_patch(cx, base - 2, w * 0.48, h * 0.06, 9)
    # stone platform with a stair
    p.rect((cx - w * 0.44, base - 26, cx + w * 0.44, base - 4), STONE, r=2)
    p.c.line([(cx - w * 0.44, base - 15), (cx + w * 0.44, base - 15)], STONE_DARK, 1.0)
    for k in range(4):
        p.rect((cx - 28 + k * 2, base - 4 - k * 6.5, cx + 28 - k * 2, base + 2 - k * 6.5), STONE_LIGHT, ink=0.9)
    top = base - h * 0.5
    p.rect((cx - w * 0.36, top, cx + w * 0.36, base - 26), WALL)
    cols = np.linspace(cx - w * 0.34, cx + w * 0.34, 6)
    for i in range(len(cols) - 1):
        x0, x1 = cols[i] + 4, cols[i + 1] - 4
        door = i == 2
        p.rect((x0, top + 14, x1, base - 26), "#4a3228" if door else "#d8c9a8", ink=1.0)
        if not door:
            for j in range(1, 4):
                xx = x0 + (x1 - x0) * j / 4
                p.c.line([(xx, top + 16), (xx, base - 28)], "#b5a380", 1.0)
        else:
            p.c.line([((x0 + x1) / 2, top + 14), ((x0 + x1) / 2, base - 26)], GOLD, 1.2)
    for x in cols:
        p.rect((x - 4, top, x + 4, base - 26), RED)
    p.rect((cx - w * 0.37, top - 2, cx + w * 0.37, top + 12), RED_DARK)
    # lower roof, a short upper storey, the upper roof
    curved_roof(p, cx, top + 4, top - h * 0.12, w * 0.5, w * 0.36, 14, tiles=True)
    up = top - h * 0.12
    p.rect((cx - w * 0.24, up - h * 0.1, cx + w * 0.24, up + 2), RED)
    for k in range(-2, 3):
        p.c.line([(cx + k * w * 0.09, up - h * 0.1 + 3), (cx + k * w * 0.09, up - 1)], RED_DARK, 1.4)
    curved_roof(p, cx, up - h * 0.1 + 4, up - h * 0.26, w * 0.4, w * 0.14, 14, ridge_col=GOLD)
    p.rect((cx - 14, top - h * 0.07 - 8, cx + 14, top - h * 0.07 + 8), GOLD, ink=1.0)
    return p.finish()


def draw_waterfall(w, h):
    p = Painter(w, h)
    cx = w * 0.5
    base = h * 0.9
    # pool
    p.shadow(cx, base, w * 0.46, h * 0.08, 0.25)
    p.ellipse((cx - w * 0.44, base - h * 0.08, cx + w * 0.44, base + h * 0.07), WATER_DARK)
    p.c.ellipse((cx - w * 0.38, base - h * 0.06, cx + w * 0.38, base + h * 0.05), fill=WATER)
    # cliff: a craggy outcrop of layered rock either side of the fall
    rng = np.random.RandomState(99)

    def crag(x0, x1, top, seed, inner_right):
        """Highest at the fall, stepping down outwards in broken ledges."""
        r = np.random.RandomState(seed)
        pts = [(x0, base - 4)]
        n = 8
        for i in range(n + 1):
            t = i / n
            out = 1 - t if inner_right else t
            x = x0 + (x1 - x0) * t
            y = top + out ** 1.4 * h * 0.42 + r.uniform(-5, 5)
            pts.append((x + r.uniform(-3, 3), y))
        pts.append((x1, base - 4))
        return pts

    left = crag(cx - w * 0.48, cx - w * 0.08, h * 0.06, 1, True)
    right = crag(cx + w * 0.08, cx + w * 0.48, h * 0.08, 2, False)
    for pts in (left, right):
        p.poly(pts, "#8a9188")
    # ledges: lit tops and dark undersides of the rock layers
    for k in range(10):
        side = -1 if k % 2 == 0 else 1
        x = cx + side * w * rng.uniform(0.14, 0.34)
        y = h * rng.uniform(0.42, 0.82)
        L = rng.uniform(10, 18)
        p.c.line([(x - L, y), (x + L, y + rng.uniform(-3, 3))], STONE_LIGHT, 2.0)
        p.c.line([(x - L * 0.8, y + 4), (x + L * 0.9, y + 5)], "#5f6860", 1.4)
    for k in range(6):
        x = cx + rng.choice([-1, 1]) * w * rng.uniform(0.18, 0.4)
        y = h * rng.uniform(0.5, 0.82)
        r = rng.uniform(8, 13)
        p.poly([(x - r, y + r * 0.5), (x - r * 0.4, y - r * 0.6), (x + r * 0.6, y - r * 0.4), (x + r, y + r * 0.6)],
               [STONE, STONE_DARK, "#959c91"][k % 3], ink=1.0)
    for x, y in ((cx - w * 0.16, h * 0.1), (cx + w * 0.18, h * 0.12), (cx - w * 0.38, h * 0.5),
                 (cx + w * 0.4, h * 0.52)):
        p.ellipse((x - 15, y - 6, x + 15, y + 6), MOSS, ink=1.0)
    pine_tree(p, cx + w * 0.3, h * 0.33, h * 0.22, 5)
    pine_tree(p, cx - w * 0.32, h * 0.32, h * 0.18, 8)
    # the falling water
    fall = [(cx - w * 0.12, h * 0.07), (cx + w * 0.12, h * 0.07), (cx + w * 0.15, base - h * 0.06),
            (cx - w * 0.15, base - h * 0.06)]
    p.poly(fall, "#d8eef2", ink=1.2)
    for k in range(7):
        x = cx - w * 0.1 + w * 0.2 * k / 6
        p.c.line([(x, h * 0.09 + rng.uniform(0, 20)), (x + (k - 3) * 1.5, base - h * 0.08 - rng.uniform(0, 30))],
                 rgba("#8ec3d2", 0.8), 1.6)
    # foam and mist at the foot
    for k in range(8):
        x = cx + (k - 3.5) * w * 0.05
        p.c.circle(x, base - h * 0.06 + rng.uniform(-4, 4), rng.uniform(7, 11), fill="#ffffff")
    p.soft(lambda m: m.ellipse((cx - w * 0.3, base - h * 0.16, cx + w * 0.3, base - h * 0.02), fill=1),
           "#ffffff", 0.55, 6)
    return p.finish()


def draw_moon_gate(w, h):
    p = Painter(w, h)
    cx, base = w * 0.5, h * 0.9
    p.grass_patch(cx, base, w * 0.48, h * 0.08, 11)
    top = h * 0.2
    r = w * 0.28
    gy = base - r - 10
    wall = [(cx - w * 0.46, base), (cx - w * 0.46, top), (cx + w * 0.46, top), (cx + w * 0.46, base)]
    # the view through the opening: a soft green garden
    hole = p.c.new_mask()
    hole.circle(cx, gy, r, fill=1)
    view = gradient(p.c.img.size, [(0, "#cfe3d0"), (0.6, "#a6c79a"), (1, "#7fa870")])
    m = p.c.new_mask()
    m.poly(wall, fill=1)
    paint(p.c, m, WALL, INK, INK_W)
    p.c.fill_mask(hole.img, view)
    # a pine in the garden beyond, seen only through the opening
    wall_c = p.c
    p.c = wall_c.blank()
    p.soft(lambda mm: mm.ellipse((cx - r, gy + r * 0.3, cx + r, gy + r * 1.1), fill=1), "#6f9a60", 0.8, 3)
    pine_tree(p, cx + r * 0.25, gy + r * 0.75, r * 1.3, 12)
    p.c.clip_to(hole.img)
    wall_c.over(p.c)
    p.c = wall_c
    # a ring of grey tiles round the opening
    ring = p.c.new_mask()
    ring.circle(cx, gy, r + 7, fill=1)
    ring.d.ellipse([ring.s(cx - r), ring.s(gy - r), ring.s(cx + r), ring.s(gy + r)], fill=0)
    paint(p.c, ring, STONE, INK, 1.2)
    # tiled coping along the top of the wall
    p.rect((cx - w * 0.49, top - 14, cx + w * 0.49, top + 2), ROOF, r=3)
    for k in range(14):
        x = cx - w * 0.47 + w * 0.94 * k / 13
        p.c.circle(x, top + 1, 3.2, fill=ROOF_DARK)
    p.rect((cx - w * 0.47, base - 10, cx + w * 0.47, base), STONE, ink=1.0)
    # round stepping stones through the gate
    for x, y in ((cx, base + 4), (cx - 14, base + 12)):
        p.ellipse((x - 12, y - 4, x + 12, y + 4), STONE_LIGHT, ink=0.9)
    p.rect((cx - 20, top + 16, cx + 20, top + 36), RED, ink=1.0)
    p.c.line([(cx - 12, top + 26), (cx + 12, top + 26)], GOLD, 2)
    return p.finish()


def draw_pine_terrace(w, h):
    p = Painter(w, h)
    base = h * 0.9
    # the terrace: a retaining wall of fitted stones under a grassy top
    front = [(w * 0.04, base), (w * 0.08, base - h * 0.28), (w * 0.92, base - h * 0.28), (w * 0.96, base)]
    p.shadow(w * 0.5, base, w * 0.48, h * 0.06, 0.3)
    p.poly(front, STONE)
    rng = np.random.RandomState(121)
    for row in range(3):
        y = base - h * 0.28 * (row + 1) / 3
        p.c.line([(w * 0.06, y), (w * 0.94, y)], STONE_DARK, 1.0)
        x = w * 0.07 + rng.uniform(0, 20)
        while x < w * 0.93:
            p.c.line([(x, y), (x, y + h * 0.28 / 3)], STONE_DARK, 1.0)
            x += rng.uniform(22, 40)
    p.ellipse((w * 0.05, base - h * 0.38, w * 0.95, base - h * 0.2), GRASS)
    for x in (w * 0.2, w * 0.7):
        pine_tree(p, x, base - h * 0.28, h * 0.62, int(x))
    pine_tree(p, w * 0.46, base - h * 0.26, h * 0.44, 3)
    for x, y, r in ((w * 0.86, base - h * 0.3, 12), (w * 0.1, base - h * 0.3, 9)):
        p.poly([(x - r, y + 3), (x - r * 0.5, y - r * 0.8), (x + r * 0.6, y - r * 0.6), (x + r, y + 3)], "#8b8f86",
               ink=1.0)
    return p.finish()


DRAW = {
    "tea_house": draw_tea_house, "koi_pond": draw_koi_pond, "stone_lantern": draw_stone_lantern,
    "bamboo_fence": draw_bamboo_fence, "pagoda": draw_pagoda, "arched_bridge": draw_arched_bridge,
    "cherry_tree": draw_cherry_tree, "rock_garden": draw_rock_garden, "temple": draw_temple,
    "waterfall": draw_waterfall, "moon_gate": draw_moon_gate, "pine_terrace": draw_pine_terrace,
}


def draw_expansion(eid, w, h):
    return DRAW[eid](w, h)


# ------------------------------------------------------------------ covers

COVER_KIND = {
    "tea_house": "scaffold", "koi_pond": "dug", "stone_lantern": "stakes", "bamboo_fence": "stakes",
    "pagoda": "scaffold", "arched_bridge": "stakes", "cherry_tree": "sapling", "rock_garden": "dug",
    "temple": "scaffold", "waterfall": "dug", "moon_gate": "scaffold", "pine_terrace": "stakes",
}


def draw_cover(eid, w, h):
    """What stands on the spot before the expansion is built."""
    p = Painter(w, h)
    kind = COVER_KIND[eid]
    cx, base = w * 0.5, h * 0.86
    rx, ry = w * 0.4, min(h * 0.12, 26)
    rng = np.random.RandomState(len(eid) * 7)
    p.shadow(cx, base, rx, ry, 0.16)
    p.ellipse((cx - rx, base - ry, cx + rx, base + ry), rgba(EARTH, 0.85), ink=0)
    if kind == "dug":
        p.c.ellipse((cx - rx * 0.8, base - ry * 0.7, cx + rx * 0.8, base + ry * 0.7), fill=EARTH_DARK)
        for _ in range(5):
            x = cx + rng.uniform(-rx, rx)
            p.ellipse((x - 8, base - ry - 8, x + 8, base - ry + 2), "#a5886a", ink=0.9)
        # a shovel standing in a heap
        x = cx + rx * 0.75
        p.ellipse((x - 20, base - ry - 10, x + 18, base - ry + 6), "#a5886a", ink=1.0)
        p.line([(x, base - ry - 4), (x + 6, base - ry - 52)], 3, WOOD, ink=0.9)
        p.poly([(x - 5, base - ry + 2), (x + 7, base - ry + 2), (x + 6, base - ry - 10), (x - 4, base - ry - 10)],
               STONE_DARK, ink=0.9)
    if kind in ("stakes", "dug", "sapling"):
        pts = [(cx + math.cos(a) * rx * 0.92, base + math.sin(a) * ry * 0.92)
               for a in np.linspace(0.3, 2 * math.pi + 0.3, 6)[:-1]]
        for i, (x, y) in enumerate(pts):
            nx, ny = pts[(i + 1) % len(pts)]
            p.c.line([(x, y - 16), (nx, ny - 16)], "#e9e2cc", 1.0)
        for x, y in pts:
            p.line([(x, y), (x, y - 20)], 3, WOOD, ink=0.9)
            p.c.circle(x, y - 20, 2.4, fill=RED)
    if kind == "sapling":
        p.line([(cx, base), (cx, base - h * 0.22)], 3, "#5c4036", ink=1.0)
        for s in (-1, 1):
            p.poly(lens_pts((cx, base - h * 0.18), (cx + s * 16, base - h * 0.24), 7, bend=0.15), GRASS_DARK, ink=0.8)
    if kind == "scaffold":
        top = base - min(h * 0.55, 150)
        xs = np.linspace(cx - rx * 0.8, cx + rx * 0.8, 4)
        for x in xs:
            p.line([(x, base), (x, top)], 3.2, "#a88a5c", ink=1.0)
        for y in np.linspace(base - 12, top + 8, 4):
            p.line([(xs[0] - 6, y), (xs[-1] + 6, y)], 3, "#a88a5c", ink=1.0)
        for i in range(len(xs) - 1):
            p.line([(xs[i], base - 12), (xs[i + 1], top + 8)], 2.2, "#b89a6c", ink=0.8)
        # a plank stack and a red flag so the spot reads as a building site
        p.rect((cx - rx * 0.9, base - 8, cx - rx * 0.2, base), "#c9a66f", ink=1.0)
        p.line([(xs[-1], top), (xs[-1], top - 24)], 2, WOOD_DARK, ink=0.8)
        p.poly([(xs[-1] + 1, top - 24), (xs[-1] + 18, top - 18), (xs[-1] + 1, top - 12)], RED, ink=0.8)
    return p.finish()


# ---------------------------------------------------------- terrain, clouds

def world_to_terrain(x, y, ppu):
    """World units -> pixels of the whole world's terrain picture (y down)."""
    return x * ppu, (AREAS * AREA_H - y) * ppu


STREAM = [(9.2, 23.0), (8.7, 17.6), (7.0, 15.6), (5.2, 13.0), (3.9, 10.3), (4.6, 7.4), (6.2, 4.0), (7.5, 2.7)]
# The walk through the grove and its spurs to expansions off the way. It crosses the
# stream on the arched bridge and once on stepping stones near the pond.
PATHS = [
    [(5.2, -0.5), (5.0, 1.0), (4.4, 2.6), (3.0, 3.7), (5.4, 4.4), (7.6, 4.5), (8.3, 6.8), (7.4, 8.4), (5.9, 9.4),
     (3.9, 9.8), (1.9, 10.2), (1.4, 11.6), (2.8, 11.9), (1.0, 13.0), (0.8, 14.8), (1.6, 16.0), (3.6, 16.1),
     (5.4, 16.2), (7.2, 16.6), (7.0, 18.8), (6.6, 19.8), (5.4, 19.9), (5.4, 24.5)],
    [(7.4, 8.4), (9.3, 9.4), (9.5, 11.0), (7.9, 11.6)],
    [(3.6, 16.1), (2.4, 17.3)],
]


def smooth_path(pts, n=12):
    """Catmull-Rom through the points."""
    out = []
    P = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(1, len(P) - 2):
        p0, p1, p2, p3 = P[i - 1], P[i], P[i + 1], P[i + 2]
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(pts[-1])
    return out


def world_terrain(ppu):
    W, H = px(WORLD_W, ppu), px(AREAS * AREA_H, ppu)
    c = Canvas(W, H, 2)
    c.img = gradient(c.img.size, [(0, "#b6c9a2"), (0.12, "#a9c396"), (0.5, "#9dbb89"), (1, "#8fb27c")])
    from PIL import ImageDraw
    c.d = ImageDraw.Draw(c.img)
    rng = np.random.RandomState(300)
    # mottled grass: soft darker and lighter blots
    blots = c.blank()
    for _ in range(260):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.uniform(12, 40)
        col = ["#8fae7a", "#a6c291", "#89a874"][rng.randint(3)]
        blots.ellipse((x - r, y - r * 0.6, x + r, y + r * 0.6), fill=rgba(col, 0.3))
    c.over(blots.blurred(14))
    # misty hills at the top of the world, behind area 3
    top = c.blank()
    for k, (yb, hh, col, seed) in enumerate(((0.9, 0.5, "#b7c6cf", 1), (1.6, 0.6, "#9fb3bd", 2),
                                            (2.3, 0.5, "#8aa593", 3))):
        v = np.abs(np.sin(np.linspace(0, 6 + k, 60) + seed)) * 0.6 + 0.4
        xs = np.linspace(-10, W + 10, 60)
        pts = [(x, (yb - hh * vv) * ppu) for x, vv in zip(xs, v)] + [(W + 10, yb * ppu + 80), (-10, yb * ppu + 80)]
        top.poly(pts, fill=col)
    sky = gradient(c.img.size, [(0, "#dfe7ea"), (0.04, "#eef0e8"), (0.08, rgba("#eef0e8", 0)), (1, rgba("#eef0e8", 0))])
    c.img.alpha_composite(sky)
    c.over(top.blurred(1.5))
    band_ = gradient(c.img.size, [(0, rgba("#f2f1ea", 0)), (0.07, rgba("#f2f1ea", 0.0)), (0.1, rgba("#f2f1ea", 0.7)),
                                  (0.13, rgba("#f2f1ea", 0)), (1, rgba("#f2f1ea", 0))])
    c.img.alpha_composite(band_)
    # the stream from the waterfall down to the pond
    pts = [world_to_terrain(x, y, ppu) for x, y in smooth_path(STREAM)]
    bank = c.blank()
    bank.line(pts, "#7d9a6a", 0.42 * ppu)
    c.over(bank.blurred(3))
    c.line(pts, "#6fa5b8", 0.3 * ppu)
    c.line(pts, "#8fc0cf", 0.18 * ppu)
    # the walking paths of raked earth, stones set along them
    for path in PATHS:
        pts = [world_to_terrain(x, y, ppu) for x, y in smooth_path(path)]
        edge = c.blank()
        edge.line(pts, "#9d9471", 0.42 * ppu)
        c.over(edge.blurred(2))
    for path in PATHS:
        pts = [world_to_terrain(x, y, ppu) for x, y in smooth_path(path)]
        c.line(pts, "#d9cfae", 0.34 * ppu)
        for i in range(0, len(pts), 3):
            x, y = pts[i]
            r = 0.07 * ppu
            c.ellipse((x - r * 1.3 + rng.uniform(-3, 3), y - r, x + r * 1.3, y + r), fill="#c2b893")
    # bushes, trees and flowers along the edges, clear of the expansions
    def free(x, y, margin=0.25):
        for _, _, ex, ey, ew, eh in EXPANSIONS:
            if abs(x - ex) < ew / 2 + margin and abs(y - ey) < eh / 2 + margin:
                return False
        return True

    deco = c.blank()
    for _ in range(900):
        x, y = rng.uniform(0, WORLD_W), rng.uniform(0, AREAS * AREA_H - 2.2)
        if not free(x, y):
            continue
        X, Y = world_to_terrain(x, y, ppu)
        k = rng.rand()
        if k < 0.05 and (x < 1.0 or x > 9.8):
            h = rng.uniform(0.6, 1.0) * ppu
            pine(deco, X, Y, h, "#4a6f58")
        elif k < 0.16:
            r = rng.uniform(0.12, 0.22) * ppu
            deco.ellipse((X - r, Y - r * 0.75, X + r, Y + r * 0.45), fill="#5f8a5a")
            deco.ellipse((X - r * 0.7, Y - r * 0.75, X + r * 0.3, Y - r * 0.1), fill="#7aa56e")
        elif k < 0.3:
            r = 0.025 * ppu
            deco.circle(X, Y, r, fill=["#f3e6b0", "#f0b4c4", "#ffffff"][rng.randint(3)])
        elif k < 0.55:
            deco.line([(X, Y), (X - 1.5, Y - 4)], "#6f915f", 0.8, caps=False)
            deco.line([(X + 2, Y), (X + 3, Y - 5)], "#6f915f", 0.8, caps=False)
    c.over(deco)
    # Nothing is drawn along the lines where the area pictures are cut apart: a shade there
    # reads as a seam between two pictures, across the stream and the paths.
    return c.finish((W, H)).convert("RGBA")


def draw_terrains(ppu):
    whole = world_terrain(ppu)
    H = px(AREA_H, ppu)
    out = {}
    for n in range(1, AREAS + 1):
        y0 = (AREAS - n) * H
        out[n] = whole.crop((0, y0, whole.width, y0 + H))
    return out


def draw_clouds(n, w, h):
    """A bank of puffy clouds over the whole area; its lower edge billows so
    the line to the open area below does not read as a cut."""
    c = Canvas(w, h, 2)
    rng = np.random.RandomState(400 + n)
    body = c.new_mask()
    body.rrect((-10, -10, w + 10, h * 0.9), 0, fill=1)
    for i in range(10):
        x = w * (i + rng.uniform(0.2, 0.8)) / 10
        body.circle(x, h * 0.9, rng.uniform(0.045, 0.065) * w, fill=1)
    c.fill_mask(body.img.filter(ImageFilter.GaussianBlur(c.s(3))), rgba("#e3e9f0", 0.97))
    # puffs with a lit top and a bluish shade underneath, rows from the back to the front
    for row in range(6):
        y = h * (0.08 + 0.14 * row)
        for _ in range(5):
            x = rng.uniform(-0.05, 1.05) * w
            cw = rng.uniform(0.3, 0.5) * w
            cloud(c, x, y + cw * 0.06, cw, "#bfcbdb", 0.85, rng.randint(1 << 20), blur=3)
            cloud(c, x, y, cw, "#f7f9fb", 0.92, rng.randint(1 << 20), blur=2)
    for i in range(8):
        x = w * (i + 0.5) / 8 + rng.uniform(-8, 8)
        cw = rng.uniform(0.2, 0.26) * w
        cloud(c, x, h * 0.9 + cw * 0.05, cw, "#c9d4e2", 0.9, rng.randint(1 << 20), blur=2)
        cloud(c, x, h * 0.9, cw, "#f7f9fb", 0.95, rng.randint(1 << 20), blur=1.5)
    return c.finish().convert("RGBA")


# ------------------------------------------------------------------ effects

def draw_effect(name):
    if name == "sparkle":
        c = Canvas(64, 64)
        halo = [(0, rgba("#fff6d0", 0.9)), (0.35, rgba("#ffe59a", 0.35)), (1, rgba("#ffe59a", 0))]
        c.img.alpha_composite(radial(c.img.size, (c.s(32), c.s(32)), c.s(30), halo))
        for deg, L in ((0, 30), (90, 30), (45, 14), (135, 14)):
            r = math.radians(deg)
            dx, dy = math.cos(r) * L, math.sin(r) * L
            c.poly(lens_pts((32 - dx, 32 - dy), (32 + dx, 32 + dy), 6 if L > 20 else 4, taper=1.6), fill="#fffbe8")
        c.circle(32, 32, 4, fill="#ffffff")
        return c.finish()
    if name == "petal":
        c = Canvas(48, 48)
        pts = lens_pts((10, 38), (38, 10), 22, bend=0.08, taper=0.6)
        c.poly(pts, fill=PINK)
        c.poly(lens_pts((14, 34), (34, 14), 10, taper=0.8), fill=PINK_LIGHT)
        c.poly([(36, 8), (41, 12), (38, 14), (34, 13)], fill=(0, 0, 0, 0))
        return c.finish()
    if name == "leaf":
        c = Canvas(48, 48)
        paint(c, _mask(c, lambda m: m.poly(lens_pts((8, 40), (40, 8), 20, bend=0.12), fill=1)), "#6f9a55",
              INK, 1.0)
        c.line([(10, 38), (38, 10)], "#4f7a3e", 1.2)
        return c.finish()
    c = Canvas(128, 128)
    c.img = radial(c.img.size, (c.s(64), c.s(64)), c.s(63),
                   [(0, rgba("#fffbea", 1.0)), (0.25, rgba("#fff0c0", 0.75)), (0.6, rgba("#ffe2a0", 0.25)),
                    (1, rgba("#ffe2a0", 0))])
    return c.finish()


def _mask(c, draw):
    m = c.new_mask()
    draw(m)
    return m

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


def write_terrains(out_root):
    root = os.path.join(out_root, "grove", "areas")
    return [save_png(img, os.path.join(root, f"area_{n}.png")) for n, img in draw_terrains(TERRAIN_PPU).items()]


def write_clouds(args):
    n, out_root = args
    _, _, w, h = area_rect(n)
    return [save_png(draw_clouds(n, px(w, CLOUD_PPU), px(h, CLOUD_PPU)),
                     os.path.join(out_root, "grove", "areas", f"clouds_{n}.png"))]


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
    out += [(write_terrains, out_root)]
    out += [(write_clouds, (n, out_root)) for n in range(1, AREAS + 1)]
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


# ------------------------------------------------------------------ preview

def _grown(img, erosion, amount):
    """The picture as the game shows it at an erosion amount."""
    grey = np.asarray(erosion.getchannel("R"), dtype=np.float32) / 255.0
    a = np.asarray(img.getchannel("A"), dtype=np.float32) * (grey < amount)
    out = img.copy()
    out.putalpha(Image.fromarray(a.astype(np.uint8)))
    return out


def preview(out_root, path, scale=50):
    """Three views of the whole grove side by side: nothing built (covers, clouds over the
    locked areas), every expansion half grown (erosion 0.35), everything complete (erosion
    0.6, the end of the growth curve); then
    the expansions, their growth and covers at full size."""
    root = os.path.join(out_root, "grove")
    with open(os.path.join(root, "layout.json"), encoding="utf-8") as fh:
        doc = json.load(fh)
    W, H = doc["world"]["width"], doc["world"]["height"]
    pw, ph = px(W, scale), px(H, scale)

    def open_rgba(rel):
        return Image.open(os.path.join(root, rel)).convert("RGBA")

    def place(panel, img, x, y, w, h):
        im = img.resize((px(w, scale), px(h, scale)), Image.LANCZOS)
        panel.alpha_composite(im, (px(x - w / 2, scale), px(H - y - h / 2, scale)))

    panels = []
    for mode in ("covered", "growing", "complete"):
        panel = Image.new("RGBA", (pw, ph), (0, 0, 0, 255))
        for a in doc["areas"]:
            place(panel, open_rgba(a["terrain"]), a["x"], a["y"], a["width"], a["height"])
        for e in sorted(doc["expansions"], key=lambda e: -e["y"]):
            pic = open_rgba(f"textures/{e['id']}.png")
            if mode == "covered":
                pic = open_rgba(f"covers/{e['id']}_cover.png")
            else:
                pic = _grown(pic, open_rgba(f"textures/{e['id']}_erosion.png"),
                             0.35 if mode == "growing" else GROW_END)
            place(panel, pic, e["x"], e["y"], e["width"], e["height"])
        if mode == "covered":
            for a in doc["areas"][1:]:
                place(panel, open_rgba(a["clouds"]), a["x"], a["y"], a["width"], a["height"])
        panels.append(panel)
    exps = doc["expansions"]
    row_h = max(px(e["height"], doc["pixels_per_unit"]) for e in exps) + 10
    sheet_w = 3 * pw + 40
    sheet = Image.new("RGBA", (sheet_w, ph + 20 + 3 * 2 * row_h), (70, 86, 80, 255))
    for i, panel in enumerate(panels):
        sheet.alpha_composite(panel, (10 + i * (pw + 10), 10))
    x, y = 10, ph + 20
    for e in exps:
        pic = open_rgba(f"textures/{e['id']}.png")
        ero = open_rgba(f"textures/{e['id']}_erosion.png")
        cov = open_rgba(f"covers/{e['id']}_cover.png")
        for im in (pic, _grown(pic, ero, 0.35), cov):
            if x + im.width > sheet_w:
                x, y = 10, y + row_h
            sheet.alpha_composite(im, (x, y))
            x += im.width + 8
        x += 16
    for name in EFFECTS:
        im = open_rgba(f"effects/{name}.png")
        if x + im.width > sheet_w:
            x, y = 10, y + row_h
        sheet.alpha_composite(im, (x, y))
        x += im.width + 8
    sheet.convert("RGB").save(path)
    print(f"grove preview: {path}")


if __name__ == "__main__":
    import sys
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "art")
    preview(sys.argv[1] if len(sys.argv) > 1 else default_root,
            sys.argv[2] if len(sys.argv) > 2 else "/tmp/grove_preview.png")
