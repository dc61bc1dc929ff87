"""The wisdom challenge's pictures: per event a painted scroll (the trophy), cut into
twelve square pieces four by three, its grey-scale copy for the locked looks, and three
round icons (light, dark, blue); the duplicates chest, the star and sparkle particles of
the first piece's presentation and the large glow behind it. Everything is drawn here; fixed seeds keep the output stable."""

import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from . import atlas

W, H = 400, 300          # the trophy; pieces are 100 x 100
PIECE = 100
ICON = 128
SS = 3                   # supersampling

# (id, sky top, sky bottom, ink, accent)
EVENTS = [
    ("crane", (236, 226, 204), (214, 196, 160), (52, 46, 40), (196, 52, 44)),
    ("lotus", (222, 236, 226), (176, 208, 196), (40, 70, 62), (226, 120, 150)),
    ("mountain", (230, 232, 240), (180, 190, 210), (44, 52, 70), (210, 150, 60)),
    ("dragon", (244, 228, 196), (226, 180, 120), (70, 36, 30), (40, 120, 110)),
]


def _gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img


def _motif(d, kind, s, ink, accent, rnd):
    """The event's motif on a supersampled canvas of width s * W."""
    u = s
    if kind == "crane":
        d.ellipse([290 * u, 40 * u, 350 * u, 100 * u], fill=accent)            # sun
        for k in range(3):                                                      # reeds
            x = (40 + 30 * k) * u
            d.line([x, 300 * u, x + 20 * u, 170 * u], fill=ink, width=3 * u)
        cx, cy = 200 * u, 160 * u                                               # the crane
        d.ellipse([cx - 50 * u, cy - 22 * u, cx + 40 * u, cy + 22 * u], fill=(248, 246, 240))
        d.polygon([(cx - 40 * u, cy - 5 * u), (cx - 130 * u, cy - 80 * u), (cx - 60 * u, cy + 5 * u)],
                  fill=(248, 246, 240), outline=ink)
        d.polygon([(cx + 10 * u, cy - 10 * u), (cx + 60 * u, cy - 110 * u), (cx + 30 * u, cy)],
                  fill=(248, 246, 240), outline=ink)
        d.line([cx + 35 * u, cy - 5 * u, cx + 80 * u, cy - 60 * u], fill=ink, width=5 * u)
        d.ellipse([cx + 74 * u, cy - 72 * u, cx + 92 * u, cy - 56 * u], fill=accent)
        d.line([cx + 90 * u, cy - 64 * u, cx + 118 * u, cy - 58 * u], fill=ink, width=3 * u)
        d.line([cx - 10 * u, cy + 20 * u, cx - 20 * u, cy + 110 * u], fill=ink, width=3 * u)
        d.line([cx + 5 * u, cy + 20 * u, cx + 10 * u, cy + 110 * u], fill=ink, width=3 * u)
    elif kind == "lotus":
        d.rectangle([0, 220 * u, W * u, H * u], fill=(120, 170, 160))          # water
        for k in range(5):                                                      # pads
            x, y = rnd.randint(20, 380) * u, rnd.randint(232, 290) * u
            d.ellipse([x - 40 * u, y - 12 * u, x + 40 * u, y + 12 * u], fill=(70, 130, 90))
        cx, cy = 200 * u, 190 * u
        for a in range(-70, 71, 28):                                            # petals
            r = math.radians(a - 90)
            tip = (cx + math.cos(r) * 95 * u, cy + math.sin(r) * 95 * u)
            left = (cx + math.cos(r - 0.35) * 35 * u, cy + math.sin(r - 0.35) * 35 * u)
            right = (cx + math.cos(r + 0.35) * 35 * u, cy + math.sin(r + 0.35) * 35 * u)
            d.polygon([(cx, cy), left, tip, right], fill=accent, outline=ink)
        d.ellipse([cx - 18 * u, cy - 18 * u, cx + 18 * u, cy + 8 * u], fill=(240, 200, 90))
    elif kind == "mountain":
        d.ellipse([60 * u, 50 * u, 110 * u, 100 * u], fill=accent)
        for peak, base, shade in [((140, 70), 300, 0.55), ((270, 40), 300, 0.75),
                                  ((350, 120), 300, 0.4)]:
            col = tuple(round(c * shade + 255 * (1 - shade)) for c in ink)
            px, py, base = peak[0] * u, peak[1] * u, base * u
            d.polygon([(px - 170 * u, base), (px, py), (px + 170 * u, base)], fill=col)
            d.polygon([(px - 28 * u, py + 40 * u), (px, py), (px + 28 * u, py + 40 * u), (px, py + 28 * u)],
                      fill=(250, 250, 252))
        for k in range(4):                                                      # mist bands
            y = (190 + 24 * k) * u
            d.rounded_rectangle([rnd.randint(0, 200) * u, y, rnd.randint(220, 400) * u, y + 10 * u],
                                radius=5 * u, fill=(240, 242, 248, 210))
    elif kind == "dragon":
        pts = []
        for i in range(60):                                                     # the body
            t = i / 59
            pts.append(((30 + 320 * t) * u, (160 + 70 * math.sin(t * math.pi * 2.2)) * u))
        d.line(pts, fill=accent, width=26 * u, joint="curve")
        for i in range(2, 58, 4):                                               # scales
            x, y = pts[i]
            d.ellipse([x - 5 * u, y - 5 * u, x + 5 * u, y + 5 * u], fill=(240, 210, 120))
        hx, hy = pts[-1]
        d.ellipse([hx - 28 * u, hy - 24 * u, hx + 28 * u, hy + 24 * u], fill=accent, outline=ink, width=2 * u)
        d.ellipse([hx + 4 * u, hy - 12 * u, hx + 14 * u, hy - 2 * u], fill=(250, 240, 200))
        d.line([hx, hy - 20 * u, hx - 20 * u, hy - 60 * u], fill=ink, width=3 * u)
        d.ellipse([60 * u, 40 * u, 110 * u, 90 * u], fill=(246, 236, 200), outline=ink, width=2 * u)  # pearl


def trophy(event):
    """The whole picture, framed like a small hanging scroll."""
    kind, top, bottom, ink, accent = event
    rnd = random.Random(kind)
    big = _gradient(W * SS, H * SS, top, bottom)
    d = ImageDraw.Draw(big, "RGBA")
    _motif(d, kind, SS, ink + (255,), accent + (255,), rnd)
    img = big.resize((W, H), Image.LANCZOS)
    frame = ImageDraw.Draw(img)
    frame.rectangle([0, 0, W - 1, H - 1], outline=ink + (255,), width=6)
    frame.rectangle([8, 8, W - 9, H - 9], outline=(236, 210, 150, 255), width=2)
    # A red seal in the corner.
    frame.rectangle([W - 46, H - 52, W - 22, H - 28], fill=(190, 40, 36, 255))
    return img


def icon(event, look):
    """A round medallion with the event's motif cut from the trophy."""
    kind, top, bottom, ink, accent = event
    disc = {"light": (246, 238, 218), "dark": (58, 50, 44), "blue": (70, 120, 200)}[look]
    rim = {"light": (210, 170, 90), "dark": (200, 160, 80), "blue": (220, 236, 255)}[look]
    s = ICON * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4 * SS, 4 * SS, s - 4 * SS, s - 4 * SS], fill=rim + (255,))
    d.ellipse([12 * SS, 12 * SS, s - 12 * SS, s - 12 * SS], fill=disc + (255,))
    crop = trophy(event).crop((W // 2 - 110, H // 2 - 110, W // 2 + 110, H // 2 + 110)).resize((s - 40 * SS, s - 40 * SS))
    mask = Image.new("L", crop.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, crop.width - 1, crop.height - 1], fill=255)
    if look != "light":
        tint = Image.new("RGBA", crop.size, disc + (255,))
        crop = Image.blend(crop, tint, 0.35)
    img.paste(crop, (20 * SS, 20 * SS), mask)
    return img.resize((ICON, ICON), Image.LANCZOS)


def grey(img):
    """The locked look: the picture in grey-scale, lighter and flatter, alpha kept."""
    lum = img.convert("L").point(lambda v: round(96 + v * 0.55))
    out = Image.merge("RGBA", (lum, lum, lum, img.getchannel("A")))
    return out


def star():
    """A five-pointed gold star for the rare piece's presentation."""
    s = 64 * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = []
    for k in range(10):
        r = (30 if k % 2 == 0 else 12.5) * SS
        a = math.radians(-90 + 36 * k)
        pts.append((s / 2 + math.cos(a) * r, s / 2 + 2 * SS + math.sin(a) * r))
    d.polygon(pts, fill=(255, 214, 90, 255), outline=(200, 140, 40, 255), width=2 * SS)
    inner = [((x - s / 2) * 0.5 + s / 2, (y - s / 2) * 0.5 + s / 2) for x, y in pts]
    d.polygon(inner, fill=(255, 244, 190, 255))
    return img.resize((64, 64), Image.LANCZOS)


def sparkle():
    """A soft four-pointed glint for the particles around a new piece."""
    s = 48 * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = s / 2
    for r, alpha in ((20, 40), (13, 90), (7, 200)):
        d.ellipse([c - r * SS, c - r * SS, c + r * SS, c + r * SS], fill=(255, 240, 190, alpha))
    for L, w in ((23, 3.5), (12, 2)):
        for ang in ((0, 90) if L > 20 else (45, 135)):
            a = math.radians(ang)
            dx, dy = math.cos(a) * L * SS, math.sin(a) * L * SS
            nx, ny = -math.sin(a) * w * SS, math.cos(a) * w * SS
            d.polygon([(c - dx, c - dy), (c + nx, c + ny), (c + dx, c + dy), (c - nx, c - ny)],
                      fill=(255, 252, 236, 255))
    img = img.filter(ImageFilter.GaussianBlur(SS * 0.6))
    return img.resize((48, 48), Image.LANCZOS)


GLOW = 256


def glow():
    """The halo behind the first piece: a soft warm disc with faint broad rays, drawn at a
    size that stays smooth when the screens stretch it to about three times that. Alpha
    reaches nothing well inside the square, so no edge of the sprite ever shows."""
    c = (GLOW - 1) / 2
    yy, xx = np.mgrid[0:GLOW, 0:GLOW].astype(np.float64)
    dx, dy = (xx - c) / c, (yy - c) / c
    r = np.sqrt(dx * dx + dy * dy)
    theta = np.arctan2(dy, dx)
    core = np.exp(-(r / 0.5) ** 2)
    halo = np.clip(1 - r / 0.97, 0, 1) ** 1.4
    rays = (0.5 + 0.5 * np.cos(theta * 8)) ** 1.5 * np.clip(1 - r / 0.98, 0, 1) ** 1.2
    alpha = np.clip(0.6 * core + 0.6 * halo + 0.35 * rays, 0, 1)
    # white at the heart, warm towards the rim
    warm = np.clip(r / 0.8, 0, 1)
    rgb = np.stack([255 - 0 * warm, 252 - 24 * warm, 240 - 70 * warm], axis=-1)
    out = np.dstack([rgb, alpha * 255]).round().clip(0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def chest():
    s = SS
    img = Image.new("RGBA", (192 * s, 160 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    wood, dark, gold = (150, 84, 44, 255), (96, 50, 26, 255), (236, 190, 80, 255)
    d.rounded_rectangle([16 * s, 64 * s, 176 * s, 150 * s], radius=10 * s, fill=wood, outline=dark, width=4 * s)
    d.pieslice([16 * s, 16 * s, 176 * s, 112 * s], 180, 360, fill=wood, outline=dark, width=4 * s)
    d.rectangle([16 * s, 60 * s, 176 * s, 72 * s], fill=gold)
    for x in (40, 140):
        d.rectangle([x * s, 20 * s, (x + 12) * s, 150 * s], fill=gold)
    d.rounded_rectangle([84 * s, 70 * s, 108 * s, 100 * s], radius=4 * s, fill=gold, outline=dark, width=2 * s)
    img = img.filter(ImageFilter.SMOOTH)
    return img.resize((192, 160), Image.LANCZOS)


def sprites():
    out = []
    for event in EVENTS:
        kind = event[0]
        picture = trophy(event)
        out.append((f"trophy_{kind}", picture, None))
        out.append((f"trophy_{kind}_grey", grey(picture), None))
        for k in range(12):
            x, y = (k % 4) * PIECE, (k // 4) * PIECE
            out.append((f"piece_{kind}_{k + 1:02d}", picture.crop((x, y, x + PIECE, y + PIECE)), None))
        for look in ("light", "dark", "blue"):
            out.append((f"icon_{look}_{kind}", icon(event, look), None))
    out.append(("chest", chest(), None))
    out.append(("star", star(), None))
    out.append(("sparkle", sparkle(), None))
    out.append(("glow", glow(), None))
    return out


def _atlas_of(name):
    """Which atlas a sprite goes into. Home's button (light icon), the tile's face (dark
    icon) and the first piece's glow, star and sparkle are drawn while an event runs, the
    pieces on the win screen's card and the event screen: each set in a small atlas of its
    own, so the large one (trophies, their grey copies, the chest, the blue icons) is only
    in memory while a wisdom screen draws from it."""
    if name.startswith(("icon_light_", "icon_dark_")) or name in ("glow", "star", "sparkle"):
        return "wisdom/wisdom_icons"
    if name.startswith("piece_"):
        return "wisdom/wisdom_pieces"
    return "wisdom/wisdom"


ATLASES = ("wisdom/wisdom", "wisdom/wisdom_icons", "wisdom/wisdom_pieces")


def build(out_root):
    """Write the three wisdom atlases (PNG and JSON) under content/art/wisdom/; returns the
    PNG paths."""
    every = sprites()
    return [atlas.write(out_root, address, [s for s in every if _atlas_of(s[0]) == address])
            for address in ATLASES]
