/*
 * Loads compiled files of conditional wordings and expands a chosen wording into plain text.
 * LoadFromBytes checks a whole file and keeps its entries and text block; FindMatchingEntry and
 * ExpandEntryIfAvailable test an entry's condition tokens through IsTokenAvailable, against
 * m_wEventToken and the parameters. The text then passes through ExpandWording to ExpandTokens,
 * which replaces marked codes by the values ValueText finds and, for French, elides the word
 * before them. ExpandItem does this for a news item, whose slots FromNewsItem unpacks into
 * parameters.
 */
#include "shell/CFormScript.h"

#include "world/humans/CSaveGame.h"

#include "shell/CTableText.h"
#include "shell/CompetitionNames.h"
#include "shell/FormattingFunctions.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/LanguageFiles.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/clubs/ScriptTokens.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Files.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>

// Static, so one pointer serves all scripts. The pDatabase passed to ExpandItem only resolves the
// clubs and the country; people and competitions are looked up through this one, and while it is
// null their names expand to nothing.
CDatabaseHandler* CFormScript::s_pDatabase = nullptr;

namespace {

// Writes into a caller's buffer and never past it.
class BoundedText {
public:
    BoundedText(char* pszOutput, size_t nSize) : m_pszOutput(pszOutput), m_nSize(nSize)
    {
        if (m_nSize)
            m_pszOutput[0] = '\0';
    }
    void Put(char c)
    {
        // One byte stays reserved for the terminator: a buffer of 4 takes three characters, and a
        // fourth sets m_bCut.
        if (m_nLength + 1 < m_nSize) {
            m_pszOutput[m_nLength++] = c;
            m_pszOutput[m_nLength] = '\0';
        } else {
            m_bCut = true;
        }
    }
    void Put(const char* pszText)
    {
        for (; pszText && *pszText; ++pszText)
            Put(*pszText);
    }
    bool IsCut() const { return m_bCut; }
    std::string_view Written() const { return {m_pszOutput, m_nLength}; }
    // Takes back the last characters written (never more than there are).
    void Drop(size_t nCount)
    {
        // m_bCut is left as it is, so a text that was cut once still reports it after characters
        // are taken back.
        m_nLength -= std::min(nCount, m_nLength);
        if (m_nSize)
            m_pszOutput[m_nLength] = '\0';
    }

private:
    char* m_pszOutput;
    size_t m_nSize;
    size_t m_nLength = 0;
    bool m_bCut = false;
};

// Letters of the 1252 code page the texts are written in: a short word
// stands alone only when no letter comes before it ("monde" holds no "de").
bool IsLetter(char c)
{
    // isalpha needs a value from 0 to 255, while a plain char can be negative for accented
    // letters. 0xD7 and 0xF7 are the multiplication and division signs, which sit among the
    // letters of the code page.
    const auto by = static_cast<uint8_t>(c);
    return std::isalpha(by) || by == 0x8A || by == 0x8C || by == 0x8E || by == 0x9A || by == 0x9C || by == 0x9E ||
           by == 0x9F || (by >= 0xC0 && by != 0xD7 && by != 0xF7);
}

// A vowel (plain or accented, y and the joined oe included) or an h, in the
// 1252 code page.
bool IsVowelOrH(char c)
{
    static constexpr std::string_view kVowels = "aeiouyhAEIOUYH"
                                                "\x8C\x9C\x9F"
                                                "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                                                "\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD"
                                                "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                                                "\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFF";
    return c != '\0' && kVowels.find(c) != std::string_view::npos;
}

// French: "de ", "le ", "la " or "que " just written before a value that
// begins with a vowel or h loses its vowel and space to an apostrophe
// ("de Olympique" is written "d'Olympique", "De" keeps its capital).
void ElideBeforeValue(BoundedText& out, const char* pszValue)
{
    // After a cut, the end of the buffer need not be the word that stands before the value, so
    // nothing is changed.
    if (out.IsCut() || !ElidesBefore(out.Written(), pszValue))
        return;
    // The vowel and the space give way to one apostrophe, so it fits.
    out.Drop(2);
    // Two characters fit all four words, as each ends in a vowel and a space: "que " is left as
    // "qu" and becomes "qu'".
    out.Put('\'');
}

// The ranges of event tokens that hold when they are the current event.
// The manager tokens: the first flag set or clear, the second set.
constexpr uint16_t kTokenFirstFlagSet = 439;
constexpr uint16_t kTokenFirstFlagClear = 440;
constexpr uint16_t kTokenSecondFlagSet = 441;

bool IsEventToken(uint16_t wToken)
{
    // Both ends belong to a range. Tokens in the gaps, such as 77 and 78, do not hold as the
    // current event even when m_wEventToken has that number.
    static const uint16_t kRanges[][2] = {{2, 2},     {5, 10},    {15, 76},   {79, 90},   {93, 174},  {177, 212},
                                          {215, 230}, {233, 242}, {245, 273}, {276, 280}, {284, 321}};
    for (const auto& range : kRanges)
        if (wToken >= range[0] && wToken <= range[1])
            return true;
    return false;
}

// A negative number, such as the -1 that marks a missing value, gives null, for which ValueText
// writes nothing.
const char* TableItem(int nSet, int nItem)
{
    return nItem >= 0 ? GetTableText(nSet, nItem) : nullptr;
}

const char* CountryName(int nCountryID) { return nCountryID > 0 ? TableItem(92, nCountryID) : nullptr; }

bool HasDate(const DATERECORD& date) { return date.wYear != 0; }

// The year sits in the high 16 bits, month and day in a byte each below it: 0x07D0050F gives year
// 2000, month 5, day 15. A slot of 0 gives year 0, which HasDate takes as no date.
DATERECORD DateFromSlot(uint32_t dwSlot)
{
    DATERECORD date;
    date.wYear = static_cast<uint16_t>(dwSlot >> 16);
    date.byMonth = static_cast<uint8_t>(dwSlot >> 8);
    date.byDay = static_cast<uint8_t>(dwSlot);
    return date;
}

// The slot carries the bit pattern of a float, not a whole number to convert: 0x3F800000 gives
// 1.0. Copying the bytes keeps to the aliasing rules, which reading through a cast pointer would
// break.
float FloatFromSlot(uint32_t dwSlot)
{
    float fValue = 0;
    std::memcpy(&fValue, &dwSlot, sizeof fValue);
    return fValue;
}

// A value with two decimals and the decimal separator numbers are shown
// with ("17.25" or "17,25").
void PutDecimal(char* szValue, size_t nSize, double dValue)
{
    char cThousands = ',';
    char cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    // The number is printed first and its point replaced afterwards: with a comma as separator,
    // 17.256 becomes "17.26" and then "17,26".
    std::snprintf(szValue, nSize, "%.2f", dValue);
    if (char* pszPoint = std::strchr(szValue, '.'))
        *pszPoint = cDecimal;
}

// The text of one code, into szValue; nothing for a value that is "none".
void ValueText(CDatabaseHandler* pDatabase, const ITEMTEXTPARAMETERS& p, int nCode, char* szValue, size_t nSize)
{
    // The terminator goes in before any lookup, so a case that finds no record leaves an empty
    // string. nSize must be at least 1.
    szValue[0] = '\0';
    auto put = [&](const char* pszText) {
        if (pszText)
            std::snprintf(szValue, nSize, "%s", pszText);
    };
    auto money = [&](int32_t nAmount) {
        // Only -1 means that there is no amount; 0 is a real one and is formatted.
        if (nAmount != -1)
            put(FormatMoney(static_cast<double>(nAmount), 0, 0, 255, 0, 1));
    };
    auto decimal = [&](float fValue) {
        if (fValue != -1.0f)
            PutDecimal(szValue, nSize, static_cast<double>(fValue));
    };
    auto date = [&](const DATERECORD& record) {
        if (HasDate(record))
            put(FormatDateRecord(record));
    };
    // Zero and negative ids mean no player and are not looked up.
    auto player = [&](int64_t nID) -> const CPlayerDatabase* {
        return pDatabase && nID > 0 ? pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(nID)) : nullptr;
    };
    const CStaffDatabase* pStaff =
        pDatabase && p.idStaff ? pDatabase->GetStaffFromID(static_cast<ID_STAFF>(p.idStaff)) : nullptr;
    const CClubDatabase* pA = p.pClubA;
    const CClubDatabase* pB = p.pClubB;
    switch (nCode) {
    case 0:
        put("{ #255 }");
        break;
    // These five codes all name the person in idPlayer. The id is tried as a youth's only when no
    // player was found for it.
    case 1:
    case 2:
    case 3:
    case 8:
    case 9:
        // The coach's reports on the youth team name a youth.
        if (const CPlayerDatabase* pPlayer = player(p.idPlayer))
            put(pPlayer->GetShortName());
        else if (const CYouthDatabase* pYouth =
                     pDatabase && p.idPlayer ? pDatabase->GetYouthFromID(static_cast<ID_PLAYER>(p.idPlayer)) : nullptr)
            put(pYouth->GetShortName());
        break;
    case 4:
    case 5:
        if (const CPlayerDatabase* pPlayer = player(p.nSecondPlayer))
            put(pPlayer->GetShortName());
        break;
    case 10:
    case 19:
    case 55:
    case 61:
    case 65:
    case 68:
        date(p.Date2);
        break;
    case 11:
    case 12:
        if (pA && pA->m_pGround)
            put(pA->m_pGround->GetName());
        break;
    case 13:
        if (pA && pA->m_pGround)
            std::snprintf(szValue, nSize, "%d", pA->m_pGround->GetCapacity());
        break;
    case 14:
        if (const CPlayerDatabase* pPlayer = player(p.idPlayer))
            std::snprintf(szValue, nSize, "%d", pPlayer->m_byRating);
        break;
    case 15:
        put(TableItem(195, p.nValue));
        break;
    case 16:
    case 38:
    case 56:
    case 57:
        money(p.nValue);
        break;
    case 17:
        put(TableItem(115, p.nValue));
        break;
    case 18:
    case 24:
    case 32:
    case 54:
    case 62:
        date(p.Date1);
        break;
    case 20:
        if (p.nValue != -1)
            std::snprintf(szValue, nSize, "%d", p.nValue);
        break;
    case 21:
        // Here nSecondPlayer is an item number of table 230 and not a player id, so the meaning of
        // the field depends on the code that reads it.
        put(TableItem(230, p.nSecondPlayer));
        break;
    case 25:
        // 255 means that there is no first text, and the item from table 30 stands alone;
        // otherwise the two are joined by a space.
        if (p.byTextIndex != 255) {
            const char* pszFirst = TableItem(101, p.byTextIndex);
            const char* pszSecond = TableItem(30, p.nValue);
            std::snprintf(szValue, nSize, "%s %s", pszFirst ? pszFirst : "", pszSecond ? pszSecond : "");
        } else {
            put(TableItem(30, p.nValue));
        }
        break;
    case 26:
    case 27:
        if (const CManagerDatabase* pManager =
                pDatabase && p.idManager ? pDatabase->GetManagerFromID(static_cast<ID_MANAGER>(p.idManager)) : nullptr)
            put(pManager->GetShortName());
        break;
    case 28:
    case 29:
        if (pA)
            put(pA->GetShortName());
        break;
    case 30:
    case 31:
        put(CountryName(p.nValue));
        break;
    case 33:
    case 39:
    case 50:
    case 51:
        if (pA)
            put(pA->GetName());
        break;
    case 34:
    case 40:
    case 52:
    case 53:
        if (pB)
            put(pB->GetName());
        break;
    case 35:
    case 36: {
        // The twelve values fall into two halves that swap the clubs: for nValue 7, code 35 names
        // club B and code 36 names club A. Outside 0 to 11 both codes stay empty.
        const bool bFirstHalf = p.nValue >= 0 && p.nValue <= 5;
        const bool bSecondHalf = p.nValue >= 6 && p.nValue <= 11;
        const CClubDatabase* pClub = nCode == 35 ? (bFirstHalf ? pA : bSecondHalf ? pB : nullptr)
                                                 : (bFirstHalf ? pB : bSecondHalf ? pA : nullptr);
        if (pClub)
            put(pClub->GetName());
        break;
    }
    case 22:
    case 49:
        // 255 marks a missing cup number, as it does a missing round in case 23.
        if (p.byCupNumber != 255 && pDatabase)
            FormatCompetitionName(pDatabase->GetCupFromCupNumber(p.byCupNumber), pDatabase, szValue, nSize);
        break;
    case 23:
        if (p.byCupNumber != 255 && p.byCupRound != 255 && pDatabase)
            if (const CUP* pCup = pDatabase->GetCupFromCupNumber(p.byCupNumber))
                FormatCupRoundName(pCup, pDatabase, p.byCupRound, szValue, nSize);
        break;
    case 37:
        FormatScoreWithKind(szValue, nSize, p.byGoalsFirst, p.byGoalsSecond, p.nValue);
        break;
    case 41:
    case 43:
        if (pA && pA->GetCountry())
            put(CountryName(pA->GetCountry()->GetID()));
        break;
    case 42:
    case 44:
        if (pB && pB->GetCountry())
            put(CountryName(pB->GetCountry()->GetID()));
        break;
    case 45:
        if (const CPlayerDatabase* pPlayer = player(p.idPlayer))
            put(CountryName(pPlayer->m_byNationality));
        break;
    case 47:
        // The value is kept in hundredths: 1725 is written as 17.25, with the separator in use.
        if (p.nValue != -1)
            PutDecimal(szValue, nSize, p.nValue * 0.01);
        break;
    case 48:
        if (p.byTextIndex != 255)
            put(TableItem(101, p.byTextIndex));
        break;
    case 58:
        // The kind of the staff member found wins; nValue serves when there is none.
        put(TableItem(121, pStaff ? pStaff->m_byKind : p.nValue));
        break;
    case 59:
        if (pStaff)
            put(pStaff->GetShortName());
        break;
    case 60:
        if (p.pCountry)
            put(CountryName(p.pCountry->GetID()));
        break;
    case 63:
        money(p.nAmount2);
        break;
    case 66:
        money(p.nAmount3);
        break;
    case 67:
        money(p.nAmount4);
        break;
    case 64:
        decimal(p.fDecimal1);
        break;
    case 69:
        decimal(p.fDecimal2);
        break;
    case 70:
        decimal(p.fDecimal3);
        break;
    case 71:
        // A sponsor place by its caption on the sponsor screen (kit, shirt, boards).
        put(TableItem(54, p.nValue));
        break;
    default:
        // 6, 7 and 46 (the player's category texts) have no player fields
        // to come from yet.
        if (nCode < 0 || nCode > 71)
            put("{ #NC }");
        break;
    }
}

}  // namespace

bool ElidesBefore(std::string_view written, const char* pszValue)
{
    static constexpr std::string_view kWords[] = {"de ", "le ", "la ", "que "};
    if (!pszValue || !IsVowelOrH(pszValue[0]))
        return false;
    for (std::string_view word : kWords) {
        if (written.size() < word.size())
            continue;
        const size_t nStart = written.size() - word.size();
        const std::string_view tail = written.substr(nStart);
        // Only the first letter may be a capital: "De " matches and "DE " does not.
        if (std::tolower(static_cast<uint8_t>(tail[0])) != word[0] || tail.substr(1) != word.substr(1))
            continue;
        // No two of the words can end the same text, so the first match settles the answer. In
        // "monde " the "de " starts at index 3, right after the letter 'n', and the result is
        // false.
        return nStart == 0 || !IsLetter(written[nStart - 1]);
    }
    return false;
}

Elision GetLanguageElision(const char* pszLanguage)
{
    return pszLanguage && strcasecmp(pszLanguage, "French") == 0 ? Elision::French : Elision::None;
}

int GetMailCategory(uint16_t wType)
{
    return GetNewsSender(wType);
}

const char* GetMailScriptFile(int nCategory)
{
    const NEWSSENDERROW* pSender = FindNewsSender(nCategory);
    return pSender ? pSender->pszScript : nullptr;
}

// Goes from the type to its sender category and on to that sender's row; null when the category
// has no row.
const char* GetMailScriptName(uint16_t wType) { return GetMailScriptFile(GetMailCategory(wType)); }

ITEMTEXTPARAMETERS ITEMTEXTPARAMETERS::FromNewsItem(const CNewsItem& item, const CDatabaseHandler* pDatabase)
{
    ITEMTEXTPARAMETERS p;
    // Without a database the club and country slots are not resolved. A slot of 0 means none and
    // is not looked up.
    if (pDatabase) {
        if (item.GetSlot(NEWS_SLOT_CLUB_A))
            p.pClubA = pDatabase->GetClubFromID(static_cast<ID_CLUB>(item.GetSlot(NEWS_SLOT_CLUB_A)));
        if (item.GetSlot(NEWS_SLOT_CLUB_B))
            p.pClubB = pDatabase->GetClubFromID(static_cast<ID_CLUB>(item.GetSlot(NEWS_SLOT_CLUB_B)));
        if (item.GetSlot(NEWS_SLOT_COUNTRY))
            p.pCountry = pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(item.GetSlot(NEWS_SLOT_COUNTRY)));
    }
    p.Date1 = DateFromSlot(item.GetSlot(6));
    p.Date2 = DateFromSlot(item.GetSlot(7));
    p.idPlayer = item.GetSlot(NEWS_SLOT_PERSON);
    p.idManager = static_cast<uint16_t>(item.GetSlot(9));
    p.idStaff = static_cast<uint16_t>(item.GetSlot(NEWS_SLOT_STAFF));
    p.nValue = static_cast<int32_t>(item.GetSlot(NEWS_SLOT_SUBTYPE));
    p.nAmount2 = static_cast<int32_t>(item.GetSlot(12));
    p.nAmount3 = static_cast<int32_t>(item.GetSlot(13));
    p.nAmount4 = static_cast<int32_t>(item.GetSlot(14));
    p.fDecimal1 = FloatFromSlot(item.GetSlot(15));
    p.fDecimal2 = FloatFromSlot(item.GetSlot(16));
    p.fDecimal3 = FloatFromSlot(item.GetSlot(17));
    p.nSecondPlayer = static_cast<int32_t>(item.GetSlot(18));
    // Slot 19 packs four bytes, lowest first: 0x05020103 gives text index 3, goals 1 and 2, and
    // cup number 5.
    const uint32_t dwBytes = item.GetSlot(19);
    p.byTextIndex = static_cast<uint8_t>(dwBytes);
    p.byGoalsFirst = static_cast<uint8_t>(dwBytes >> 8);
    p.byGoalsSecond = static_cast<uint8_t>(dwBytes >> 16);
    p.byCupNumber = static_cast<uint8_t>(dwBytes >> 24);
    // Slot 20 holds the cup round in its lowest byte and the manager condition in the next: 0x0104
    // gives round 4 and condition 1. IsTokenAvailable asks the human manager's flags only when
    // that condition is not 0.
    p.byCupRound = static_cast<uint8_t>(item.GetSlot(20));
    p.byManagerCondition = static_cast<uint8_t>(item.GetSlot(20) >> 8);
    return p;
}

bool CFormScript::Load(const char* pszLanguage, const char* pszFileName, bool bLoadText)
{
    Free();
    const std::string path = LanguageFile("Scripts", pszLanguage, pszFileName);
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(path, bytes)) {
        DebugLog(0, "[CFormScript::Load] Couldn't open '%s'", path.c_str());
        return false;
    }
    std::string error;
    if (!LoadFromBytes(bytes, bLoadText, error)) {
        DebugLog(0, "[CFormScript::Load] '%s' is refused: %s", path.c_str(), error.c_str());
        return false;
    }
    // Set last, because LoadFromBytes calls Free, which resets it. A script loaded straight from
    // bytes therefore expands without elision.
    m_Elision = GetLanguageElision(pszLanguage);
    return true;
}

bool CFormScript::LoadFromBytes(const std::vector<uint8_t>& bytes, bool bLoadText, std::string& error)
{
    Free();
    auto refuse = [this, &error](const char* pszReason) {
        // Entries read before the damage was met are dropped, so a refused script is empty and not
        // partly filled.
        Free();
        error = pszReason;
        return false;
    };
    CBinaryReader reader(bytes);
    uint32_t dwMark = 0, dwTextBytes = 0;
    uint16_t wCount = 0, wPad = 0, wPad2 = 0;
    uint8_t bHeadlines = 0, bPictures = 0;
    reader.ReadU32(dwMark);
    reader.ReadU16(wCount);
    reader.ReadU16(wPad);
    reader.ReadU32(dwTextBytes);
    reader.ReadU8(bHeadlines);
    reader.ReadU8(bPictures);
    reader.ReadU16(wPad2);
    if (reader.Failed() || dwMark != FORMSCRIPT_MARK)
        return refuse("not a compiled form script");
    if (bHeadlines > 1 || bPictures > 1)
        return refuse("the header's flags are damaged");
    if (dwTextBytes > bytes.size())
        return refuse("the text block is larger than the file");
    m_Entries.resize(wCount);
    for (Entry& entry : m_Entries) {
        for (uint16_t& wCondition : entry.awConditions)
            reader.ReadU16(wCondition);
        uint16_t wVariants = 0;
        reader.ReadU16(entry.wTarget);
        reader.ReadU16(wVariants);
        if (bPictures)
            reader.ReadBytes(entry.abyPictures, FORMSCRIPT_PICTURES);
        const size_t nTables = bHeadlines ? 2 : 1;
        // The variant count is held against the bytes left before the tables grow to it. Each
        // variant takes 4 bytes for its body and 4 more when the file has headlines, so 10
        // variants with headlines need 80 bytes.
        if (reader.Failed() || !reader.CheckCount(wVariants, 4 * nTables))
            return refuse("an entry runs past the end of the file");
        if (entry.wTarget > FORMSCRIPT_LAST_TARGET)
            return refuse("an entry's target is not a target");
        entry.bodies.resize(wVariants);
        // Filled with zeros even when the file has no headlines, so that both tables have the same
        // length and the offset check below can walk them with one index.
        entry.headlines.assign(wVariants, 0);
        for (uint32_t& dwOffset : entry.bodies)
            reader.ReadU32(dwOffset);
        if (bHeadlines)
            for (uint32_t& dwOffset : entry.headlines)
                reader.ReadU32(dwOffset);
        for (size_t i = 0; i < entry.bodies.size(); ++i)
            if (entry.bodies[i] >= dwTextBytes || entry.headlines[i] >= std::max<uint32_t>(dwTextBytes, 1))
                return refuse("a text offset lies past the text block");
    }
    // The entries must end exactly where the text block begins: in a file of 1000 bytes with a
    // block of 600, reading has to stop at 400, which is also nTextStart.
    if (reader.Failed() || reader.Remaining() != dwTextBytes)
        return refuse("the text block does not fill the rest of the file");
    const size_t nTextStart = bytes.size() - dwTextBytes;
    // With a zero as the block's last byte, every offset that passed the check leads to a text
    // that ends inside the block. That is what lets TextAt hand out plain C strings.
    if (dwTextBytes > 0 && bytes.back() != 0)
        return refuse("the last text of the block is not ended");
    m_dwTextBytes = dwTextBytes;
    // Without the text, m_Text stays empty and TextAt gives null for any offset, but the entries
    // and their conditions can still be tested.
    if (bLoadText)
        m_Text.assign(bytes.begin() + static_cast<std::ptrdiff_t>(nTextStart), bytes.end());
    return true;
}

void CFormScript::Free()
{
    m_Entries.clear();
    m_Text.clear();
    m_dwTextBytes = 0;
    m_Elision = Elision::None;
}

const CFormScript::Entry* CFormScript::GetEntry(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetEntryCount() ? &m_Entries[static_cast<size_t>(nIndex)] : nullptr;
}

int CFormScript::FindEntryIndex() const
{
    // Compares the first condition alone and ignores the rest, unlike FindMatchingEntry. The first
    // such entry in file order wins.
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].awConditions[0] == m_wEventToken)
            return static_cast<int>(i);
    return -1;
}

bool CFormScript::IsTokenAvailable(const ITEMTEXTPARAMETERS& params, uint16_t wToken) const
{
    // A token holds as soon as one source accepts it. An event token that is not the current one
    // is not refused here; it goes on to the club, the player and the staff member.
    if (wToken == 0 || (IsEventToken(wToken) && wToken == m_wEventToken))
        return true;
    // Then the records the text speaks of, club, player and staff in turn.
    if (params.pClubA && ClubAcceptsScriptToken(*params.pClubA, wToken))
        return true;
    if (const CPlayerDatabase* pPlayer = s_pDatabase && params.idPlayer
                                             ? s_pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(params.idPlayer))
                                             : nullptr;
        pPlayer && PlayerAcceptsScriptToken(*pPlayer, wToken))
        return true;
    const CStaffDatabase* pStaff =
        s_pDatabase && params.idStaff ? s_pDatabase->GetStaffFromID(static_cast<ID_STAFF>(params.idStaff)) : nullptr;
    if (pStaff && StaffAcceptsScriptToken(*pStaff, wToken))
        return true;
    // Last, the current human manager's own flags, when the text asks them:
    // the first two of his status bytes (the first set for every human when
    // a new game starts), which his saved game keeps.
    const CSaveGame* pHuman = s_pDatabase && params.byManagerCondition ? s_pDatabase->GetCurrentSaveGame() : nullptr;
    // A byManagerCondition of 0 ends here as well, so tokens 439 to 441 then fail unless one of
    // the records above accepted them.
    if (!pHuman)
        return false;
    switch (wToken) {
    case kTokenFirstFlagSet:
        return pHuman->m_abyStatus[0] != 0;
    case kTokenFirstFlagClear:
        return pHuman->m_abyStatus[0] == 0;
    case kTokenSecondFlagSet:
        return pHuman->m_abyStatus[1] != 0;
    default:
        return false;
    }
}

uint16_t CFormScript::FindMatchingEntry(const ITEMTEXTPARAMETERS& params) const
{
    // File order is priority: the first entry whose conditions all hold is returned. Conditions
    // 20, 439 and then 0 hold, for example, when 20 is the current event and the human manager's
    // first flag is set and asked for. The bound keeps an index from equalling 0xFFFF, the answer
    // for no match.
    for (size_t i = 0; i < m_Entries.size() && i < 0xFFFF; ++i) {
        const Entry& entry = m_Entries[i];
        // A leading 0 means that the entry has no conditions. It would match in every case and
        // hide the entries after it, so it is passed over.
        if (entry.awConditions[0] == 0)
            continue;
        bool bAll = true;
        for (uint16_t wToken : entry.awConditions) {
            if (wToken == 0)
                break;
            if (!IsTokenAvailable(params, wToken)) {
                bAll = false;
                break;
            }
        }
        if (bAll)
            return static_cast<uint16_t>(i);
    }
    return 0xFFFF;
}

const char* CFormScript::TextAt(uint32_t dwOffset) const
{
    // An offset past the loaded text gives null, and the pointer is good only until the script is
    // freed or loaded again.
    return dwOffset < m_Text.size() ? m_Text.data() + dwOffset : nullptr;
}

// pTable picks the bodies or the headlines, so both getters share this code. The output is emptied
// first: an unknown entry, a negative variant or a text that was not loaded leaves an empty
// string.
void CFormScript::ExpandWording(const std::vector<uint32_t> Entry::*pTable, char* pszOutput, size_t nOutputSize,
                                int nEntry, int nVariant, const ITEMTEXTPARAMETERS& params) const
{
    if (nOutputSize)
        pszOutput[0] = '\0';
    const Entry* pEntry = GetEntry(nEntry);
    if (!pEntry || (pEntry->*pTable).empty() || nVariant < 0)
        return;
    const std::vector<uint32_t>& table = pEntry->*pTable;
    // The variant wraps round the number of wordings, so any number from 0 up picks one: variant 7
    // of 3 wordings gives index 1.
    if (const char* pszText = TextAt(table[static_cast<size_t>(nVariant) % table.size()]))
        ExpandTokens(params, pszText, pszOutput, nOutputSize, m_Elision);
}

void CFormScript::GetEntryText(char* pszOutput, size_t nOutputSize, int nEntry, int nVariant,
                               const ITEMTEXTPARAMETERS& params) const
{
    ExpandWording(&Entry::bodies, pszOutput, nOutputSize, nEntry, nVariant, params);
}

void CFormScript::GetEntryHeadline(char* pszOutput, size_t nOutputSize, int nEntry, int nVariant,
                                   const ITEMTEXTPARAMETERS& params) const
{
    ExpandWording(&Entry::headlines, pszOutput, nOutputSize, nEntry, nVariant, params);
}

bool CFormScript::ExpandEntryIfAvailable(const ITEMTEXTPARAMETERS& params, int nEntry, char* pszOutput,
                                         size_t nOutputSize, int nVariant) const
{
    const Entry* pEntry = GetEntry(nEntry);
    // An entry without conditions counts as not available here, in line with FindMatchingEntry.
    if (!pEntry || pEntry->awConditions[0] == 0)
        return false;
    for (uint16_t wToken : pEntry->awConditions) {
        if (wToken == 0)
            break;
        if (!IsTokenAvailable(params, wToken))
            return false;
    }
    // Room is needed for the two characters of "* " and a terminator. This test and those above
    // return before the buffer is touched, so after false it keeps its old content.
    if (nOutputSize < 3)
        return false;
    std::snprintf(pszOutput, nOutputSize, "* ");
    // The text starts on the terminator that snprintf wrote, which joins the two parts into one
    // string.
    GetEntryText(pszOutput + 2, nOutputSize - 2, nEntry, nVariant, params);
    return true;
}

uint8_t CFormScript::ExpandItem(const CNewsItem& item, const CDatabaseHandler* pDatabase, char* pszBody,
                                size_t nBodySize, char* pszHeadline, size_t nHeadlineSize, int nPictureSlot) const
{
    // A filed item keeps its entry in its filed value (its type word then
    // holds only the read flag); an incoming one is picked by its type.
    const int nEntry = (item.GetType() & ~1u) == 0 ? item.GetFiledValue() : item.GetType();
    const ITEMTEXTPARAMETERS params = ITEMTEXTPARAMETERS::FromNewsItem(item, pDatabase);
    // Clearing the top bit keeps the variant from turning negative, which ExpandWording would
    // refuse.
    const auto nVariant = static_cast<int>(item.GetExtra() & 0x7FFFFFFF);
    if (pszHeadline)
        GetEntryHeadline(pszHeadline, nHeadlineSize, nEntry, nVariant, params);
    if (pszBody)
        GetEntryText(pszBody, nBodySize, nEntry, nVariant, params);
    const Entry* pEntry = GetEntry(nEntry);
    if (!pEntry)
        return 0;
    // Empty slots fall back to lower ones: asked for slot 1 when only slot 0 is filled, the result
    // is slot 0's picture. A slot past the last is lowered to the last, and a negative one gives
    // 0, which stands for no picture.
    for (int nSlot = std::min(nPictureSlot, FORMSCRIPT_PICTURES - 1); nSlot >= 0; --nSlot)
        if (pEntry->abyPictures[nSlot])
            return pEntry->abyPictures[nSlot];
    return 0;
}

// Copies the text and puts a value wherever a mark and its code byte stand. With French elision
// and a club A named "Olympique", the text "de " followed by the mark and code 33 first writes "de
// "; ValueText then gives the name, the end of the output is changed to "d'", and the result is
// "d'Olympique".
bool CFormScript::ExpandTokens(const ITEMTEXTPARAMETERS& params, const char* pszSource, char* pszOutput,
                               size_t nOutputSize, Elision elision)
{
    BoundedText out(pszOutput, nOutputSize);
    for (const char* p = pszSource; p && *p; ++p) {
        if (static_cast<uint8_t>(*p) != FORMSCRIPT_TOKEN_MARK) {
            out.Put(*p);
            continue;
        }
        // A mark at the very end has no code byte: the text ends there.
        if (p[1] == '\0')
            break;
        ++p;
        char szValue[256];
        ValueText(s_pDatabase, params, static_cast<signed char>(*p), szValue, sizeof szValue);
        // This has to wait until the value is known, since its first letter decides; an empty
        // value leaves "de " as it was.
        if (elision == Elision::French)
            ElideBeforeValue(out, szValue);
        // The value is copied as it stands: a mark byte inside it is not expanded again.
        out.Put(szValue);
    }
    // False means that the buffer was too small; the part that fitted stays in it.
    return !out.IsCut();
}
