#!/usr/bin/env python3
"""Damages one file of a runtime tree at random and runs a program on it.

    scripts/damage.py [--seeds 1-50] [--modes flip,zero,...] [--timeout 60]
                      [--resum W.sum] [--keep DIR] [--show] [--must-refuse]
                      TREE FILE -- COMMAND...

TREE is copied once into a scratch folder; for every seed and mode FILE
(relative to TREE) is damaged in the copy and COMMAND runs there with the copy
as its working folder, the user's data and configuration folders at
TREE/.xdg/data and TREE/.xdg/config (so that saved games and options can be
damaged too), and ASan and UBSan stopping at the first report. "{tree}" in
COMMAND stands for the copy. The file and the user's folders are put back
between runs.

Each run is judged from outside:
  fault    a sanitizer report, a crash (a signal) or a time-out (a hang)
  refused  the program ended with an error status (a damaged file said so)
  passed   the program ended well (the damage was harmless or defaulted)
A run that takes more than four times the memory of a run on the undamaged
tree (and 512 MB more) is a fault: an allocation sized by a damaged count.
A run that changes or removes a saved file outside the damaged file's own set
is a fault too, and with --must-refuse (for a file its set's checksums guard)
so is a run that ends well. A program that refuses a file with a message box
and ends well (the game) is told apart by --refusal-mark, a line it logs. A damage that leaves the file as it was is not run. A fault keeps the damaged file and the program's output in --keep (default
/tmp/damage_kept). The exit status is 1 when any run faulted.

The modes: flip (a few bits), zero and ones (a run of bytes set to 0x00 or
0xFF), cut (cut short at a random length), grow (junk appended), field (a
2- or 4-byte field set huge or negative; in a text file a number made huge or
negative), empty (nothing left), blank (every byte zero), noise (every byte
random), swap (the bytes of another file of its folder, a member of another
set or a sibling), delete (the file removed). --resum rewrites the saved set's checksums
member after the damage, so that the members' own readers see it instead of
the set's checks; a seed and mode give the same damage on every machine.
"""
import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

MODES = ["flip", "zero", "ones", "cut", "grow", "field", "empty", "blank", "noise", "swap", "delete"]
# Values a count or length field is set to: the largest and smallest of each width.
HUGE_FIELDS = [
    (2, 0xFFFF), (2, 0x7FFF), (2, 0x8000),
    (4, 0xFFFFFFFF), (4, 0x7FFFFFFF), (4, 0x80000000), (4, 0x00FFFFFF),
]
HUGE_NUMBERS = ["99999999999", "-2147483648", "2147483647", "-1", "4294967295", "-99999"]
LONGEST_RUN = 512
LONGEST_JUNK = 8192
# The members of a saved set in the order its checksums member lists them.
SET_MEMBERS = [".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn", ".shs",
               ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs"]
SUMS_MARK = b"SETSUMS4"
IDENTITY_MARK = b"SETIDENT"
IDENTITY_BYTES = 16
XDG_FOLDER = ".xdg"
WAIT_SECONDS = 0.02
# A damaged run may take this many times the memory of an undamaged one, and
# at least this much more, before its allocation counts as unbounded.
MEMORY_GROWTH = 4
MEMORY_SLACK_KB = 512 << 10
SANITIZER_MARKS = ["ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "allocation-size-too-big", "requested allocation size"]


def looks_textual(data):
    sample = data[:4096]
    return bool(sample) and all(b in b"\t\r\n" or 32 <= b < 127 or b >= 128 for b in sample)


def damage(data, mode, rng):
    """The damaged bytes of data for one mode."""
    size = len(data)
    out = bytearray(data)
    if mode == "empty" or size == 0:
        return b""
    if mode == "blank":
        return bytes(size)
    if mode == "noise":
        return bytes(rng.randrange(256) for _ in range(size))
    if mode == "flip":
        for _ in range(rng.randint(1, 8)):
            out[rng.randrange(size)] ^= 1 << rng.randrange(8)
    elif mode in ("zero", "ones"):
        start = rng.randrange(size)
        length = min(rng.randint(1, LONGEST_RUN), size - start)
        out[start:start + length] = bytes([0 if mode == "zero" else 0xFF]) * length
    elif mode == "cut":
        del out[rng.randrange(size):]
    elif mode == "grow":
        out += bytes(rng.randrange(256) for _ in range(rng.randint(1, LONGEST_JUNK)))
    elif mode == "field":
        numbers = list(re.finditer(rb"-?\d+", data)) if looks_textual(data) else []
        if numbers:
            match = rng.choice(numbers)
            out[match.start():match.end()] = rng.choice(HUGE_NUMBERS).encode()
        else:
            width, value = rng.choice(HUGE_FIELDS)
            # Counts and lengths cluster near the heads of files and records.
            limit = size if rng.random() < 0.5 else min(size, 256)
            at = rng.randrange(max(1, limit - width + 1))
            out[at:at + width] = struct.pack("<I" if width == 4 else "<H", value)[:size - at]
    return bytes(out)


def swapped(path, rng):
    """The bytes of another file beside path: a sibling member or another set's."""
    folder = os.path.dirname(path)
    others = sorted(name for name in os.listdir(folder)
                    if os.path.isfile(os.path.join(folder, name)) and name != os.path.basename(path))
    if not others:
        return b""
    with open(os.path.join(folder, rng.choice(others)), "rb") as f:
        return f.read()


def resum(sums_path):
    """Writes the checksums member again from the members beside it."""
    with open(sums_path, "rb") as f:
        record = f.read()
    if record[:8] != SUMS_MARK:
        return
    identity = record[8:16]
    count = struct.unpack_from("<I", record, 16)[0]
    stem = sums_path[:-len(".sum")]
    out = bytearray(SUMS_MARK + identity + struct.pack("<I", count))
    for i in range(count):
        length, crc = struct.unpack_from("<II", record, 20 + 8 * i)
        member = stem + SET_MEMBERS[i]
        if os.path.exists(member):
            with open(member, "rb") as f:
                body = f.read()
            length, crc = len(body), zlib.crc32(body)
        out += struct.pack("<II", length, crc)
    out += struct.pack("<I", zlib.crc32(bytes(out)))
    with open(sums_path, "wb") as f:
        f.write(out)


def snapshot(folder):
    """The bytes of every file under folder, by path."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def harmed(before, after, damaged_stem):
    """The saved files other than the damaged one's set that a run changed or lost."""
    return sorted(path for path, data in before.items()
                  if not os.path.basename(path).startswith(damaged_stem) and after.get(path) != data)


def judge(status, output, timed_out):
    if timed_out:
        return "fault", "hang"
    for mark in SANITIZER_MARKS:
        if mark in output:
            line = next((l for l in output.splitlines() if mark in l), mark)
            return "fault", line.strip()[:160]
    if status < 0 or status >= 128:
        return "fault", "signal %d" % (-status if status < 0 else status - 128)
    return ("refused" if status else "passed"), ""


def run_measured(command, cwd, env, timeout):
    """Runs command: its status, its output, whether it timed out, and its peak
    resident memory in KB."""
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT)
        deadline, timed_out = time.monotonic() + timeout, False
        while True:
            pid, wait_status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                process.kill()
                pid, wait_status, usage = os.wait4(process.pid, 0)
                timed_out = True
                break
            time.sleep(WAIT_SECONDS)
        # The status is taken here; Popen must not wait for it again.
        process.returncode = os.waitstatus_to_exitcode(wait_status)
        out.seek(0)
        return process.returncode, out.read().decode("utf-8", "replace"), timed_out, usage.ru_maxrss


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        seeds += range(int(first), int(last or first) + 1)
    return seeds


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("--seeds", default="1-20")
    parser.add_argument("--modes", default=",".join(MODES))
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--resum", default="")
    parser.add_argument("--keep", default="/tmp/damage_kept")
    parser.add_argument("--show", action="store_true", help="print every run's last output lines")
    parser.add_argument("--refusal-mark", default="",
                        help="a line the program logs (BRELLOX_LOG) when it refuses the file but ends well")
    parser.add_argument("--must-refuse", action="store_true",
                        help="a run that ends well is a fault (the file is guarded by checksums)")
    parser.add_argument("tree")
    parser.add_argument("file")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    modes = args.modes.split(",")
    if not command or any(m not in MODES for m in modes):
        parser.error("a command after -- and modes among " + ",".join(MODES))

    if not os.path.isfile(os.path.join(args.tree, args.file)):
        parser.error("%s holds no file %s" % (args.tree, args.file))
    scratch = tempfile.mkdtemp(prefix="damage_")
    tree = os.path.join(scratch, "tree")
    shutil.copytree(args.tree, tree, symlinks=True)
    target = os.path.join(tree, args.file)
    with open(target, "rb") as f:
        original = f.read()
    sums = os.path.join(tree, args.resum) if args.resum else ""
    sums_original = open(sums, "rb").read() if sums else b""
    # The user's folders live in the tree (".xdg"), so that a tree can bring
    # saved games and options with it; they are put back before every run.
    xdg = os.path.join(tree, XDG_FOLDER)
    xdg_original = os.path.join(scratch, "xdg")
    os.makedirs(os.path.join(scratch, "runtime"), mode=0o700)
    if os.path.isdir(xdg):
        shutil.copytree(xdg, xdg_original, symlinks=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", EGL_PLATFORM="surfaceless",
               XDG_DATA_HOME=os.path.join(xdg, "data"), XDG_CONFIG_HOME=os.path.join(xdg, "config"),
               # The game's one-copy lock lives here: a copy running elsewhere
               # must not turn these runs away.
               XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"),
               ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:allocator_may_return_null=0:"
                            "max_allocation_size_mb=2048",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    if args.refusal_mark:
        env["BRELLOX_LOG"] = "1"
    command = [part.replace("{tree}", tree) for part in command]
    # A damaged file must harm no other saved game: every saved file outside
    # the damaged file's own set is compared after each run.
    saves = os.path.join(xdg, "data", "brellox", "saves")
    saves_before = snapshot(saves) if os.path.isdir(saves) else {}
    stem = os.path.splitext(os.path.basename(args.file))[0] + "." if args.file.startswith(XDG_FOLDER) else "\0"
    tally = {"fault": 0, "refused": 0, "passed": 0, "unchanged": 0}
    try:
        # What the program takes on the undamaged tree bounds what a damaged one may.
        baseline = run_measured(command, tree, env, args.timeout)[3]
        memory_limit = max(baseline * MEMORY_GROWTH, baseline + MEMORY_SLACK_KB)
        for seed in parse_seeds(args.seeds):
            for mode in modes:
                if os.path.isdir(xdg_original):
                    shutil.rmtree(xdg, ignore_errors=True)
                    shutil.copytree(xdg_original, xdg, symlinks=True)
                rng = random.Random("%d:%s:%s" % (seed, mode, args.file))
                # Past the set's checks the damage goes inside the member, before
                # the identity that binds it to its set.
                keep = IDENTITY_BYTES if sums and original[-IDENTITY_BYTES:-8] == IDENTITY_MARK else 0
                if mode == "swap":
                    damaged = swapped(target, rng)
                elif mode == "delete":
                    damaged = None
                else:
                    damaged = damage(original[:len(original) - keep], mode, rng) + original[len(original) - keep:]
                if damaged == original:
                    # The damage changed nothing (a run zeroed that was zero).
                    tally["unchanged"] += 1
                    continue
                if damaged is None:
                    os.remove(target)
                else:
                    with open(target, "wb") as f:
                        f.write(damaged)
                if sums:
                    resum(sums)
                status, output, timed_out, peak = run_measured(command, tree, env, args.timeout)
                verdict, why = judge(status, output, timed_out)
                if verdict == "passed" and args.refusal_mark and args.refusal_mark in output:
                    verdict = "refused"
                    why = next(line for line in output.splitlines() if args.refusal_mark in line).strip()[:160]
                if verdict != "fault" and peak > memory_limit:
                    verdict, why = "fault", "took %d MB (an undamaged run %d MB)" % (peak >> 10, baseline >> 10)
                lost = harmed(saves_before, snapshot(saves), stem) if os.path.isdir(saves) else []
                if lost and verdict != "fault":
                    verdict, why = "fault", "harmed " + ", ".join(lost)[:150]
                if args.must_refuse and verdict == "passed":
                    verdict, why = "fault", "took the damaged file"
                tally[verdict] += 1
                last = output.strip().splitlines()[-1:] if output.strip() else [""]
                print("%-5d %-6s %-8s %s" % (seed, mode, verdict, why or last[0][:120]), flush=True)
                if args.show and verdict != "fault":
                    print("      " + "\n      ".join(output.strip().splitlines()[-3:]))
                if verdict == "fault":
                    os.makedirs(args.keep, exist_ok=True)
                    name = "%s.%d.%s" % (args.file.replace("/", "_"), seed, mode)
                    with open(os.path.join(args.keep, name), "wb") as f:
                        f.write(damaged or b"")
                    with open(os.path.join(args.keep, name + ".log"), "w") as f:
                        f.write(output)
                # The program may have removed the file's folder (a stale one).
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(original)
                if sums:
                    with open(sums, "wb") as f:
                        f.write(sums_original)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%s: %d runs, %d faults, %d refused, %d passed (%d damages left it unchanged, not run; "
          "an undamaged run took %d MB)" % (args.file, tally["fault"] + tally["refused"] + tally["passed"],
                                           tally["fault"], tally["refused"], tally["passed"], tally["unchanged"],
                                           baseline >> 10))
    return 1 if tally["fault"] else 0


if __name__ == "__main__":
    sys.exit(main())
