#pragma once
// The step after a knock-out round of a cup: its ties settled, the prizes
// paid, its winners moved on into the next round's draw, the next round's
// clubs entered, and a final's European places. Made for the step, handed
// the world it works on.
#include <cstdint>

class CDatabaseHandler;
class CCupBook;
class CEuropeanCupDatabase;
class CClubDatabase;
class CCountryDatabase;
struct CUP;

class CCupRounds {
public:
    explicit CCupRounds(CDatabaseHandler& handler);

    // Settles the cup's current round (a domestic cup of the country, a
    // European one without a country): 0 when a round before the last was
    // decided (the caller advances and draws), 1 otherwise.
    int SettleRound(uint8_t byKind, CCountryDatabase* pCountry);
    // The settled round's winners (and the replays' stand-ins) fill the
    // next round's ties in order; the cup moves on a round.
    void AdvanceWinners(uint8_t byKind, CCountryDatabase* pCountry);
    // The clubs the cup's entry rules bring in at its present round.
    void EnterRoundClubs(CUP* pCup);
    // A domestic round's draw made ready: its divisions' clubs and the
    // clubs waiting for it placed, then drawn.
    void PrepareRoundDraw(CUP* pCup, CCountryDatabase* pCountry);

private:
    // The next season's European places of a cup final's winner: his
    // country's rules for a domestic cup; for a European cup the winner
    // defends it and plays the European super cup.
    void QualifyForEuropeanCups(CClubDatabase* pWinner, CClubDatabase* pLoser, uint8_t byKind,
                                CCountryDatabase* pCountry);

    CDatabaseHandler& m_Handler;
    CCupBook& m_Cups;
    CEuropeanCupDatabase* const m_pEuropean;  // the one European competitions object
};
