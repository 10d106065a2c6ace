#pragma once
// Lays players' records out again in a given order: after a season of
// transfers a squad's records lie scattered over the pool, and every walk
// over a squad (side selection, training, the weekly history) waits on
// memory for each of them. The records exchange places among the places
// they held between them, so that the pool's free places stay as they were;
// each holder of a player pointer then asks for the record's new place.
#include <cstddef>
#include <utility>
#include <vector>

class CPlayerDatabase;
class CXList;

class CPlayerRelocation {
public:
    // The buffers a relocation works in. A caller that lays the records out
    // again every quarter keeps one, so that the buffers' memory (some 40
    // bytes a player) is not fresh, page by page, each time.
    struct Room {
        std::vector<CPlayerDatabase*> places;
        std::vector<size_t> from;
        std::vector<std::pair<CPlayerDatabase*, CPlayerDatabase*>> moves;  // old place, new place; by old place
        // Room for nCount players in each buffer, with a quarter to spare
        // when it must grow: the world gains a few players a quarter, and a
        // buffer grown to the exact count would be new memory again.
        void Reserve(size_t nCount);
    };

    // Moves the records of `order` (each player once) so that they follow
    // one another in that order by address.
    explicit CPlayerRelocation(const std::vector<CPlayerDatabase*>& order);
    // The same in the caller's room, which must outlive the relocation and
    // serve no other while it is in use.
    CPlayerRelocation(const std::vector<CPlayerDatabase*>& order, Room& room);
    CPlayerRelocation(const CPlayerRelocation&) = delete;
    CPlayerRelocation& operator=(const CPlayerRelocation&) = delete;

    // Where the record that lay at pPlayer lies now: pPlayer itself when it
    // did not move (or is null).
    CPlayerDatabase* NewPlace(CPlayerDatabase* pPlayer) const;
    // Points every element of a list of players at the record's new place.
    void UpdateList(CXList& list) const;
    // Records that changed place.
    int GetMovedCount() const { return m_nMoved; }

private:
    Room m_ownRoom;
    Room& m_room;
    int m_nMoved = 0;
};
