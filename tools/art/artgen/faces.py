"""The 42 catalogue faces.

Faces are drawn on a transparent 120 x 160 canvas that has the size of the
tile plate ("tile_body"); the symbols keep inside a margin so the face can be
laid on the plate at the same size.  Suits and winds carry a small index mark
in the top-left corner; their symbols sit in the area below it.
"""

import math

from .canvas import Canvas, mix, paint, shade

W, H = 120, 160
# Symbol area of the faces that carry an index mark.
AX0, AY0, AX1, AY1 = 10, 27, 110, 153
ACX, ACY = (AX0 + AX1) / 2, (AY0 + AY1) / 2

NUMERALS = "一二三四五六七八九"
WANG = "萬"
WINDS = "東南西北"
WIND_LETTERS = "ESWN"


# ---------------------------------------------------------------- helpers

class Face:
    """A face canvas plus the style, with shape helpers that add the
    style's ink contour."""

    def __init__(self, st):
        self.st = st
        self.c = Canvas(W, H)

    def fill(self, draw, colour, contour=True):
        m = self.c.new_mask()
        draw(m)
        st = self.st
        paint(self.c, m, colour, st.ink if (contour and st.outline) else None, st.line_w)

    def circle(self, cx, cy, r, colour, contour=True):
        self.fill(lambda m: m.circle(cx, cy, r, fill=1), colour, contour)

    def poly(self, pts, colour, contour=True):
        self.fill(lambda m: m.poly(pts, fill=1), colour, contour)

    def line(self, pts, w, colour, contour=True):
        self.fill(lambda m: m.line(pts, 1, w), colour, contour)

    def lens(self, p0, p1, w, colour, bend=0.0, contour=True, taper=0.8):
        self.poly(lens_pts(p0, p1, w, bend, taper), colour, contour)

    def finish(self):
        return self.c.finish()


def lens_pts(p0, p1, w, bend=0.0, taper=0.8, n=24):
    """Outline of a leaf / petal: a lens along a quadratic curve from p0 to
    p1, `w` wide at its widest, its spine bowed sideways by `bend` x length."""
    (x0, y0), (x1, y1) = p0, p1
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length, dx / length
    mx, my = (x0 + x1) / 2 + nx * bend * length, (y0 + y1) / 2 + ny * bend * length
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        # point and tangent on the quadratic curve
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t * t * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t * t * y1
        tx = 2 * (1 - t) * (mx - x0) + 2 * t * (x1 - mx)
        ty = 2 * (1 - t) * (my - y0) + 2 * t * (y1 - my)
        tl = math.hypot(tx, ty) or 1.0
        ox, oy = -ty / tl, tx / tl
        hw = w / 2 * (math.sin(math.pi * t) ** taper)
        left.append((px + ox * hw, py + oy * hw))
        right.append((px - ox * hw, py - oy * hw))
    return left + right[::-1]


def index_mark(f, text, colour):
    """Small corner numeral / letter; it helps most at small tile sizes."""
    st = f.st
    f.c.text(16.5, 15.5, text, st.digit_font, 24, colour, fit=(21, 21))


# ------------------------------------------------------------------ dots

def dot(f, cx, cy, r, col):
    st = f.st
    if st.dots == "rings":
        f.circle(cx, cy, r, col)
        f.circle(cx, cy, r * 0.70, st.body_top, contour=False)
        f.circle(cx, cy, r * 0.54, col, contour=False)
        f.circle(cx, cy, r * 0.22, st.body_top, contour=False)
    else:
        # a coin: rim ring and a square hole
        f.circle(cx, cy, r, col)
        f.fill(lambda m: m.circle(cx, cy, r * 0.80, outline=1, width=max(1.2, r * 0.11)),
               st.gold, contour=False)
        h = r * 0.30
        f.c.rrect((cx - h, cy - h, cx + h, cy + h), r * 0.06, fill=st.body_top)


def big_dot(f):
    st = f.st
    cx, cy, R = ACX, ACY, 47
    if st.dots == "rings":
        f.circle(cx, cy, R, st.green)
        # scalloped rim: a ring of small ivory dots
        for k in range(16):
            a = math.radians(k * 360 / 16)
            f.circle(cx + math.cos(a) * R * 0.83, cy + math.sin(a) * R * 0.83, R * 0.075,
                     st.body_top, contour=False)
        f.circle(cx, cy, R * 0.68, st.body_top, contour=False)
        f.circle(cx, cy, R * 0.60, st.red, contour=False)
        f.circle(cx, cy, R * 0.44, st.body_top, contour=False)
        f.circle(cx, cy, R * 0.37, st.blue, contour=False)
        # a small eight-petal flower in the centre
        for k in range(8):
            a = math.radians(k * 45)
            f.lens((cx, cy), (cx + math.cos(a) * R * 0.30, cy + math.sin(a) * R * 0.30),
                   R * 0.12, st.body_top, contour=False)
        f.circle(cx, cy, R * 0.08, st.red, contour=False)
    else:
        f.circle(cx, cy, R, st.red)
        f.fill(lambda m: m.circle(cx, cy, R * 0.86, outline=1, width=3.2), shade(st.red, 0.5),
               contour=False)
        f.circle(cx, cy, R * 0.66, st.blue, contour=False)
        f.fill(lambda m: m.circle(cx, cy, R * 0.56, outline=1, width=2.4), shade(st.blue, 0.5),
               contour=False)
        # four small coins between hole and rim
        for k in range(4):
            a = math.radians(45 + k * 90)
            f.circle(cx + math.cos(a) * R * 0.76, cy + math.sin(a) * R * 0.76, R * 0.09,
                     st.gold, contour=False)
        h = R * 0.24
        f.c.rrect((cx - h, cy - h, cx + h, cy + h), 2, fill=st.body_top)


def dots_face(st, n):
    f = Face(st)
    B, G, R_ = st.blue, st.green, st.red
    if n == 1:
        big_dot(f)
    else:
        layouts = {
            2: (25, [(ACX, ACY - 32, G), (ACX, ACY + 32, B)]),
            3: (19, [(31, AY0 + 21, B), (ACX, ACY, R_), (89, AY1 - 21, G)]),
            4: (21, [(36, ACY - 29, B), (84, ACY - 29, G), (36, ACY + 29, G), (84, ACY + 29, B)]),
            5: (18, [(31, AY0 + 20, B), (89, AY0 + 20, G), (ACX, ACY, R_),
                     (31, AY1 - 20, G), (89, AY1 - 20, B)]),
            6: (16.5, [(36, AY0 + 19, G), (84, AY0 + 19, G),
                       (36, ACY + 12, R_), (84, ACY + 12, R_),
                       (36, AY1 - 17, R_), (84, AY1 - 17, R_)]),
            7: (15, [(27, AY0 + 15, G), (ACX, AY0 + 27, G), (93, AY0 + 39, G),
                     (36, ACY + 15, R_), (84, ACY + 15, R_),
                     (36, AY1 - 16, R_), (84, AY1 - 16, R_)]),
            8: (15, [(x, AY0 + 15.5 + i * 31.7, B) for i in range(4) for x in (38, 82)]),
            9: (15, [(x, y, c) for y, c in ((AY0 + 19, B), (ACY, R_), (AY1 - 19, G))
                     for x in (27, ACX, 93)]),
        }
        r, pts = layouts[n]
        for x, y, c in pts:
            dot(f, x, y, r, c)
    index_mark(f, str(n), st.blue)
    return f.finish()


# --------------------------------------------------------------- bamboo

def stick(f, cx, cy, L, w, col, angle=0.0):
    """One bamboo stick centred on (cx, cy), `angle` degrees off vertical."""
    st = f.st
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)      # towards the top end
    vx, vy = math.cos(a), math.sin(a)       # to the right

    def P(al, ac):
        return (cx + al * ux + ac * vx, cy + al * uy + ac * vy)

    if st.sticks == "pill":
        w *= 1.15          # flat pills read thinner than outlined canes
    half = L / 2 - w / 2
    dark = shade(col, -0.45)
    light = shade(col, 0.45)
    if st.sticks == "cane":
        # cane profile: slim between the joints, swelling at each joint
        joints = (-half, 0.0, half)

        def hw(al):
            bulge = max(math.exp(-((al - j) / (w * 0.38)) ** 2) for j in joints)
            return w / 2 * (0.82 + 0.18 * bulge)

        n = 40
        left = [P(-half + 2 * half * i / n, -hw(-half + 2 * half * i / n)) for i in range(n + 1)]
        right = [P(-half + 2 * half * i / n, hw(-half + 2 * half * i / n)) for i in range(n + 1)]
        r_end = hw(half)
        top_cap = [P(half + r_end * math.sin(math.radians(t)), -r_end * math.cos(math.radians(t)))
                   for t in range(0, 181, 15)]
        bot_cap = [P(-half - r_end * math.sin(math.radians(t)), r_end * math.cos(math.radians(t)))
                   for t in range(0, 181, 15)]
        f.poly(left + top_cap + right[::-1] + bot_cap, col)
        for s0, s1 in ((-half + w * 0.45, -w * 0.45), (w * 0.45, half - w * 0.45)):
            if s1 > s0:
                f.line([P(s0, -w * 0.16), P(s1, -w * 0.16)], w * 0.17, light, contour=False)
        for al in joints:
            f.line([P(al, -hw(al) + 0.3), P(al, hw(al) - 0.3)], max(1.3, w * 0.14),
                   st.ink if st.outline else dark, contour=False)
    else:
        # flat pill with a shaded edge and two light rings dividing it in three
        f.line([P(-half, 0), P(half, 0)], w, col)
        f.line([P(-half, w * 0.2), P(half, w * 0.2)], w * 0.28, shade(col, -0.18), contour=False)
        for al in (L * 0.17, -L * 0.17):
            f.line([P(al, -w * 0.5), P(al, w * 0.5)], max(1.4, w * 0.17), st.body_top, contour=False)


def bird(f):
    """Bamboo 1: a perched peacock-sparrow facing left."""
    st = f.st
    body, wing, tail, beak = st.green, st.red, st.blue, st.orange
    # branch
    f.line([(16, 141), (60, 137), (106, 131)], 5.5, st.brown)
    # fanned tail behind the body, with eye spots
    for end, col in (((101, 35), tail), ((111, 64), st.green), ((108, 95), tail)):
        f.lens((70, 104), end, 17, col, bend=0.05, taper=0.6)
    for end in ((101, 35), (111, 64), (108, 95)):
        ex, ey = 70 + (end[0] - 70) * 0.78, 104 + (end[1] - 104) * 0.78
        f.circle(ex, ey, 5.2, st.gold, contour=False)
        f.circle(ex, ey, 2.5, st.ink if st.outline else shade(tail, -0.4), contour=False)
    # legs
    f.line([(53, 118), (50, 137)], 2.6, st.ink if st.outline else st.brown, contour=False)
    f.line([(63, 118), (66, 136)], 2.6, st.ink if st.outline else st.brown, contour=False)
    # body, neck and head as one shape
    def body_shape(m):
        m.ellipse((34, 80, 84, 122), fill=1)
        m.circle(42, 84, 13, fill=1)
        m.circle(37, 68, 14, fill=1)
    f.fill(body_shape, body)
    # belly highlight and wing
    f.fill(lambda m: m.ellipse((38, 96, 66, 121), fill=1), shade(body, 0.35), contour=False)
    f.lens((50, 94), (88, 112), 18, wing, bend=0.12)
    # crest
    for end in ((27, 44), (37, 41), (47, 46)):
        f.lens((37, 57), end, 6, wing, taper=0.5)
    # beak and eye
    f.poly([(25, 64), (11, 70), (25, 75)], beak)
    f.circle(34, 65, 4.6, "#ffffff")
    f.circle(33, 65, 2.4, st.ink, contour=False)


def bamboo_face(st, n):
    f = Face(st)
    G, B, R_ = st.green, st.blue, st.red
    if n == 1:
        bird(f)
    else:
        # (cx, cy, length, width, colour, angle)
        big, w2 = 58, 17
        top, bot = AY0 + 29, AY1 - 29
        layouts = {
            2: [(ACX, top, big, w2, G, 0), (ACX, bot, big, w2, B, 0)],
            3: [(ACX, top, big, w2, B, 0), (37, bot, big, w2, G, 0), (83, bot, big, w2, G, 0)],
            4: [(37, top, big, w2, B, 0), (83, top, big, w2, G, 0),
                (37, bot, big, w2, G, 0), (83, bot, big, w2, B, 0)],
            5: [(28, top, big, 16, G, 0), (92, top, big, 16, B, 0), (ACX, ACY, big, 16, R_, 0),
                (28, bot, big, 16, B, 0), (92, bot, big, 16, G, 0)],
            6: [(x, y, big, 16, c, 0) for y, c in ((top, G), (bot, B)) for x in (28, ACX, 92)],
            7: [(ACX, AY0 + 18, 36, 13, R_, 0)] +
               [(x, y, 37, 14, c, 0) for y, c in ((ACY + 9, G), (AY1 - 19, B)) for x in (28, ACX, 92)],
            8: [(22, top, big, 14, G, 0), (98, top, big, 14, G, 0),
                (47, top, big, 14, B, 12), (73, top, big, 14, B, -12),
                (22, bot, big, 14, G, 0), (98, bot, big, 14, G, 0),
                (47, bot, big, 14, B, -12), (73, bot, big, 14, B, 12)],
            9: [(x, y, 38, 14, c, 0) for y in (AY0 + 20, ACY, AY1 - 20)
                for x, c in ((28, G), (ACX, R_), (92, B))],
        }
        for cx, cy, L, w, col, ang in layouts[n]:
            stick(f, cx, cy, L, w, col, ang)
    index_mark(f, str(n), st.green)
    return f.finish()


# ----------------------------------------------------------- characters

def cjk(f, cx, cy, ch, size, colour, fit):
    st = f.st
    f.c.text(cx, cy, ch, st.cjk_font, size, colour, stroke=size * st.cjk_stroke, fit=fit)


def symbol_face(st, n):
    f = Face(st)
    numeral = NUMERALS[n - 1]
    cjk(f, ACX, AY0 + 25, numeral, 58, st.ink, fit=(80, 50))
    cjk(f, ACX, AY1 - 36, WANG, 78, st.red, fit=(90, 70))
    index_mark(f, str(n), st.red)
    return f.finish()


def wind_face(st, n):
    f = Face(st)
    cjk(f, ACX, ACY + 2, WINDS[n - 1], 100, st.ink, fit=(96, 112))
    index_mark(f, WIND_LETTERS[n - 1], st.blue)
    return f.finish()


def dragon_face(st, n):
    f = Face(st)
    if n == 1:
        cjk(f, W / 2, H / 2, "中", 120, st.red, fit=(96, 128))
    elif n == 2:
        cjk(f, W / 2, H / 2, "發", 120, st.green, fit=(100, 128))
    else:
        # white dragon: a blue double frame
        c = f.c
        m = c.new_mask()
        m.rrect((18, 24, 102, 136), 6, outline=1, width=8)
        paint(c, m, st.blue, st.ink if st.outline else None, st.line_w * 0.7)
        m = c.new_mask()
        m.rrect((31, 37, 89, 123), 3, outline=1, width=3.2)
        paint(c, m, st.blue)
        for x, y in ((31, 37), (89, 37), (31, 123), (89, 123)):
            c.circle(x, y, 4.2, fill=st.blue)
    return f.finish()


# ------------------------------------------------------ flowers, seasons

def flower_wash(f):
    """Soft blossom-shaped backdrop shared by the four flowers."""
    st = f.st
    def shape(m):
        m.circle(ACX, ACY, 36, fill=1)
        for k in range(5):
            a = math.radians(-90 + k * 72)
            m.circle(ACX + math.cos(a) * 24, ACY + math.sin(a) * 24, 28, fill=1)
    f.fill(shape, st.wash, contour=False)


def round_badge(f, n, colour):
    f.c.circle(17.5, 17.5, 12.5, fill=colour)
    f.c.text(17.5, 17.5, str(n), f.st.digit_font, 18, "#ffffff", fit=(14, 16))


def square_badge(f, n, colour):
    f.c.rrect((5, 5, 30, 30), 5, fill=colour)
    f.c.text(17.5, 17.5, str(n), f.st.digit_font, 18, "#ffffff", fit=(14, 16))


def blossom(f, cx, cy, R, petal, centre, rot=-90):
    st = f.st
    for k in range(5):
        a = math.radians(rot + k * 72)
        f.circle(cx + math.cos(a) * R * 0.52, cy + math.sin(a) * R * 0.52, R * 0.5, petal)
    f.circle(cx, cy, R * 0.34, centre, contour=False)
    for k in range(5):
        a = math.radians(rot + 36 + k * 72)
        f.circle(cx + math.cos(a) * R * 0.22, cy + math.sin(a) * R * 0.22, R * 0.075, st.gold,
                 contour=False)


def plum(f):
    st = f.st
    br = st.brown
    f.line([(24, 150), (42, 120), (64, 104), (98, 60)], 6.5, br)
    f.line([(64, 104), (92, 116)], 4.2, br)
    f.line([(42, 120), (28, 94)], 3.6, br)
    blossom(f, 66, 70, 27, st.pink, st.pink_light)
    blossom(f, 33, 112, 17, st.pink, st.pink_light, rot=-70)
    blossom(f, 93, 115, 13, st.pink, st.pink_light, rot=-100)
    f.circle(99, 52, 5, st.pink)
    f.circle(27, 87, 4.4, st.pink)


def orchid(f):
    st = f.st
    lg = st.green
    f.lens((58, 152), (18, 74), 8, lg, bend=0.18)
    f.lens((60, 152), (104, 84), 8, lg, bend=-0.2)
    f.lens((60, 152), (82, 60), 6, lg, bend=-0.05)
    cx, cy = 58, 72
    petal, light = st.purple, mix(st.purple, "#ffffff", 0.45)
    # three sepals, two petals, a lip
    for ang in (-90, 30, 150):
        a = math.radians(ang)
        f.lens((cx, cy), (cx + math.cos(a) * 34, cy + math.sin(a) * 34), 17, petal)
    for ang in (-25, -155):
        a = math.radians(ang)
        f.lens((cx, cy), (cx + math.cos(a) * 27, cy + math.sin(a) * 27), 20, light)
    f.lens((cx, cy + 2), (cx, cy + 24), 16, st.pink_light, taper=0.4)
    f.circle(cx, cy, 5, st.gold, contour=False)
    # a bud on its stalk
    f.line([(82, 60), (92, 44)], 2.5, lg, contour=False)
    f.lens((92, 46), (97, 30), 9, petal)


def chrysanthemum(f):
    st = f.st
    lg = st.green
    f.line([(60, 150), (60, 96)], 4.5, lg)
    f.lens((60, 140), (28, 118), 14, lg, bend=0.2)
    f.lens((60, 128), (94, 110), 14, lg, bend=-0.2)
    cx, cy, = 60, 72
    layers = ((22, 38, 8.5, st.purple), (16, 28, 8.5, mix(st.purple, st.pink, 0.5)),
              (12, 17, 7.5, st.pink_light))
    for i, (count, length, width, col) in enumerate(layers):
        for k in range(count):
            a = math.radians(k * 360 / count + i * 7)
            f.lens((cx, cy), (cx + math.cos(a) * length, cy + math.sin(a) * length), width, col,
                   contour=(i == 0))
    f.circle(cx, cy, 6, st.gold)


def bamboo_plant(f):
    st = f.st
    g = st.green
    stem = mix(g, "#ffffff", 0.12)
    for x0, x1, w in ((44, 52, 10), (74, 70, 8)):
        f.line([(x0, 152), (x1, 38)], w, stem)
        for t in (0.28, 0.55, 0.8):
            y = 152 + (38 - 152) * t
            x = x0 + (x1 - x0) * t
            f.line([(x - w * 0.6, y), (x + w * 0.6, y)], 1.6, st.ink if st.outline else shade(g, -0.4),
                   contour=False)
    dark = shade(g, -0.25)
    for p0, p1, bend in (((52, 64), (18, 52), 0.15), ((52, 66), (26, 84), -0.12),
                         ((70, 56), (104, 40), -0.15), ((70, 58), (106, 68), 0.1),
                         ((71, 98), (102, 112), 0.12), ((49, 104), (20, 118), -0.1)):
        f.lens(p0, p1, 10, dark, bend=bend)


def flower_face(st, n):
    f = Face(st)
    flower_wash(f)
    (plum, orchid, chrysanthemum, bamboo_plant)[n - 1](f)
    round_badge(f, n, st.pink)
    return f.finish()


def medallion(f):
    st = f.st
    cx, cy = ACX, ACY
    f.circle(cx, cy, 47, st.medal_ring)
    f.fill(lambda m: m.circle(cx, cy, 42, outline=1, width=2.6), st.medal_line, contour=False)
    f.circle(cx, cy, 38, st.medal_fill, contour=False)


def spring(f):
    st = f.st
    cx, cy = ACX, ACY
    f.fill(lambda m: m.ellipse((cx - 22, cy + 18, cx + 22, cy + 34), fill=1), st.brown)
    f.line([(cx, cy + 22), (cx - 1, cy - 14)], 4.5, st.green)
    f.lens((cx - 1, cy + 2), (cx - 29, cy - 16), 17, st.green, bend=0.18)
    f.lens((cx, cy - 6), (cx + 28, cy - 26), 17, shade(st.green, 0.25), bend=-0.18)
    f.circle(cx - 1, cy - 18, 6.5, st.pink)


def summer(f):
    st = f.st
    cx, cy = ACX, ACY
    for k in range(12):
        a = math.radians(k * 30)
        b0, b1 = math.radians(k * 30 - 11), math.radians(k * 30 + 11)
        f.poly([(cx + math.cos(b0) * 21, cy + math.sin(b0) * 21),
                (cx + math.cos(a) * 34, cy + math.sin(a) * 34),
                (cx + math.cos(b1) * 21, cy + math.sin(b1) * 21)], st.gold)
    f.circle(cx, cy, 20, st.red)
    f.circle(cx - 6, cy - 6, 6, shade(st.red, 0.35), contour=False)


def autumn(f):
    st = f.st
    cx, cy, R = ACX, ACY - 3, 33
    pts = []
    # tips: angle (deg, 0 = right, y down), radius factor
    tips = [(-90, 1.0), (-35, 0.92), (20, 0.68), (160, 0.68), (215, 0.92)]
    tips = sorted(tips, key=lambda t: t[0])
    for i, (a, rf) in enumerate(tips):
        na = tips[(i + 1) % len(tips)][0] + (360 if i == len(tips) - 1 else 0)
        for da, k in ((-13, 0.72), (0, 1.0), (13, 0.72)):
            ang = math.radians(a + da)
            pts.append((cx + math.cos(ang) * R * rf * k, cy + math.sin(ang) * R * rf * k))
        mid = math.radians((a + na) / 2)
        pts.append((cx + math.cos(mid) * R * 0.38, cy + math.sin(mid) * R * 0.38))
    f.line([(cx, cy + 6), (cx + 4, cy + 36)], 3.2, st.brown)
    f.poly(pts, st.orange)
    vein = shade(st.orange, -0.35)
    for a, rf in tips:
        ang = math.radians(a)
        f.line([(cx, cy + 4), (cx + math.cos(ang) * R * rf * 0.75, cy + math.sin(ang) * R * rf * 0.75)],
               1.4, vein, contour=False)


def winter(f):
    st = f.st
    cx, cy = ACX, ACY
    col = st.blue
    for k in range(6):
        a = math.radians(-90 + k * 60)
        ux, uy = math.cos(a), math.sin(a)
        f.line([(cx, cy), (cx + ux * 31, cy + uy * 31)], 5, col, contour=False)
        for t, bl in ((0.5, 11), (0.78, 8)):
            bx, by = cx + ux * 31 * t, cy + uy * 31 * t
            for s in (-1, 1):
                b = a + s * math.radians(45)
                f.line([(bx, by), (bx + math.cos(b) * bl, by + math.sin(b) * bl)], 3.6, col,
                       contour=False)
    f.circle(cx, cy, 6, col, contour=False)
    f.circle(cx, cy, 2.5, st.medal_fill, contour=False)


def season_face(st, n):
    f = Face(st)
    medallion(f)
    (spring, summer, autumn, winter)[n - 1](f)
    square_badge(f, n, st.season_badge)
    return f.finish()


# --------------------------------------------------------------- catalogue

TYPE_NAMES = ["dot", "bamboo", "symbol", "wind", "dragon", "flower", "season"]
MAX_VALUES = [9, 9, 9, 4, 3, 4, 4]
DRAW = [dots_face, bamboo_face, symbol_face, wind_face, dragon_face, flower_face, season_face]


def catalogue():
    """(sprite name, type index, value) of the 42 faces, in catalogue order."""
    out = []
    for t, name in enumerate(TYPE_NAMES):
        for v in range(1, MAX_VALUES[t] + 1):
            out.append((f"{name}_{v:02d}", t, v))
    return out


def draw_face(st, t, v):
    return DRAW[t](st, v)
