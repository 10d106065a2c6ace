#pragma once
// Replays of level cup ties. Made for the step, handed the world it works on.
#include <cstdint>

class CDatabaseHandler;
class CCupBook;
class CEuropeanCupDatabase;
class CCountryDatabase;
struct CUP;
struct CUPEXTRA;

class CCupReplays {
public:
    explicit CCupReplays(CDatabaseHandler& handler);

    // The replay's fixture, the clubs' grounds swapped; a day on which either
    // club has another cup match moves it on to the next day free for both.
    void MakeFixture(CUPEXTRA* pRecord, CUP* pCup);
    // On a cup's match day: each played replay's winner takes the stand-in's
    // place in the next round; how many were settled.
    int Settle(uint8_t byKind, CCountryDatabase* pCountry);

private:
    CDatabaseHandler& m_Handler;
    CCupBook& m_Cups;
    CEuropeanCupDatabase* const m_pEuropean;  // the one European competitions object
};
