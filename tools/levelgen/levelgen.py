#!/usr/bin/python3
"""Drafts level sources (NNNN.lvl) for the whole set, checked by velbo-levels.

    levelgen.py draft OUT_DIR [--first N] [--last N] [--tool velbo-levels] [--attempts FILE]
    levelgen.py redraw OUT_DIR --state tools/levelgen/state.json
    levelgen.py coverage SRC_DIR

`draft` writes the hand-built levels as they are and a seeded draft for every other level; a draft
that velbo-levels rejects is drawn again with the next attempt number. `--attempts` names a JSON
file {level: attempt} to start from (the measuring loop keeps one), so a set can be drawn again
exactly. `redraw` writes every level of a measuring state file as it was kept (attempt, difficulty
and tuned moves), which gives back levels/ byte for byte. `coverage` lists which cell codes and goal kinds the set uses and which it lacks.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mixer  # noqa: E402
import plan  # noqa: E402
from designed import DESIGNED, designed_board  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def find_tool(name):
    import glob
    found = sorted(glob.glob(os.path.join(ROOT, "build*", "apps", name)), key=os.path.getmtime, reverse=True)
    return found[0] if found else name


def file_name(level):
    return f"{level:04d}.lvl"


def board_for(level, attempt, d=None):
    if level in DESIGNED:
        return designed_board(level)
    return mixer.draft(level, attempt, d)


def check_dir(tool, src):
    """Levels of `src` that velbo-levels rejects, with the messages."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "vb_levels")
        r = subprocess.run([tool, "compile", src, "-o", out], capture_output=True, text=True)
    bad = {}
    for line in (r.stderr + r.stdout).splitlines():
        m = re.search(r"(\d+)\.lvl", line)
        if m and ("error" in line.lower() or ":" in line) and r.returncode != 0:
            bad.setdefault(int(m.group(1)), []).append(line)
    if r.returncode != 0 and not bad:
        raise SystemExit(f"velbo-levels compile failed: {r.stderr.strip()}")
    return bad


def draft(out, first, last, tool, attempts):
    os.makedirs(out, exist_ok=True)
    for level in range(first, last + 1):
        a = attempts.get(level, 0)
        write(out, level, board_for(level, a))
        attempts[level] = a
    for _ in range(40):
        bad = check_dir(tool, out)
        if not bad:
            return attempts
        for level, msgs in sorted(bad.items()):
            if level in DESIGNED:
                raise SystemExit("hand-built level rejected:\n" + "\n".join(msgs))
            attempts[level] += 1
            write(out, level, board_for(level, attempts[level]))
    raise SystemExit("drafts still rejected after 40 rounds:\n" + "\n".join(sum(bad.values(), [])))


def write(out, level, board):
    path = os.path.join(out, file_name(level))
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(board.text())
    os.replace(tmp, path)


# --- coverage ----------------------------------------------------------------------------------

L1_TOKENS = ["#", "+2", "+3", "+4", "?", ".", "R", "Y", "P", "B", "O", "G", "RH", "RV", "BM", "CR", "CY", "CP",
             "CB", "CO", "CG", "BL", "BLR", "BLY", "BLP", "BLB", "BLG", "TOY", "BX1", "BX2", "BX3", "BXR1", "BXR2",
             "BXR3", "BXY1", "BXY2", "BXY3", "BXP1", "BXP2", "BXP3", "BXB1", "BXB2", "BXB3", "MB", "HR", "H2", "H3",
             "SP", "N9", "C4", "SF", "SC", "OO", "BBM", "FAH", "OCO", "OC", "MH"]
GOALS = ["RED_BRICK", "YELLOW_BRICK", "PURPLE_BRICK", "BLUE_BRICK", "ORANGE_BRICK", "GREEN_BRICK", "BUBBLE",
         "BALOON", "FALLING_TOY", "BOX", "BOX_COLORER", "BALOON_COLORED", "HIT_AND_RESCUE", "TWO_HITS",
         "THREE_HITS", "SPREAD", "BIG_9_HIT", "BIG_4_CLR_HIT", "STRONG_FISH", "SANDCASTLE", "ON_OFF", "BOX_METAL",
         "FALLING_AFTER_HIT", "OPEN_CLOSE", "MULTI_HIT"]


def read_source(path):
    colours, goals, l1, l2, section = [], [], [], [], None
    for raw in open(path):
        line = raw.split("//")[0].strip()
        if not line:
            continue
        if line.startswith("colors:"):
            colours = line.split(":", 1)[1].split()
        elif line.startswith("goal:"):
            k, c = line.split(":", 1)[1].split()
            goals.append((k, int(c)))
        elif line.startswith("moves:"):
            pass
        elif line in ("layer1:", "layer2:"):
            section = line
        elif section == "layer1:":
            l1.append(line.split())
        elif section == "layer2:":
            l2.append(line.split())
    return colours, goals, l1, l2


def coverage(src):
    tok1, tok2, goals, colours = {}, {}, {}, {}
    files = sorted(f for f in os.listdir(src) if re.fullmatch(r"\d+\.lvl", f))
    for f in files:
        level = int(f[:-4])
        cs, gs, l1, l2 = read_source(os.path.join(src, f))
        for row in l1:
            for t in row:
                tok1.setdefault(t, level)
        for row in l2:
            for t in row:
                tok2.setdefault(t, level)
        for k, _ in gs:
            goals.setdefault(k, level)
        for c in cs:
            colours.setdefault(c, level)
    print(f"{len(files)} levels")
    print("layer-1 tokens (first level):")
    print("  " + " ".join(f"{t}:{tok1[t]}" for t in L1_TOKENS if t in tok1))
    missing = [t for t in L1_TOKENS if t not in tok1 and t not in ("+2", "+3", "+4")]
    print("  missing: " + (" ".join(missing) or "none"))
    print("layer-2 tokens: " + " ".join(f"{t}:{tok2[t]}" for t in ("BU", "WJ") if t in tok2))
    print("goals (first level): " + " ".join(f"{g}:{goals[g]}" for g in GOALS if g in goals))
    print("  missing: " + (" ".join(g for g in GOALS if g not in goals) or "none"))
    return missing


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    d = sub.add_parser("draft")
    d.add_argument("out")
    d.add_argument("--first", type=int, default=1)
    d.add_argument("--last", type=int, default=plan.LAST)
    d.add_argument("--tool", default=None)
    d.add_argument("--attempts", default=None)
    r = sub.add_parser("redraw")
    r.add_argument("out")
    r.add_argument("--state", required=True)
    c = sub.add_parser("coverage")
    c.add_argument("src")
    args = ap.parse_args()
    if args.cmd == "draft":
        tool = args.tool or find_tool("velbo-levels")
        attempts = {}
        if args.attempts and os.path.exists(args.attempts):
            attempts = {int(k): v for k, v in json.load(open(args.attempts)).items()}
        attempts = draft(args.out, args.first, args.last, tool, attempts)
        if args.attempts:
            json.dump({str(k): v for k, v in sorted(attempts.items())}, open(args.attempts, "w"), indent=0)
        print(f"drafted levels {args.first}..{args.last} into {args.out}")
    elif args.cmd == "redraw":
        state = json.load(open(args.state))
        os.makedirs(args.out, exist_ok=True)
        for key, st in sorted(state.items(), key=lambda kv: int(kv[0])):
            level = int(key)
            board = board_for(level, st["attempt"], st["d"])
            board.moves = st["moves"]
            write(args.out, level, board)
        print(f"redrew {len(state)} level(s) into {args.out}")
    else:
        coverage(args.src)


if __name__ == "__main__":
    main()
