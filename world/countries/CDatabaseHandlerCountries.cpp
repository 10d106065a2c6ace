// The root's side of the countries and cups: their class-wide root pointer,
// the country, division and referee lookups over the countries, the cup
// number lookup and the root's own cup and friendly fixture list.
#include <algorithm>
#include <vector>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/cups/CCupBook.h"

// The pointers are class-wide, so one root at a time stands behind them, and building another link
// moves all three classes to the newer root. Code with no handler of its own, such as
// CCupFixturesDatabase::SetupPointers, reaches the root this way.
CDatabaseHandler::COUNTRIESLINK::COUNTRIESLINK(CDatabaseHandler* pHandler)
{
    CCountryDatabase::m_pDatabaseHandler = pHandler;
    CNewspaperStoryList::SetDatabaseHandler(pHandler);
    CNewspaperManager::SetDatabaseHandler(pHandler);
}

// Clears what the constructor set, so that no class keeps a pointer to a root that is gone; users
// must therefore test for null.
CDatabaseHandler::COUNTRIESLINK::~COUNTRIESLINK()
{
    CCountryDatabase::m_pDatabaseHandler = nullptr;
    CNewspaperStoryList::SetDatabaseHandler(nullptr);
    CNewspaperManager::SetDatabaseHandler(nullptr);
}

CCountryDatabase* CDatabaseHandler::GetCountryFromID(ID_COUNTRY idCountry, LPXLISTNODE* ppNext) const
{
    return m_lstCountries.FindItemAndNext<CCountryDatabase>(
        [&](const CCountryDatabase* p) { return p->GetID() == idCountry; }, ppNext);
}

CCountryDatabase* CDatabaseHandler::GetCountryFromSecondID(uint8_t bySecondID, LPXLISTNODE* ppNext) const
{
    return m_lstCountries.FindItemAndNext<CCountryDatabase>(
        [&](const CCountryDatabase* p) { return p->GetSecondID() == bySecondID; }, ppNext);
}

// The divisions are counted once, at this moment, so a country must already hold them when it is
// added; this total does not follow later changes.
void CDatabaseHandler::AddCountry(CCountryDatabase* pCountry)
{
    m_lstCountries.AddTail(pCountry);
    ++m_nCountryCount;
    m_nDivisionTotal += pCountry->GetDivisions().GetCount();
}

// Asks the countries in list order and returns the first match, so a division ID has to be unique
// across countries, not just within one.
CDivisionDatabase* CDatabaseHandler::GetDivisionFromID(uint8_t byDivisionID) const
{
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        if (CDivisionDatabase* pDivision = pCountry->FindDivision(byDivisionID))
            return pDivision;
    return nullptr;
}

CRefereeDatabase* CDatabaseHandler::FindReferee(uint16_t wRefereeID) const
{
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        if (CRefereeDatabase* pReferee = pCountry->GetRefereeFromID(wRefereeID))
            return pReferee;
    return nullptr;
}

CUP* CDatabaseHandler::GetCupFromCupNumber(CUP_NUMBER byCup) const
{
    // The empty number is caught before the split below, which would otherwise read a kind and a
    // country out of it.
    if (byCup == CUP_NUMBER_NONE)
        return nullptr;
    // A cup number is the kind times 20 plus the country. Number 43 gives kind 2 in country 3,
    // while 40 gives kind 2 with country 0, which stands for the European cups.
    const int nKind = byCup / 20;
    const ID_COUNTRY idCountry = static_cast<ID_COUNTRY>(byCup % 20);
    if (idCountry == 0)
        return GetEuropeanCups() ? GetEuropeanCups()->GetCup(nKind) : nullptr;
    const CCountryDatabase* pCountry = GetCountryFromID(idCountry);
    return pCountry ? pCountry->GetDomesticCups()->GetCup(nKind) : nullptr;
}

void CDatabaseHandler::AddEventToAllCountries(uint8_t byType, const CDate& date, uint32_t dwDataID)
{
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        pCountry->AddEvent(byType, date, dwDataID);
}

void CDatabaseHandler::AttachCupCalendars()
{
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        pCountry->AttachCupCalendars();
}

void CDatabaseHandler::AddCupFixture(CCupFixturesDatabase* pFixture)
{
    m_Cups.GetFixtures().AddTail(pFixture);
    // The lookup happens now, so the countries and European cups must be in place before their
    // fixtures are added; otherwise the fixture is given a null cup.
    pFixture->SetCup(GetCupFromCupNumber(pFixture->GetCupNumber()));
    if (GetEuropeanCups())
        GetEuropeanCups()->LowerEarliestCupDate(pFixture->GetDate());
}

void CDatabaseHandler::SortCupFixtures()
{
    std::vector<CCupFixturesDatabase*> fixtures;
    // Emptying from the head keeps the list's order in the vector, and the stable sort then leaves
    // fixtures of one date in that order. Only pointers move; no fixture is copied or freed.
    while (!m_Cups.GetFixtures().IsEmpty())
        fixtures.push_back(static_cast<CCupFixturesDatabase*>(m_Cups.GetFixtures().RemoveHead()));
    std::stable_sort(fixtures.begin(), fixtures.end(),
                     [](const CCupFixturesDatabase* a, const CCupFixturesDatabase* b) { return a->GetDate() < b->GetDate(); });
    for (CCupFixturesDatabase* pFixture : fixtures)
        m_Cups.GetFixtures().AddTail(pFixture);
}

CCupFixturesDatabase* CDatabaseHandler::FindCupFixtureByMatchId(uint32_t dwMatchID) const
{
    // The root's own fixtures are searched first, so a match ID found here hides the same ID in a
    // country.
    for (CCupFixturesDatabase* pFixture : m_Cups.GetFixtures().Items<CCupFixturesDatabase>())
        if (pFixture->GetFixtureID() == dwMatchID)
            return pFixture;
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        if (CCupFixturesDatabase* pFixture = pCountry->FindCupFixture(dwMatchID))
            return pFixture;
    return nullptr;
}

// A cup or friendly fixture finds its referee among every country's.
void CCupFixturesDatabase::SetupPointers(uint32_t dwKind)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    AttachToReferee(pHandler ? pHandler->FindReferee(GetRefereeID()) : nullptr, dwKind);
}
