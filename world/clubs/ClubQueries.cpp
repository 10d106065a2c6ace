/*
 * Answers display questions about a club, each with a fallback when the answer cannot be found.
 * The colour and the match kind go through the club class's static root pointer, while the kit
 * design needs only the club's own attribute bytes.
 */
#include "world/clubs/ClubQueries.h"

#include "world/clubs/CClubDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/root/MatchRecords.h"
#include "world/root/CDatabaseHandler.h"
#include "world/cups/CupStructureTable.h"

uint32_t GetClubColour(const CClubDatabase& club)
{
    constexpr uint32_t kNoHumanColour = 0xFFFFFF;
    const CDatabaseHandler* pDatabase = CClubDatabase::m_pDatabaseHandler;
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetSaveGameForClub(&club) : nullptr;
    return pHuman ? pHuman->GetColourForClub() : kNoHumanColour;
}

int GetNextMatchCompetitionType(const CClubDatabase& club)
{
    const CDatabaseHandler* pDatabase = CClubDatabase::m_pDatabaseHandler;
    // The call needs somewhere to put the rules, but only the kind is used here.
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    int nKind = MATCHKIND_LEAGUE;
    // No root and no next match both answer 0, the same as a league match.
    if (!pDatabase || !pDatabase->GetNextMatchRules(&club, rules, &nKind))
        return 0;
    return nKind == MATCHKIND_LEAGUE ? 0 : nKind == MATCHKIND_DOMESTIC_CUP ? 1 : 2;
}

uint8_t GetKitDesign(const CClubDatabase& club, bool bAway)
{
    // A byte past the designs (an edited or older world) wears the first.
    const uint8_t byDesign = club.m_abyAttributes[bAway ? KIT_AWAY_DESIGN : KIT_HOME_DESIGN];
    return byDesign < KIT_DESIGN_COUNT ? byDesign : 0;
}
