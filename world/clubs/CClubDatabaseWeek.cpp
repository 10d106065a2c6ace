// A human club's training week, the wear of the pitch and the ratings a club
// starts a game with.
#include "world/clubs/CClubDatabase.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTrainingManager.h"
#include "world/money/CClubBooks.h"

namespace {

constexpr int kCoachKind = 0;
// The staff ability that makes a coach's week.
constexpr int kCoachingAbility = 6;
constexpr uint8_t kBoardNoCoaches = 4;
constexpr float kNoCoachTrainingRate = 2.0f;

// Pitch wear by home matches played (at most 3) and the country's weather
// code: row 0 for the grass itself, rows 1-3 for the pitch items a ground
// may have, by kind.
constexpr int kPitchWear[4][6] = {
    {-1, -4, -5, -3, -7, -2}, {-2, -5, -6, -4, -8, -3}, {-3, -6, -7, -5, -9, -4}, {-4, -7, -8, -6, -10, -5}};
// Rows are the item kinds 1 to 3, columns the same weather codes as in kPitchWear. The entries are
// added to the wear, so a positive one gives condition back: kind 1 under weather 3 returns 2
// points.
constexpr int kPitchItems[3][6] = {{0, 0, 0, 2, 3, 0}, {0, 2, 2, 0, 2, 0}, {1, 0, 0, 0, 0, 1}};

}  // namespace

// ---- training ----

CStaffDatabase* CClubDatabase::GetFirstStaffOfKind(int nKind) const
{
    // The kind is checked before it indexes the slots, and an id of 0 in the first place means
    // nobody of that kind is employed.
    if (nKind < 0 || nKind >= CLUB_STAFF_KINDS || m_awStaffSlots[nKind][0] == 0 || !m_pDatabaseHandler)
        return nullptr;
    return m_pDatabaseHandler->GetStaffFromID(m_awStaffSlots[nKind][0]);
}

// Only staff in the coach slots are touched; the other kinds keep their morale.
void CClubDatabase::AddStaffMorale(int nChange)
{
    if (!m_pDatabaseHandler)
        return;
    for (int nPlace = 0; nPlace < GetStaffCount(kCoachKind); ++nPlace)
        if (CStaffDatabase* pStaff = m_pDatabaseHandler->GetStaffFromID(m_awStaffSlots[kCoachKind][nPlace]))
            pStaff->AddMorale(nChange);
}

// Returns the coaches' mean workload target and puts their mean rating, as a fraction, in
// fQuality. Both stay 0 when no coach can be found.
int CClubDatabase::GetCoachingFigures(float& fQuality) const
{
    fQuality = 0.0f;
    int nTarget = 0;
    int nRating = 0;
    int nCount = 0;
    for (int nPlace = 0; nPlace < GetStaffCount(kCoachKind); ++nPlace) {
        const CStaffDatabase* pStaff =
            m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(m_awStaffSlots[kCoachKind][nPlace]) : nullptr;
        if (!pStaff)
            continue;
        // Ability and morale weigh equally and each 10 points above 50 add one: ability 80 with
        // morale 60 averages 70 and gives 2. Integer division drops the rest, so an average of 45
        // gives 0.
        nTarget += ((pStaff->m_abyAbilities[kCoachingAbility] + pStaff->m_byMorale) / 2 - 50) / 10;
        // Someone in a coach slot whose own kind differs brings a quarter of his rating, 80
        // counting as 20.
        nRating += pStaff->m_byKind == kCoachKind ? pStaff->m_byRating : pStaff->m_byRating / 4;
        ++nCount;
    }
    // Ids that find nobody were not counted, so this also keeps the divisions below from dividing
    // by zero.
    if (nCount == 0)
        return 0;
    fQuality = static_cast<float>(nRating) / nCount * 0.01f;
    return nTarget / nCount;
}

void CClubDatabase::DoWeeklyTraining(CTrainingManager& training)
{
    const CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr;
    const uint8_t byDelegation = pHuman ? pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING) : 0;
    // The delegate acts before the week is calculated, and does so even for a club without
    // coaches.
    if (byDelegation != 0)
        training.DoDelegate();
    // Without coaches the week ends here with a fixed rate. The effort threshold, effort cap and
    // emphasis flags keep the values they had.
    if (GetStaffCount(kCoachKind) == 0) {
        training.ResetWeekTotals();
        CPlayerDatabase::s_fTrainingRate = kNoCoachTrainingRate;
        UpdateBoardConfidence(kBoardNoCoaches, 0);
        return;
    }
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    training.CalculateWeek(CDate(today.GetValue(), -7));
    float fQuality = 0.0f;
    const int nTarget = GetCoachingFigures(fQuality);
    float fFactor = 1.0f;
    NEWSTYPE eNews = NEWS_NONE;
    // The plan's load is judged against the coaches' own target. Band 2 falls to the default and
    // costs nothing; bands 0 and 1 cut both morale and the training factor, while 3 and 4 cost
    // morale alone.
    switch (training.GetWorkloadBand(nTarget)) {
    case 0:
        AddStaffMorale(-2);
        fFactor = 0.4f;
        eNews = NEWS_STAFF_OVERLOADED;
        break;
    case 1:
        AddStaffMorale(-1);
        fFactor = 0.7f;
        break;
    case 3:
        AddStaffMorale(-1);
        break;
    case 4:
        AddStaffMorale(-2);
        eNews = NEWS_STAFF_UNDERUSED;
        break;
    default:
        break;
    }
    // The coaches say so when the plan first over- or underworks them, and
    // again a month on if it still does.
    if (eNews != NEWS_NONE && byDelegation == 0 && pHuman)
        if (const CStaffDatabase* pCoach = GetFirstStaffOfKind(kCoachKind))
            if (!HasRecentWorkloadLetter(eNews, pCoach->m_byKind))
                if (CNewsItem* pItem = const_cast<CSaveGame*>(pHuman)->PostNews(eNews, this))
                    pItem->SetSlot(NEWS_SLOT_STAFF, pCoach->GetId());
    const TRAININGFACTORS& factors = CTrainingManager::GetFactors();
    // The workload factor and coach quality are averaged before the camp bonuses are added: 0.7
    // with quality 0.6 gives 0.65. The rate and the effort limits are statics, not kept per club,
    // so a later call overwrites them.
    CPlayerDatabase::s_fTrainingRate = (fFactor + fQuality) * 0.5f + factors.fCampBonusA + factors.fCampBonusB;
    CPlayerDatabase::s_fEffortThreshold = factors.fFactorA;
    CPlayerDatabase::s_fEffortCap = factors.fFactorB;
    training.UpdateEmphasisFlags();
}

// ---- the pitch ----

void CClubDatabase::UpdatePitchCondition()
{
    const int h = std::min<int>(m_HomeRow.byPlayed, 3);
    // The weather code sits in three bits above the lowest two. Values 6 and 7 share column 5, the
    // table's last, and a club without a country uses column 0.
    const int w = m_pCountry ? std::min((m_pCountry->GetWeather() >> 2) & 7, 5) : 0;
    int nDelta = kPitchWear[h][w];
    const CGroundDatabase* pGround = m_pDatabaseHandler ? m_pDatabaseHandler->GetGroundFromID(m_wHomeGroundId) : nullptr;
    for (int k = 1; k <= 3 && pGround; ++k)
        if (pGround->GetPitchConditionComponent(k))
            nDelta += kPitchItems[k - 1][w];
    // Ground staff: a computer club's care follows its standing; a human's
    // is his first ground staff's.
    float fFactor = m_byReputation / 100.0f;
    int n = 1;
    if (m_pDatabaseHandler && m_pDatabaseHandler->GetSaveGameForClub(this))
        fFactor = GetPitchCareFactor(n);
    // A computer club with reputation 60 regains 3 points; after one home match under weather 2
    // (-6) the pitch without items loses 3. The cast drops fractions of a point.
    nDelta += static_cast<int>(5.0f * fFactor * n);
    m_byPitchCondition = static_cast<uint8_t>(std::clamp(m_byPitchCondition + nDelta, 0, 100));
}

// ---- a new game ----

void CClubDatabase::GenerateMissingRatings()
{
    // Stays at 20 for a club without a division or in one numbered other than 1 to 4.
    int nBase = 20;
    switch (m_pDivision ? m_pDivision->m_byDivisionNumber : 0) {
    case 1:
        nBase = 80;
        break;
    case 2:
        nBase = 70;
        break;
    case 3:
        nBase = 50;
        break;
    case 4:
        nBase = 35;
        break;
    default:
        break;
    }
    // Only a zero counts as missing, so a rating already set is kept. A first division club draws
    // 80 to 94.
    if (m_byReputation == 0)
        m_byReputation = static_cast<uint8_t>(nBase + plat::rand() % 15);
    if (m_bySupportLevel == 0)
        m_bySupportLevel = static_cast<uint8_t>(nBase + plat::rand() % 15);
    // From here on the values are replaced on every call, even where reputation and support were
    // already set.
    m_nFanConfidence = static_cast<int8_t>(50 + plat::rand() % 15);
    // Needs the reputation filled in above: the draw runs from 5 below it to 25 above, capped at
    // 100, so a reputation of 90 gives 85 to 100.
    m_nBoardConfidence = static_cast<int8_t>(std::min(m_byReputation + plat::rand() % 31 - 5, 100));
    m_byPitchCondition = static_cast<uint8_t>(70 + plat::rand() % 20);
    CClubBooks(*this).SetBalance(CClubBooks::Of(*this).GetMinimumBalance());
}
