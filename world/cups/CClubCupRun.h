#pragma once
// What the cups do to one club: its bonuses for a won final, its fans,
// board and cup status after a won or lost tie, and the payment for a paid
// tie of a domestic round. Made on the spot round the club's record.
#include "common/Identifiers.h"

#include <cstdint>

class CClubDatabase;
struct CUP;

class CClubCupRun {
public:
    explicit CClubCupRun(CClubDatabase& club) : m_Club(club) {}

    // The squad's and the manager's bonuses for a won cup final, European
    // or domestic.
    void PayCupFinalBonuses(bool bEuropean);
    // A cup tie won or lost in the round: fans, board and the cup status of
    // that cup; bFinal spares the beaten finalist the news of his exit.
    void OnCupTieWon(CUP_NUMBER byCup, int nRound);
    void OnCupTieLost(CUP_NUMBER byCup, int nRound, bool bFinal);
    // The club's status in the cup: the round reached and its stage.
    void SetCupStatus(CUP_NUMBER byCup, int nRound, int nStage);
    // The same by the club's cup slot (0-6); the manager's career entry for
    // this club keeps the pair too. A slot out of range changes nothing.
    void SetCupSlotStatus(int nSlot, int nRound, int nStage);
    // Category 57 for a paid tie of a domestic cup round.
    void AddCupRoundPayment(const CUP* pCup);

private:
    CClubDatabase& m_Club;
};
