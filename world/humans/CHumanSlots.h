#pragma once
// The world's four human-manager slots, which own their records, with the
// human whose turn it is and how the humans' fixtures are played; the .sav
// file of a saved game and the humans' part of the day advance.
#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CHumanManagers.h"

#include <array>
#include <cstdint>
#include <cstdio>

class CDatabaseHandler;
class CSaveGame;
class CClubDatabase;
class CCountryDatabase;
class CManagerDatabase;
class CScoutPlayerQuery;
struct TRAININGCAMP;

// The option MatchType: what becomes of the humans' fixtures.
enum MATCHTYPE : uint8_t {
    MATCHTYPE_QUICK_RESULTS = 0,  // every fixture played by the quick result engine
    MATCHTYPE_HIGHLIGHTS = 1,     // the match screen, skipping between highlights
    MATCHTYPE_WHOLE_MATCH = 2,    // the match screen, the whole match
};

class CHumanSlots final : public CHumanManagers {
public:
    explicit CHumanSlots(CDatabaseHandler& handler) : m_Handler(handler) {}
    CHumanSlots(const CHumanSlots&) = delete;
    CHumanSlots& operator=(const CHumanSlots&) = delete;

    CSaveGame* GetSlot(int nSlot) const override
    {
        return nSlot >= 0 && nSlot < HUMAN_SLOTS ? m_pSlots[nSlot] : nullptr;
    }
    // The slot takes the record, deleting the one it held.
    void SetSlot(int nSlot, CSaveGame* pHuman);
    int GetCount() const;
    // The slots in order, empty ones as null.
    CSaveGame* const* begin() const { return m_pSlots; }
    CSaveGame* const* end() const { return m_pSlots + HUMAN_SLOTS; }
    CSaveGame* GetSaveGameForManager(const CManagerDatabase* pManager) const override;
    int GetIndexOf(const CSaveGame* pHuman) const override;

    // The human whose turn it is; null for an empty slot.
    CSaveGame* GetCurrent() const { return m_byCurrent < HUMAN_SLOTS ? m_pSlots[m_byCurrent] : nullptr; }
    int GetCurrentIndex() const { return m_byCurrent; }
    void SetCurrentIndex(uint8_t byIndex) { m_byCurrent = byIndex; }
    // The humans take their turns in slot order: the next occupied slot
    // after the current one, from the first occupied slot again after the
    // last; the current slot when it is the only one.
    int GetNextIndex() const;
    // Makes the next human current and answers him (null without humans).
    CSaveGame* SelectNext();

    // A scout query or a training camp booking by identifier, over the
    // humans in slot order; ppHuman (optional) receives its human.
    CScoutPlayerQuery* GetScoutQueryFromID(uint32_t dwId, CSaveGame** ppHuman = nullptr) const;
    TRAININGCAMP* GetTrainingCampFromID(uint32_t dwId, CSaveGame** ppHuman = nullptr) const;

    // Whether the fixtures of the humans' clubs wait for the match screen
    // (MATCHTYPE_*). The shell sets it from the options; without a shell
    // every fixture is played.
    void SetMatchType(uint8_t byMatchType) { m_byMatchType = byMatchType; }
    uint8_t GetMatchType() const { return m_byMatchType; }
    // True when the fixture of these clubs is the match screen's.
    bool IsFixtureHeldForMatchScreen(const CClubDatabase* pHome, const CClubDatabase* pAway) const override;

    void DeleteAll();
    // The .sav file: count, descriptors, bodies. Loading puts the humans in
    // slots 0..count-1 (the current human of the .bin already names his
    // packed place); a damaged file is refused and leaves no human behind.
    bool Save(FILE* pFile) const;
    bool Load(FILE* pFile);

    // The humans' part of the day, month and new game.
    void DoDailyUpdate();
    void CloseFinanceMonth();
    void SetUpForNewGame();
    void DoPeriodicReview();
    // Each human's books move into the season file and his season restarts.
    void DoNewSeason();
    // The current human's scouts count the day.
    void DoScoutingDay(int nDays);
    // Each human's quarterly reports on his club.
    void DoQuarterlyUpdate(bool bFlag);
    // News 265 to every human whose club plays in the country.
    void TellOfNewSeason(const CCountryDatabase& country) const;
    // The humans' clubs were taken over before their stands stood: their
    // ticket prices and match-day stock follow the grounds built since.
    void SetUpTicketTables();
    // The season's price rise of each match-day row, 2-10 %, drawn whether
    // or not a human is there to take them, so that the world's draws stay
    // in step.
    using PRICERISES = std::array<int, TICKET_ROWS>;
    static PRICERISES DrawPriceRises();
    // Suppliers charge more each season: a human's match-day rows rise, cost
    // and price alike, so that his margin stays.
    void RaiseMatchdayPrices(const PRICERISES& rises);
    // Each human's next fixture moves on.
    void UpdateNextFixtures();
    // Each human's projected finance file is written again.
    void WriteProjectedFinance() const;

private:
    // Sets m_bHasHumans from the slots; called after every change of a slot.
    void NoteSlots();
    CSaveGame* FindSaveGameForClub(const CClubDatabase* pClub) const override;

    CDatabaseHandler& m_Handler;
    CSaveGame* m_pSlots[HUMAN_SLOTS] = {};
    uint8_t m_byCurrent = 0;
    uint8_t m_byMatchType = MATCHTYPE_QUICK_RESULTS;
};
