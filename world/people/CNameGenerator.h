#pragma once
// The names of the world's people: the two sorted dictionaries whose byte
// offsets the person records store, and the name pools of the 101
// nationalities from which new people draw their names and looks.
#include "common/Identifiers.h"
#include "world/people/CNameDictionary.h"
#include "world/people/NationalityTable.h"

#include <cstdint>

enum NAMEDICTIONARY { NAMEDICTIONARY_FIRST = 0, NAMEDICTIONARY_LAST = 1 };

// How a generated person looks (the match engine picks his model by it): the
// plain type with one of six skin tones as its variant, or one of the two
// dark types with a fixed tone.
constexpr uint8_t APPEARANCE_TYPE_PLAIN = 0;
constexpr uint8_t APPEARANCE_TYPE_DARK = 3;
constexpr uint8_t APPEARANCE_TYPE_DARKER = 4;
constexpr int APPEARANCE_PLAIN_TONES = 6;
constexpr uint8_t APPEARANCE_DARK_TONE = 3;

class CNameGenerator {
public:
    CNameGenerator() = default;
    ~CNameGenerator();
    CNameGenerator(const CNameGenerator&) = delete;
    CNameGenerator& operator=(const CNameGenerator&) = delete;

    // Reads the two dictionaries from the current folder; false (logged) when
    // either is missing or damaged.
    bool LoadNameDictionaries();
    // Reads the nationality rows with their name pools; false (logged, no
    // rows kept) when a pool is unusable.
    bool CreateNameGenerationTables();
    void DeleteNameGenerationTables();
    const CNameDictionary& GetNameDictionary(int nDictionary) const
    {
        return nDictionary == NAMEDICTIONARY_LAST ? m_LastNames : m_FirstNames;
    }
    // Halving search of a dictionary (NAMEDICTIONARY_FIRST or _LAST).
    bool FindName(int nDictionary, const char* pszName, uint32_t& dwOffset, const char** ppName = nullptr) const;
    // The name at an offset stored in a record; null when the offset is not
    // the start of a name of the dictionary.
    const char* GetFirstNameFromOffset(uint32_t dwOffset) const { return m_FirstNames.GetNameAtOffset(dwOffset); }
    const char* GetLastNameFromOffset(uint32_t dwOffset) const { return m_LastNames.GetNameAtOffset(dwOffset); }
    // Nationality 1-101; null otherwise or when the pools did not load.
    const NATIONALITYROW* GetNationalityRow(int nNationality) const;
    // With a country (its identifier byte; 0 for none) 98 in 100 people share
    // its nationality; the rest, and everyone without a country, get any.
    const NATIONALITYROW* PickNationality(ID_COUNTRY idCountry) const;
    // A random name of the row's pools.
    const char* DrawFirstName(const NATIONALITYROW& row) const;
    const char* DrawLastName(const NATIONALITYROW& row) const;
    // Draws a first and a last name from the row's pools and finds both in
    // the dictionaries; false (logged) when a drawn name is not there.
    bool GenerateName(const NATIONALITYROW& row, uint32_t& dwFirstOffset, uint32_t& dwLastOffset) const;
    // Appearance type (APPEARANCE_TYPE_*) and its variant for a nationality
    // (1-101).
    static void DrawAppearance(int nNationality, uint8_t& byType, uint8_t& byVariant);

private:
    CNameDictionary m_FirstNames;
    CNameDictionary m_LastNames;
    NATIONALITYROW* m_pNationalityRows = nullptr;
};
