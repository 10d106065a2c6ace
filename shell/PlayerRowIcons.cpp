/*
 * Puts the pictures of one player into a list row. Load cuts the position and role strips into
 * single icons that this object owns, while status icons and flags are looked up in the running
 * game's shared bitmaps at each call. Add fills a whole row through the smaller Add methods, which
 * can also be used alone. A picture that cannot be found is left out. Load must come before
 * position or role icons can appear.
 */
#include "shell/PlayerRowIcons.h"

#include "shell/CGame.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPersonDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXListBox.h"

#include <algorithm>

namespace {

constexpr int kIconWidth = 12;
constexpr int kFirstIconRight = 156;

CXAnimation* Sprite(const char* pszName)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

}  // namespace

PlayerRowIcons::PlayerRowIcons() = default;
// Defined here because the header only declares CXAnimation, and destroying the unique_ptrs needs
// the full type.
PlayerRowIcons::~PlayerRowIcons() = default;

void PlayerRowIcons::Load()
{
    // Emptied first, so that a second Load replaces the icons instead of appending to them; the
    // vector index must equal the position or role number.
    Clear();
    CGame* pGame = GetRunningGame();
    CXSurface* pPositions = pGame ? pGame->GetSharedBitmaps().GetBitmap("icnPos.bmp") : nullptr;
    CXSurface* pRoles = pGame ? pGame->GetSharedBitmaps().GetBitmap("Role.bmp") : nullptr;
    for (int i = 0; pPositions && i < PLAYER_POSITION_COUNT; ++i) {
        m_PositionIcons.push_back(std::make_unique<CXAnimation>());
        // One frame of 20 x 13 is cut per position: position 3 starts at x = 60. Without the strip
        // the loop never runs and PositionIcon gives null.
        m_PositionIcons.back()->Setup(pPositions, 20, 13, 20 * i, 0, 1, 1);
    }
    for (int i = 0; pRoles && i < PLAYER_ROLE_COUNT; ++i) {
        m_RoleIcons.push_back(std::make_unique<CXAnimation>());
        m_RoleIcons.back()->Setup(pRoles, 26, 13, 26 * i, 0, 1, 1);
    }
}

void PlayerRowIcons::Clear()
{
    m_PositionIcons.clear();
    m_RoleIcons.clear();
}

void PlayerRowIcons::Add(CXListBox& list, int nRow, const CPersonDatabase& person, const CPlayerDatabase* pPlayer,
                         int nNameColumn, int nPositionColumn) const
{
    // The order here is the order on screen, from right to left: injury, transfer or loan,
    // retirement. At most three are collected.
    std::vector<const char*> icons;
    if (pPlayer) {
        if (pPlayer->IsInjured())
            icons.push_back(CPlayerDatabase::GetInjuryStatus(pPlayer->m_byInjuryType) == 1 ? "icnFAid.bmp"
                                                                                           : "icnInj.bmp");
        if (pPlayer->m_byTransferState == PLAYER_TRANSFER_LISTED)
            icons.push_back("icnTranL.bmp");
        else if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
            icons.push_back("icnLoanO.bmp");
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
            icons.push_back("icnRtrd.bmp");
    } else if (person.m_wInjuryDays > 0) {
        icons.push_back("icnInj.bmp");
    }
    int nRight = kFirstIconRight;
    for (const char* pszIcon : icons) {
        // Offsets step left by 14, the icon width plus a gap of 2: 120, 106, 92.
        if (CXAnimation* pIcon = Sprite(pszIcon))
            list.AddColumnGraphic(nRow, pIcon, nRight - kIconWidth - 24, nNameColumn, true);
        // Moves on even when the sprite was missing, so later icons keep their places.
        nRight -= kIconWidth + 2;
    }
    AddForeignFlag(list, nRow, person.m_byNationality, nNameColumn);
    AddPosition(list, nRow, person.m_byPosition, nPositionColumn);
    // The role goes into the column right after the position, so the list needs both.
    AddRole(list, nRow, person.m_byRole, nPositionColumn + 1);
}

CXAnimation* PlayerRowIcons::NationFlag(int nNationality)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetNationFlag(nNationality) : nullptr;
}

CXAnimation* PlayerRowIcons::ForeignFlag(int nNationality)
{
    CGame* pGame = GetRunningGame();
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Without a current manager there is nothing to compare with, and the flag is returned for
    // every nationality that has one.
    if (pHuman && nNationality == GetCountryNationality(pHuman->GetCountry()))
        return nullptr;
    return NationFlag(nNationality);
}

void PlayerRowIcons::AddForeignFlag(CXListBox& list, int nRow, int nNationality, int nColumn)
{
    if (CXAnimation* pFlag = ForeignFlag(nNationality))
        list.AddAlignedColumnGraphic(nRow, pFlag, LISTALIGN_RIGHT, nColumn, true);
}

CXAnimation* PlayerRowIcons::PositionIcon(int nPosition) const
{
    // Out-of-range positions are clamped to the first or last icon. The negative check comes
    // before the cast, since -1 as size_t would be huge and pick the last icon instead of the
    // first.
    const size_t nIcon = std::min<size_t>(static_cast<size_t>(std::max(nPosition, 0)), PLAYER_POSITION_COUNT - 1);
    return nIcon < m_PositionIcons.size() ? m_PositionIcons[nIcon].get() : nullptr;
}

void PlayerRowIcons::AddPosition(CXListBox& list, int nRow, int nPosition, int nColumn) const
{
    if (CXAnimation* pIcon = PositionIcon(nPosition))
        list.AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_CENTRED, nColumn, true);
}

CXAnimation* PlayerRowIcons::RoleIcon(int nRole) const
{
    // Unlike positions, a role out of range is not clamped but gives null, and AddRole then leaves
    // the cell without a picture. The icon still belongs to this object; Clear or another Load
    // destroys it.
    return nRole >= 0 && static_cast<size_t>(nRole) < m_RoleIcons.size() ? m_RoleIcons[static_cast<size_t>(nRole)].get()
                                                                          : nullptr;
}

void PlayerRowIcons::AddRole(CXListBox& list, int nRow, int nRole, int nColumn) const
{
    if (CXAnimation* pIcon = RoleIcon(nRole))
        list.AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_CENTRED, nColumn, true);
}
