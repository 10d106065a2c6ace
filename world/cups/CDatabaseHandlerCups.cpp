// The root's forwarders to its cups (CCupBook).
#include "world/root/CDatabaseHandler.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CEuropeanCupDatabase.h"

CUP* CDatabaseHandler::GetCupByCompetitionIndex(int nIndex, const CCountryDatabase* pCountry) const
{
    return m_Cups.GetCupByCompetitionIndex(nIndex, pCountry);
}

int CDatabaseHandler::GetCurrentCupRound(const CDate& date, const CUP* pCup, bool bRoundBefore) const
{
    return m_Cups.GetCurrentCupRound(date, pCup, bRoundBefore);
}

int CDatabaseHandler::GetCupRoundsPlayed(const ITEMCUPROUNDINFORMATION* pReference,
                                         const ITEMCUPSTRUCTUREINFORMATION* pDefinition, bool bIncludeToday) const
{
    return m_Cups.GetCupRoundsPlayed(pReference, pDefinition, bIncludeToday);
}

const ITEMCUPSTRUCTUREINFORMATION* CDatabaseHandler::GetCountryCupEntry(int nIndex, ID_COUNTRY idCountry) const
{
    return m_Cups.GetCountryCupEntry(nIndex, idCountry);
}

// Moves the window to begin on the game date and keeps its length: one that spanned seven days
// still spans seven, counted from the game date.
void CDatabaseHandler::ShiftDateWindow(CDate& start, CDate& end) const
{
    // Measured before start is overwritten; taken afterwards, the length would run from the game
    // date instead of the old start.
    const int nLength = end.DaysBetween(start);
    start = m_GameDate;
    end = CDate(m_GameDate.GetValue(), nLength);
}

// ---- the European competitions and the fixture list ----

CEuropeanCupDatabase* CDatabaseHandler::GetEuropeanCups() const
{
    return m_Cups.GetEuropeanCups();
}

// The date comes from the European competitions object, not from a country's own season start.
// Without that object the answer is an empty CDate, which callers must be ready for.
CDate CDatabaseHandler::GetSeasonStartDate() const
{
    const CEuropeanCupDatabase* pEuropeanCups = m_Cups.GetEuropeanCups();
    return pEuropeanCups ? pEuropeanCups->GetSeasonDate() : CDate();
}

const CXList& CDatabaseHandler::GetCupFixtures() const
{
    return m_Cups.GetFixtures();
}
