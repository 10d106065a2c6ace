#!/usr/bin/env python3
"""Damages every kind of file the programs read, with scripts/damage.py.

    scripts/damage-campaign.py [--bin build/asan/bin] [--seeds 3] [--files 4]
                               [--jobs 4] [--kinds a,b] [--keep DIR] TREE

TREE is a tree made by scripts/damage/tree.sh. For each kind of file below a
few files are picked (by a fixed seed, --files of each kind), and each is
damaged in every mode of damage.py for --seeds seeds, the program that reads it
run on each (the sanitizer build's). The world source is damaged in a copy of
the repository's data/ folder and read by `worldtool generate`. A table of the
runs by kind and verdict ends the output; the status is 1 when any run faulted.
"""
import argparse
import concurrent.futures
import fnmatch
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SAVES = ".xdg/data/brellox/saves"
SCENARIO = "Data/ScenarioData/SinkingShip/SinkingShip"
DAMAGE = os.path.join(HERE, "damage.py")
SCRIPTS = os.path.join(HERE, "damage")
SET_MEMBERS = ["bin", "sav", "sum", "chs", "dhs", "phs", "mhs", "fty", "fhs", "pfn", "shs", "ths", "lhs",
               "eml", "rtp", "rtm", "rts", "wmh", "hhs"]
# The game refuses a saved set with a message box and goes on; it logs this.
REFUSED_SET = ["--refusal-mark", "[CSavedGameSet::Load]"]


def game(script):
    return ["{bin}/Brellox", "--script", os.path.join(SCRIPTS, script)]


# kind: the files (patterns relative to the tree), the command that reads
# them, and damage.py's options. "{bin}" is the programs' folder.
KINDS = [
    ("set-checks", [SAVES + "/w." + ext for ext in SET_MEMBERS],
     ["{bin}/worldtool", "resave", SAVES + "/w.bin", "out/o.bin", "--data", "."], ["--must-refuse"]),
    ("set-members", [SAVES + "/w." + ext for ext in SET_MEMBERS if ext != "sum"],
     ["{bin}/worldtool", "run", "--data", ".", "--days", "40", "--seed", "1", "--from", SAVES + "/w.bin",
      "--out", "out/o.bin"], ["--resum", SAVES + "/w.sum"]),
    ("human-set", [SAVES + "/!Radstow." + ext for ext in SET_MEMBERS if ext != "sum"],
     game("load.script"), ["--resum", SAVES + "/!Radstow.sum"] + REFUSED_SET),
    ("human-set-checks", [SAVES + "/!Radstow." + ext for ext in ("bin", "sav", "sum", "mhs")],
     # A set whose lengths are wrong is greyed on the start-up screen
     # ("Damaged") without a load, so nothing is logged: no --must-refuse.
     game("loadday.script"), REFUSED_SET),
    ("scenario", ["Data/ScenarioData/*/*"], game("scenario.script"), REFUSED_SET + ["--must-refuse"]),
    ("scenario-members", [SCENARIO + "." + ext for ext in SET_MEMBERS if ext != "sum"], game("scenario.script"),
     ["--resum", SCENARIO + ".sum"] + REFUSED_SET),
    ("save-list", [SAVES + "/!Radstow." + ext for ext in ("sav", "sum", "bin")] + [SAVES + "/w.sav", SAVES + "/w.sum"],
     game("loadlist.script"), REFUSED_SET),
    ("options", [".xdg/config/brellox/*", "Data/Configs/*"], game("start.script"), []),
    ("world-kit", ["Data/Data.bin", "Data/Names/*", "Data/Tables/*"],
     ["{bin}/worldtool", "run", "--data", ".", "--days", "40", "--seed", "1", "--out", "out/o.bin"], []),
    ("editor-kit", ["Data/Data.bin", "Data/Names/*"], ["{bin}/Quillet", "--script",
                                                       os.path.join(SCRIPTS, "quillet.script")], []),
    ("game-kit", ["Data/Tactics/*", "Data/Training/*", "Data/ScenarioData/*", "Scripts/English/*",
                  "TableTextScript/English/*", "TextDescriptionScript/English/*", "Help/English/*", "GFX/*",
                  "Sounds/*/*", "Sounds/*.bfs", "Music/*", "Movies/*"], game("start.script"), []),
    ("game-day-kit", ["Help/English/*", "Scripts/English/*", "Data/Tactics/*", "Data/Training/*"],
     game("loadday.script"), []),
    # What a killed game left in its working folder, found by the next start.
    ("working", [".xdg/data/brellox/run/work*/*"], game("loadday.script"), []),
    ("meshes", ["MatchMeshes/*", "GroundMeshes/*"], ["{bin}/sceneview", "--match", "20", "--out", "out.png"], []),
    ("world-source", ["world/*.txt", "names/*.txt", "tables/*.txt", "tactics/*.txt", "training/*.txt"],
     ["{bin}/worldtool", "generate", "{tree}/out", "--data", "{tree}"], []),
]
SUMMARY = re.compile(r": (\d+) runs, (\d+) faults, (\d+) refused, (\d+) passed")


def matching(tree, patterns, count, rng):
    """Up to count files of tree matching the patterns, picked at random."""
    found = []
    for folder, _, names in os.walk(tree):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), tree)
            if any(fnmatch.fnmatch(path, pattern) for pattern in patterns):
                found.append(path)
    found.sort()
    # The names given whole always (a set's members, Data.bin), then a sample.
    named = [path for path in found if path in patterns]
    rest = [path for path in found if path not in patterns]
    return named + sorted(rng.sample(rest, max(0, min(len(rest), count - len(named)))))


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build/asan/bin"))
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--files", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--kinds", default="")
    parser.add_argument("--keep", default="/tmp/damage_kept")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("tree")
    args = parser.parse_args()
    tree = os.path.abspath(args.tree)
    programs = os.path.abspath(args.bin)
    wanted = args.kinds.split(",") if args.kinds else [kind[0] for kind in KINDS]
    rng = random.Random(1)
    scratch = tempfile.mkdtemp(prefix="damage_campaign_")
    source = os.path.join(scratch, "data")
    shutil.copytree(os.path.join(ROOT, "data"), source)
    jobs = []
    for name, patterns, command, options in KINDS:
        if name not in wanted:
            continue
        base = source if name == "world-source" else tree
        every_member = name.startswith(("set", "human", "scenario", "save-list"))
        files = matching(base, patterns, 10**6 if every_member else args.files, rng)
        for path in files:
            jobs.append((name, base, path, [part.replace("{bin}", programs) for part in command], options))

    def damage(job):
        name, base, path, command, options = job
        done = subprocess.run([sys.executable, DAMAGE, "--seeds", "1-%d" % args.seeds, "--timeout",
                               str(args.timeout), "--keep", args.keep] + options + [base, path, "--"] + command,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return job, done.stdout.decode("utf-8", "replace")

    tally = {}
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for (name, _, path, _, _), output in pool.map(damage, jobs):
                lines = output.strip().splitlines()
                found = SUMMARY.search(lines[-1]) if lines else None
                counts = [int(n) for n in found.groups()] if found else [0, 1, 0, 0]
                total = tally.setdefault(name, [0, 0, 0, 0])
                for i, count in enumerate(counts):
                    total[i] += count
                print("%-16s %s" % (name, lines[-1] if lines else "no output"), flush=True)
                for line in lines:
                    if " fault " in line or not found:
                        print("    " + line, flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("\n%-16s %6s %6s %8s %7s" % ("kind", "runs", "faults", "refused", "passed"))
    for name, (runs, faults, refused, passed) in tally.items():
        print("%-16s %6d %6d %8d %7d" % (name, runs, faults, refused, passed))
    return 1 if any(total[1] for total in tally.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
