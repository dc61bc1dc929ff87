"""Checks of hand-made (fixed-face) levels: can they always be finished?

The game deals the faces of the even match lists to those lists in a random order and
keeps odd lists (pinned tiles) on their own faces. When every dealt face is distinct
and no dealt face can match a pinned one, each even list is a matching class of its
own whatever the deal, so the checks below hold for every deal of the level.

When every matching class has exactly two tiles, taking any legal pair early can only
free tiles and thaw frozen ones sooner, so a level that can be won can never get stuck;
firework bonuses and the tutorials that make extra tiles takeable are then harmless.
Levels with larger classes (four pinned flowers, say) get an exhaustive search of every
reachable position instead.
"""

import board
import rules
from levelstring import EFFECTS, face_type, match_key


def classes_of(level):
    """(classes, kinds, frozen, problems) of a parsed fixed-face level."""
    n = len(level.positions)
    classes = [None] * n
    kinds = [None] * n
    problems = []
    fixed_keys = set()
    dealt_keys = []
    for k, (face, lst) in enumerate(zip(level.faces, level.lists)):
        key = match_key(face)
        special = face_type(face) if face_type(face) in ("flower", "season") else None
        if len(lst) % 2:
            fixed_keys.add(key)
            for i in lst:
                classes[i] = ("face", key)
                kinds[i] = special
        else:
            dealt_keys.append(key)
            for i in lst:
                classes[i] = ("list", k)
    if len(set(dealt_keys)) != len(dealt_keys):
        problems.append("dealt match lists repeat a face (or two flowers/seasons): "
                        "a deal could merge their groups")
    if set(dealt_keys) & fixed_keys:
        problems.append("a dealt face can match a pinned face: a deal could merge their groups")
    frozen = [False] * n
    for i, effect in level.effects.items():
        if effect == EFFECTS["firework"]:
            classes[i] = ("firework",)
            kinds[i] = None
        elif effect == EFFECTS["frozen"]:
            frozen[i] = True
        elif effect in (EFFECTS["target"], EFFECTS["floating"]):
            problems.append("target and floating-item tiles are placed by the game, "
                            "not by hand-made levels")
    sizes = {}
    for c in classes:
        sizes[c] = sizes.get(c, 0) + 1
    for c, size in sizes.items():
        if size % 2:
            problems.append(f"matching class {describe(c, level)} has {size} tiles")
    return classes, kinds, frozen, problems, sizes


def describe(c, level):
    if c[0] == "face":
        return f"'{c[1]}'"
    if c[0] == "list":
        return f"of match list {c[1]}"
    return "of the firework tiles"


def fixed_level_problems(level, tutorial=None, budget=400000):
    classes, kinds, frozen, problems, sizes = classes_of(level)
    if problems:
        return problems
    if not any(len(lst) == 2 for lst in level.lists):
        problems.append("no dealt match list of exactly two tiles (the game's forced "
                        "tiles replace one)")
    forced = all(size == 2 for size in sizes.values())
    has_firework = ("firework",) in sizes
    if has_firework and not forced:
        problems.append("firework tiles need every matching class to have exactly two tiles")
    fb = board.FixedBoard(level.positions, classes, frozen, kinds)
    try:
        if fb.solve(budget=budget) is None:
            return problems + ["no order of moves clears the level"]
        if not forced:
            stuck = fb.dead_end(budget=budget)
            if stuck is not None:
                problems.append(f"play can get stuck: moves {stuck} leave no free pair")
        kind = rules.TUTORIAL_KINDS.get(tutorial)
        if kind:
            if kind not in kinds:
                problems.append(f"tutorial '{tutorial}' needs pinned {kind} tiles")
            else:
                stuck = fb.dead_end(only_kind=kind, budget=budget)
                if stuck is not None:
                    problems.append(f"tutorial '{tutorial}' lets only {kind}s be taken while any "
                                    f"is left, and moves {stuck} get stuck")
    except RuntimeError:
        problems.append("level too large to prove finishable; make every matching class "
                        "two tiles or the level smaller")
    if tutorial == "effect_tiles":
        if not any(frozen):
            problems.append("tutorial 'effect_tiles' needs frozen tiles")
        if not has_firework:
            problems.append("tutorial 'effect_tiles' needs a firework pair")
        if not forced:
            problems.append("tutorial 'effect_tiles' frees extra tiles; every matching class "
                            "needs exactly two tiles")
    return problems
