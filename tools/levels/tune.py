"""Choose each shape's position order so that seeds usually get a winnable deal.

The game's generation reshuffles a stuck board with a seeded rotation that keeps matching
tiles next to each other in the position list, so a poor order can leave it stuck more
than 100 times; the level is then dealt without a recorded solution. This tries a set of
orders per shape on sample seeds and writes the best into the shape file's 'order' line.
"""

import os
import re
from multiprocessing import Pool

import dealsim
import inputs

CANDIDATES = 32
TUNE_SEEDS = [s * 4999 + 7 for s in range(32)]


def failures(positions, seeds, adventure):
    return sum(dealsim.generate(positions, s, adventure) is None for s in seeds)


def score(args):
    shape, order, adventure = args
    pos = inputs.order_positions(shape.tiles, order)
    f = failures(pos, TUNE_SEEDS, False)
    if adventure:
        f += failures(pos, TUNE_SEEDS, True)
    return shape.name, order, f


def tune(shapes, adventure_shapes, processes=None):
    jobs = [(s, k, s.name in adventure_shapes) for s in shapes.values() for k in range(CANDIDATES)]
    best = {}
    with Pool(processes or os.cpu_count()) as pool:
        for name, order, f in pool.imap_unordered(score, jobs, chunksize=4):
            cur = best.get(name)
            if cur is None or (f, order) < cur:
                best[name] = (f, order)
    for name, (f, order) in sorted(best.items()):
        write_order(shapes[name].path, order)
    return best


def write_order(path, order):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines = [ln for ln in lines if not re.fullmatch(r"order \d+", ln.strip())]
    at = next(i for i, ln in enumerate(lines) if ln.startswith("name "))
    if order:
        lines.insert(at + 1, f"order {order}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
