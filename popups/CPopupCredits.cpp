/*
 * Builds all the controls of a four-page popup once, then changes page by hiding them and showing
 * just those the chosen page needs. OnInitDialog opens the picture archive, creates the lists and
 * ends in ShowPage(0); tab clicks and row selections come back later through OnClicked and
 * OnSelChange. Pages 0 and 1 share one list box, which is placed and refilled at each change,
 * while the notices and the free text have lists of their own. The archive stays open until
 * OnDestroy because ShowPicture loads a portrait each time a person is chosen.
 */
#include "popups/CPopupCredits.h"

#include "common/LanguageFiles.h"

#include "popups/PopupLook.h"
#include "shell/ScreenAnimation.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <iterator>
#include <string>

namespace {

constexpr int kWidth = 550, kHeight = 400;
constexpr int kCaptionSet = 113, kTitleItem = 45;
constexpr int kHeaderTable = 49;
constexpr int kPictureX = 390, kPictureY = 74;
constexpr int kIconSize = 40;
constexpr COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr COLORREF kCellFill = 0x70564C, kCellLight = 0xE7BFB3;
// Entry n is the button of page n, as OnClicked takes the page from the distance to ID_FIRST_PAGE.
// The closing 0 is no button, which is why the assert below wants kPages + 1 entries: five for
// four pages.
const uint32_t kPageTabs[] = {CPopupCredits::ID_FIRST_PAGE, CPopupCredits::ID_FIRST_PAGE + 1,
                              CPopupCredits::ID_FIRST_PAGE + 2, CPopupCredits::ID_FIRST_PAGE + 3, 0};
static_assert(std::size(kPageTabs) == CPopupCredits::kPages + 1, "a tab a page");

// The people who made the game: picture, name and part.
const CPopupCredits::CREDITRECORD kPeople[] = {
    {"crLead.bmp", "The Lead", "Design, reviews and every merge"},
    {"crWorld.bmp", "Perf", "The football world and its seasons"},
    {"crPlay.bmp", "Openplay", "The footballers' open play"},
    {"crCamera.bmp", "Camera", "Match camera, replays and radar"},
    {"crKits.bmp", "Kits", "Kits and the players' models"},
    {"crGround.bmp", "Groundpopup", "Ground development"},
    {"crView.bmp", "Groundview", "The ground in full 3-D"},
    {"crArchive.bmp", "Archive", "The season's archive and careers"},
    {"crScen.bmp", "Scenario", "Scenarios, help and these credits"},
    {"crSpons.bmp", "Sponsors", "Sponsors and hoardings"},
    {"crMatch.bmp", "Matchscreen", "The match screen"},
    {nullptr, nullptr, nullptr},
};
// The tools of the data kit and what each makes.
const CPopupCredits::CREDITRECORD kTools[] = {
    {"worldtool", "The starting world, its names and tables", nullptr},
    {"gfxkit", "Every picture, cursor and the intro movie", nullptr},
    {"textkit", "The captions, tables and help texts", nullptr},
    {"scriptkit", "The letters and the newspaper's stories", nullptr},
    {"soundkit", "The effects, the music and the spoken words", nullptr},
    {"meshkit", "The match's meshes, textures and animations", nullptr},
    {nullptr, nullptr, nullptr},
};
// The notices, each beside its icon.
const CPopupCredits::CREDITRECORD kNotices[] = {
    {"Invented", "Every club, player, manager and ground is made up.", nullptr},
    {"Football", "The game follows the laws of football as we play them.", nullptr},
    {"Home-made", "No picture, sound or name comes from anywhere else.", nullptr},
    {nullptr, nullptr, nullptr},
};

const LISTCOLUMN kPeopleColumns[] = {
    {.nLeft = 0, .nRight = 130, .nTextMargin = 4},
    {.nLeft = 130, .nRight = 344, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kToolColumns[] = {
    {.nLeft = 0, .nRight = 110, .nTextMargin = 4},
    {.nLeft = 110, .nRight = 510, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};
// The middle column gets no text. ShowPage leaves it empty with a double tab and puts the icon
// there as column 1.
const LISTCOLUMN kNoticeColumns[] = {
    {.nLeft = 0, .nRight = 90, .nTextMargin = 4},
    {.nLeft = 90, .nRight = 140, .byAlignment = LISTALIGN_CENTRED},
    {.nLeft = 140, .nRight = 526, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};

// Holds the edges of a list, not its size. PlaceList works out width and height from them.
struct ListPlace {
    int nLeft, nTop, nRight, nBottom;
};
constexpr ListPlace kPeoplePlace{8, 90, 360, 362};
constexpr ListPlace kToolPlace{8, 116, 526, 358};

// Gives the shared list the place and columns of one page. Move wants a width and height while
// SetUpColumns wants the edges, so the rectangle is passed in both forms: kPeoplePlace becomes 352
// wide (360 - 8) and 272 high (362 - 90).
void PlaceList(CXListBox* pList, const ListPlace& place, const LISTCOLUMN* pColumns, int nRowHeight)
{
    if (!pList)
        return;
    pList->Move(place.nLeft, place.nTop, place.nRight - place.nLeft, place.nBottom - place.nTop, false);
    pList->m_nRowHeight = nRowHeight;
    pList->SetUpColumns(place.nLeft, place.nTop, place.nRight, place.nBottom, pColumns, false, true,
                        place.nBottom - place.nTop, false);
}

}  // namespace

CPopupCredits::CPopupCredits()
{
    m_wScreenID = SCREEN_CREDITS_POPUP;
    SetTabbedPopupRect(205, 125, kWidth, kHeight, POPUP_FRAME_TOP);
}

CPopupCredits::~CPopupCredits() = default;

// Any number but 0 to 2 gives null, so loops over a list test the pointer before they read the
// record's first text.
const CPopupCredits::CREDITRECORD* CPopupCredits::GetCredits(int nList)
{
    switch (nList) {
    case 0:
        return kPeople;
    case 1:
        return kTools;
    case 2:
        return kNotices;
    default:
        return nullptr;
    }
}

// Gives null when the control is absent or is no list box, so callers have to test the result.
CXListBox* CPopupCredits::List(uint32_t dwID) const { return dynamic_cast<CXListBox*>(FindControl(dwID)); }

// The tab row shows the other pages' buttons and hides this page's.
void CPopupCredits::ConstructScreen()
{
    DrawTabbedFrame(kPageTabs, m_nPage);
}

bool CPopupCredits::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    // Closing first lets the popup be opened again on an archive that starts out closed.
    m_Archive.Close();
    m_Archive.Open("GFX\\Credits.BFS");
    m_pNotices.reset(LoadArchiveBitmap(&m_Archive, "Notices.bmp", true));
    // The icons lie side by side in one picture, so icon i starts at x = 40 * i: 0, 40 and 80. If
    // the picture did not load, the icons stay null and ShowPage lists the notices without them.
    for (size_t i = 0; i < m_Icons.size(); ++i) {
        m_Icons[i].reset();
        if (!m_pNotices)
            continue;
        m_Icons[i] = std::make_unique<CXAnimation>();
        m_Icons[i]->Setup(m_pNotices.get(), kIconSize, kIconSize, kIconSize * static_cast<int>(i), 0, 1, 1);
    }

    AddButtonRow(kWidth, 0, kPageTabs);
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(false, true);
    popup_look::AddHeading(*this, ID_TITLE, GetTableTextOrEmpty(kCaptionSet, kTitleItem));
    auto* pBar = AddScrollBar(10, 20, 24, 220, 901);
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, kPeoplePlace.nLeft, kPeoplePlace.nTop,
                                                         kPeoplePlace.nRight, kPeoplePlace.nBottom, ID_LIST, nullptr))) {
        // No columns are set here, since ShowPage gives the list those of page 0 or page 1 through
        // PlaceList.
        pList->SetUp(16, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pBar, true, nullptr, false, 1, false,
                     true, false);
        pList->m_crCellFill = kCellFill;
        pList->m_crCellLight = kCellLight;
        pList->SetAutoRedraw(true);
    }
    popup_look::AddTextList(*this, ID_HEADER_TEXT, 903, 889, 8, 60, 526, 108);
    if (auto* pNotices = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 8, 70, 534, 322, ID_NOTICES, nullptr))) {
        pNotices->SetUp(42, 4, g_hSmallFont, 0, false, nullptr, true, nullptr, false, 0, false, false, false);
        pNotices->SetUpColumns(8, 70, 534, 322, kNoticeColumns, false, true, 322 - 70, false);
        pNotices->SetAutoRedraw(true);
    }
    popup_look::AddTextList(*this, ID_FREE_TEXT, 902, 887, 8, 70, 526, 358);
    // Has to come after the controls are added: ShowPage looks its lists up by ID and skips a
    // page's content when its list is not found.
    ShowPage(0);
    return true;
}

void CPopupCredits::OnDestroy()
{
    m_Archive.Close();
    // The icons were set up with a bare pointer to the notices picture, so they are released
    // before it.
    for (auto& pIcon : m_Icons)
        pIcon.reset();
    m_pNotices.reset();
    m_pszShownPicture = "";
    CGamePopup::OnDestroy();
}

// Moves to a page in a fixed order: hide everything, redraw the frame, fill the page's list, show
// its controls, then redraw the lists. A page outside 0 to 3 leaves the present one untouched.
void CPopupCredits::ShowPage(int nPage)
{
    if (nPage < 0 || nPage >= kPages)
        return;
    // Set before ConstructScreen, which draws the tab row from it.
    m_nPage = nPage;
    m_pszShownPicture = "";
    ShowAllControls(false);
    ConstructScreen();
    // Portraits are painted into the background itself, so the frame is drawn anew first and the
    // whole area restored from it afterwards.
    RestoreBackground(0, 0, Width(), Height());
    // These controls belong to every page. Each case adds its own IDs, and only once its list has
    // been found.
    std::vector<uint32_t> shown = {ID_TITLE, kOkButtonID, POPUP_HELP_BUTTON_ID, POPUP_CLOSE_BUTTON_ID};

    CXListBox* pList = List(ID_LIST);
    switch (nPage) {
    case 0:
    case 1:
        if (!pList)
            break;
        PlaceList(pList, nPage == 0 ? kPeoplePlace : kToolPlace, nPage == 0 ? kPeopleColumns : kToolColumns, 16);
        pList->StartRefill();
        for (const CREDITRECORD* p = GetCredits(nPage); p && p->pszFirst; ++p) {
            // The first field of a person is a picture's file name, so page 0 prints the other
            // two. A tool has null as its third field, so page 1 must print the first two; a null
            // must not reach %s.
            const int nRow = nPage == 0 ? pList->AddString(kWhite, "%s\t%s", p->pszText, p->pszSecond)
                                        : pList->AddString(kWhite, "%s\t%s", p->pszFirst, p->pszText);
            // Each row carries the index of its record in the list, 0 for the first.
            pList->SetItemData(nRow, static_cast<uint32_t>(p - GetCredits(nPage)));
        }
        pList->SetAutoRedraw(true);
        // Selects the first person so that ShowPicture, called further down, has a row to work
        // from.
        if (nPage == 0)
            pList->SetSelection(0);
        pList->UpdateScrollBar();
        shown.insert(shown.end(), {ID_LIST, 901});
        if (nPage == 1) {
            // The tab parts the two captions into the columns of the header list.
            const std::string header = std::string(GetTableTextOrEmpty(kHeaderTable, 0)) + "\t" +
                                       GetTableTextOrEmpty(kHeaderTable, 1);
            popup_look::SetListText(List(ID_HEADER_TEXT), header.c_str());
            shown.push_back(ID_HEADER_TEXT);
        }
        break;
    case 2:
        if (CXListBox* pNotices = List(ID_NOTICES)) {
            pNotices->StartRefill();
            int i = 0;
            for (const CREDITRECORD* p = GetCredits(2); p && p->pszFirst; ++p, ++i) {
                const int nRow = pNotices->AddString(kWhite, "%s\t\t%s", p->pszFirst, p->pszText);
                // A notice with an empty first text, or one beyond the last icon, keeps its row
                // but gets no icon. A fourth notice would be such a case, as there are three
                // icons.
                if (*p->pszFirst && i < static_cast<int>(m_Icons.size()) && m_Icons[static_cast<size_t>(i)])
                    pNotices->AddAlignedColumnGraphic(nRow, m_Icons[static_cast<size_t>(i)].get(), LISTALIGN_CENTRED, 1,
                                                      true);
            }
            pNotices->SetAutoRedraw(true);
            shown.push_back(ID_NOTICES);
        }
        break;
    case 3:
        if (CXListBox* pText = List(ID_FREE_TEXT)) {
            CGame* pGame = GetRunningGame();
            // Without a running game there are no options to ask, so the fallback language picks
            // the text.
            const std::string path =
                LanguageFile("Help", pGame ? pGame->GetOptions().GetLanguage() : kFallbackLanguage, "CreditsKAVO.txt");
            pText->StartRefill();
            pText->AddFile(path.c_str(), kWhite);
            pText->SetAutoRedraw(true);
            pText->UpdateScrollBar();
            shown.insert(shown.end(), {ID_FREE_TEXT, 902});
        }
        break;
    default:
        break;
    }
    popup_look::ShowControls(*this, shown);
    if (nPage == 0)
        ShowPicture();
    // Only the lists just made visible are redrawn; a hidden one belongs to another page.
    for (uint32_t dwID : {ID_LIST, ID_HEADER_TEXT, ID_NOTICES, ID_FREE_TEXT})
        if (CXListBox* p = List(dwID); p && p->m_bVisible)
            p->Redraw();
}

// Paints the portrait of the selected person. When it can't be loaded, the picture already there
// and its recorded name both stay.
void CPopupCredits::ShowPicture()
{
    const CXListBox* pList = List(ID_LIST);
    const int nRow = pList ? pList->GetSelection() : -1;
    // Leaves out the closing record of nulls: 12 records make 11 people, so row 10 is the last
    // with a picture. The row serves directly as index into kPeople, so the list must keep the
    // table's order.
    const int nCount = static_cast<int>(std::size(kPeople)) - 1;
    if (m_nPage != 0 || nRow < 0 || nRow >= nCount)
        return;
    const CREDITRECORD& record = kPeople[nRow];
    std::unique_ptr<CXSurface> pPicture{LoadArchiveBitmap(&m_Archive, record.pszFirst, false)};
    if (!pPicture || !pPicture->m_pSurface || !m_pBackground || !m_pBackground->m_pSurface)
        return;
    const plat::Rect rc{0, 0, pPicture->GetWidth(), pPicture->GetHeight()};
    // The portrait goes into the background, not straight to the screen, so that later restores of
    // this area keep it. The call after it brings just that rectangle into view.
    m_pBackground->m_pSurface->bltFast(kPictureX, kPictureY, *pPicture->m_pSurface, &rc, plat::BLTFAST_WAIT);
    RestoreBackground(kPictureX, kPictureY, pPicture->GetWidth(), pPicture->GetHeight());
    m_pszShownPicture = record.pszFirst;
}

void CPopupCredits::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    // The tools use the same list, but ShowPicture returns at once on any page but 0.
    if (dwID == ID_LIST)
        ShowPicture();
}

void CPopupCredits::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // The IDs run on from page 0, so 626 - 624 opens page 2.
    if (dwID >= ID_FIRST_PAGE && dwID < ID_FIRST_PAGE + kPages)
        ShowPage(static_cast<int>(dwID - ID_FIRST_PAGE));
    else if (dwID == kOkButtonID)
        Close();
}
