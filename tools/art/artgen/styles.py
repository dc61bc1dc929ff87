"""The face sets: palettes and stroke choices.

Set 0 "classic": ivory plates on a green backing, ink outlines, brush
characters, traditional red / green / blue.
Set 1 "porcelain": cool white plates on a navy backing, flat shapes without
ink lines, coins for dots, rounded sticks, a heavy sans for the characters,
cobalt / vermilion / emerald.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Style:
    set_id: int
    name: str
    # plate
    body_top: str
    body_bottom: str
    side_top: str
    side_bottom: str
    back_main: str
    back_pattern: str
    # ink and suit colours
    ink: str
    red: str
    green: str
    blue: str
    gold: str
    orange: str
    brown: str
    # flower family
    pink: str
    pink_light: str
    purple: str
    wash: str
    # season family
    medal_ring: str
    medal_line: str
    medal_fill: str
    season_badge: str
    # strokes
    outline: bool          # ink contours around shapes
    line_w: float          # contour width, logical px
    cjk_font: str
    cjk_stroke: float      # extra stroke that fattens thin brush glyphs (fraction of size)
    digit_font: str
    dots: str              # "rings" | "coins"
    sticks: str            # "cane" | "pill"


CLASSIC = Style(
    set_id=0, name="classic",
    body_top="#fbf6e6", body_bottom="#ece1c2",
    side_top="#3f8a64", side_bottom="#1f5a3e",
    back_main="#2f7a55", back_pattern="#8cc7a3",
    ink="#1c1a24", red="#c4202c", green="#17764a", blue="#1d4f9c",
    gold="#d69a22", orange="#e0701c", brown="#6b4226",
    pink="#e0517f", pink_light="#f7b6cb", purple="#8a3fb0", wash="#f8d5e1",
    medal_ring="#1d4f9c", medal_line="#d69a22", medal_fill="#e6eef7",
    season_badge="#1d4f9c",
    outline=True, line_w=1.8,
    cjk_font="brush", cjk_stroke=0.035,
    digit_font="serif",
    dots="rings", sticks="cane",
)

PORCELAIN = Style(
    set_id=1, name="porcelain",
    body_top="#f7f9fc", body_bottom="#dfe6f0",
    side_top="#34508a", side_bottom="#1b2a52",
    back_main="#22356a", back_pattern="#d9a93a",
    ink="#1b2545", red="#e5443a", green="#0b8a83", blue="#2a4fc9",
    gold="#d99a1e", orange="#ef7a1a", brown="#5a4032",
    pink="#d6457e", pink_light="#f3a9c6", purple="#7d3fc4", wash="#eedcf5",
    medal_ring="#0d7f86", medal_line="#d99a1e", medal_fill="#e3f4f2",
    season_badge="#0d7f86",
    outline=False, line_w=0.0,
    cjk_font="cjk_sans", cjk_stroke=0.012,
    digit_font="sans",
    dots="coins", sticks="pill",
)

STYLES = [CLASSIC, PORCELAIN]
