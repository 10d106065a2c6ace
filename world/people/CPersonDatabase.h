#pragma once
// The leading block that players and youth players share: who the person is,
// what he can do and where he belongs. A record, not a polymorphic object:
// the player and youth records begin with it and add their own fields.
#include "common/CDate.h"
#include "common/CXList.h"
#include "common/Identifiers.h"

#include <cstddef>
#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CFieldBlockReader;
class CCountryDatabase;
class CDivisionDatabase;
class CClubDatabase;
class CDatabaseHandler;

enum PLAYER_ATTRIBUTE {
    PLAYER_ATTRIBUTE_HANDLING = 0,
    PLAYER_ATTRIBUTE_TACKLING,
    PLAYER_ATTRIBUTE_PASSING,
    PLAYER_ATTRIBUTE_DRIBBLING,
    PLAYER_ATTRIBUTE_HEADING,
    PLAYER_ATTRIBUTE_SHOOTING,
    PLAYER_ATTRIBUTE_STRENGTH,
    PLAYER_ATTRIBUTE_PACE,
    PLAYER_ATTRIBUTE_FITNESS,
    PLAYER_ATTRIBUTE_MORALE,
    PLAYER_ATTRIBUTE_AGILITY,
    PLAYER_ATTRIBUTE_AGGRESSION,
    PLAYER_ATTRIBUTE_CONFIDENCE,
    PLAYER_ATTRIBUTE_EMPATHY,
    PLAYER_ATTRIBUTE_GREED,
    PLAYER_ATTRIBUTE_INTELLIGENCE,
    PLAYER_ATTRIBUTE_WILLPOWER,
    PLAYER_ATTRIBUTE_INFLUENCE,
    PLAYER_ATTRIBUTE_INJURYPRONE,
    PLAYER_ATTRIBUTE_MARKING,
    PLAYER_ATTRIBUTE_POTENTIAL,
    PLAYER_ATTRIBUTE_REPUTATION,
    PLAYER_ATTRIBUTE_COUNT
};

// The first eight attributes are the playing skills that a role's rating weighs.
constexpr int PLAYER_SKILL_COUNT = 8;
// Attributes are held in hundredths.
constexpr int PLAYER_ATTRIBUTE_MAX = 10000;

enum PLAYER_POSITION {
    PLAYER_POSITION_GOALKEEPER = 0,
    PLAYER_POSITION_DEFENDER,
    PLAYER_POSITION_MIDFIELDER,
    PLAYER_POSITION_ATTACKER,
    PLAYER_POSITION_COUNT
};

// Roles 0 goalkeeper, 1-6 defence, 7-11 midfield, 12-15 attack.
enum PLAYER_ROLE {
    PLAYER_ROLE_GOALKEEPER = 0,
    PLAYER_ROLE_FIRST_DEFENDER = 1,
    PLAYER_ROLE_FIRST_MIDFIELDER = 7,
    PLAYER_ROLE_FIRST_ATTACKER = 12,
    PLAYER_ROLE_COUNT = 16
};

// Ages 14 to 46 have a place on the age curves.
constexpr int PERSON_AGE_CURVE_FIRST_AGE = 14;
constexpr int PERSON_AGE_CURVE_LENGTH = 33;

// Injury types are rows of a 26-row table.
constexpr int PERSON_INJURY_TYPES = 26;

// Largest person identifier a file may name: a sanity bound, so that a damaged
// identifier cannot make the identifier table grow without limit.
constexpr uint32_t PERSON_ID_LIMIT = 1000000;

struct INJURYENTRY {
    DATERECORD Date;
    uint32_t dwPersonId = 0;
    uint16_t wDays = 0;
    uint8_t byType = 0;
    uint8_t byZero = 0;

    // Injury and disciplinary entries pile up over the seasons kept: they
    // come from pools of their own, away from the general heap's hot records.
    static void* operator new(size_t nBytes);
    static void operator delete(void* pEntry, size_t nBytes);
};

// Written by the club's disciplinary code; the year of the offence leads and
// the competition kind (0, 1 domestic, 2 European) stands at byte 10.
struct DISCIPLINARYENTRY {
    // Byte 8 holds the ban marks the entry adds to the suspension flags,
    // byte 9 the matches of the ban and byte 10 the match kind that gave it.
    static constexpr int MARKS = 8;
    static constexpr int MATCHES = 9;
    static constexpr int KIND = 10;
    uint8_t abyData[12] = {};
    CDate GetDate() const { return CDate(abyData[0] | abyData[1] << 8, abyData[2], abyData[3]); }

    static void* operator new(size_t nBytes);
    static void operator delete(void* pEntry, size_t nBytes);
};

class CPersonDatabase {
public:
    CPersonDatabase();
    ~CPersonDatabase();
    CPersonDatabase(const CPersonDatabase&) = delete;
    CPersonDatabase& operator=(const CPersonDatabase&) = delete;

    // Reads the person block and its history entries. False (with a log line)
    // when the stream is short or a value is out of range; the lists then
    // hold what was read and the destructor frees it.
    bool Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision, CClubDatabase* pClub);
    bool Save(CBinaryWriter& writer) const;

    int GetAge() const;
    // "%c. %s" in the next of 15 rotating buffers; valid for 15 further calls.
    const char* GetShortName() const;
    const char* GetFirstName() const { return m_pszFirstName; }
    const char* GetLastName() const { return m_pszLastName; }
    // Points both names at dictionary text; an offset that does not start a
    // name of the dictionary gives an empty name.
    void SetNameOffsets(uint32_t dwFirstNameOffset, uint32_t dwLastNameOffset);

    void SetClubId(ID_CLUB id) { m_wClubId = id; }
    // Where he is held: the club that lists him (none for a country's
    // unattached players), its country and division.
    void SetPlace(CCountryDatabase* pCountry, CDivisionDatabase* pDivision, CClubDatabase* pClub)
    {
        m_pCountry = pCountry;
        m_pDivision = pDivision;
        m_pClub = pClub;
    }
    // What the editor and the human's screens set on a person.
    void SetDateOfBirth(const DATERECORD& date) { m_DateOfBirth = date; }
    void SetNationality(uint8_t byNationality) { m_byNationality = byNationality; }
    void SetPosition(uint8_t byPosition) { m_byPosition = byPosition; }
    void SetRole(uint8_t byRole) { m_byRole = byRole; }
    void SetAttribute(int nAttribute, uint16_t wValue) { m_awAttributes[nAttribute] = wValue; }
    // His roles drawn again from his attributes as they now stand.
    void RedrawRoles()
    {
        m_wRoleMask = 0;
        GenerateRoles(true);
    }
    // One of the PLAYER_FLAG_ bits raised or lowered.
    void SetFlag(uint32_t dwFlag, bool bRaised)
    {
        if (bRaised)
            m_dwFlags |= dwFlag;
        else
            m_dwFlags &= ~dwFlag;
    }
    static int GetPositionFromRole(int nRole);
    // The same for a role known to be one (0 .. PLAYER_ROLE_COUNT - 1).
    static constexpr int GetPositionOfRole(int nRole)
    {
        return nRole < PLAYER_ROLE_FIRST_DEFENDER     ? PLAYER_POSITION_GOALKEEPER
               : nRole < PLAYER_ROLE_FIRST_MIDFIELDER ? PLAYER_POSITION_DEFENDER
               : nRole < PLAYER_ROLE_FIRST_ATTACKER   ? PLAYER_POSITION_MIDFIELDER
                                                      : PLAYER_POSITION_ATTACKER;
    }
    void GenerateRoles(bool bForcePrimary);
    // The value an attribute should have at age index k (age - 14) for a
    // level; level 0 takes the person's Potential.
    int GetAttributeForAge(int nAttribute, int nAgeIndex, int nLevel) const;
    // The same for every attribute at once, as they stand now.
    void GetAttributesForAge(int nAgeIndex, int nLevel, int anValues[PLAYER_ATTRIBUTE_COUNT]) const;
    // The same for the first nCount attributes, in hundredths (the scale the
    // attributes are held on) as single-precision values; room must be left
    // for nCount rounded up to a whole four.
    void GetAttributeHundredthsForAge(int nAgeIndex, int nLevel, int nCount, float* afValues) const;
    // Appearance type and variant from the nationality's thresholds.
    void DrawAppearance(int nNationality);
    // Rating 0-100 for a role (-1: the primary role) from the eight playing skills.
    int GetRatingForPosition(int nRole) const;
    // The same rating for every role whose bit is set in dwRoles (roles
    // 0 .. PLAYER_ROLE_COUNT - 1), the skills read once for all of them; the
    // other entries are left as they are.
    void GetRatingsForRoles(uint32_t dwRoles, int16_t anRatings[PLAYER_ROLE_COUNT]) const;
    // His rating for every role (0 .. PLAYER_ROLE_COUNT - 1) into
    // abyRatings, worked out afresh from the skills: a side's build asks it
    // of the whole squad before every match, and a kept copy would be a
    // line more a player to read, which in a large world costs more than
    // the working out.
    void GetRoleRatings(uint8_t abyRatings[PLAYER_ROLE_COUNT]) const;
    // What a side's selection adds to a role's rating: nPosition for a role
    // of his position, then nRole for one of his role mask and nOwnRole for
    // his own role, or nInjured alone in place of those two when injured.
    struct RoleMarks {
        int16_t nPosition;
        int16_t nRole;
        int16_t nOwnRole;
        int16_t nInjured;
    };
    // Every role's rating (as GetRoleRatings) with its marks, in one pass:
    // a side's build scores the whole squad so before every match.
    void GetMarkedRoleRatings(const RoleMarks& marks, bool bInjured, int16_t anScores[PLAYER_ROLE_COUNT]) const;

    // Offsets into the weekly history file; -1 without a history slot.
    int GetHistoryRecordOffset(int nWeek) const;
    int GetHistoryHeaderOffset() const;

    // The names a file offset gives; the shared empty name when the offset
    // does not start a name of that dictionary (0 first names, 1 last names).
    static const char* GetDictionaryName(int nDictionary, uint32_t dwOffset);
    static const char* GetEmptyName() { return s_szEmptyName; }
    // The root, set while it exists.
    static CDatabaseHandler* m_pDatabaseHandler;
    static bool ReadDate(CBinaryReader& reader, DATERECORD& date);
    // The same date out of a record already taken whole.
    static void TakeDate(CFieldBlockReader& block, DATERECORD& date);
    static void WriteDate(CBinaryWriter& writer, const DATERECORD& date);
    // ReadDate and WriteDate by one name, for a field list read or written alike.
    static bool DateField(CBinaryReader& reader, DATERECORD& date) { return ReadDate(reader, date); }
    static void DateField(CBinaryWriter& writer, const DATERECORD& date) { WriteDate(writer, date); }
    static bool IsValidDate(const DATERECORD& date);

    // Target values by role for every attribute, 0-100.
    static const uint8_t s_abyRoleTargets[PLAYER_ROLE_COUNT][PLAYER_ATTRIBUTE_COUNT];
    // Weights of the eight playing skills by role; each row sums to 100.
    static const uint8_t s_abyRoleWeights[PLAYER_ROLE_COUNT][PLAYER_SKILL_COUNT];

    // The fields are laid out by use, in whole cache lines (a record starts
    // on one): the lines a walk over the squads reads of every player are
    // the last two of the person's, each holding what one kind of walk
    // needs, and the last (club, flags, identifier, roles, injury) is shared
    // with the player's own busy fields. The transfer planning reads only
    // the last; the weekly step and team selection the skills' line too.
    CXList m_DisciplinaryHistory;
    CXList m_InjuryHistory;
    const char* m_pszLastName;
    uint8_t m_byRecordStatus = 0;
    uint8_t m_byNationality = 0;
    uint8_t m_byAppearanceVariant = 0;
    uint8_t m_byAppearanceType = 0;
    uint32_t m_dwFirstNameOffset = 0;
    uint32_t m_dwLastNameOffset = 0;
    CCountryDatabase* m_pCountry = nullptr;
    CDivisionDatabase* m_pDivision = nullptr;

private:
    // Free bytes, so that the skills' line starts a line of its own.
    uint8_t m_abyFree[24] = {};

public:
    // The skills, with what the weekly history record and team selection
    // read beside them.
    const char* m_pszFirstName;
    uint16_t m_wRoleMask = 0;
    int32_t m_nHistorySlot = 0;
    uint16_t m_awAttributes[PLAYER_ATTRIBUTE_COUNT] = {};

    CClubDatabase* m_pClub = nullptr;
    uint32_t m_dwFlags = 0;
    ID_PLAYER m_idPerson = 0;
    DATERECORD m_DateOfBirth;
    ID_CLUB m_wClubId = 0;
    uint8_t m_byPosition = 0;
    uint8_t m_byRole = 0;
    uint16_t m_wInjuryDays = 0;
    uint8_t m_byInjuryType = 0;
    uint8_t m_byValueBand = 0;

protected:
    void FreeHistory();

private:
    void PickRoles(int nFirstRole, int nGroupSize, int nCount, bool& bSetPrimary);

    static const char s_szEmptyName[1];
};
