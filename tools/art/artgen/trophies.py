"""The daily challenge's month trophies: a cup per month in the month's colours with the
month's emblem, a grey cup for a month not started and a veil for a month not completed."""

import math

from PIL import Image, ImageDraw, ImageFilter

SIZE = 256
SS = 4  # supersampling

# (body, rim, emblem) per month, January first.
MONTHS = [
    ((120, 170, 220), (230, 244, 255), "snow"),
    ((214, 98, 138), (255, 214, 228), "heart"),
    ((96, 178, 110), (214, 246, 210), "leaf"),
    ((236, 170, 70), (255, 236, 196), "drop"),
    ((150, 200, 80), (232, 250, 200), "flower"),
    ((240, 200, 60), (255, 246, 200), "sun"),
    ((232, 120, 60), (255, 220, 190), "wave"),
    ((60, 170, 190), (200, 244, 250), "shell"),
    ((176, 120, 200), (236, 214, 250), "grape"),
    ((210, 110, 50), (250, 214, 180), "maple"),
    ((150, 110, 80), (236, 214, 190), "acorn"),
    ((200, 60, 70), (255, 206, 206), "star"),
]


def _cup_mask(s):
    """The cup's silhouette at supersampled size s."""
    m = Image.new("L", (s, s), 0)
    d = ImageDraw.Draw(m)
    u = s / 100
    # Handles: rings either side of the bowl.
    for cx in (22 * u, 78 * u):
        d.ellipse([cx - 14 * u, 26 * u, cx + 14 * u, 56 * u], fill=255)
        d.ellipse([cx - 7 * u, 33 * u, cx + 7 * u, 49 * u], fill=0)
    # Bowl: a rounded trapezoid closing into a half circle.
    d.polygon([(24 * u, 18 * u), (76 * u, 18 * u), (70 * u, 52 * u), (30 * u, 52 * u)], fill=255)
    d.pieslice([28 * u, 30 * u, 72 * u, 74 * u], 0, 180, fill=255)
    # Stem, knot and base.
    d.rectangle([45 * u, 70 * u, 55 * u, 82 * u], fill=255)
    d.ellipse([40 * u, 68 * u, 60 * u, 76 * u], fill=255)
    d.rounded_rectangle([30 * u, 82 * u, 70 * u, 92 * u], radius=3 * u, fill=255)
    return m


def _emblem(d, kind, cx, cy, r, colour):
    if kind == "sun":
        d.ellipse([cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55], fill=colour)
        for k in range(8):
            a = k * math.pi / 4
            d.line([cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7, cx + math.cos(a) * r, cy + math.sin(a) * r],
                   fill=colour, width=int(r * 0.18))
    elif kind in ("star", "snow"):
        n = 5 if kind == "star" else 6
        if kind == "star":
            pts = []
            for k in range(10):
                a = -math.pi / 2 + k * math.pi / 5
                rr = r if k % 2 == 0 else r * 0.45
                pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
            d.polygon(pts, fill=colour)
        else:
            for k in range(n):
                a = k * math.pi / 3
                d.line([cx - math.cos(a) * r, cy - math.sin(a) * r, cx + math.cos(a) * r, cy + math.sin(a) * r],
                       fill=colour, width=int(r * 0.2))
    elif kind == "heart":
        d.ellipse([cx - r, cy - r * 0.7, cx, cy + r * 0.2], fill=colour)
        d.ellipse([cx, cy - r * 0.7, cx + r, cy + r * 0.2], fill=colour)
        d.polygon([(cx - r * 0.95, cy - r * 0.1), (cx + r * 0.95, cy - r * 0.1), (cx, cy + r)], fill=colour)
    elif kind in ("leaf", "maple"):
        d.ellipse([cx - r * 0.5, cy - r, cx + r * 0.5, cy + r], fill=colour)
        if kind == "maple":
            d.ellipse([cx - r, cy - r * 0.4, cx, cy + r * 0.4], fill=colour)
            d.ellipse([cx, cy - r * 0.4, cx + r, cy + r * 0.4], fill=colour)
    elif kind == "drop":
        d.ellipse([cx - r * 0.6, cy - r * 0.1, cx + r * 0.6, cy + r], fill=colour)
        d.polygon([(cx - r * 0.55, cy + r * 0.3), (cx + r * 0.55, cy + r * 0.3), (cx, cy - r)], fill=colour)
    elif kind == "flower":
        for k in range(5):
            a = k * 2 * math.pi / 5
            px, py = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
            d.ellipse([px - r * 0.42, py - r * 0.42, px + r * 0.42, py + r * 0.42], fill=colour)
    elif kind == "wave":
        for k in range(3):
            y = cy - r * 0.6 + k * r * 0.6
            d.arc([cx - r, y - r * 0.4, cx, y + r * 0.4], 180, 360, fill=colour, width=int(r * 0.2))
            d.arc([cx, y - r * 0.4, cx + r, y + r * 0.4], 0, 180, fill=colour, width=int(r * 0.2))
    elif kind == "shell":
        d.pieslice([cx - r, cy - r, cx + r, cy + r], 180, 360, fill=colour)
        d.rectangle([cx - r * 0.2, cy, cx + r * 0.2, cy + r * 0.5], fill=colour)
    elif kind == "grape":
        for row, count in enumerate((3, 2, 1)):
            for k in range(count):
                px = cx + (k - (count - 1) / 2) * r * 0.62
                py = cy - r * 0.5 + row * r * 0.55
                d.ellipse([px - r * 0.32, py - r * 0.32, px + r * 0.32, py + r * 0.32], fill=colour)
    elif kind == "acorn":
        d.ellipse([cx - r * 0.6, cy - r * 0.4, cx + r * 0.6, cy + r], fill=colour)
        d.pieslice([cx - r * 0.75, cy - r * 0.8, cx + r * 0.75, cy + r * 0.2], 180, 360, fill=colour)


def _cup(body, rim, emblem=None):
    s = SIZE * SS
    mask = _cup_mask(s)
    # Body: a vertical light-to-deep gradient of the month's colour.
    grad = Image.new("RGBA", (s, s))
    gd = ImageDraw.Draw(grad)
    for y in range(s):
        t = y / s
        c = tuple(int(rim[i] * (1 - t) * 0.55 + body[i] * (0.45 + t * 0.55)) for i in range(3))
        gd.line([(0, y), (s, y)], fill=c + (255,))
    out = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    out.paste(grad, (0, 0), mask)
    d = ImageDraw.Draw(out)
    u = s / 100
    # A light sweep on the bowl and the rim's line.
    d.ellipse([33 * u, 24 * u, 41 * u, 50 * u], fill=rim + (110,))
    d.line([24 * u, 19 * u, 76 * u, 19 * u], fill=rim + (255,), width=int(2.5 * u))
    if emblem:
        _emblem(d, emblem, 50 * u, 40 * u, 10 * u, rim + (235,))
    # Dark contour from the mask's edge.
    edge = mask.filter(ImageFilter.FIND_EDGES).filter(ImageFilter.MaxFilter(9))
    contour = Image.new("RGBA", (s, s), tuple(int(c * 0.45) for c in body) + (255,))
    out = Image.alpha_composite(Image.composite(contour, Image.new("RGBA", (s, s), (0, 0, 0, 0)), edge), out)
    return out.resize((SIZE, SIZE), Image.LANCZOS)


def not_completed_veil():
    """Laid over a month's cup: a grey wash with a dashed outline."""
    s = SIZE * SS
    mask = _cup_mask(s)
    veil = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    veil.paste(Image.new("RGBA", (s, s), (70, 78, 84, 150)), (0, 0), mask)
    d = ImageDraw.Draw(veil)
    u = s / 100
    for k in range(0, 100, 8):
        d.line([k * u, 100 * u, (k + 30) * u, 0], fill=(0, 0, 0, 0), width=int(1.2 * u))
    veil.putalpha(Image.composite(veil.getchannel("A"), Image.new("L", (s, s), 0), mask))
    return veil.resize((SIZE, SIZE), Image.LANCZOS)


def sprites():
    out = [(f"trophy_month_{i}", _cup(body, rim, emblem), None) for i, (body, rim, emblem) in enumerate(MONTHS)]
    out.append(("trophy_not_started", _cup((150, 156, 160), (214, 218, 222)), None))
    out.append(("trophy_not_completed", not_completed_veil(), None))
    return out
