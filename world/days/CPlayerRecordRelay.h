#pragma once
// The clubs' players laid out again squad after squad (CPlayerRelocation),
// with every holder of a player pointer pointed at the new places: the
// identifier table, the clubs' lists and pending payments, the countries,
// the retired records and the humans.
class CDatabaseHandler;

class CPlayerRecordRelay {
public:
    explicit CPlayerRecordRelay(CDatabaseHandler& world) : m_World(world) {}

    // Each club's squad, then the players it has on loan, the clubs in the
    // order of the weekly steps; answers the records that moved.
    int Relay();

private:
    CDatabaseHandler& m_World;
};
