"""One level as the generator builds it: a 9 x 9 board of source tokens on two layers, the
colours, the moves and the goals; `text()` gives the level source that velbo-levels compiles.

Coordinates are (x, y) with y = 0 the bottom row, as in the game; the source is written top row
first.
"""

W = 9

COLOURS = ["RED", "YELLOW", "PURPLE", "BLUE", "ORANGE", "GREEN"]
LETTER = {"RED": "R", "YELLOW": "Y", "PURPLE": "P", "BLUE": "B", "ORANGE": "O", "GREEN": "G"}

# Layer-1 tokens that can fall into an empty cell below them (before any hit).
FALLING = {"?", "R", "Y", "P", "B", "O", "G", "RH", "RV", "BM", "CR", "CY", "CP", "CB", "CO", "CG",
           "BL", "BLR", "BLY", "BLP", "BLB", "BLG", "TOY", "H2", "H3", "SF", "OO", "OC", "OCO", "FAH"}
BRICKS = {"?", "R", "Y", "P", "B", "O", "G"}
BOOSTERS = {"RH", "RV", "BM", "CR", "CY", "CP", "CB", "CO", "CG"}
TWO_BY_TWO = {"N9", "C4", "SC"}
COVERED = {"+2", "+3", "+4"}


class Board:
    def __init__(self, colours, moves=20):
        self.l1 = [["?"] * W for _ in range(W)]  # l1[y][x]
        self.l2 = [["."] * W for _ in range(W)]
        self.colours = list(colours)
        self.moves = moves
        self.goals = []  # [kind, count]
        self.heading = []
        self.rows = W  # rows stored; rows above are written "_"
        self.has_l2 = False

    # --- cells -------------------------------------------------------------------------------
    def get(self, x, y):
        return self.l1[y][x]

    def set(self, x, y, token):
        self.l1[y][x] = token

    def set_l2(self, x, y, token):
        self.l2[y][x] = token
        self.has_l2 = True

    def on_board(self, x, y):
        return 0 <= x < W and 0 <= y < self.rows and self.l1[y][x] != "#"

    def cells(self, tokens=None):
        for y in range(self.rows):
            for x in range(W):
                t = self.l1[y][x]
                if tokens is None or t in tokens:
                    yield x, y

    def count(self, tokens):
        return sum(1 for _ in self.cells(tokens))

    def count_l2(self, token):
        return sum(1 for y in range(self.rows) for x in range(W)
                   if self.l2[y][x] == token and self.l1[y][x] != "#")

    def place_big(self, x, y, token, covered=("+2", "+3", "+4")):
        """A 2 x 2 item with its lower-left cell at (x, y); `covered` fills its other three cells."""
        self.l1[y][x] = token
        self.l1[y][x + 1] = covered[0]
        self.l1[y + 1][x] = covered[1]
        self.l1[y + 1][x + 1] = covered[2]

    # --- goals -------------------------------------------------------------------------------
    def goal(self, kind, count):
        for g in self.goals:
            if g[0] == kind:
                g[1] = min(255, g[1] + count)
                return
        self.goals.append([kind, min(255, count)])

    # --- text --------------------------------------------------------------------------------
    def text(self):
        out = [f"// {h}" for h in self.heading]
        out.append("colors: " + " ".join(self.colours))
        out.append(f"moves: {self.moves}")
        for kind, count in self.goals:
            out.append(f"goal: {kind} {count}")
        out.append("layer1:")
        for y in range(W - 1, -1, -1):
            row = self.l1[y] if y < self.rows else ["_"] * W
            out.append(" ".join(f"{t:<4}" for t in row).rstrip())
        if self.has_l2 and any(t != "." for row in self.l2[:self.rows] for t in row):
            out.append("layer2:")
            for y in range(W - 1, -1, -1):
                row = self.l2[y] if y < self.rows else ["_"] * W
                out.append(" ".join(f"{t:<4}" for t in row).rstrip())
        return "\n".join(out) + "\n"

    def tokens_used(self):
        used = set()
        for x, y in self.cells():
            used.add(self.l1[y][x])
        for y in range(self.rows):
            for x in range(W):
                if self.l2[y][x] != ".":
                    used.add(self.l2[y][x])
        return used


def from_rows(colours, moves, goals, rows1, rows2=None, heading=None):
    """A board from rows of tokens written as in the source (top row first)."""
    b = Board(colours, moves)
    assert len(rows1) == W, rows1
    for i, row in enumerate(rows1):
        toks = row.split()
        assert len(toks) == W, row
        b.l1[W - 1 - i] = toks
    if rows2:
        assert len(rows2) == W
        for i, row in enumerate(rows2):
            toks = row.split()
            assert len(toks) == W, row
            b.l2[W - 1 - i] = toks
        b.has_l2 = True
    for kind, count in goals:
        b.goal(kind, count)
    b.heading = list(heading or [])
    return b
