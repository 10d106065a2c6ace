/*
 * Turns a running cup and a round number into the texts shown for them. FindCupDefinition matches
 * the cup to a row of the cup structure table, and the formatters take the competition name or the
 * round's layout from that row. PutFormat then writes the chosen table text, with a number where
 * the text has a %d. The formatters write into the caller's buffer and leave it untouched when its
 * size is 0.
 */
#include "shell/CompetitionNames.h"

#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/cups/CupRecords.h"
#include "world/cups/CupStructureTable.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"

#include "common/DebugLog.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kRoundNameSet = 143;
constexpr int kRoundStageSet = 144;
constexpr int kFinalItem = 0;
constexpr int kNumberedRoundItem = 3;
constexpr int kFriendlyItem = 4;
constexpr int kReplayItem = 0;
constexpr int kSecondReplayItem = 1;
constexpr int kGroupStageItem = 2;
constexpr int kGroupMatchItem = 4;
constexpr int kStageSet = 145;
constexpr int kKnockOutItem = 0;
constexpr int kLegItem = 1;
constexpr int kLegReplayItem = 2;
// A group round of eight groups of four plays sixteen ties a match day.
constexpr int kTiesOfEightGroups = 16;

// Writes a table item used as a format with one number; a missing item
// writes an empty text.
void PutFormat(char* pszOutput, size_t nSize, int nSet, int nItem, int nNumber)
{
    const char* pszFormat = GetTableText(nSet, nItem);
    if (!pszFormat) {
        pszOutput[0] = '\0';
        return;
    }
    // The formats come from the language's texts: at most one %d is honoured.
    const char* pszNumber = std::strstr(pszFormat, "%d");
    // A text with any percent sign besides a single %d is copied as it stands, so a language text
    // never serves as the format itself. "Round %d" with 3 gives "Round 3", but "%s %d" comes out
    // unchanged.
    if (!pszNumber || std::strchr(pszNumber + 2, '%') || std::strchr(pszFormat, '%') != pszNumber) {
        std::snprintf(pszOutput, nSize, "%s", pszFormat);
        return;
    }
    std::snprintf(pszOutput, nSize, "%.*s%d%s", static_cast<int>(pszNumber - pszFormat), pszFormat, nNumber,
                  pszNumber + 2);
}

}  // namespace

const char* ShownCountryName(const CCountryDatabase& country)
{
    const char* pszName = GetTableText(92, country.GetID());
    return pszName && *pszName ? pszName : country.GetName();
}

const ITEMCUPSTRUCTUREINFORMATION* FindCupDefinition(const CUP* pCup, const CDatabaseHandler* pDatabase)
{
    if (!pCup)
        return nullptr;
    const char* pszOwner = CUP_OWNER_EUROPEAN;
    if (pCup->byCountry != 0) {
        const CCountryDatabase* pCountry = pDatabase ? pDatabase->GetCountryFromID(pCup->byCountry) : nullptr;
        if (!pCountry)
            return nullptr;
        pszOwner = pCountry->GetName();
    }
    // The table ends at the row without an owner name. Kinds repeat between owners, so both must
    // fit, and the first fitting row wins.
    for (const ITEMCUPSTRUCTUREINFORMATION* pRow = GetCupStructureTable(); pRow->pszOwnerName; ++pRow)
        if (pRow->byKind == pCup->byKind && strcasecmp(pRow->pszOwnerName, pszOwner) == 0)
            return pRow;
    return nullptr;
}

void FormatCompetitionName(const CUP* pCup, const CDatabaseHandler* pDatabase, char* pszOutput, size_t nSize)
{
    if (nSize == 0)
        return;
    const ITEMCUPSTRUCTUREINFORMATION* pRow = FindCupDefinition(pCup, pDatabase);
    // Cup IDs count from 1 and display-name slots from 0, so cup 1 reads slot 0.
    std::snprintf(pszOutput, nSize, "%s", pRow ? GetCompetitionDisplayName(pRow->byCupID - 1) : "");
}

void FormatCupRoundName(const CUP* pCup, const CDatabaseHandler* pDatabase, int nRound, char* pszOutput,
                        size_t nSize)
{
    if (nSize == 0)
        return;
    if (!pCup) {
        PutFormat(pszOutput, nSize, kRoundNameSet, kFriendlyItem, 0);
        return;
    }
    const int nLast = pCup->byRounds;
    // Tested before the definition is looked up, since these rounds lie past the cup's own: with 6
    // rounds, 7 is the replay and 8 or more the second replay.
    if (nRound > nLast) {
        PutFormat(pszOutput, nSize, kRoundStageSet, nRound == nLast + 1 ? kReplayItem : kSecondReplayItem, 0);
        return;
    }
    const ITEMCUPSTRUCTUREINFORMATION* pRow = FindCupDefinition(pCup, pDatabase);
    const ITEMCUPROUNDINFORMATION* pRound = pRow ? GetDefinitionRound(pRow, nRound) : nullptr;
    // Comes before the naming by distance from the last round, so a group round among the last
    // three still shows as a group stage.
    if (pRound && pRound->byStage == CUP_STAGE_GROUP) {
        PutFormat(pszOutput, nSize, kRoundStageSet, kGroupStageItem, pRound->byTies == kTiesOfEightGroups ? 1 : 2);
        return;
    }
    // With 6 rounds, round 6 gives 0 and takes the final's item, 5 and 4 take items 1 and 2, and
    // round 3 is numbered. The test for nRound >= 1 keeps round 0 of a two-round cup from taking
    // item 2.
    const int nFromLast = nLast - nRound;
    if (nFromLast <= kNumberedRoundItem - 1 && nRound >= 1)
        PutFormat(pszOutput, nSize, kRoundNameSet, kFinalItem + nFromLast, 0);
    else
        PutFormat(pszOutput, nSize, kRoundNameSet, kNumberedRoundItem, nRound);
}

void FormatCupRoundStage(const CUP* pCup, const CDatabaseHandler* pDatabase, int nRound, bool bReplay, int nValue,
                         char* pszOutput, size_t nSize)
{
    if (nSize == 0)
        return;
    pszOutput[0] = '\0';
    const ITEMCUPSTRUCTUREINFORMATION* pRow = FindCupDefinition(pCup, pDatabase);
    const ITEMCUPROUNDINFORMATION* pRound = pRow ? GetDefinitionRound(pRow, nRound) : nullptr;
    // Getting past this point also means pRow is set, which the group case relies on.
    if (!pRound)
        return;
    switch (pRound->byLegs) {
    case CUP_LEGS_ONE:
        PutFormat(pszOutput, nSize, kStageSet, kKnockOutItem, 0);
        break;
    case CUP_LEGS_TWO:
        PutFormat(pszOutput, nSize, kStageSet, bReplay ? kLegReplayItem : kLegItem, nValue);
        break;
    case CUP_LEGS_GROUP: {
        // Counted from 1: the first group round is group match 1.
        int nGroupRounds = 0;
        // Other rounds in between are not counted: if rounds 2, 3 and 5 are group rounds, round 5
        // is group match 3.
        for (int i = 1; i <= nRound; ++i)
            if (const ITEMCUPROUNDINFORMATION* pEarlier = GetDefinitionRound(pRow, i);
                pEarlier && pEarlier->byLegs == CUP_LEGS_GROUP)
                ++nGroupRounds;
        PutFormat(pszOutput, nSize, kRoundStageSet, kGroupMatchItem, nGroupRounds);
        break;
    }
    default:
        DebugLog(1, "[FormatCupRoundStage] Unknown round kind %d", pRound->byLegs);
        break;
    }
}
