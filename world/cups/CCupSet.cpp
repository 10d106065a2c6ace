/*
 * Keeps running cups in slots reached from a kind through m_slotOf, while definitions are indexed
 * by the kind itself. InstallCupFor brings the two together and hands new cups to SetCup, which
 * owns them from then on. A kind without a slot answers null or false, or changes nothing.
 */
#include "world/cups/CCupSet.h"

CCupSet::~CCupSet()
{
    for (CUP*& pCup : m_pCups) {
        delete pCup;
        pCup = nullptr;
    }
}

const ITEMCUPSTRUCTUREINFORMATION* CCupSet::GetDefinition(int nKind) const
{
    return nKind >= 0 && nKind < KIND_COUNT ? m_pDefinitions[nKind] : nullptr;
}

CUP* CCupSet::GetCup(int nKind) const
{
    const int nIndex = m_slotOf(nKind);
    return nIndex < 0 ? nullptr : m_pCups[nIndex];
}

void CCupSet::SetCup(int nKind, CUP* pCup)
{
    const int nIndex = m_slotOf(nKind);
    if (nIndex < 0)
        return;
    // Storing the pointer already in the slot must not free it, or the slot would be left
    // dangling.
    if (m_pCups[nIndex] != pCup)
        delete m_pCups[nIndex];
    m_pCups[nIndex] = pCup;
}

const ITEMCUPROUNDINFORMATION* CCupSet::GetRound(int nKind, int nIndex) const
{
    return GetDefinitionRound(GetDefinition(nKind), nIndex + 1);
}

bool CCupSet::InstallCupFor(int nKind, uint8_t byCountry, bool bExtraTable)
{
    const int nIndex = m_slotOf(nKind);
    if (nIndex < 0)
        return false;
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
    if (!pDefinition) {
        SetCup(nKind, nullptr);
        return false;
    }
    CUP* pCup = m_pCups[nIndex];
    // Reuse leaves bExtraTable unread. Reset is given only the definition, so the country is set
    // after it.
    if (pCup && pCup->wTieSlots == pDefinition->wTieSlots) {
        pCup->Reset(*pDefinition);
        pCup->byCountry = byCountry;
        return true;
    }
    pCup = new CUP(*pDefinition, byCountry);
    if (!bExtraTable) {
        pCup->FreeExtras();
        delete pCup->pExtra;
        pCup->pExtra = nullptr;
    }
    SetCup(nKind, pCup);
    return true;
}

void CCupSet::ResetCup(int nKind)
{
    CUP* pCup = GetCup(nKind);
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
    if (pCup && pDefinition)
        pCup->Reset(*pDefinition);
}
