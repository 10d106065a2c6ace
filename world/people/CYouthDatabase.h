#pragma once
// One youth player: the person block with a value, a rating, a yearly wage
// and a career. New players enter the game here: GenerateYouthRecord draws a
// 14- to 17-year-old shaped by his club and by the league statistics of the
// root. Youths share the root's player table, marked as youths.
#include "world/people/CPersonDatabase.h"
#include "world/people/CPlayerDatabase.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t YOUTH_FLAGS_NEW = 8;
// Role groups that the league statistics are kept by.
constexpr int YOUTH_ROLE_GROUPS = 8;

class CYouthDatabase : public CPersonDatabase {
public:
    // Reads a youth from the stream; one that reads completely is counted and
    // registered as a youth, IsLoaded() tells which.
    CYouthDatabase(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                   CClubDatabase* pClub);
    // A new youth of the club (none: no club) for a position 0-3, generated
    // and registered under the next player identifier: aged 14 to 17, or
    // nAge to a year more when nAge is given.
    CYouthDatabase(CClubDatabase* pClub, int nPosition, int nAge = 0);
    ~CYouthDatabase();

    // Youths come from a pool of their own, so that the youth squads the
    // weekly steps walk lie in a compact stretch of memory.
    static void* operator new(size_t nBytes);
    static void operator delete(void* pYouth, size_t nBytes);

    bool IsLoaded() const { return m_bLoaded; }
    bool Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision, CClubDatabase* pClub);
    bool Save(CBinaryWriter& writer) const;

    // Draws the youth afresh for a position; bNew for a record not yet registered.
    void GenerateYouthRecord(int nPosition, bool bNew, int nAge = 0);
    void UpdateValueAndWage();
    // The club's youth value gains his value; then his rating is renewed.
    void WeeklyUpdate();
    // An injury drawn from a group of the injury table; a computer club lets
    // a youth go whose injuries this season pass half its season (1 then).
    int DoYouthInjury(int nGroup);
    // Event 27: the injury is over.
    void OnEvent(int nEvent);
    // His potential has reached his club's squad average rating.
    bool IsReadyForFirstTeam() const;
    // Leaves the career entries to whoever took them over.
    void EmptyCareerWithoutFreeing();

    // The role group 0-7 of a role that the league statistics use; -1 for none.
    static int GetRoleGroup(int nRole);
    // The provisional potential for a draw r of rand() % 100: its range.
    static bool GetPotentialRange(int nDraw, int& nLow, int& nHigh);
    // The potential of a youth of a club of this strength (0-100) and
    // division (1 the top) from his draw of the potential table (20-100).
    static int YouthPotential(int nClubStrength, int nDivisionNumber, int nDraw);
    // While one lives, the youths drawn are a new world's start ones, drawn
    // as the start always had them (a share of their club's strength), not
    // by YouthPotential, which is for the youths the clubs bring up in play.
    // The rule it found is back when it ends, however its scope is left.
    class StartWorldScope {
    public:
        StartWorldScope();
        ~StartWorldScope();
        StartWorldScope(const StartWorldScope&) = delete;
        StartWorldScope& operator=(const StartWorldScope&) = delete;

    private:
        bool m_bWasStartWorld;
    };
    static bool IsDrawingStartWorld();

    // The words before the bytes, so that no field leaves a hole.
    uint32_t m_dwValue = 0;
    uint32_t m_dwYearlyWage = 0;
    uint8_t m_byRating = 0;
    uint8_t m_byCareerCount = 0;
    CXList m_Career;  // PLAYERCAREERENTRY

private:
    void FreeCareer();
    bool m_bLoaded = false;
    bool m_bRegistered = false;
};
