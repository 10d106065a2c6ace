#!/usr/bin/env python3
"""Saves played worlds, loads and saves them again, and plays on from a load.

    scripts/saves-roundtrip.py [--seeds 1-3] [--days 250] [--play-on 300]
                               [--bin build/bin] [--game build/game] [SET.bin...]

For each seed a world is played --days days with worldtool and saved; the set
is loaded and saved again twice (`worldtool resave`), and every member of the
three sets must be the same, byte for byte. Sets given by name (a game's
saved set) are resaved twice the same way. Then the world loaded from the
second save plays --play-on days more, and what it ends with must be sane:

  tables   every club of a division has played W + D + L games, its points
           are 3W + D, the division's wins equal its losses and its goals for
           its goals against
  squads   every squad of the seasons report between the least a team sheet
           needs and the most a squad may hold, the players counted within a
           tenth of the loaded world's
  money    the clubs' median and largest balances and the wage bill positive

The status is 1 when any check fails; each failure is named.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# A team sheet needs eleven players; no squad holds more than forty.
SQUAD_LEAST = 11
SQUAD_MOST = 40
HEAD_COUNT_DRIFT = 0.10
TABLE_ROW = re.compile(r"^\s*(\d+)\s+(.+?)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(-?\d+)\s*$")


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command[1:3]), done.returncode,
                                                   done.stderr.decode("utf-8", "replace").strip()[-300:]))
    return done.stdout.decode("utf-8", "replace")


def members(world):
    """The files of a saved set, by extension."""
    folder, name = os.path.split(world)
    stem = name[:-len(".bin")]
    return {entry[len(stem):]: open(os.path.join(folder, entry), "rb").read()
            for entry in os.listdir(folder) if entry.startswith(stem + ".")}


def table_faults(text):
    """What is wrong with the league tables of a world, one line each."""
    faults, division, rows = [], None, []

    def close():
        if division and rows:
            wins, losses = sum(r[1] for r in rows), sum(r[3] for r in rows)
            goals_for, goals_against = sum(r[4] for r in rows), sum(r[5] for r in rows)
            if wins != losses or goals_for != goals_against:
                faults.append("%s: %d wins and %d losses, %d goals for and %d against" %
                              (division, wins, losses, goals_for, goals_against))

    for line in text.splitlines():
        found = TABLE_ROW.match(line)
        if found:
            club = found.group(2)
            played, won, drawn, lost, scored, conceded, points = (int(g) for g in found.groups()[2:])
            rows.append((played, won, drawn, lost, scored, conceded))
            if played != won + drawn + lost or points != 3 * won + drawn:
                faults.append("%s, %s: P %d W %d D %d L %d Pts %d" % (division, club, played, won, drawn, lost, points))
        elif line.strip() and not line.lstrip().startswith("pos"):
            close()
            division, rows = line.strip(), []
    close()
    return faults


def season_faults(text, loaded_players):
    """What is wrong with the squads and money of the seasons report's lines."""
    faults = []
    for line in text.splitlines():
        fields = line.split()
        # "start date 2000-06-25 players 10212 squad_min 18 ..."
        values = dict(zip(fields[1::2], fields[2::2]))
        when = "%s %s" % (fields[0], values.get("date", "")) if fields else ""
        try:
            least, most = int(values["squad_min"]), int(values["squad_max"])
            players = int(values["players"])
            money = [int(values[key]) for key in ("balance_median", "balance_max", "wage_bill")]
        except (KeyError, ValueError):
            faults.append("%s: a line without the squads or the money" % when)
            continue
        if least < SQUAD_LEAST or most > SQUAD_MOST:
            faults.append("%s: squads of %d to %d players" % (when, least, most))
        if abs(players - loaded_players) > HEAD_COUNT_DRIFT * loaded_players:
            faults.append("%s: %d players against %d loaded" % (when, players, loaded_players))
        if min(money) <= 0:
            faults.append("%s: balances and wage bill %s" % (when, money))
    return faults


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("--seeds", default="1-3")
    parser.add_argument("--days", type=int, default=250)
    parser.add_argument("--play-on", type=int, default=300)
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--game", default="build/game")
    parser.add_argument("sets", nargs="*")
    args = parser.parse_args()
    tool = os.path.abspath(os.path.join(args.bin, "worldtool"))
    game = os.path.abspath(args.game)
    first, _, last = args.seeds.partition("-")
    scratch = tempfile.mkdtemp(prefix="saves_roundtrip_")
    failures = 0
    try:
        worlds = [(int(seed), None) for seed in range(int(first), int(last or first) + 1)]
        worlds += [(None, os.path.abspath(path)) for path in args.sets]
        for number, (seed, given) in enumerate(worlds):
            name = "seed %d" % seed if given is None else given
            folder = os.path.join(scratch, "world%d" % number)
            os.makedirs(folder)
            saves = [os.path.join(folder, "%s.bin" % which) for which in ("played", "again", "third")]
            faults = []
            try:
                if given is None:
                    run([tool, "run", "--data", ".", "--days", str(args.days), "--seed", str(seed),
                         "--out", saves[0]], game)
                else:
                    run([tool, "resave", given, saves[0]], game)
                run([tool, "resave", saves[0], saves[1]], game)
                run([tool, "resave", saves[1], saves[2]], game)
                sets = [members(path) for path in saves]
                if given is not None:
                    sets.insert(0, members(given))
                for ext in sorted(set().union(*sets)):
                    if len({s.get(ext) for s in sets}) != 1:
                        faults.append("the %s member differs between saves" % ext)
                loaded = int(re.search(r"players (\d+)", run([tool, "run", "--data", ".", "--days", "0", "--seed",
                                                               "1", "--from", saves[1], "--out",
                                                               os.path.join(folder, "zero.bin")], game)).group(1))
                seasons = os.path.join(folder, "seasons.txt")
                on = os.path.join(folder, "on.bin")
                run([tool, "run", "--data", ".", "--days", str(args.play_on), "--seed", str(seed or 1), "--from",
                     saves[1], "--out", on, "--seasons", seasons], game)
                faults += table_faults(run([tool, "tables", on], game))
                faults += season_faults(open(seasons).read(), loaded)
            except RuntimeError as error:
                faults.append(str(error))
            failures += bool(faults)
            print("%s: %s" % (name, "; ".join(faults[:8]) if faults else
                              "saved three times the same, %d days played on soundly" % args.play_on), flush=True)
            shutil.rmtree(folder, ignore_errors=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
