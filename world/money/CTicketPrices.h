#pragma once
// A human club's prices, worked on through a light handle made on the
// stack for each call: the 17 match-day rows (cost, price, stock, sales),
// the ticket prices of every stand and section, the season-ticket sale and
// the gate of a home match. The bytes stay in the human's record, laid out
// as they are saved.
#include "world/humans/CSaveGame.h"

#include <cstdint>

// The price and sold fields of every stand section, as a human's record keeps them.
using STANDPRICES = uint8_t[STAND_PRICE_ENTRIES][STAND_PRICE_BYTES];

class CTicketPrices {
public:
    explicit CTicketPrices(CSaveGame& human) : m_Human(human) {}
    // A handle on a human that is only read: only the const questions can
    // be asked of it.
    static const CTicketPrices Of(const CSaveGame& human) { return CTicketPrices(const_cast<CSaveGame&>(human)); }

    int32_t GetTicketField(int nRow, int nField) const;
    void SetTicketField(int nRow, int nField, int32_t nValue);
    uint16_t GetStandPrice(int nStand, int nSection, int nField) const;
    void SetStandPrice(int nStand, int nSection, int nField, uint16_t wValue);
    static int GetTicketType(int nKind);
    int GetStandardTicketPrices(int nStand, int nField) const;
    void SetStandTicketPrice(int nField, int nStand, int nSection, uint16_t wPrice, float fFactor);
    void SetStandPrices(float fFactor);
    void ApplyTicketPolicy();
    void KeepTicketPriceRatio();
    void SetStandardTicketPrices();
    // Reprices the 17 match-day rows by the product pricing delegation; by
    // hand (0) the prices stay as set.
    void ApplyProductPricing();
    // The club's own rows at their standard cost and price, its stock and
    // its stands at the standard prices: a club taken over starts so.
    void SetUpTicketTables();
    // A club taken over has no crowds to follow yet.
    void ClearAttendanceTrend() { m_Human.m_anAttendanceTrend[0] = m_Human.m_anAttendanceTrend[1] = 0; }
    // The crowd a home match of the kind on the day will draw against the
    // opponent (none: no neighbour), its receipts into pnReceipts when given:
    // the gate of GetMatchAttendance, nothing booked, with the club and its
    // prices as they stand and its fans' confidence walked on to the day
    // (CClubBooks::ProjectFanConfidence).
    int ProjectMatchGate(const CDate& day, int nKind, const CClubDatabase* pOpponent, int32_t* pnReceipts) const;
    // The receipts of a home match played with the fans as they are today.
    int32_t GetProjectedTicketIncome(int nKind, const CClubDatabase* pOpponent = nullptr) const;
    // The season tickets of every open stand; with the projection flag the
    // sold counts are worked out on a copy and left as they were.
    int32_t ComputeSeasonTicketIncome(bool bProjection);
    // The income of the season-ticket sale; the counts sold per stand-price
    // entry go to pSold (32 entries) when given.
    int32_t SellSeasonTickets(uint16_t* pSold) const;
    void UpdateAttendanceTrend(int32_t nValue);
    // The gate of a home match of the club: attendance, receipts and what
    // each stand and section took; books the receipts by match kind.
    // pStands, when given, takes STAND_SIDES x STAND_SECTIONS entries.
    int GetMatchAttendance(CClubDatabase* pOpponent, int nKind, int32_t* pnReceipts, STANDATTENDANCE* pStands);

private:
    static CDatabaseHandler* Root() { return CSaveGame::m_pDatabaseHandler; }
    // The factor the ticket policy prices the stands at before each home
    // match with the fans' confidence given; false when the prices are left
    // as set.
    bool GetTicketPolicyFactor(int nFanConfidence, float& fFactor) const;
    // Every stand section at its standard prices times the factor, sold
    // counts cleared.
    void PriceStands(STANDPRICES& prices, float fFactor) const;
    // The crowd of a home match at these prices with the fans' confidence
    // given, stand by stand into pStands when given, and its receipts.
    int64_t WorkOutGate(const STANDPRICES& prices, int nFanConfidence, const CClubDatabase* pOpponent, int nKind,
                        STANDATTENDANCE* pStands, int64_t& nReceipts) const;
    // The gate at the prices a match will be played at (a policy's set on
    // the day) with the fans' confidence given, nothing booked.
    int GateAtConfidence(int nFanConfidence, int nKind, const CClubDatabase* pOpponent, int32_t* pnReceipts) const;

    CSaveGame& m_Human;
};
