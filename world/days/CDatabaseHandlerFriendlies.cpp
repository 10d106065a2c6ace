// Friendlies: a club asks another for a match on a free date; the fixture is
// entered at once in the cup and friendly list, and the next day the other
// club answers (event 46). A refused friendly leaves the list again.
#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CRefereeDatabase.h"
#include "world/humans/CSaveGame.h"

namespace {

constexpr uint8_t kEventFriendlyAnswer = 46;
constexpr uint16_t kNewsFriendlyAccepted = 206;
constexpr uint16_t kNewsFriendlyRefused = 207;

}  // namespace

// pClub1 asks and pClub2 is asked; bSwap only settles who plays at home. Neither club's calendar
// is looked at here: AcceptFriendlyRequest does that when the answer falls due. Returns null, with
// nothing entered, for a missing club, a club paired with itself or an invalid date.
CCupFixturesDatabase* CDatabaseHandler::OrganiseFriendlyFixture(CClubDatabase* pClub1, CClubDatabase* pClub2,
                                                                const CDate& date, bool bSwap)
{
    if (!pClub1 || !pClub2 || pClub1 == pClub2 || !date.IsValid()) {
        DebugLog(1, "[CDatabaseHandler::OrganiseFriendlyFixture] A friendly needs two clubs and a date");
        return nullptr;
    }
    CClubDatabase* pHome = bSwap ? pClub2 : pClub1;
    CClubDatabase* pAway = bSwap ? pClub1 : pClub2;
    auto* pFixture = new CCupFixturesDatabase;
    // The pair keeps the asked club in the high 16 bits and the asking club in the low 16,
    // whatever bSwap says: club 3 asking club 5 gives 0x00050003. AnswerFriendlyRequest relies on
    // this to tell the two apart.
    pFixture->Set(CCupFixturesDatabase::KIND_FRIENDLY, date, pHome->m_wClubId, pAway->m_wClubId, TakeNextFixtureID(),
                  0, static_cast<uint32_t>(pClub2->m_wClubId) << 16 | pClub1->m_wClubId, CUP_NUMBER_NONE,
                  pHome->m_pGround ? pHome->m_pGround->GetID() : 0);

    // A referee of the home country free that day, from a random start.
    CRefereeDatabase* pReferee = nullptr;
    if (pHome->m_pCountry) {
        const CXList& referees = pHome->m_pCountry->GetReferees();
        const int nCount = referees.GetCount();
        if (nCount > 0) {
            const int nStart = plat::rand() % nCount;
            // Goes round the list once, wrapping at its end: with 5 referees and a start of 3 the
            // order is 3, 4, 0, 1, 2.
            for (int i = 0; i < nCount; ++i) {
                pReferee = static_cast<CRefereeDatabase*>(referees.GetAt((nStart + i) % nCount)->pData);
                if (pReferee->IsAvailable(date.GetValue()))
                    break;
                if (i == nCount - 1)
                    DebugLog(1, "[CDatabaseHandler::OrganiseFriendlyFixture] Out of referees!");
            }
        }
    }
    if (pReferee) {
        pFixture->SetReferee(pReferee->GetID());
        pFixture->AttachToReferee(pReferee, REFEREE_ASSIGNMENT_CUP);
    }
    AddCupFixture(pFixture);
    // IsClubFreeOnDate stops at the first fixture of a later date, so the list must be back in
    // date order after each entry.
    SortCupFixtures();
    // The event carries the fixture's identifier, not its pointer, so an answer for a friendly
    // that has since been removed finds nothing and is only logged.
    if (pClub1->m_pCountry)
        pClub1->m_pCountry->AddEvent(kEventFriendlyAnswer, CDate(m_GameDate.GetValue(), 1), pFixture->GetFixtureID());
    return pFixture;
}

bool CDatabaseHandler::RemoveFriendlyFixture(CCupFixturesDatabase* pFixture)
{
    // The pointer is looked up in the list before it is read, so one that is no longer listed
    // gives false here.
    LPXLISTNODE pNode = pFixture ? m_Cups.GetFixtures().Find(pFixture) : nullptr;
    if (!pNode || !pFixture->IsFriendly())
        return false;
    m_Cups.GetFixtures().Remove(pNode);
    --m_nCupFixtureCount;
    // The referee has to let go of the fixture before it is deleted, or its assignment would point
    // at freed memory.
    if (CRefereeDatabase* pReferee = FindReferee(pFixture->GetRefereeID()))
        pReferee->RemoveAssignment(pFixture);
    delete pFixture;
    UpdateHumanNextFixtures();
    return true;
}

// Looks the fixture up again by its identifier. On a refusal RemoveFriendlyFixture deletes it, so
// pFixture must not be used after that call.
void CDatabaseHandler::AnswerFriendlyRequest(uint32_t dwFixtureID)
{
    CCupFixturesDatabase* pFixture = nullptr;
    for (CCupFixturesDatabase* p : m_Cups.GetFixtures().Items<CCupFixturesDatabase>())
        if (p->GetFixtureID() == dwFixtureID)
            pFixture = p;
    if (!pFixture || !pFixture->IsFriendly()) {
        DebugLog(1, "[CDatabaseHandler::AnswerFriendlyRequest] Friendly %u is not in the fixture list", dwFixtureID);
        return;
    }
    const uint32_t dwPair = pFixture->GetClubPair();
    const CClubDatabase* pRequesting = GetClubFromID(static_cast<ID_CLUB>(dwPair & 0xFFFF));
    const CClubDatabase* pAsked = GetClubFromID(static_cast<ID_CLUB>(dwPair >> 16));
    // A club that can't be found counts as a refusal; AcceptFriendlyRequest is then not called, so
    // no news is posted.
    if (!pRequesting || !pAsked || !pAsked->AcceptFriendlyRequest(*pFixture, *pRequesting))
        RemoveFriendlyFixture(pFixture);
}

// Checks the league, then the list of cup matches and friendlies, then each country's cup
// fixtures. A null club counts as not free. pExcept leaves out the friendly being answered, which
// is already listed and would otherwise clash with itself.
bool CDatabaseHandler::IsClubFreeOnDate(const CClubDatabase* pClub, const CDate& date,
                                        const CCupFixturesDatabase* pExcept) const
{
    if (!pClub)
        return false;
    if (pClub->m_pDivision && pClub->m_pDivision->GetFixtureOpponent(pClub->m_wClubId, date, 0, 2) >= 0)
        return false;
    for (const CCupFixturesDatabase* p : m_Cups.GetFixtures().Items<CCupFixturesDatabase>()) {
        if (p->GetDate() > date)
            break;
        if (p != pExcept && p->GetDate() == date && p->IsClubInvolved(pClub->m_wClubId))
            return false;
    }
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        if (!pCountry->IsClubFreeOfCupFixture(date, pClub->m_wClubId))
            return false;
    return true;
}

// ---- the club's answer ----

bool CClubDatabase::AcceptFriendlyRequest(const CCupFixturesDatabase& fixture, const CClubDatabase& requesting) const
{
    // Clubs of the same division always refuse each other.
    bool bAccept = m_pDivision != requesting.m_pDivision;
    if (bAccept && m_pDatabaseHandler) {
        // One friendly between the same two clubs is enough. The fixture being answered is in this
        // list too and has to be skipped.
        for (const CCupFixturesDatabase* p : m_pDatabaseHandler->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p != &fixture && p->IsFriendly() && p->IsClubInvolved(m_wClubId) &&
                p->IsClubInvolved(requesting.m_wClubId)) {
                bAccept = false;
                break;
            }
        // Neither club plays twice on one day.
        bAccept = bAccept && m_pDatabaseHandler->IsClubFreeOnDate(this, fixture.GetDate(), &fixture) &&
                  m_pDatabaseHandler->IsClubFreeOnDate(&requesting, fixture.GetDate(), &fixture);
    }
    // The news goes to the human of the asking club, if it has one, and the slot names the club
    // that answers.
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(&requesting) : nullptr) {
        CNewsItem* pNews = pHuman->PostNews(bAccept ? kNewsFriendlyAccepted : kNewsFriendlyRefused, &requesting);
        pNews->SetSlot(NEWS_SLOT_CLUB_B, m_wClubId);
    }
    return bAccept;
}
