#pragma once
// What several screens do with a list's rows: browsing it from a details
// popup (the row before or after the chosen one, and the chosen one), and
// ending a refill that shows the rows in date order.
#include <cstdint>

class CXListBox;

namespace list_rows {

// Chooses the row nStep on from the chosen one, held within the list and
// scrolled into view; answers its data, 0 for an empty list.
uint32_t StepSelection(CXListBox* pList, int nStep);

// The chosen row's data, the row drawn again as chosen; 0 with none.
uint32_t SelectedData(CXListBox* pList);

// Ends a refill begun without redrawing: the rows by their date (column 0),
// the earliest chosen, the scroll bar and one redraw.
void FinishInDateOrder(CXListBox& list);

}  // namespace list_rows
