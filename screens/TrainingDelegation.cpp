/*
 * Keeps the training delegation value, 0 while the human trains and 1 to 3 for the assistant's
 * style, and sets the delegate button and the screen's plan by it.
 */
#include "screens/TrainingDelegation.h"

#include "world/clubs/CClubDatabase.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"

namespace training_delegation {

bool Delegate(CSaveGame* pHuman, uint8_t byPreference)
{
    if (!pHuman || byPreference < 1 || byPreference > 3)
        return false;
    pHuman->SetDelegation(SAVEGAME_DELEGATION_TRAINING, byPreference);
    return true;
}

// Turns the list order round: choices 0, 1 and 2 give styles 3, 2 and 1. The 0 for any other
// choice is a value Delegate refuses.
uint8_t StyleOfChoice(int nChoice) { return nChoice >= 0 && nChoice < 3 ? static_cast<uint8_t>(3 - nChoice) : 0; }

void Update(CXClient& screen, uint32_t dwDelegateButton, CSaveGame* pHuman, const CClubDatabase* pClub,
            bool bChanged, const std::function<void()>& onDelegated)
{
    if (!pHuman)
        return;
    // This comes before the value is read below, so a change brings the button back in the same
    // call and onDelegated does not run over it.
    if (bChanged)
        pHuman->SetDelegation(SAVEGAME_DELEGATION_TRAINING, 0);
    auto* pButton = dynamic_cast<CXButton*>(screen.FindControl(dwDelegateButton));
    if (pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING) == 0) {
        // Only an assistant manager can take the job.
        const bool bAssistant = pClub && pClub->m_awStaffSlots[0][0] != 0;
        if (pButton) {
            pButton->Enable(!bAssistant);
            pButton->Show(bAssistant, true);
        }
    } else {
        onDelegated();
        if (pButton)
            pButton->Show(false, true);
    }
    pHuman->GetNotices().ClearResolvedNotices();
}

}  // namespace training_delegation
