#pragma once
// Every person of a loaded world that holds dictionary names: players, youth
// players, managers and staff (staff have a last name only), reached through
// the identifier tables so that none is missed, squad or pool alike. Records
// kept only in retirement files are not in memory and are not reached; the
// editor refuses a world in play for that reason.
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPersonDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/CNameGenerator.h"

#include <cstdint>

// visit(const char*& pszName, uint32_t& dwOffset) for the first names of
// every person when bFirst, and the last names when bLast, both of a person
// together: a walk for both reads each record once. Names without an offset
// (a manager with none) are left out.
template <typename Visit>
void ForEachPersonNameOf(CDatabaseHandler& handler, bool bFirst, bool bLast, Visit visit)
{
    auto person = [&](CPersonDatabase* pPerson) {
        if (!pPerson)
            return;
        if (bFirst)
            visit(pPerson->m_pszFirstName, pPerson->m_dwFirstNameOffset);
        if (bLast)
            visit(pPerson->m_pszLastName, pPerson->m_dwLastNameOffset);
    };
    for (int i = 1; i <= handler.Identifiers().GetPlayerTableSize(); ++i) {
        const LPITEMPLAYERINFORMATION pEntry = handler.Identifiers().GetPlayerInformation(static_cast<ID_PLAYER>(i));
        if (!pEntry || (pEntry->dwFlags & PLAYERINFO_RETIRED))
            continue;
        if (pEntry->dwFlags & PLAYERINFO_YOUTH)
            person(pEntry->pYouth);
        else
            person(pEntry->pPlayer);
    }
    for (int i = 1; i < handler.Identifiers().GetManagerTableSize(); ++i) {
        const LPITEMMANAGERINFORMATION pEntry = handler.Identifiers().GetManagerInformation(static_cast<ID_MANAGER>(i));
        if (!pEntry || !pEntry->pManager || !(pEntry->byState & (MANAGERSTATE_EMPLOYED | MANAGERSTATE_POOL)))
            continue;
        CManagerDatabase* pManager = pEntry->pManager;
        if (bFirst && pManager->m_dwFirstNameOffset != MANAGER_NO_NAME)
            visit(pManager->m_pszFirstName, pManager->m_dwFirstNameOffset);
        if (bLast && pManager->m_dwLastNameOffset != MANAGER_NO_NAME)
            visit(pManager->m_pszLastName, pManager->m_dwLastNameOffset);
    }
    if (!bLast)
        return;
    for (int i = 1; i < handler.Identifiers().GetStaffTableSize(); ++i) {
        const LPITEMSTAFFINFORMATION pEntry = handler.Identifiers().GetStaffInformation(static_cast<ID_STAFF>(i));
        if (pEntry && pEntry->pStaff && !(pEntry->dwFlags & STAFFINFO_RETIRED))
            visit(pEntry->pStaff->m_pszLastName, pEntry->pStaff->m_dwLastNameOffset);
    }
}

// The same for the names of one kind (NAMEDICTIONARY_FIRST or NAMEDICTIONARY_LAST).
template <typename Visit>
void ForEachPersonName(CDatabaseHandler& handler, int nDictionary, Visit visit)
{
    const bool bFirst = nDictionary == NAMEDICTIONARY_FIRST;
    ForEachPersonNameOf(handler, bFirst, !bFirst, visit);
}

// How many of the people's names point at no name of their dictionary (a
// person missing both counts twice): a world whose count is not 0 was saved
// with other name dictionaries (or a name was taken out of them) and would
// show those people nameless.
int CountNamesMissingFromDictionaries(CDatabaseHandler& handler);
