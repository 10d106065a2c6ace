#pragma once
// What a computer club can afford to pay its players. Its board spends a
// share of the money the club can count on in a year on wages, and what it
// holds beyond a few months' wages over the next years; a club below that
// reserve, or in debt, pays less until it has made the shortfall good. The pay is given as
// a percentage of the going wage for the squad's values: a club with a rich
// income and a modest squad pays its men above the going wage, a big squad
// at a club of small means below it.
#include <cstdint>

class CClubDatabase;

class CWageBudget {
public:
    // The share of a year's expected income the board spends on wages; the
    // rest meets the bonuses, fees and match-day costs.
    static constexpr int64_t WAGE_SHARE_PERCENT = 75;
    // The months of wages kept in the bank against a bad season.
    static constexpr int64_t RESERVE_MONTHS = 9;
    // Money above the reserve is spent over this many years; a shortfall
    // below it is made good within one.
    static constexpr int64_t SPEND_YEARS = 3;
    static constexpr int64_t RECOVER_YEARS = 1;
    // The pay stays within these percentages of the going wage.
    static constexpr int LEAST_PAY_PERCENT = 25;
    static constexpr int MOST_PAY_PERCENT = 400;

    explicit CWageBudget(const CClubDatabase& club) : m_Club(club) {}

    // A year's income the club can count on as it stands: its league home
    // gates at its usual crowd and standard price, the league's payment to a
    // club of its division, its sponsors and its advertising boards. Cup runs,
    // prizes, sales and transfer fees come on top.
    int64_t GetExpectedIncome() const;
    // A year's wages of its staff, youth players and manager.
    int64_t GetOtherWages() const;
    // A year's wages of its squad (less players out on loan) at the going
    // wage for their values.
    int64_t GetGoingSquadWages() const;
    // The money kept back: RESERVE_MONTHS of its wages as they stand (the
    // squad's at the average wage the week's step keeps, and the others').
    int64_t GetReserve() const;
    // What the club pays a player it signs or keeps, as a percentage of the
    // going wage for his value.
    int GetPayPercent() const;

private:
    // The reserve with the other wages already summed.
    int64_t ReserveWith(int64_t nOtherWages) const;

    const CClubDatabase& m_Club;
};
