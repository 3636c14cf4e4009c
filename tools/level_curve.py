#!/usr/bin/env python3
"""Turns the bot's per-level JSON lines into docs/levels.md and the pass-rate plot (tools/level-curve)."""
import argparse
import json
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def level_limits(path):
    """The level's mode and its limit, from the level file itself."""
    data = json.loads(path.read_text(encoding="utf-8"))
    info = data.get("Info", {})
    if data.get("BoardGameMode", 0) == 1:
        return "time", f"{info.get('TimeLimit', 0)} s"
    return "moves", str(info.get("MovementsLimit", 0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True)
    ap.add_argument("--levels", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--plays", type=int, required=True)
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--policy", required=True)
    ap.add_argument("--millis", type=int, required=True)
    ap.add_argument("--jobs", type=int, required=True)
    a = ap.parse_args()

    rows = []
    for level in sorted(pathlib.Path(a.levels).glob("*.txt")):
        line = (pathlib.Path(a.results) / (level.name + ".json")).read_text(encoding="utf-8").strip()
        r = json.loads(line.splitlines()[-1])
        mode, limit = level_limits(level)
        rows.append((int(level.stem), mode, limit, r["pass_rate"], r["moves_mean"], r["score_mean"]))

    out = pathlib.Path(a.out)
    md = [
        "# Levels: the measured curve",
        "",
        f"Every shipped level played {a.plays} times by the `{a.policy}` bot from seed {a.seed}",
        f"(`tools/level-curve`; {len(rows)} levels in {a.millis / 1000:.0f} s on {a.jobs} parallel jobs).",
        "Pass rate is the share of plays that met every goal; mean moves and mean score are over all plays.",
        "",
        "![pass rate against level](levels-curve.png)",
        "",
        "| level | mode | limit | pass rate | mean moves | mean score |",
        "|---:|---|---:|---:|---:|---:|",
    ]
    for n, mode, limit, rate, moves, score in rows:
        md.append(f"| {n:03d} | {mode} | {limit} | {100 * rate:.1f} % | {moves:.1f} | {score:.0f} |")
    (out / "levels.md").write_text("\n".join(md) + "\n", encoding="utf-8")

    xs = [r[0] for r in rows]
    ys = [100 * r[3] for r in rows]
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=100)
    ax.axhspan(25, 50, xmin=0, xmax=1, color="#d8e8f8", zorder=0, label="25–50 % band")
    ax.axhline(10, color="#c04040", linewidth=0.8, linestyle="--", label="10 % floor")
    ax.plot(xs, ys, marker="o", markersize=3.5, linewidth=1.2, color="#5b3a99", label=f"{a.policy} bot")
    ax.set_xlabel("level")
    ax.set_ylabel("pass rate (%)")
    ax.set_ylim(0, 100)
    ax.set_xlim(0.5, max(xs) + 0.5)
    ax.grid(True, linewidth=0.3)
    ax.legend(loc="upper right", fontsize=8)
    ax.set_title(f"Pass rate against level ({a.plays} plays each, seed {a.seed})")
    fig.tight_layout()
    fig.savefig(out / "levels-curve.png")


if __name__ == "__main__":
    main()
