#!/usr/bin/env python3
"""Kills saves at random moments and checks that the set left loads whole.

    scripts/kill-saves.py [--kills 300] [--seed 1] [--bin build/bin]
                          [--game build/game] [--keep DIR] [--in-game TREE]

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

With --in-game TREE (made by scripts/damage/tree.sh) the game is killed
instead, on an X server of the script's own: it continues the human's set
"!Radstow", plays a day and saves it over itself from the Save Game popup.
After each kill the game's Load Game screen is pictured and must show the old
or the new set as an unkilled run leaves them (the name field, whose caret
blinks, left out), the set must be the old one byte for byte or load and save
again to the same bytes, and the options files must be the old or the new.
"""
import argparse
import os
import random
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

STAGED_SUFFIX = ".next"
STEM = "t"
LOAD_TIMEOUT = 120
POLL_SECONDS = 0.0005
# How long after the new checksums' temporary shows the commit lane kills.
COMMIT_SECONDS = 0.004


def run(command, cwd, timeout=LOAD_TIMEOUT):
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def set_files(folder, stem=STEM):
    """The set's files in folder (staged ones too), by name."""
    files = {}
    for name in os.listdir(folder):
        if name.startswith(stem + "."):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
    return files


def keep_copy(folder, keep, name):
    """A copy of folder under keep, for a fault to be looked at; its path."""
    kept = os.path.join(keep, name)
    shutil.rmtree(kept, ignore_errors=True)
    shutil.copytree(folder, kept)
    return kept


def left_state(files, old, stem=STEM):
    """What a killed save left, before anything loads it."""
    staged = any(name.endswith(STAGED_SUFFIX) for name in files)
    members = {name: data for name, data in files.items() if name in old}
    if members.get(stem + ".sum") != old[stem + ".sum"]:
        return "committed" if staged or len(members) != len(files) else "done"
    if any(name not in old and not name.endswith(STAGED_SUFFIX) for name in files):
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
    parser.add_argument("--in-game", metavar="TREE", default="",
                        help="kill the game instead, in a tree made by scripts/damage/tree.sh")
    args = parser.parse_args()
    tool = os.path.abspath(os.path.join(args.bin, "worldtool"))
    game = os.path.abspath(args.game)
    rng = random.Random(args.seed)
    scratch = tempfile.mkdtemp(prefix="kill_saves_")
    if args.in_game:
        try:
            return game_kills(args, rng, scratch)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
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
            state = left_state(set_files(work), refs["old"])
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
                kept = keep_copy(work, args.keep, "kill%d" % kill)
                print("kill %d (%s): fault: %s; kept in %s" % (kill, state, " ".join(why), kept), flush=True)
        print("%d kills:" % args.kills)
        for (state, verdict), count in sorted(tally.items()):
            print("  left %-9s loaded %-5s %d" % (state, verdict, count))
        return 1 if faults else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


# The game's lane: Continue Last Game, a day played, the set saved over itself
# from the Save Game popup; and the Load Game screen that lists the sets.
GAME_SAVE_SCRIPT = """wait 500
click 80 320
wait 4000
key Escape
wait 300
click 120 581
wait 3000
key Escape
wait 300
click 80 489
wait 500
type Radstow
key Return
wait 1000
key Return
wait 3000
quit
"""
LOAD_SCREEN_SCRIPT = """wait 800
click 80 280
wait 1000
shot %s
quit
"""
GAME_STEM = "!Radstow"
SCREEN = "1024x768x24"
# The name field of the Load Game popup, whose caret blinks: left out of the
# comparison of its pictures.
FRAME_ROWS = 600
NAME_FIELD_ROWS = (195, 225)
# Samples a pixel of each PNG colour type holds.
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
FIRST_DISPLAY = 140
PNG_MARK = b"\x89PNG"


def picture_rows(png, skip):
    """The filtered rows of a PNG's pixels, without the rows of the band skip
    (top and bottom, of a 600-row frame) and the row after it."""
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    at, packed = 8, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            packed += png[at + 8:at + 8 + length]
        at += 12 + length
    pixels = zlib.decompress(packed)
    stride = 1 + (width * depth * CHANNELS[colour] + 7) // 8
    top, bottom = (height * edge // FRAME_ROWS for edge in skip)
    return [pixels[row * stride:(row + 1) * stride] for row in range(height) if not top <= row <= bottom + 1]


def start_display():
    """An X server of our own on a free display: its process and its name."""
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 100):
        if not os.path.exists("/tmp/.X%d-lock" % number):
            server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
            if server.poll() is None:
                return server, ":%d" % number
    sys.exit("kill-saves: no X display could be started")


def game_kills(args, rng, scratch):
    """Kills the game while it saves from its screens; the status, 1 on a fault."""
    program = os.path.abspath(os.path.join(args.bin, "Brellox"))
    tool = os.path.abspath(os.path.join(args.bin, "worldtool"))
    tree = os.path.join(scratch, "tree")
    shutil.copytree(args.in_game, tree, symlinks=True)
    xdg = os.path.join(tree, ".xdg")
    shutil.rmtree(os.path.join(xdg, "data", "brellox", "run"), ignore_errors=True)
    xdg_original = os.path.join(scratch, "xdg")
    shutil.copytree(xdg, xdg_original, symlinks=True)
    saves = os.path.join(xdg, "data", "brellox", "saves")
    world = os.path.join(saves, GAME_STEM + ".bin")
    scripts = {}
    for name, text in (("save", GAME_SAVE_SCRIPT), ("list", LOAD_SCREEN_SCRIPT % os.path.join(scratch, "list.png"))):
        scripts[name] = os.path.join(scratch, name + ".script")
        with open(scripts[name], "w") as f:
            f.write(text)
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(xdg, "data"),
               XDG_CONFIG_HOME=os.path.join(xdg, "config"), XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)

    def fresh():
        shutil.rmtree(xdg, ignore_errors=True)
        shutil.copytree(xdg_original, xdg, symlinks=True)

    def start():
        return subprocess.Popen([program, "--script", scripts["save"]], cwd=tree, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_for(process, shows):
        while process.poll() is None:
            if any(shows(name) for name in os.listdir(saves)):
                return True
            time.sleep(POLL_SECONDS)
        return False

    def listing():
        """The Load Game screen's picture, once the game swept the folder; the
        game's last words instead when it took none."""
        picture = os.path.join(scratch, "list.png")
        if os.path.exists(picture):
            os.remove(picture)
        done = subprocess.run([program, "--script", scripts["list"]], cwd=tree, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=LOAD_TIMEOUT)
        if not os.path.exists(picture):
            return b"no picture, status %d: %s" % (done.returncode, done.stdout.strip()[-300:])
        with open(picture, "rb") as f:
            return f.read()

    def alike(first, second):
        if not (first.startswith(PNG_MARK) and second.startswith(PNG_MARK)):
            return False
        return picture_rows(first, NAME_FIELD_ROWS) == picture_rows(second, NAME_FIELD_ROWS)

    def whole_and_same():
        """Whether the set loads and saves again to the same bytes."""
        again = os.path.join(scratch, "again")
        shutil.rmtree(again, ignore_errors=True)
        status, _, _ = run([tool, "resave", world, os.path.join(again, "x.bin")], tree)
        mine = {name[len(GAME_STEM):]: data for name, data in set_files(saves, GAME_STEM).items()}
        return status == 0 and mine == {name[1:]: data for name, data in set_files(again, "x").items()}

    def options():
        """The options files, by path: the game writes them as it saves."""
        config = os.path.join(xdg, "config")
        found = {}
        for folder, _, names in os.walk(config):
            for name in names:
                with open(os.path.join(folder, name), "rb") as f:
                    found[os.path.relpath(os.path.join(folder, name), config)] = f.read()
        return found

    try:
        old = set_files(saves, GAME_STEM)
        # The options are taken after the Load Game screen's run, whose start
        # sweeps the temporaries a killed writer left.
        shots = {"old": listing()}
        settings = {"old": options()}
        # How long a run takes, and its save from the first staged member
        # until none is left.
        whole, saving = [], []
        for _ in range(3):
            fresh()
            begun = time.monotonic()
            process = start()
            wait_for(process, lambda name: name.endswith(STAGED_SUFFIX))
            first = time.monotonic()
            while process.poll() is None and any(name.endswith(STAGED_SUFFIX) for name in os.listdir(saves)):
                time.sleep(POLL_SECONDS)
            saving.append(time.monotonic() - first)
            process.wait()
            whole.append(time.monotonic() - begun)
        if set_files(saves, GAME_STEM) == old or not whole_and_same():
            sys.exit("kill-saves: the game did not save its set whole")
        shots["new"] = listing()
        settings["new"] = options()
        if alike(shots["new"], shots["old"]):
            sys.exit("kill-saves: the Load Game screen shows the old and the new set alike")
        run_time, save_time = statistics.median(whole), statistics.median(saving)
        print("the game's run takes %.2f s (median of 3), its save from the first staged member %.3f s" %
              (run_time, save_time), flush=True)

        tally, faults = {}, 0
        for kill in range(1, args.kills + 1):
            fresh()
            process = start()
            lane = kill % 3
            if lane == 0:
                time.sleep(rng.uniform(run_time * 0.5, run_time))
            elif lane == 1 and wait_for(process, lambda name: name.endswith(STAGED_SUFFIX)):
                time.sleep(rng.uniform(0, save_time * 1.2))
            elif lane == 2 and wait_for(process, lambda name: name.startswith(GAME_STEM + ".sum.")):
                time.sleep(rng.uniform(0, COMMIT_SECONDS))
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
            process.wait()
            state = left_state(set_files(saves, GAME_STEM), old, GAME_STEM)
            try:
                shot = listing()
            except subprocess.TimeoutExpired:
                shot = b""
            # The options whole, the old or the new, nothing else left beside them.
            settings_whole = options() in settings.values()
            if set_files(saves, GAME_STEM) == old:
                verdict = "old"
            else:
                verdict = "new" if whole_and_same() else "fault"
            if verdict != "fault" and not (alike(shot, shots[verdict]) and settings_whole):
                verdict = "fault"
            tally[(state, verdict)] = tally.get((state, verdict), 0) + 1
            if verdict == "fault":
                faults += 1
                kept = keep_copy(saves, args.keep, "game%d" % kill)
                shutil.copytree(os.path.join(xdg, "config"), os.path.join(kept, "config"))
                with open(os.path.join(kept, "list.png"), "wb") as f:
                    f.write(shot)
                print("game kill %d (%s): fault; the saves and the Load Game screen kept in %s%s" %
                      (kill, state, kept, "" if shot.startswith(PNG_MARK) else "; " + shot.decode("utf-8", "replace")),
                      flush=True)
        print("%d kills of the game:" % args.kills)
        for (state, verdict), count in sorted(tally.items()):
            print("  left %-10s listed and loaded %-5s %d" % (state, verdict, count))
        return 1 if faults else 0
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
