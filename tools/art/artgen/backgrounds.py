"""The five gameplay backdrops and their two decorative items each.

Backdrops are 720 x 1280 portrait pictures, kept soft and low in contrast
in the middle where the board lies; the landscape detail sits at the top and
bottom.  Items are transparent sprites the screens may lay over the backdrop.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from .canvas import Canvas, gradient, radial, rgba
from .faces import lens_pts

BW, BH = 720, 1280
BG_SS = 2


# ---------------------------------------------------------------- helpers

def value_noise(n, seed, octaves=4):
    """Smooth 1-D noise over n samples in [-1, 1] (deterministic)."""
    rng = np.random.RandomState(seed)
    out = np.zeros(n, dtype=np.float64)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cells = 3 * 2 ** o + 1
        pts = rng.uniform(-1, 1, cells + 1)
        x = np.linspace(0, cells, n, endpoint=False)
        i = x.astype(int)
        t = x - i
        t = t * t * (3 - 2 * t)
        out += amp * (pts[i] * (1 - t) + pts[i + 1] * t)
        total += amp
        amp *= 0.5
    return out / total


def ridge(c, base_y, height, seed, fill, peaky=True, n=180, octaves=4):
    """Fill a mountain / hill silhouette from its crest to the bottom."""
    v = value_noise(n, seed, octaves)
    if peaky:
        v = 1 - np.abs(v) * 1.6
    xs = np.linspace(-10, c.w + 10, n)
    pts = [(x, base_y - height * y) for x, y in zip(xs, v)]
    pts += [(c.w + 10, c.h + 10), (-10, c.h + 10)]
    if isinstance(fill, Image.Image):
        m = c.new_mask()
        m.poly(pts, fill=1)
        c.fill_mask(m.img, fill)
    else:
        c.poly(pts, fill=fill)
    return pts


def band(c, y0, y1, colour, alpha):
    """Soft horizontal haze band between y0 and y1 (logical px)."""
    size = c.img.size
    mid = (y0 + y1) / 2
    g = gradient(size, [(0, rgba(colour, 0)), (max(0, y0 / c.h), rgba(colour, 0)),
                        (mid / c.h, rgba(colour, alpha)), (min(1, y1 / c.h), rgba(colour, 0)),
                        (1, rgba(colour, 0))])
    c.img.alpha_composite(g)


def glow_disc(c, x, y, r, colour, glow_r, glow_alpha):
    size = c.img.size
    c.img.alpha_composite(radial(size, (c.s(x), c.s(y)), c.s(glow_r),
                                 [(0, rgba(colour, glow_alpha)), (1, rgba(colour, 0))]))
    c.circle(x, y, r, fill=colour)


def sky(stops):
    c = Canvas(BW, BH, BG_SS)
    c.img = gradient(c.img.size, stops)
    c.d = ImageDraw.Draw(c.img)
    return c


def pine(c, x, base, h, col):
    w = h * 0.42
    for k in range(3):
        t0 = k / 3
        top = base - h + h * t0 * 0.55
        bot = base - h * (0.35 - 0.12 * k) + h * t0 * 0.3
        ww = w * (0.55 + 0.25 * k)
        c.poly([(x, top), (x + ww / 2, bot), (x - ww / 2, bot)], fill=col)
    c.line([(x, base - h * 0.2), (x, base)], col, max(1.5, h * 0.06), caps=False)


def bamboo_stalk(c, x, w, col, node_col, seed, lean=0.0):
    rng = np.random.RandomState(seed)
    x0, x1 = x, x + lean
    c.line([(x0, c.h + 10), (x1, -10)], col, w, caps=False)
    y = c.h - rng.uniform(40, 120)
    while y > -10:
        t = 1 - y / c.h
        xx = x0 + (x1 - x0) * t
        c.line([(xx - w * 0.6, y), (xx + w * 0.6, y)], node_col, max(1.2, w * 0.16), caps=False)
        y -= rng.uniform(90, 150) * (w / 18 + 0.4)


def leaf_spray(c, x, y, col, scale, seed, angles):
    rng = np.random.RandomState(seed)
    for a in angles:
        a = math.radians(a + rng.uniform(-8, 8))
        L = scale * rng.uniform(0.8, 1.1)
        c.poly(lens_pts((x, y), (x + math.cos(a) * L, y + math.sin(a) * L), L * 0.2, bend=0.08,
                        taper=0.7), fill=col)


def cloud(c, x, y, w, col, alpha, seed, blur=0.0):
    """A puffy cloud as overlapping discs on its own layer."""
    rng = np.random.RandomState(seed)
    layer = c.blank()
    m = layer.new_mask()
    n = 7
    for i in range(n):
        t = i / (n - 1)
        cx = x - w / 2 + w * t
        r = w * (0.12 + 0.12 * math.sin(math.pi * t)) * rng.uniform(0.85, 1.15)
        m.circle(cx, y - r * 0.35, r, fill=1)
    m.rrect((x - w / 2, y - w * 0.08, x + w / 2, y + w * 0.06), w * 0.07, fill=1)
    mask = m.img
    if blur:
        mask = mask.filter(ImageFilter.GaussianBlur(c.s(blur)))
    layer.fill_mask(mask, rgba(col, alpha))
    c.over(layer)


def maple_pts(cx, cy, R, rot=0.0):
    tips = [(-90, 1.0), (-35, 0.92), (20, 0.68), (160, 0.68), (215, 0.92)]
    pts = []
    for i, (a, rf) in enumerate(tips):
        na = tips[(i + 1) % len(tips)][0] + (360 if i == len(tips) - 1 else 0)
        for da, k in ((-13, 0.72), (0, 1.0), (13, 0.72)):
            ang = math.radians(a + da + rot)
            pts.append((cx + math.cos(ang) * R * rf * k, cy + math.sin(ang) * R * rf * k))
        mid = math.radians((a + na) / 2 + rot)
        pts.append((cx + math.cos(mid) * R * 0.38, cy + math.sin(mid) * R * 0.38))
    return pts


def finish_bg(c):
    return c.finish((BW, BH)).convert("RGBA")


# -------------------------------------------------------------- backdrops

def bg_mountains():
    c = sky([(0, "#a9c7df"), (0.3, "#d6e2ea"), (0.5, "#f4e4d4"), (0.62, "#f7e8da"), (1, "#dfe6e4")])
    glow_disc(c, 520, 360, 46, "#fff6e2", 260, 0.55)
    layers = [(560, 170, "#c8d3de", 11), (640, 150, "#aebfce", 12), (760, 120, "#93a9b9", 13),
              (940, 130, "#75909f", 14), (1120, 110, "#56727c", 15)]
    for i, (y, h, col, seed) in enumerate(layers):
        ridge(c, y, h, seed, col, peaky=True)
        band(c, y - 40, y + 90, "#f5f1ea", 0.45 if i < 4 else 0.25)
    rng = np.random.RandomState(7)
    for _ in range(26):
        x = rng.uniform(0, BW)
        if 170 < x < 550 and rng.rand() < 0.7:
            continue
        pine(c, x, rng.uniform(1190, 1290), rng.uniform(40, 90), "#3c5860")
    # high thin clouds
    for x, y, w, s in ((170, 230, 260, 1), (560, 150, 200, 2), (120, 470, 180, 3)):
        cloud(c, x, y, w, "#ffffff", 0.55, s, blur=4)
    return finish_bg(c)


def bg_bamboo():
    c = sky([(0, "#e9f4dc"), (0.45, "#cfe6c0"), (1, "#8dbd86")])
    # light shafts from the top left
    rays = c.blank()
    m = rays.new_mask()
    for x0, w in ((-80, 120), (90, 70), (230, 140), (420, 80)):
        m.poly([(x0, -20), (x0 + w, -20), (x0 + w + 520, BH + 20), (x0 + 520, BH + 20)], fill=1)
    rays.fill_mask(m.img.filter(ImageFilter.GaussianBlur(c.s(30))), rgba("#ffffff", 0.28))
    far = c.blank()
    rng = np.random.RandomState(21)
    for i in range(22):
        x = i * 36 + rng.uniform(-10, 10)
        bamboo_stalk(far, x, rng.uniform(6, 10), "#b5d6a6", "#a2c793", 100 + i, lean=rng.uniform(-30, 30))
    c.over(far.blurred(1.5))
    c.over(rays)
    band(c, 900, 1280, "#eef6e4", 0.5)
    mid = c.blank()
    for i, x in enumerate((20, 110, 610, 690, 300, 430)):
        bamboo_stalk(mid, x, 15 if x in (300, 430) else 20, "#7fae73", "#6a9a60", 200 + i,
                     lean=rng.uniform(-25, 25))
    c.over(mid, opacity=0.9)
    near = c.blank()
    for i, (x, w) in enumerate(((-6, 38), (58, 28), (676, 34), (730, 40))):
        bamboo_stalk(near, x, w, "#3f7b46", "#2f6236", 300 + i, lean=rng.uniform(-12, 12))
    for i, (x, y, angs) in enumerate(((40, 180, (-20, 10, 35, 60)), (60, 420, (0, 25, 50)),
                                      (690, 260, (160, 190, 215, 130)), (680, 980, (150, 180, 205)),
                                      (30, 1050, (-30, 0, 25)))):
        leaf_spray(near, x, y, "#3a7442", 120, 400 + i, angs)
    c.over(near)
    band(c, 1150, 1400, "#dcebd0", 0.6)
    return finish_bg(c)


def mirrored(c, layer, y_line, squash=1.0):
    """What lies above y_line (logical px) in `layer`, reflected below the
    line and squashed towards it, as a new canvas."""
    yl = int(round(c.s(y_line)))
    flipped = layer.img.crop((0, 0, layer.img.width, yl)).transpose(Image.FLIP_TOP_BOTTOM)
    if squash != 1.0:
        flipped = flipped.resize((flipped.width, max(1, int(flipped.height * squash))), Image.LANCZOS)
    out = c.blank()
    out.img.paste(flipped, (0, yl))
    return out


def bg_lake():
    c = sky([(0, "#8cc3da"), (0.35, "#c7e0e6"), (0.55, "#fbe3c6"), (0.6, "#f6d9bd"), (1, "#f6d9bd")])
    glow_disc(c, 210, 600, 40, "#fff1d6", 230, 0.6)
    for x, y, w, s in ((520, 220, 280, 31), (160, 330, 200, 32), (600, 470, 160, 33)):
        cloud(c, x, y, w, "#ffffff", 0.6, s, blur=5)
    horizon = 760
    ridge(c, horizon - 10, 150, 41, "#a9b9c7", peaky=True)
    ridge(c, horizon + 5, 70, 42, "#8ea4b4", peaky=False)
    water_mask = c.new_mask()
    water_mask.rrect((-5, horizon, BW + 5, BH + 5), 0, fill=1)
    # the sky and hills mirrored in the water, under a tint that deepens downward
    refl = mirrored(c, c, horizon, squash=0.9)
    refl.img = refl.img.filter(ImageFilter.GaussianBlur(c.s(1.5)))
    refl.clip_to(water_mask.img)
    c.over(refl)
    water = gradient(c.img.size, [(0, rgba("#8fc0d2", 0.35)), (horizon / BH, rgba("#8fc0d2", 0.35)),
                                  (1, rgba("#3f7b9c", 0.95))])
    c.fill_mask(water_mask.img, water)
    rng = np.random.RandomState(44)
    rip = c.blank()
    for _ in range(70):
        y = rng.uniform(horizon + 8, BH)
        x = rng.uniform(-40, BW)
        w = rng.uniform(30, 140) * (0.4 + (y - horizon) / (BH - horizon))
        rip.line([(x, y), (x + w, y)], rgba("#ffffff", rng.uniform(0.12, 0.35)), 1.4 + (y - horizon) / 300)
    c.over(rip)
    # an islet with a pavilion and a pine, reflected
    isle = c.blank()
    wl = horizon + 70
    isle.poly([(-20, wl), (-10, wl - 34), (40, wl - 60), (120, wl - 66), (180, wl - 44), (236, wl)], fill="#62798a")
    px, py = 92, wl - 62
    col = "#44586a"
    isle.rrect((px - 22, py - 34, px + 22, py + 2), 0, fill=col)
    isle.poly([(px - 42, py - 32), (px + 42, py - 32), (px + 26, py - 50), (px - 26, py - 50)], fill=col)
    isle.poly([(px - 27, py - 50), (px + 27, py - 50), (px + 13, py - 64), (px - 13, py - 64)], fill=col)
    isle.line([(px, py - 64), (px, py - 78)], col, 2.5)
    pine(isle, 170, wl - 40, 70, "#3f5566")
    pine(isle, 16, wl - 40, 56, "#3f5566")
    ref = mirrored(c, isle, wl)
    ref.clip_to(water_mask.img)
    c.over(ref.blurred(1.2), opacity=0.3)
    c.over(isle)
    # lotus pads at the bottom
    for i, (x, y, r) in enumerate(((80, 1180, 46), (200, 1230, 36), (600, 1200, 52), (690, 1120, 30),
                                   (480, 1250, 30))):
        pad = c.new_mask()
        pad.ellipse((x - r, y - r * 0.42, x + r, y + r * 0.42), fill=1)
        pad.poly([(x, y), (x + r * 0.9, y - r * 0.05), (x + r * 0.9, y + r * 0.2)], fill=0)
        c.fill_mask(pad.img, "#4f8f6a")
        c.line([(x, y), (x - r * 0.6, y - r * 0.05)], "#6aa882", 1.5)
    return finish_bg(c)


def bg_night():
    c = sky([(0, "#0b1230"), (0.45, "#1d2a5a"), (0.72, "#36407a"), (1, "#232a57")])
    rng = np.random.RandomState(51)
    stars = c.blank()
    for _ in range(260):
        x, y = rng.uniform(0, BW), rng.uniform(0, 900) ** 1.0
        r = rng.choice([0.8, 1.0, 1.2, 1.6, 2.2], p=[0.35, 0.3, 0.2, 0.1, 0.05])
        a = rng.uniform(0.35, 0.95)
        stars.circle(x, y, r, fill=rgba("#ffffff", a))
        if r >= 1.6:
            stars.line([(x - r * 4, y), (x + r * 4, y)], rgba("#ffffff", a * 0.5), 0.8)
            stars.line([(x, y - r * 4), (x, y + r * 4)], rgba("#ffffff", a * 0.5), 0.8)
    c.over(stars)
    glow_disc(c, 540, 250, 58, "#f6f1d8", 300, 0.35)
    # craters
    for dx, dy, r in ((-18, -12, 11), (14, 18, 8), (20, -20, 6), (-8, 24, 5)):
        c.circle(540 + dx, 250 + dy, r, fill="#e4dec0")
    for x, y, w, s in ((200, 380, 300, 61), (560, 520, 240, 62), (120, 640, 200, 63)):
        cloud(c, x, y, w, "#a3acd8", 0.16, s, blur=10)
    ridge(c, 1000, 180, 71, "#1f2a55", peaky=True)
    band(c, 960, 1120, "#4a5590", 0.35)
    ridge(c, 1130, 140, 72, "#151d40", peaky=True)
    ridge(c, 1240, 60, 73, "#0d1330", peaky=False)
    return finish_bg(c)


def bg_autumn():
    c = sky([(0, "#f7d9ad"), (0.4, "#f6e3c6"), (0.62, "#f4c699"), (1, "#d98955")])
    glow_disc(c, 180, 520, 54, "#fff0cf", 280, 0.55)
    for x, y, w, s in ((520, 200, 260, 81), (160, 300, 200, 82)):
        cloud(c, x, y, w, "#fff7ea", 0.55, s, blur=5)
    ridge(c, 760, 140, 91, "#e2b48c", peaky=True)
    band(c, 700, 860, "#fbe8d2", 0.45)
    ridge(c, 900, 110, 92, "#cf8f62", peaky=False)
    rng = np.random.RandomState(93)
    trees = c.blank()
    for _ in range(18):
        x = rng.uniform(0, BW)
        if 200 < x < 520 and rng.rand() < 0.75:
            continue
        y = rng.uniform(1010, 1120)
        r = rng.uniform(28, 52)
        col = ["#b8452a", "#d0602c", "#a8362a", "#c97b2c"][rng.randint(4)]
        trees.line([(x, y), (x, y + r * 1.4)], "#5a3322", r * 0.16, caps=False)
        for dx, dy, k in ((0, 0, 1.0), (-r * 0.6, r * 0.3, 0.7), (r * 0.6, r * 0.3, 0.7), (0, -r * 0.5, 0.75)):
            trees.circle(x + dx, y + dy, r * k, fill=col)
    band(c, 980, 1100, "#f6dcc0", 0.3)
    ridge(c, 1080, 80, 94, "#b56a43", peaky=False)
    c.over(trees)
    ridge(c, 1220, 60, 95, "#8e4a2e", peaky=False)
    # a few drifting leaves
    leaves = c.blank()
    for _ in range(14):
        x, y = rng.uniform(0, BW), rng.uniform(40, 1240)
        if 150 < x < 570 and 250 < y < 1050:
            continue
        col = ["#c9482c", "#e07b2a", "#b33a26"][rng.randint(3)]
        leaves.poly(maple_pts(x, y, rng.uniform(9, 16), rng.uniform(0, 360)), fill=rgba(col, 0.85))
    c.over(leaves)
    return finish_bg(c)


# ------------------------------------------------------------------ items

def item_cloud(w, h, col, shade_col, seed):
    c = Canvas(w, h)
    rng = np.random.RandomState(seed)
    m = c.new_mask()
    n = 6
    for i in range(n):
        t = i / (n - 1)
        cx = w * 0.12 + w * 0.76 * t
        r = h * (0.22 + 0.2 * math.sin(math.pi * t)) * rng.uniform(0.9, 1.1)
        m.circle(cx, h * 0.62 - r * 0.4, r, fill=1)
    m.rrect((w * 0.08, h * 0.52, w * 0.92, h * 0.82), h * 0.15, fill=1)
    body = m.img.filter(ImageFilter.GaussianBlur(c.s(1.0)))
    c.fill_mask(body, rgba(shade_col, 0.85))
    inner = c.new_mask()
    inner.img = m.img.transform(m.img.size, Image.AFFINE, (1, 0, 0, 0, 1, c.s(h * 0.06)))
    c.fill_mask(inner.img.filter(ImageFilter.GaussianBlur(c.s(1.0))), rgba(col, 0.95))
    return c.finish()


def item_pine_branch():
    w, h = 360, 200
    c = Canvas(w, h)
    c.line([(0, 40), (120, 70), (240, 110), (350, 150)], "#5a3a26", 7)
    c.line([(120, 70), (190, 40)], "#5a3a26", 4)
    rng = np.random.RandomState(5)
    for cx, cy in ((60, 56), (150, 82), (200, 45), (250, 116), (330, 146)):
        for k in range(28):
            a = math.radians(rng.uniform(0, 360))
            L = rng.uniform(18, 34)
            col = ["#2f5b3c", "#3d7049", "#274d33"][k % 3]
            c.line([(cx, cy), (cx + math.cos(a) * L, cy + math.sin(a) * L)], col, 2.6)
    for x, y in ((170, 100), (290, 140)):
        c.ellipse((x - 10, y - 6, x + 10, y + 18), fill="#8a5a36")
        for k in range(4):
            c.line([(x - 9, y + k * 5), (x + 9, y + k * 5)], "#6b4228", 1.2, caps=False)
    return c.finish()


def item_bamboo_sprig():
    w, h = 320, 260
    c = Canvas(w, h)
    c.line([(10, 10), (150, 110), (300, 150)], "#3f7b46", 6)
    rng = np.random.RandomState(8)
    for x, y, base in ((70, 52, 60), (150, 110, 80), (230, 128, 70), (295, 150, 40)):
        for k in range(3):
            a = math.radians(base + k * 28 + rng.uniform(-6, 6))
            L = rng.uniform(80, 110)
            c.poly(lens_pts((x, y), (x + math.cos(a) * L, y + math.sin(a) * L), L * 0.2, bend=0.1,
                            taper=0.7), fill=["#3a7442", "#4f8c50", "#2f6236"][k])
    return c.finish()


def item_leaves():
    w, h = 200, 140
    c = Canvas(w, h)
    for (x0, y0), (x1, y1), col in (((20, 110), (120, 30), "#4f8c50"), ((40, 120), (180, 90), "#3a7442")):
        c.poly(lens_pts((x0, y0), (x1, y1), 30, bend=0.12, taper=0.7), fill=col)
        c.line([(x0, y0), ((x0 + x1) / 2, (y0 + y1) / 2 - 4), (x1, y1)], rgba("#dff0cf", 0.6), 1.4)
    return c.finish()


def item_lotus():
    w, h = 280, 200
    c = Canvas(w, h)
    pad = c.new_mask()
    pad.ellipse((10, 120, 270, 190), fill=1)
    pad.poly([(140, 155), (270, 140), (270, 175)], fill=0)
    c.fill_mask(pad.img, "#4f8f6a")
    c.line([(140, 155), (40, 150)], "#74b08a", 2)
    c.line([(140, 155), (90, 180)], "#74b08a", 2)
    cx, cy = 140, 120
    for ang, L, col in ((-90, 80, "#f6a9c2"), (-125, 74, "#f39bb8"), (-55, 74, "#f39bb8"),
                        (-155, 62, "#ee86a8"), (-25, 62, "#ee86a8")):
        a = math.radians(ang)
        c.poly(lens_pts((cx, cy), (cx + math.cos(a) * L, cy + math.sin(a) * L), L * 0.5, taper=0.6),
               fill=col)
    for ang in (-110, -70):
        a = math.radians(ang)
        c.poly(lens_pts((cx, cy), (cx + math.cos(a) * 60, cy + math.sin(a) * 60), 26, taper=0.6),
               fill="#fbd0de")
    c.ellipse((cx - 16, cy - 12, cx + 16, cy + 4), fill="#f2c14e")
    return c.finish()


def item_lantern():
    w, h = 140, 240
    c = Canvas(w, h)
    c.img.alpha_composite(radial(c.img.size, (c.s(70), c.s(130)), c.s(70),
                                 [(0, rgba("#ffb347", 0.55)), (1, rgba("#ffb347", 0))]))
    c.line([(70, 0), (70, 60)], "#2a2a2a", 2)
    c.rrect((52, 56, 88, 68), 3, fill="#3a2a1e")
    c.ellipse((22, 64, 118, 196), fill="#d9412b")
    body = c.new_mask()
    body.ellipse((22, 64, 118, 196), fill=1)
    c.fill_mask(body.img, radial(c.img.size, (c.s(62), c.s(118)), c.s(60),
                                 [(0, rgba("#ffcf6b", 0.9)), (1, rgba("#ffcf6b", 0))]))
    for k in range(1, 5):
        x = 22 + 96 * k / 5
        c.line(c.arc_pts(70, 130, abs(x - 70) + 0.1, 64, -90, 90) if x > 70 else
               c.arc_pts(70, 130, abs(x - 70) + 0.1, 64, 90, 270), rgba("#8e2314", 0.6), 1.4, caps=False)
    c.rrect((52, 192, 88, 204), 3, fill="#3a2a1e")
    for k in range(5):
        c.line([(58 + k * 6, 204), (58 + k * 6, 234)], "#c98a2a", 1.6)
    return c.finish()


def item_maple_branch():
    w, h = 340, 240
    c = Canvas(w, h)
    c.line([(0, 30), (110, 70), (230, 120), (330, 150)], "#5a3322", 6)
    c.line([(110, 70), (150, 150)], "#5a3322", 3.5)
    rng = np.random.RandomState(14)
    for x, y, r in ((60, 70, 30), (120, 110, 26), (160, 160, 32), (200, 80, 28), (260, 150, 30),
                    (320, 130, 24), (100, 30, 22)):
        col = ["#c9482c", "#e07b2a", "#b33a26", "#d9622a"][rng.randint(4)]
        c.line([(x, y), (x - 6, y - r * 0.6)], "#5a3322", 2)
        c.poly(maple_pts(x, y, r, rng.uniform(-30, 30)), fill=col)
    return c.finish()


def item_maple_leaf():
    w, h = 120, 120
    c = Canvas(w, h)
    c.line([(60, 66), (70, 112)], "#5a3322", 3)
    c.poly(maple_pts(60, 60, 50, 12), fill="#d9532a")
    for a, rf in ((-90, 1.0), (-35, 0.92), (20, 0.68), (160, 0.68), (215, 0.92)):
        ang = math.radians(a + 12)
        c.line([(60, 62), (60 + math.cos(ang) * 50 * rf * 0.75, 60 + math.sin(ang) * 50 * rf * 0.75)],
               rgba("#8e2a14", 0.7), 1.6)
    return c.finish()


BACKGROUNDS = [
    ("mountains", bg_mountains,
     lambda: item_cloud(300, 140, "#ffffff", "#d9e4ee", 1), item_pine_branch),
    ("bamboo", bg_bamboo, item_bamboo_sprig, item_leaves),
    ("lake", bg_lake, item_lotus, lambda: item_cloud(260, 120, "#ffffff", "#f2dccb", 2)),
    ("night", bg_night, lambda: item_cloud(300, 130, "#c3cbef", "#7d88bd", 3), item_lantern),
    ("autumn", bg_autumn, item_maple_branch, item_maple_leaf),
]
