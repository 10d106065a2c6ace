/*
 * Looks the print button up by its id on the navigation bar and, if it is there as a CXButton,
 * enables and shows it.
 */
#include "screens/PrintButtonOffer.h"

#include "shell/CGameNavigationBar.h"
#include "xframework/CXButton.h"

void OfferPrintButton()
{
    auto* pPrint = g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_PRINT))
                                    : nullptr;
    if (!pPrint)
        return;
    // Enable takes whether to disable.
    pPrint->Enable(false);
    pPrint->Show(true, true);
}
