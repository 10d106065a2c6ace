#pragma once
// The world's grounds: the list that owns them, their lookup by identifier
// and the counter that numbers every ground component.
#include "common/CXList.h"
#include "common/Identifiers.h"

#include <cstdint>
#include <vector>

class CComponentScheduleDatabase;
class CGroundDatabase;

class CGroundBook {
public:
    CGroundBook() = default;
    ~CGroundBook() { DeleteAll(); }
    CGroundBook(const CGroundBook&) = delete;
    CGroundBook& operator=(const CGroundBook&) = delete;

    // Takes ownership of the ground.
    void AddGround(CGroundDatabase* pGround);
    const CXList& GetGrounds() const { return m_lstGrounds; }
    int GetGroundCount() const { return m_nGroundCount; }
    // The ground with that identifier, with the list position after it.
    CGroundDatabase* GetGroundFromID(ID_GROUND idGround, LPXLISTNODE* ppNext = nullptr) const;
    // Destroys every ground; the component counter stays.
    void DeleteAll();
    // A new game: the start data holds the grounds' capacities only; their
    // stands and pitch items are built from the game's own random draws.
    void BuildMissingStadiums();
    // Each ground's stands cost more to keep up every season.
    void ApplyYearlyCostRise();
    // The week's building work on every ground, in list order.
    void ProcessComponentSchedules();
    // The building schedule with that identifier on a ground of the list;
    // null when none.
    CComponentScheduleDatabase* FindComponentSchedule(uint32_t dwScheduleID) const;
    // Forgets the count and the lookup, as a world about to be read does;
    // the list is empty by then.
    void ResetCount()
    {
        m_nGroundCount = 0;
        m_groundsById.clear();
    }

    // The next ground component identifier; the counter then rises by one.
    uint32_t TakeNextComponentID() { return m_dwNextComponentID++; }
    uint32_t GetNextComponentID() const { return m_dwNextComponentID; }
    void SetNextComponentID(uint32_t dwID) { m_dwNextComponentID = dwID; }

private:
    CXList m_lstGrounds;
    int32_t m_nGroundCount = 0;
    // The grounds by identifier (null where none), for the lookups of every
    // match day and club week.
    std::vector<CGroundDatabase*> m_groundsById;
    uint32_t m_dwNextComponentID = 0;
};
