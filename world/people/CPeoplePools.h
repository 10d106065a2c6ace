#pragma once
// The people without a club: the pool of unemployed managers, the pool of
// staff looking for work, the counts of the youth pool and the free players
// of every country. Managers are appointed from the pool and sacked into it,
// a club's vacancies are reviewed monthly, staff are hired and sacked, and
// each pool is topped up so that it never runs dry. The pools hold
// identifiers; the people are found through the identifier tables.
#include "common/CXList.h"
#include "common/Identifiers.h"

#include <cstdint>

class CDatabaseHandler;
class CClubDatabase;
class CManagerDatabase;
class CPlayerDatabase;
class CSaveGame;
class CStaffDatabase;
class CYouthDatabase;

class CPeoplePools {
public:
    explicit CPeoplePools(CDatabaseHandler& handler) : m_Handler(handler) {}
    CPeoplePools(const CPeoplePools&) = delete;
    CPeoplePools& operator=(const CPeoplePools&) = delete;

    static constexpr int kManagerPoolSize = 50;
    static constexpr int kYouthPoolPerPosition = 30;
    // HireStaff's answers.
    static constexpr int kStaffHired = 0;
    static constexpr int kStaffNotHired = 2;

    // ---- managers ----
    // State MANAGERSTATE_EMPLOYED or MANAGERSTATE_POOL (counted in the pool,
    // not yet listed there); raises the next identifier.
    void RegisterManager(CManagerDatabase* pManager, uint8_t byState);
    // A manager joins the unemployed pool in MANAGERSTATE_POOL, and leaves it
    // for a club in MANAGERSTATE_EMPLOYED.
    void AddManagerToFreePool(ID_MANAGER idManager);
    void RemoveManagerFromFreePool(ID_MANAGER idManager);
    // A pool manager read from the world file joins the pool's list (he was
    // counted when he registered).
    void ListPoolManager(ID_MANAGER idManager);
    const CXList& GetUnemployedManagers() const { return m_lstUnemployedManagers; }
    int GetPoolManagerCount() const { return m_wPoolManagers; }
    // The manager leaves his club for the pool, and the club's post goes on
    // the job market the same day.
    void SackManager(ID_MANAGER idManager, bool bRecord);
    void DoJoinManagerToClub(ID_MANAGER idManager, CClubDatabase* pClub);
    // The manager of the pool, no human's and new to the club, whose mean
    // rating is nearest the club's (the first such in pool order); null when
    // there is none.
    CManagerDatabase* PickNearestPoolManager(const CClubDatabase* pClub) const;
    // The first man of the pool, in pool order, who is no human's, never
    // managed the club, whose mean rating lies within 10 of the club's
    // (widened by as much as the sights lie below it) and who would take the
    // job at the club's sights.
    CManagerDatabase* PickPoolManager(const CClubDatabase* pClub, int nSights) const;
    void TopUpManagerPool();
    // Managers of 66 or more retire to file, a computer club's own manager
    // too (the club then looks for another); a younger made-up man of the
    // pool is made up anew.
    void RetireOldManagers();
    // Monthly, for a computer club without a manager: the humans who would
    // suit it are told of the post (news 202). A post whose search runs is
    // left to it; else, unless a human was told or holds the club's offer,
    // the first fitting man of the pool is appointed, and a post left empty
    // is searched for.
    void FillManagerVacancy(CClubDatabase* pClub);
    void FillManagerVacancies();
    // News 202 to every human close to the club's rating, free to move, new
    // to the club and acceptable to it; gives the number told.
    int InviteHumansToApply(const CClubDatabase* pClub);
    // Monthly: a computer club whose board has lost patience sacks a manager
    // who is not new in the job; every vacancy then has its month's turn.
    void ReviewManagers();

    // ---- staff (kinds 0-5) ----
    // STAFFINFO_EMPLOYED or STAFFINFO_POOL (which also joins the pool list);
    // raises the next identifier.
    void RegisterStaff(CStaffDatabase* pStaff, uint32_t dwState);
    const CXList& GetStaffPool() const { return m_lstStaffPool; }
    int GetStaffPoolCount() const { return m_lstStaffPool.GetCount(); }
    int GetStaffPoolCount(int nKind) const;
    void AddStaffToPool(ID_STAFF idStaff);
    // Takes a staff member off the pool list for a club's employ
    // (STAFFINFO_EMPLOYED); false when he is not in the pool.
    bool TakeStaffFromPool(ID_STAFF idStaff);
    // The same, and the pool is topped up.
    bool RemoveStaffFromPool(ID_STAFF idStaff);
    // kStaffHired, or kStaffNotHired when he is not in the pool.
    int HireStaff(ID_STAFF idStaff, CClubDatabase* pClub);
    void SackStaff(ID_STAFF idStaff);
    // The next pool staff member of the kind from the cursor (0 = from the
    // pool's start), the cursor then after him; null at the pool's end.
    CStaffDatabase* FindNextStaffByType(uint8_t byKind, int& nCursor) const;
    // A staff member hired by one human's club: every other human's open
    // offer to him closes, with news.
    void CancelOtherHumanStaffOffers(ID_STAFF idStaff, const CSaveGame* pWinner);
    void TopUpStaffPool();
    // The monthly hook of the people of the pools does nothing; each is still
    // looked up (a retired one is reloaded) so that the order of work stays.
    void LookUpPoolPeople();

    // ---- youths (positions 0-3) ----
    // The youths without a club; the pool owns them.
    const CXList& GetYouths() const { return m_lstYouths; }
    int GetYouthCount() const { return m_nYouthCount; }
    // The pool takes the youth (a world file's, a new one).
    void AddYouth(CYouthDatabase* pYouth);
    // The same, unless he is in the pool already.
    void AddYouthToPool(CYouthDatabase* pYouth);
    // A youth let go by his club joins the pool unless it holds its fill of
    // his position, when he leaves the game.
    void ReleaseYouth(CYouthDatabase* pYouth);
    bool HireYouth(CYouthDatabase* pYouth, CClubDatabase* pClub);
    // As HireYouth, with a new youth of his position generated for the pool.
    bool HireYouthAndRegenerate(CYouthDatabase* pYouth, CClubDatabase* pClub);
    CYouthDatabase* GetFirstPoolYouth() const;
    void TopUpYouthPool();
    int GetYouthPoolCount(int nPosition) const;
    // The youths let go this season.
    int GetYouthReleaseCounter() const { return m_nYouthReleaseCounter; }
    void ResetYouthReleaseCounter() { m_nYouthReleaseCounter = 0; }

    // ---- free players ----
    // The best free player of the club's country in the position group
    // signs for the club on a free transfer, while the window is open (on
    // any day when bAnyDay: a man without a club may sign at any time); null
    // when none could be signed.
    CPlayerDatabase* SignFreePlayer(CClubDatabase* pClub, int nGroup, bool bAnyDay = false);
    // The season's turn for the free players: those at the end of their
    // careers are marked, every one starts the season, and the marked leave
    // for the retired file. Gives the number gone.
    int StartFreePlayersSeason();

    // A world about to be read has empty pools.
    void ResetCounts()
    {
        m_wPoolManagers = m_wPoolStaff = 0;
        m_nYouthCount = 0;
    }
    // Destroys the people of the pools and empties them; club members go
    // with their clubs.
    void FreePoolPeople();

private:
    CDatabaseHandler& m_Handler;
    CXList m_lstUnemployedManagers;  // identifiers
    CXList m_lstStaffPool;           // identifiers
    uint16_t m_wPoolManagers = 0;
    uint16_t m_wPoolStaff = 0;
    CXList m_lstYouths;
    int32_t m_nYouthCount = 0;
    int32_t m_nYouthReleaseCounter = 0;
};
