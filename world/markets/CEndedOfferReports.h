#pragma once
// The buy and loan offers of a human's club that have ended: a dated report
// of each for his transfer screens, and the offer itself, kept until its
// report is two weeks old. The human's record holds the four lists (they
// are saved with it); this works on them.
#include <cstdint>

#include "common/CXList.h"

class CBuyOfferDatabase;
class CLoanOfferDatabase;

class CEndedOfferReports {
public:
    CEndedOfferReports(CXList& transferReports, CXList& buyOffers, CXList& loanReports, CXList& loanOffers)
        : m_TransferReports(transferReports), m_BuyOffers(buyOffers), m_LoanReports(loanReports),
          m_LoanOffers(loanOffers)
    {
    }

    // An ended offer: a report of it (age 0) and the offer itself, which the
    // lists then own.
    void TakeBuyOffer(CBuyOfferDatabase* pOffer);
    void TakeLoanOffer(CLoanOfferDatabase* pOffer);
    // Reports grow older by the days; one older than two weeks is dropped
    // with its offer.
    void AgeTransferReports(int nDays);
    void AgeLoanReports(int nDays);
    // Age in days of a report block.
    static int GetTransferReportAge(const uint8_t* pReport);
    static int GetLoanReportAge(const uint8_t* pReport);

private:
    CXList& m_TransferReports;  // 132-byte blocks
    CXList& m_BuyOffers;        // CBuyOfferDatabase
    CXList& m_LoanReports;      // 36-byte blocks
    CXList& m_LoanOffers;       // CLoanOfferDatabase
};
