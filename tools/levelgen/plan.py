"""The shape of the level set: which levels are hand-built, what each later level should mix, and
the win rate of the greedy bot that each level is tuned to.

The curve is a saw-tooth: inside each run of ten levels the target win rate falls, the tenth level
is the hard one, and the level after it brings relief. The band the targets live in narrows and
falls slowly over the set.
"""

from designed import DESIGNED, INTRODUCES

EASY_UNTIL = 20       # levels 1..EASY_UNTIL: greedy must win at least EASY_RATE of its plays
EASY_RATE = 0.90
LAST = 520            # the set's last level

# Kinds in the order they are introduced, with the level that introduces each.
INTRO_LEVEL = {kind: level for level, kind in INTRODUCES.items()}
KINDS = [INTRODUCES[lv] for lv in sorted(INTRODUCES)]


def band(level):
    """(low, high) greedy win rate a level must land in."""
    if level <= EASY_UNTIL:
        return EASY_RATE, 1.0
    t = min(1.0, (level - EASY_UNTIL) / (LAST - EASY_UNTIL))
    high = 0.90 - 0.18 * t   # 0.90 -> 0.72
    low = 0.45 - 0.10 * t    # 0.45 -> 0.35
    return low, high


def cycle_position(level):
    """1 for the relief level after a hard one, ..., 10 for the hard level."""
    return (level - 1) % 10 + 1


def target(level):
    """The greedy win rate the level is tuned towards, inside its band."""
    low, high = band(level)
    if level <= EASY_UNTIL:
        return 0.97 if cycle_position(level) != 10 else 0.93
    if level in INTRODUCES:  # a new obstacle on its own: an easy level
        return high - 0.03
    p = cycle_position(level)
    if p == 10:
        return low + 0.04
    if p == 1:
        return high - 0.02
    # 2..9: falls from near the top of the band to its middle
    frac = 0.15 + 0.45 * (p - 2) / 7
    return high - frac * (high - low)


def tolerance(level):
    """How far from its target a measured win rate may be."""
    return 0.05 if level <= EASY_UNTIL else 0.08


def accept(level, rate):
    low, high = band(level)
    if not (low <= rate <= high):
        return False
    if level <= EASY_UNTIL:
        return rate >= EASY_RATE
    return abs(rate - target(level)) <= tolerance(level)


def difficulty(level):
    """0..1: how much a mixed draft packs onto the board before moves are tuned."""
    trend = 0.15 + 0.55 * min(1.0, level / LAST) ** 0.7
    p = cycle_position(level)
    saw = {1: -0.15, 10: 0.20}.get(p, -0.08 + 0.025 * (p - 2))
    return max(0.0, min(1.0, trend + saw))


def introduced_before(level):
    return [kind for kind in KINDS if INTRO_LEVEL[kind] < level]


def forced_kinds(level):
    """The newest kind mixes into the two levels after its introduction."""
    return [kind for kind in KINDS if 0 < level - INTRO_LEVEL[kind] <= 2]


def seed(level, attempt):
    return level * 1000 + attempt
