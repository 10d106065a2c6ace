#pragma once
// What a country's domestic cups and the European competitions share: each
// kind's definition and, in the kind's slot, its running cup. The set owns
// its cups.
#include "world/cups/CupRecords.h"

class CCupSet {
public:
    static constexpr int KIND_COUNT = 6;

    CCupSet(const CCupSet&) = delete;
    CCupSet& operator=(const CCupSet&) = delete;

    const ITEMCUPSTRUCTUREINFORMATION* GetDefinition(int nKind) const;
    CUP* GetCup(int nKind) const;
    // Replaces (and frees) the running cup of the kind.
    void SetCup(int nKind, CUP* pCup);
    // The round definition, index 0-based; null outside the cup.
    const ITEMCUPROUNDINFORMATION* GetRound(int nKind, int nIndex) const;
    // The running cup back at round 1 of its definition.
    void ResetCup(int nKind);

protected:
    static constexpr int MAX_CUPS = 4;
    // slotOf gives a kind's slot among the set's cups (below MAX_CUPS), or -1
    // for a kind the set does not run.
    explicit CCupSet(int (*slotOf)(int nKind)) : m_slotOf(slotOf) {}
    ~CCupSet();

    // Readies the kind's running cup at round 1 for the country (0 for none):
    // the cup in place is reset when its ties fit the definition, otherwise a
    // new one is made, with the definition's extra table only when
    // bExtraTable. Without a definition the cup is freed; false then, and for
    // a kind the set does not run.
    bool InstallCupFor(int nKind, uint8_t byCountry, bool bExtraTable);

    int (*const m_slotOf)(int nKind);
    const ITEMCUPSTRUCTUREINFORMATION* m_pDefinitions[KIND_COUNT] = {};
    CUP* m_pCups[MAX_CUPS] = {};
};
