#!/usr/bin/env python3
"""Kills saves at random moments and checks that the set left loads whole.

    scripts/kill-saves.py [--kills 300] [--seed 1] [--bin build/bin]
                          [--game build/game] [--keep DIR]

Two worlds are played with worldtool: an old one, and a new one played on
from it. Each kill starts from a folder holding the old world's set under the
name "t", runs `worldtool resave NEW t.bin` there (which loads the new world
and saves it over the old) and sends it SIGKILL at a random moment: a third of
the kills anywhere in the run, a third once the first staged member shows in
the folder, a third within a few milliseconds of the new checksums' temporary
showing, so that hundreds land inside the save and many on its commit. The set
is loaded with `worldtool players` and judged:

  old / new   the load lists the old or the new world's players, and every
              member of the set is byte for byte the old or the new one's
              (a mix of the two is a fault)
  fault       the load refused, crashed or hung, or the members are neither

Each kill is also filed by what it left before the load: "none" (killed before
the save wrote anything), "staged" (new members written, the old checksums in
place), "committing" (a temporary of the new checksums left beside the old
ones), "committed" (the new checksums in place, some new member not yet in
place) and "done" (the new set whole). A fault keeps its folder in --keep
(default /tmp/kill_saves_kept). The exit status is 1 when any kill faulted.
"""
import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

STAGED_SUFFIX = ".next"
STEM = "t"
LOAD_TIMEOUT = 120
POLL_SECONDS = 0.0005
# How long after the new checksums' temporary shows the commit lane kills.
COMMIT_SECONDS = 0.004


def run(command, cwd, timeout=LOAD_TIMEOUT):
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def set_files(folder):
    """The set's files in folder (staged ones too), by name."""
    files = {}
    for name in os.listdir(folder):
        if name.startswith(STEM + "."):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
    return files


def left_state(files, old, new):
    """What a killed save left, before anything loads it."""
    staged = any(name.endswith(STAGED_SUFFIX) for name in files)
    members = {name: data for name, data in files.items() if name in new}
    if members.get(STEM + ".sum") == new[STEM + ".sum"]:
        return "committed" if staged or members != new else "done"
    if any(name not in new and not name.endswith(STAGED_SUFFIX) for name in files):
        return "committing"
    return "staged" if staged else "none"


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--game", default="build/game")
    parser.add_argument("--days", type=int, default=200, help="days the old world is played")
    parser.add_argument("--keep", default="/tmp/kill_saves_kept")
    args = parser.parse_args()
    tool = os.path.abspath(os.path.join(args.bin, "worldtool"))
    game = os.path.abspath(args.game)
    rng = random.Random(args.seed)
    scratch = tempfile.mkdtemp(prefix="kill_saves_")
    try:
        worlds = os.path.join(scratch, "worlds")
        os.makedirs(worlds)
        old_bin, new_bin = os.path.join(worlds, "old.bin"), os.path.join(worlds, "new.bin")
        for command in (["run", "--data", ".", "--days", str(args.days), "--seed", str(args.seed), "--out", old_bin],
                        ["run", "--data", ".", "--days", "60", "--seed", str(args.seed + 1), "--from", old_bin,
                         "--out", new_bin]):
            status, _, err = run([tool] + command, game, timeout=1800)
            if status:
                sys.exit("kill-saves: worldtool %s failed: %s" % (command[0], err))
        # Each world resaved under the set's own name: what a load must find.
        refs, listed = {}, {}
        for which, source in (("old", old_bin), ("new", new_bin)):
            folder = os.path.join(scratch, which)
            os.makedirs(folder)
            status, _, err = run([tool, "resave", source, os.path.join(folder, STEM + ".bin")], game)
            if status:
                sys.exit("kill-saves: resave of the %s world failed: %s" % (which, err))
            refs[which] = set_files(folder)
            status, listed[which], err = run([tool, "players", os.path.join(folder, STEM + ".bin")], game)
            if status:
                sys.exit("kill-saves: the %s world does not load: %s" % (which, err))
        if refs["old"] == refs["new"] or listed["old"] == listed["new"]:
            sys.exit("kill-saves: the old and the new world cannot be told apart")

        work = os.path.join(scratch, "work")
        command = [tool, "resave", new_bin, os.path.join(work, STEM + ".bin")]

        def fresh():
            shutil.rmtree(work, ignore_errors=True)
            shutil.copytree(os.path.join(scratch, "old"), work)

        def start():
            return subprocess.Popen(command, cwd=game, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def wait_for(process, shows):
            """Seconds from the start until a name in the folder shows; None when the run ended first."""
            begun = time.monotonic()
            while process.poll() is None:
                if any(shows(name) for name in os.listdir(work)):
                    return time.monotonic() - begun
                time.sleep(POLL_SECONDS)
            return None

        def staged(name):
            return name.endswith(STAGED_SUFFIX)

        def committing(name):
            return name.startswith(STEM + ".sum.")

        # How long a whole run and its save take, measured five times.
        whole, saving = [], []
        for _ in range(5):
            fresh()
            begun = time.monotonic()
            process = start()
            first = wait_for(process, staged)
            process.wait()
            whole.append(time.monotonic() - begun)
            if first is not None:
                saving.append(whole[-1] - first)
        if process.returncode or not saving:
            sys.exit("kill-saves: the resave failed or staged nothing")
        run_time, save_time = statistics.median(whole), statistics.median(saving)
        print("a resave takes %.3f s (median of 5), its save %.3f s" % (run_time, save_time), flush=True)

        tally = {}
        faults = 0
        for kill in range(1, args.kills + 1):
            fresh()
            process = start()
            lane = kill % 3
            if lane == 0:
                time.sleep(rng.uniform(0, run_time * 1.1))
            elif lane == 1 and wait_for(process, staged) is not None:
                time.sleep(rng.uniform(0, save_time * 1.1))
            elif lane == 2 and wait_for(process, committing) is not None:
                time.sleep(rng.uniform(0, COMMIT_SECONDS))
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
            process.wait()
            state = left_state(set_files(work), refs["old"], refs["new"])
            try:
                status, output, err = run([tool, "players", os.path.join(work, STEM + ".bin")], game)
            except subprocess.TimeoutExpired:
                status, output, err = -1, b"", "the load hung"
            # Staged members and temporaries a kill left are swept by the game's
            # list of saved games; a load must only not read them.
            after = {name: data for name, data in set_files(work).items() if name in refs["new"]}
            verdict = "fault"
            why = err.strip().splitlines()[-1:] if status else []
            if status == 0:
                for which in ("old", "new"):
                    if output == listed[which] and after == refs[which]:
                        verdict = which
                if verdict == "fault":
                    why = ["loaded a world whose members are neither the old nor the new set's"]
            tally[(state, verdict)] = tally.get((state, verdict), 0) + 1
            if verdict == "fault":
                faults += 1
                kept = os.path.join(args.keep, "kill%d" % kill)
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(work, kept)
                print("kill %d (%s): fault: %s; kept in %s" % (kill, state, " ".join(why), kept), flush=True)
        print("%d kills:" % args.kills)
        for (state, verdict), count in sorted(tally.items()):
            print("  left %-9s loaded %-5s %d" % (state, verdict, count))
        return 1 if faults else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
