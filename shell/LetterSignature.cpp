#include "shell/LetterSignature.h"

#include "shell/CTableText.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/NewsTypes.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/NationalityTable.h"
#include "world/people/CNameGenerator.h"

namespace {

constexpr int kSenderSet = 39;
constexpr int kStaffRoleSet = 121;

// The staff kind that writes a staff sender's letters when the letter
// names nobody: the trainer, the physio, the commercial manager (who keeps
// the club's books) and the scout. A letter about the books is always his:
// a member of staff it names is only spoken of (the physio who treats an
// injured player whose wages the cover pays).
int StaffKindOfSender(int nCategory)
{
    switch (nCategory) {
    case NEWSSENDER_TRAINER:
        return CLUB_STAFF_KIND_COACH;
    case NEWSSENDER_PHYSIO:
        return CLUB_STAFF_KIND_PHYSIO;
    case NEWSSENDER_ACCOUNTANT:
        return CLUB_STAFF_KIND_COMMERCIAL;
    case NEWSSENDER_SCOUT:
        return CLUB_STAFF_KIND_SCOUT;
    default:
        return -1;
    }
}

std::string Text(int nSet, int nItem)
{
    return GetTableTextOrEmpty(nSet, nItem);
}

// A stable pick from a pool of nCount names, different for the first and
// the last name of one club.
int PoolIndex(uint32_t dwClub, uint32_t dwSalt, int nCount)
{
    const uint32_t dwMixed = (dwClub + 1) * 2654435761u ^ dwSalt * 40503u;
    return static_cast<int>((dwMixed >> 8) % static_cast<uint32_t>(nCount));
}

}  // namespace

std::string GetChairmanName(const CClubDatabase& club, const CDatabaseHandler& database)
{
    const CCountryDatabase* pCountry = club.GetCountry();
    const NATIONALITYROW* pRow = pCountry ? database.Names().GetNationalityRow(pCountry->GetID()) : nullptr;
    if (!pRow || pRow->FirstNames.GetCount() == 0 || pRow->LastNames.GetCount() == 0)
        return {};
    const char* pszFirst = pRow->FirstNames.GetName(PoolIndex(club.GetID(), 1, pRow->FirstNames.GetCount()));
    const char* pszLast = pRow->LastNames.GetName(PoolIndex(club.GetID(), 2, pRow->LastNames.GetCount()));
    return pszFirst && pszLast ? std::string(pszFirst) + " " + pszLast : std::string();
}

LETTERSIGNATURE GetLetterSignature(const CNewsItem& item, CDatabaseHandler* pDatabase, const CClubDatabase* pOwnClub)
{
    const int nCategory = item.GetFiledCategory();
    LETTERSIGNATURE signature;
    signature.role = Text(kSenderSet, nCategory);
    signature.from = signature.role;
    if (!pDatabase)
        return signature;
    auto club = [pDatabase, &item](int nSlot) {
        const uint32_t dwClub = item.GetSlot(nSlot);
        return dwClub ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(dwClub)) : nullptr;
    };
    auto signChairman = [&](const CClubDatabase* pClub) {
        if (!pClub)
            return;
        signature.name = GetChairmanName(*pClub, *pDatabase);
        signature.role = Text(kSenderSet, NEWSSENDER_CHAIRMAN) + ", " + pClub->GetName();
        signature.from = Text(kSenderSet, NEWSSENDER_CHAIRMAN) + ", " + pClub->GetShortName();
    };
    switch (nCategory) {
    case NEWSSENDER_CHAIRMAN:
        // The chairman of the club the letter is about: his own, or the one
        // he has just left.
        signChairman(club(NEWS_SLOT_CLUB_A));
        break;
    case NEWSSENDER_OTHER_CHAIRMAN: {
        const CClubDatabase* pOther = club(NEWS_SLOT_CLUB_B);
        if (!pOther || pOther == pOwnClub)
            pOther = club(NEWS_SLOT_CLUB_A);
        if (pOther != pOwnClub)
            signChairman(pOther);
        break;
    }
    case NEWSSENDER_PLAYER:
        if (const CPlayerDatabase* pPlayer =
                pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(item.GetSlot(NEWS_SLOT_PERSON)))) {
            signature.name = pPlayer->GetShortName();
        }
        break;
    case NEWSSENDER_TRAINER:
    case NEWSSENDER_PHYSIO:
    case NEWSSENDER_ACCOUNTANT:
    case NEWSSENDER_SCOUT:
    case NEWSSENDER_STAFF: {
        const CStaffDatabase* pStaff = pDatabase->GetStaffFromID(static_cast<ID_STAFF>(item.GetSlot(NEWS_SLOT_STAFF)));
        const CClubDatabase* pClub = club(NEWS_SLOT_CLUB_A);
        const int nKind = StaffKindOfSender(nCategory);
        if (nCategory == NEWSSENDER_ACCOUNTANT && pStaff && pStaff->m_byKind != nKind)
            pStaff = nullptr;
        if (!pStaff && pClub && nKind >= 0)
            pStaff = pClub->GetFirstStaffOfKind(nKind);
        if (pStaff) {
            signature.name = pStaff->GetShortName();
            signature.role = Text(kStaffRoleSet, pStaff->m_byKind);
            signature.from = signature.role;
        }
        break;
    }
    default:
        break;
    }
    return signature;
}
