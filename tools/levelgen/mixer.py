"""Drafts of the mixed levels: a board shape, a few obstacle kinds already introduced, goals that
follow from what was placed, and a first guess at the moves. Everything is drawn from one seeded
random source, so a (level, attempt) pair always gives the same draft.
"""

import random

import plan
from board import BOOSTERS, BRICKS, COLOURS, FALLING, W, Board

# --- board shapes ------------------------------------------------------------------------------


def _holes_for(shape):
    h = set()
    if shape == "corners":
        h |= {(0, 8), (1, 8), (0, 7), (8, 8), (7, 8), (8, 7)}
    elif shape == "bottom_corners":
        h |= {(0, 0), (1, 0), (0, 1), (8, 0), (7, 0), (8, 1)}
    elif shape == "diamond":
        h |= {(x, y) for x in range(W) for y in range(W) if abs(x - 4) + abs(y - 4) > 6}
    elif shape == "sides":
        h |= {(0, y) for y in range(W)} | {(8, y) for y in range(W)}
    elif shape == "pillars":
        h |= {(2, 3), (2, 4), (6, 3), (6, 4)}
    elif shape == "hourglass":
        h |= {(x, y) for x in (0, 1, 7, 8) for y in (3, 4, 5)}
    elif shape == "notch":
        h |= {(4, 0), (4, 1), (3, 0), (5, 0)}
    elif shape == "dots":
        h |= {(1, 1), (7, 1), (1, 7), (7, 7), (4, 4)}
    elif shape == "crown":
        h |= {(x, 8) for x in range(W) if x % 2 == 0}
    elif shape == "frame":
        h |= {(0, y) for y in range(W)} | {(8, y) for y in range(W)} | {(x, 8) for x in range(W)}
    elif shape == "middle_gap":
        h |= {(4, y) for y in (2, 3, 4, 5, 6)}
    return h


SHAPES = ["full", "corners", "bottom_corners", "diamond", "sides", "pillars", "hourglass", "notch",
          "dots", "crown", "frame", "middle_gap", "short8", "short7"]


def make_shape(board, rng, level):
    if level < 16 or rng.random() < 0.35:
        shape = "full"
    else:
        shape = rng.choice(SHAPES[1:])
    if shape.startswith("short"):
        board.rows = int(shape[-1])
    else:
        for x, y in _holes_for(shape):
            board.set(x, y, "#")
    return shape

# --- picking cells -----------------------------------------------------------------------------


def _free(board, x, y):
    return 0 <= x < W and 0 <= y < board.rows and board.get(x, y) == "?"


def _column_below_falls(board, x, y):
    """Everything below (x, y) can fall away (or is a hole), and something is there to clear."""
    something = False
    for yy in range(y):
        t = board.get(x, yy)
        if t == "#":
            continue
        if t not in FALLING or board.l2[yy][x] == "WJ":
            return False
        something = True
    return something


def pick_cells(board, rng, n, rows=None, pattern=None, mirror=True, ok=None):
    """Up to n free cells, left-right symmetric when `mirror`, laid out by `pattern`."""
    rows = rows or (0, board.rows - 1)
    lo, hi = max(0, rows[0]), min(board.rows - 1, rows[1])
    pattern = pattern or rng.choice(["rows", "scatter", "block", "columns", "stairs"])
    cand = []
    for y in range(lo, hi + 1):
        for x in range(W):
            if mirror and x > 4:
                continue
            if not _free(board, x, y) or (mirror and not _free(board, W - 1 - x, y)):
                continue
            if ok and (not ok(x, y) or (mirror and not ok(W - 1 - x, y))):
                continue
            cand.append((x, y))
    if not cand:
        return []
    if pattern == "rows":
        ys = sorted({y for _, y in cand})
        start = rng.choice(ys)
        cand.sort(key=lambda c: (abs(c[1] - start), -c[0] if rng.random() < 0.5 else c[0]))
    elif pattern == "block":
        cx, cy = rng.choice(cand)
        cand.sort(key=lambda c: abs(c[0] - cx) + abs(c[1] - cy) + rng.random() * 0.5)
    elif pattern == "columns":
        xs = sorted({x for x, _ in cand})
        cols = rng.sample(xs, k=min(len(xs), 2))
        cand.sort(key=lambda c: (0 if c[0] in cols else 1, c[1] + rng.random()))
    elif pattern == "stairs":
        cand.sort(key=lambda c: c[1] + (4 - c[0]) * 0.9 + rng.random() * 0.3)
    elif pattern == "bottom":
        cand.sort(key=lambda c: c[1] * 10 + abs(c[0] - 2) + rng.random())
    else:
        rng.shuffle(cand)
    out = []
    for x, y in cand:
        if len(out) >= n:
            break
        out.append((x, y))
        if mirror and x != W - 1 - x:
            out.append((W - 1 - x, y))
    return out[:max(n, 0)] if not mirror else out

# --- obstacle kinds ----------------------------------------------------------------------------

# kind -> (least, most) items placed at difficulty 0 and 1, before sharing the board with others
AMOUNT = {
    "balloon": (6, 20), "cballoon": (6, 16), "box": (8, 26), "cbox": (6, 18), "bubble": (10, 34),
    "toy": (2, 5), "h2": (4, 14), "h3": (3, 10), "jelly": (8, 28), "metal": (3, 10), "spread": (1, 4),
    "onoff": (4, 12), "fish": (2, 8), "n9": (1, 2), "hr": (1, 2), "oc": (4, 12), "fah": (3, 10),
    "mh": (2, 4), "c4": (1, 2), "sc": (1, 3), "bbm": (1, 2),
}
NEEDS_BOOSTERS = {"metal", "fish", "sc"}


def _amount(kind, d, share, rng):
    lo, hi = AMOUNT[kind]
    n = lo + (hi - lo) * d * share
    n = int(round(n * rng.uniform(0.8, 1.2)))
    return max(lo if lo <= 2 else max(1, int(lo * share)), n)


def _hp(d, rng):
    r = rng.random() + d * 0.8
    return 1 if r < 0.8 else (2 if r < 1.4 else 3)


def place_kind(board, kind, n, d, rng):
    """Puts about n items of `kind` on the board and adds its goal."""
    cols = [c for c in board.colours]
    if kind == "balloon":
        cells = pick_cells(board, rng, n)
        for x, y in cells:
            board.set(x, y, "BL")
        if cells:
            board.goal("BALOON", len(cells))
    elif kind == "cballoon":
        opts = [c for c in cols if c != "ORANGE"]
        cells = pick_cells(board, rng, n)
        for x, y in cells:
            board.set(x, y, "BL" + rng.choice(opts)[0])
        if cells:
            board.goal("BALOON_COLORED", len(cells))
    elif kind == "box":
        cells = pick_cells(board, rng, n, rows=(0, 5), pattern=rng.choice(["bottom", "rows", "stairs", "block"]))
        for x, y in cells:
            board.set(x, y, f"BX{_hp(d, rng)}")
        if cells:
            board.goal("BOX", len(cells))
    elif kind == "cbox":
        opts = [c for c in cols if c in ("RED", "YELLOW", "PURPLE", "BLUE")]
        if not opts:
            return
        cells = pick_cells(board, rng, n, rows=(0, 5), pattern=rng.choice(["bottom", "rows", "stairs"]))
        for x, y in cells:
            board.set(x, y, f"BX{rng.choice(opts)[0]}{_hp(d * 0.8, rng)}")
        if cells:
            board.goal("BOX_COLORER", len(cells))
    elif kind == "bubble":
        cells = [(x, y) for x, y in board.cells(BRICKS) if board.l2[y][x] == "."]
        rng.shuffle(cells)
        cx, cy = rng.randrange(2, 7), rng.randrange(1, max(2, board.rows - 2))
        cells.sort(key=lambda c: abs(c[0] - cx) + abs(c[1] - cy) + rng.random())
        cells = cells[:n]
        for x, y in cells:
            board.set_l2(x, y, "BU")
        if cells:
            board.goal("BUBBLE", len(cells))
    elif kind == "jelly":
        cells = [(x, y) for x, y in board.cells(BRICKS) if board.l2[y][x] == "." and x <= 4]
        cx, cy = rng.randrange(0, 5), rng.randrange(0, max(1, board.rows - 3))
        cells.sort(key=lambda c: abs(c[0] - cx) + abs(c[1] - cy) + rng.random())
        placed = 0
        for x, y in cells:
            if placed >= n:
                break
            for xx in {x, W - 1 - x}:
                if board.get(xx, y) in BRICKS and board.l2[y][xx] == ".":
                    board.set_l2(xx, y, "WJ")
                    placed += 1
    elif kind == "toy":
        ok = lambda x, y: _column_below_falls(board, x, y)  # noqa: E731
        cells = pick_cells(board, rng, n, rows=(board.rows - 3, board.rows - 1), pattern="scatter", ok=ok,
                           mirror=rng.random() < 0.5)
        cells = cells[:max(1, n)]
        for x, y in cells:
            board.set(x, y, "TOY")
        if cells:
            board.goal("FALLING_TOY", len(cells))
    elif kind in ("h2", "h3", "onoff", "fah", "fish", "metal", "spread"):
        token = {"h2": "H2", "h3": "H3", "onoff": "OO", "fah": "FAH", "fish": "SF", "metal": "MB",
                 "spread": "SP"}[kind]
        goal = {"h2": "TWO_HITS", "h3": "THREE_HITS", "onoff": "ON_OFF", "fah": "FALLING_AFTER_HIT",
                "fish": "STRONG_FISH", "metal": "BOX_METAL", "spread": "SPREAD"}[kind]
        rows = (0, 5) if kind in ("metal",) else (board.rows - 4, board.rows - 1) if kind == "fah" else None
        cells = pick_cells(board, rng, n, rows=rows, mirror=kind != "spread" or n > 1)
        for x, y in cells:
            board.set(x, y, token)
        if cells:
            board.goal(goal, len(cells))
    elif kind == "oc":
        cells = pick_cells(board, rng, n)
        for i, (x, y) in enumerate(cells):
            board.set(x, y, "OC" if (x + y) % 2 else "OCO")
        if cells:
            board.goal("OPEN_CLOSE", len(cells))
    elif kind == "hr":
        cells = pick_cells(board, rng, n, rows=(0, 0), mirror=n > 1, pattern="scatter")
        cells = cells[:n]
        for x, y in cells:
            board.set(x, y, "HR")
        if cells:
            board.goal("HIT_AND_RESCUE", min(255, len(cells) * rng.randint(4 + int(6 * d), 8 + int(10 * d))))
    elif kind in ("n9", "c4", "sc"):
        placed = 0
        spots = [(x, y) for y in range(0, board.rows - 1) for x in range(W - 1)
                 if all(_free(board, x + dx, y + dy) for dx in (0, 1) for dy in (0, 1))]
        rng.shuffle(spots)
        mirror = rng.random() < 0.6
        # the covered cells may be written as plain empty cells: the big item fills them anyway
        covered = ("+2", "+3", "+4") if rng.random() < 0.8 else (".", ".", ".")
        for x, y in spots:
            if placed >= n:
                break
            group = [(x, y)]
            if mirror and x + 1 < 4:
                group.append((W - 2 - x, y))
            if not all(all(_free(board, gx + dx, gy + dy) for dx in (0, 1) for dy in (0, 1)) for gx, gy in group):
                continue
            for gx, gy in group:
                board.place_big(gx, gy, kind.upper() if kind != "n9" else "N9", covered)
                placed += 1
        if placed:
            goal, per = {"n9": ("BIG_9_HIT", 9), "c4": ("BIG_4_CLR_HIT", 4), "sc": ("SANDCASTLE", 1)}[kind]
            board.goal(goal, per * placed)
    elif kind == "mh":
        groups = 0
        for _ in range(n * 4):
            if groups >= n:
                break
            size = rng.randint(2, 4)
            x, y = rng.randrange(W), rng.randrange(board.rows)
            cells = [(x, y)]
            horizontal = rng.random() < 0.5
            for i in range(1, size):
                nx, ny = (x + i, y) if horizontal else (x, y + i)
                cells.append((nx, ny))
            if rng.random() < 0.4 and size >= 3:  # an L
                cells[-1] = (cells[-2][0], cells[-2][1] + 1) if horizontal else (cells[-2][0] + 1, cells[-2][1])
            around = {(cx + dx, cy + dy) for cx, cy in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
            if not all(_free(board, cx, cy) for cx, cy in cells):
                continue
            if any(0 <= ax < W and 0 <= ay < board.rows and board.get(ax, ay) == "MH" for ax, ay in around):
                continue
            for cx, cy in cells:
                board.set(cx, cy, "MH")
            groups += 1
            board.goal("MULTI_HIT", len(cells))
    elif kind == "bbm":
        cells = pick_cells(board, rng, n, rows=(1, board.rows - 3), mirror=n > 1, pattern="scatter")[:n]
        for x, y in cells:
            board.set(x, y, "BBM")
        if cells:
            board.goal("BUBBLE", rng.randint(2 + int(2 * d), 3 + int(3 * d)))


def add_boosters(board, rng, n):
    cells = pick_cells(board, rng, n, rows=(2, board.rows - 1), pattern="scatter", mirror=False)
    for x, y in cells[:n]:
        r = rng.random()
        if r < 0.55:
            board.set(x, y, rng.choice(["RH", "RV"]))
        elif r < 0.85:
            board.set(x, y, "BM")
        else:
            board.set(x, y, "C" + rng.choice(board.colours)[0])


BRICK_TOKEN = {c: c[0] for c in COLOURS}


def choose_colours(rng, level, d, kinds):
    if level < 40:
        n = 3 if d < 0.2 else 4
    else:
        # mostly four colours; five and six come in as the set goes on
        late = min(1.0, level / plan.LAST)
        r = rng.random()
        n = 3 if r < 0.08 else 4 if r < 0.68 - 0.2 * late else 5 if r < 0.95 - 0.03 * late else 6
    if "c4" in kinds:
        base = ["RED", "YELLOW", "BLUE", "GREEN"]
        extra = [c for c in COLOURS if c not in base]
        cols = base + rng.sample(extra, k=max(0, n - 4))
    else:
        cols = rng.sample(COLOURS, k=n)
    return [c for c in COLOURS if c in cols]


# rough moves each goal unit costs a player, for the first guess before measuring
UNIT_COST = {
    "BALOON": 0.45, "BALOON_COLORED": 0.6, "BOX": 0.55, "BOX_COLORER": 0.8, "BUBBLE": 0.45,
    "FALLING_TOY": 3.0, "TWO_HITS": 1.0, "THREE_HITS": 1.4, "BOX_METAL": 1.6, "SPREAD": 2.5,
    "ON_OFF": 1.2, "STRONG_FISH": 1.7, "BIG_9_HIT": 0.5, "HIT_AND_RESCUE": 0.6, "OPEN_CLOSE": 1.2,
    "FALLING_AFTER_HIT": 1.0, "MULTI_HIT": 0.6, "BIG_4_CLR_HIT": 1.2, "SANDCASTLE": 4.0,
}


def guess_moves(board):
    work = 0.0
    for kind, count in board.goals:
        if kind.endswith("_BRICK"):
            work += count * 0.22
        else:
            work += count * UNIT_COST.get(kind, 1.0)
    boxes_hp = sum(int(t[-1]) - 1 for x, y in board.cells() for t in [board.get(x, y)]
                   if t.startswith("BX") and t[-1].isdigit())
    work += 0.4 * boxes_hp
    work *= 1.0 + 0.25 * (len(board.colours) - 4)
    return int(max(12, min(120, round(10 + work))))


def draft(level, attempt, d=None):
    rng = random.Random(plan.seed(level, attempt))
    d = plan.difficulty(level) if d is None else d
    pool = plan.introduced_before(level)
    forced = plan.forced_kinds(level)
    k = 1 + (d > 0.3) + (d > 0.62)
    if level < 40:
        k = min(k, 2)
    k = max(k, len(forced))
    kinds = list(forced)
    # recent kinds are likelier, so every kind keeps appearing after its introduction
    weights = {kind: 1.0 + 2.0 / (1 + max(0, level - plan.INTRO_LEVEL[kind]) / 25) for kind in pool}
    while len(kinds) < min(k, len(pool)):
        rest = [kk for kk in pool if kk not in kinds]
        kinds.append(rng.choices(rest, weights=[weights[kk] for kk in rest])[0])
    # jelly alone has no goal: give it a partner goal of bricks
    colours = choose_colours(rng, level, d, kinds)
    board = Board(colours)
    shape = make_shape(board, rng, level)
    share = 1.0 / (len(kinds) ** 0.6) if kinds else 1.0
    # order: big items first (they need room), toys after the rest (they need a clear column)
    order = sorted(kinds, key=lambda kk: (0 if kk in ("n9", "c4", "sc", "mh") else 2 if kk in ("toy", "bubble", "jelly") else 1))
    for kind in order:
        place_kind(board, kind, _amount(kind, d, share, rng), d, rng)
    boosters = 0
    if NEEDS_BOOSTERS & set(kinds):
        boosters = rng.randint(2, 4)
    elif rng.random() < 0.2:
        boosters = rng.randint(1, 2)
    if boosters:
        add_boosters(board, rng, boosters)
    if not board.goals or (rng.random() < 0.3 and len(board.goals) < 3) or ("jelly" in kinds and len(board.goals) < 2):
        c = rng.choice(colours)
        board.goal(f"{c}_BRICK", int(12 + 30 * d * rng.uniform(0.6, 1.2)))
    board.goals = board.goals[:4]
    board.moves = guess_moves(board)
    board.heading = [f"Level {level}: drafted by tools/levelgen (seed {plan.seed(level, attempt)}, "
                     f"{shape} board, {' '.join(kinds) if kinds else 'bricks'})"]
    return board
