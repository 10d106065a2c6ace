#pragma once
// The game's own calendar: the day the present season began and the day the
// continue command runs to.
#include "common/CDate.h"

#include <cstdint>

class CDatabaseHandler;
class CClubDatabase;

// The option ProcessGame: how far one continue runs.
enum CONTINUEMODE : uint8_t {
    CONTINUEMODE_NEXT_DAY = 0,   // one day
    CONTINUEMODE_NEXT_STOP = 1,  // up to the humans' earliest stop (any value but 0)
};

class CGameCalendar {
public:
    explicit CGameCalendar(const CDatabaseHandler& handler) : m_Handler(handler) {}
    CGameCalendar(const CGameCalendar&) = delete;
    CGameCalendar& operator=(const CGameCalendar&) = delete;

    // The first Monday of July of the present season, kept in the European
    // competitions object.
    CDate GetSeasonStartDate() const;

    uint8_t GetContinueMode() const { return m_byContinueMode; }
    void SetContinueMode(uint8_t byMode) { m_byContinueMode = byMode; }
    // The day up to which the continue command runs: tomorrow in
    // CONTINUEMODE_NEXT_DAY or without a human manager, else the earliest
    // stop of the humans.
    CDate GetContinueDate() const;
    // One human's stop from today: the reference club's next match date
    // (today + 7 without one), or sooner the next Sunday (or, for a division
    // with a fixed weekday, that weekday's next day); a human without a club
    // stops on the Sunday or weekday day only.
    CDate GetContinueStopForClub(const CClubDatabase* pClub, bool bHasClub) const;

private:
    const CDatabaseHandler& m_Handler;
    uint8_t m_byContinueMode = CONTINUEMODE_NEXT_DAY;
};
