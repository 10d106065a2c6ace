/*
 * Draws both clubs' shirts side by side on one small surface when a row is constructed, then adds
 * names, score and shirts to a list as three tab-separated columns. The kit choice is made once,
 * in the constructor, and holds for the row's life. A double-click comes back as a column number,
 * which picks between the match details and the message box. SetPlayed has to be called before the
 * click, since a new row counts as not played.
 */
#include "screens/FixtureKitRow.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/KitClash.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXListBox.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTransparent = 0xFF00FF;
constexpr int kClubNotShown = 66;

COLORREF ClubColour(const CDatabaseHandler& database, const CClubDatabase* pClub)
{
    const CSaveGame* pHuman = database.GetSaveGameForClub(pClub);
    return pHuman ? pHuman->GetColourForClub() : kWhite;
}

}  // namespace

FixtureKitRow::FixtureKitRow(uint32_t dwMatchID, const CClubDatabase* pHome, const CClubDatabase* pAway)
    : m_dwMatchID(dwMatchID), m_pHome(pHome), m_pAway(pAway)
{
    m_bAwayKit = ShouldWearAwayKit(pHome, pAway);
    m_pKitSurface = std::make_unique<CXSurface>();
    // Without a surface the row has no shirts but still works: AddTo tests both image pointers and
    // adds the text alone.
    if (!m_pKitSurface->Create(2 * kShirtSize, kShirtSize, false, true)) {
        m_pKitSurface.reset();
        return;
    }
    m_pKitSurface->Fill(kTransparent);
    if (pHome)
        CGameTitlebar::DrawIcon(m_pKitSurface.get(), GetKitDesign(*pHome, false), 0, 0, CGameTitlebar::GetKitColour(pHome->m_abyAttributes[0]),
                                CGameTitlebar::GetKitColour(pHome->m_abyAttributes[1]), false);
    if (pAway) {
        // Attributes 0 and 1 colour the home design, 2 and 3 the away kit.
        const int nKit = m_bAwayKit ? 2 : 0;
        CGameTitlebar::DrawIcon(m_pKitSurface.get(), GetKitDesign(*pAway, m_bAwayKit), kShirtSize, 0,
                                CGameTitlebar::GetKitColour(pAway->m_abyAttributes[nKit]),
                                CGameTitlebar::GetKitColour(pAway->m_abyAttributes[nKit + 1]), false);
    }
    m_pHomeShirt = std::make_unique<CXAnimation>();
    m_pHomeShirt->Setup(m_pKitSurface.get(), kShirtSize, kShirtSize, 0, 0, 1, 1);
    // The away image starts 24 pixels in, where the away shirt was drawn. The surface is declared
    // before both images, so it is destroyed after them.
    m_pAwayShirt = std::make_unique<CXAnimation>();
    m_pAwayShirt->Setup(m_pKitSurface.get(), kShirtSize, kShirtSize, kShirtSize, 0, 1, 1);
}

// Defined here because the header only forward-declares CXAnimation, and unique_ptr needs the
// complete type to delete it.
FixtureKitRow::~FixtureKitRow() = default;

int FixtureKitRow::AddTo(CXListBox& list, const CDatabaseHandler& database, const char* pszScore, uint32_t dwItemData)
{
    const int nRow = list.AddString(kWhite, "%s\t%s\t%s", m_pHome ? m_pHome->GetName() : "", pszScore,
                                    m_pAway ? m_pAway->GetName() : "");
    if (nRow < 0)
        return nRow;
    list.AddColumnColour(nRow, 0, ClubColour(database, m_pHome));
    list.AddColumnColour(nRow, 2, ClubColour(database, m_pAway));
    list.SetItemData(nRow, dwItemData);
    if (m_pHomeShirt)
        list.AddAlignedColumnGraphic(nRow, m_pHomeShirt.get(), LISTALIGN_LEFT, 0, true);
    if (m_pAwayShirt)
        list.AddAlignedColumnGraphic(nRow, m_pAwayShirt.get(), LISTALIGN_RIGHT, 2, true);
    return nRow;
}

bool FixtureKitRow::ExplainClubOfColumn(int nColumn) const
{
    // The score column and a missing club both give null and so no message; a club without a
    // division does get one.
    const CClubDatabase* pClub = nColumn == 0 ? m_pHome : nColumn == 2 ? m_pAway : nullptr;
    if (!pClub || (pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_LEAGUE))
        return false;
    ShowGameMessageBox(CGameMessageBox::MODE_OK, kClubNotShown);
    return true;
}

void FixtureKitRow::OnDoubleClick(int nColumn, bool bMatchDay) const
{
    if (nColumn == 1) {
        if (m_bPlayed)
            GetAdvancedMatchDetailsPopup().Show(m_dwMatchID, true);
    } else if (!bMatchDay) {
        ExplainClubOfColumn(nColumn);
    }
}
