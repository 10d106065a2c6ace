// The general page of the player details popup: his personal data, form and
// status, and the scout's and trainer's reports on him.
#include "popups/CPopupPlayerDetails.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kLabels = 37;
constexpr int kCaptionTabs = 223;
constexpr int kWordsSet = 114;
constexpr int kNoneItem = 6;
constexpr int kNationalitySet = 92;
constexpr int kRoleSet = 118;
constexpr int kListingSet = 75;
constexpr int kInjurySet = 115;
constexpr int kSuspensionSet = 76;
constexpr int kStaffKindTrainer = 0;
constexpr COLORREF kReportColour = 0xFFFFFF;

// Null when no control has the id or the control is not a CXStatic, which is why callers test the
// result before they set a text.
CXStatic* Label(CXClient& client, uint32_t dwID) { return dynamic_cast<CXStatic*>(client.FindControl(dwID)); }

const char* None() { return GetTableTextOrEmpty(kWordsSet, kNoneItem); }

}  // namespace

// Fills the labels straight from m_pPlayer, which must be set beforehand because it is read here
// without a test. The fixed parts are drawn on the background first, then the labels and the two
// reports are filled, and EndPage closes what BeginPage opened.
void CPopupPlayerDetails::ShowGeneralPage()
{
    BeginPage(PAGE_GENERAL);
    m_pBackground->ShadeRect(8, 77, 240, 290, 2);
    popup_look::DrawLabels(m_pBackground, kLabels);
    if (CXSurface* pTabs = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnPTab.bmp") : nullptr) {
        // A row starting with 2 carries its own left, top and width, here 8, 60 and 240; a row
        // starting with 1 names a control instead. No count is passed with the array; a row of
        // zeros closes it.
        const CAPTIONTAB tabs[] = {{2, 0, 0, 8, 60, 240},
                                   {1, 1, ID_SCOUT_REPORT, 0, 0, 0},
                                   {1, 2, ID_TRAINER_REPORT, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionTabs, tabs);
    }
    const CPlayerDatabase& player = *m_pPlayer;
    if (CXStatic* p = Label(*this, ID_BIRTH))
        p->SetText("%s", FormatDateRecord(player.m_DateOfBirth));
    if (CXStatic* p = Label(*this, ID_AGE))
        p->SetText("%d", player.GetAge());
    if (CXStatic* p = Label(*this, ID_NATIONALITY)) {
        p->SetText("%s", GetTableTextOrEmpty(kNationalitySet, player.m_byNationality));
        p->SetAlignedImage(PlayerRowIcons::NationFlag(player.m_byNationality), 2);
    }
    if (CXStatic* p = Label(*this, ID_ROLE)) {
        p->SetText("%s", GetTableTextOrEmpty(kRoleSet, player.m_byRole));
        // The label holds a plain pointer to the previous role icon. It has to be dropped before
        // m_pRoleIcon is replaced below, since that assignment destroys the old animation.
        p->RemoveAllImages();
        auto* pGame = GetRunningGame();
        CXSurface* pRoles = pGame ? pGame->GetSharedBitmaps().GetBitmap("Role.bmp") : nullptr;
        // The role picks a cell of 26 by 13 pixels from the strip, so role 3 starts at x = 78. The
        // range test keeps an unknown role from reading beyond the role cells; the label then
        // shows text alone.
        if (pRoles && player.m_byRole < PLAYER_ROLE_COUNT) {
            m_pRoleIcon = std::make_unique<CXAnimation>();
            m_pRoleIcon->Setup(pRoles, 26, 13, 26 * player.m_byRole, 0, 1, 1);
            p->AddAlignedImage(m_pRoleIcon.get(), 2);
        }
    }
    // The attribute is stored in hundredths and the division drops the rest: 7550 shows as 75.
    if (CXStatic* p = Label(*this, ID_MORALE))
        p->SetText("%d", player.m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100);
    if (CXStatic* p = Label(*this, ID_RATING))
        p->SetText("%d", player.GetRatingForPosition(-1));
    CXStatic* pValue = Label(*this, ID_VALUE);
    CXStatic* pListing = Label(*this, ID_LISTING);
    CXStatic* pInjury = Label(*this, ID_INJURY);
    CXStatic* pSuspension = Label(*this, ID_SUSPENSION);
    // A retired player gets the placeholder word in these four labels, whatever his record still
    // holds.
    if (IsRetired()) {
        for (CXStatic* p : {pValue, pListing, pInjury, pSuspension})
            if (p)
                p->SetText("%s", None());
    } else {
        if (pValue)
            SetMoneyText(pValue, player.m_dwValue, MONEY_AS_STORED);
        if (pListing)
            pListing->SetText("%s", GetTableTextOrEmpty(kListingSet, player.m_byTransferState));
        if (pInjury) {
            // The head of the injury history is taken as the current injury. The count is tested
            // first because an empty list has no head to read.
            const auto* pEntry = player.m_InjuryHistory.GetCount()
                                     ? static_cast<const INJURYENTRY*>(player.m_InjuryHistory.GetHead()->pData)
                                     : nullptr;
            CDatabaseHandler* pDatabase = Database();
            if (player.m_byInjuryType != 0 && pEntry && pDatabase) {
                // The day of return is the day of the injury plus its length, and the label shows
                // the days left until then. Ten days from 1 March give 11 March, so 3 is shown on
                // 8 March. The lower bound of 0 keeps a return date already passed from showing a
                // negative number.
                const CDate back(CDate::Pack(pEntry->Date.wYear, pEntry->Date.byMonth, pEntry->Date.byDay),
                                 pEntry->wDays);
                pInjury->SetText("%s (%d)", GetTableTextOrEmpty(kInjurySet, player.m_byInjuryType),
                                 std::max(0, back.DaysBetween(pDatabase->GetGameDate())));
            } else {
                pInjury->SetText("%s", None());
            }
        }
        if (pSuspension) {
            const uint8_t byFlags = player.m_bySuspensionFlags;
            if (byFlags) {
                const bool bDomestic = (byFlags & PLAYER_SUSPENDED_DOMESTIC) != 0;
                // Entry 2 of the set is taken when the masked bit is set, otherwise entry 1. With
                // the domestic flag set the European flag is the one tested, and the number shown
                // is the domestic ban even if both flags are set.
                const uint8_t byMask = bDomestic ? PLAYER_SUSPENDED_EUROPEAN : 2;
                pSuspension->SetText("%s (%d)", GetTableTextOrEmpty(kSuspensionSet, (byFlags & byMask) ? 2 : 1),
                                     bDomestic ? player.m_byDomesticBanMatches : player.m_byEuropeanBanMatches);
            } else {
                pSuspension->SetText("%s", None());
            }
        }
    }
    FillReports();
    const uint32_t page[] = {ID_SCOUT_REPORT, ID_TRAINER_REPORT, ID_BIRTH,  ID_AGE,     ID_NATIONALITY,
                             ID_RATING,       ID_ROLE,           ID_MORALE, ID_VALUE,   ID_LISTING,
                             ID_INJURY,       ID_SUSPENSION};
    EndPage(page, std::size(page));
}

// Empties both lists, expands the two scripts into them and falls back to a closing sentence for a
// list that got no rows. If either list or the player is missing, neither list is touched.
void CPopupPlayerDetails::FillReports()
{
    CXListBox* pScout = List(ID_SCOUT_REPORT);
    CXListBox* pTrainer = List(ID_TRAINER_REPORT);
    if (!pScout || !pTrainer || !m_pPlayer)
        return;
    pScout->ResetContent();
    pTrainer->ResetContent();
    ITEMTEXTPARAMETERS params;
    params.idPlayer = m_pPlayer->m_idPerson;
    params.pClubA = m_pPlayer->m_pClub;
    int nScoutRows = 0, nTrainerRows = 0;
    // The reports are written by the club's first trainer.
    if (m_pPlayer->m_pClub && m_pPlayer->m_pClub->GetFirstStaffOfKind(kStaffKindTrainer)) {
        auto expand = [&](const CFormScript& script, CXListBox* pList) {
            return AddScriptedTextsToList(pList, script, params, static_cast<int>(m_pPlayer->m_idPerson), g_hSmallFont);
        };
        nScoutRows = expand(m_PlayerReport, pScout);
        nTrainerRows = expand(m_TrainerReport, pTrainer);
    }
    // Without anything to say, each speaks his own last words, the same for
    // the same player: the scout's and the trainer's are never one sentence.
    auto lastWords = [&](const CFormScript& script, CXListBox* pList) {
        // The last words are the script's final entry; a script without entries makes this -1. An
        // entry without bodies must be turned away as well, because the number of bodies is the
        // divisor below.
        const int nLast = script.GetEntryCount() - 1;
        const CFormScript::Entry* pEntry = script.GetEntry(nLast);
        if (!pEntry || pEntry->bodies.empty())
            return;
        char szText[FORMSCRIPT_TEXT_BYTES];
        // The player's id picks the body, which keeps the choice stable between openings: id 17
        // with five bodies takes body 2.
        script.GetEntryText(szText, sizeof szText, nLast,
                            static_cast<int>(m_pPlayer->m_idPerson % pEntry->bodies.size()), params);
        // The extra bytes leave room for the "* " put before a text of full length.
        char szRow[FORMSCRIPT_TEXT_BYTES + 4];
        std::snprintf(szRow, sizeof szRow, "* %s", szText);
        pList->AddWrappedString(szRow, kReportColour, g_hSmallFont, LISTALIGN_LEFT);
    };
    if (nScoutRows == 0)
        lastWords(m_PlayerReport, pScout);
    if (nTrainerRows == 0)
        lastWords(m_TrainerReport, pTrainer);
    for (CXListBox* pList : {pScout, pTrainer}) {
        pList->UpdateScrollBar();
        pList->Redraw();
    }
}
