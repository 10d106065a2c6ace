/*
 * Writes played matches as comma-separated lines and keeps running counts of matches and goals.
 * open() starts a partial file, each addPlayedUpTo() call takes the matches dated after the
 * previous call's day up to the given one, and close() gives the file its final name. The counts
 * also run when no file is open.
 */
#include "tools/worldtool/ResultsLog.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "platform/FileEvents.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tools {

// A file still open here was never finished with close(), so its partial is thrown away and the
// final name stays untouched.
ResultsLog::~ResultsLog()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        std::error_code error;
        fs::remove(m_partial, error);
    }
}

bool ResultsLog::open(const fs::path& file)
{
    m_file = file;
    m_partial = file.string() + ".partial";
    m_pFile = std::fopen(m_partial.c_str(), "w");
    if (m_pFile)
        std::fputs("date,competition,home,away,home_goals,away_goals\n", m_pFile);
    return m_pFile != nullptr;
}

// Fields without commas, quotes or line breaks pass unchanged. Inside quotes a quote is doubled,
// so A "B" becomes "A ""B""".
std::string ResultsLog::quote(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string ResultsLog::competitionName(const CDatabaseHandler& handler, uint8_t byCupNumber)
{
    if (byCupNumber == CUP_NUMBER_NONE)
        return "friendly";
    const int nCountry = GetCupNumberCountry(byCupNumber);
    const int nKind = GetCupNumberKind(byCupNumber);
    // Country 0 stands for the European cups; a number without a country in the database still
    // gets a readable name, such as "country 12".
    std::string owner = CUP_OWNER_EUROPEAN;
    if (nCountry != 0) {
        const CCountryDatabase* pCountry = handler.GetCountryFromID(static_cast<ID_COUNTRY>(nCountry));
        owner = pCountry ? pCountry->GetName() : "country " + std::to_string(nCountry);
    }
    // European kind 1 is the first European cup, kind 0 the second. At home
    // kind 0 is the country's only cup, except where a kind-1 cup stands
    // beside it: that one is the country's cup and kind 0 its league cup.
    const bool bTwoCups = nCountry != 0 && GetCupStructureRecord(CUP_KIND_1, owner.c_str()) != nullptr;
    switch (nKind) {
    case CUP_KIND_0:
        return owner + (nCountry == 0 ? " second cup" : (bTwoCups ? " league cup" : " cup"));
    case CUP_KIND_1:
        return owner + " cup";
    case CUP_KIND_SUPER:
        return owner + " super cup";
    case CUP_KIND_5:
        return owner + " lower-division cup";
    default:
        return owner + " cup " + std::to_string(nKind);
    }
}

void ResultsLog::add(const CDatabaseHandler& handler, const CDate& date, const std::string& competition,
                     uint16_t wHome, uint16_t wAway, int nHomeGoals, int nAwayGoals)
{
    ++m_nMatches;
    m_nGoals += nHomeGoals + nAwayGoals;
    if (!m_pFile)
        return;
    auto clubName = [&handler](uint16_t wClub) {
        const CClubDatabase* pClub = handler.GetClubFromID(wClub);
        return quote(pClub ? pClub->GetName() : "club " + std::to_string(wClub));
    };
    std::fprintf(m_pFile, "%04d-%02d-%02d,%s,%s,%s,%d,%d\n", date.GetYear(), date.GetMonth(), date.GetDay(),
                 quote(competition).c_str(), clubName(wHome).c_str(), clubName(wAway).c_str(), nHomeGoals,
                 nAwayGoals);
}

void ResultsLog::addPlayedUpTo(const CDatabaseHandler& handler, const CDate& today)
{
    // Open at the start and closed at the end, so calling twice with the same day adds nothing the
    // second time.
    auto due = [this, &today](const CDate& date) { return date > m_lastDate && date <= today; };
    // Cup lists are walked in full, as no date order is relied on here.
    auto addCupFixtures = [&](const CXList& fixtures) {
        for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->IsPlayed() && due(p->GetDate()))
                add(handler, p->GetDate(), competitionName(handler, p->GetCupNumber()), p->GetHomeClubID(),
                      p->GetAwayClubID(), p->GetHomeGoals(), p->GetAwayGoals());
    };
    // A division keeps its fixtures in date order (its match day walks them
    // so too): the walk starts where its match day would for the first day
    // not yet taken and stops after today.
    const auto firstDue = [this](const CDivisionDatabase& division) {
        return m_lastDate.IsValid() ? division.FirstFixtureNodeFrom(CDate(m_lastDate.GetValue(), 1))
                                    : division.m_lstFixtures.GetHead();
    };
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (LPXLISTNODE pNode = firstDue(*pDivision); pNode; pNode = pNode->pNext) {
                const auto* p = static_cast<const CDivisionFixturesDatabase*>(pNode->pData);
                // The date order puts every later fixture after today too, so the rest of the
                // division is skipped.
                if (p->GetDate() > today)
                    break;
                if (p->IsPlayed() && due(p->GetDate()))
                    add(handler, p->GetDate(), "league", p->GetHomeClubID(), p->GetAwayClubID(),
                          p->GetHomeGoals(), p->GetAwayGoals());
            }
        addCupFixtures(pCountry->GetCupFixtures());
    }
    addCupFixtures(handler.GetCupFixtures());
    // From here on no match dated today or earlier is taken, even if it is played later, so the
    // day's matches must be finished before the call.
    m_lastDate = today;
}

bool ResultsLog::close()
{
    if (!m_pFile)
        return false;
    // On the disk before its name is, as every whole file the programs write.
    bool bWritten = std::ferror(m_pFile) == 0 && plat::flushToDisk(m_pFile, m_partial);
    // Closing can still fail on the last write, and that counts as a failed file too.
    if (std::fclose(m_pFile) != 0)
        bWritten = false;
    // Keeps the destructor from closing the file again.
    m_pFile = nullptr;
    std::error_code error;
    if (bWritten)
        fs::rename(m_partial, m_file, error);
    // Either failure drops the partial and leaves any earlier file of the final name as it was.
    if (!bWritten || error) {
        fs::remove(m_partial, error);
        return false;
    }
    return true;
}

}  // namespace tools
