"""Packing sprites into one atlas PNG with its JSON description."""

import json
import os

from PIL import Image

PAD = 2          # transparent gap between sprites and around the sheet
MAX_SIZE = 2048


def pack(sprites):
    """Shelf packing. `sprites` is a list of (name, image, border or None).

    Tallest first (stable on the given order), rows filled left to right.
    Tries a few sheet widths and keeps the one with the least area.
    Returns (sheet image, {name: rect dict}) with rects in the given order.
    """
    order = sorted(range(len(sprites)), key=lambda i: -sprites[i][1].height)
    best = None
    for width in (512, 1024, 1536, 2048):
        if any(s[1].width + 2 * PAD > width for s in sprites):
            continue
        x, y, row_h = PAD, PAD, 0
        pos = {}
        for i in order:
            im = sprites[i][1]
            if x + im.width + PAD > width:
                x, y, row_h = PAD, y + row_h + PAD, 0
            pos[i] = (x, y)
            x += im.width + PAD
            row_h = max(row_h, im.height)
        height = y + row_h + PAD
        height = (height + 3) // 4 * 4
        if height > MAX_SIZE:
            continue
        if best is None or width * height < best[0] * best[1]:
            best = (width, height, pos)
    if best is None:
        raise SystemExit("sprites do not fit in one atlas")
    width, height, pos = best
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = {}
    for i, (name, im, border) in enumerate(sprites):
        x, y = pos[i]
        sheet.paste(im, (x, y))
        r = {"x": x, "y": y, "w": im.width, "h": im.height}
        if border:
            r["border"] = list(border)
        rects[name] = r
    return sheet, rects


def clean_transparent(img):
    """Zero the colour of fully transparent pixels: smaller PNGs, and no
    stray colour if a sampler ever reads them unpremultiplied."""
    r, g, b, a = img.split()
    black = Image.new("L", img.size, 0)
    mask = a.point(lambda v: 255 if v == 0 else 0)
    r = Image.composite(black, r, mask)
    g = Image.composite(black, g, mask)
    b = Image.composite(black, b, mask)
    return Image.merge("RGBA", (r, g, b, a))


def write(out_root, address, sprites):
    """Write content/art/<address>.png and .json; returns the PNG path."""
    sheet, rects = pack(sprites)
    sheet = clean_transparent(sheet)
    png = os.path.join(out_root, address + ".png")
    os.makedirs(os.path.dirname(png), exist_ok=True)
    sheet.save(png, optimize=True)
    # one sprite a line: readable, and diffs stay small when art changes
    lines = [f'    {json.dumps(n)}: {json.dumps(r, separators=(", ", ": "))}' for n, r in rects.items()]
    text = ('{ "texture": ' + json.dumps(os.path.basename(png)) + ',\n  "sprites": {\n'
            + ",\n".join(lines) + "\n  }\n}\n")
    json.loads(text)
    with open(os.path.join(out_root, address + ".json"), "w", encoding="utf-8") as fh:
        fh.write(text)
    return png
