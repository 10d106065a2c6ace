#pragma once
// The texts a shown screen or popup does not draw whole: a label that cuts
// its text, a list cell or column header shortened to its room, and a button
// caption line wider than the button. A label or cell draws whole
// characters only while they fit, and a button centres a caption wider than
// itself over its edges, so none of them shows any other sign.
#include "CutCells.h"

#include "shell/ScreenIDs.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "xframework/CXTreeView.h"
#include "xframework/DrawingFunctions.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// The letters and digits of a text: a header that sheds only its full stop
// ("No" for "No.") still reads whole.
inline std::string LettersOf(const std::string& text)
{
    std::string letters;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += c;
    return letters;
}

// "header C: caption" for each header caption a list shortens by a letter.
inline std::vector<std::string> CutHeaders(const CXListBox& list)
{
    std::vector<std::string> cut;
    const LISTCOLUMN* pColumns = list.GetColumns();
    if (!pColumns || !list.m_bColumnsWithHeaders || !g_pfnControlCaptionText)
        return cut;
    for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn) {
        const LISTCOLUMN& column = pColumns[nColumn];
        const std::string caption = column.wHeaderID ? list.ColumnCaption(nColumn) : std::string();
        const int nWidth = column.nRight - column.nLeft;
        if (caption.empty() || nWidth < 4)
            continue;
        int nMargin = 0;
        if (LettersOf(HeaderCaption(g_hButtonFont, caption.c_str(), nWidth, &nMargin)) != LettersOf(caption.c_str()))
            cut.push_back("header " + std::to_string(nColumn) + ": " + caption);
    }
    return cut;
}

// "button ID: line (needs W of ROOM)" for each caption line wider than its button.
inline std::vector<std::string> CutCaptions(const CXButton& button)
{
    std::vector<std::string> cut;
    plat::Font* pFont = button.m_hFont ? button.m_hFont : g_hButtonFont;
    if (!button.m_bHasCaption || !pFont)
        return cut;
    for (const char* pszLine : {button.Caption(), button.SecondLine()}) {
        if (!pszLine || !*pszLine)
            continue;
        const int nWidth = pFont->textWidth(pszLine, static_cast<int>(std::strlen(pszLine)));
        if (nWidth > button.CaptionRoom())
            cut.push_back("button " + std::to_string(button.m_dwID) + ": " + pszLine + " (needs " +
                          std::to_string(nWidth) + " of " + std::to_string(button.CaptionRoom()) + ")");
    }
    return cut;
}

// "item I: text (needs W of ROOM)" for each item of a tree without columns
// whose text the tree would cut, folded items included: they show when
// their group opens.
inline std::vector<std::string> CutTreeItems(const CXTreeView& tree)
{
    std::vector<std::string> cut;
    if (tree.GetColumns())
        return cut;
    for (int i = 0; i < tree.GetCount(); ++i) {
        const CXTreeView::Item* pItem = tree.GetItemAt(i);
        plat::Font* pFont = pItem && pItem->hFont ? pItem->hFont : tree.m_hFont;
        if (!pFont)
            continue;
        const int nWidth = pFont->textWidth(pItem->szText, static_cast<int>(std::strlen(pItem->szText)));
        const int nRoom = tree.TextRoom(pItem);
        if (nWidth > nRoom)
            cut.push_back("item " + std::to_string(i) + ": " + pItem->szText + " (needs " + std::to_string(nWidth) +
                          " of " + std::to_string(nRoom) + ")");
    }
    return cut;
}

// Every text of the shown controls of a screen or popup that is not drawn
// whole; pnChecked counts the texts looked at.
inline std::vector<std::string> CutTexts(const CXClient& screen, int* pnChecked = nullptr)
{
    std::vector<std::string> cut;
    auto add = [&cut](const std::vector<std::string>& more) { cut.insert(cut.end(), more.begin(), more.end()); };
    int nChecked = 0;
    for (int i = 0; i < screen.GetControlCount(); ++i) {
        CXControl* pControl = screen.GetControl(i);
        if (!pControl || !pControl->m_bVisible)
            continue;
        if (auto* pLabel = dynamic_cast<CXStatic*>(pControl)) {
            ++nChecked;
            if (pLabel->m_bCut)
                cut.push_back("label " + std::to_string(pLabel->m_dwID) + ": " + pLabel->Text());
        } else if (auto* pButton = dynamic_cast<CXButton*>(pControl)) {
            nChecked += pButton->m_bHasCaption ? 1 : 0;
            add(CutCaptions(*pButton));
        } else if (auto* pTree = dynamic_cast<CXTreeView*>(pControl)) {
            nChecked += pTree->GetCount();
            for (const std::string& item : CutTreeItems(*pTree))
                cut.push_back("tree " + std::to_string(pTree->m_dwID) + " " + item);
        } else if (auto* pList = dynamic_cast<CXListBox*>(pControl); pList && !dynamic_cast<CXComboBox*>(pControl)) {
            nChecked += pList->GetColumnCount();
            for (const std::string& cell : CutCells(*pList))
                cut.push_back("list " + std::to_string(pList->m_dwID) + " " + cell);
            for (const std::string& header : CutHeaders(*pList))
                cut.push_back("list " + std::to_string(pList->m_dwID) + " " + header);
        }
    }
    if (pnChecked)
        *pnChecked += nChecked;
    return cut;
}

// The screens a manager meets in his first weeks.
inline constexpr int kFirstWeeksScreens[] = {
    SCREEN_FOOTBALL_TODAY,     SCREEN_TEAM_SELECTION,     SCREEN_PITCH_TACTICS,       SCREEN_TRAINING_INDIVIDUAL,
    SCREEN_TRAINING_TEAM,      SCREEN_TABLES_LEAGUE,      SCREEN_TABLES_HOME_AND_AWAY, SCREEN_TABLES_FORM,
    SCREEN_TABLES_FIXTURES,    SCREEN_TABLES_MANAGERS,    SCREEN_TABLES_PLAYERS,      SCREEN_TABLES_REFEREES,
    SCREEN_TABLES_CUP,         SCREEN_TRANSFER_MARKET,    SCREEN_TRANSFER_OFFERS,     SCREEN_TRANSFER_HISTORY,
    SCREEN_TRANSFER_SCOUT,     SCREEN_STAFF_MARKET,       SCREEN_STAFF_SELECTION,     SCREEN_STAFF_MANAGER_MARKET,
    SCREEN_CLUB_GENERAL,       SCREEN_CLUB_RATINGS,       SCREEN_CLUB_RECORDS,        SCREEN_CLUB_PLAYERS,
    SCREEN_FINANCE_GENERAL,    SCREEN_FINANCE_CURRENT,    SCREEN_FINANCE_DEPOSIT,     SCREEN_FINANCE_PROJECTED,
    SCREEN_FINANCE_MERCHANDISE, SCREEN_FINANCE_SPONSORS,  SCREEN_GROUND_GENERAL,      SCREEN_GROUND_DEVELOPMENT,
    SCREEN_TICKET_PRICES,      SCREEN_GROUND_HOARDINGS,   SCREEN_ARCHIVES_MAIL,       SCREEN_ARCHIVES_NEWSPAPER,
    SCREEN_ARCHIVES_SCRAPBOOK,
};
