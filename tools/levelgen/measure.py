#!/usr/bin/python3
"""The measuring loop: plays every drafted level with the bots, tunes its moves to the level's
target, draws a level again when moves alone cannot bring it into its band, and writes the
shipped sources and the measured table.

    measure.py --drafts DIR --out levels/ [--sim velbo-sim] [--tool velbo-levels]
               [--first N] [--last N] [--plays 300] [--look-plays 60] [--workers 5]

For each level:
  1. greedy plays with the moves search between MIN_MOVES and MAX_MOVES; with the same seeds a
     play that wins within M moves also wins within M + 1, so the win rate climbs with the moves
     and a bisection finds the moves whose win rate is nearest the target;
  2. a fresh measurement on other seeds (the figure that is written down) must lie in the band;
  3. the lookahead bot must win some of its plays.
Each level is played alone, as level 1 of a one-level container, so that changing its moves needs
no compile of the whole set. A level that fails is drawn again (mixed levels only: the next attempt, with the draft made
easier or harder by what went wrong). Hand-built levels keep their board; only moves change.
Writes OUT/NNNN.lvl, OUT/difficulty.tsv (level, bot, plays, win rate, median moves used, and the
level's moves when measured) and a state file (--state, JSON) with every level's
attempt, difficulty, moves and figures so that a later run can redo single levels.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mixer  # noqa: E402
import plan  # noqa: E402
from designed import DESIGNED, designed_board  # noqa: E402
from levelgen import find_tool, file_name  # noqa: E402

MIN_MOVES = 10
MAX_MOVES = 60
TUNE_SEED = 1
CHECK_SEED = 1_000_001
MAX_ATTEMPTS = 12


class Sim:
    def __init__(self, sim, tool, jobs):
        self.sim, self.tool, self.jobs = sim, tool, jobs

    def play(self, text, bot, plays, seed):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            os.mkdir(src)
            with open(os.path.join(src, "0001.lvl"), "w") as f:
                f.write(text)
            out = os.path.join(tmp, "vb_levels")
            r = subprocess.run([self.tool, "compile", src, "-o", out], capture_output=True, text=True)
            if r.returncode != 0:
                raise RuntimeError(r.stderr.strip())
            r = subprocess.run([self.sim, "--levels", out, "--level", "1", "--bot", bot, "--plays", str(plays),
                                "--seed", str(seed), "--jobs", str(self.jobs)], capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError(f"velbo-sim failed ({r.returncode}): {r.stderr.strip()}")
        for line in r.stdout.splitlines():
            line = line.strip()
            if line.startswith("{"):
                j = json.loads(line)
                if j.get("type") == "bot":
                    return j
        raise RuntimeError("velbo-sim printed no bot line: " + r.stdout[:200])


def with_moves(text, moves):
    return re.sub(r"^moves:\s*\d+", f"moves: {moves}", text, count=1, flags=re.M)


def tune_moves(sim, text, target, plays, floor):
    """Moves (at least `floor`) whose greedy win rate on the tuning seeds is nearest the target."""
    cache = {}

    def rate(m):
        if m not in cache:
            cache[m] = sim.play(with_moves(text, m), "greedy", plays, TUNE_SEED)["win_rate"]
        return cache[m]

    lo, hi = floor, max(floor, MAX_MOVES)
    if rate(hi) < target:
        return hi, rate(hi), "hard"
    if rate(lo) >= target:
        return lo, rate(lo), "easy"
    while hi - lo > 1:  # rate(lo) < target <= rate(hi)
        mid = (lo + hi) // 2
        if rate(mid) >= target:
            hi = mid
        else:
            lo = mid
    best = hi if abs(rate(hi) - target) <= abs(rate(lo) - target) else lo
    return best, rate(best), "ok"


def tune_level(sim, level, state, plays, look_plays, log):
    st = state.get(str(level), {})
    attempt = st.get("attempt", 0)
    d = st.get("d", plan.difficulty(level))
    goal = plan.target(level)
    low, high = plan.band(level)
    best = None
    for n in range(MAX_ATTEMPTS):
        board = designed_board(level) if level in DESIGNED else mixer.draft(level, attempt, d)
        text = board.text()
        floor = board.moves if level <= 10 else MIN_MOVES
        moves, rate, how = tune_moves(sim, text, goal, plays, floor)
        if level <= plan.EASY_UNTIL:
            moves = max(moves, min(MAX_MOVES, round(moves * 1.3)))  # the first levels are generous
        # too easy even at the fewest moves: more on the board; too hard: less
        verdict = how
        g = l = None
        if how == "ok" or level in DESIGNED:
            text = with_moves(text, moves)
            g = sim.play(text, "greedy", plays, CHECK_SEED)
            # nudge the moves while the independent figure is outside the band
            for _ in range(4):
                r = g["win_rate"]
                if r < low and moves < 255:
                    moves += 1
                elif (r > high or (level > plan.EASY_UNTIL and r - goal > plan.tolerance(level))) and moves > floor:
                    moves -= 1
                else:
                    break
                text = with_moves(text, moves)
                g = sim.play(text, "greedy", plays, CHECK_SEED)
            l = sim.play(text, "lookahead", look_plays, CHECK_SEED)
            inside = low <= g["win_rate"] <= high
            verdict = "ok" if inside and plan.accept(level, g["win_rate"]) else "band" if inside else "out"
            cand = dict(attempt=attempt, d=d, moves=moves, greedy=g, lookahead=l, verdict=verdict,
                        text=text)
            # a level the lookahead bot never wins is kept only when no draft does better
            score = abs(g["win_rate"] - goal) + (0 if inside else 10) + (0 if l["wins"] > 0 else 5)
            if best is None or score < best[0]:
                best = (score, cand)
            if level in DESIGNED or (verdict == "ok" and l["wins"] > 0):
                break  # a hand-built board is what it is: only its moves change
        if how == "easy":
            d = min(1.0, d + 0.15)
        elif how == "hard":
            d = max(0.0, d - 0.15)
        log(f"level {level}: attempt {attempt} d={d:.2f} {how} moves={moves} tune-rate={rate:.2f}"
            + (f" check={g['win_rate']:.2f} look={l['wins']}/{l['plays']}" if g else ""))
        attempt += 1
    if best is None:
        return None
    cand = best[1]
    log(f"level {level}: keeps attempt {cand['attempt']} moves={cand['moves']} greedy={cand['greedy']['win_rate']:.2f} "
        f"lookahead={cand['lookahead']['win_rate']:.2f} ({cand['verdict']}; target {goal:.2f}, band {low:.2f}-{high:.2f})")
    return cand


def write_table(path, state, last):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("level\tbot\tplays\twin_rate\tmedian_moves\tmoves\n")
        for level in range(1, last + 1):
            st = state.get(str(level))
            if not st:
                continue
            for bot in ("greedy", "lookahead"):
                r = st[bot]
                f.write(f"{level}\t{bot}\t{r['plays']}\t{r['win_rate']:.3f}\t{r['moves_used']['median']}\t{st['moves']}\n")
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True, help="folder of the shipped sources (levels/)")
    ap.add_argument("--state", required=True, help="JSON file of every level's measured state")
    ap.add_argument("--sim", default=None)
    ap.add_argument("--tool", default=None)
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("--last", type=int, default=plan.LAST)
    ap.add_argument("--only", default=None, help="comma-separated levels to redo")
    ap.add_argument("--plays", type=int, default=300)
    ap.add_argument("--look-plays", type=int, default=60)
    ap.add_argument("--workers", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--table-only", action="store_true", help="write difficulty.tsv from the state file only")
    ap.add_argument("--recheck", action="store_true",
                    help="measure the sources in --out as they stand; tune again only the levels that fail")
    args = ap.parse_args()

    sim = Sim(args.sim or find_tool("velbo-sim"), args.tool or find_tool("velbo-levels"), args.jobs)
    state = json.load(open(args.state)) if os.path.exists(args.state) else {}
    levels = [int(x) for x in args.only.split(",")] if args.only else list(range(args.first, args.last + 1))
    os.makedirs(args.out, exist_ok=True)
    if args.table_only:
        write_table(os.path.join(args.out, "difficulty.tsv"), state, max(int(k) for k in state))
        return

    def log(msg):
        print(msg, flush=True)

    def recheck(level):
        """The level as shipped, measured again; None when it needs tuning."""
        st = state.get(str(level))
        path = os.path.join(args.out, file_name(level))
        if not st or not os.path.exists(path):
            return None
        text = open(path).read()
        g = sim.play(text, "greedy", args.plays, CHECK_SEED)
        lk = sim.play(text, "lookahead", args.look_plays, CHECK_SEED)
        low, high = plan.band(level)
        if not (low <= g["win_rate"] <= high) or lk["wins"] == 0:
            log(f"level {level}: recheck greedy={g['win_rate']:.2f} lookahead={lk['win_rate']:.2f}: tuning again")
            return None
        verdict = "ok" if plan.accept(level, g["win_rate"]) else "band"
        return dict(st, greedy=g, lookahead=lk, verdict=verdict, text=text)

    def work(level):
        try:
            if args.recheck:
                cand = recheck(level)
                if cand is not None:
                    return level, cand
            return level, tune_level(sim, level, state, args.plays, args.look_plays, log)
        except Exception as e:  # a bad level must not stop the others
            log(f"level {level}: error {e}")
            return level, None

    done = 0
    with ThreadPoolExecutor(max_workers=args.workers) as pool:
        for level, cand in pool.map(work, levels):
            if cand is None:
                continue
            text = cand.pop("text")
            with open(os.path.join(args.out, file_name(level)) + ".tmp", "w") as f:
                f.write(text)
            os.replace(os.path.join(args.out, file_name(level)) + ".tmp", os.path.join(args.out, file_name(level)))
            state[str(level)] = cand
            done += 1
            if done % 20 == 0:
                json.dump(state, open(args.state + ".tmp", "w"), indent=1, sort_keys=True)
                shutil.move(args.state + ".tmp", args.state)
    json.dump(state, open(args.state + ".tmp", "w"), indent=1, sort_keys=True)
    shutil.move(args.state + ".tmp", args.state)
    last = max(int(k) for k in state) if state else 0
    write_table(os.path.join(args.out, "difficulty.tsv"), state, last)
    bad = [k for k, v in state.items() if v["verdict"] != "ok"]
    print(f"measured {len(levels)} level(s); outside their target: {len(bad)} {sorted(map(int, bad))[:40]}")


if __name__ == "__main__":
    main()
