// A club's fee records and the story of a new record signing.
#include "world/markets/CClubFeeRecords.h"

#include "world/clubs/CClubDatabase.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"

namespace {

// Places of the four fee records: this season's, then the largest ever.
constexpr int kSeasonPaid = 0;
constexpr int kSeasonReceived = 1;
constexpr int kEverPaid = 2;
constexpr int kEverReceived = 3;
constexpr uint16_t kStoryRecordSigning = 286;
constexpr uint8_t kStoryKindPlayer = 2;

// True when the fee beats the record; an empty all-time record is beaten
// only by a fee the club's size makes remarkable.
bool Beats(const CLUBFEERECORD& record, int32_t nAmount, int64_t nEmptyThreshold)
{
    return nAmount > (record.nAmount != 0 ? record.nAmount : nEmptyThreshold);
}

}  // namespace

void CClubFeeRecords::NoteFeeOfFirstKind(const CPlayerDatabase* pPlayer, int32_t nAmount, CClubDatabase* pOtherClub)
{
    if (!pPlayer || nAmount <= 0 || nAmount <= m_Club.m_aFeeRecords[kSeasonPaid].nAmount)
        return;
    const CLUBFEERECORD record{static_cast<int32_t>(pPlayer->m_idPerson), m_Club.m_wClubId, nAmount};
    m_Club.SetFeeRecord(kSeasonPaid, record);
    if (!Beats(m_Club.m_aFeeRecords[kEverPaid], nAmount,
               static_cast<int64_t>(m_Club.m_nBankBalance) / 100 * m_Club.m_byReputation))
        return;
    m_Club.SetFeeRecord(kEverPaid, record);
    m_Club.RaiseFeeRecordAward(pOtherClub);
}

void CClubFeeRecords::NoteFeeOfSecondKind(const CPlayerDatabase* pPlayer, int32_t nAmount)
{
    if (!pPlayer || nAmount <= 0 || nAmount <= m_Club.m_aFeeRecords[kSeasonReceived].nAmount)
        return;
    const CLUBFEERECORD record{static_cast<int32_t>(pPlayer->m_idPerson),
                               pPlayer->m_pClub ? pPlayer->m_pClub->m_wClubId : 0, nAmount};
    m_Club.SetFeeRecord(kSeasonReceived, record);
    if (Beats(m_Club.m_aFeeRecords[kEverReceived], nAmount,
              static_cast<int64_t>(m_Club.m_nBankBalance) / 100 * m_Club.m_byReputation))
        m_Club.SetFeeRecord(kEverReceived, record);
}

CNewspaperStory* CClubFeeRecords::PostFeeRecordAward()
{
    if (!m_Club.TakeFeeRecordAward())
        return nullptr;
    const CLUBFEERECORD& record = m_Club.m_aFeeRecords[kEverPaid];
    const CPlayerDatabase* pPlayer =
        CClubDatabase::m_pDatabaseHandler
            ? CClubDatabase::m_pDatabaseHandler->GetPlayerFromID(static_cast<ID_PLAYER>(record.idPlayer))
            : nullptr;
    // A record player who has already moved on is no story.
    if (!pPlayer || pPlayer->m_pClub != &m_Club)
        return nullptr;
    CNewspaperStory* pStory = m_Club.AddNewspaperStory(kStoryKindPlayer, kStoryRecordSigning);
    if (!pStory)
        return nullptr;
    pStory->SetParameterSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
    pStory->SetParameterSlot(NEWS_SLOT_CLUB_B, m_Club.m_pAwardClub ? m_Club.m_pAwardClub->m_wClubId : 0u);
    pStory->SetParameterSlot(NEWS_SLOT_VALUE, static_cast<uint32_t>(record.nAmount));
    return pStory;
}
