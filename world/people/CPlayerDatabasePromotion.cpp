// A youth player promoted into the squad becomes a player record.
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Random.h"

// Builds a player from a youth by copying his identity, attributes and standing, then writing him
// a new short contract. The career entries change owner rather than being copied. Rating, value
// and the work permit test come after that because they read the copied fields, and the ID table
// is switched last. A null youth returns before any of this.
CPlayerDatabase::CPlayerDatabase(CYouthDatabase* pYouth)
{
    if (!pYouth)
        return;
    m_pCountry = pYouth->m_pCountry;
    m_pDivision = pYouth->m_pDivision;
    m_pClub = pYouth->m_pClub;
    m_idPerson = pYouth->m_idPerson;
    m_nHistorySlot = pYouth->m_nHistorySlot;
    m_dwValue = pYouth->m_dwValue;
    m_dwAskingPrice = pYouth->m_dwValue;
    SetNameOffsets(pYouth->m_dwFirstNameOffset, pYouth->m_dwLastNameOffset);
    m_byRecordStatus = pYouth->m_byRecordStatus;
    for (int i = 0; i < PLAYER_ATTRIBUTE_COUNT; ++i)
        m_awAttributes[i] = pYouth->m_awAttributes[i];
    m_wClubId = pYouth->m_wClubId;
    m_DateOfBirth = pYouth->m_DateOfBirth;
    m_wInjuryDays = pYouth->m_wInjuryDays;
    m_byInjuryType = pYouth->m_byInjuryType;
    m_byNationality = pYouth->m_byNationality;
    m_byPosition = pYouth->m_byPosition;
    m_wRoleMask = pYouth->m_wRoleMask;
    m_byRole = pYouth->m_byRole;
    m_byRoleCopy = m_byRole;
    m_byAppearanceType = pYouth->m_byAppearanceType;
    m_byAppearanceVariant = pYouth->m_byAppearanceVariant;
    m_byValueBand = pYouth->m_byValueBand;
    m_byRating = pYouth->m_byRating;

    // A first contract of a few months at the youth's wage.
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    m_Contract = PLAYERCONTRACT();
    m_Contract.dwStartDate = today.GetValue();
    // The remainder is 0 to 3, so the contract runs from 12 * 7 = 84 days to 15 * 7 = 105 days.
    m_Contract.dwEndDate = CDate(today.GetValue(), (12 + plat::rand() % 4) * 7).GetValue();
    m_Contract.dwYearlyWage = pYouth->m_dwYearlyWage;

    // Must precede UpdateRatingAndValue, whose permit test rewrites the permit bits in these
    // flags.
    m_dwFlags = pYouth->m_dwFlags;
    for (PLAYERCAREERENTRY* pEntry : pYouth->m_Career.Items<PLAYERCAREERENTRY>()) {
        m_Career.AddTail(pEntry);
        ++m_byCareerCount;
    }
    SyncCurrentCareerEntry();
    // Both lists point at the same entries until here; letting go without freeing leaves the
    // player as their one owner.
    pYouth->EmptyCareerWithoutFreeing();

    // The full update replaces the rating, band and value copied above.
    UpdateRatingAndValue(true);
    if (m_pDatabaseHandler) {
        // The youth's entry becomes the player's.
        if (LPITEMPLAYERINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetPlayerInformation(m_idPerson);
            pEntry && pEntry->pYouth == pYouth)
            m_pDatabaseHandler->Identifiers().RemovePlayerFromIDTable(true, m_idPerson, false);
        m_pDatabaseHandler->Identifiers().AddPlayerToIDTable(m_idPerson, this, true);
        m_byRegistered = 1;
    }
    m_bLoaded = true;
}
