#!/usr/bin/python3
"""Draws the measured difficulty curve: the greedy and lookahead win rates of every level, with
the band and the target of the greedy bot.

    plot_curve.py levels/difficulty.tsv -o levels/difficulty.png
"""

import argparse
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plan  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("table")
    ap.add_argument("-o", "--out", required=True)
    args = ap.parse_args()

    rates = {"greedy": {}, "lookahead": {}}
    with open(args.table) as f:
        for row in csv.DictReader(f, delimiter="\t"):
            rates.setdefault(row["bot"], {})[int(row["level"])] = float(row["win_rate"])
    levels = sorted(rates["greedy"])
    if not levels:
        raise SystemExit(f"{args.table}: no greedy rows")

    fig, (top, zoom) = plt.subplots(2, 1, figsize=(14, 8), dpi=110, gridspec_kw={"height_ratios": [3, 2]})
    for ax, span in ((top, levels), (zoom, [lv for lv in levels if lv <= 60])):
        lows = [plan.band(lv)[0] for lv in span]
        highs = [plan.band(lv)[1] for lv in span]
        ax.fill_between(span, lows, highs, color="#cfe3f5", label="greedy band", step="mid")
        ax.plot(span, [plan.target(lv) for lv in span], color="#6a8caf", lw=0.8, ls="--", label="greedy target")
        ax.plot(span, [rates["greedy"][lv] for lv in span], color="#1f4e79", lw=1.0, marker=".", ms=3,
                label="greedy win rate")
        look = [lv for lv in span if lv in rates.get("lookahead", {})]
        ax.plot(look, [rates["lookahead"][lv] for lv in look], color="#c0504d", lw=0.6, alpha=0.7,
                label="lookahead win rate")
        hard = [lv for lv in span if lv % 10 == 0 and lv > plan.EASY_UNTIL]
        ax.scatter(hard, [rates["greedy"][lv] for lv in hard], color="#e46c0a", s=14, zorder=3,
                   label="every tenth level")
        ax.set_ylim(0, 1.02)
        ax.set_xlim(span[0] - 0.5, span[-1] + 0.5)
        ax.set_ylabel("win rate")
        ax.grid(alpha=0.3)
    top.set_title(f"Velbo levels 1-{levels[-1]}: measured win rates")
    zoom.set_xlabel("level")
    zoom.set_title("levels 1-60")
    top.legend(loc="lower left", fontsize=8, ncol=3)
    fig.tight_layout()
    tmp = args.out + ".tmp.png"
    fig.savefig(tmp)
    os.replace(tmp, args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
