/*
 * Does calendar arithmetic on a date packed into one 32-bit value, which is also its form in
 * files. Day numbers count from 1 January 1970; a table built at compile time holds the month
 * starts for a span of years, and the same formula is worked out directly for a date outside it.
 * Day stepping unpacks the date, carries through years and months and packs it again, and the
 * weekday searches build on that. The weather draw takes only the month from the date and the rest
 * from the shared random generator.
 */
#include "common/CDate.h"

#include <algorithm>

#include "common/CBinaryFile.h"
#include "platform/Random.h"

namespace {

// Slot 0 is padding, so that months 1 to 12 index directly; February's 29th day is added by
// DaysInMonthOfYear.
const int kDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Gives 0 for a month outside 1 to 12. A loop that subtracts month lengths must therefore check
// its month first, as AddDays does.
int DaysInMonthOfYear(int nMonth, int nYear)
{
    if (nMonth < 1 || nMonth > 12)
        return 0;
    if (nMonth == 2 && CDate::IsLeapYear(nYear))
        return 29;
    return kDaysInMonth[nMonth];
}

// Days of a common year before each month, and the whole year at 12.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// C++ division rounds toward zero, so a negative remainder takes one more off: -1 by 4 gives -1,
// not 0. The divisor must be positive.
constexpr int FloorDivide(int n, int d) { return n / d - (n % d < 0 ? 1 : 0); }

// Leap years from year 1 to nYear (negative below year 0).
constexpr int LeapYearsUpTo(int nYear)
{
    return FloorDivide(nYear, 4) - FloorDivide(nYear, 100) + FloorDivide(nYear, 400);
}

// Day number of 1 January of a year, counted from 1 January 1970.
constexpr int YearStartDayNumber(int nYear)
{
    // Only leap years already finished count, hence nYear - 1. 1973 gives 3 * 365 = 1095 plus one
    // for 1972, so 1096.
    return 365 * (nYear - 1970) + LeapYearsUpTo(nYear - 1) - LeapYearsUpTo(1969);
}

// The leap rule is written out because IsLeapYear is not constexpr and could not be called while
// this table is built at compile time.
constexpr CDate::MonthStarts MakeMonthStarts()
{
    CDate::MonthStarts table{};
    for (int i = 0; i < CDate::kTabledYears; ++i) {
        const int nYear = CDate::kFirstTabledYear + i;
        const int nYearStart = YearStartDayNumber(nYear);
        const bool bLeap = nYear % 400 == 0 || (nYear % 4 == 0 && nYear % 100 != 0);
        // Thirteen columns: the last is the start of the following year, so a month's end can be
        // read as the next column. The leap day counts from column 2, which is 1 March.
        for (int nMonthsBefore = 0; nMonthsBefore <= 12; ++nMonthsBefore)
            table.anDayNumber[i][nMonthsBefore] =
                nYearStart + kDaysBeforeMonth[nMonthsBefore] + (nMonthsBefore >= 2 && bLeap ? 1 : 0);
    }
    return table;
}

// Cumulative percentages per climate kind and month for the six weather categories.
const uint8_t kCategoryTable[3][12][6] = {
    {{10, 10, 10, 40, 80, 100}, {20, 20, 20, 40, 80, 100}, {20, 30, 45, 65, 80, 100}, {30, 40, 65, 75, 80, 100},
     {35, 55, 70, 70, 70, 100}, {60, 70, 75, 75, 75, 100}, {60, 70, 75, 75, 75, 100}, {50, 60, 70, 70, 70, 100},
     {40, 60, 70, 70, 70, 100}, {30, 50, 70, 70, 70, 100}, {20, 40, 50, 60, 80, 100}, {10, 10, 10, 40, 80, 100}},
    {{10, 20, 40, 60, 70, 100}, {20, 25, 45, 65, 75, 100}, {25, 45, 65, 70, 70, 100}, {30, 50, 70, 75, 75, 100},
     {40, 60, 70, 70, 70, 100}, {55, 65, 75, 75, 75, 100}, {65, 75, 80, 80, 80, 100}, {60, 65, 75, 75, 75, 100},
     {45, 60, 70, 70, 70, 100}, {35, 55, 70, 70, 70, 100}, {20, 50, 70, 75, 75, 100}, {10, 30, 60, 65, 70, 100}},
    {{15, 25, 60, 70, 75, 100}, {20, 40, 65, 70, 75, 100}, {30, 50, 70, 75, 75, 100}, {40, 50, 75, 75, 75, 100},
     {50, 65, 75, 75, 75, 100}, {75, 80, 85, 85, 85, 100}, {85, 90, 90, 90, 90, 100}, {80, 85, 85, 85, 85, 100},
     {75, 85, 85, 85, 85, 100}, {50, 55, 70, 70, 70, 100}, {35, 50, 70, 75, 80, 100}, {10, 40, 70, 80, 90, 100}},
};

// Cumulative percentages for intensities 0..2; a 0 entry never matches.
const uint8_t kIntensityTable[3][12][3] = {
    {{100, 0, 0}, {100, 0, 0}, {90, 100, 0}, {75, 100, 0}, {50, 100, 0}, {10, 70, 100}, {5, 40, 100},
     {10, 60, 100}, {20, 90, 100}, {45, 100, 0}, {85, 100, 0}, {100, 0, 0}},
    {{80, 100, 0}, {75, 100, 0}, {65, 95, 100}, {50, 90, 100}, {30, 80, 100}, {10, 60, 100}, {5, 30, 100},
     {10, 40, 100}, {20, 85, 100}, {30, 90, 100}, {65, 100, 0}, {70, 100, 0}},
    {{75, 100, 0}, {65, 100, 0}, {65, 85, 100}, {50, 80, 100}, {20, 70, 100}, {5, 40, 100}, {0, 25, 100},
     {0, 35, 100}, {5, 40, 100}, {25, 75, 100}, {50, 100, 0}, {70, 100, 0}},
};

}  // namespace

// Being a compile-time constant, the table is ready even for code that runs during static
// initialisation.
constexpr CDate::MonthStarts CDate::s_MonthStarts = MakeMonthStarts();

bool CDate::IsLeapYear(int nYear) { return nYear % 400 == 0 || (nYear % 4 == 0 && nYear % 100 != 0); }

int CDate::Write(FILE* pFile) const
{
    CBinaryWriter writer(pFile);
    return Write(writer) ? 1 : 0;
}

int CDate::Read(FILE* pFile)
{
    CBinaryReader reader(pFile);
    return Read(reader) ? 1 : 0;
}

bool CDate::Write(CBinaryWriter& writer) const { return writer.WriteU32(m_dwDate); }

// A short read leaves the date as it was.
bool CDate::Read(CBinaryReader& reader)
{
    uint32_t dwValue;
    if (!reader.ReadU32(dwValue))
        return false;
    m_dwDate = dwValue;
    return true;
}

void CDate::GetYMD(DATERECORD& ymd) const
{
    ymd.wYear = static_cast<uint16_t>(GetYear());
    ymd.byMonth = static_cast<uint8_t>(GetMonth());
    ymd.byDay = static_cast<uint8_t>(GetDay());
}

// -1 stands for the date's own month. The year is the date's own in either case, which decides
// February.
int CDate::GetDaysInMonth(int nMonth) const { return DaysInMonthOfYear(nMonth == -1 ? GetMonth() : nMonth, GetYear()); }

int CDate::GetDaysInYear(int nYear) const { return IsLeapYear(nYear == -1 ? GetYear() : nYear) ? 366 : 365; }

// Accepts any day that its month really has, not just the last: 15 June passes, 31 June and day 0
// do not.
bool CDate::IsValidMonthEnd() const
{
    const int nMonth = GetMonth();
    return nMonth >= 1 && nMonth <= 12 && GetDay() >= 1 && GetDay() <= GetDaysInMonth(nMonth);
}

// The month is clamped to keep the table index in range, so month 0 counts as January. For 1 March
// 2024: 19723 for the year, 59 for the months, 1 leap day, plus day 1 less 1, gives 19783.
int CDate::GetUntabledDayNumber() const
{
    const int nYear = GetYear();
    const int nMonthsBefore = std::clamp(GetMonth() - 1, 0, 12);
    const int nLeapDay = nMonthsBefore >= 2 && IsLeapYear(nYear) ? 1 : 0;
    return YearStartDayNumber(nYear) + kDaysBeforeMonth[nMonthsBefore] + nLeapDay + GetDay() - 1;
}

// 4 January 1970 was a Sunday, so Sunday is 0 and Saturday 6.
int CDate::GetDayOfWeek() const { return DaysBetween(CDate(1970, 1, 4)) % 7; }

// The shift is added to the day first, and the excess is then carried into months and years. 31
// January 2023 plus 30 starts as day 61, loses 31 for January and 28 for February, and ends as 2
// March.
void CDate::AddDays(int nDays)
{
    if (nDays == 0)
        return;
    int nYear = GetYear();
    int nMonth = GetMonth();
    int nDay = GetDay() + nDays;
    if (nMonth < 1 || nMonth > 12)
        return;  // not a calendar date: leave it as it is rather than loop forever
    // Contracts run for years: whole years go at once. Twelve months from
    // any month hold a 29 February of the year whose February they take in.
    if (nDays > 0) {
        // From January or February the next twelve months take in this year's February, from March
        // on the next year's. 1 March 2023 plus 366 is day 367; 2024 is leap, so 366 comes off and
        // 1 March 2024 is left.
        for (int nYearDays; nDay > (nYearDays = IsLeapYear(nMonth <= 2 ? nYear : nYear + 1) ? 366 : 365);) {
            nDay -= nYearDays;
            ++nYear;
        }
        while (nDay > DaysInMonthOfYear(nMonth, nYear)) {
            nDay -= DaysInMonthOfYear(nMonth, nYear);
            if (++nMonth > 12) {
                nMonth = 1;
                ++nYear;
            }
        }
    } else {
        // The twelve months before: a whole year back while even they do not
        // reach day 1.
        for (int nYearDays; nDay + (nYearDays = IsLeapYear(nMonth > 2 ? nYear : nYear - 1) ? 366 : 365) < 1;) {
            nDay += nYearDays;
            --nYear;
        }
        // The month steps back before its length is added, since the days borrowed belong to the
        // month before.
        while (nDay < 1) {
            if (--nMonth < 1) {
                nMonth = 12;
                --nYear;
            }
            nDay += DaysInMonthOfYear(nMonth, nYear);
        }
    }
    m_dwDate = Pack(nYear, nMonth, nDay);
}

// Moves from the 1st to the first nWeekday, then on by n - 1 weeks. If the month starts on a
// Wednesday (3), the second Saturday (6) is 3 + 7 days on, the 11th. A fifth weekday that the
// month lacks falls in the next month.
void CDate::SetNthWeekday(int nMonth, int nYear, int nWeekday, int n)
{
    m_dwDate = Pack(nYear, nMonth, 1);
    int nShift = nWeekday - GetDayOfWeek();
    if (nShift < 0)
        nShift += 7;
    AddDays(nShift + 7 * (n - 1));
}

bool CDate::SetNthWeekdayFrom(int nWeekday, int n, int nMonth, int nYear, const CDate& reference, int nAfter)
{
    SetNthWeekday(nMonth, nYear, nWeekday, n);
    // The nth weekday must lie strictly after the reference. If not, the date is rebuilt from the
    // reference and the 0 to 6 days to nWeekday, and the result false tells the caller of the
    // replacement.
    if (nAfter == 1) {
        const bool bLater = *this > reference;
        if (!bLater) {
            int nShift = nWeekday - reference.GetDayOfWeek();
            if (nShift < 0)
                nShift += 7;
            *this = CDate(reference.GetValue(), nShift);
        }
        return bLater;
    }
    const bool bEarlier = *this < reference;
    if (!bEarlier)
        *this = CDate(reference.GetValue(), -reference.GetDayOfWeek());
    return bEarlier;
}

// The year counts only once the birthday is reached. Someone born on 29 February turns a year
// older on 1 March in a common year.
int CDate::GetAge(int nBirthYear, int nBirthMonth, int nBirthDay) const
{
    int nAge = GetYear() - nBirthYear;
    if (nBirthMonth > GetMonth() || (nBirthMonth == GetMonth() && nBirthDay > GetDay()))
        --nAge;
    return nAge;
}

void CDate::SubtractSpan(int nYears, int nMonths, int nDays, uint8_t& byDay, uint8_t& byMonth, uint8_t& byYear) const
{
    int nYear = GetYear() - nYears;
    int nMonth;
    if (nMonths > GetMonth()) {
        --nYear;
        nMonth = GetMonth() - nMonths + 12;
    } else {
        nMonth = GetMonth() - nMonths;
    }
    int nDay;
    // Too few days in the month: one month is borrowed and its length added. 10 March 2024 less 15
    // days gives 10 - 15 + 29, so 24 February.
    if (nDays > GetDay()) {
        --nMonth;
        const int nPrevious = nMonth < 1 ? 12 : nMonth;
        nDay = GetDay() - nDays + DaysInMonthOfYear(nPrevious, nYear);
    } else {
        nDay = GetDay() - nDays;
    }
    byYear = static_cast<uint8_t>(nYear);
    byMonth = static_cast<uint8_t>(nMonth);
    byDay = static_cast<uint8_t>(nDay);
}

// How many random numbers are drawn depends on the outcome, so a change to the order or number of
// draws alters everything later taken from the same seed.
WEATHER CDate::PickWeather(int nKind) const
{
    if (nKind < 0 || nKind > 2)
        nKind = 0;
    int nMonth = GetMonth();
    if (nMonth < 1 || nMonth > 12)
        nMonth = 1;
    // One roll serves both tables, so category and intensity go together. For kind 0 in June a
    // roll of 65 gives category 1 (below 70) and intensity 1 (below 70).
    const int r = plat::rand() % 100;
    int nCategory = 0;
    // The first limit above the roll wins, so a category whose limit equals the one before it
    // cannot come up. Each row ends at 100, which catches the highest rolls.
    for (int c = 0; c < 6; ++c)
        if (r < kCategoryTable[nKind][nMonth - 1][c]) {
            nCategory = c;
            break;
        }
    int nIntensity = 0;
    for (int i = 0; i < 3; ++i)
        if (r < kIntensityTable[nKind][nMonth - 1][i]) {
            nIntensity = i;
            break;
        }

    int nLevel = 0, nFlag = 0;
    // Three chances in ten of a level from 1 to 3; otherwise it stays 0.
    auto levelDraw = [&nLevel] {
        const int d = plat::rand() % 10;
        if (d <= 2)
            nLevel = d + 1;
    };
    // Categories 3 and 4 are tested before the intensity because they override it with 0, whatever
    // the table gave.
    if (nCategory == 3) {
        nIntensity = 0;
        levelDraw();
    } else if (nCategory == 4) {
        nIntensity = 0;
        if (plat::rand() % 4 == 0)
            nFlag = 1;
        else
            levelDraw();
    } else if (nIntensity == 1) {
        if (plat::rand() % 4 == 0)
            nLevel = 1;
    } else if (nIntensity == 0) {
        if (nCategory == 1) {
            if (plat::rand() % 4 == 0)
                nFlag = 1;
            else
                levelDraw();
        } else {
            levelDraw();
        }
    }
    // Intensity takes bits 0 and 1, category bits 2 to 4, level bits 5 and 6, the flag bit 7.
    // Category 1 with level 2 and intensity 0 packs to 64 + 4 = 68.
    return static_cast<WEATHER>((nFlag << 7) | (nLevel << 5) | (nCategory << 2) | nIntensity);
}
