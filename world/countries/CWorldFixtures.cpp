// Where a cup, play-off or friendly match is played, whether a club or a
// ground is free on a date, and a club's fixture round a date, over every
// country's lists and the root's cup and friendly fixtures.
#include "world/countries/CWorldFixtures.h"

#include <vector>

#include "common/DebugLog.h"
#include "platform/Random.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"

namespace {

// Countries considered for a match in a third country.
constexpr int kNeutralCountries = 9;

// Window 0 looks back from the date, 1 looks ahead, and any other value does both; the end days
// count. With 3 days round the 10th, 0 gives the 7th to the 10th, 1 the 10th to the 13th, and 2
// the 7th to the 13th.
bool InWindow(const CDate& day, const CDate& date, int nDays, int nWindow)
{
    const CDate from(date.GetValue(), nWindow == 1 ? 0 : -nDays);
    const CDate to(date.GetValue(), nWindow == 0 ? 0 : nDays);
    return day >= from && day <= to;
}

}  // namespace

// Venues 0 to 2 depend on the home club and its country, and give 0, meaning no ground, when the
// club is not found. Only venue 3 also looks at the away club's country.
ID_GROUND CWorldFixtures::GenerateFixtureGround(uint8_t byVenue, ID_CLUB idHome, ID_CLUB idAway) const
{
    const CClubDatabase* pHome = m_Handler.Cups().FindClub(idHome);
    const CCountryDatabase* pCountry = pHome ? pHome->m_pCountry : nullptr;
    switch (byVenue) {
    case 0:
        return pHome ? pHome->m_wHomeGroundId : 0;
    case 2:
        if (pCountry && pCountry->GetNationalGroundID() != 0)
            return pCountry->GetNationalGroundID();
        // A country without a national ground is treated as venue 1.
        [[fallthrough]];
    case 1:
        return pCountry ? pCountry->ChooseGroundForClubs(idHome, idAway) : 0;
    case 3:
        return GetNeutralCountryGround(idHome, idAway);
    default:
        DebugLog(1, "[GenerateFixtureGround] :: Unknown rules venue");
        return 0;
    }
}

ID_GROUND CWorldFixtures::GetNeutralCountryGround(ID_CLUB idHome, ID_CLUB idAway) const
{
    const CClubDatabase* pHome = m_Handler.Cups().FindClub(idHome);
    const CClubDatabase* pAway = m_Handler.Cups().FindClub(idAway);
    // Drawn once from the countries that qualify, so that the choice ends
    // however few there are.
    std::vector<const CCountryDatabase*> eligible;
    int nSeen = 0;
    for (const CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        // Skipped countries count as well, so only the first nine in the list are looked at; if
        // both clubs' countries are among them and differ, seven remain.
        if (nSeen++ == kNeutralCountries)
            break;
        if ((pHome && pHome->m_pCountry == pCountry) || (pAway && pAway->m_pCountry == pCountry))
            continue;
        eligible.push_back(pCountry);
    }
    // Falls back to the home club's country, and also keeps the remainder below from dividing by
    // zero.
    if (eligible.empty()) {
        DebugLog(1, "[CWorldFixtures::GetNeutralCountryGround] No third country for clubs %u and %u", idHome, idAway);
        return pHome && pHome->m_pCountry ? pHome->m_pCountry->ChooseGroundForClubs(idHome, idAway) : 0;
    }
    // With 7 countries left, a draw of 16 picks index 2.
    const CCountryDatabase* pCountry = eligible[static_cast<size_t>(plat::rand()) % eligible.size()];
    if (pCountry->GetNationalGroundID() != 0)
        return pCountry->GetNationalGroundID();
    return pCountry->ChooseGroundForClubs(idHome, idAway);
}

// Looks only at the root's cup and friendly fixtures; league and country cup matches are left to
// the caller.
bool CWorldFixtures::IsGroundFreeOnDate(const CDate& date, ID_GROUND idGround) const
{
    for (const CCupFixturesDatabase* p : m_Handler.Cups().GetFixtures().Items<CCupFixturesDatabase>()) {
        // Relies on the list being in date order: a match on the date standing after a later one
        // would be missed.
        if (p->GetDate() > date)
            break;
        if (p->GetDate() == date && p->GetGroundID() == idGround)
            return false;
    }
    return true;
}

bool CWorldFixtures::CanClubHostOnDate(const CDate& date, const CClubDatabase* pClub) const
{
    if (!pClub)
        return false;
    CDivisionFixturesDatabase* pLeague = nullptr;
    // A negative result means no league fixture was found. One that is found stops the club
    // hosting only if it is the home side there.
    if (pClub->m_pDivision && pClub->m_pDivision->GetFixtureOpponent(pClub->m_wClubId, date, 1, 2, &pLeague) >= 0 &&
        pLeague && pLeague->GetHomeClubID() == pClub->m_wClubId)
        return false;
    if (pClub->m_pCountry)
        for (const CCupFixturesDatabase* p : pClub->m_pCountry->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (p->GetDate() > date)
                break;
            // Compares grounds, not clubs, so another club's cup match on the same ground also
            // blocks the date.
            if (p->GetDate() == date && p->GetGroundID() == pClub->m_wHomeGroundId)
                return false;
        }
    return IsGroundFreeOnDate(date, pClub->m_wHomeGroundId);
}

// Searches the league, then the country's cups, then the root's fixtures, and stops at the first
// source with a match, even if a later source has one nearer the date. The kind tells the caller
// what ppFixture points to: 0 is a CDivisionFixturesDatabase, while 1 (country cup), 2 (root cup)
// and 3 (root friendly) are a CCupFixturesDatabase. With no match both outputs are left untouched.
CClubDatabase* CWorldFixtures::GetFixtureOpponent(ID_CLUB idClub, const CDate& date, int nDays, int nWindow,
                                                  void** ppFixture, int* pnKind) const
{
    const CClubDatabase* pClub = m_Handler.Cups().FindClub(idClub);
    // Kept as an int so that -1 can mean that nothing is found yet.
    int nOpponent = -1;
    void* pFound = nullptr;
    int nKind = 0;
    if (pClub && pClub->m_pDivision) {
        CDivisionFixturesDatabase* pLeague = nullptr;
        nOpponent = pClub->m_pDivision->GetFixtureOpponent(idClub, date, nDays, nWindow, &pLeague);
        pFound = pLeague;
    }
    auto search = [&](const CXList& fixtures, int nListKind) {
        // Takes the first match in list order, not the nearest in date, and does not stop at later
        // dates as the ground checks do.
        for (CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->IsClubInvolved(idClub) && InWindow(p->GetDate(), date, nDays, nWindow)) {
                nOpponent = p->GetHomeClubID() == idClub ? p->GetAwayClubID() : p->GetHomeClubID();
                pFound = p;
                // Only the root's list is split into cups and friendlies; a country's list stays
                // kind 1.
                nKind = nListKind == 2 && p->GetKind() == CCupFixturesDatabase::KIND_FRIENDLY ? 3 : nListKind;
                return;
            }
    };
    if (nOpponent < 0 && pClub && pClub->m_pCountry)
        search(pClub->m_pCountry->GetCupFixtures(), 1);
    // Needs no club record, so an id that FindClub does not know can still be matched here.
    if (nOpponent < 0)
        search(m_Handler.Cups().GetFixtures(), 2);
    if (nOpponent < 0)
        return nullptr;
    if (ppFixture)
        *ppFixture = pFound;
    if (pnKind)
        *pnKind = nKind;
    // This can be null although a fixture was found and the outputs were set, if the opponent's id
    // is not known.
    return m_Handler.Cups().FindClub(static_cast<ID_CLUB>(nOpponent));
}
