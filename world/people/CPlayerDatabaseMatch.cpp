// What a match does to a player: his value for the match, the counters of a
// quick match and an injury.
#include "world/people/CPlayerDatabase.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/people/CStaffDatabase.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

// Match-information fields a quick match writes besides starts, substitute
// appearances, man of the match and bookings.
constexpr int kFieldSendingsOff = MATCH_INFORMATION_SENDINGS_OFF;
constexpr int kFieldGoals = MATCH_INFORMATION_GOALS;
constexpr int kCompetitionFriendly = 3;

// OnEvent in CPlayerDatabaseInjuries.cpp switches on its own constant of this value, so the two
// must stay equal or the recovery date passes without clearing the injury.
constexpr uint8_t kEventRecovery = 27;
constexpr uint16_t kClauseCareerInsurance = 1u << 8;
constexpr int kCategoryCareerInsurance = 73;
// This is 104 weeks of 7 days, so only the two rows whose longest spell is 105 weeks can reach it
// in a single draw.
constexpr int kCareerEndingDays = 728;

// What the papers hear of an injury.
constexpr uint16_t kStoryStarInjuredInMatch = 318;
constexpr uint16_t kStoryStarInjured = 319;
constexpr uint8_t kStoryKindPlayer = 2;
constexpr int kStarRating = 91;
constexpr int kFewestInjuryDays = 1;
// The slots a letter's first and second date are read from.
constexpr int kSlotInjuryDate = NEWS_SLOT_VALUE;
constexpr int kSlotReturnDate = 7;

// One injury of a group. The weeks are an inclusive range, while byLow is inclusive and byHigh
// exclusive against a draw of 0 to 99, so byHigh minus byLow is the chance in percent.
struct INJURYROW {
    uint8_t byType;
    uint8_t byShortestWeeks;
    uint8_t byLongestWeeks;
    uint8_t byLow;
    uint8_t byHigh;
};

struct INJURYGROUP {
    const INJURYROW* pRows;
    int nRows;
};

// Within a group each row starts where the one before it ends, and together they cover 0 to 100.
// Here a draw of 9 gives type 1, 10 to 94 type 2, and 95 or more type 3. Moving one bound means
// moving its neighbour too.
const INJURYROW kGroup0[] = {{1, 2, 6, 0, 10}, {2, 1, 3, 10, 95}, {3, 12, 36, 95, 100}};
const INJURYROW kGroup1[] = {{4, 2, 4, 0, 60}, {5, 4, 8, 60, 75}, {6, 4, 10, 75, 95}, {7, 16, 105, 95, 100}};
const INJURYROW kGroup2[] = {{8, 4, 8, 0, 60}, {9, 24, 105, 60, 70}, {10, 1, 3, 70, 100}};
const INJURYROW kGroup3[] = {{11, 1, 4, 0, 60}, {12, 2, 8, 60, 70}, {13, 1, 2, 70, 80}, {14, 1, 6, 80, 90},
                             {15, 2, 6, 90, 100}};
const INJURYROW kGroup4[] = {{16, 2, 6, 0, 40}, {17, 1, 4, 40, 100}};
const INJURYROW kGroup5[] = {{18, 4, 18, 0, 40}, {19, 2, 3, 40, 60}, {20, 1, 2, 60, 100}};
// A goalkeeper draws the same types with the same chances as in the table above, but with longer
// absences.
const INJURYROW kGroup5Keeper[] = {{18, 6, 20, 0, 40}, {19, 2, 6, 40, 60}, {20, 2, 4, 60, 100}};
const INJURYROW kGroup6[] = {{21, 1, 2, 0, 60}, {22, 1, 2, 60, 100}};
const INJURYROW kGroup7[] = {{23, 1, 2, 0, 20}, {24, 1, 2, 20, 70}, {25, 1, 3, 70, 100}};

// The row count is taken from the array itself, so adding a row to a table needs no second edit.
// The result only points at the rows, so they must outlive it, as these constant tables do.
template <size_t N>
constexpr INJURYGROUP Group(const INJURYROW (&rows)[N])
{
    return {rows, static_cast<int>(N)};
}

const INJURYGROUP kInjuryGroups[8] = {Group(kGroup0), Group(kGroup1), Group(kGroup2), Group(kGroup3),
                                      Group(kGroup4), Group(kGroup5), Group(kGroup6), Group(kGroup7)};

// One draw of a row from an injury group 0-7, then one of its lengths.
const INJURYROW& DrawInjuryRow(int nGroup, bool bGoalkeeper)
{
    // An unknown group is treated as group 0, which keeps the table index in range.
    if (nGroup < 0 || nGroup > 7)
        nGroup = 0;
    INJURYGROUP group = kInjuryGroups[nGroup];
    if (nGroup == 5 && bGoalkeeper)
        group = Group(kGroup5Keeper);
    const int nDraw = plat::rand() % 100;
    for (int i = 0; i < group.nRows; ++i)
        if (nDraw >= group.pRows[i].byLow && nDraw < group.pRows[i].byHigh)
            return group.pRows[i];
    // Reached only if a table leaves a gap in 0 to 99; the last row then stands in, so a row
    // always comes back.
    return group.pRows[group.nRows - 1];
}

int DrawInjuryDays(const INJURYROW& row)
{
    // The 1 makes the longest spell reachable: for 2 to 6 weeks the span is 5, giving 14, 21, 28,
    // 35 or 42 days.
    const int nSpan = row.byLongestWeeks - row.byShortestWeeks + 1;
    return (row.byShortestWeeks + plat::rand() % nSpan) * 7;
}

// Lowers an attribute by an amount, never below a floor it is already above.
void LowerAttribute(uint16_t& wValue, int nAmount, int nFloor)
{
    const int nValue = wValue;
    // Without this test the max below would raise a value already under the floor, for example
    // 1500 to 2000.
    if (nValue <= nFloor)
        return;
    wValue = static_cast<uint16_t>(std::max(nValue - nAmount, nFloor));
}

}  // namespace

int CPlayerDatabase::GetInjuryStatus(int nType)
{
    return nType == 2 || nType == 22 || nType == 23 || nType == 24 ? 1 : 2;
}

int CPlayerDatabase::GetMatchMorale(int nMatchKind, const CClubDatabase* pClub,
                                    const CClubDatabase* pOpponent) const
{
    // The player's own club sets the distance to the opponent and pClub the fan confidence; a
    // player without a club borrows pClub for both.
    return GetMatchMorale(GetMatchMoraleFactor(nMatchKind, m_pClub ? m_pClub : pClub, pClub, pOpponent));
}

float CPlayerDatabase::GetMatchMoraleFactor(int nMatchKind, const CClubDatabase* pOwn, const CClubDatabase* pClub,
                                            const CClubDatabase* pOpponent)
{
    float fFactor = 1.0f;
    switch (nMatchKind) {
    case 0: {
        // With no own club the distance is set far beyond both limits, so no nearness bonus
        // applies.
        const float fDistance = pOwn ? pOwn->GetMapDistance(pOpponent) : 1000.0f;
        if (fDistance <= 5.0f)
            fFactor = 1.05f;
        else if (fDistance <= 15.0f)
            fFactor = 1.02f;
        // The club's fans lift a home side and weigh on a struggling one.
        const int nClubValue = pClub ? std::clamp<int>(pClub->m_nFanConfidence, 0, 100) : 50;
        // Confidence of 50 is neutral and the shift stays within 0.05 either way. At distance 4
        // and confidence 80 the factor is 1.05 + 0.03 = 1.08.
        fFactor += static_cast<float>(nClubValue - 50) * 0.001f;
        break;
    }
    case 1:
        fFactor = 1.05f;
        break;
    case 2:
        fFactor = 1.1f;
        break;
    default:
        break;
    }
    return fFactor;
}

int CPlayerDatabase::GetMatchMorale(float fFactor) const
{
    // NOLINTNEXTLINE(bugprone-integer-division): whole points
    const float fMorale = static_cast<float>(m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100);
    // Fractions are dropped twice: a stored 7350 counts as 73, and with a factor of 1.05 the 76.65
    // becomes 76.
    return static_cast<int>(fMorale * fFactor);
}

void CPlayerDatabase::UpdateAfterQuickMatch(int nCompetition, const PLAYERQUICKMATCH& match)
{
    // The competition's counts are found (or made) once for the match.
    if (MATCHINFORMATION* pInfo = GetOrAddMatchInformation(nCompetition)) {
        const auto add = [pInfo](int nField, int nAmount) {
            pInfo->abyFields[nField] = static_cast<uint8_t>(pInfo->abyFields[nField] + nAmount);
        };
        add(MATCH_INFORMATION_STARTS, match.bStarted ? 1 : 0);
        if (match.bCameOn)
            add(MATCH_INFORMATION_SUBSTITUTE, 1);
        add(kFieldGoals, match.nGoals);
        // Must be added before RecordCard runs below, which takes the season's total as already
        // holding this match's bookings.
        add(MATCH_INFORMATION_BOOKINGS, match.nBookings);
        if (match.bSentOff)
            add(kFieldSendingsOff, 1);
    }
    m_byMatchByte = static_cast<uint8_t>(std::clamp(match.nRating, 0, 255));
    // Every competitive match he plays earns his rating in season points,
    // and counts toward his goal and clean-sheet bonuses.
    if (nCompetition != kCompetitionFriendly) {
        m_dwSeasonPoints += static_cast<uint32_t>(std::clamp(match.nRating, 0, 255));
        // The period counters stop at their type's maximum instead of wrapping to zero, and a
        // negative goal count adds nothing.
        m_byPeriodGoals = static_cast<uint8_t>(std::min(255, m_byPeriodGoals + std::max(0, match.nGoals)));
        if (match.bCleanSheet) {
            m_byPeriodCleanSheets = static_cast<uint8_t>(std::min(255, m_byPeriodCleanSheets + 1));
            m_wSeasonCleanSheets = static_cast<uint16_t>(std::min(65535, m_wSeasonCleanSheets + 1));
        }
    }
    // RecordCard compares the total with and without this match: a fifth domestic booking gives
    // 5/5 - 4/5 = 1 match. It ignores friendlies itself, so no test is needed here.
    RecordCard(nCompetition, match.nBookings, match.bSentOff);
}

// Draws a type and a length in days without touching any player's state; DoInjury is the one that
// applies an injury.
int CPlayerDatabase::DrawInjury(int nGroup, bool bGoalkeeper, uint8_t& byType)
{
    const INJURYROW& row = DrawInjuryRow(nGroup, bGoalkeeper);
    byType = row.byType;
    return DrawInjuryDays(row);
}

// Returns 1 when the injury ends his career and 0 when he will recover. The two outcomes part
// late: flags, news and history are written for both, but only a recovering player loses
// attributes and gets a recovery event.
int CPlayerDatabase::DoInjury(int nGroup, bool bInMatch)
{
    const INJURYROW& row = DrawInjuryRow(nGroup, m_byRoleCopy == PLAYER_ROLE_GOALKEEPER);
    const uint8_t byType = row.byType;
    int nDays = DrawInjuryDays(row);
    m_byInjuryType = byType;
    m_dwFlags |= PLAYER_FLAG_INJURED;
    // Running total of the days as drawn, before any physiotherapist shortens them, held at 65535.
    // The age check below reads it with this injury included.
    m_wInjuryDays = static_cast<uint16_t>(std::min(m_wInjuryDays + nDays, 0xFFFF));

    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    bool bCareerEnded = nDays >= kCareerEndingDays;
    // From age 33 the accumulated days can end a career too: in a season of 300 days, a total of
    // 151 is enough.
    if (!bCareerEnded && GetAge() > 32 && m_pDivision) {
        const int nSeasonDays = m_pDivision->m_SeasonEnd.DaysBetween(m_pDivision->m_SeasonStart);
        if (nSeasonDays > 0 && m_wInjuryDays > nSeasonDays / 2)
            bCareerEnded = true;
    }
    if (bCareerEnded)
        m_dwFlags |= PLAYER_FLAG_RETIRING;
    else if (m_pClub && m_pDatabaseHandler && m_pDatabaseHandler->GetSaveGameForClub(m_pClub)) {
        // A human club's physiotherapists shorten the time out, the more the
        // better they are and the longer the injury.
        const int nPhysiotherapy = m_pClub->GetStaffQuality(CLUB_STAFF_KIND_PHYSIO);
        // With quality 80, 42 days drawn and a longest spell of 6, this is 80 * 18 * -0.01 =
        // -14.4, cut to -14, leaving 28 days.
        nDays += static_cast<int>(nPhysiotherapy * ((nDays - row.byLongestWeeks) / 2.0) * -0.01);
        // At least one day keeps the return date after today.
        nDays = std::max(nDays, kFewestInjuryDays);
    }
    const CDate returnDate(today.GetValue(), nDays);
    if (m_pClub) {
        if (m_byRating >= kStarRating && m_pClub->m_wManagerId != 0)
            if (CNewspaperStory* pStory = m_pClub->AddNewspaperStory(
                    kStoryKindPlayer, bInMatch ? kStoryStarInjuredInMatch : kStoryStarInjured)) {
                pStory->SetParameterSlot(NEWS_SLOT_PERSON, m_idPerson);
                pStory->SetParameterSlot(NEWS_SLOT_CLUB_A, m_pClub->GetID());
            }
        if (CNewsItem* pNews = m_pClub->AddNewsItem(NEWS_INJURED)) {
            pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
            // IsInjuryAnnounced matches this slot against the start date in the injury history, so
            // it must be the same day as the entry written below.
            pNews->SetSlot(kSlotInjuryDate, today.GetValue());
            // A zero date marks an injury he does not return from.
            pNews->SetSlot(kSlotReturnDate, bCareerEnded ? 0u : returnDate.GetValue());
        }
        m_pClub->CountInjury();
    }

    auto* pEntry = new INJURYENTRY;
    today.GetYMD(pEntry->Date);
    pEntry->dwPersonId = m_idPerson;
    pEntry->wDays = static_cast<uint16_t>(nDays);
    pEntry->byType = byType;
    pEntry->byZero = bInMatch ? 0 : 1;
    // WeeklyContractCheck takes the tail of this list as the current injury, so new entries must
    // go at the end.
    m_InjuryHistory.AddTail(pEntry);

    if (bCareerEnded) {
        if (m_pClub)
            if (CNewsItem* pNews = m_pClub->AddNewsItem(NEWS_RETIRING))
                pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
        // Insurance pays most of his value to a club that took it out.
        if ((m_Contract.wClauses & kClauseCareerInsurance) && m_pClub) {
            // Pays 90 to 99 percent. Dividing first keeps the product from exceeding the value
            // itself, at the cost of the remainder below 100.
            const auto nPaid = static_cast<int32_t>(m_dwValue / 100 * (90 + plat::rand() % 10));
            m_pClub->AddFinanceTransaction(kCategoryCareerInsurance, nPaid, 0, m_idPerson);
            if (CNewsItem* pNews = m_pClub->AddNewsItem(NEWS_INSURANCE_PAID)) {
                pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
                pNews->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nPaid));
            }
        }
        // Leaving here schedules no recovery, so the injured flag set above is not cleared by an
        // event from this injury.
        return 1;
    }
    // Counts whole weeks of the shortened absence: 28 days cost 800 fitness and 400 morale, each
    // stopping at 2000.
    const int nWeeks = nDays / 7;
    LowerAttribute(m_awAttributes[PLAYER_ATTRIBUTE_FITNESS], 200 * nWeeks, 2000);
    LowerAttribute(m_awAttributes[PLAYER_ATTRIBUTE_MORALE], 100 * nWeeks, 2000);
    // On this date OnEvent clears the injury type and flag and counts the recovery at his club,
    // the counterpart of CountInjury above.
    if (m_pCountry)
        m_pCountry->AddEvent(kEventRecovery, returnDate, m_idPerson);
    return 0;
}
