#!/usr/bin/env python3
"""Reads and edits the saved state of a game data folder (save.db: one SQLite table of key and
text), to prepare boards for screenshots and windowed runs.

  saved_state.py DIR set KEY VALUE    store a value (and mark the store as a player's)
  saved_state.py DIR free-tile        id of the highest free tile nearest the board's middle
  saved_state.py DIR highlight-pair   show a hint on a free matching pair
  saved_state.py DIR last-pair        leave one free matching pair: a hint away from the win
  saved_state.py DIR stuck            one free matching pair over a stuck rest: a hint away
                                      from the no-moves popup
  saved_state.py DIR blocked-tile     id of a blocked plain tile near the middle
  saved_state.py DIR firework-pair    make a free matching pair fireworks; prints their ids
"""
import json
import sqlite3
import sys

BOARD_KEY = "PlayerData_BoardData"
ON_BOARD, IN_STOCK = 1, 2


def board(con):
    row = con.execute("SELECT value FROM prefs WHERE key = ?", (BOARD_KEY,)).fetchone()
    if not row:
        sys.exit(f"{sys.argv[1]}: no saved board")
    return json.loads(row[0])


def save_board(con, b):
    con.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (BOARD_KEY, json.dumps(b)))


def free_tiles(b):
    return [t for t in b["Tiles"] if t["_location"] == ON_BOARD and t["_isInteractable"] and t["_freezeValue"] == 0
            and t["_tileEffect"] in (-1, 2)]


def matches(a, b):
    if a["_type"] != b["_type"]:
        return False
    return a["_type"] in (5, 6) or a["_value"] == b["_value"]


def plain_pairs(b):
    """Pairs of plain tiles (no effect, not frozen), one per face, faces that match only themselves."""
    faces = {}
    for t in b["Tiles"]:
        if t["_tileEffect"] == -1 and t["_freezeValue"] == 0 and t["_type"] not in (5, 6):
            faces.setdefault((t["_type"], t["_value"]), []).append(t)
    return [group[:2] for group in faces.values() if len(group) >= 2]


def place(b, layout):
    """Keeps only the tiles of layout ((tile, x, y, layer) rows, x and y in 0..4: three by three
    tile places) on the board, in the middle of its grid, and sets their freedom the way the
    rules see it: a tile is free when nothing lies on it and one long side is open."""
    grid = b.get("GridSize") or {}
    dx = max(0, int(round(grid.get("x", 3))) - 3)
    dy = max(0, int(round(grid.get("y", 3))) - 3)
    layout = [(t, x + dx, y + dy, layer) for t, x, y, layer in layout]
    kept = {id(t) for t, *_ in layout}
    for t in b["Tiles"]:
        if id(t) not in kept:
            t["_location"] = IN_STOCK
        t["_isSelected"] = t["_isHighlighted"] = False
    for t, x, y, layer in layout:
        t.update({"_x": x, "_y": y, "_layer": layer, "_location": ON_BOARD, "_isFaceUp": True})

    def near(a, b, dx):
        return abs(a["_x"] + dx - b["_x"]) < 2 and abs(a["_y"] - b["_y"]) < 2

    on = [t for t, *_ in layout]
    for t in on:
        t["_topFree"] = not any(o["_layer"] == t["_layer"] + 1 and near(t, o, 0) for o in on)
        t["_leftFree"] = not any(o is not t and o["_layer"] == t["_layer"] and near(t, o, -2) for o in on)
        t["_rightFree"] = not any(o is not t and o["_layer"] == t["_layer"] and near(t, o, 2) for o in on)
        free = t["_topFree"] and (t["_leftFree"] or t["_rightFree"])
        t["_isInteractable"] = t["_isClickable"] = free
    b["Moves"] = []
    b["WinnableMoves"] = []


def main():
    db, op = sys.argv[1] + "/save.db", sys.argv[2]
    con = sqlite3.connect(db)
    con.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID")
    if op == "set":
        # The marker says the store holds a player's saved state, so the game reads it.
        con.execute("INSERT OR REPLACE INTO prefs VALUES ('usePlayerPrefs', 'true')")
        con.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (sys.argv[3], sys.argv[4]))
    elif op == "free-tile":
        # A selection shows well on the highest free tile near the middle.
        tiles = free_tiles(board(con))
        cx = sum(t["_x"] for t in tiles) / len(tiles)
        cy = sum(t["_y"] for t in tiles) / len(tiles)
        tiles.sort(key=lambda t: (-t["_layer"], abs(t["_x"] - cx) + abs(t["_y"] - cy)))
        print(tiles[0]["_id"])
    elif op == "highlight-pair":
        b = board(con)
        tiles = free_tiles(b)
        pair = next(((a, c) for i, a in enumerate(tiles) for c in tiles[i + 1:] if matches(a, c)), None)
        if pair:
            for t in pair:
                t["_isHighlighted"] = True
            save_board(con, b)
    elif op == "blocked-tile":
        # A covered or boxed-in tile near the middle, for the blocked-tile message.
        b = board(con)
        tiles = [t for t in b["Tiles"] if t["_location"] == ON_BOARD and not t["_isInteractable"]
                 and t["_freezeValue"] == 0 and t["_tileEffect"] == -1]
        if not tiles:
            sys.exit("no blocked tile on the saved board")
        cx = sum(t["_x"] for t in tiles) / len(tiles)
        cy = sum(t["_y"] for t in tiles) / len(tiles)
        tiles.sort(key=lambda t: abs(t["_x"] - cx) + abs(t["_y"] - cy))
        print(tiles[0]["_id"])
    elif op == "firework-pair":
        # A free matching pair becomes a firework pair; prints the two ids to tap.
        b = board(con)
        tiles = free_tiles(b)
        pair = next(((a, c) for i, a in enumerate(tiles) for c in tiles[i + 1:] if matches(a, c)), None)
        if not pair:
            sys.exit("no free matching pair on the saved board")
        for t in pair:
            t.update({"_type": 9, "_value": 1, "_tileEffect": 2})  # the firework face and effect
        save_board(con, b)
        print(pair[0]["_id"], pair[1]["_id"])
    elif op == "last-pair":
        b = board(con)
        pairs = plain_pairs(b)
        if not pairs:
            sys.exit("no matching pair on the saved board")
        (p, q), = pairs[:1]
        place(b, [(p, 0, 2, 1), (q, 4, 2, 1)])
        save_board(con, b)
    elif op == "stuck":
        # Two stacks whose free tops differ from each other and from the tiles they cover,
        # under a free pair that the hint takes.
        b = board(con)
        pairs = plain_pairs(b)
        if len(pairs) < 3:
            sys.exit("fewer than three faces with pairs on the saved board")
        (a1, a2), (b1, b2), (p1, p2) = pairs[:3]
        place(b, [(a1, 0, 0, 1), (b1, 0, 0, 2), (b2, 4, 0, 1), (a2, 4, 0, 2), (p1, 0, 4, 1), (p2, 4, 4, 1)])
        save_board(con, b)
    else:
        sys.exit(f"unknown operation {op}")
    con.commit()


if __name__ == "__main__":
    main()
