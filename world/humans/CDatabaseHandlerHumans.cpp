// The root's questions to the human managers' slots (CHumanSlots).
#include "world/root/CDatabaseHandler.h"

#include "world/humans/CHumanSlots.h"

// Forwards the handler's questions about the human managers to m_Humans without checks or state of
// its own; the current slot, the turn order and the match type are all kept there, so changes to
// their rules belong there.
CSaveGame* CDatabaseHandler::GetCurrentSaveGame() const
{
    return m_Humans.GetCurrent();
}

int CDatabaseHandler::GetCurrentHumanIndex() const
{
    return m_Humans.GetCurrentIndex();
}

void CDatabaseHandler::SetCurrentHumanIndex(uint8_t byIndex)
{
    m_Humans.SetCurrentIndex(byIndex);
}

int CDatabaseHandler::GetNextHumanPlayerIndex() const
{
    return m_Humans.GetNextIndex();
}

CSaveGame* CDatabaseHandler::SelectNextHumanPlayer()
{
    return m_Humans.SelectNext();
}

void CDatabaseHandler::SetMatchType(uint8_t byMatchType)
{
    m_Humans.SetMatchType(byMatchType);
}

uint8_t CDatabaseHandler::GetMatchType() const
{
    return m_Humans.GetMatchType();
}
