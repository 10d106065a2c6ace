/*
 * Decides how a match event is told through the output interface: whistle, commentary, crowd sound
 * and crowd mood. OnMatchEvent first looks the code up in a table of events told alike whatever
 * their detail, and goes to a switch for those where the detail, the person or the order matters.
 * Separately, AddPendingEvent turns an event into one or two incident lines, which it stores and
 * shows. The static helpers resolve a person to his club, record and side, and both paths depend
 * on them.
 */
#include "matchday/CMatchEventHandler.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "match/CMatchClub.h"
#include "match/actors/CMatchPlayer.h"
#include "matchday/CMatchEventOutput.h"

namespace {

constexpr int kNoWhistle = -1;

// The events told the same way whatever their detail: the referee's whistle
// (if he blows), the commentary line, then the crowd's sound.
struct PLAINEVENT {
    int nCode;
    int nWhistle;
    int nCrowd;
};
// The table is searched before the switch in OnMatchEvent, so a code listed here never reaches a
// case there. To give such an event special handling, its row must be taken out.
constexpr PLAINEVENT s_aPlainEvents[] = {
    {0, kNoWhistle, CROWDSOUND_ANNOUNCEMENTS},
    {15, kNoWhistle, CROWDSOUND_ANNOUNCEMENTS},  // a period announced: as the crowd before kick-off
    {1, kNoWhistle, CROWDSOUND_START},
    {2, kNoWhistle, CROWDSOUND_CROWDHAPPY},
    {32, kNoWhistle, CROWDSOUND_CROWDHAPPY},
    {4, CROWDSOUND_WHISTLELONG, CROWDSOUND_HALFTIME},
    {6, kNoWhistle, CROWDSOUND_CROWDANGRY},
    {31, kNoWhistle, CROWDSOUND_CROWDANGRY},  // an injury: as a booking
    {10, CROWDSOUND_WHISTLESHORT, CROWDSOUND_CROWDNOISE},
    {24, CROWDSOUND_WHISTLESHORT, CROWDSOUND_CROWDNOISE},
    {11, CROWDSOUND_WHISTLEMEDIUM, CROWDSOUND_BREAKDOWN},
    {18, CROWDSOUND_WHISTLEMEDIUM, CROWDSOUND_DECISIONS},
    {19, kNoWhistle, CROWDSOUND_FINISH},
    {28, kNoWhistle, CROWDSOUND_BREAKDOWN},
    {34, kNoWhistle, CROWDSOUND_CROWDNOISE},
};

}  // namespace

CMatchEventHandler::CMatchEventHandler(CMatchEventOutput& output) : m_Output(output) {}

uint8_t CMatchEventHandler::GetMinute(uint32_t dwGameTime)
{
    // Game time is in milliseconds and minutes count from 1: 0 to 59999 is minute 1, and 2700000
    // is minute 46. The cap at 255 keeps a longer time from wrapping round in the uint8_t.
    return static_cast<uint8_t>(std::min<uint32_t>(dwGameTime / 60000 + 1, 255));
}

CMatchClub* CMatchEventHandler::GetClubOfPerson(const CMatchPerson* pPerson)
{
    // The type check must come before the cast, as only a footballer is a CMatchPlayer.
    if (!pPerson || pPerson->GetPersonType() != PERSONTYPE_FOOTBALLER)
        return nullptr;
    return static_cast<const CMatchPlayer*>(pPerson)->GetClub();
}

CPlayerDatabase* CMatchEventHandler::GetPlayerOfPerson(const CMatchPerson* pPerson)
{
    if (!pPerson || pPerson->GetPersonType() != PERSONTYPE_FOOTBALLER)
        return nullptr;
    return static_cast<const CMatchPlayer*>(pPerson)->GetRecord();
}

bool CMatchEventHandler::IsHomePlayer(const CMatchPerson* pPerson)
{
    const CMatchClub* pClub = GetClubOfPerson(pPerson);
    // False also covers a null person or one who is no footballer, so it does not by itself mean
    // an away player.
    return pClub && pClub->IsHome();
}

void CMatchEventHandler::Queue(int nCategory, uint32_t dwDelay)
{
    m_Output.QueueCrowdSound(nCategory, dwDelay);
}

// Moves the mood of the first person's club, or does nothing if he has none. The code is passed
// apart from the event so that a caller can have one event count as another, as case 14 does with
// 21.
void CMatchEventHandler::Mood(const ITEMMATCHEVENTINFORMATION& event, int nCode)
{
    if (CMatchClub* pClub = GetClubOfPerson(event.pPerson))
        m_Output.UpdateCrowdMood(pClub, nCode);
}

void CMatchEventHandler::Reaction(const ITEMMATCHEVENTINFORMATION& event)
{
    if (CMatchClub* pClub = GetClubOfPerson(event.pPerson))
        m_Output.PlayCrowdReaction(pClub, event.byEvent);
}

void CMatchEventHandler::OnMatchEvent(const ITEMMATCHEVENTINFORMATION& event)
{
    const int nCode = event.byEvent;
    const int nDetail = event.byDetail;
    for (const PLAINEVENT& plain : s_aPlainEvents) {
        if (plain.nCode != nCode)
            continue;
        if (plain.nWhistle != kNoWhistle)
            m_Output.PlayCrowdSound(plain.nWhistle);
        // Told before the crowd sound is queued; the table path touches neither mood nor reaction.
        m_Output.AddToCommentary(event);
        Queue(plain.nCrowd);
        return;
    }
    switch (nCode) {
    case 5:
    case 27:
        m_Output.AddToCommentary(event);
        Reaction(event);
        break;
    case 7:
    case 12:
        Mood(event, nCode);
        m_Output.PlayCrowdSound(CROWDSOUND_WHISTLEMEDIUM);
        m_Output.AddToCommentary(event);
        Queue(CROWDSOUND_FOUL);
        break;
    case 8:
        m_Output.AddToCommentary(event);
        Queue(nDetail == 5 ? CROWDSOUND_CHANTS : CROWDSOUND_BREAKDOWN);
        break;
    case 9:
    case 16:
        // Details 2 and 5 of these two events go without a whistle, but the reaction and the
        // commentary follow all the same.
        if (nDetail != 5 && nDetail != 2)
            m_Output.PlayCrowdSound(CROWDSOUND_WHISTLEMEDIUM);
        Reaction(event);
        m_Output.AddToCommentary(event);
        break;
    case 13:
    case 29:
        m_Output.PlayCrowdSound(CROWDSOUND_WHISTLELONG);
        // Event 29 with detail 2 gets the disallowed sound and leaves the mood alone. Otherwise
        // the goal sound and mood need a person; without one, only the whistle and the commentary
        // remain.
        if (nCode == 29 && nDetail == 2) {
            Queue(CROWDSOUND_DISALLOWED);
        } else if (event.pPerson) {
            Queue(CROWDSOUND_GOAL);
            Mood(event, nCode);
        }
        m_Output.AddToCommentary(event);
        break;
    case 14:
        m_Output.AddToCommentary(event);
        // Details 0 and 1 are cheered as goals, and detail 4 gets commentary alone. Any other,
        // such as 3, sounds as a miss and moves the mood under code 21 instead of 14.
        if (nDetail == 0 || nDetail == 1) {
            Queue(CROWDSOUND_GOAL);
            Mood(event, nCode);
        } else if (nDetail != 4) {
            // A miss moves the crowd as a ball closed for a cause does.
            Queue(CROWDSOUND_MISS);
            Mood(event, 21);
        }
        break;
    case 17:
        m_Output.PlayCrowdSound(CROWDSOUND_WHISTLEMEDIUM);
        // The mood here belongs to the second person's club, so the call is made directly; Mood()
        // would take the first person's.
        if (CMatchClub* pClub = GetClubOfPerson(event.pSecondPerson))
            m_Output.UpdateCrowdMood(pClub, 17);
        // Details outside these branches, such as 0 or 2, queue no crowd sound. Detail 1 queues
        // one only when the first person is a home player.
        if (nDetail == 1) {
            if (IsHomePlayer(event.pPerson))
                Queue(CROWDSOUND_CROWDUNHAPPY);
        } else if (nDetail == 4 || nDetail == 7) {
            Queue(CROWDSOUND_GOAL);
        } else if (nDetail == 5 || nDetail == 6 || nDetail == 8) {
            Queue(CROWDSOUND_MISS);
        }
        m_Output.AddToCommentary(event);
        break;
    case 20:
        // An own goal (detail 3) is the home crowd's joy when an away man scores it.
        m_Output.AddToCommentary(event);
        // The two tests differ exactly when the home side gains. Home man, detail 0: true against
        // false, joy. Home man, detail 3: true against true, unhappy. Away man, detail 3: false
        // against true, joy. Away man, detail 0: false against false, unhappy.
        Queue(IsHomePlayer(event.pPerson) != (nDetail == 3) ? CROWDSOUND_SCORER : CROWDSOUND_CROWDUNHAPPY);
        break;
    case 21:
        m_Output.AddToCommentary(event);
        // Detail 0 sounds as a goal and any other as a miss; the mood is moved in both cases.
        Queue(nDetail != 0 ? CROWDSOUND_MISS : CROWDSOUND_GOAL);
        Mood(event, nCode);
        break;
    case 22:
        m_Output.PlayCrowdSound(CROWDSOUND_WHISTLESHORT);
        m_Output.AddToCommentary(event);
        Reaction(event);
        break;
    case 23:
        m_Output.PlayCrowdSound(CROWDSOUND_WHISTLEMEDIUM);
        m_Output.AddToCommentary(event);
        Queue(CROWDSOUND_CROWDNOISE);
        Mood(event, nCode);
        break;
    case 25:
    case 26:
        Mood(event, nCode);
        m_Output.AddToCommentary(event);
        Queue(CROWDSOUND_CHANTS);
        break;
    case 30:
        // A change comes as two events, the crowd's verdict (0, or 3 for a
        // poor player off) and its kind (1, or 2 for an injured one): it is
        // told and cheered once.
        if (nDetail == 1 || nDetail == 2)
            break;
        m_Output.AddToCommentary(event);
        // Two sounds are queued with different delays, the verdict at 3000 and the substitution
        // sound at 20000, so they do not start together.
        Queue(nDetail == 3 ? CROWDSOUND_CROWDUNHAPPY : CROWDSOUND_CROWDHAPPY, 3000);
        Queue(CROWDSOUND_SUBSTITUTION, 20000);
        break;
    default:
        // An unknown code is only logged; it gets no commentary and no sound.
        DebugLog(0, "[CClientMatch::OnMatchEvent] Unhandled Match Event: %d", nCode);
        break;
    }
}

// Returns how many lines were filled: 0, 1 or 2. Only that many of first and second may be read,
// since the others are left untouched.
int CMatchEventHandler::AddEventToListBox(const ITEMMATCHEVENTINFORMATION& event, ITEMINCIDENTINFORMATION& first,
                                          ITEMINCIDENTINFORMATION& second)
{
    CPlayerDatabase* pPlayer = GetPlayerOfPerson(event.pPerson);
    if (!pPlayer) {
        DebugLog(0, "ClientMatch::GenerateEvent() - pActor not setup");
        return 0;
    }
    // Here byEvent is read as an incident kind, not as one of the event codes OnMatchEvent
    // switches on. Kinds from INCIDENT_KIND_COUNT up are refused.
    const uint8_t byKind = event.byEvent;
    if (byKind >= INCIDENT_KIND_COUNT) {
        DebugLog(0, "[CClientMatch::AddEventToListBox] Unknown incident kind %d: no line", byKind);
        return 0;
    }
    const uint8_t byMinute = GetMinute(event.dwGameTime);
    bool bHome = IsHomePlayer(event.pPerson);
    // An own goal counts for the other side.
    if (byKind == INCIDENT_OWN_GOAL)
        bHome = !bHome;
    CPlayerDatabase* pSecond = GetPlayerOfPerson(event.pSecondPerson);
    // A substitution needs both men, and this is checked before first is written so that half a
    // change is never listed.
    if (byKind == INCIDENT_SUBSTITUTION && !pSecond) {
        DebugLog(0, "ClientMatch::AddEventToListBox() - pVictimPlayer not setup for sub");
        return 0;
    }
    first = {pPlayer, byMinute, byKind, static_cast<uint8_t>(bHome)};
    // The second person goes off and is listed on the same side as the first. An injury without a
    // second person falls through to a single line.
    if ((byKind == INCIDENT_SUBSTITUTION || byKind == INCIDENT_INJURED) && pSecond) {
        second = {pSecond, byMinute, INCIDENT_GOING_OFF, static_cast<uint8_t>(bHome)};
        return 2;
    }
    return 1;
}

void CMatchEventHandler::AddPendingEvent(const ITEMMATCHEVENTINFORMATION& event)
{
    ITEMINCIDENTINFORMATION lines[2];
    const int nLines = AddEventToListBox(event, lines[0], lines[1]);
    // Lines are stored and shown in the same order, so the man going off follows the line he
    // belongs to. With a count of 0 nothing is stored or shown.
    for (int i = 0; i < nLines; ++i) {
        m_Incidents.push_back(lines[i]);
        m_Output.ShowIncident(lines[i]);
    }
}

// This and the next method hand the flag straight to the output and keep no copy of it here.
void CMatchEventHandler::SwitchToFullView(bool bOpen) { m_Output.SwitchToFullView(bOpen); }

void CMatchEventHandler::SetControlState(bool bHalted) { m_Output.SetControlState(bHalted); }
