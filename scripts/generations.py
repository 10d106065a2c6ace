#!/usr/bin/env python3
"""How the world's generations, titles and pay hold over chained seasons.

Plays `worldtool run` for each seed (with --results, --seasons, --books and
--ends), then reads what it wrote and prints, a seed a column:

- the share of the players at clubs aged 33 or more and 30 or more at every
  season's end, before the turn's retirements (the worst season);
- from the third season on, the thinnest age from 18 to 32 against the mean
  of the two ages on each side;
- the most titles one club takes in a country, the median number of
  different champions a country, and a champion's points a game;
- the wages (finance categories 9-17) as a share of the turnover (income of
  categories 1-76), and the match-day costs (categories 96-102) as a share of
  the gate (categories 1, 2, 4, 5, 7, 8), each by division number and
  season, the lowest and highest;
- the players rated under 70 paid more than the median player rated 90 or
  more (the last season's end, and the most at any end);
- goals, bookings and sendings-off a league match; the clubs in debt and
  those lifted at the last turn; the best 100 players' share at clubs of
  reputation 80 or more; the mean squad at the turns.

A figure outside its band is marked with '!'; the exit status is 1 when any
is.

  scripts/generations.py [--seeds "11 12 13"] [--seasons 10] [--jobs 3]
                         [--tool PATH] [--game DIR] [--keep DIR] [--reuse]

--keep leaves the runs' files in DIR (a fresh temporary folder otherwise);
--reuse reads the files already in --keep instead of playing again.
"""

import argparse
import csv
import os
import statistics
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WAGE_CATEGORIES = range(9, 18)
TURNOVER_CATEGORIES = range(1, 77)
GATE_CATEGORIES = (1, 2, 4, 5, 7, 8)
MATCHDAY_COST_CATEGORIES = range(96, 103)
OLD_AGE = 33
THIRTIES_AGE = 30
HOLE_AGES = range(18, 33)
HOLE_FROM_SEASON = 3
LOW_RATING = 70
TOP_RATING = 90
BEST_PLAYERS = 100
BEST_CLUB_REPUTATION = 80
STARTS_A_MATCH = 22

# name: (low, high) the band a figure keeps; None for a side without bound.
BANDS = {
    "aged 33+ (worst end)": (None, 0.10),
    "aged 30+ (worst end)": (None, 0.28),
    "thinnest age / 2 each side": (0.75, None),
    "most titles of one club": (None, 6),
    "median champions a country": (3, 5),
    "champion points a game": (2.05, 2.08),
    "wages / turnover lowest": (0.50, None),
    "wages / turnover highest": (None, 0.70),
    "match-day costs / gate highest": (None, 0.20),
    "under 70 paid over median 90+ (most)": (None, 5),
    "goals a league match": (2.55, 2.65),
    "bookings a league match": (3.7, 3.9),
    "sendings-off a league match": (0.10, 0.16),
    "in debt at last turn": (26, 32),
    "lifted at last turn": (None, 21),
    "best 100 at reputation 80+": (0.89, 0.94),
    "mean squad at turns (lowest)": (22.0, None),
    "mean squad at turns (highest)": (None, 23.0),
}


def play(tool, game, work, seed, days):
    stem = os.path.join(work, f"s{seed}")
    run = [tool, "run", "--data", ".", "--days", str(days), "--seed", str(seed), "--out", stem + ".bin",
           "--results", stem + ".csv", "--seasons", stem + ".seasons", "--books", stem + ".books",
           "--ends", stem + ".ends"]
    subprocess.run(run, cwd=game, check=True, stdout=subprocess.DEVNULL)
    with open(stem + ".players", "w") as out:
        subprocess.run([tool, "players", stem + ".bin", "--data", "."], cwd=game, check=True, stdout=out)


def read_ends(path):
    ages = defaultdict(Counter)  # season -> age -> players
    players = defaultdict(list)  # season -> (rating, wage)
    champions = defaultdict(dict)  # country -> season -> club
    points = []
    cards = {}  # season -> (league starts, bookings, sendings-off)
    season = 0
    with open(path) as lines:
        for line in lines:
            f = line.rstrip("\n").split("\t")
            if f[0] == "cards":
                season = int(f[1])
            elif f[0].startswith("league ") and season > 0:
                starts, bookings, off = (int(x) for x in f[0].split()[1:4])
                cards[season] = (starts, bookings, off)
            elif f[0] == "player":
                season = int(f[1])
                ages[season][int(f[4])] += 1
                players[season].append((int(f[6]), int(f[13])))
            elif f[0] == "champion" and int(f[1]) > 0:
                champions[f[2]][int(f[1])] = f[3]
                if int(f[5]) > 0:
                    points.append(int(f[4]) / int(f[5]))
    return ages, players, champions, points, cards


def age_figures(ages):
    old = max(sum(n for a, n in c.items() if a >= OLD_AGE) / sum(c.values()) for s, c in ages.items() if s > 0)
    thirties = max(sum(n for a, n in c.items() if a >= THIRTIES_AGE) / sum(c.values())
                   for s, c in ages.items() if s > 0)
    thinnest = min(c[a] / ((c[a - 2] + c[a - 1] + c[a + 1] + c[a + 2]) / 4)
                   for s, c in ages.items() if s >= HOLE_FROM_SEASON for a in HOLE_AGES)
    start = ages[0]
    return {
        "start aged 33+": sum(n for a, n in start.items() if a >= OLD_AGE) / sum(start.values()),
        "aged 33+ (worst end)": old,
        "aged 30+ (worst end)": thirties,
        "thinnest age / 2 each side": thinnest,
    }


def pay_figures(players):
    counts = []
    for season in sorted(s for s in players if s > 0):
        top = [w for r, w in players[season] if r >= TOP_RATING]
        median = statistics.median(top) if top else float("inf")
        counts.append(sum(1 for r, w in players[season] if r < LOW_RATING and w > median))
    return {"under 70 paid over median 90+ (last)": counts[-1], "under 70 paid over median 90+ (most)": max(counts)}


def book_figures(path, seasons):
    income = defaultdict(Counter)
    expense = defaultdict(Counter)
    with open(path) as lines:
        for line in lines:
            f = line.split()
            key = (int(f[1]), int(f[3]))
            income[key][int(f[5])] += int(f[7])
            expense[key][int(f[5])] += int(f[9])
    wage_shares, cost_shares = [], []
    for key in income:
        # Division 0 is a club without one; the run's last days begin a
        # season it does not finish.
        if key[1] == 0 or key[0] >= seasons:
            continue
        turnover = sum(income[key][c] for c in TURNOVER_CATEGORIES)
        gate = sum(income[key][c] for c in GATE_CATEGORIES)
        if turnover:
            wage_shares.append(sum(expense[key][c] - income[key][c] for c in WAGE_CATEGORIES) / turnover)
        if gate:
            cost_shares.append(sum(expense[key][c] for c in MATCHDAY_COST_CATEGORIES) / gate)
    return {
        "wages / turnover lowest": min(wage_shares),
        "wages / turnover highest": max(wage_shares),
        "match-day costs / gate highest": max(cost_shares),
    }


def title_figures(champions, points):
    most = max(max(Counter(by_season.values()).values()) for by_season in champions.values())
    return {
        "most titles of one club": most,
        "median champions a country": statistics.median(len(set(s.values())) for s in champions.values()),
        "champion points a game": statistics.mean(points),
    }


def match_figures(results, cards):
    """Goals from the results; bookings and sendings-off over every season's
    league starts, twenty-two a match."""
    matches = goals = 0
    with open(results, newline="") as rows:
        for row in csv.DictReader(rows):
            if row[list(row)[1]] == "league":
                matches += 1
                goals += int(row[list(row)[4]]) + int(row[list(row)[5]])
    starts = sum(c[0] for c in cards.values())
    return {
        "goals a league match": goals / matches,
        "bookings a league match": sum(c[1] for c in cards.values()) * STARTS_A_MATCH / starts,
        "sendings-off a league match": sum(c[2] for c in cards.values()) * STARTS_A_MATCH / starts,
    }


def world_figures(seasons, players):
    turns = []
    with open(seasons) as lines:
        for line in lines:
            f = line.split()
            if f[0] == "turn":
                turns.append(dict(zip(f[1::2], f[2::2])))
    last = turns[-1]
    best = []
    with open(players) as rows:
        for row in csv.DictReader(rows, delimiter="\t"):
            best.append((int(row["rating"]), int(row["club_reputation"])))
    best.sort(reverse=True)
    top = best[:BEST_PLAYERS]
    squads = [float(t["squad_mean"]) for t in turns]
    return {
        "in debt at last turn": int(last["in_debt"]),
        "lifted at last turn": int(last["raised"]),
        "best 100 at reputation 80+": sum(1 for r, rep in top if rep >= BEST_CLUB_REPUTATION) / len(top),
        "mean squad at turns (lowest)": min(squads),
        "mean squad at turns (highest)": max(squads),
    }


def figures_of(work, seed, seasons):
    stem = os.path.join(work, f"s{seed}")
    ages, players, champions, points, cards = read_ends(stem + ".ends")
    figures = {}
    figures.update(age_figures(ages))
    figures.update(title_figures(champions, points))
    figures.update(book_figures(stem + ".books", seasons))
    figures.update(pay_figures(players))
    figures.update(match_figures(stem + ".csv", cards))
    figures.update(world_figures(stem + ".seasons", stem + ".players"))
    return figures


def shown(value):
    if isinstance(value, float):
        return f"{value:.3f}"
    return str(value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", default="11 12 13")
    parser.add_argument("--seasons", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--tool", default=os.path.join(HERE, "build", "bin", "worldtool"))
    parser.add_argument("--game", default=os.path.join(HERE, "build", "game"))
    parser.add_argument("--keep", default="")
    parser.add_argument("--reuse", action="store_true")
    args = parser.parse_args()
    seeds = args.seeds.split()
    if args.reuse and not args.keep:
        parser.error("--reuse reads the files of --keep")
    work = args.keep or tempfile.mkdtemp(prefix="generations_")
    os.makedirs(work, exist_ok=True)
    # Ten days past the anniversary, so that the last season's turn is seen.
    days = args.seasons * 365 + 10
    if not args.reuse:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for done in [pool.submit(play, args.tool, args.game, work, seed, days) for seed in seeds]:
                done.result()
    columns = {seed: figures_of(work, seed, args.seasons) for seed in seeds}
    names = list(dict.fromkeys(name for figures in columns.values() for name in figures))
    failed = False
    print(f"{'figure':44}" + "".join(f"{'seed ' + s:>14}" for s in seeds))
    for name in names:
        cells = []
        for seed in seeds:
            value = columns[seed].get(name, "")
            low, high = BANDS.get(name, (None, None))
            bad = value != "" and ((low is not None and value < low) or (high is not None and value > high))
            failed |= bad
            cells.append(f"{shown(value) + ('!' if bad else ''):>14}")
        print(f"{name:44}" + "".join(cells))
    if not args.keep:
        subprocess.run(["rm", "-rf", work], check=False)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
