/*
 * Shows the game's help: a tree of topics on the left, the text file of the selected topic on the
 * right, and a tick box that turns AutoHelp on or off. The topics come from one fixed table,
 * searched for the entry that fits the client the help was opened over. Opening the popup flattens
 * that table into tree rows, and m_RowTopics leads from a row back to its topic. Each later
 * selection goes the same way back to a topic and refills the text. The tick is painted into the
 * background, with a plain control over it to catch the clicks.
 */
#include "popups/CPopupHelp.h"

#include "common/LanguageFiles.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/COptions.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXTreeView.h"
#include "xframework/DrawingFunctions.h"

#include <string>

namespace {

constexpr int kWidth = 596, kHeight = 444;
constexpr int kCaptionItem = 24;
constexpr int kLabels = 24;
// The text table that holds the topic titles; a topic's nItem is its entry there and has no tie to
// the number in its file name.
constexpr int kTitleTable = 90;
constexpr int kRowHeight = 16;
constexpr COLORREF kWhite = plat::RGB(255, 255, 255);
// Painting the tick, placing its click area and restoring the background all use these together
// with kHeight - 32, so the three must move together.
constexpr int kTickX = 90, kTickSize = 18;

using Topic = CPopupHelp::Topic;

// A topic opened by a screen id, by a page id, or by neither.
Topic S(int nItem, const char* pszFile, int nScreen, std::vector<Topic> children = {})
{
    // The -1 stands for no page. Screen 0 is a real id in the table, so 0 could not mark an absent
    // one.
    return {static_cast<int16_t>(nItem), pszFile, static_cast<int16_t>(nScreen), -1, std::move(children)};
}
Topic P(int nItem, const char* pszFile, int nPage)
{
    return {static_cast<int16_t>(nItem), pszFile, -1, static_cast<int16_t>(nPage), {}};
}
Topic T(int nItem, const char* pszFile, std::vector<Topic> children = {})
{
    return {static_cast<int16_t>(nItem), pszFile, -1, -1, std::move(children)};
}

}  // namespace

// Built on the first call and not changed afterwards. Callers keep addresses of its entries, in
// m_RowTopics and as the topic to open on, so it must remain one lasting object and not be
// returned by value.
const std::vector<Topic>& CPopupHelp::Topics()
{
    static const std::vector<Topic> topics = {
        T(49, "164.TXT",
          {S(52, "162.TXT", 1, {S(57, "113.TXT", 1), S(58, "114.TXT", 2)}),
           S(53, "163.TXT", 0,
             {S(0, "153.TXT", 0), S(1, "177.TXT", 3),
              S(2, "154.TXT", 4, {S(11, "115.TXT", 4), S(12, "116.TXT", 5), S(13, "117.TXT", 7), S(14, "118.TXT", 6)}),
              S(3, "155.TXT", 8,
                {S(15, "137.TXT", 8), S(16, "138.TXT", 9), S(17, "139.TXT", 10), S(18, "140.TXT", 11),
                 S(19, "141.TXT", 12), S(20, "142.TXT", 13), S(21, "143.TXT", 14), S(22, "144.TXT", 15)}),
              S(4, "156.TXT", 16, {S(23, "145.TXT", 16), S(24, "168.TXT", 17), S(25, "148.TXT", 19), S(26, "149.TXT", 20)}),
              S(5, "157.TXT", 21, {S(27, "150.TXT", 21), S(28, "151.TXT", 22), S(29, "152.TXT", 23)}),
              S(6, "158.TXT", 24,
                {S(30, "119.TXT", 24), S(31, "174.TXT", 18), S(32, "120.TXT", 25), S(33, "121.TXT", 26),
                 S(34, "122.TXT", 27)}),
              S(7, "159.TXT", 28,
                {S(35, "123.TXT", 28), S(36, "124.TXT", 29), S(37, "125.TXT", 30), S(38, "126.TXT", 31),
                 S(39, "127.TXT", 32), S(40, "128.TXT", 33)}),
              S(8, "160.TXT", 35, {S(41, "129.TXT", 34), S(42, "130.TXT", 35), S(43, "131.TXT", 36), S(44, "132.TXT", 37)}),
              S(9, "161.TXT", 38, {S(45, "133.TXT", 38), S(46, "134.TXT", 39), S(47, "135.TXT", 40), S(48, "136.TXT", 41)}),
              S(10, "180.TXT", 93)})}),
        T(50, "165.TXT",
          {S(59, "077.TXT", 42, {P(110, "058.TXT", 561), P(111, "059.TXT", 562), P(112, "060.TXT", 563)}),
           S(60, "078.TXT", 43), S(61, "079.TXT", 44), S(62, "080.TXT", 45), S(63, "081.TXT", 46),
           S(64, "083.TXT", 48, {P(102, "067.TXT", 579), P(103, "068.TXT", 564)}), S(65, "084.TXT", 51),
           S(66, "085.TXT", 52), S(67, "181.TXT", 53), S(68, "087.TXT", 54),
           S(69, "088.TXT", 55,
             {P(98, "069.TXT", 565), P(99, "070.TXT", 566), P(100, "071.TXT", 567), P(101, "072.TXT", 568)}),
           S(70, "089.TXT", 57), S(71, "090.TXT", 58), S(72, "091.TXT", 59),
           S(74, "094.TXT", 62, {S(142, "172.TXT", 608), S(143, "178.TXT", 623), S(144, "173.TXT", 609)}),
           S(75, "179.TXT", 92), S(76, "095.TXT", 63), S(77, "096.TXT", 64),
           S(78, "097.TXT", 65, {P(95, "073.TXT", 569), P(96, "074.TXT", 570), P(97, "076.TXT", 571)}),
           S(79, "098.TXT", 66), S(80, "099.TXT", 67), S(81, "100.TXT", 68), S(82, "101.TXT", 69), S(83, "102.TXT", 70),
           S(84, "103.TXT", 71,
             {P(106, "061.TXT", 572), P(107, "062.TXT", 573), P(108, "063.TXT", 574), P(109, "064.TXT", 575)}),
           S(85, "105.TXT", 73), S(86, "106.TXT", 74), S(87, "107.TXT", 75), S(88, "108.TXT", 76),
           S(89, "167.TXT", 86), S(90, "109.TXT", 77), S(91, "176.TXT", 91), S(92, "110.TXT", 78),
           S(93, "111.TXT", 79), S(94, "112.TXT", 49, {P(104, "065.TXT", 576), P(105, "066.TXT", 577)})}),
        T(51, "166.TXT",
          {T(123, "046.TXT",
             {T(124, "043.TXT", {T(128, "032.TXT"), T(129, "033.TXT"), T(130, "034.TXT")}),
              T(125, "044.TXT",
                {T(131, "035.TXT"), T(132, "036.TXT"), T(133, "037.TXT"), T(134, "038.TXT"), T(135, "039.TXT"),
                 T(136, "040.TXT"), T(137, "041.TXT"), T(138, "042.TXT"), T(126, "045.TXT"), T(139, "169.TXT"),
                 T(140, "170.TXT"), T(141, "171.TXT")})}),
           T(122, "047.TXT"), T(113, "048.TXT"), T(114, "049.TXT"), T(115, "050.TXT"), T(116, "051.TXT"),
           T(117, "052.TXT"), T(118, "053.TXT"), T(120, "055.TXT"), T(119, "056.TXT"), T(121, "057.TXT")}),
    };
    return topics;
}

// Walks the whole tree without stopping, so the last match wins and a child beats its parent.
// Screen 4 first matches 154.TXT, then its child 115.TXT, which is returned. Screen 55 with page
// 566 matches 088.TXT by screen, then 070.TXT by page. Null when nothing fits.
const Topic* CPopupHelp::FindTopic(int nScreenID, int nPageID)
{
    const Topic* pFound = nullptr;
    // A lambda cannot call itself by name, so it is passed to itself; the stated void return type
    // is needed for that recursive call to compile.
    auto walk = [&](const auto& self, const std::vector<Topic>& topics) -> void {
        for (const Topic& topic : topics) {
            // The tests for 0 or more keep an absent id in the table, -1, from matching a client
            // that reports -1 itself.
            if ((topic.nScreen >= 0 && topic.nScreen == nScreenID) || (topic.nPage >= 0 && topic.nPage == nPageID))
                pFound = &topic;
            self(self, topic.children);
        }
    };
    walk(walk, Topics());
    return pFound;
}

CPopupHelp::CPopupHelp()
{
    m_wScreenID = SCREEN_HELP_POPUP;
    SetPopupRect(182, 103, kWidth, kHeight);
}

// Null when the control does not exist or is of another type, so callers check before use.
CXTreeView* CPopupHelp::Tree() const { return dynamic_cast<CXTreeView*>(FindControl(ID_TOPICS)); }

CXListBox* CPopupHelp::Text() const { return dynamic_cast<CXListBox*>(FindControl(ID_TEXT)); }

void CPopupHelp::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    DrawAutoHelpTick();
}

// Paints into the background surface and not onto the screen, so a change made while the popup is
// up shows after RestoreBackground on the same rectangle.
void CPopupHelp::DrawAutoHelpTick()
{
    if (!m_pBackground)
        return;
    // The box of the tick, filled when AutoHelp is on.
    const int y = kHeight - 32;
    // Both ends of the gradient are the same colour, so it is a flat fill. It also wipes an
    // earlier tick, which is how switching off becomes visible.
    m_pBackground->FillGradient(kTickX, y, kTickSize + 2, kTickSize, plat::RGB(12, 29, 48), plat::RGB(12, 29, 48));
    m_pBackground->DrawRectOutline(plat::Rect{kTickX, y, kTickX + kTickSize + 2, y + kTickSize});
    CGame* pGame = GetRunningGame();
    // pTick can be set only when pGame is, so the test below may use pGame without checking it
    // again.
    CXAnimation* pTick = pGame ? pGame->GetSharedBitmaps().GetSprite("icnTick.bmp") : nullptr;
    if (pTick && pGame->GetOptions().m_nAutoHelp)
        pTick->DrawFrame(m_pBackground, kTickX + 4, y + 2, 0, true);
}

bool CPopupHelp::OnInitDialog()
{
    // The client the help was opened over chooses the topic.
    const int nTop = StackTop();
    // The entry just below the top of the stack is taken as the owner; with none below, the
    // current client stands in.
    const CXClient* pOwner = nTop > 0 ? StackEntry(nTop - 1) : g_pCurrentClient;
    const Topic* pOpenOn = pOwner ? FindTopic(pOwner->m_wScreenID, pOwner->GetHelpPageID()) : nullptr;

    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    // Made before the tree because the tree's SetUp takes the bar as an argument.
    auto* pTreeBar = AddScrollBar(270, 52, 284, 404, 901, kRowHeight);
    auto* pTree = static_cast<CXTreeView*>(AddControl(XCONTROL_TREEVIEW, 8, 52, 268, 404, ID_TOPICS, nullptr));
    if (pTree) {
        pTree->SetUp(kRowHeight, 4, g_hSmallFont, TREESTYLE_NOTIFY_SELECTION, 1, pTreeBar, 1, 0, nullptr);
        pTree->m_nIndent = 6;
        pTree->m_bSelectionBarAlways = 1;
    }
    popup_look::AddTextList(*this, ID_TEXT, 902, 887, 290, 52, 572, 404);
    // A frameless clickable control laid exactly over the painted box; its clicks reach OnClicked
    // as ID_AUTO_HELP.
    if (auto* pTick = static_cast<CXStatic*>(
            AddControlXYWH(XCONTROL_STATIC, kTickX, kHeight - 32, kTickSize + 2, kTickSize, ID_AUTO_HELP, nullptr))) {
        pTick->m_bFrame = 0;
        pTick->m_bClickable = 1;
        pTick->m_bPointer = 1;
        pTick->m_byAlignment = 6;
    }

    // Emptied before filling, because the rows store positions in this list that count from 0.
    m_RowTopics.clear();
    if (pTree) {
        // Selecting the opening topic during the fill should not notify the popup; the text is
        // filled once, by the direct call to ShowSelectedTopic further down.
        pTree->m_bNotifyOwner = 0;
        AddTopics(Topics(), -1, pOpenOn);
        pTree->m_bNotifyOwner = 1;
        pTree->UpdateScrollBar();
        pTree->Redraw();
    }
    ShowSelectedTopic();
    ShowAllControls(true);
    if (pTree)
        SetFocus(pTree);
    return true;
}

// Adds the topics depth first, each with its position in m_RowTopics as item data. A parent of -1
// means the top level, which also gets the larger font.
void CPopupHelp::AddTopics(const std::vector<Topic>& topics, int nParent, const Topic* pOpenOn)
{
    CXTreeView* pTree = Tree();
    if (!pTree)
        return;
    for (const Topic& topic : topics) {
        const int nID = pTree->InsertItem(GetTableTextOrEmpty(kTitleTable, topic.nItem), kWhite, nParent,
                                          nParent < 0 ? g_hNormalFont : g_hSmallFont);
        // A row the tree refuses is skipped along with its children. Nothing has been added to
        // m_RowTopics yet, so the stored positions stay in step.
        if (nID < 0)
            continue;
        // The size is read before the push, so it is the position the topic is about to take: 0
        // for the first, 1 for the next.
        pTree->SetItemData(nID, static_cast<int32_t>(m_RowTopics.size()), 0);
        m_RowTopics.push_back(&topic);
        AddTopics(topic.children, nID, pOpenOn);
        // Compared by address, which works because both pointers lead into the same static table.
        // It comes after the children are added, so the row already has them when it is expanded.
        if (&topic == pOpenOn) {
            pTree->ExpandItem(nID, true, true, false);
            pTree->SelectItem(nID);
        }
    }
}

// Goes from the current row through its item data to the topic. Null without a tree, without a
// selection, or when the stored position lies outside m_RowTopics.
const Topic* CPopupHelp::GetSelectedTopic() const
{
    const CXTreeView* pTree = Tree();
    if (!pTree || pTree->GetCurrentID() < 0)
        return nullptr;
    const int32_t nIndex = pTree->GetItemData(pTree->GetCurrentID(), 0);
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_RowTopics.size() ? m_RowTopics[static_cast<size_t>(nIndex)]
                                                                            : nullptr;
}

void CPopupHelp::ShowSelectedTopic()
{
    CXListBox* pText = Text();
    if (!pText)
        return;
    // Opens a refill that the three calls at the end finish, so both branches between them must
    // run on to those calls.
    pText->StartRefill();
    const Topic* pTopic = GetSelectedTopic();
    if (!pTopic || !pTopic->pszFile) {
        pText->AddString(kWhite, "%s", "No Help Found!");
    } else {
        CGame* pGame = GetRunningGame();
        // The file is looked up for the game's language, or for the fallback language when no game
        // is running.
        const std::string path =
            LanguageFile("Help", pGame ? pGame->GetOptions().GetLanguage() : kFallbackLanguage, pTopic->pszFile);
        pText->AddFile(path.c_str(), kWhite);
    }
    pText->SetAutoRedraw(true);
    pText->UpdateScrollBar();
    pText->Redraw();
}

void CPopupHelp::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    if (dwID == ID_TOPICS)
        ShowSelectedTopic();
}

void CPopupHelp::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    CGame* pGame = GetRunningGame();
    if (dwID == ID_AUTO_HELP && pGame) {
        // Stored at once: Escape closes the help as surely as its button.
        pGame->SetAutoHelp(!pGame->GetOptions().m_nAutoHelp);
        auto pKey = GetRegistryKey(COptions::kOptionsKey);
        SetRegistryString(*pKey, "AutoHelp", std::to_string(pGame->GetOptions().m_nAutoHelp).c_str());
        DrawAutoHelpTick();
        // Brings the repainted rectangle from the background to the screen.
        RestoreBackground(kTickX, kHeight - 32, kTickSize + 2, kTickSize);
    } else if (dwID == kOkButtonID) {
        Close();
    }
}

void CPopupHelp::OnDestroy()
{
    // The list holds pointers into the table and owns nothing. Once it is empty,
    // GetSelectedTopic's range check answers null for any row.
    m_RowTopics.clear();
    CGamePopup::OnDestroy();
}

// Prints the text pane alone, without the topic tree.
void CPopupHelp::OnPrint() { PrintControl(ID_TEXT); }
