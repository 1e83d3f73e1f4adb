#!/usr/bin/env python3
"""Rebuilds data/stages.txt: keeps the hand-made rows and fills every other stage position
with generated stages.

For each level: run `tangrelle-stages generate` with the level's settings and seeds (one
batch per hole count so the set spans the level's hole range), drop strings already in the
table, rate every candidate with `tangrelle-stages rate` (turning and the opening hint as the
level plays), drop candidates the solver cannot finish within the node budget, pick the
stages so that every piece count and hole count of the level's range appears and no two new
stages use the same set of piece families, then order them from easier to harder (search
nodes per solution, ascending) around the hand-made rows.

Usage: scripts/make-stages.py [--tool build/tangrelle-stages] [--jobs 8] [--out data/stages.txt]
The output depends only on the tool and the settings below, never on --jobs.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Rotation family of each panel number.
FAMILY = {0: 0, 1: 1, 2: 1, 3: 3, 4: 3, 5: 5, 6: 6, 7: 6, 8: 8, 9: 8, 26: 26}
for first in (10, 14, 18, 22):
    for p in range(first, first + 4):
        FAMILY[p] = first

# Level index: stage count, width, piece range, hole range, the generator's single-cell
# setting, candidates per hole count, seed, node budget for rating.
LEVELS = {
    2: dict(count=25, width=5, pieces=(4, 6), holes=(0, 1), one=2, per_hole=400, seed=1002, budget=2_000_000),
    3: dict(count=25, width=5, pieces=(3, 6), holes=(0, 4), one=3, per_hole=160, seed=1003, budget=2_000_000),
    4: dict(count=100, width=6, pieces=(4, 8), holes=(0, 7), one=2, per_hole=120, seed=1004, budget=2_000_000),
    5: dict(count=100, width=6, pieces=(4, 8), holes=(0, 9), one=2, per_hole=100, seed=1005, budget=2_000_000),
    6: dict(count=100, width=7, pieces=(6, 9), holes=(0, 10), one=2, per_hole=90, seed=1006, budget=2_000_000),
    7: dict(count=100, width=7, pieces=(6, 10), holes=(0, 11), one=2, per_hole=90, seed=1007, budget=2_000_000),
    8: dict(count=80, width=8, pieces=(8, 11), holes=(0, 14), one=2, per_hole=60, seed=1008, budget=2_000_000),
    9: dict(count=80, width=8, pieces=(8, 11), holes=(0, 11), one=2, per_hole=80, seed=1009, budget=4_000_000),
    10: dict(count=60, width=7, pieces=(6, 8), holes=(0, 11), one=1, per_hole=60, seed=1010, budget=2_000_000),
    11: dict(count=60, width=8, pieces=(7, 11), holes=(0, 13), one=2, per_hole=120, seed=1011, budget=4_000_000,
             # Hole-free 8 x 8 boards grown with single cells have far too many finished
             # boards to count within the budget, so the batches above give none. Grown
             # without single cells and with the fewest pieces they can be counted: the
             # first of those (in the fixed pseudo-random order) joins the level.
             extra=[dict(holes=0, one=0, pieces=(7, 8), count=200, seed=101150, take=1)]),
}


def families(info):
    return tuple(sorted(FAMILY[int(p)] for p in info.split(":")[1].split(",")))


def pieces_of(info):
    return len(info.split(":")[1].split(","))


def holes_of(info):
    return info.split(":")[2].split(",").count("98")


def digest(text):
    return hashlib.sha1(text.encode()).hexdigest()


def obstacle_split(holes, width):
    """Edge draws and inner cells for a hole count: about a third inside the board."""
    inner = (width - 2) ** 2
    blank = min(holes // 3, inner)
    return holes - blank, blank


def read_table(path):
    rows = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            level, stage, info = line.split()
            rows[(int(level), int(stage))] = info
    return rows


def generate_batch(tool, level, width, holes, one, pieces, count, seed, jobs):
    around, blank = obstacle_split(holes, width)
    cmd = [tool, "generate", "--width", str(width), "--one", str(one),
           "--around", str(around), "--blank", str(blank),
           "--count", str(count), "--seed", str(seed),
           "--jobs", str(jobs), "--pieces", "%d-%d" % pieces,
           "--holes", "%d-%d" % (holes, holes)]
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit("generate failed for level %d holes %d: %s" % (level, holes, res.stderr))
    return res.stdout.split()


def generate(tool, level, cfg, jobs):
    lo, hi = cfg["holes"]
    out = []
    for holes in range(lo, hi + 1):
        out.extend(generate_batch(tool, level, cfg["width"], holes, cfg["one"], cfg["pieces"],
                                  cfg["per_hole"], cfg["seed"] * 100 + holes, jobs))
    return out


def extra_candidates(tool, level, cfg, known, budget, jobs):
    """The level's extra batches: for each, its first `take` rated candidates in digest order."""
    taken = {}
    for batch in cfg.get("extra", []):
        infos = [c for c in dict.fromkeys(generate_batch(
            tool, level, cfg["width"], batch["holes"], batch["one"], batch["pieces"],
            batch["count"], batch["seed"], jobs)) if c not in known and c not in taken]
        rated = rate(tool, level, infos, budget, jobs)
        for info in sorted(rated, key=digest)[:batch["take"]]:
            taken[info] = rated[info]
    return taken


def rate(tool, level, infos, budget, jobs):
    """Returns {info: (solutions, nodes)} for the candidates the solver finished."""
    chunks = [infos[i::jobs] for i in range(jobs)]
    procs = []
    for chunk in chunks:
        if not chunk:
            continue
        tmp = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
        for info in chunk:
            tmp.write("%d 0 %s\n" % (level, info))
        tmp.close()
        p = subprocess.Popen([tool, "rate", tmp.name, "--limit", str(budget)],
                             stdout=subprocess.PIPE, text=True)
        procs.append((p, tmp.name))
    rated = {}
    for p, name in procs:
        out, _ = p.communicate()
        os.unlink(name)
        if p.returncode != 0:
            sys.exit("rate failed for level %d" % level)
        for line in out.splitlines():
            solutions, nodes, limited, _, _, info = line.split()
            if limited == "0" and int(solutions) > 0:
                rated[info] = (int(solutions), int(nodes))
    return rated


def pick(cfg, rated, taken_families, count):
    pool = sorted(rated, key=digest)
    chosen, used = [], set(taken_families)

    def take(info):
        fam = families(info)
        if fam in used:
            return False
        used.add(fam)
        chosen.append(info)
        return True

    # Every piece count and every hole count of the range at least once (when available).
    p_lo, p_hi = cfg["pieces"]
    h_lo, h_hi = cfg["holes"]
    for value in range(p_lo, p_hi + 1):
        for info in pool:
            if len(chosen) < count and pieces_of(info) == value and info not in chosen and take(info):
                break
    for value in range(h_lo, h_hi + 1):
        if any(holes_of(i) == value for i in chosen):
            continue
        for info in pool:
            if len(chosen) < count and holes_of(info) == value and info not in chosen and take(info):
                break
    # The rest in a fixed pseudo-random order, round-robin over hole counts.
    by_holes = {}
    for info in pool:
        by_holes.setdefault(holes_of(info), []).append(info)
    while len(chosen) < count:
        progress = False
        for value in sorted(by_holes):
            queue = by_holes[value]
            while queue:
                info = queue.pop(0)
                if info not in chosen and take(info):
                    progress = True
                    break
            if len(chosen) >= count:
                break
        if not progress:
            break
    return chosen


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tool", default=os.path.join(ROOT, "build", "tangrelle-stages"))
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "stages.txt"))
    ap.add_argument("--levels", default=",".join(str(l) for l in LEVELS))
    args = ap.parse_args()

    table = read_table(os.path.join(ROOT, "data", "stages.txt"))
    # The hand-made rows stay; every generated row is made again.
    fixed = {k: v for k, v in table.items() if k in HAND_MADE}
    rows = dict(table)
    for level in [int(x) for x in args.levels.split(",")]:
        cfg = LEVELS[level]
        for k in [k for k in rows if k[0] == level and k not in fixed]:
            del rows[k]
        known = set(rows.values())
        candidates = [c for c in dict.fromkeys(generate(args.tool, level, cfg, args.jobs)) if c not in known]
        rated = rate(args.tool, level, candidates, cfg["budget"], args.jobs)
        extra = extra_candidates(args.tool, level, cfg, known | set(candidates), cfg["budget"], args.jobs)
        candidates += list(extra)
        rated.update(extra)
        free = [s for s in range(cfg["count"]) if (level, s) not in fixed]
        taken = [families(v) for (l, s), v in fixed.items() if l == level]
        chosen = pick(cfg, rated, taken, len(free))
        if len(chosen) < len(free):
            sys.exit("level %d: only %d of %d stages" % (level, len(chosen), len(free)))
        chosen.sort(key=lambda i: (rated[i][1] / rated[i][0], digest(i)))
        for stage, info in zip(free, chosen):
            rows[(level, stage)] = info
        sp = [rated[i][0] for i in chosen]
        print("level %d: %d stages from %d candidates (%d rated), pieces %d-%d, holes %d-%d, "
              "solutions %d-%d" % (level, len(chosen), len(candidates), len(rated),
                                   min(map(pieces_of, chosen)), max(map(pieces_of, chosen)),
                                   min(map(holes_of, chosen)), max(map(holes_of, chosen)),
                                   min(sp), max(sp)), file=sys.stderr)

    with open(args.out, "w") as f:
        f.write("# Stage table: level index (0-based), stage index (0-based), stage info string.\n")
        for key in sorted(rows):
            f.write("%d %d %s\n" % (key[0], key[1], rows[key]))
        f.write("# Rows other than the hand-made ones come from scripts/make-stages.py.\n")


# Positions of the hand-made rows.
HAND_MADE = {(0, s) for s in range(10)} | {(1, s) for s in range(10)} | {(2, 0), (3, 0), (11, 59)}

if __name__ == "__main__":
    main()
