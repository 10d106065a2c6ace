// Clubs under review: a club looking for a manager is listed with the day
// the search began and its sights (the rating it judges candidates by, at
// first its own), and looks again at the end of each search (event 45) until
// a candidate takes the job. The list is kept in the country's 8-byte season
// records, so it is saved with the country.
#include "world/countries/CCountryDatabase.h"

#include <algorithm>
#include <cstring>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CPeoplePools.h"

namespace {

constexpr uint8_t kEventClubReview = 45;
constexpr int kReviewClub = 4;
constexpr int kReviewValue = 6;
// How far a club's sights fall after a search that found nobody.
constexpr int kSightsStep = 10;
// A human's application to which the club has offered him the post.
constexpr uint32_t kApplicationOffered = 3;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void WriteU16(uint8_t* p, uint16_t w)
{
    p[0] = static_cast<uint8_t>(w & 0xFF);
    p[1] = static_cast<uint8_t>(w >> 8);
}

}  // namespace

uint8_t* CCountryDatabase::FindClubReview(const CClubDatabase* pClub, LPXLISTNODE* ppNode) const
{
    for (LPXLISTNODE pNode = m_lstSmallRecords.GetHead(); pNode; pNode = pNode->pNext) {
        auto* pEntry = static_cast<uint8_t*>(pNode->pData);
        if (pClub && ReadU16(pEntry + kReviewClub) == pClub->m_wClubId) {
            if (ppNode)
                *ppNode = pNode;
            return pEntry;
        }
    }
    if (ppNode)
        *ppNode = nullptr;
    return nullptr;
}

std::vector<CCountryDatabase::MANAGERVACANCY> CCountryDatabase::GetManagerVacancies() const
{
    std::vector<MANAGERVACANCY> vacancies;
    if (!m_pDatabaseHandler)
        return vacancies;
    for (const uint8_t* pEntry : m_lstSmallRecords.Items<uint8_t>()) {
        const CDate date(ReadU16(pEntry), pEntry[2], pEntry[3]);
        CClubDatabase* pClub = m_pDatabaseHandler->GetClubFromID(ReadU16(pEntry + kReviewClub));
        // An entry whose date or club does not check out is not listed.
        if (pClub && date.IsValid())
            vacancies.push_back({date, pClub});
    }
    return vacancies;
}

void CCountryDatabase::AddClubReview(CClubDatabase* pClub)
{
    if (pClub)
        AddClubReview(pClub, pClub->GetClubRating());
}

void CCountryDatabase::AddClubReview(CClubDatabase* pClub, int nSights)
{
    if (!pClub || !m_pDatabaseHandler)
        return;
    const uint16_t wValue = static_cast<uint16_t>(std::clamp(nSights, 0, 0xFFFF));
    if (uint8_t* pEntry = FindClubReview(pClub, nullptr)) {
        // Already looking: the entry takes the new sights.
        WriteU16(pEntry + kReviewValue, wValue);
        return;
    }
    uint8_t abyEntry[RAW_RECORD_SMALL] = {};
    const CDate today = m_pDatabaseHandler->GetGameDate();
    WriteU16(abyEntry, static_cast<uint16_t>(today.GetYear()));
    abyEntry[2] = static_cast<uint8_t>(today.GetMonth());
    abyEntry[3] = static_cast<uint8_t>(today.GetDay());
    WriteU16(abyEntry + kReviewClub, pClub->m_wClubId);
    WriteU16(abyEntry + kReviewValue, wValue);
    AddSmallRecord(abyEntry);
    AddEvent(kEventClubReview, CDate(today.GetValue(), 7 * (1 + plat::rand() % 3)), pClub->m_wClubId);
}

void CCountryDatabase::ContinueClubReview(uint8_t* pEntry, const CClubDatabase* pClub, int nSights)
{
    if (!pEntry || !pClub || !m_pDatabaseHandler)
        return;
    WriteU16(pEntry + kReviewValue, static_cast<uint16_t>(std::clamp(nSights, 0, 0xFFFF)));
    AddEvent(kEventClubReview, CDate(m_pDatabaseHandler->GetGameDate().GetValue(), 7 * (1 + plat::rand() % 3)),
             pClub->m_wClubId);
}

bool CCountryDatabase::RemoveClubReview(uint8_t* pEntry)
{
    LPXLISTNODE pNode = pEntry ? m_lstSmallRecords.Find(pEntry) : nullptr;
    if (!pNode)
        return false;
    m_lstSmallRecords.Remove(pNode);
    delete[] pEntry;
    return true;
}

// ---- the club's side ----

void CClubDatabase::StartManagerSearch()
{
    StartManagerSearch(GetClubRating());
}

void CClubDatabase::StartManagerSearch(int nSights)
{
    // Whoever ran the club, a human or the computer, the post is open once
    // the club has no manager.
    if (m_pCountry && m_wManagerId == 0)
        m_pCountry->AddClubReview(this, nSights);
}

void CClubDatabase::OnManagerSearchEvent()
{
    if (!m_pCountry || !m_pDatabaseHandler)
        return;
    uint8_t* pEntry = m_pCountry->FindClubReview(this, nullptr);
    if (m_wManagerId != 0 || IsClubHumanManaged(this)) {
        if (pEntry)
            m_pCountry->RemoveClubReview(pEntry);
        return;
    }
    // A post left empty without a search (a world saved so) is put on the
    // market now.
    if (!pEntry) {
        StartManagerSearch();
        return;
    }
    const int nSights = ReadU16(pEntry + kReviewValue);
    // The humans' applications stay open: the club is still looking. One it
    // has offered the post to is waited for.
    if (AwaitsHumanAnswer()) {
        m_pCountry->ContinueClubReview(pEntry, this, nSights);
        return;
    }
    if (m_pDatabaseHandler->Pools().GetUnemployedManagers().IsEmpty())
        m_pDatabaseHandler->TopUpManagerPool();
    // The first man of the pool who fits the club's sights. A club can rate
    // itself above every man there is, or below: each search that finds
    // nobody lowers its sights and widens its view, until at 0 it takes the
    // man of the pool nearest its rating, as a man in charge is better than
    // none.
    CManagerDatabase* pManager = m_pDatabaseHandler->Pools().PickPoolManager(this, nSights);
    if (!pManager && nSights <= 0)
        pManager = m_pDatabaseHandler->Pools().PickNearestPoolManager(this);
    // The board judges the man it found as it would any new man.
    if (pManager)
        AppointManager(pManager->GetId());
    else
        m_pCountry->ContinueClubReview(pEntry, this, std::max(0, nSights - kSightsStep));
}

void CClubDatabase::AppointManager(ID_MANAGER idManager)
{
    if (m_pDatabaseHandler)
        m_pDatabaseHandler->DoJoinManagerToClub(idManager, this);
}

void CClubDatabase::EndManagerSearch() const
{
    if (uint8_t* pEntry = m_pCountry ? m_pCountry->FindClubReview(this, nullptr) : nullptr)
        m_pCountry->RemoveClubReview(pEntry);
    CloseJobApplications();
}

bool CClubDatabase::AwaitsHumanAnswer() const
{
    if (!m_pDatabaseHandler)
        return false;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (const CSaveGame* pHuman = m_pDatabaseHandler->GetHumanSlot(nSlot))
            if (const JOBAPPLICATION* pApplication = pHuman->FindJobApplication(this))
                if (pApplication->dwStatus == kApplicationOffered)
                    return true;
    return false;
}

void CClubDatabase::CloseJobApplications() const
{
    if (!m_pDatabaseHandler)
        return;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (CSaveGame* pHuman = m_pDatabaseHandler->GetHumanSlot(nSlot))
            if (pHuman->GetClub() != this)
                if (JOBAPPLICATION* pApplication = pHuman->FindJobApplication(this))
                    pHuman->SetJobApplicationOutcome(pApplication, true);
}
