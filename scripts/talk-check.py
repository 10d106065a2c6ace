#!/usr/bin/env python3
"""Counts the untrue lines of the match commentary in `matchtalk` listings.

talk-check.py LISTING...             reads listings written by matchtalk
talk-check.py --play [--seeds 24] [--first 1] [--club 1] [--away 2]
              [--game build/game] [--keep DIR]
                                     plays the matches with matchtalk first

Each line told is held against the events and facts of its listing:

- injury   a man told hurt before the challenge that hurt him (a tackle on
           him listed in the same second, none of them before the injury);
- save     a shot told as saved (or stopped, or gathered) that went in: the
           goal given for the same strike of the same man;
- move     a passing move of more passes in a row than its side made, as the
           listing counts them from the men on the ball;
- foul     one challenge both waved on and given: the same two men within
           two seconds;
- run      "into the box" for a run that ended outside the marked box.

Prints the count of each kind for every listing and the totals; fails
(exit status 1) when any untrue line was found.
"""
import argparse
import os
import re
import subprocess
import sys

EVENT = re.compile(r"^\s*(\d+):(\d\d)  \s*(\d+)/(\d+) .{20} (.*)$")
FACTS = re.compile(r"^\s+facts: (.*)$")
SAYS = re.compile(r"^\s+says: (.*)$")

KICK_OFF, INJURY, TACKLE, FOUL, GOAL_GIVEN, PASSING_MOVE, RUN = 4, 31, 27, 9, 20, 25, 26
# The lines that tell a shot reaching the keeper without going in.
SAVES = {(28, 0), (28, 1), (21, 2), (14, 2), (10, 3)}
# Passes in a row each detail of a passing move tells.
MOVE_PASSES = {0: 9, 1: 12, 2: 15}
FOUL_GIVEN, FOUL_WRONGLY, FOUL_WAVED_ON = 0, 1, 2
SAME_CHALLENGE_S = 2
# The marked penalty box, its lines included (m): depth and half width.
BOX_DEPTH, BOX_HALF_WIDTH = 16.68, 20.84
KINDS = ("injury", "save", "move", "foul", "run")


class Event:
    """One event of a listing; its second counts from the start of its period."""

    def __init__(self, period, second, code, detail, who):
        self.period, self.second, self.code, self.detail = period, second, code, detail
        names = who.split(" / ")
        self.person = names[0]
        self.second_person = names[1] if len(names) > 1 else "-"
        self.facts, self.says = "", ""

    def struck_at(self):
        m = re.search(r"struck at (\d+) ms", self.facts)
        return int(m.group(1)) if m else None

    def told(self):
        return self.says not in ("", "(no line)")


def read_listing(path):
    events = []
    period = 0
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = EVENT.match(line)
            if m:
                code = int(m.group(3))
                period += code == KICK_OFF
                events.append(Event(period, int(m.group(1)) * 60 + int(m.group(2)), code, int(m.group(4)),
                                    m.group(5).strip()))
                continue
            if not events:
                continue
            m = FACTS.match(line)
            if m:
                events[-1].facts = m.group(1)
                continue
            m = SAYS.match(line)
            if m:
                events[-1].says = m.group(1)
    return events


def untrue_lines(events):
    """The untrue lines of one listing, as (kind, second, text)."""
    found = []
    for i, e in enumerate(events):
        if e.code == INJURY and e.detail in (1, 2) and e.told():
            same_second = [o for o in events if (o.period, o.second) == (e.period, e.second)]
            at = same_second.index(e)
            on_him = [j for j, o in enumerate(same_second) if o.code == TACKLE and o.second_person == e.person]
            if on_him and min(on_him) > at:
                found.append(("injury", e.second, e.says))
        if (e.code, e.detail) in SAVES and e.told() and e.struck_at() is not None:
            for later in events[i + 1:]:
                if (later.code == GOAL_GIVEN and later.detail != 3 and later.person == e.person and
                        later.struck_at() == e.struck_at()):
                    found.append(("save", e.second, e.says))
                    break
        if e.code == PASSING_MOVE and e.told():
            m = re.search(r"passes in a row by [HA]: (\d+)", e.facts)
            if m and int(m.group(1)) < MOVE_PASSES.get(e.detail, 0):
                found.append(("move", e.second, e.says + " (" + m.group(1) + " passes)"))
        if e.code == FOUL and e.detail == FOUL_WAVED_ON:
            for other in events:
                if (other.code == FOUL and other.detail in (FOUL_GIVEN, FOUL_WRONGLY) and other.period == e.period and
                        abs(other.second - e.second) <= SAME_CHALLENGE_S and other.person == e.person and
                        other.second_person == e.second_person):
                    found.append(("foul", e.second, e.says + " / " + other.says))
                    break
        if e.code == RUN and e.detail == 0 and e.told():
            m = re.search(r"run to ([\d.]+) m from the goal line, ([\d.]+) m off the middle", e.facts)
            if m and (float(m.group(1)) > BOX_DEPTH or float(m.group(2)) > BOX_HALF_WIDTH):
                found.append(("run", e.second, e.says + " (" + m.group(1) + " m out, " + m.group(2) + " m across)"))
    return found


def play(args):
    """Plays the matches with matchtalk; the listings' paths."""
    out = args.keep or os.path.join("/tmp", "talk-check-%d" % os.getpid())
    os.makedirs(out, exist_ok=True)
    tool = os.path.abspath(os.path.join(args.game, "..", "bin", "matchtalk"))
    paths = []
    for seed in range(args.first, args.first + args.seeds):
        path = os.path.join(out, "talk-%d-%d-%d.txt" % (args.club, args.away, seed))
        with open(path, "w", encoding="latin-1") as f:
            code = subprocess.call([tool, "--seed", str(seed), "--club", str(args.club), "--away", str(args.away)],
                                   cwd=args.game, stdout=f)
        if code != 0:
            sys.exit("talk-check: matchtalk failed on seed %d (status %d)" % (seed, code))
        paths.append(path)
    return paths


def main():
    parser = argparse.ArgumentParser(description="Counts untrue commentary lines in matchtalk listings.")
    parser.add_argument("listings", nargs="*")
    parser.add_argument("--play", action="store_true", help="play the matches with matchtalk first")
    parser.add_argument("--seeds", type=int, default=24)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--club", type=int, default=1)
    parser.add_argument("--away", type=int, default=2)
    parser.add_argument("--game", default="build/game", help="the runtime tree matchtalk runs in")
    parser.add_argument("--keep", help="folder for the listings played")
    args = parser.parse_args()
    paths = play(args) if args.play else args.listings
    if not paths:
        parser.error("no listings given")
    totals = dict.fromkeys(KINDS, 0)
    lines = 0
    for path in paths:
        events = read_listing(path)
        lines += sum(1 for e in events if e.told())
        found = untrue_lines(events)
        counts = dict.fromkeys(KINDS, 0)
        for kind, second, text in found:
            counts[kind] += 1
            print("%s %3d:%02d %-6s %s" % (os.path.basename(path), second // 60, second % 60, kind, text))
        for kind in KINDS:
            totals[kind] += counts[kind]
    print("%d listings, %d lines told; untrue: %s" %
          (len(paths), lines, ", ".join("%s %d" % (k, totals[k]) for k in KINDS)))
    return 1 if any(totals.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
