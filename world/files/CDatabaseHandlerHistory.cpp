// The root's week numbers of the history, the archive of the seasons' cup
// schedules and the clearing of the working files left on disk.
#include "world/root/CDatabaseHandler.h"
#include "world/days/CWorkingFiles.h"

#include <cstdio>

#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CWorkingFileImage.h"
#include "platform/Files.h"
#include "world/cups/CCupBook.h"

namespace {

// Turns dates into history week numbers and back, appends the cup fixtures to a schedule file and
// removes working files by pattern; both conversions count from one shared first day.
const char kCupScheduleFile[] = "TempEuroCup.shs";

const CDate& FirstHistoryDay()
{
    static const CDate first(1999, 1, 1);
    return first;
}

}  // namespace

// Whole weeks since the first day, counted from 1: days 0 to 6 give week 1, day 7 gives week 2.
int CDatabaseHandler::GetWeekNumber(const CDate& date)
{
    return date.DaysBetween(FirstHistoryDay()) / 7 + 1;
}

// Gives the week's last day: week 1 is offset 6, 7 January 1999, which GetWeekNumber turns back
// into 1.
CDate CDatabaseHandler::GetDateFromWeekNumber(int nWeek)
{
    return CDate(FirstHistoryDay().GetValue(), nWeek * 7 - 1);
}

bool CDatabaseHandler::SavePlayerHistory(FILE* pFile)
{
    return m_WorkingFiles.SavePlayerHistory(pFile);
}

bool CDatabaseHandler::SaveEuroCupSchedule()
{
    if (!AppendCountedRecords<CCupFixturesDatabase>(kCupScheduleFile, m_Cups.GetFixtures(),
                                                    CCupFixturesDatabase::FILE_SIZE)) {
        DebugLog(0, "[CDatabaseHandler::SaveEuroCupSchedule] Could not write %s", kCupScheduleFile);
        return false;
    }
    return true;
}

// A null pattern removes nothing and answers 0; a null folder means the current one.
int CDatabaseHandler::DeleteMatchingFiles(const char* pszPattern, const char* pszFolder)
{
    return pszPattern ? plat::removeFiles(pszFolder ? pszFolder : ".", pszPattern) : 0;
}

void CDatabaseHandler::DeleteTempHistoryFiles()
{
    DeleteMatchingFiles("Temp*.wmh", nullptr);
    DeleteMatchingFiles("Temp*.hhs", nullptr);
    DeleteMatchingFiles("Temp.eml", nullptr);
}
