#!/usr/bin/env python3
"""Level content generator and checker.

  generate.py                 write content/levels and the level records in content/config
  generate.py --check         validate the committed files and that they are up to date
  generate.py --stats         list the shapes with their sizes
  generate.py --tune          choose each shape's position order (slow; rewrites shapes)
  --content DIR               content folder to write or check (default: the repository's)
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import board  # noqa: E402
import build  # noqa: E402
import check  # noqa: E402
import rules  # noqa: E402
from inputs import InputError  # noqa: E402

DEFAULT_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def display(path):
    rel = os.path.relpath(path)
    return path if rel.startswith("..") else rel


def write(content, built):
    levels_root = os.path.join(content, build.LEVELS_DIR)
    # Level files of families and grids that are no longer generated must go.
    for family in rules.FAMILIES:
        folder = os.path.join(levels_root, family)
        for fn in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            rel = f"{build.LEVELS_DIR}/{family}/{fn}"
            if fn.endswith(".txt") and rel not in built.files:
                os.remove(os.path.join(content, rel))
    for rel, text in sorted(built.files.items()):
        path = os.path.join(content, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    count = sum(t.count("\n") + 1 for r, t in built.files.items() if r.endswith(".txt"))
    print(f"wrote {len(built.files)} files, {count} levels, under {display(content)}")


def stats(inp):
    used = {}
    for b in inp.buckets:
        for name, _ in b.shapes:
            used.setdefault(name, []).append(b.id)
    print(f"{'shape':24} {'tiles':>5} {'pairs':>5} {'grid':>6} {'layers':>6} {'upper':>5} "
          f"{'clear%':>6}  buckets")
    for name, s in sorted(inp.shapes.items(), key=lambda kv: len(kv[1].positions)):
        pos = s.positions
        w, h = board.extent(pos)
        top = max(p[2] for p in pos)
        upper = sum(1 for p in pos if p[2] > 1)
        cleared, tries, _ = board.pairing_playouts(pos, tries=50, seed=3, stop_early=False)
        problems = rules.layout_problems(pos, playouts=False)
        note = ("  !! " + problems[0]) if problems else ""
        print(f"{name:24} {len(pos):5} {len(pos) // 2:5} {w:>3}x{h:<3} {top:6} {upper:5} "
              f"{100 * cleared // tries:5}%  {','.join(map(str, used.get(name, [])))}{note}")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--check", action="store_true", help="validate the content files")
    ap.add_argument("--stats", action="store_true", help="list shapes with their sizes")
    ap.add_argument("--tune", nargs="*", metavar="SHAPE",
                    help="choose the position orders of these shapes (all when none named)")
    ap.add_argument("--content", default=DEFAULT_CONTENT, help="content folder")
    args = ap.parse_args(argv)
    try:
        inp = build.Inputs()
        if args.stats:
            stats(inp)
            return 0
        if args.tune is not None:
            import tune
            adventure = {name for b in inp.buckets if rules.family_of(b.id).startswith("adventure")
                         for name, _ in b.shapes}
            unknown = [n for n in args.tune if n not in inp.shapes]
            if unknown:
                print(f"error: unknown shapes {', '.join(unknown)}", file=sys.stderr)
                return 2
            chosen = {n: s for n, s in inp.shapes.items() if not args.tune or n in args.tune}
            best = tune.tune(chosen, adventure)
            worst = sorted(best.items(), key=lambda kv: -kv[1][0])[:10]
            print("orders written; most failures on the tuning seeds:",
                  ", ".join(f"{n} {f}" for n, (f, _) in worst))
            return 0
        built = build.build(inp)
    except InputError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    if not args.check:
        write(args.content, built)
        return 0
    errors = check.check_content(args.content, built)
    for e in errors:
        print(display(e.split(":", 1)[0]) + ":" + e.split(":", 1)[1], file=sys.stderr)
    if errors:
        print(f"check failed: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print("check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
