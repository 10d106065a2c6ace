/*
 * Answers who the current human manager is and whether a club is his, comparing clubs by address
 * within the loaded database.
 */
#include "screens/HumanClub.h"

#include "shell/CGame.h"

#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"

CSaveGame* LoadedHuman()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

bool IsLoadedHumansClub(const CClubDatabase* pClub)
{
    const CSaveGame* pHuman = LoadedHuman();
    return pHuman && pClub && pHuman->GetClub() == pClub;
}
