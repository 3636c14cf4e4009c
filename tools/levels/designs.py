"""The designs of the shipped levels, read by tools/make_levels.py (its docstring has the legend).

Each level: its picture (9 rows of 12), goals, `moves` or `time` (seconds), `colours` (3-6), and the
item drawn as `p`/`H` (`place`). Comments say each level's idea. Limits and goal counts are tuned with
the bot (docs/data.md, "Levels").
"""

LEVELS = []


# Pieces a lock's room may hold behind it: obstacles and gold, never keys, locks or power-ups.
ROOM_PIECES = "GRMIcixjg"


def hide_rooms(grid, hide=None):
    """The hidden picture with every piece drawn inside a lock's room hidden with the room.

    A room is the smallest box round a group's hidden cells (`1` or `2` in either picture); a piece
    drawn there is behind the lock, so opening it is part of winning when the goals need that piece.
    """
    rows = [r.strip() for r in grid.strip("\n").split("\n")]
    marks = [r.strip() for r in hide.strip("\n").split("\n")] if hide else ["." * len(r) for r in rows]
    out = [list(r) for r in marks]
    for group in "12":
        cells = [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row)
                 if ch == group or marks[r][c] == group]
        if not cells:
            continue
        r0, r1 = min(r for r, _ in cells), max(r for r, _ in cells)
        c0, c1 = min(c for _, c in cells), max(c for _, c in cells)
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                if rows[r][c] in ROOM_PIECES and out[r][c] == ".":
                    out[r][c] = group
    return "\n" + "\n".join("".join(r) for r in out) + "\n"


def L(n, grid, goals, **kw):
    if any(ch in grid for ch in "12"):
        kw["hide"] = hide_rooms(grid, kw.get("hide"))
    LEVELS.append((n, dict(grid=grid, goals=goals, **kw)))


# 1: a small square, three gates and a chest to bring down.
L(1, """
............
............
..oooooooo..
..oooooooo..
..oGooooGo..
..oooopooo..
..ooooGooo..
..oooooooo..
............
""", "gate chest", place="chest", colours=4, moves=10)

# 2: two gates in the open; the key drops down its column and opens the corner with three more.
L(2, """
.oooooooooo.
oooooooooooo
ooGooooooooo
ooooooooGooo
ooooooL11111
oooooK111G11
.ooooo11G111
..oooo1111G.
...ooo111...
""", "gate", colours=4, moves=13, hide="""
............
............
............
............
............
.........1..
........1...
..........1.
............
""")

# 3: a wide bowl; clear stars.
L(3, """
oooooooooooo
oooooooooooo
.oooooooooo.
.oooooooooo.
..oooooooo..
..oooooooo..
...oooooo...
...oooooo...
....oooo....
""", "t2:22", moves=10)

# 4: the big rock keeps a hammer; break it open and bring the hammer down.
L(4, """
............
...oooooo...
..oooooooo..
..oooooooo..
..oooooooo..
..oooHoooo..
..oooooooo..
..oooooooo..
...oooooo...
""", "hammer", place="hammer", colours=4, moves=16)

# 5: two towers; mushrooms come down them.
L(5, """
............
............
ooooo..ooooo
ooooo..ooooo
ooooo..ooooo
oooooooooooo
oooooooooooo
.oooooooooo.
..oooooooo..
""", "mushroom:1", colours=4, moves=11)

# 6: chains in a ring round the middle.
L(6, """
..oooooooo..
.oooooooooo.
oooccccccooo
ooocooooocoo
ooocooooocoo
oooccccccooo
.oooooooooo.
..oooooooo..
............
""", "chain:12", moves=19)

# 7: gold tiles under a cross.
L(7, """
....oooo....
....oggo....
....oggo....
oooooggooooo
oggggggggggo
oooooggooooo
....oggo....
....oggo....
....oooo....
""", "gold:20", moves=10)

# 8: the clock: flames against time on an hourglass.
L(8, """
oooooooooooo
.oooooooooo.
..oooooooo..
...oooooo...
....oooo....
...oooooo...
..oooooooo..
.oooooooooo.
oooooooooooo
""", "t5:30", time=35)

# 9: bottles on the board: fire them to clear moons.
L(9, """
............
.oooo..oooo.
.oooo..oooo.
.oo*o..o*oo.
.oooooooooo.
.oooooooooo.
.oooo++oooo.
.oooooooooo.
............
""", "t1:28", moves=11)

# 10: gates behind chains, and leaves.
L(10, """
oooooooooooo
oooooooooooo
ooGooooooGoo
occcooooccco
oooooooooooo
oooooooooooo
ooooGooGoooo
..oooooooo..
....oooo....
""", "gate:3 chain:5 t4:11", moves=10)

# 11: gold in two pools beside a key that opens a third.
L(11, """
oooooooooooo
oooooooooooo
oooooKoooooo
oggooooooggo
oggooooooggo
oooooooooooo
ooooL1111ooo
oooo1gg11ooo
oooo11111ooo
""", "gold:10", moves=25)

# 12: feathers fall through a funnel of gates.
L(12, """
oooooooooooo
oooooooooooo
Gooooooooooo
.Gooooooooo.
..Goooooooo.
...Gooooooo.
....oooooo..
....oooooo..
....oooooo..
""", "feather:1 gate:1", moves=18)

# 13: gold under chains on a diamond.
L(13, """
.....oo.....
....oooo....
...oxxxxo...
..ooxooxoo..
.oooxooxooo.
..ooxxxxoo..
...oooooo...
....oooo....
.....oo.....
""", "gold chain", moves=22)

# 14: rocks: a wall across the board.
L(14, """
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oRRooRRooRRo
oooooooooooo
oooooooooooo
oooooooooooo
............
""", "rock", moves=10)

# 15: against the clock, rocks in the corners and potions.
L(15, """
oooooooooooo
RRRooooooRRR
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
RRooooooooRR
.RRooooooRR.
""", "rock:10 t3:14", time=36)

# 16: a breather: a round board, moons and stars.
L(16, """
....oooo....
..oooooooo..
.oooooooooo.
.oooooooooo.
oooooooooooo
.oooooooooo.
.oooooooooo.
..oooooooo..
....oooo....
""", "t1:22 t2:22", moves=10)

# 17: two keys, two hidden rooms, gold in both.
L(17, """
oooooooooooo
oooooooooooo
ooKooooookoo
oooooooooooo
oooooooooooo
oooooooooooo
L111.oo.222l
1gg1.oo.2gg2
1111.oo.2222
""", "gold:1", moves=11)

# 18: a breather: chests ride down a staircase of gates.
L(18, """
pooooooooooo
Gooooopooooo
.Gooooooooo.
..Gooooooooo
...Goooooooo
....Gooooooo
.....ooooooo
......oooooo
.......ooooo
""", "chest gate:2", place="chest", moves=17)

# 19: rockets and rocks: a checker of rocks that rockets sweep.
L(19, """
oooooooooooo
oRoRoRoRoRoo
oooooooooooo
ooRoRo|oRoRo
oooooooooooo
oRoRo-oRoRoo
oooooooooooo
............
............
""", "rock t3:12", moves=10)

# 20: two big rocks in a long hall, and leaves.
L(20, """
............
..oooooooo..
oooooooooooo
oBoooooooBoo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
............
""", "t4:30 t3:20", moves=12)

# 21: against the clock: chains over gold in a frame.
L(21, """
oooooooooooo
oxxxxxxxxxxo
oxooooooooxo
oxooooooooxo
oxooooooooxo
oxooooooooxo
oxxxxxxxxxxo
..oooooooo..
............
""", "gold:14 chain:8", time=57)

# 22: imps: they spread on every other move; catch them early.
L(22, """
...oooooo...
..oooooooo..
.oooooooooo.
ooooIooIoooo
oooooooooooo
ooooIooIoooo
.oooooooooo.
..oooooooo..
...oooooo...
""", "imp:6", moves=10)

# 23: a breather: mushrooms and a few chains on a wide board.
L(23, """
oooooooooooo
oooooooooooo
oooooooooooo
ooccooooccoo
oooooooooooo
oooooooooooo
oooooooooooo
.oooooooooo.
............
""", "mushroom:1 chain:1", moves=15)

# 24: imps hide among rocks.
L(24, """
oooo....oooo
ooRooooooRoo
oRIRooooRIRo
ooRooooooRoo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
............
""", "rock:4 imp:4", moves=10)

# 25: eggs come down through a keyhole: the key opens the lower floor and its gold.
L(25, """
oooooooooooo
oooooKoooooo
oooooooooooo
oooooooooooo
.oooooooooo.
...L111111..
...1111111..
...1gggg11..
...1111111..
""", "egg:1 gold", moves=16)

# 26: gold round a big rock.
L(26, """
............
..gggggggg..
..goooooog..
..goooooog..
..gooBooog..
..goooooog..
..goooooog..
..gggggggg..
............
""", "gold:19", moves=13)

# 27: against the clock: chains in columns, hearts.
L(27, """
ooooooooooo.
oococooocoo.
oococooocoo.
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
.ooooooooooo
..oooooooooo
""", "chain t6:20", colours=6, time=34)

# 28: a breather: three colours on a plus.
L(28, """
...oooooo...
...oooooo...
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
...oooooo...
...oooooo...
............
""", "t1:25 t2:25 t3:25", moves=10)

# 29: imps behind a gate fence, and a key to the cellar's gold.
L(29, """
..oooooooo..
oooooooooooo
GGGGooKoGGGG
oIoooooooIoo
oooooooooooo
oooooooooooo
ooooooL11111
oooooo1gggg1
oooooo111111
""", "gate:4 imp:4 gold:4", moves=12)

# 30: the hard one of the second ten: rocks, chains and gold all at once.
L(30, """
.oooooooooo.
oRoxxxxxxoRo
ooRooooooRoo
oooxggggxooo
oooxggggxooo
ooRooooooRoo
oRoxxxxxxoRo
.RooooooooR.
............
""", "rock:5 gold:12 chain:8", moves=11)

# 31: ice: a sheet of it in the middle.
L(31, """
............
oooooooooooo
oooooooooooo
ooiiiiiiiioo
ooiiiiiiiioo
ooiiiiiiiioo
oooooooooooo
...oooooo...
............
""", "ice:12", moves=34)

# 32: ice in two diagonals, and flames.
L(32, """
oooooooooooo
iiooooooooio
ooioooooiooo
oooiooooiooo
ooooiooioooo
oooooiiooooo
oooooooooooo
.oooooooooo.
..oooooooo..
""", "ice t5:25", moves=26)

# 33: a breather: gold under thin ice on a short board.
L(33, """
............
............
............
oooooooooooo
ojjjjojjjjjo
ojjjjojjjjjo
oooooooooooo
oooooooooooo
oooooooooooo
""", "gold:9", moves=38)

# 34: imps on ice.
L(34, """
oooooooooooo
oiiiiiiiiiio
oiooooooooio
oioIooooIoio
oioooooooio.
oiooooooooio
oiiiiiiiiiio
oooooooooooo
............
""", "ice:7 imp:2", moves=26)

# 35: scrolls come down past a locked tower of ice.
L(35, """
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooKoL111111
ooooo1iiiii1
ooooo1iiiii1
..ooo1111111
............
""", "scroll:1 ice:2", moves=18)

# 36: against the clock on ice steps.
L(36, """
oo..........
iio.........
iii.........
iiio........
iiioo.......
iiiooo......
ooooooooooo.
oooooooooooo
oooooooooooo
""", "ice:7", time=86)

# 37: two big rocks sealed in ice.
L(37, """
...oooooo...
oooooooooooo
oooooooooooo
oooBoooooBoo
oooooooooooo
iiiiiiiiiiii
oooooooooooo
oooooooooooo
............
""", "ice:6 t2:13", moves=21)

# 38: a breather: moons and bottles.
L(38, """
.oooooooooo.
.oooooooooo.
.oo*oooo*oo.
.oooooooooo.
.oooooooooo.
.oo*oooo*oo.
.oooooooooo.
.oooooooooo.
............
""", "t1:70", moves=13)

# 39: imps, ice and chains in three bands.
L(39, """
oooooooooooo
cccoccccoccc
oooooooooooo
ooIooooooIoo
oooooooooooo
iiioiiiioiii
oooooooooooo
...oooooo...
............
""", "chain:5 ice:5 imp:3", moves=14)

# 40: the hard one of the fourth ten: two keys, gold behind both doors.
L(40, """
oooooooooooo
ooKoooooooko
oooooooooooo
oooooooooooo
oooooooooooo
L111.oo.222l
1jj1.oo.2jj2
1jj1.oo.2jj2
1111.oo.2222
""", "gold:1", moves=18)

# 41: a breather: mandrakes on a broad board.
L(41, """
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooo....oooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
""", "mandrake:1 t4:5", moves=16)

# 42: a spiral of rocks.
L(42, """
oooooooooooo
RRoRRoRRoRRo
oooooooooooo
oRRoRRoRRoRR
oooooooooooo
RRoRRoRRoRRo
oooooooooooo
oooooo......
............
""", "rock:24", moves=15)

# 43: against the clock: imps in the corners of a box.
L(43, """
oooooooooooo
Iooooooooooo
oo........oo
oo........oo
oo........oo
oo........oo
oo........oo
oooooooooooo
ooooooooooo.
""", "imp:2 t3:5", time=14)

# 44: a big rock guarding gold, chains at its sides.
L(44, """
............
oooooooooooo
ocooooooooco
ocooBoooBoco
ocooooooooco
oggggggggggo
oggggggggggo
oooooooooooo
............
""", "gold:10 chain:3", moves=10)

# 45: six colours, two towers of ice.
L(45, """
oo.oooooo.oo
iioooooooooo
iioooooooooo
iioooooooooo
iioooooooooi
oooooooooooo
oooooooooooo
oooooooooooo
............
""", "ice:4 t6:5", colours=6, moves=15)

# 46: a breather: chests and gates on a heart.
L(46, """
.ooo....ooo.
ooooo..ooooo
oooooooooooo
oGoooooooGoo
ooooGooGoooo
.oooooooooo.
..oooooooo..
...oooooo...
....oooo....
""", "gate:1 chest:1", moves=13)

# 47: gold under the floor, a key above.
L(47, """
....oooooooo
oooooooooooo
ooooooooooKo
oooooooooooo
oooooooooooo
oooooooooooo
L11111111111
1ggggggggggg
111111111111
""", "gold:6", moves=12)

# 48: against the clock: rocks and ice in rows.
L(48, """
ooooooooooo.
RRRRoooooooo
oooooooooooo
ooooooooiiii
ooooo..ooooo
RRRRoooooooo
oooooooooooo
ooooooooiiii
.oooooooooo.
""", "rock:4 ice:4", time=43)

# 49: imps and feathers in a narrow hall.
L(49, """
..oooooooo..
..oooooooo..
..ooIooIoo..
..oooooooo..
..oooooooo..
..oooooooo..
..oooooooo..
..oooooooo..
..oooooooo..
""", "imp:2 feather:1", moves=10)

# 50: metal: three layers on each piece, and leaves to clear around them.
L(50, """
............
.oooooooooo.
.ooMooooMoo.
.ooMooooMoo.
.oooooooooo.
.ooMooooMoo.
.ooMooooMoo.
.oooooooooo.
............
""", "metal t4:25", moves=10)

# 51: a breather: metal corners, stars.
L(51, """
oooooooooo.o
MooooooooooM
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
Moooo..ooooM
""", "metal:3 t2:14", moves=12)

# 52: a metal cage round gold.
L(52, """
............
..oooooooo..
..oMMMMMMo..
..oMggggMo..
..oMggggMo..
..oMMMMMMo..
..oooooooo..
...oooooo...
............
""", "gold metal:6", moves=13)

# 53: against the clock: metal and rocks in a zigzag.
L(53, """
oooooooooooo
MRoooooooooo
ooMooooooooo
oooRoooooooo
ooooMoooooMo
oooooRoooRoo
ooooooMoMooo
oooooooRoooo
ooooooooo...
""", "metal rock", time=31)

# 54: eggs and metal; the key opens the left wing and the metal in it.
L(54, """
oooooooooooo
oooooooooooo
oooMooooMooo
oooooooooooo
111111Looooo
111111ooKooo
1M11M1oooooo
111111oooooo
.....1oooooo
""", "egg:2 metal:3", moves=18)

# 55: imps in a metal ring.
L(55, """
...oooooo...
..oMMMMMMoo.
.oMoooooooMo
.oMooIIoooMo
.oMoooooooMo
..oMMMMMMo..
...oooooo...
....oooo....
............
""", "imp:5 metal:5", moves=10)

# 56: a breather: bottles and rockets, moons and leaves.
L(56, """
oooo....oooo
oooo....oooo
oo*oooooo*oo
oooooooooooo
oooo-oo|oooo
oooooooooooo
oo+oooooo+oo
oooooooooooo
............
""", "t1:55 t4:55", moves=11)

# 57: three big rocks in a row, ice under them.
L(57, """
............
oooooooooooo
oBooBoooBooo
oooooooooooo
iiiiiiiiiiii
oooooooooooo
oooooooooooo
............
............
""", "ice:6 t3:13", moves=23)

# 58: chains and gold in a checkerboard.
L(58, """
ooooooooooo.
xxxxxxxxxxxo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oxoxoxoxoxoo
.oxoxoxoxoxo
............
""", "gold:11 chain:11", moves=15)

# 59: against the clock: ice across a tall narrow board, flames and hearts.
L(59, """
...oooooo...
...iiiiii...
...oooooo...
...iiiiii...
...oooooo...
...iiiiii...
...oooooo...
...oooooo...
...oooooo...
""", "ice:13 t5:14", colours=6, time=420)

# 60: the hard one of the sixth ten: metal, imps and two keys.
L(60, """
.oooooooooo.
oooooooooooo
oKoooIIoooko
oooooooooooo
oMooooooooMo
oooooooooooo
L111oooo222l
1M11oooo22M2
1111oooo2222
""", "metal:3 imp:3", moves=11)

# 61: a breather: mushrooms down three chutes.
L(61, """
oooooooooooo
oooooooooooo
oooooooooooo
ooo.ooo.oooo
ooo.ooo.oooo
ooo.ooo.oooo
ooo.ooo.oooo
ooo.ooo.oooo
............
""", "mushroom:1", moves=17)

# 62: rocks round two big rocks.
L(62, """
oooooooooooo
ooooooooooo.
RoBooooooBoR
RooooooooooR
RRRRooooRRRR
oooooooooooo
oooooooooo..
............
............
""", "rock:6", moves=11)

# 63: gold under ice under a low ceiling of gates.
L(63, """
oooooooooooo
GGGGGooGGGGG
oooooooooooo
oooooooooooo
ojjjjjjjjjjo
ojjjjjjjjjjo
oooooooooooo
oooooooooooo
ooo......ooo
""", "gold:10 gate:5", moves=27)

# 64: against the clock: metal in the centre of an X.
L(64, """
oo........oo
ooo......ooo
.ooo....ooo.
..oooooooo..
...ooMMooo..
..oooooooo..
.ooo....ooo.
ooo......ooo
oo........oo
""", "metal t1:20", time=27)

# 65: feathers and chests beside imps.
L(65, """
oooooooooooo
oooooooooooo
oIooooooooIo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
ooooo..ooooo
oooo....oooo
""", "feather:1 chest:1 imp:2", moves=12)

# 66: a breather: a wide band with potions and stars.
L(66, """
............
............
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
............
............
""", "t3:30 t2:30", moves=11)

# 67: metal pillars, chains between.
L(67, """
oooooooooooo
oMoooMoooMoo
oMcccMcccMoo
oMoooMoooMoo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
....oooo....
""", "metal chain", moves=13)

# 68: the cellar under the key is full of ice.
L(68, """
..oooooo....
oooooooooooo
oooooooKoooo
oiiooiiooiio
111111L11111
1iiiiiiiiii1
1iiiiiiiiii1
111111111111
............
""", "ice:14", moves=22)

# 69: against the clock: imps around a big rock.
L(69, """
............
...oooooo...
..oIooooIo..
..oooooooo..
..ooooBooo..
..oooooooo..
..oIooooIo..
...oooooo...
............
""", "imp:8", time=26)

# 70: the hard one of the seventh ten: gold under chains and metal, six colours.
L(70, """
oooooooooooo
oxxxxoMxxxxo
oxggxoMxggxo
oxxxxoMxxxxo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oo..oooo..oo
""", "gold:12 chain:10 metal:2", colours=6, moves=16)

# 71: a breather: scrolls down a wide funnel.
L(71, """
oooooooooooo
oooooooooooo
.oooooooooo.
..oooooooo..
...oooooo...
...oooooo...
...oooooo...
...oooooo...
...oooooo...
""", "scroll:1 t2:28", moves=10)

# 72: ice stripes on a tilted board.
L(72, """
oooooooo....
iiioiiiio...
.oooooooo...
.iiioiiiio..
..oooooooo..
..iioiiiioo.
...oooooooo.
...oooooooo.
....oooooooo
""", "ice", moves=39)

# 73: rocks and metal around a key; more rocks behind its lock.
L(73, """
oooo.ooo.ooo
ooooooKooooo
RRRooooooRRR
oMoooooooooM
oooooooooooo
oooooL111111
ooooo1R1R1R1
ooooo1111111
ooooo1111111
""", "rock:8 metal:1", moves=10)

# 74: against the clock: moons, stars and potions on a ring.
L(74, """
oooooooooooo
oooooooooooo
ooo......ooo
ooo......ooo
ooo......ooo
ooo......ooo
oooooooooooo
oooooooooooo
............
""", "t1:15 t2:15 t3:15", time=20)

# 75: the cathedral: two big rocks, ice and mandrakes.
L(75, """
.....oo.....
....oooo....
...oooooo...
.oooooooooo.
.oBooooooBo.
.oooooooooo.
.oooooooooo.
.iiiiiiiiii.
.oooooooooo.
""", "mandrake:2 ice:5", moves=22)

# 76: a breather: two bands of gold on a wide plain, and moons.
L(76, """
..oooooooooo
oooooooooooo
oooooooooooo
oogggggggggo
oooooooooooo
oogggggggggo
oooooooooooo
............
............
""", "gold t1:42", moves=10)

# 77: imps and gates at both ends of a bridge.
L(77, """
oooo....oooo
oIoG....GoIo
oooG....Gooo
oooooooooooo
oooooooooooo
oooooooooooo
oooo....oooo
oooo....oooo
oooo....oooo
""", "imp:5 gate:4", moves=10)

# 78: metal steps and flames.
L(78, """
oooooooooooo
MMoooooooooo
ooMooooooooo
oooMoooooooo
ooooMooooooo
oooooMoooooo
oooooooooooo
oooooooooooo
oooooo......
""", "metal t5:34", moves=10)

# 79: against the clock: chains in a triangle.
L(79, """
oooooooooooo
.cccoocccc..
..cooooooc..
...coooooc..
....coooc...
.....ooo....
.....ooo....
.....ooo....
.....ooo....
""", "chain", time=41)

# 80: the hard one of the eighth ten: two keys, ice and metal behind them.
L(80, """
ooooKooooooo
oooooooooooo
oooooooooooo
oooooooooooo
L1111ko2222l
1iii1oo2MM2.
1iii1oo2222.
11111oo2222.
............
""", "ice:3 metal:1", moves=15)

# 81: a breather: chests and moons.
L(81, """
..oooooooo..
oooooooooooo
oooooooooooo
oooooooooooo
ooooo..ooooo
oooooooooooo
oooooooooooo
oooooooooooo
.oooooooooo.
""", "chest:1 t1:24 t2:16", moves=10)

# 82: big rocks in a diagonal, gold between them.
L(82, """
oooooooooooo
oBoooooooooo
oooooooooooo
ooooBooooooo
oooooooooooo
oooooooBoooo
oooooooooooo
ggggoooooggg
gggg.....ggg
""", "gold:14", moves=31)

# 83: eggs down the middle past imps and rocks.
L(83, """
oooooooooooo
oooooooooooo
RRoIooooIoRR
oooooooooooo
ooooo..ooooo
ooooo..ooooo
ooooo..ooooo
ooooo..ooooo
ooooo..ooooo
""", "egg:1 rock:1 imp:2", moves=10)

# 84: against the clock: metal on ice.
L(84, """
............
oooooooooooo
oiMiiiiiiMio
oiiiiiiiiiio
oiiiiMMiiiio
oiiiiiiiiiio
oiMiiiiiiMio
ooooo..ooooo
............
""", "ice:31 metal:5", time=140)

# 85: a breather: leaves and hearts on an arch.
L(85, """
oooooooooooo
oooooooooooo
oooooooooooo
ooo......ooo
ooo......ooo
ooo......ooo
ooo......ooo
ooo......ooo
ooo......ooo
""", "t4:25 t6:25", colours=6, moves=25)

# 86: gates, chains and ice in layers.
L(86, """
.oooooooooo.
oGGGGooGGGGo
ccccoccocccc
oooooooooooo
iiiioiioiiii
oooooooooooo
oooooooooooo
............
............
""", "gate:4 chain:5 ice:5", moves=12)

# 87: mushrooms and feathers down a key's column; gold in the locked room.
L(87, """
oooooooooooo
oooKoooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooL11111111
ooo1ggg11111
ooo1111.1111
ooo111...111
""", "mushroom:1 feather:1 gold:3", moves=15)

# 88: rocks in a maze.
L(88, """
.oooooooooo.
oRRRRoRRRRRo
oRooooooooRo
oRoRRRRRRoRo
oooRooooRoo.
oRoRRRRRRoRo
oRooooooooRo
oRRRRoRRRRRo
.oooooooooo.
""", "rock:28", moves=13)

# 89: against the clock: imps on a tall board.
L(89, """
.oooooooooo.
.oIoooooIoo.
.oooooooooo.
.oooooooooo.
.oooooooooo.
.oooooooooo.
.oooooooooo.
.oIoooooIoo.
.oooooooooo.
""", "imp:10", time=49)

# 90: the hard one of the ninth ten: metal, gold under ice and a big rock.
L(90, """
ooooo..ooooo
oooooooooooo
oMojjjjjjoMo
ooojoooojooo
ooojoBoojooo
ooojoooojooo
oMojjjjjjoMo
oooooooooooo
oooooooooooo
""", "metal:2 gold:9 ice:9", moves=20)

# 91: a breather: potions with rockets.
L(91, """
.oooooooooo.
oooooooooooo
oooo|oo|oooo
oooooooooooo
oooooooooooo
oooooooooooo
oooo-oo-oooo
.oooooooooo.
..oooooooo..
""", "t3:80", moves=10)

# 92: gold behind locked doors left and right, metal in the hall.
L(92, """
..oooooooo..
oooooooooooo
oooooMMooooo
oooooooooooo
L111oKko222l
1gg1oooo2gg2
1gg1oooo2gg2
1111oooo2222
............
""", "gold:4 metal:2", moves=10)

# 93: ice under imps on a cross.
L(93, """
...oooooo...
...oIiiIo...
oooiiiiiiooo
oooiiiiiiooo
oooiiiiiiooo
oooiiiiiiooo
...oIiiIo...
....oooo....
............
""", "ice:14 imp:4", moves=31)

# 94: against the clock: rocks and chains in columns.
L(94, """
oooooooooooo
oRocoRocoRoc
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
o.o.o.o.o.o.
""", "rock chain", time=16)

# 95: a breather: mandrakes and stars on a wide vase.
L(95, """
..oooooooo..
...oooooo...
..oooooooo..
.oooooooooo.
oooooooooooo
oooooooooooo
.oooooooooo.
..oooooooo..
...oooooo...
""", "mandrake:3 t2:20", moves=14)

# 96: metal and gates at the bottom, two big rocks above.
L(96, """
oooooooooooo
oBoooooooBoo
oooooooooooo
oooooooooooo
oooooooooooo
oooooooooooo
GMGMGMGMGMGM
oooooo.ooooo
............
""", "metal gate", moves=12)

# 97: gold everywhere under chains, six colours.
L(97, """
oooooooooooo
xxxxxooxxxxx
oooooooooooo
xxxooxxooxxx
oooooooooooo
oooooooooooo
.oooooooooo.
............
............
""", "gold:9 chain:9", colours=6, moves=16)

# 98: eggs, scrolls and chests, gold behind a key, imps to mind.
L(98, """
oooooooooooo
ooooooKooooo
oIooooooooIo
oooooooooooo
oooooooooooo
1111L1111111
111ggg111111
111111111111
1111....1111
""", "egg:1 scroll:1 chest:1 imp:2 gold:3", moves=22)

# 99: against the clock: everything hard in a small square.
L(99, """
............
...oooooo...
..oMiiiiMo..
..oiRccRio..
..oicoocio..
..oiRccRio..
..oMiiiiMo..
..oooooooo..
............
""", "metal ice rock chain", time=115)

# 100: the last: two big rocks, metal, gold under ice, imps, a key and an ingredient.
L(100, """
oooooKoooooo
oooooooooooo
oBoooIIoooBo
oooooooooooo
MooooooooooM
ojjjjoojjjjo
L11111111111
1111111111M1
11111..11111
""", "mandrake:1 metal:3 gold:2 imp:2", moves=23)
