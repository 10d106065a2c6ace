#pragma once
// A club's fee records: the season's largest fee it paid (first kind) and
// received (second kind), and the largest ever of each, kept in the club
// record; a new all-time record paid raises the award flag, which the match
// day posts as a story. Made where it is needed: CClubFeeRecords(club).
#include <cstdint>

class CClubDatabase;
class CPlayerDatabase;
class CNewspaperStory;

class CClubFeeRecords {
public:
    explicit CClubFeeRecords(CClubDatabase& club) : m_Club(club) {}

    void NoteFeeOfFirstKind(const CPlayerDatabase* pPlayer, int32_t nAmount, CClubDatabase* pOtherClub);
    void NoteFeeOfSecondKind(const CPlayerDatabase* pPlayer, int32_t nAmount);
    // Clears the award flag; the story when the record player still plays here.
    CNewspaperStory* PostFeeRecordAward();

private:
    CClubDatabase& m_Club;
};
