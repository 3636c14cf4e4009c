#!/usr/bin/env python3
"""Turns the bot's per-level JSON lines into docs/levels.md and the pass-rate plot (tools/level-curve)."""
import argparse
import json
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402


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
    ap.add_argument("--compare", default="")
    ap.add_argument("--millis", type=int, required=True)
    ap.add_argument("--jobs", type=int, required=True)
    a = ap.parse_args()

    def result(level, policy):
        line = (pathlib.Path(a.results) / f"{level.name}.{policy}.json").read_text(encoding="utf-8")
        return json.loads(line.strip().splitlines()[-1])

    rows = []
    for level in sorted(pathlib.Path(a.levels).glob("*.txt")):
        r = result(level, a.policy)
        other = result(level, a.compare)["pass_rate"] if a.compare else None
        mode, limit = level_limits(level)
        rows.append((int(level.stem), mode, limit, r["pass_rate"], r["moves_mean"], r["score_mean"], other))

    out = pathlib.Path(a.out)
    md = [
        "# Levels: the measured curve",
        "",
        f"Every shipped level played {a.plays} times by the `{a.policy}` bot from seed {a.seed}",
        f"(`tools/level-curve`; {len(rows)} levels{' and both policies' if a.compare else ''} in "
        f"{a.millis / 1000:.0f} s on {a.jobs} parallel jobs).",
        "Pass rate is the share of plays that met every goal; mean moves and mean score are over all plays.",
        "",
        "![pass rate against level](levels-curve.png)",
        "",
    ]
    if a.compare:
        better = sum(1 for r in rows if r[3] > r[6])
        mean = sum(r[3] for r in rows) / len(rows)
        other = sum(r[6] for r in rows) / len(rows)
        md[5:5] = [
            f"The last column is the `{a.compare}` bot's pass rate on the same seeds: `{a.policy}` passes",
            f"more often on {better} of {len(rows)} levels (mean pass rate {100 * mean:.1f} % against "
            f"{100 * other:.1f} %).",
        ]
    extra = f" {a.compare} pass rate |" if a.compare else ""
    md += [
        "| level | mode | limit | pass rate | mean moves | mean score |" + extra,
        "|---:|---|---:|---:|---:|---:|" + ("---:|" if a.compare else ""),
    ]
    for n, mode, limit, rate, moves, score, other in rows:
        tail = f" {100 * other:.1f} % |" if a.compare else ""
        md.append(f"| {n:03d} | {mode} | {limit} | {100 * rate:.1f} % | {moves:.1f} | {score:.0f} |" + tail)
    (out / "levels.md").write_text("\n".join(md) + "\n", encoding="utf-8")

    xs = [r[0] for r in rows]
    ys = [100 * r[3] for r in rows]
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=100)
    if max(xs) >= 60:  # the band the late levels aim at
        ax.fill_between([60, max(xs) + 0.5], 25, 50, color="#d8e8f8", zorder=0, label="25–50 % from level 60")
    ax.plot([0.5, 10.5], [80, 80], color="#40a040", linewidth=0.8, linestyle=":", label="80 % to level 10")
    ax.axhline(10, color="#c04040", linewidth=0.8, linestyle="--", label="10 % floor")
    ax.plot(xs, ys, marker="o", markersize=3.5, linewidth=1.2, color="#5b3a99", label=f"{a.policy} bot")
    if a.compare:
        ax.plot(xs, [100 * r[6] for r in rows], marker=".", markersize=3, linewidth=0.8, color="#999999",
                label=f"{a.compare} bot")
    ax.set_xlabel("level")
    ax.set_ylabel("pass rate (%)")
    ax.set_ylim(0, 100)
    ax.set_xlim(0.5, max(xs) + 0.5)
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.grid(True, linewidth=0.3)
    ax.legend(loc="upper right", fontsize=8)
    ax.set_title(f"Pass rate against level ({a.plays} plays each, seed {a.seed})")
    fig.tight_layout()
    fig.savefig(out / "levels-curve.png")


if __name__ == "__main__":
    main()
