#!/usr/bin/env python3
"""Writes the shipped levels (assets/levels/NNN.txt) from the designs in tools/levels/designs.py.

A design is a 9-row, 12-column picture of the playing area (columns 1-12, rows 1-9 of the grid)
plus the goals, the limit and the colours. Characters of the picture:

    .  no cell                       o  plain cell (random token)
    e  plain cell, empty at start    n  plain cell that never spawns
    G  gate       R  rock            M  metal           I  imp
    c  chained token                 i  iced token
    g  gold tile under a token       j  gold tile under ice      x  gold tile under a chain
    B  big rock centre (its eight neighbours must be plain cells; they become the rock's pieces)
    H  big rock centre holding the design's `place` item
    p  the design's `place` item, free
    K  key 1    L  lock 1    k  key 2    l  lock 2
    1  plain cell hidden until lock 1 opens    2  the same for lock 2
       (`hide`, a second picture of the same size, hides any cell: 1 or 2 there, . elsewhere)
    *  bottle power-up   +  fire orb power-up   |  column rockets   -  row rockets

Goals are words: `gate`, `rock`, `chain`, `ice`, `metal`, `gold` (each alone: as many as the picture
holds; with `:N` that many), `imp:N`, `t1:N` .. `t6:N` (tokens of a colour), and ingredients
`mushroom:N`, `feather:N`, `egg:N`, `scroll:N`, `mandrake:N`, `chest:N`, `hammer:N` .. (N still to
come down from the spawn cells; items drawn on the picture are added by the game itself).

  tools/make_levels.py            write every level
  tools/make_levels.py --check    write nothing; fail when a written file differs from its design
  tools/make_levels.py --list     one line per level: number, mode, limit, goals, what it brings
  --designs FILE                  read the designs from FILE instead of tools/levels/designs.py
"""
import argparse
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS, COLS = 9, 12

ITEM_NAMES = {
    "mushroom": "item_mushroom", "feather": "item_feather", "egg": "item_egg", "scroll": "item_scroll",
    "mandrake": "item_mandrake", "chest": "chest_closed", "hammer": "powerup_hammer",
    "wand": "powerup_wand", "lightning": "powerup_lightning", "whirlwind": "powerup_whirlwind",
}
BOARD_GOALS = {"gold": "GoldTile", "gate": "Gate", "chain": "Chain", "ice": "Ice", "rock": "Rock",
               "imp": "Imp", "metal": "Metal"}
GOAL_ORDER = ["GoldTile", "Token1", "Token2", "Token3", "Token4", "Token5", "Gate", "Chain", "Ice", "Rock",
              "Imp", "Metal"]

# TipoToken numbers of the file format.
PLAIN, ROCK, GATE, IMP, ITEM, KEY1, KEY2, LOCK1, LOCK2 = 0, 2, 3, 4, 5, 6, 7, 10, 11
PU01, PU02, PU03A, PU03B, METAL = 14, 15, 16, 17, 32
CHAIN, ICE, BIGROCK = 1, 2, 3

# char -> (TipoToken, PresoPattern, gold, lock group, empty at start, no spawn, placed item)
CELLS = {
    "o": (PLAIN, 0, 0, 0, False, False, False), "e": (PLAIN, 0, 0, 0, True, False, False),
    "n": (PLAIN, 0, 0, 0, False, True, False),
    "G": (GATE, 0, 0, 0, False, False, False), "R": (ROCK, 0, 0, 0, False, False, False),
    "M": (METAL, 0, 0, 0, False, False, False), "I": (IMP, 0, 0, 0, False, False, False),
    "c": (PLAIN, CHAIN, 0, 0, False, False, False), "i": (PLAIN, ICE, 0, 0, False, False, False),
    "g": (PLAIN, 0, 1, 0, False, False, False), "j": (PLAIN, ICE, 1, 0, False, False, False),
    "x": (PLAIN, CHAIN, 1, 0, False, False, False),
    "B": (PLAIN, BIGROCK, 0, 0, False, False, False), "H": (ITEM, BIGROCK, 0, 0, False, False, True),
    "p": (ITEM, 0, 0, 0, False, False, True),
    "K": (KEY1, 0, 0, 0, False, False, False), "L": (LOCK1, 0, 0, 0, False, False, False),
    "k": (KEY2, 0, 0, 0, False, False, False), "l": (LOCK2, 0, 0, 0, False, False, False),
    "1": (PLAIN, 0, 0, 1, False, False, False), "2": (PLAIN, 0, 0, 2, False, False, False),
    "*": (PU01, 0, 0, 0, False, False, False), "+": (PU02, 0, 0, 0, False, False, False),
    "|": (PU03A, 0, 0, 0, False, False, False), "-": (PU03B, 0, 0, 0, False, False, False),
}

# What a level may bring first, and how to see it in a design.
FEATURES = {
    "gates": lambda d: "G" in d.grid, "keys": lambda d: "K" in d.grid, "colours": lambda d: d.has_colour_goal(),
    "big rocks": lambda d: "B" in d.grid or "H" in d.grid, "ingredients": lambda d: d.spawns_ingredients(),
    "chains": lambda d: any(ch in d.grid for ch in "cx"), "gold": lambda d: any(ch in d.grid for ch in "gjx"),
    "clock": lambda d: d.time is not None, "power-ups": lambda d: any(ch in d.grid for ch in "*+|-"),
    "rocks": lambda d: "R" in d.grid, "imps": lambda d: "I" in d.grid, "two keys": lambda d: "k" in d.grid,
    "ice": lambda d: any(ch in d.grid for ch in "ij"), "metal": lambda d: "M" in d.grid,
}
# The helps of the tutorial explain these pieces on these levels: the level must be the first to hold it.
TAUGHT = {"gates": 1, "keys": 2, "big rocks": 4, "chains": 6, "rocks": 14, "ice": 31, "metal": 50}


MIN_MOVES = 10


class DesignError(Exception):
    pass


class Level:
    def __init__(self, number, grid, goals, moves=None, time=None, colours=5, place="", bg=None,
                 max_items=4, hide=None):
        self.number = number
        self.rows = [r for r in grid.strip("\n").split("\n")]
        self.rows = [r.strip() for r in self.rows]
        self.grid = "".join(self.rows)
        self.goals = goals.split()
        self.moves, self.time = moves, time
        self.colours, self.place = colours, place
        self.bg = bg if bg is not None else (number - 1) % 6 + 1
        self.max_items = max_items
        self.hide = "".join(r.strip() for r in hide.strip("\n").split("\n")) if hide else "." * (ROWS * COLS)

    def fail(self, why):
        raise DesignError("level %d: %s" % (self.number, why))

    def at(self, c, r):
        if 1 <= c <= COLS and 1 <= r <= ROWS:
            return self.rows[r - 1][c - 1]
        return "."

    def has_colour_goal(self):
        return any(g.startswith("t") and g[1:2].isdigit() for g in self.goals)

    def spawns_ingredients(self):
        return any(g.partition(":")[0] in ITEM_NAMES and g.partition(":")[0] != "chest" and int(g.partition(":")[2] or 0) > 0
                   for g in self.goals)

    def shape(self):
        return "".join("." if ch == "." else "#" for ch in self.grid)

    def build(self):
        if len(self.rows) != ROWS or any(len(r) != COLS for r in self.rows):
            self.fail("the picture must be %d rows of %d characters" % (ROWS, COLS))
        if (self.moves is None) == (self.time is None):
            self.fail("give either moves or time")
        if not 3 <= self.colours <= 6:
            self.fail("3 to 6 colours")
        # Fewer moves than that read as unfair: a hard level asks for more, not for less room.
        if self.moves is not None and self.moves < MIN_MOVES:
            self.fail("%d moves; a level gives at least %d" % (self.moves, MIN_MOVES))
        pieces = set()
        for r in range(1, ROWS + 1):
            for c in range(1, COLS + 1):
                ch = self.at(c, r)
                if ch != "." and ch not in CELLS:
                    self.fail("unknown character %r at column %d, row %d" % (ch, c, r))
                if ch in "BH":
                    for dc in (-1, 0, 1):
                        for dr in (-1, 0, 1):
                            if (dc or dr) and self.at(c + dc, r + dr) != "o":
                                self.fail("the big rock at (%d, %d) needs plain cells around it" % (c, r))
                            if (dc or dr):
                                if (c + dc, r + dr) in pieces:
                                    self.fail("big rocks at (%d, %d) overlap" % (c, r))
                                pieces.add((c + dc, r + dr))
        if len(self.hide) != ROWS * COLS:
            self.fail("the hidden picture must be %d rows of %d characters" % (ROWS, COLS))
        hidden = self.grid + self.hide
        for key, lock, group in (("K", "L", "1"), ("k", "l", "2")):
            n_key, n_lock = self.grid.count(key), self.grid.count(lock)
            if n_key != n_lock or n_key > 1:
                self.fail("key %s needs exactly one lock" % group)
            if n_key and group not in hidden:
                self.fail("lock %s opens no hidden cells" % group)
            if not n_key and group in hidden:
                self.fail("hidden cells of group %s but no key" % group)
        # New tokens enter at the top cell of each column: a fixed piece there would stop the column
        # from ever refilling.
        for c in range(1, COLS + 1):
            top = next((self.at(c, r) for r in range(1, ROWS + 1) if self.at(c, r) != "."), ".")
            if top not in ".ogenpKk12":
                self.fail("column %d starts with %r: its top cell must let new tokens in" % (c, top))
        if any(ch in self.grid for ch in "pH") and not self.place:
            self.fail("an item is drawn but `place` names none")

        tabs = []
        for c in range(1, COLS + 1):
            for r in range(1, ROWS + 1):
                ch = self.at(c, r)
                if ch == ".":
                    continue
                tipo, preso, gold, locked, empty, nospawn, item = CELLS[ch]
                if self.hide[(r - 1) * COLS + c - 1] in "12":
                    locked = int(self.hide[(r - 1) * COLS + c - 1])
                tabs.append({"Coluna": c, "EmptyAtStart": empty, "Linha": r, "NoSpawn": nospawn,
                             "PresoPattern": preso, "TipoToken": tipo,
                             "Token": ITEM_NAMES.get(self.place, self.place) if item else "",
                             "TokenSpecial": gold, "TokenSpecial2": 0, "Locked": locked, "TokenFixo": False})

        objectives = {k: {"Qtde": 0, "spriteId": ""} for k in GOAL_ORDER}
        items = []
        colour_slot = 1
        counts = {"gold": sum(self.grid.count(ch) for ch in "gjx"), "gate": self.grid.count("G"),
                  "chain": sum(self.grid.count(ch) for ch in "cx"), "ice": sum(self.grid.count(ch) for ch in "ij"),
                  "rock": self.grid.count("R"), "imp": self.grid.count("I"), "metal": self.grid.count("M")}
        for goal in self.goals:
            name, _, qty = goal.partition(":")
            if name in BOARD_GOALS:
                n = int(qty) if qty else counts[name]
                if n <= 0:
                    self.fail("goal %s but none on the board" % name)
                if name != "imp" and n > counts[name]:
                    self.fail("goal %s:%d but only %d on the board" % (name, n, counts[name]))
                objectives[BOARD_GOALS[name]]["Qtde"] = n
            elif name[:1] == "t" and name[1:].isdigit():
                colour = int(name[1:])
                if colour > self.colours:
                    self.fail("colour %d is not among the %d of the level" % (colour, self.colours))
                if colour_slot > 5:
                    self.fail("at most five colour goals")
                objectives["Token%d" % colour_slot] = {"Qtde": int(qty), "spriteId": "token%d" % colour}
                colour_slot += 1
            elif name in ITEM_NAMES:
                items.append({"Item": ITEM_NAMES[name], "Qtde": int(qty or 0)})
            else:
                self.fail("unknown goal %r" % goal)
        self.check_locks_matter(objectives)
        if self.place and not any(i["Item"] == ITEM_NAMES.get(self.place, self.place) for i in items):
            self.fail("the drawn item %s has no goal" % self.place)

        info = {
            "AvailableTokens": ["token%d" % i for i in range(1, self.colours + 1)], "Background": self.bg,
            "Level": self.number, "Offsetx": 0, "Offsety": 0, "TabHeight": 75, "TabWidth": 75,
            "TotalColunas": 14, "TotalLinhas": 11, "TotalMovimentos": 0,
            "MovementsLimit": self.moves if self.moves is not None else 0,
            "TimeLimit": self.time if self.time is not None else 120,
            "LevelGold": 250, "MaxLevelItems": self.max_items, "TotalGold": counts["gold"],
            "TotalMetal": counts["metal"], "TotalChain": counts["chain"], "TotalIce": counts["ice"],
            "TotalGate": counts["gate"], "TotalImp": counts["imp"], "TotalRock": counts["rock"],
            "TotalLevelItems": sum(self.grid.count(ch) for ch in "pH"),
            "TotalObjectivesNoLevelItem": sum(1 for v in objectives.values() if v["Qtde"] > 0),
        }
        root = {"BoardGameMode": 0 if self.moves is not None else 1, "BoardTabs": tabs,
                "Configuration": {"FadeOutSpeed": 5, "QuedaSpeed": 400}, "Info": info,
                "Objetives": objectives, "LevelItems": {"Items": items}}
        if info["TotalObjectivesNoLevelItem"] == 0 and not items:
            self.fail("a level without goals is won at once")
        return json.dumps(root, separators=(",", ":"), ensure_ascii=False)

    def check_locks_matter(self, objectives):
        """A level with a lock needs a goal piece behind it: a key nobody has to bring down is decor."""
        if not any(ch in self.grid for ch in "Ll"):
            return
        seen = {"gold": "gjx", "gate": "G", "chain": "cx", "ice": "ij", "rock": "R", "metal": "M"}
        for name, chars in seen.items():
            shown = sum(1 for ch, h in zip(self.grid, self.hide) if ch in chars and h not in "12")
            if objectives[BOARD_GOALS[name]]["Qtde"] > shown:
                return
        self.fail("its goals can be met without opening a lock: put goal pieces behind it")

    def features(self):
        return {name for name, test in FEATURES.items() if test(self)}


def check_order(levels):
    """Each piece first comes on a level of its own; the taught ones on the level whose help explains them."""
    seen = set()
    for lv in levels:
        new = lv.features() - seen
        allowed = 2 if lv.number == 1 else 1
        if len(new) > allowed:
            lv.fail("brings %s at once; introduce them one level at a time" % ", ".join(sorted(new)))
        for f in new:
            if f in TAUGHT and TAUGHT[f] != lv.number:
                lv.fail("holds %s first, but the help explaining them is on level %d" % (f, TAUGHT[f]))
        seen |= new
    for f, n in TAUGHT.items():
        if f not in seen and n <= len(levels):
            raise DesignError("no level holds %s (taught on level %d)" % (f, n))


def check_unique(levels):
    shapes, layouts = {}, {}
    for lv in levels:
        if lv.shape() in shapes:
            lv.fail("has the board shape of level %d" % shapes[lv.shape()])
        if lv.grid in layouts:
            lv.fail("has the layout of level %d" % layouts[lv.grid])
        shapes[lv.shape()] = layouts[lv.grid] = lv.number


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "assets", "levels"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--designs", default=os.path.join(HERE, "levels", "designs.py"))
    args = ap.parse_args()
    loader_spec = importlib.util.spec_from_file_location("designs", args.designs)
    designs = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(designs)
    levels = [Level(n, **d) for n, d in designs.LEVELS]
    numbers = [lv.number for lv in levels]
    try:
        if numbers != list(range(1, len(levels) + 1)):
            raise DesignError("levels must run 1, 2, 3 ... in order")
        texts = {lv.number: lv.build() for lv in levels}
        check_unique(levels)
        check_order(levels)
    except DesignError as e:
        print("make_levels: %s" % e, file=sys.stderr)
        return 1
    if args.list:
        seen = set()
        for lv in levels:
            new = sorted(lv.features() - seen)
            seen |= lv.features()
            limit = "%d moves" % lv.moves if lv.moves is not None else "%d s" % lv.time
            print("%03d  %-9s %d colours  %-40s %s" % (lv.number, limit, lv.colours, " ".join(lv.goals),
                                                     ("new: " + ", ".join(new)) if new else ""))
        return 0
    stale = []
    for n, text in texts.items():
        path = os.path.join(args.out, "%03d.txt" % n)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    if stale:
        names = [os.path.basename(p) for p in stale]
        print("make_levels: %d file(s) out of date with the designs: %s%s" % (
            len(names), " ".join(names[:10]), " ..." if len(names) > 10 else ""), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
