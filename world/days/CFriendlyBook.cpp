/*
 * Books friendlies between two clubs and settles or cancels them. Organise puts the fixture into
 * the shared cup fixture list at once, gives it a referee and queues an event carrying the
 * fixture's ID; AnswerRequest finds the fixture by that ID, lets AcceptRequest decide and calls
 * Remove on a refusal. Because the request already stands in the list while it is judged, the
 * checks have to leave it out of their own searches. The club pair stored in the fixture tells the
 * asker from the asked, whichever plays at home.
 */
#include "world/days/CFriendlyBook.h"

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
#include "world/root/CDatabaseHandler.h"
#include "world/cups/CCupBook.h"

namespace {

constexpr uint8_t kEventFriendlyAnswer = 46;

}  // namespace

CCupFixturesDatabase* CFriendlyBook::Organise(CClubDatabase* pClub1, CClubDatabase* pClub2, const CDate& date,
                                              bool bSwap)
{
    if (!pClub1 || !pClub2 || pClub1 == pClub2 || !date.IsValid()) {
        DebugLog(1, "[CFriendlyBook::Organise] A friendly needs two clubs and a date");
        return nullptr;
    }
    CClubDatabase* pHome = bSwap ? pClub2 : pClub1;
    CClubDatabase* pAway = bSwap ? pClub1 : pClub2;
    auto* pFixture = new CCupFixturesDatabase;
    // The pair keeps club 1, who asks, in the low 16 bits and club 2 in the high 16, whatever
    // bSwap says: clubs 5 and 9 give 9 * 65536 + 5 = 589829.
    pFixture->Set(CCupFixturesDatabase::KIND_FRIENDLY, date, pHome->m_wClubId, pAway->m_wClubId,
                  m_Handler.TakeNextFixtureID(), 0, static_cast<uint32_t>(pClub2->m_wClubId) << 16 | pClub1->m_wClubId,
                  CUP_NUMBER_NONE, pHome->m_pGround ? pHome->m_pGround->GetID() : 0);

    // A referee of the home country free that day, from a random start.
    CRefereeDatabase* pReferee = nullptr;
    if (pHome->m_pCountry) {
        const CXList& referees = pHome->m_pCountry->GetReferees();
        const int nCount = referees.GetCount();
        if (nCount > 0) {
            // The remainder carries the search round the end of the list: with 5 referees and a
            // start of 3 it tries 3, 4, 0, 1, 2. The count must not be zero here.
            const int nStart = plat::rand() % nCount;
            for (int i = 0; i < nCount; ++i) {
                pReferee = static_cast<CRefereeDatabase*>(referees.GetAt((nStart + i) % nCount)->pData);
                if (pReferee->IsAvailable(date.GetValue()))
                    break;
                if (i == nCount - 1)
                    DebugLog(1, "[CFriendlyBook::Organise] Out of referees!");
            }
        }
    }
    if (pReferee) {
        pFixture->SetReferee(pReferee->GetID());
        pFixture->AttachToReferee(pReferee, REFEREE_ASSIGNMENT_CUP);
    }
    m_Handler.AddCupFixture(pFixture);
    // IsClubFreeOnDate stops at the first later date, so it relies on the list being in date
    // order.
    m_Handler.SortCupFixtures();
    if (pClub1->m_pCountry)
        pClub1->m_pCountry->AddEvent(kEventFriendlyAnswer, CDate(m_Handler.GetGameDate().GetValue(), 1),
                                     pFixture->GetFixtureID());
    return pFixture;
}

bool CFriendlyBook::Remove(CCupFixturesDatabase* pFixture)
{
    // The pointer is looked up in the list before it is dereferenced, so one that is null or no
    // longer listed just gives false.
    LPXLISTNODE pNode = pFixture ? m_Handler.Cups().GetFixtures().Find(pFixture) : nullptr;
    if (!pNode || !pFixture->IsFriendly())
        return false;
    // The fixture is deleted last, since its referee ID is read and its pointer passed on before
    // that.
    m_Handler.Cups().GetFixtures().Remove(pNode);
    if (CRefereeDatabase* pReferee = m_Handler.FindReferee(pFixture->GetRefereeID()))
        pReferee->RemoveAssignment(pFixture);
    delete pFixture;
    m_Handler.UpdateHumanNextFixtures();
    return true;
}

void CFriendlyBook::AnswerRequest(uint32_t dwFixtureID)
{
    CCupFixturesDatabase* pFixture = nullptr;
    for (CCupFixturesDatabase* p : m_Handler.GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p->GetFixtureID() == dwFixtureID)
            pFixture = p;
    if (!pFixture || !pFixture->IsFriendly()) {
        DebugLog(1, "[CFriendlyBook::AnswerRequest] Friendly %u is not in the fixture list", dwFixtureID);
        return;
    }
    const uint32_t dwPair = pFixture->GetClubPair();
    const CClubDatabase* pRequesting = m_Handler.GetClubFromID(static_cast<ID_CLUB>(dwPair & 0xFFFF));
    const CClubDatabase* pAsked = m_Handler.GetClubFromID(static_cast<ID_CLUB>(dwPair >> 16));
    // A club that cannot be found counts as a refusal. An accepted friendly needs nothing more, as
    // it has been in the list since Organise; after Remove the fixture is gone and must not be
    // used.
    if (!pRequesting || !pAsked || !AcceptRequest(*pAsked, *pFixture, *pRequesting))
        Remove(pFixture);
}

bool CFriendlyBook::IsClubFreeOnDate(const CClubDatabase* pClub, const CDate& date,
                                     const CCupFixturesDatabase* pExcept) const
{
    if (!pClub)
        return false;
    if (pClub->m_pDivision && pClub->m_pDivision->GetFixtureOpponent(pClub->m_wClubId, date, 0, 2) >= 0)
        return false;
    for (const CCupFixturesDatabase* p : m_Handler.GetCupFixtures().Items<CCupFixturesDatabase>()) {
        if (p->GetDate() > date)
            break;
        // Without pExcept a request being answered would clash with itself, as it is already
        // listed on that very date.
        if (p != pExcept && p->GetDate() == date && p->IsClubInvolved(pClub->m_wClubId))
            return false;
    }
    for (const CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        if (!pCountry->IsClubFreeOfCupFixture(date, pClub->m_wClubId))
            return false;
    return true;
}

// ---- the club's answer ----

bool CFriendlyBook::AcceptRequest(const CClubDatabase& asked, const CCupFixturesDatabase& fixture,
                                  const CClubDatabase& requesting) const
{
    // The division pointers are compared, so two clubs that both have none count as being in the
    // same one and the request is refused.
    bool bAccept = asked.m_pDivision != requesting.m_pDivision;
    if (bAccept) {
        for (const CCupFixturesDatabase* p : m_Handler.GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p != &fixture && p->IsFriendly() && p->IsClubInvolved(asked.m_wClubId) &&
                p->IsClubInvolved(requesting.m_wClubId)) {
                bAccept = false;
                break;
            }
        // Neither club plays twice on one day.
        bAccept = bAccept && IsClubFreeOnDate(&asked, fixture.GetDate(), &fixture) &&
                  IsClubFreeOnDate(&requesting, fixture.GetDate(), &fixture);
    }
    // The news goes out for either answer, but just when the asking club belongs to a human.
    if (CSaveGame* pHuman = m_Handler.GetSaveGameForClub(&requesting)) {
        CNewsItem* pNews = pHuman->PostNews(bAccept ? NEWS_FRIENDLY_ACCEPTED : NEWS_FRIENDLY_REFUSED, &requesting);
        pNews->SetSlot(NEWS_SLOT_CLUB_B, asked.m_wClubId);
    }
    return bAccept;
}
