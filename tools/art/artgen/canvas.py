"""Supersampled drawing surface.

PIL draws shapes without antialiasing, so every sprite is drawn at SS times
its size in logical units and scaled down once at the end.  Callers work in
logical pixels (floats); the canvas multiplies.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4

FONT_DIRS = ["/usr/share/fonts/truetype", "/usr/share/fonts/opentype"]

# (file name, face index inside a collection). Index 3 of the Noto CJK
# collections is the Traditional Chinese face, 2 of ukai.ttc is UKai TW:
# both give the traditional forms of the honour glyphs.
FONTS = {
    "brush": ("arphic/ukai.ttc", 2),
    "cjk_sans": ("noto/NotoSansCJK-Bold.ttc", 3),
    "serif": ("dejavu/DejaVuSerif-Bold.ttf", 0),
    "sans": ("dejavu/DejaVuSans-Bold.ttf", 0),
}

_font_cache = {}


def font_path(name):
    rel, index = FONTS[name]
    for base in FONT_DIRS:
        p = os.path.join(base, rel)
        if os.path.exists(p):
            return p, index
    raise SystemExit(f"font {rel} not found: run tools/art/setup.sh")


def font(name, px):
    key = (name, int(round(px)))
    f = _font_cache.get(key)
    if f is None:
        path, index = font_path(name)
        f = ImageFont.truetype(path, key[1], index=index)
        _font_cache[key] = f
    return f


def rgba(c, a=None):
    """'#rrggbb' or a tuple -> RGBA tuple; `a` (0..1) overrides alpha."""
    if isinstance(c, str):
        c = c.lstrip("#")
        t = tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))
        t = t + ((int(c[6:8], 16),) if len(c) == 8 else (255,))
    else:
        t = tuple(c) + ((255,) if len(c) == 3 else ())
    if a is not None:
        t = t[:3] + (int(round(255 * a)),)
    return t


def mix(c1, c2, t):
    a, b = rgba(c1), rgba(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(c, f):
    """f < 0 darkens towards black, f > 0 lightens towards white."""
    return mix(c, (0, 0, 0) if f < 0 else (255, 255, 255), abs(f))


class Canvas:
    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (int(round(w * ss)), int(round(h * ss))), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    # -- helpers ---------------------------------------------------------
    def s(self, v):
        return v * self.ss

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [self.s(x0), self.s(y0), self.s(x1) - 1, self.s(y1) - 1]

    def blank(self):
        return Canvas(self.w, self.h, self.ss)

    def new_mask(self):
        """A canvas of the same size in mode 'L': shapes drawn on it with any
        fill become coverage 255; used with fill_mask and paint()."""
        m = Canvas.__new__(Canvas)
        m.w, m.h, m.ss = self.w, self.h, self.ss
        m.img = Image.new("L", self.img.size, 0)
        m.d = ImageDraw.Draw(m.img)
        return m

    def _c(self, col):
        if col is None:
            return None
        if self.img.mode == "L":
            return 255
        return rgba(col)

    # -- shapes ----------------------------------------------------------
    def ellipse(self, box, fill=None, outline=None, width=0):
        self.d.ellipse(self._box(box), fill=self._c(fill),
                       outline=self._c(outline),
                       width=int(round(self.s(width))))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def rrect(self, box, r, fill=None, outline=None, width=0):
        self.d.rounded_rectangle(self._box(box), radius=self.s(r),
                                 fill=self._c(fill),
                                 outline=self._c(outline),
                                 width=int(round(self.s(width))))

    def poly(self, pts, fill=None, outline=None, width=0):
        p = [(self.s(x), self.s(y)) for x, y in pts]
        if fill:
            self.d.polygon(p, fill=self._c(fill))
        if outline and width:
            self.line(list(pts) + [pts[0]], outline, width)

    def line(self, pts, fill, width, caps=True):
        p = [(self.s(x), self.s(y)) for x, y in pts]
        wpx = int(round(self.s(width)))
        self.d.line(p, fill=self._c(fill), width=wpx, joint="curve")
        if caps:
            for x, y in (pts[0], pts[-1]):
                self.circle(x, y, width / 2, fill=fill)

    def arc_pts(self, cx, cy, rx, ry, a0, a1, n=48):
        """Points along an elliptic arc, angles in degrees (0 = +x, 90 = +y)."""
        return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                 cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]

    # -- text ------------------------------------------------------------
    def text(self, cx, cy, s, font_name, size, fill, stroke=0.0, stroke_fill=None,
             fit=None):
        """Draw `s` with its ink box centred on (cx, cy).

        `fit` = (w, h) scales the glyphs down so the ink box fits; the
        centring uses the actual ink, not the font metrics, because CJK and
        Latin fonts place glyphs very differently inside their em box.
        """
        size_px = self.s(size)
        sw = int(round(self.s(stroke)))
        f = font(font_name, size_px)
        x0, y0, x1, y1 = self.d.textbbox((0, 0), s, font=f, stroke_width=sw)
        if fit is not None:
            k = min(self.s(fit[0]) / (x1 - x0), self.s(fit[1]) / (y1 - y0), 1.0)
            if k < 1.0:
                return self.text(cx, cy, s, font_name, size * k, fill, stroke * k,
                                 stroke_fill, None)
        px = self.s(cx) - (x0 + x1) / 2
        py = self.s(cy) - (y0 + y1) / 2
        self.d.text((px, py), s, font=f, fill=self._c(fill), stroke_width=sw,
                    stroke_fill=self._c(stroke_fill if stroke_fill else fill))

    # -- compositing -----------------------------------------------------
    def over(self, other, opacity=1.0, offset=(0, 0)):
        """Composite another canvas (or a full-resolution RGBA image) on top."""
        im = other.img if isinstance(other, Canvas) else other
        if opacity < 1.0:
            im = im.copy()
            a = np.asarray(im.getchannel("A"), dtype=np.float32) * opacity
            im.putalpha(Image.fromarray(a.clip(0, 255).astype(np.uint8)))
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(im, (int(round(self.s(offset[0]))), int(round(self.s(offset[1])))))
        self.img.alpha_composite(layer)

    def fill_mask(self, mask, fill):
        """Composite a solid colour (or an RGBA image of canvas size) through an L mask."""
        src = fill if isinstance(fill, Image.Image) else Image.new("RGBA", self.img.size, rgba(fill))
        a = np.asarray(src.getchannel("A"), dtype=np.float32) * (np.asarray(mask, dtype=np.float32) / 255.0)
        src = src.copy()
        src.putalpha(Image.fromarray(a.clip(0, 255).astype(np.uint8)))
        self.img.alpha_composite(src)

    def blurred(self, radius):
        c = self.blank()
        c.img = self.img.filter(ImageFilter.GaussianBlur(self.s(radius)))
        c.d = ImageDraw.Draw(c.img)
        return c

    def clip_to(self, mask):
        a = np.asarray(self.img.getchannel("A"), dtype=np.float32) * (np.asarray(mask, dtype=np.float32) / 255.0)
        self.img.putalpha(Image.fromarray(a.clip(0, 255).astype(np.uint8)))

    def finish(self, size=None):
        size = size or (int(round(self.w)), int(round(self.h)))
        return self.img.resize(size, Image.LANCZOS)


def gradient(size, stops, vertical=True):
    """RGBA image of `size` with a linear gradient through `stops`
    [(t, colour), ...], t in 0..1 from top (or left)."""
    w, h = size
    n = h if vertical else w
    t = np.linspace(0.0, 1.0, n, dtype=np.float32)
    ts = [s[0] for s in stops]
    cols = np.array([rgba(s[1]) for s in stops], dtype=np.float32)
    line = np.stack([np.interp(t, ts, cols[:, i]) for i in range(4)], axis=-1)
    if vertical:
        arr = np.broadcast_to(line[:, None, :], (h, w, 4))
    else:
        arr = np.broadcast_to(line[None, :, :], (h, w, 4))
    return Image.fromarray(np.ascontiguousarray(arr).round().astype(np.uint8), "RGBA")


def radial(size, center, radius, stops):
    """RGBA radial gradient; t = distance / radius, clamped to 1."""
    w, h = size
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    dist = np.sqrt((xx - center[0]) ** 2 + (yy - center[1]) ** 2) / radius
    t = np.clip(dist, 0, 1)
    ts = [s[0] for s in stops]
    cols = np.array([rgba(s[1]) for s in stops], dtype=np.float32)
    arr = np.stack([np.interp(t, ts, cols[:, i]) for i in range(4)], axis=-1)
    return Image.fromarray(arr.round().astype(np.uint8), "RGBA")


def dilate(mask, radius):
    """Grow an L mask by about `radius` pixels (full resolution).

    A Gaussian blur followed by a steep ramp: much faster than a rank filter
    at supersampled sizes and the edge stays antialiased.
    """
    if radius <= 0:
        return mask
    sigma = radius / 2.0
    b = np.asarray(mask.filter(ImageFilter.GaussianBlur(sigma)), dtype=np.float32)
    out = np.clip((b - 3.0) * 12.0, 0, 255)
    return Image.fromarray(out.astype(np.uint8), "L")


def paint(c, mask, colour, contour=None, contour_w=0.0):
    """Fill `mask` (an L canvas from c.new_mask()) with `colour`, first
    laying an outer contour of `contour_w` logical px when asked."""
    m = mask.img if isinstance(mask, Canvas) else mask
    if contour and contour_w > 0:
        c.fill_mask(dilate(m, c.s(contour_w)), contour)
    c.fill_mask(m, colour)
