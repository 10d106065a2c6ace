// The ended offers of a human's club: a dated report of each for his
// transfer screens, and the offer kept for him.
#include "world/markets/CEndedOfferReports.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/CBinaryFile.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"

namespace {

constexpr size_t kTransferReportBytes = 132;
constexpr size_t kLoanReportBytes = 36;
// Where a report keeps its age: an i32 over the copied offer's day count and
// status in a transfer report, the spare byte of a loan report.
constexpr size_t kTransferReportAgeAt = 124;
constexpr size_t kLoanReportAgeAt = 31;
constexpr int kReportLifeDays = 14;

template <typename Offer>
uint8_t* CopyOffer(const Offer& offer, size_t nBytes)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    offer.Save(writer);
    bytes.resize(nBytes, 0);
    auto* p = new uint8_t[nBytes];
    std::memcpy(p, bytes.data(), nBytes);
    return p;
}

int32_t ReadI32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteI32(uint8_t* p, int32_t n)
{
    const auto u = static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Where a report holds the offer's identifier.
constexpr size_t kTransferReportIdAt = 96;
constexpr size_t kLoanReportIdAt = 0;

// Adds the days to every report of the list and drops the stale ones with
// the offers they report, so that the kept offers do not pile up.
template <typename Offer, typename Age, typename SetAge>
void AgeReports(CXList& reports, CXList& offers, size_t nIdAt, int nDays, Age age, SetAge setAge)
{
    LPXLISTNODE pNode = reports.GetHead();
    while (pNode) {
        LPXLISTNODE pNext = pNode->pNext;
        auto* p = static_cast<uint8_t*>(pNode->pData);
        const int nAge = age(p) + std::max(0, nDays);
        if (nAge > kReportLifeDays) {
            const auto dwOfferID = static_cast<uint32_t>(ReadI32(p + nIdAt));
            if (Offer* pOffer = offers.FindItem<Offer>([&](const Offer* o) { return o->GetOfferID() == dwOfferID; })) {
                offers.Remove(offers.Find(pOffer));
                delete pOffer;
            }
            reports.Remove(pNode);
            delete[] p;
        } else {
            setAge(p, nAge);
        }
        pNode = pNext;
    }
}

}  // namespace

int CEndedOfferReports::GetTransferReportAge(const uint8_t* pReport)
{
    return pReport ? ReadI32(pReport + kTransferReportAgeAt) : 0;
}

int CEndedOfferReports::GetLoanReportAge(const uint8_t* pReport)
{
    return pReport ? pReport[kLoanReportAgeAt] : 0;
}

void CEndedOfferReports::TakeBuyOffer(CBuyOfferDatabase* pOffer)
{
    if (!pOffer)
        return;
    uint8_t* pReport = CopyOffer(*pOffer, kTransferReportBytes);
    WriteI32(pReport + kTransferReportAgeAt, 0);
    m_TransferReports.AddTail(pReport);
    m_BuyOffers.AddTail(pOffer);
}

void CEndedOfferReports::TakeLoanOffer(CLoanOfferDatabase* pOffer)
{
    if (!pOffer)
        return;
    uint8_t* pReport = CopyOffer(*pOffer, kLoanReportBytes);
    pReport[kLoanReportAgeAt] = 0;
    m_LoanReports.AddTail(pReport);
    m_LoanOffers.AddTail(pOffer);
}

void CEndedOfferReports::AgeTransferReports(int nDays)
{
    AgeReports<CBuyOfferDatabase>(m_TransferReports, m_BuyOffers, kTransferReportIdAt, nDays, GetTransferReportAge,
                                  [](uint8_t* p, int nAge) { WriteI32(p + kTransferReportAgeAt, nAge); });
}

void CEndedOfferReports::AgeLoanReports(int nDays)
{
    AgeReports<CLoanOfferDatabase>(m_LoanReports, m_LoanOffers, kLoanReportIdAt, nDays, GetLoanReportAge,
                                   [](uint8_t* p, int nAge) { p[kLoanReportAgeAt] = static_cast<uint8_t>(nAge); });
}
