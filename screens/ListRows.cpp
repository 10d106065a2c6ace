/*
 * Moves or reads a list's selection and answers the row's item data, where 0 also stands for no
 * row.
 */
#include "screens/ListRows.h"

#include "xframework/CXListBox.h"

#include <algorithm>

namespace list_rows {

uint32_t StepSelection(CXListBox* pList, int nStep)
{
    if (!pList || pList->GetCount() == 0)
        return 0;
    // With no selection at -1, a step of 1 lands on row 0; in a list of 5, a step past row 4 stays
    // there.
    const int nRow = std::clamp(pList->GetSelection() + nStep, 0, pList->GetCount() - 1);
    pList->SetSelection(nRow);
    pList->Scroll(LISTSCROLL_TO_ROW_TOO, nRow);
    return static_cast<uint32_t>(pList->GetItemData(nRow));
}

uint32_t SelectedData(CXListBox* pList)
{
    const int nRow = pList ? pList->GetSelection() : -1;
    if (nRow < 0)
        return 0;
    pList->RedrawRow(nRow, true);
    return static_cast<uint32_t>(pList->GetItemData(nRow));
}

void FinishInDateOrder(CXListBox& list)
{
    list.Sort(0, true, LISTSORT_DATE, 0);
    list.SetSelection(list.GetCount() > 0 ? 0 : -1);
    list.UpdateScrollBar();
    list.SetAutoRedraw(true);
    list.Redraw();
}

}  // namespace list_rows
