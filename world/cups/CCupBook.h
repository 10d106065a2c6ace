#pragma once
// The root's cups: its list of cup and friendly fixtures (the European ties
// and every friendly), the one European competitions object, and the cup
// look-ups and round helpers the draws, the match days and the season turn
// share. The root owns one and reaches the countries through its handler.
#include "common/CDate.h"
#include "common/CXList.h"
#include "common/Identifiers.h"

#include <functional>
#include <memory>
#include <vector>

class CBinaryWriter;
class CDatabaseHandler;
class CClubDatabase;
class CCountryDatabase;
class CCupFixturesDatabase;
class CEuropeanCupDatabase;
class CRefereeDatabase;
struct CUP;
struct CUPEXTRA;
struct CUPTIE;
struct ITEMCUPMATCHRULES;
struct ITEMCUPROUNDINFORMATION;
struct ITEMCUPSTRUCTUREINFORMATION;

class CCupBook {
public:
    // Plays a cup fixture through the quick result engine and records its
    // result; false when a club is missing.
    using FixturePlayer = std::function<bool(CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                                             const ITEMCUPMATCHRULES* pRoundRules, CBinaryWriter* pHistory)>;
    // Takes a called-off friendly out of the book and frees it.
    using FriendlyCanceller = std::function<void(CCupFixturesDatabase* pFriendly)>;

    // Makes the European competitions object with its definitions.
    explicit CCupBook(CDatabaseHandler& handler);
    ~CCupBook();
    CCupBook(const CCupBook&) = delete;
    CCupBook& operator=(const CCupBook&) = delete;

    // The one European competitions object, made with the root.
    CEuropeanCupDatabase* GetEuropeanCups() const { return m_pEuropeanCups.get(); }
    // The root's cup and friendly fixtures, kept in date order.
    const CXList& GetFixtures() const { return m_lstFixtures; }
    CXList& GetFixtures() { return m_lstFixtures; }
    // The match records and the friendly book come later in the world: the
    // root hands in how they play a fixture and call off a friendly.
    void SetFixturePlayer(FixturePlayer play) { m_PlayFixture = std::move(play); }
    void SetFriendlyCanceller(FriendlyCanceller cancel) { m_CancelFriendly = std::move(cancel); }
    bool PlayFixture(CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                     const ITEMCUPMATCHRULES* pRoundRules, CBinaryWriter* pHistory) const
    {
        return m_PlayFixture && m_PlayFixture(pFixture, pHome, pAway, pRoundRules, pHistory);
    }
    // Frees every fixture of the list (referees' European assignments must
    // be cleared first).
    void FreeCupFixtures();
    // The club's cup or friendly fixture on the date (its country's list,
    // then the root's); null when it has none.
    CCupFixturesDatabase* FindCupFixtureOnDate(ID_CLUB idClub, const CDate& date) const;

    // The club by identifier: the club table, else a walk over the countries
    // (the table is rebuilt only after a load).
    CClubDatabase* FindClub(ID_CLUB idClub) const;
    // The country that makes the European draws: the first, else the head
    // of the list; null without countries.
    CCountryDatabase* GetEuropeanDrawCountry() const;

    // The definition the cup was installed from; null for none.
    const ITEMCUPSTRUCTUREINFORMATION* GetCupDefinition(const CUP* pCup) const;
    // Whether the cup's definition ties a player who has played in it to
    // his club for the season.
    bool AppliesCupTiedRule(const CUP* pCup) const;
    // The match rules of the cup's current round, none when it has none.
    const ITEMCUPMATCHRULES* GetCupRoundRules(const CUP* pCup) const;
    // The cup of the club's next cup fixture from today of the match kind
    // (MATCHKIND_*: its country's cups or the European ones), none without
    // one or for a league match or a friendly.
    const CUP* GetNextCupForClub(const CClubDatabase* pClub, int nMatchKind) const;

    // Whether the current round has played fixtures not yet settled.
    bool CupRoundNeedsSettling(const CUP* pCup, CCountryDatabase* pCountry) const;
    // The whole step after a knock-out round: settle, advance, enter, draw.
    void SettleAndDrawCupRound(uint8_t byKind, CCountryDatabase* pCountry);
    // Whether a level tie of the cup's current round is played again: the
    // rule of the round after it asks for replays and the cup keeps them.
    bool IsReplayRound(const CUP* pCup) const;
    // The next free replay record of the cup for the tie, or null when the
    // cup keeps none.
    static CUPEXTRA* TakeCupReplayRecord(CUP* pCup, const CUPTIE& tie);
    // A league fixture of the club within a day of the date moves elsewhere;
    // a friendly of the club on the date is called off (a human manager is
    // told).
    void ClearClubDateForCup(ID_CLUB idClub, const CDate& date);
    // A free referee for the date: neutral to both clubs when bNeutral;
    // null when none is free.
    CRefereeDatabase* ChooseCupReferee(const CDate& date, ID_CLUB idHome, ID_CLUB idAway, bool bNeutral,
                                       const CCountryDatabase* pOnly) const;

    // The cup shown at a competition index: 0-3 the country's domestic
    // kinds 0, 1, 3, 5; 4-6 the European kinds 0, 1, 3; null otherwise.
    CUP* GetCupByCompetitionIndex(int nIndex, const CCountryDatabase* pCountry) const;
    // The cup of that kind: pCountry's domestic one, the European one
    // without a country; null when there is none.
    CUP* GetCupOfKind(int nKind, const CCountryDatabase* pCountry) const;
    // The first round from the cup's present one whose first match is after
    // the date (with bRoundBefore the round before it); the cup's own round
    // when none is.
    int GetCurrentCupRound(const CDate& date, const CUP* pCup, bool bRoundBefore) const;
    // The group match days of the European cup played before the reference
    // round (with bIncludeToday, today's too).
    int GetCupRoundsPlayed(const ITEMCUPROUNDINFORMATION* pReference, const ITEMCUPSTRUCTUREINFORMATION* pDefinition,
                           bool bIncludeToday) const;
    // Entry nIndex of the per-country cup table of the country with that
    // identifier; null for a country without a row or an index beyond it.
    const ITEMCUPSTRUCTUREINFORMATION* GetCountryCupEntry(int nIndex, ID_COUNTRY idCountry) const;

    // New game: European places, domestic cups and byes, European cups.
    void InstallNewGameCups();
    // After a load: the referees of the cup and friendly fixtures.
    void SetupFixturePointers();
    // Season change of every country's cups; the European places go by the
    // finished first-division tables, one per country in list order.
    void StartCupSeason(const std::vector<std::vector<ID_CLUB>>& finishedTables);

private:
    CDatabaseHandler& m_Handler;
    CXList m_lstFixtures;  // CCupFixturesDatabase
    std::unique_ptr<CEuropeanCupDatabase> m_pEuropeanCups;
    FixturePlayer m_PlayFixture;
    FriendlyCanceller m_CancelFriendly;
};
