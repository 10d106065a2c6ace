#pragma once
// The records a news item or a story names by identifier. News comes before
// the topics that own them, so whoever loads or sets up the news hands in a
// finder.
#include <cstdint>

#include "common/Identifiers.h"

class CClubDatabase;
class CCountryDatabase;
class CDivisionDatabase;

class CNewsRecordFinder {
public:
    CNewsRecordFinder() = default;
    virtual ~CNewsRecordFinder() = default;
    CNewsRecordFinder(const CNewsRecordFinder&) = delete;
    CNewsRecordFinder& operator=(const CNewsRecordFinder&) = delete;

    // Each null when no record has that identifier.
    virtual CClubDatabase* FindClub(ID_CLUB idClub) const = 0;
    virtual CCountryDatabase* FindCountry(ID_COUNTRY idCountry) const = 0;
    virtual CDivisionDatabase* FindDivision(uint8_t byDivisionID) const = 0;
};
