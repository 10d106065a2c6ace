#pragma once
// What a squad player's contract and transfer terms make due at a club's
// monthly finance run besides his wage: allowances, bonuses, the insurance
// premiums, a signing-on fee, a long contract's loyalty payment, and to his
// former club the instalments and
// the amounts its conditions tie to his matches. A light handle on the club,
// made on the stack for each call.
#include "world/money/CClubBooks.h"

struct PLAYERCONTRACT;

class CContractClauses {
public:
    using EXPENSERUN = CClubBooks::EXPENSERUN;

    explicit CContractClauses(CClubDatabase& club) : m_Club(club) {}

    void PayContractClauses(CPlayerDatabase& player);
    void PayContractClauses(CPlayerDatabase& player, EXPENSERUN& run);
    // A club that lets him go before his fee is paid off pays the rest now.
    void PayOutstandingInstalments(CPlayerDatabase& player);
    CClubDatabase* FindFormerClub(const CPlayerDatabase& player) const;
    // The loyalty payment due today on the contract: a month's wage for each
    // year beyond three of a longer contract, in its last month, once; else 0.
    static int32_t LoyaltyDue(const PLAYERCONTRACT& contract, const CDate& today);
    // Books a payment to the club a player came from, and its receipt there.
    void PayFormerClub(CClubDatabase* pFormer, ID_CLUB idFormer, int nCategory, int32_t nAmount, uint32_t idPlayer);

private:
    static CDatabaseHandler* Root() { return CClubDatabase::m_pDatabaseHandler; }

    CClubDatabase& m_Club;
};
