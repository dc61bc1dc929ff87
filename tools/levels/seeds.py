#!/usr/bin/env python3
"""Seeds for the generated levels, picked by the difficulty simulator.

  seeds.py run [--shards N] [--parallel P] [--count C] [--depth D] [--random-seed R]
      runs `mahjong-tool find-seeds --catalogue --difficulty all` in N shards, P at a time,
      each into out/seeds/shard-K-of-N.txt; shards already written are not run again, so
      an interrupted run goes on where it stopped
  seeds.py import FILE...
      reads find-seeds output and merges it into seeds.txt (later files win)
  seeds.py verify [--parallel P]
      rates every seed of seeds.txt again with `mahjong-tool review` (on the content the tool
      reads, so run generate.py first) and drops those that no longer rate in their band
  seeds.py missing
      lists the levels and difficulties that have no seed in seeds.txt

seeds.txt keeps, per level id, the fingerprint of its layout and the seed of each
difficulty whose rating fell in that difficulty's band (-1 where the search found none).
generate.py writes them into the level strings; a level whose layout changed since its
seeds were picked gets -1 again, with a warning.
"""

import argparse
import os
import re
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SEEDS_FILE = os.path.join(HERE, "seeds.txt")
DEFAULT_TOOL = os.path.join(ROOT, "build", "apps", "tool", "mahjong-tool")
DEFAULT_OUT = os.path.join(ROOT, "out", "seeds")
DIFFICULTIES = ["VeryEasy", "Easy", "Medium", "Hard", "VeryHard"]


def band(percent):
    """The difficulty index a winnable percent rates as, or None (the simulator's bands)."""
    if percent == 100:
        return 0
    if 85 <= percent <= 95:
        return 1
    if 50 <= percent <= 70:
        return 2
    if 15 <= percent <= 30:
        return 3
    if 2 <= percent <= 10:
        return 4
    return None


def fingerprint(level_line):
    """CRC-32 of a level string without its id and seeds: the layout the seeds were rated on."""
    fields = level_line.strip().split("|")
    return f"{zlib.crc32('|'.join(fields[2:]).encode('ascii')):08x}"


class Entry:
    def __init__(self, level_id, print_, seeds, percents):
        self.id = level_id
        self.fingerprint = print_
        self.seeds = seeds        # five ints, -1 = none
        self.percents = percents  # five ints or None

    def line(self):
        seeds = " ".join(f"{s:>5}" for s in self.seeds)
        percents = " ".join(f"{p:>3}" if p is not None else "  -" for p in self.percents)
        return f"{self.id:<8} {self.fingerprint} {seeds}   # {percents}"


def read_seeds(path=SEEDS_FILE):
    """level id -> Entry; raises ValueError with the line number on a malformed line."""
    entries = {}
    if not os.path.exists(path):
        return entries
    with open(path, encoding="ascii") as f:
        for n, raw in enumerate(f, start=1):
            text = raw.split("#", 1)
            body = text[0].split()
            if not body:
                continue
            if len(body) != 7 or not re.fullmatch(r"[0-9a-f]{8}", body[1]):
                raise ValueError(f"{path}:{n}: expected 'ID FINGERPRINT S0 S1 S2 S3 S4'")
            try:
                level_id = int(body[0])
                seeds = [int(s) for s in body[2:]]
            except ValueError:
                raise ValueError(f"{path}:{n}: ids and seeds are integers") from None
            if any(s < -1 for s in seeds):
                raise ValueError(f"{path}:{n}: a seed is -1 or more")
            percents = [None] * 5
            if len(text) > 1:
                for i, p in enumerate(text[1].split()[:5]):
                    percents[i] = int(p) if p.isdigit() else None
            entries[level_id] = Entry(level_id, body[1], seeds, percents)
    return entries


HEADER = """\
# Seeds of the generated levels, one line per level:
#   ID  LAYOUT-FINGERPRINT  VeryEasy Easy Medium Hard VeryHard   # their winnable percents
# Picked by the difficulty simulator and merged in by `tools/levels/seeds.py import`; a
# seed is kept only when its rating falls in its difficulty's band, else -1 (the game then
# draws one). generate.py writes them into the level strings. Made with:
"""


def write_seeds(entries, runs, path=SEEDS_FILE):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(HEADER)
        for r in runs:
            f.write(f"#   {r}\n")
        for level_id in sorted(entries):
            f.write(entries[level_id].line() + "\n")


def read_runs(path=SEEDS_FILE):
    runs = []
    if os.path.exists(path):
        with open(path, encoding="ascii") as f:
            for raw in f:
                if raw.startswith("#   ") and "mahjong-tool" in raw:
                    runs.append(raw[4:].rstrip("\n"))
    return runs


BLOCK = re.compile(r"^(\d+)\|((?:-?\d+,){5})$")
SEED_LINE = re.compile(r"^\t(-?\d+) \t\((\d+)%\)$")


def parse_output(text):
    """find-seeds output of the all-difficulties search -> [(id, seeds, {seed: percent})]."""
    results = []
    current = None
    for line in text.split("\n"):
        m = BLOCK.match(line)
        if m:
            current = (int(m.group(1)), [int(s) for s in m.group(2).rstrip(",").split(",")], {})
            results.append(current)
            continue
        m = SEED_LINE.match(line)
        if m and current is not None:
            current[2].setdefault(int(m.group(1)), int(m.group(2)))
    return results


def content_lines(content):
    """level id -> level string of every level file of the content folder."""
    lines = {}
    levels = os.path.join(content, "levels")
    for family in sorted(os.listdir(levels)):
        folder = os.path.join(levels, family)
        if not os.path.isdir(folder):
            continue
        for fn in sorted(os.listdir(folder)):
            if fn.endswith(".txt"):
                with open(os.path.join(folder, fn), encoding="ascii") as f:
                    for line in f.read().split("\n"):
                        if "|" in line:
                            lines[int(line.split("|", 1)[0])] = line
    return lines


def import_outputs(paths, content):
    entries = read_seeds()
    runs = read_runs()
    lines = content_lines(content)
    for path in paths:
        with open(path, encoding="ascii") as f:
            text = f.read()
        for m in re.finditer(r"^# run: (.*)$", text, re.M):
            if m.group(1) not in runs:
                runs.append(m.group(1))
        for level_id, seeds, percents in parse_output(text):
            if level_id not in lines:
                print(f"warning: level {level_id} is not in {content}; skipped", file=sys.stderr)
                continue
            kept = []
            rated = []
            for d, s in enumerate(seeds):
                p = percents.get(s)
                in_band = s >= 0 and p is not None and band(p) == d
                kept.append(s if in_band else -1)
                rated.append(p if in_band else None)
            entries[level_id] = Entry(level_id, fingerprint(lines[level_id]), kept, rated)
    write_seeds(entries, runs)
    print(f"{len(entries)} levels in {os.path.relpath(SEEDS_FILE)}")
    report_missing(entries)


def report_missing(entries):
    for d, name in enumerate(DIFFICULTIES):
        missing = [e.id for e in sorted(entries.values(), key=lambda e: e.id) if e.seeds[d] < 0]
        print(f"{name}: {len(entries) - len(missing)} with a seed, {len(missing)} without"
              + (f": {' '.join(map(str, missing))}" if missing else ""))


def run(args):
    os.makedirs(args.out, exist_ok=True)
    command = [args.tool, "find-seeds", "--catalogue", "--difficulty", "all", "--count", str(args.count),
               "--depth", str(args.depth), "--random-seed", str(args.random_seed), "--jobs", "1"]
    described = " ".join(["mahjong-tool"] + command[1:])
    if args.content:
        command += ["--content", args.content]

    def shard(k):
        final = os.path.join(args.out, f"shard-{k}-of-{args.shards}.txt")
        if os.path.exists(final):
            return k, "done before"
        part = final + ".part"
        with open(part, "w", encoding="ascii") as f:
            f.write(f"# run: {described} --shard K/{args.shards}\n")
            f.flush()
            status = subprocess.run(command + ["--shard", f"{k}/{args.shards}"], stdout=f).returncode
        if status != 0:
            return k, f"exit status {status}; run again to redo it"
        os.replace(part, final)
        return k, "written"

    with ThreadPoolExecutor(max_workers=args.parallel) as pool:
        for k, what in pool.map(shard, range(1, args.shards + 1)):
            print(f"shard {k}/{args.shards}: {what}", flush=True)
    print(f"then: python3 tools/levels/seeds.py import {os.path.relpath(args.out)}/shard-*-of-{args.shards}.txt")


REVIEWED = re.compile(r"\d+x\d+ - (\d+) \(\d+ pairs\)\t\t(-?\d+)\t\t(\d+)%")


def verify(args):
    entries = read_seeds()
    runs = read_runs()

    def review(d):
        command = [args.tool, "review", "--catalogue", "--difficulty", DIFFICULTIES[d], "--depth",
                   str(args.depth), "--random-seed", str(args.random_seed), "--jobs", "2"]
        return d, subprocess.run(command, capture_output=True, text=True, check=True).stdout

    dropped = 0
    with ThreadPoolExecutor(max_workers=args.parallel) as pool:
        for d, out in pool.map(review, range(len(DIFFICULTIES))):
            for m in REVIEWED.finditer(out):
                e = entries.get(int(m.group(1)))
                if e and e.seeds[d] == int(m.group(2)):
                    print(f"level {e.id} {DIFFICULTIES[d]}: seed {e.seeds[d]} rates {m.group(3)}%; dropped")
                    e.seeds[d] = -1
                    e.percents[d] = None
                    dropped += 1
    write_seeds(entries, runs)
    print(f"{dropped} seeds dropped")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run", help="search the seeds of the whole catalogue")
    r.add_argument("--tool", default=DEFAULT_TOOL)
    r.add_argument("--shards", type=int, default=32)
    r.add_argument("--parallel", type=int, default=8)
    r.add_argument("--count", type=int, default=2000)
    r.add_argument("--depth", type=int, default=100)
    r.add_argument("--random-seed", type=int, default=1)
    r.add_argument("--out", default=DEFAULT_OUT)
    r.add_argument("--content", help="content folder the tool reads (default: the one it was built with)")
    i = sub.add_parser("import", help="merge find-seeds output into seeds.txt")
    i.add_argument("files", nargs="+")
    i.add_argument("--content", default=os.path.join(ROOT, "content"))
    v = sub.add_parser("verify", help="drop the seeds of seeds.txt that no longer rate in their band")
    v.add_argument("--tool", default=DEFAULT_TOOL)
    v.add_argument("--parallel", type=int, default=5)
    v.add_argument("--depth", type=int, default=100)
    v.add_argument("--random-seed", type=int, default=1)
    sub.add_parser("missing", help="list levels without a seed per difficulty")
    args = ap.parse_args(argv)
    if args.command == "run":
        run(args)
    elif args.command == "import":
        import_outputs(args.files, args.content)
    elif args.command == "verify":
        verify(args)
    else:
        report_missing(read_seeds())
    return 0


if __name__ == "__main__":
    sys.exit(main())
