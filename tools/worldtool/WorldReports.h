#pragma once
// The readable reports of a saved world: `worldtool tables`, `scorers`,
// `moves`, `cards` and `players`, each written as plain text.
#include <cstdio>

class CDatabaseHandler;

namespace tools {

// Every division's table, top first: position, club, played, won, drawn,
// lost, goals for, goals against, points.
void printTables(CDatabaseHandler& handler, std::FILE* pOut);

// The players of each country's clubs with the most league goals this
// season (up to SCORERS_SHOWN each, more goals first, then by name).
constexpr int SCORERS_SHOWN = 10;
void printScorers(const CDatabaseHandler& handler, std::FILE* pOut);

// The season's completed transfers (with fees) and loans (with their length
// in days) of each country, in date order.
void printMoves(CDatabaseHandler& handler, std::FILE* pOut);

// The season's cards by competition (league, domestic cups, European cups,
// friendlies) over the players at clubs: their starts, bookings and
// sendings-off, the bans those cards gave with the matches they cost, and
// the players banned now with the matches they have still to serve.
void printCards(const CDatabaseHandler& handler, std::FILE* pOut);

// Every player at a club, one a line, tab-separated under a header row: his
// identifier, name, age, role, stored rating and the rating his skills give
// now, his club's country, division number, name and reputation, his value
// and his yearly wage.
void printPlayers(const CDatabaseHandler& handler, std::FILE* pOut);

// The world as a season leaves it, before its turn retires anyone, marked
// with the season's number: every player at a club, one a line (`player`,
// then the columns of printPlayers), and after a season each country's champion, the club
// on top of its first division (`champion`, the country, the club, its
// points and games played); then `cards` with the season's number and the
// season's cards as printCards gives them.
void printSeasonEnd(const CDatabaseHandler& handler, int nSeason, std::FILE* pOut);

}  // namespace tools
