/*
 * Lists the matches behind one figure of a player, club or referee, with date, clubs, result,
 * score and crowd. Show settles the type, the mask of match kinds and the season, builds the rows
 * and opens the popup only if there are some, so the person, club, referee and reference date have
 * to be set before it is called. BuildRows takes the rows from the division's fixtures or from the
 * match records, depending on the type. Once open, the popup draws its title and fills its list
 * from the stored rows, and each list row carries its match ID for stepping and double clicks.
 */
#include "popups/CPopupGeneralMatchDetails.h"

#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/matches/MatchHistory.h"
#include "platform/DeviceContext.h"
#include "world/matches/CClub.h"
#include "world/people/CRefereeDatabase.h"
#include "world/matches/CMatchRecordBook.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int kTitleSet = 113;
constexpr int kWordSet = 114;
// The word that stands before the reference date in the title of a running season.
constexpr int kUpToItem = 5;
constexpr int kRowHeight = 16;
constexpr int kListTop = 70;
constexpr int kListBottom = 246;
constexpr COLORREF kTitleColour = plat::RGB(255, 253, 173);
constexpr size_t kFormMatches = 6;

// The title of each type: an item of the popup captions.
constexpr int kTitleItems[CPopupGeneralMatchDetails::TYPE_COUNT] = {
    0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 11, 12, 11, 12, 9, 14, 15};

// The last entry is only the end marker. The code therefore takes the entry before it as the last
// column and its right edge, 424, as the width of the list, so a new column has to go in before
// the marker.
const LISTCOLUMN kColumns[] = {
    // Room for a whole date in the list's font, taken from the club names.
    {.nLeft = 0, .nRight = 62, .nTextMargin = 8, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DATE},
    {.nLeft = 62, .nRight = 163, .wHeaderID = TXT_HOME},
    {.nLeft = 163, .nRight = 264, .wHeaderID = TXT_AWAY},
    // Room for the longest word of a lost match ("Persa", "Perd.").
    {.nLeft = 264, .nRight = 306, .wHeaderID = TXT_RESULT},
    {.nLeft = 306, .nRight = 352, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_SCORE},
    {.nLeft = 352, .nRight = 424, .nTextMargin = 24, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_CROWD},
    LISTCOLUMN_END_ROW,
};

// The small picture of a match kind beside the away club: none for the league.
const char* const kKindIcons[] = {nullptr, "icnPOff.bmp", "icnCupS.bmp", "icnFrien.bmp"};

// Prefers the short name and falls back on the full one when the short name is empty. A missing
// club gives an empty text, which the %s in FillList can print.
const char* ListName(const CClubDatabase* pClub)
{
    if (!pClub)
        return "";
    return pClub->GetShortName()[0] ? pClub->GetShortName() : pClub->GetName();
}

bool IsSide(const MATCHHISTORYHEADER& header, ID_CLUB idClub)
{
    // An ID of 0 stands for no club and must not match a header that holds 0 for a side.
    return idClub != 0 && (header.wHomeClub == idClub || header.wAwayClub == idClub);
}

int CountEvents(const std::vector<MATCHEVENT>& events, int nKind)
{
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [nKind](const MATCHEVENT& e) { return e.byKind == nKind; }));
}

// The plain score of the club's side, with the word for its result.
void OwnScore(CPopupGeneralMatchDetails::ROW& row, int nOwn, int nOther)
{
    // The callers pass the listed club's goals first: an away club that won 1-2 comes in as 2 and
    // 1. The text is copied into the row because the buffer ends with this function.
    char szScore[32];
    row.word = FormatScore(szScore, sizeof(szScore), nOwn, nOther);
    row.score = szScore;
}

}  // namespace

CPopupGeneralMatchDetails::CPopupGeneralMatchDetails()
{
    m_wScreenID = kScreenID;
    SetPopupRect(252, 175, 456, 300);
}

CXListBox* CPopupGeneralMatchDetails::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

bool CPopupGeneralMatchDetails::Show(int nType, uint32_t dwMask, uint8_t bySeason)
{
    m_nType = nType;
    // Each of the low eight bits stands for one match kind, tested in HistoryRows: a mask of 5
    // lets kinds 0 and 2 through.
    m_byMask = static_cast<uint8_t>(dwMask & 0xFF);
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CClubDatabase* pClub = pDatabase ? pDatabase->GetClubFromID(m_idClub) : nullptr;
    const CCountryDatabase* pCountry = pClub ? pClub->GetCountry() : nullptr;
    // Seasons are numbered from 1999, so a season that starts in 2001 is number 2. The -1 for an
    // unknown country can't equal any bySeason, which is unsigned.
    const int nRunning = pCountry ? pCountry->GetSeasonStartDate().GetYear() - 1999 : -1;
    // Types after the club results are always treated as the running season, whatever season was
    // passed, because their sources hold no other.
    m_bLive = bySeason == kRunningSeason || bySeason == nRunning || nType > TYPE_CLUB_AWAY_WON + 4;
    // The running season is stored as kRunningSeason even when it was asked for by its number.
    m_bySeason = m_bLive ? kRunningSeason : bySeason;
    // Built before opening, so that an empty list is never shown and the caller learns of it from
    // the false result.
    m_Rows = BuildRows();
    if (m_Rows.empty()) {
        DebugLog(2, "[CPopupGeneralMatchDetails::Show] Type %d lists no match: not opened", nType);
        return false;
    }
    return Open();
}

// Picks the source by ranges of the type, so it depends on the order of the enum: club results
// first, then the two form types, then everything that is read from the match records. Without a
// loaded world or with an unknown type the result is empty, and only the unknown type is logged.
std::vector<CPopupGeneralMatchDetails::ROW> CPopupGeneralMatchDetails::BuildRows() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase || m_nType < 0 || m_nType >= TYPE_COUNT) {
        if (m_nType < 0 || m_nType >= TYPE_COUNT)
            DebugLog(1, "General Details : Unknown Title Type %d", m_nType);
        return {};
    }
    const CClubDatabase* pClub = pDatabase->GetClubFromID(m_idClub);
    std::vector<ROW> rows;
    if (m_nType <= TYPE_CLUB_AWAY_WON + 4)
        rows = pClub ? ClubResults(*pDatabase, *pClub) : std::vector<ROW>();
    else if (m_nType <= TYPE_AWAY_FORM)
        rows = pClub ? ClubForm(*pClub) : std::vector<ROW>();
    else
        rows = HistoryRows(*pDatabase);
    // The crowd of the running season's league matches is their records'.
    if (m_nType <= TYPE_AWAY_FORM && m_bLive && !rows.empty()) {
        // The map points into rows, so rows must not grow or be reordered until the walk over the
        // records is done. That is why the sort comes after it.
        std::map<uint32_t, ROW*> byMatch;
        for (ROW& row : rows)
            byMatch[row.dwMatchID] = &row;
        pDatabase->MatchRecords().ForEachMatchRecord(
            [&byMatch](const MATCHHISTORYHEADER& header, const MATCHRECORDBODY&) {
                if (const auto it = byMatch.find(header.dwMatchID); it != byMatch.end()) {
                    it->second->bAttendance = true;
                    it->second->dwAttendance = header.dwAttendance;
                }
                return true;
            });
    }
    // Oldest match first, and matches of the same day keep the order their source gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const ROW& a, const ROW& b) { return a.date < b.date; });
    return rows;
}

// Goes through the fixtures of the club's division and keeps the played ones that involve the
// club, are on the ground the type asks for and have the outcome it asks for. The running season
// comes from the fixtures in memory, an earlier one from the stored schedule.
std::vector<CPopupGeneralMatchDetails::ROW> CPopupGeneralMatchDetails::ClubResults(CDatabaseHandler& /*database*/,
                                                                                 const CClubDatabase& club) const
{
    std::vector<ROW> rows;
    const CDivisionDatabase* pDivision = club.m_pDivision;
    if (!pDivision)
        return rows;
    // Holds copies, so that fixtures from memory and from the stored schedule can go through the
    // same loop.
    std::vector<CDivisionFixturesDatabase> fixtures;
    if (m_bLive) {
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            fixtures.push_back(*p);
    } else {
        // A finished season runs from its start month to the next season's.
        const CCountryDatabase* pCountry = club.GetCountry();
        // July is used when the country is not known.
        const int nMonth = pCountry ? pCountry->GetSeasonStartDate().GetMonth() : 7;
        // Season 3 with a start month of 7 asks for 1 July 2002 to 1 July 2003.
        fixtures = pDivision->ReadScheduleHistory(CDate(1999 + m_bySeason, nMonth, 1), CDate(2000 + m_bySeason, nMonth, 1));
    }
    // The kind of result each type lists: 1 won, 2 drawn, 3 lost, 4 scored,
    // 5 conceded, 6 not lost; home only, away only or both.
    const int nType = m_nType;
    // Brings the three groups of types down to one measure: type 3 stays 3, type 9 gives 9 - 6 = 3
    // and type 14 gives 14 - 11 = 3, all of them lost matches. Measure 6 exists only in the first
    // group, since the second ends at 11 - 6 = 5.
    const int nMeasure = nType <= 6 ? nType : nType <= 11 ? nType - 6 : nType - 11;
    const bool bHomeOnly = nType >= TYPE_CLUB_HOME_WON && nType < TYPE_CLUB_AWAY_WON;
    // Needs no upper limit, because BuildRows sends no type above TYPE_CLUB_AWAY_WON + 4 here.
    const bool bAwayOnly = nType >= TYPE_CLUB_AWAY_WON;
    for (const CDivisionFixturesDatabase& fixture : fixtures) {
        if (!fixture.IsPlayed() || !fixture.IsClubInvolved(club.m_wClubId))
            continue;
        // Leaves out matches after the reference date but keeps those on the day itself. An
        // invalid date sets no limit, and an earlier season is listed whole.
        if (m_bLive && m_ReferenceDate.IsValid() && m_ReferenceDate < fixture.GetDate())
            continue;
        const bool bHome = fixture.GetHomeClubID() == club.m_wClubId;
        if ((bHomeOnly && !bHome) || (bAwayOnly && bHome))
            continue;
        // From here on the goals are seen from the club's side: an away club in a match that ended
        // 0-2 has 2 of its own and 0 against.
        const int nOwn = bHome ? fixture.GetHomeGoals() : fixture.GetAwayGoals();
        const int nOther = bHome ? fixture.GetAwayGoals() : fixture.GetHomeGoals();
        bool bListed = true;
        // The measures overlap: a 1-3 defeat is listed under 3, 4 and 5. Measure 0 takes the
        // default branch, so every match that got this far is listed.
        switch (nMeasure) {
        case 1: bListed = nOwn > nOther; break;
        case 2: bListed = nOwn == nOther; break;
        case 3: bListed = nOwn < nOther; break;
        case 4: bListed = nOwn > 0; break;
        case 5: bListed = nOther > 0; break;
        case 6: bListed = nOwn >= nOther; break;
        default: break;
        }
        if (!bListed)
            continue;
        ROW row;
        row.dwMatchID = fixture.GetFixtureID();
        row.date = fixture.GetDate();
        row.idHome = fixture.GetHomeClubID();
        row.idAway = fixture.GetAwayClubID();
        OwnScore(row, nOwn, nOther);
        rows.push_back(row);
    }
    return rows;
}

// Collects the club's played matches before the reference date on one ground, home or away by the
// type, and keeps the latest six at most. Unlike ClubResults it leaves out the reference day
// itself.
std::vector<CPopupGeneralMatchDetails::ROW> CPopupGeneralMatchDetails::ClubForm(const CClubDatabase& club) const
{
    std::vector<ROW> rows;
    const CDivisionDatabase* pDivision = club.m_pDivision;
    if (!pDivision)
        return rows;
    // Only points at the division's own fixtures, which is enough because the rows copy what they
    // need before the method returns.
    std::vector<const CDivisionFixturesDatabase*> earlier;
    bool bMatchDate = false;
    for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        // Looks at every fixture of the division, so a match between two other clubs on that date
        // is enough.
        bMatchDate = bMatchDate || p->GetDate() == m_ReferenceDate;
        const bool bHome = p->GetHomeClubID() == club.m_wClubId;
        const bool bAway = p->GetAwayClubID() == club.m_wClubId;
        if (p->IsPlayed() && p->GetDate() < m_ReferenceDate &&
            ((m_nType == TYPE_HOME_FORM && bHome) || (m_nType == TYPE_AWAY_FORM && bAway)))
            earlier.push_back(p);
    }
    // A date without a match day of the division has no form to show.
    if (!bMatchDate)
        return rows;
    // Newest first, so that the cut to six below drops the oldest: of nine earlier matches the
    // three oldest go. BuildRows sorts the remaining ones by date again.
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const CDivisionFixturesDatabase* a, const CDivisionFixturesDatabase* b) {
                         return b->GetDate() < a->GetDate();
                     });
    for (size_t i = 0; i < std::min(earlier.size(), kFormMatches); ++i) {
        const CDivisionFixturesDatabase& fixture = *earlier[i];
        // The type alone tells the club's side, since only matches with the club on that side were
        // collected.
        const bool bHome = m_nType == TYPE_HOME_FORM;
        ROW row;
        row.dwMatchID = fixture.GetFixtureID();
        row.date = fixture.GetDate();
        row.idHome = fixture.GetHomeClubID();
        row.idAway = fixture.GetAwayClubID();
        OwnScore(row, bHome ? fixture.GetHomeGoals() : fixture.GetAwayGoals(),
                 bHome ? fixture.GetAwayGoals() : fixture.GetHomeGoals());
        rows.push_back(row);
    }
    return rows;
}

// Walks the match records and lets the type decide which of them are listed. Types about a
// player's events add a row for each event, so a player who scored twice has the match listed
// twice, while the other types add one row for a match at most. The club is needed for referees
// too, as its division limits which of their matches count.
std::vector<CPopupGeneralMatchDetails::ROW> CPopupGeneralMatchDetails::HistoryRows(CDatabaseHandler& database) const
{
    std::vector<ROW> rows;
    const CClubDatabase* pClub = database.GetClubFromID(m_idClub);
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : nullptr;
    // The dates of the league fixtures, by match.
    std::map<uint32_t, CDate> leagueDates;
    for (const CCountryDatabase* pCountry : database.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* p : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CDivisionFixturesDatabase* f : p->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                leagueDates[f->GetFixtureID()] = f->GetDate();
    const int nType = m_nType;
    const ID_CLUB idClub = m_idClub;
    // Turns one record into a row. bClubSide tells whether the result word may be that of the
    // listed club's side.
    auto addRow = [&](const MATCHHISTORYHEADER& header, bool bClubSide) {
        ROW row;
        row.dwMatchID = header.dwMatchID;
        row.idHome = header.wHomeClub;
        row.idAway = header.wAwayClub;
        row.bAttendance = true;
        row.dwAttendance = header.dwAttendance;
        row.byKind = header.byMatchKind;
        // The date is looked up by match ID, first among the league fixtures and then among the
        // cup ones. A match found in neither is still listed, and FillList leaves its date column
        // empty if the date is not valid.
        if (const auto it = leagueDates.find(header.dwMatchID); it != leagueDates.end())
            row.date = it->second;
        else if (const CCupFixturesDatabase* pCup = database.FindCupFixtureByMatchId(header.dwMatchID))
            row.date = pCup->GetDate();
        else
            DebugLog(1, "[CPopupGeneralMatchDetails::HistoryRows] Unknown Fixture %u.", header.dwMatchID);
        // These two types show the club's own goals first, as the club result lists do. For the
        // others the goals are handed over home side first.
        if (nType == TYPE_CLUB_BOOKINGS || nType == TYPE_CLUB_SENDINGS_OFF) {
            const bool bHome = header.wHomeClub == idClub;
            OwnScore(row, bHome ? header.byHomeGoals : header.byAwayGoals, bHome ? header.byAwayGoals : header.byHomeGoals);
        } else {
            // The word for the listed club's side, the home side's for a referee.
            const int nSide = bClubSide && header.wAwayClub == idClub ? 1 : 0;
            char szScore[64];
            row.word = FormatFixtureScore(nSide, szScore, sizeof(szScore), static_cast<int8_t>(header.byHomeGoals),
                                          static_cast<int8_t>(header.byAwayGoals), header.Result.byResult);
            row.score = szScore;
        }
        rows.push_back(row);
    };
    database.MatchRecords().ForEachMatchRecord([&](const MATCHHISTORYHEADER& header, const MATCHRECORDBODY& body) {
        // The mask has only eight bits, so kinds from 8 upwards are turned away before the shift.
        // A record whose bit is not set is passed over.
        if (header.byMatchKind >= 8 || !(m_byMask & (1u << header.byMatchKind)))
            return true;
        const bool bClubSide = IsSide(header, idClub);
        // Adds a row for each event of the person that is of one of the given kinds. Both sides'
        // events are searched, so the caller needn't know which side he was on.
        auto personEvents = [&](std::initializer_list<int> kinds) {
            for (const std::vector<MATCHEVENT>* pEvents : {&body.HomeEvents, &body.AwayEvents})
                for (const MATCHEVENT& e : *pEvents)
                    if (e.idPlayer == m_idPerson && std::find(kinds.begin(), kinds.end(), e.byKind) != kinds.end())
                        addRow(header, true);
        };
        // One club of the division is enough, so a cup match against a club from elsewhere counts
        // as well. Without a division no match does.
        auto divisionMatch = [&] {
            return pDivision &&
                   (pDivision->GetClubFromID(header.wHomeClub) || pDivision->GetClubFromID(header.wAwayClub));
        };
        switch (nType) {
        case TYPE_PLAYER_APPEARANCES: {
            if (!bClubSide)
                break;
            // Only the first QUICKMATCH_STARTERS entries of a line-up count as having started. The
            // smaller of the two sizes keeps the loop inside a shorter line-up.
            bool bStarted = false;
            for (const std::vector<MATCHPLAYERENTRY>* pLineUp : {&body.HomeLineUp, &body.AwayLineUp})
                for (size_t i = 0; i < std::min<size_t>(QUICKMATCH_STARTERS, pLineUp->size()); ++i)
                    bStarted = bStarted || (*pLineUp)[i].idPlayer == m_idPerson;
            // A starter gets one row. His substitution events are looked at only if he did not
            // start, so that he isn't listed twice for one match.
            if (bStarted)
                addRow(header, true);
            else
                personEvents({MATCHEVENT_SUBSTITUTED_ON});
            break;
        }
        case TYPE_PLAYER_GOALS:
            // The players' goal figure counts penalties scored.
            if (bClubSide)
                personEvents({MATCHEVENT_GOAL, MATCHEVENT_PENALTY_SCORED});
            break;
        case TYPE_PLAYER_BOOKINGS:
            if (bClubSide)
                personEvents({MATCHEVENT_BOOKED});
            break;
        case TYPE_PLAYER_SENDINGS_OFF:
            if (bClubSide)
                personEvents({MATCHEVENT_SENT_OFF});
            break;
        case TYPE_PLAYER_AWARDS:
            // The test for 0 keeps an unset person from matching a record that names nobody.
            if (bClubSide && m_idPerson != 0 && header.Result.idManOfTheMatch == m_idPerson)
                addRow(header, true);
            break;
        case TYPE_CLUB_BOOKINGS:
        case TYPE_CLUB_SENDINGS_OFF: {
            if (!bClubSide)
                break;
            const int nKind = nType == TYPE_CLUB_BOOKINGS ? MATCHEVENT_BOOKED : MATCHEVENT_SENT_OFF;
            const bool bHome = header.wHomeClub == idClub;
            const auto it = leagueDates.find(header.dwMatchID);
            // The match must be among the league dates, so cup matches and friendlies drop out
            // here even if the mask lets them through. A match on the reference date still counts.
            // Three bookings in one match give one row, not three.
            if (CountEvents(bHome ? body.HomeEvents : body.AwayEvents, nKind) > 0 && it != leagueDates.end() &&
                !(m_ReferenceDate.IsValid() && m_ReferenceDate < it->second))
                addRow(header, true);
            break;
        }
        // Takes every type not named above, which is how the referee types get here.
        default: {
            if (header.wRefereeID != m_wReferee || !divisionMatch())
                break;
            // The figures are in the order bookings, sendings off, fouls, penalties. A type that
            // asks for one of them lists the match only if that figure is above 0, while
            // TYPE_REFEREE_MATCHES lists it in any case.
            const uint8_t* s = header.Result.abyRefereeStatistics;
            const bool bListed = nType == TYPE_REFEREE_MATCHES || (nType == TYPE_REFEREE_BOOKINGS && s[0] > 0) ||
                                 (nType == TYPE_REFEREE_SENDINGS_OFF && s[1] > 0) ||
                                 (nType == TYPE_REFEREE_FOULS && s[2] > 0) ||
                                 (nType == TYPE_REFEREE_PENALTIES && s[3] > 0);
            if (bListed)
                addRow(header, false);
            break;
        }
        }
        return true;
    });
    return rows;
}

// Goes by the order of the enum: the player types are one range, everything from
// TYPE_REFEREE_BOOKINGS upwards is a referee's, and what is left is a club's. A subject that can't
// be found gives an empty name.
std::string CPopupGeneralMatchDetails::SubjectName() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return {};
    if (m_nType >= TYPE_PLAYER_APPEARANCES && m_nType <= TYPE_PLAYER_AWARDS) {
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(m_idPerson);
        return pPlayer ? pPlayer->GetShortName() : "";
    }
    if (m_nType >= TYPE_REFEREE_BOOKINGS) {
        const CRefereeDatabase* pReferee = pDatabase->FindReferee(m_wReferee);
        return pReferee ? pReferee->GetName() : "";
    }
    const CClubDatabase* pClub = pDatabase->GetClubFromID(m_idClub);
    return pClub ? pClub->GetName() : "";
}

// Shortens only the words and keeps the tail whole, because the date or season must stay readable.
// "Home wins" with the tail " 2001 / 2002" may become "Home wi... 2001 / 2002". If not even one
// letter fits, the tail alone is returned, whatever its width.
std::string CPopupGeneralMatchDetails::FitTitle(plat::Font* pFont, const std::string& words, const std::string& tail,
                                                int nRoom)
{
    const auto width = [pFont](const std::string& text) {
        return pFont->textWidth(text.c_str(), static_cast<int>(text.size()));
    };
    // The font is tested first because width uses it. Without a font nothing can be measured and
    // the whole text is returned.
    if (!pFont || width(words + tail) <= nRoom)
        return words + tail;
    std::string shortened = words;
    while (!shortened.empty()) {
        // The texts are single-byte (Windows-1252): a byte is a character.
        shortened.pop_back();
        // Takes off spaces at the cut, so that "Home w" is followed by "Home..." and not by "Home
        // ...".
        while (!shortened.empty() && shortened.back() == ' ')
            shortened.pop_back();
        const std::string title = shortened + "..." + tail;
        if (width(title) <= nRoom)
            return title;
    }
    return tail;
}

// With a popup width of 456 the room is 456 - 54 - 6 = 396.
int CPopupGeneralMatchDetails::TitleRoom() const
{
    // The shaded bar ends short of the close and help buttons; a little
    // margin keeps the shadowed letters off its ends.
    return Width() - 54 - 6;
}

std::string CPopupGeneralMatchDetails::TitleText(plat::Font* pFont) const
{
    if (m_nType < 0 || m_nType >= TYPE_COUNT)
        return {};
    const char* pszTitle = GetTableTextOrEmpty(kTitleSet, kTitleItems[m_nType]);
    if (!pszTitle[0])
        return {};
    // The running season's tail is a word and the reference date. An earlier season's tail is its
    // two years: season 2 gives " 2001 / 2002".
    char szTail[80];
    if (m_bLive)
        std::snprintf(szTail, sizeof(szTail), " %s %s", GetTableTextOrEmpty(kWordSet, kUpToItem),
                      FormatDate(m_ReferenceDate));
    else
        std::snprintf(szTail, sizeof(szTail), " %d / %d", 1999 + m_bySeason, 2000 + m_bySeason);
    return FitTitle(pFont, pszTitle, szTail, TitleRoom());
}

void CPopupGeneralMatchDetails::ConstructScreen()
{
    DrawCaptionFrame(-1);
    if (!m_pBackground)
        return;
    m_pBackground->ShadeRect(8, 8, Width() - 54, 18, 2);
    // The tab above the list names whose matches they are.
    CXSurface* pTabs = GetCaptionTabBitmap();
    // The tab's left edge and width use the same sums as the list in OnInitDialog. Both have to
    // change together, or the tab no longer sits over the list.
    const int nListWidth = kColumns[std::size(kColumns) - 2].nRight;
    DrawCaptionTab(m_pBackground, pTabs, g_hSmallBoldFont, (Width() - nListWidth - CXScrollBar::kTrackWidth) / 2,
                   kListTop - kRowHeight - 17, nListWidth, SubjectName().c_str());
    const std::string title = TitleText(g_hSmallBoldFont);
    // No device context is asked for when there is no title. Once one is got, the code must run
    // through to releaseDC at the end, so an early return must not be added in between.
    plat::DeviceContext* pDC = title.empty() ? nullptr : m_pBackground->m_pSurface->getDC();
    if (!pDC)
        return;
    pDC->selectFont(g_hSmallBoldFont);
    pDC->setBkMode(plat::TRANSPARENT);
    // Centred on the shaded bar, clear of the title buttons.
    const int nLeft = 8 + (Width() - 54 - TitleRoom()) / 2;
    // The title is drawn twice: first in black, one pixel to the right and down, then in its
    // colour on top. The other order would put the shadow over the letters.
    plat::Rect rc{nLeft + 1, 9, nLeft + TitleRoom() + 1, 27};
    pDC->setTextColor(0x000000);
    pDC->drawText(title.c_str(), -1, &rc, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    rc = {nLeft, 8, nLeft + TitleRoom(), 26};
    pDC->setTextColor(kTitleColour);
    pDC->drawText(title.c_str(), -1, &rc, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    m_pBackground->m_pSurface->releaseDC(pDC);
}

bool CPopupGeneralMatchDetails::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(false, true);
    // The scroll bar is made before the list because the list's SetUp takes it.
    auto* pBar = AddScrollBar(10, 20, 24, 50, ID_SCROLLBAR, kRowHeight);
    // The list is centred with its scroll bar.
    const int nListWidth = kColumns[std::size(kColumns) - 2].nRight;
    const int nLeft = (Width() - nListWidth - CXScrollBar::kTrackWidth) / 2;
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, nLeft, kListTop, nLeft + nListWidth, kListBottom, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 3, true, pBar, true, nullptr, true, 0, false, false, false);
        pList->SetUpColumns(nLeft, kListTop, nLeft + nListWidth, kListBottom, kColumns, false, false,
                            kListBottom - kListTop, false);
    }
    // Needs the list with its columns set up, and the rows that Show built before opening.
    FillList();
    ShowAllControls(true);
    return true;
}

void CPopupGeneralMatchDetails::FillList()
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase)
        return;
    CGame* pGame = GetRunningGame();
    pList->StartRefill();
    for (const ROW& row : m_Rows) {
        const char* pszDate = row.date.IsValid() ? FormatDate(row.date) : "";
        // The formatter takes a signed number, so the crowd is capped at INT32_MAX to keep a
        // larger value from turning negative.
        const char* pszCrowd = row.bAttendance ? FormatThousands(static_cast<int32_t>(std::min<uint32_t>(row.dwAttendance, INT32_MAX))) : "";
        // The tabs part the six texts into columns, so their order must be that of kColumns.
        const int nRow = pList->AddString(0xFFFFFF, "%s\t%s\t%s\t%s\t%s\t%s", pszDate,
                                          ListName(pDatabase->GetClubFromID(row.idHome)),
                                          ListName(pDatabase->GetClubFromID(row.idAway)), row.word.c_str(),
                                          row.score.c_str(), pszCrowd);
        // A negative number means the row was not added, so there is nothing to attach the match
        // ID or picture to.
        if (nRow < 0)
            continue;
        // StepSelection and OnDoubleClicked read the match ID back from here.
        pList->SetItemData(nRow, row.dwMatchID);
        // Kinds beyond the end of the table get no picture, just like the league's null entry.
        const char* pszIcon = row.byKind < std::size(kKindIcons) ? kKindIcons[row.byKind] : nullptr;
        if (CXAnimation* pIcon = pszIcon && pGame ? pGame->GetSharedBitmaps().GetSprite(pszIcon) : nullptr)
            pList->AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_RIGHT, 2, true);
    }
    if (pList->GetCount() > 0) {
        // Starts on the first row, which is the oldest match as BuildRows sorts by date.
        pList->SetSelection(0);
        SetFocus(pList);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Hands the key to the list as if it had been pressed and returns the match ID of the newly
// selected row. The result is -1 when the selection did not move, as at either end of the list, or
// when there is no list.
int32_t CPopupGeneralMatchDetails::StepSelection(uint32_t dwKey)
{
    CXListBox* pList = GetList();
    if (!pList)
        return -1;
    const int nBefore = pList->GetSelection();
    pList->OnKeyDown(dwKey, 1, 0);
    const int nRow = pList->GetSelection();
    return nRow == nBefore || nRow < 0 ? -1 : static_cast<int32_t>(pList->GetItemData(nRow));
}

// 38 is the virtual key code of the up arrow, and 40 in GetNextMatch that of the down arrow.
int32_t CPopupGeneralMatchDetails::GetPreviousMatch() { return StepSelection(38); }

int32_t CPopupGeneralMatchDetails::GetNextMatch() { return StepSelection(40); }

void CPopupGeneralMatchDetails::OnDoubleClicked(uint32_t dwID)
{
    CGamePopup::OnDoubleClicked(dwID);
    const CXListBox* pList = GetList();
    // Only the running season's matches keep their records.
    if (dwID != ID_LIST || !m_bLive || !pList || pList->GetSelection() < 0)
        return;
    // The item data is the match ID that FillList stored with the row.
    GetAdvancedMatchDetailsPopup().Show(static_cast<uint32_t>(pList->GetItemData(pList->GetSelection())), true);
}

void CPopupGeneralMatchDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // The base class handles the click first, so the popup is closed here only if it is still on
    // the stack. The result is set before closing.
    if (dwID == kOkButtonID && IsOnStack()) {
        m_dwResultID = kOkButtonID;
        Close();
    }
}

// Hands out one shared popup, made on the first call and kept until the program ends. Show sets
// the type, mask, season and rows anew each time, but the subject and the reference date are the
// caller's to set.
CPopupGeneralMatchDetails& GetGeneralMatchDetailsPopup()
{
    static CPopupGeneralMatchDetails s_Popup;
    return s_Popup;
}
