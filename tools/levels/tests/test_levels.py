import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import board  # noqa: E402
import build  # noqa: E402
import check  # noqa: E402
import dealsim  # noqa: E402
import fixed  # noqa: E402
import levelstring  # noqa: E402
import rules  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "content"))


class LevelStringTest(unittest.TestCase):
    def test_example_level(self):
        lv = levelstring.parse("10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6")
        self.assertEqual((lv.bucket, lv.number), (1, 3))
        self.assertEqual(lv.seeds, [-1, 512, -1, -1, -1])
        self.assertEqual(lv.faces, [1, 35])
        self.assertEqual(lv.lists, [[0, 1], [2, 3]])
        self.assertEqual(lv.positions, [(0, 0, 1), (2, 0, 1), (4, 0, 1), (6, 0, 1)])
        self.assertEqual(lv.effects, {2: levelstring.EFFECTS["frozen"]})

    def test_codes(self):
        for code, pos, effect in [("1203", (3, 12, 1), None), ("301203", (3, 12, 1), 2)]:
            lv = levelstring.parse(f"10001|-1,-1,-1,-1,-1|||{code};0")
            self.assertEqual(lv.positions[0], pos)
            self.assertEqual(lv.effects.get(0), effect)

    def test_round_trip(self):
        pos = [(0, 0, 1), (2, 0, 1), (1, 0, 2), (3, 0, 2)]
        text = levelstring.level_string(20007, pos, [5, 36], [[0, 3], [1, 2]], {1: "memory"})
        lv = levelstring.parse(text)
        self.assertEqual(lv.positions, pos)
        self.assertEqual(lv.lists, [[0, 3], [1, 2]])
        self.assertEqual(lv.effects, {1: levelstring.EFFECTS["memory"]})

    def test_rejects_what_the_game_would_drop_or_misread(self):
        bad = {
            "": "no field separator",
            "123|-1,-1,-1,-1,-1|||0;2": "not bucket",
            "10001|-1,-1,-1,-1|||0;2": "4 entries",
            "10001|-1,-1,-1,-1,-1|||0;x": "not an integer",
            "10001|-1,-1,-1,-1,-1|||51203;0": "10^4",
            "10001|-1,-1,-1,-1,-1||0;2|": "layer 0 holds tiles",
            "10001|-1,-1,-1,-1,-1|1|0;5||0;2": "names position 5",
            "10001|-1,-1,-1,-1,-1|1;2|0|1;0||0;2": "in match lists",
            "10001|-1,-1,-1,-1,-1|43|0;1||0;2": "not a catalogue face",
            "10001|-1,-1,-1,-1,-1|||0;2\r": "carriage return",
        }
        for line, message in bad.items():
            with self.subTest(line=line):
                with self.assertRaises(levelstring.LevelFormatError) as ctx:
                    levelstring.parse(line)
                self.assertIn(message, str(ctx.exception))


class GeometryTest(unittest.TestCase):
    def test_freedom_rule(self):
        row = board.Geometry([(0, 0, 1), (2, 0, 1), (4, 0, 1)])
        self.assertEqual(row.free_tiles(row.full), [0, 2])
        covered = board.Geometry([(2, 0, 1), (3, 1, 2)])
        self.assertFalse(covered.top_free(0, covered.full))
        beside = board.Geometry([(2, 0, 1), (4, 0, 2)])
        self.assertTrue(beside.top_free(0, beside.full))
        # Side neighbours with rows one unit apart block, two units apart do not.
        for dy, blocked in [(1, True), (-1, True), (2, False)]:
            g = board.Geometry([(0, 10, 1), (2, 10, 1), (4, 10 + dy, 1)])
            self.assertEqual(not g.free(1, g.full), blocked, dy)

    def test_layout_faults(self):
        cases = {
            "overlapping": [(0, 0, 1), (1, 1, 1)],
            "same position": [(0, 0, 1), (0, 0, 1)],
            "not resting": [(0, 0, 1), (2, 0, 1), (4, 0, 2), (8, 0, 2)],
            "odd number": [(0, 0, 1), (2, 0, 1), (4, 0, 1)],
            "layer 0": [(0, 0, 0), (2, 0, 0)],
            "not contiguous": [(0, 0, 1), (2, 0, 1), (0, 0, 3), (2, 0, 3)],
        }
        for expected, positions in cases.items():
            with self.subTest(expected):
                problems = board.layout_problems(positions)
                self.assertTrue(any(expected in p for p in problems), problems)
        sound = [(0, 0, 1), (2, 0, 1), (4, 0, 1), (6, 0, 1), (1, 0, 2), (5, 0, 2)]
        self.assertEqual(board.layout_problems(sound), [])

    def test_phone_rules(self):
        wide = [(x, 0, 1) for x in range(0, 8, 2)]
        self.assertIn("wider than tall", " ".join(rules.layout_problems(wide, playouts=False)))
        lopsided = [(0, 0, 1), (2, 0, 1), (0, 2, 1), (0, 4, 1)]
        self.assertIn("symmetric", " ".join(rules.layout_problems(lopsided, playouts=False)))
        tower = [(0, 0, layer) for layer in range(1, 5)]
        self.assertIn("two free tiles", " ".join(rules.layout_problems(tower)))


class FixedLevelTest(unittest.TestCase):
    def level(self, faces, lists, positions, effects=None):
        return levelstring.parse(levelstring.level_string(1000001, positions, faces, lists,
                                                          effects))

    def test_pair_under_its_partner_cannot_be_won(self):
        lv = self.level([1, 2], [[0, 2], [1, 3]], [(0, 0, 1), (2, 0, 1), (0, 0, 2), (2, 0, 2)])
        self.assertIn("no order of moves clears the level", fixed.fixed_level_problems(lv))

    def test_frozen_last_pair_never_thaws(self):
        pos = [(0, 0, 1), (2, 0, 1), (0, 2, 1), (2, 2, 1)]
        lv = self.level([1, 2], [[0, 1], [2, 3]], pos, {2: "frozen", 3: "frozen"})
        self.assertIn("no order of moves clears the level", fixed.fixed_level_problems(lv))

    def test_four_flowers_can_strand_a_pair(self):
        # A pair stands under a flower and on a flower; taking the two loose flowers
        # first leaves no free match, taking a covering flower first wins.
        pos = [(0, 0, 1), (4, 0, 1), (8, 0, 1), (12, 0, 1), (0, 0, 2), (4, 0, 2)]
        lv = self.level([35, 36, 37, 38, 1], [[1], [2], [3], [4], [0, 5]], pos)
        problems = fixed.fixed_level_problems(lv)
        self.assertTrue(any("can get stuck" in p for p in problems), problems)
        self.assertNotIn("no order of moves clears the level", problems)

    def test_committed_tutorial_levels(self):
        lines = open(os.path.join(CONTENT, "levels", "specific.txt")).read().split("\n")
        levels = {lv.id: lv for lv in map(levelstring.parse, lines)}
        self.assertEqual(fixed.fixed_level_problems(levels["1000002"], "flowers"), [])
        self.assertEqual(fixed.fixed_level_problems(levels["1000003"], "seasons"), [])
        self.assertEqual(fixed.fixed_level_problems(levels["1000004"], "effect_tiles"), [])
        self.assertTrue(fixed.fixed_level_problems(levels["1000001"], "flowers"))


class DealSimTest(unittest.TestCase):
    def test_reference_values(self):
        self.assertEqual(dealsim.SeededRandom(0).internal(), 1559595546)
        cases = [(100, 0, 72), (10, 0, 7), (100, 42, 66), (100, 1, 24), (10, 12345, 0)]
        for n, seed, index in cases:
            self.assertEqual(dealsim.seeded_index(n, seed), index, (n, seed))

    def test_seeded_shuffle_is_the_rotation_of_the_example(self):
        seed = next(s for s in range(1000) if dealsim.seeded_index(3, s) == 1)
        d = dealsim.Deal([(0, 0, 1), (2, 0, 1), (4, 0, 1), (6, 0, 1)])
        d.shuffle_tiles([0, 1, 2], seed)
        self.assertEqual(d.pos[:3], [1, 2, 0])  # A takes 2, B takes 3, C takes 1

    def test_generation_clears_and_repeats(self):
        pos = [(x, y, 1) for y in (0, 2, 4) for x in (0, 2, 4, 6)] + \
              [(x, y, 2) for y in (1, 3) for x in (1, 3, 5)]
        first = dealsim.generate(pos, 1234)
        self.assertIsNotNone(first)
        deal, moves, _ = first
        self.assertEqual(len(moves), len(pos) // 2)
        again = dealsim.generate(pos, 1234)
        self.assertEqual((again[0].pos, again[1]), (deal.pos, moves))


class ContentCheckTest(unittest.TestCase):
    """The checker on copies of the committed content."""

    @classmethod
    def setUpClass(cls):
        cls.built = build.build(build.Inputs())

    def copy(self):
        tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, tmp)
        root = os.path.join(tmp, "content")
        os.makedirs(os.path.join(root, "config"))
        shutil.copytree(os.path.join(CONTENT, "levels"), os.path.join(root, "levels"))
        for rel in build.CONFIG_FILES.values():
            shutil.copy(os.path.join(CONTENT, rel), os.path.join(root, rel))
        return root

    def edit(self, root, rel, change):
        path = os.path.join(root, rel)
        with open(path, "rb") as f:
            text = f.read().decode()
        with open(path, "wb") as f:
            f.write(change(text).encode())

    def test_committed_content_passes(self):
        self.assertEqual(check.check_content(CONTENT, self.built), [])

    def test_generator_is_deterministic(self):
        self.assertEqual(build.build(build.Inputs()).files, self.built.files)

    def test_broken_line_is_named(self):
        root = self.copy()
        rel = "levels/regular/14x16.txt"

        def overlap(text):
            lines = text.split("\n")
            lines[4] = lines[4] + ";1"  # a tile at (1, 0) on the top layer
            return "\n".join(lines)

        self.edit(root, rel, overlap)
        errors = check.check_content(root)
        self.assertTrue(errors)
        self.assertTrue(all(e.startswith(os.path.join(root, rel) + ":5:") for e in errors), errors)

    def test_line_rules(self):
        for change, message in [(lambda t: t + "\n", "empty line"),
                                (lambda t: t.replace("\n", "\r\n", 1), "carriage return"),
                                (lambda t: t.replace("\n", "\n\n", 1), "empty line")]:
            with self.subTest(message):
                root = self.copy()
                self.edit(root, "levels/daily/16x16.txt", change)
                self.assertTrue(any(message in e for e in check.check_content(root)))

    def test_repeated_layout_in_first_hundred_levels(self):
        root = self.copy()

        def repeat(text):
            # Player level 22 plays the layout of level 21.
            doc = json.loads(text)
            first, second = doc["after_onboarding"][:2]
            second["levels"], second["buckets"] = first["levels"], first["buckets"]
            return json.dumps(doc)

        self.edit(root, build.CONFIG_FILES["progression"], repeat)
        errors = check.check_content(root)
        self.assertTrue(any("player levels 21 and 22" in e for e in errors), errors)

    def test_missing_level_and_bucket(self):
        root = self.copy()
        rel = build.CONFIG_FILES["variations"]
        self.edit(root, rel, lambda t: t.replace('"buckets": [600]', '"buckets": [650]', 1))
        errors = check.check_content(root)
        self.assertTrue(any("bucket 650 is not in the bucket table" in e for e in errors), errors)

    def test_empty_bucket(self):
        root = self.copy()
        self.edit(root, "levels/frozen/14x16.txt", lambda t: "")
        errors = check.check_content(root)
        self.assertTrue(any("bucket 500 has no lines" in e for e in errors), errors)


if __name__ == "__main__":
    unittest.main()
