"""Tile plates and the sprites laid over or under them.

Plate-sized sprites (120 x 160): "tile_body", "tile_side", "tile_back",
the five "tile_frame_*", the four "tile_frozen_0N", and the faces
"tile_daily_yin", "tile_daily_yang", "tile_firework".

Margin sprites (152 x 192): the plate rectangle plus 16 px on every side,
for what spills beyond the tile edge: "tile_outline", "tile_shadow_soft",
"tile_shadow_strong", "tile_select", "tile_hint".
"""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .canvas import Canvas, gradient, mix, paint, radial, rgba, shade

W, H = 120, 160
RADIUS = 13          # plate corner radius
MARGIN = 16          # extra border of the margin sprites
MW, MH = W + 2 * MARGIN, H + 2 * MARGIN
# 9-slice border of the margin sprites: the margin plus the corner radius
MARGIN_BORDER = [MARGIN + RADIUS + 3] * 4


def plate_mask(c, inset=0.0, radius=RADIUS):
    m = c.new_mask()
    m.rrect((inset, inset, c.w - inset, c.h - inset), radius, fill=1)
    return m.img


def margin_plate_mask(c, grow=0.0):
    m = c.new_mask()
    m.rrect((MARGIN - grow, MARGIN - grow, MARGIN + W + grow, MARGIN + H + grow), RADIUS + grow, fill=1)
    return m.img


def scale_alpha(img, k):
    a = np.asarray(img.getchannel("A"), dtype=np.float32) * k
    img = img.copy()
    img.putalpha(Image.fromarray(a.clip(0, 255).astype(np.uint8)))
    return img


def bevel(c, mask, light=0.55, dark=0.18, width=2.2):
    """Lit top-left rim and shaded bottom-right rim inside `mask`."""
    d = int(round(c.s(width)))
    shifted_in = ImageChops.offset(mask, d, d)
    rim_tl = ImageChops.subtract(mask, shifted_in).filter(ImageFilter.GaussianBlur(c.s(0.6)))
    shifted_out = ImageChops.offset(mask, -d, -d)
    rim_br = ImageChops.subtract(mask, shifted_out).filter(ImageFilter.GaussianBlur(c.s(0.9)))
    c.fill_mask(rim_tl, rgba("#ffffff", light))
    c.fill_mask(rim_br, rgba("#000000", dark))


def body(st):
    c = Canvas(W, H)
    m = plate_mask(c)
    c.fill_mask(m, gradient(c.img.size, [(0, st.body_top), (0.55, mix(st.body_top, st.body_bottom, 0.4)),
                                         (1, st.body_bottom)]))
    # faint sheen from the top-left
    c.fill_mask(m, radial(c.img.size, (c.s(30), c.s(30)), c.s(120),
                          [(0, rgba("#ffffff", 0.35)), (1, rgba("#ffffff", 0.0))]))
    bevel(c, m)
    return c.finish()


def side(st):
    c = Canvas(W, H)
    m = plate_mask(c)
    c.fill_mask(m, gradient(c.img.size, [(0, st.side_top), (1, st.side_bottom)]))
    bevel(c, m, light=0.25, dark=0.25, width=2.0)
    return c.finish()


def back(st):
    """Face-down tile: the backing colour with a lattice and a centre knot,
    nothing like the light face plates."""
    c = Canvas(W, H)
    m = plate_mask(c)
    c.fill_mask(m, gradient(c.img.size, [(0, shade(st.back_main, 0.12)), (1, shade(st.back_main, -0.2))]))
    pat = st.back_pattern
    inner = plate_mask(c, inset=10, radius=8)
    lat = c.blank()
    step = 16
    for k in range(-12, 14):
        x = k * step
        lat.line([(x, 0), (x + H, H)], rgba(pat, 0.30), 1.6, caps=False)
        lat.line([(x + H, 0), (x, H)], rgba(pat, 0.30), 1.6, caps=False)
    lat.clip_to(inner)
    c.over(lat)
    frame = c.new_mask()
    frame.rrect((8, 8, W - 8, H - 8), 8, outline=1, width=2.2)
    c.fill_mask(frame.img, pat)
    # centre knot: a ring with four petals
    cx, cy = W / 2, H / 2
    knot = c.new_mask()
    knot.circle(cx, cy, 20, fill=1)
    c.fill_mask(knot.img, shade(st.back_main, -0.1))
    ring = c.new_mask()
    ring.circle(cx, cy, 20, outline=1, width=3)
    ring.circle(cx, cy, 11, outline=1, width=2.4)
    for k in range(4):
        a = math.radians(45 + k * 90)
        ring.circle(cx + math.cos(a) * 15.5, cy + math.sin(a) * 15.5, 3.0, fill=1)
    c.fill_mask(ring.img, pat)
    bevel(c, m, light=0.35, dark=0.3)
    return c.finish()


# ------------------------------------------------------------ margin sprites

def outline():
    """White rim at the plate edge with a soft glow outwards; tinted by the
    views (free / blocked colours)."""
    c = Canvas(MW, MH)
    glow = c.new_mask()
    glow.rrect((MARGIN - 1, MARGIN - 1, MARGIN + W + 1, MARGIN + H + 1), RADIUS + 1, outline=1, width=4)
    g = glow.img.filter(ImageFilter.GaussianBlur(c.s(2.5)))
    c.fill_mask(g, rgba("#ffffff", 0.4))
    ring = c.new_mask()
    ring.rrect((MARGIN - 1.2, MARGIN - 1.2, MARGIN + W + 1.2, MARGIN + H + 1.2), RADIUS + 1.2,
               outline=1, width=2.4)
    c.fill_mask(ring.img, "#ffffff")
    return c.finish()


def shadow(strong):
    c = Canvas(MW, MH)
    m = margin_plate_mask(c, grow=-1 if strong else 1)
    blur = 2.5 if strong else 6.5
    alpha = 0.72 if strong else 0.45
    m = m.filter(ImageFilter.GaussianBlur(c.s(blur)))
    c.fill_mask(m, rgba("#0b0f14", alpha))
    return c.finish()


def glow(core, halo, fill_alpha):
    """Selection / hint: a bright rim, a wide halo and a light tint over the plate."""
    c = Canvas(MW, MH)
    plate = margin_plate_mask(c)
    c.fill_mask(plate, rgba(core, fill_alpha))
    wide = c.new_mask()
    wide.rrect((MARGIN - 2, MARGIN - 2, MARGIN + W + 2, MARGIN + H + 2), RADIUS + 2, outline=1, width=7)
    c.fill_mask(wide.img.filter(ImageFilter.GaussianBlur(c.s(5))), rgba(halo, 1.0))
    rim = c.new_mask()
    rim.rrect((MARGIN - 2, MARGIN - 2, MARGIN + W + 2, MARGIN + H + 2), RADIUS + 2, outline=1, width=4)
    c.fill_mask(rim.img.filter(ImageFilter.GaussianBlur(c.s(0.5))), rgba(core, 1.0))
    return c.finish()


def select_glow():
    return glow("#ffe27a", "#ffb21f", 0.22)


def hint_glow():
    return glow("#8ff7e0", "#19c9a5", 0.26)


# ------------------------------------------------------------------ frames

FRAME_W = 8.5


def _frame_ring(c):
    outer = plate_mask(c)
    inner = plate_mask(c, inset=FRAME_W, radius=RADIUS - 4)
    return ImageChops.subtract(outer, inner), inner


def frame(kind):
    c = Canvas(W, H)
    ring, inner = _frame_ring(c)
    size = c.img.size
    if kind == "gold":
        tex = gradient(size, [(0, "#fff3b0"), (0.22, "#e6b540"), (0.48, "#a9741c"), (0.62, "#f4d97c"),
                              (0.85, "#c38f2c"), (1, "#8a5a14")])
        line, light = "#7a4d0e", "#fff6c8"
    elif kind == "beige":
        tex = gradient(size, [(0, "#f1e3c2"), (1, "#cdb187")])
        line, light = "#9c7d52", "#fffaf0"
    elif kind == "blue":
        tex = gradient(size, [(0, "#4f86e8"), (1, "#1d3f94")])
        line, light = "#132a66", "#b9d2ff"
    elif kind == "light_blue":
        tex = gradient(size, [(0, "#c4ecff"), (1, "#6fb8e6")])
        line, light = "#3b7fae", "#f2fbff"
    else:  # wooden: grain runs along each side of the frame
        along_y = wood(size, c.ss)
        along_x = wood((size[1], size[0]), c.ss).transpose(Image.TRANSPOSE)
        yy, xx = np.mgrid[0:size[1], 0:size[0]].astype(np.float32)
        # left and right bands: nearer a vertical edge than a horizontal one
        sides = np.minimum(xx, size[0] - xx) < np.minimum(yy, size[1] - yy)
        tex = Image.composite(along_y, along_x, Image.fromarray((sides * 255).astype(np.uint8), "L"))
        line, light = "#3e220d", "#d9a873"
    c.fill_mask(ring, tex)
    # lit outer rim, dark inner edge line, corner studs
    bevel(c, ring, light=0.5, dark=0.3, width=1.4)
    edge = c.new_mask()
    edge.rrect((FRAME_W - 0.6, FRAME_W - 0.6, W - FRAME_W + 0.6, H - FRAME_W + 0.6), RADIUS - 4,
               outline=1, width=1.6)
    c.fill_mask(edge.img, line)
    hl = c.new_mask()
    hl.rrect((1.8, 1.8, W - 1.8, H - 1.8), RADIUS - 1.5, outline=1, width=1.0)
    c.fill_mask(hl.img, rgba(light, 0.8))
    for x, y in ((FRAME_W / 2 + 1, FRAME_W / 2 + 1), (W - FRAME_W / 2 - 1, FRAME_W / 2 + 1),
                 (FRAME_W / 2 + 1, H - FRAME_W / 2 - 1), (W - FRAME_W / 2 - 1, H - FRAME_W / 2 - 1)):
        c.circle(x, y, 2.6, fill=line)
        c.circle(x - 0.6, y - 0.6, 1.2, fill=light)
    return c.finish()


def wood(size, ss):
    """Brown wood with wavy grain (deterministic: a sum of sines)."""
    w, h = size
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32) / ss
    grain = (np.sin(xx * 0.9 + np.sin(yy * 0.07) * 4.0 + np.sin(yy * 0.021 + 1.3) * 6.0) * 0.5
             + np.sin(xx * 2.3 + yy * 0.05) * 0.25)
    t = (grain - grain.min()) / (grain.max() - grain.min())
    dark, mid, light = (np.array(rgba(x), dtype=np.float32) for x in ("#6b3f1c", "#9a6331", "#c58d52"))
    t3 = t[..., None]
    col = np.where(t3 < 0.5, dark + (mid - dark) * (t3 * 2), mid + (light - mid) * ((t3 - 0.5) * 2))
    return Image.fromarray(col.round().astype(np.uint8), "RGBA")


# ------------------------------------------------------------------ frozen

def frozen(stage):
    """Ice over the plate. Stage 4 is the thickest, 1 nearly thawed: the
    tint, the reach of the rim frost, the facets and the cracks all grow
    with the stage."""
    c = Canvas(W, H)
    size = c.img.size
    plate = plate_mask(c)
    rng = np.random.RandomState(1000 + stage)
    pm = np.asarray(plate, dtype=np.float32) / 255.0

    # distance-from-edge field: 1 at the rim, falling inward
    reach = {1: 12, 2: 14, 3: 20, 4: 30}[stage]
    inner = np.asarray(plate.filter(ImageFilter.GaussianBlur(c.s(reach))), dtype=np.float32) / 255.0
    edge = np.clip((1.0 - inner) * 2.0, 0, 1) * pm

    # cloudy frost: low-res noise scaled up smoothly
    noise = rng.rand(9, 7).astype(np.float32)
    noise = np.asarray(Image.fromarray((noise * 255).astype(np.uint8)).resize(size, Image.BICUBIC),
                       dtype=np.float32) / 255.0

    base = {1: 0.0, 2: 0.16, 3: 0.36, 4: 0.56}[stage]
    rim = {1: 0.85, 2: 0.7, 3: 0.75, 4: 0.85}[stage]
    alpha = np.clip(base * (0.8 + 0.4 * noise) + edge * rim * (0.7 + 0.3 * noise), 0, 0.92) * pm
    if stage == 1:
        # only the corners still hold frost
        yy, xx = np.mgrid[0:size[1], 0:size[0]].astype(np.float32) / c.ss
        corner = np.zeros_like(alpha)
        for cx, cy in ((0, 0), (W, 0), (0, H), (W, H)):
            d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2)
            corner = np.maximum(corner, np.clip(1 - d / 46.0, 0, 1))
        alpha = alpha * np.clip(corner * 1.8, 0, 1)

    ice = np.zeros((size[1], size[0], 4), dtype=np.float32)
    top, bottom = np.array(rgba("#e4f6ff"), np.float32), np.array(rgba("#86c6ee"), np.float32)
    t = np.linspace(0, 1, size[1], dtype=np.float32)[:, None, None]
    ice[...] = top + (bottom - top) * t
    ice[..., 3] = alpha * 255
    c.img = Image.fromarray(ice.round().astype(np.uint8), "RGBA")
    c.d = ImageDraw.Draw(c.img)

    over = c.blank()
    # crystal facets: large pale shards with bright edges
    for _ in range({1: 0, 2: 0, 3: 3, 4: 6}[stage]):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        pts = [(x + rng.uniform(-34, 34), y + rng.uniform(-40, 40)) for _ in range(3)]
        over.poly(pts, fill=rgba("#ffffff", rng.uniform(0.10, 0.22)))
        over.line(pts[:2], rgba("#ffffff", 0.45), 1.0, caps=False)
    # frost specks, thickest near the rim
    for _ in range(35 * (stage - 1)):
        x, y = rng.uniform(2, W - 2), rng.uniform(2, H - 2)
        e = edge[int(y * c.ss), int(x * c.ss)]
        if rng.rand() < 0.25 + e:
            over.circle(x, y, rng.uniform(0.6, 1.5), fill=rgba("#ffffff", 0.7))
    # cracks with a side branch
    for _ in range({1: 0, 2: 1, 3: 3, 4: 5}[stage]):
        x, y = rng.uniform(15, W - 15), rng.uniform(15, H - 15)
        ang = rng.uniform(0, 2 * math.pi)
        pts = [(x, y)]
        for _ in range(4):
            ang += rng.uniform(-0.7, 0.7)
            step = rng.uniform(8, 16)
            x, y = x + math.cos(ang) * step, y + math.sin(ang) * step
            pts.append((x, y))
        over.line(pts, rgba("#ffffff", 0.9), 1.4)
        bx, by = pts[2]
        over.line([(bx, by), (bx + math.cos(ang + 1.2) * 9, by + math.sin(ang + 1.2) * 9)],
                  rgba("#ffffff", 0.75), 1.0)
    if stage >= 2:
        # diagonal glints
        g = c.new_mask()
        g.line([(14, 58), (52, 20)], 1, 5 if stage >= 3 else 3.5)
        g.line([(22, 70), (64, 28)], 1, 2.2)
        g.line([(70, 150), (106, 112)], 1, 3 if stage >= 3 else 2)
        over.fill_mask(g.img.filter(ImageFilter.GaussianBlur(c.s(1.2))),
                       rgba("#ffffff", {2: 0.45, 3: 0.6, 4: 0.75}[stage]))
    # snowy rim
    rimm = c.new_mask()
    rimm.rrect((1, 1, W - 1, H - 1), RADIUS - 1, outline=1, width={1: 1.6, 2: 2, 3: 2.8, 4: 3.6}[stage])
    over.fill_mask(rimm.img.filter(ImageFilter.GaussianBlur(c.s(0.8))),
                   rgba("#ffffff", {1: 0.6, 2: 0.7, 3: 0.85, 4: 0.95}[stage]))
    if stage == 1:
        over.clip_to(Image.fromarray((np.clip(alpha * 3, 0, 1) * 255).astype(np.uint8), "L"))
    over.clip_to(plate)
    c.over(over)
    return c.finish()


# ------------------------------------------------------ daily and firework

def _taiji_half(c, cx, cy, R, dark_half):
    """Mask of one half of a yin-yang disc. The dark half is fat at the
    bottom, the light one at the top."""
    m = c.new_mask()
    s = -1 if dark_half else 1
    # half disc on its side, plus the small disc of its head, minus the other head
    if dark_half:
        m.d.pieslice(m._box((cx - R, cy - R, cx + R, cy + R)), -90, 90, fill=255)
    else:
        m.d.pieslice(m._box((cx - R, cy - R, cx + R, cy + R)), 90, 270, fill=255)
    m.circle(cx, cy - s * R / 2, R / 2, fill=1)
    cut = c.new_mask()
    cut.circle(cx, cy + s * R / 2, R / 2, fill=1)
    return ImageChops.subtract(m.img, cut.img)


def daily(st, yin):
    c = Canvas(W, H)
    cx, cy, R = W / 2, H / 2 - 4, 46
    dark, dark2 = "#2b2466", "#4a3f9e"
    light, light2 = "#ffd35a", "#f39a1e"
    # faint outline of the whole disc: the tile is one half of a pair
    ghost = c.new_mask()
    ghost.circle(cx, cy, R, outline=1, width=2.2)
    c.fill_mask(ghost.img, rgba(dark if yin else light2, 0.35))
    half = _taiji_half(c, cx, cy, R, dark_half=yin)
    if yin:
        tex = radial(c.img.size, (c.s(cx), c.s(cy + R / 2)), c.s(R * 1.3), [(0, dark2), (1, dark)])
        paint(c, half, tex, "#15112f", 2.0)
        # crescent moon in the fat part and two stars
        mx, my = cx + 2, cy + R / 2
        moon = c.new_mask()
        moon.circle(mx, my, 13, fill=1)
        bite = c.new_mask()
        bite.circle(mx + 6, my - 4, 11, fill=1)
        c.fill_mask(ImageChops.subtract(moon.img, bite.img), "#eef3ff")
        for sx, sy, r in ((cx + 24, cy - 6, 4.5), (cx + 12, cy + 14, 3)):
            star(c, sx, sy, r, "#eef3ff")
    else:
        tex = radial(c.img.size, (c.s(cx), c.s(cy - R / 2)), c.s(R * 1.3), [(0, light), (1, light2)])
        paint(c, half, tex, "#b0600c", 2.0)
        sx, sy = cx - 2, cy - R / 2
        for k in range(10):
            a = math.radians(k * 36)
            b0, b1 = a - 0.22, a + 0.22
            c.poly([(sx + math.cos(b0) * 11, sy + math.sin(b0) * 11),
                    (sx + math.cos(a) * 17.5, sy + math.sin(a) * 17.5),
                    (sx + math.cos(b1) * 11, sy + math.sin(b1) * 11)], fill="#e0461e")
        c.circle(sx, sy, 10, fill="#e0461e")
        c.circle(sx - 3, sy - 3, 3.5, fill="#ff8a5c")
    return c.finish()


def star(c, x, y, r, col):
    pts = []
    for k in range(8):
        a = math.radians(-90 + k * 45)
        rr = r if k % 2 == 0 else r * 0.38
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    c.poly(pts, fill=col)


def firework(st):
    c = Canvas(W, H)
    cx, cy = W / 2, H / 2 - 4
    cols = ["#e53935", "#ffb300", "#8e24aa", "#1e88e5", "#43a047"]
    rays = 16
    for k in range(rays):
        a = math.radians(k * 360 / rays - 90)
        col = cols[k % len(cols)]
        r0, r1 = 10, 38 if k % 2 == 0 else 30
        p0 = (cx + math.cos(a) * r0, cy + math.sin(a) * r0)
        p1 = (cx + math.cos(a) * r1, cy + math.sin(a) * r1)
        c.line([p0, p1], col, 4.2 if k % 2 == 0 else 3.2)
        c.circle(p1[0] + math.cos(a) * 5, p1[1] + math.sin(a) * 5, 3.4 if k % 2 == 0 else 2.4, fill=col)
    star(c, cx, cy, 13, "#ffd54f")
    c.circle(cx, cy, 4, fill="#fff8e1")
    # small bursts around
    for bx, by, col in ((26, 30, "#ffb300"), (96, 124, "#e53935"), (98, 32, "#1e88e5"), (24, 128, "#8e24aa")):
        for k in range(8):
            a = math.radians(k * 45)
            c.line([(bx + math.cos(a) * 3, by + math.sin(a) * 3), (bx + math.cos(a) * 9, by + math.sin(a) * 9)],
                   col, 2.0)
    # a trail from below
    c.line([(cx, cy + 44), (cx, cy + 66)], "#ffb300", 2.6)
    for i, y in enumerate((cy + 50, cy + 58, cy + 66)):
        c.circle(cx + (3 if i % 2 else -3), y, 1.8, fill="#ffe082")
    return c.finish()
