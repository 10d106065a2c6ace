#pragma once
// The news' finder over the world's own clubs, countries and divisions.
#include "world/news/CNewsRecordFinder.h"

class CDatabaseHandler;

class CWorldRecordFinder : public CNewsRecordFinder {
public:
    explicit CWorldRecordFinder(const CDatabaseHandler& world) : m_World(world) {}

    CClubDatabase* FindClub(ID_CLUB idClub) const override;
    CCountryDatabase* FindCountry(ID_COUNTRY idCountry) const override;
    CDivisionDatabase* FindDivision(uint8_t byDivisionID) const override;

private:
    const CDatabaseHandler& m_World;
};
