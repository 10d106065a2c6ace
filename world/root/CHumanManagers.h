#pragma once
// What the lower topics ask of the human managers: who runs a club, which
// human a manager is, the humans in their slots. Declared here, below every
// topic, and answered by the slots of world/humans (CHumanSlots), so that a
// club, a player or a club's books asks without reaching up to the humans.
class CSaveGame;
class CClubDatabase;
class CManagerDatabase;

class CHumanManagers {
public:
    CHumanManagers(const CHumanManagers&) = delete;
    CHumanManagers& operator=(const CHumanManagers&) = delete;

    // Whether any slot holds a human: kept up to date wherever a slot changes.
    bool HasHumans() const { return m_bHasHumans; }
    // The human who runs the club, or null. Asked millions of times a season
    // for every club's books and match days: a world without humans (the one
    // run without a screen) answers from one flag without a call.
    CSaveGame* GetSaveGameForClub(const CClubDatabase* pClub) const
    {
        return m_bHasHumans ? FindSaveGameForClub(pClub) : nullptr;
    }
    // The human in the slot; null for an empty slot or one out of range.
    virtual CSaveGame* GetSlot(int nSlot) const = 0;
    // The human whose manager record this is, or null.
    virtual CSaveGame* GetSaveGameForManager(const CManagerDatabase* pManager) const = 0;
    // The slot of a human, -1 when he is in none.
    virtual int GetIndexOf(const CSaveGame* pHuman) const = 0;
    // True when the fixture of these clubs waits for a human's match screen.
    virtual bool IsFixtureHeldForMatchScreen(const CClubDatabase* pHome, const CClubDatabase* pAway) const = 0;

protected:
    CHumanManagers() = default;
    ~CHumanManagers() = default;
    virtual CSaveGame* FindSaveGameForClub(const CClubDatabase* pClub) const = 0;
    bool m_bHasHumans = false;
};
