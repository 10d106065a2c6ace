#pragma once
// The texts a list holds in its cells, as the screen wrote them or with the
// padding that right-aligned and centred columns carry trimmed off.
#include "xframework/CXListBox.h"

#include <string>
#include <vector>

inline std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

inline std::string Cell(const CXListBox* pList, int nRow, int nColumn)
{
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    pList->GetColumnText(nRow, nColumn, szCell);
    return szCell;
}

inline std::vector<std::string> Cells(const CXListBox* pList, int nRow)
{
    std::vector<std::string> cells;
    for (int c = 0; c < pList->GetColumnCount(); ++c)
        cells.push_back(Cell(pList, nRow, c));
    return cells;
}

inline std::vector<std::string> TrimmedCells(const CXListBox* pList, int nRow)
{
    std::vector<std::string> cells;
    for (int c = 0; c < pList->GetColumnCount(); ++c)
        cells.push_back(Trim(Cell(pList, nRow, c)));
    return cells;
}

// Every row of the list, none for no list.
inline std::vector<std::vector<std::string>> TrimmedRows(const CXListBox* pList)
{
    std::vector<std::vector<std::string>> rows;
    for (int nRow = 0; pList && nRow < pList->GetCount(); ++nRow)
        rows.push_back(TrimmedCells(pList, nRow));
    return rows;
}
