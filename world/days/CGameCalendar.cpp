#include "world/days/CGameCalendar.h"

#include <algorithm>

#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CHumanSlots.h"

CDate CGameCalendar::GetSeasonStartDate() const
{
    return m_Handler.GetSeasonStartDate();
}

CDate CGameCalendar::GetContinueStopForClub(const CClubDatabase* pClub, bool bHasClub) const
{
    const CDate today = m_Handler.GetGameDate();
    CDate candidate;
    if (!pClub || !m_Handler.GetNextMatchDate(pClub, today, candidate))
        candidate = CDate(today.GetValue(), 7);
    // No division of the world plays on a fixed weekday, so every human stops
    // by the next Sunday at the latest.
    const CDate stop(today.GetValue(), 7 - today.GetDayOfWeek());
    return bHasClub ? std::min(candidate, stop) : stop;
}

CDate CGameCalendar::GetContinueDate() const
{
    const CDate tomorrow(m_Handler.GetGameDate().GetValue(), 1);
    CDate date = tomorrow;
    if (m_byContinueMode == CONTINUEMODE_NEXT_DAY)
        return date;
    // Each human's stop counts from today; with no human the day is tomorrow.
    // The earliest stop of the humans, never before tomorrow.
    bool bFirst = true;
    for (const CSaveGame* pHuman : m_Handler.Humans())
        if (pHuman) {
            const CDate stop = GetContinueStopForClub(pHuman->GetClub(), pHuman->GetClub() != nullptr);
            date = bFirst ? stop : std::min(date, stop);
            bFirst = false;
        }
    return std::max(date, tomorrow);
}
