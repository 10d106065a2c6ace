/*
 * Turns one match event into commentary: a text for the list and up to two samples for the
 * speaker. AddToCommentary picks a line from the engine's bank, asks GetInsertion for the words of
 * its fields, has FormatText put them in and stores the result with its minute. It then records
 * the samples for replay and, if sound is on, queues them. Names and scores are read from the
 * engine at the moment of the call, so a stored text keeps the score as it stood then.
 */
#include "matchday/CMatchCommentator.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CCommentary.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "matchday/CMatchEventHandler.h"
#include "world/grounds/CGroundDatabase.h"
#include "sound/CSoundManager.h"
#include "match/CMatchEngineReplay.h"

#include <cstring>

namespace {

// Exact, case-sensitive match; a missing name equals nothing, not even another missing name.
bool SameName(const char* pszA, const char* pszB)
{
    return pszA && pszB && std::strcmp(pszA, pszB) == 0;
}

}  // namespace

std::string CMatchCommentator::Surname(const CMatchPerson* pPerson) const
{
    // Anyone who is not a footballer has no player record here and so gets an empty name.
    const CPlayerDatabase* pPlayer = CMatchEventHandler::GetPlayerOfPerson(pPerson);
    if (!pPlayer || !pPlayer->GetLastName())
        return "";
    const std::string surname = pPlayer->GetLastName();
    // Two men of the match with one surname are told apart by the initial.
    for (const CMatchClub* pClub : {m_Engine.GetHomeClub(), m_Engine.GetAwayClub()}) {
        // The scan goes through the slots of both clubs. Empty slots are skipped, and the player
        // himself is recognised by his record pointer, since otherwise his own name would count as
        // a double.
        for (int i = 0; pClub && i < CMatchClub::kSlots; ++i) {
            const CMatchPlayer* pOther = pClub->GetSlot(i);
            const CPlayerDatabase* pRecord = pOther ? pOther->GetRecord() : nullptr;
            if (!pRecord || pRecord == pPlayer || !SameName(pRecord->GetLastName(), pPlayer->GetLastName()))
                continue;
            return pPlayer->GetShortName();
        }
    }
    return surname;
}

namespace {

// A club that is missing or has no database record gives an empty name, so callers need not check
// first.
std::string ClubName(const CMatchClub* pClub)
{
    return pClub && pClub->GetRecord() ? pClub->GetRecord()->GetName() : "";
}

}  // namespace

CMatchCommentator::CMatchCommentator(CMatchEngine& engine) : m_Engine(engine) {}

std::string CMatchCommentator::GetInsertion(uint16_t wType, const ITEMMATCHEVENTINFORMATION& event) const
{
    // Club and opponent both follow from the event's first person. If he is not a footballer, both
    // are null and the fields that depend on them come out empty, while ground, home and away
    // names and the current score still work.
    const CMatchClub* pClub = CMatchEventHandler::GetClubOfPerson(event.pPerson);
    const CMatchClub* pOpponent = pClub ? pClub->GetOpponent() : nullptr;
    switch (wType) {
    case COMMENTARY_INSERT_GROUND_NAME:
        return m_Engine.GetGround() ? m_Engine.GetGround()->GetName() : "";
    case COMMENTARY_INSERT_MANAGER_NAME: {
        const CManagerDatabase* pManager = pClub && pClub->GetRecord() ? pClub->GetRecord()->GetManager() : nullptr;
        return pManager && pManager->GetLastName() ? pManager->GetLastName() : "";
    }
    case COMMENTARY_INSERT_HOME_TEAM_NAME:
        return ClubName(m_Engine.GetHomeClub());
    case COMMENTARY_INSERT_AWAY_TEAM_NAME:
        return ClubName(m_Engine.GetAwayClub());
    case COMMENTARY_INSERT_CURRENT_SCORE: {
        uint8_t byHome = 0, byAway = 0;
        m_Engine.GetScore(byHome, byAway);
        // Home goals always come first here. std::to_string takes the uint8_t values as integers,
        // so 2 and 1 give "2-1".
        return std::to_string(byHome) + "-" + std::to_string(byAway);
    }
    case COMMENTARY_INSERT_KEEPER_SURNAME:
        // The keeper is whoever holds slot 0 of the opposing club.
        return pOpponent ? Surname(pOpponent->GetSlot(0)) : "";
    case COMMENTARY_INSERT_PLAYER_SURNAME:
    case COMMENTARY_INSERT_FROM_PLAYER_SURNAME:
        return Surname(event.pPerson);
    case COMMENTARY_INSERT_TO_PLAYER_SURNAME:
        return Surname(event.pSecondPerson);
    case COMMENTARY_INSERT_TO_TEAM_NAME:
    case COMMENTARY_INSERT_TEAM_NAME:
        return ClubName(pClub);
    case COMMENTARY_INSERT_AGAINST_TEAM_NAME:
        return ClubName(pOpponent);
    case COMMENTARY_INSERT_GOAL_NUMBER:
        return pClub ? std::to_string(pClub->GetGoals()) : "";
    case COMMENTARY_INSERT_TEAM_SCORE:
        // Unlike the current score, this puts the goals of the person's own club first: an away
        // side leading by two to one reads "2-1" here and "1-2" there.
        return pClub && pOpponent ? std::to_string(pClub->GetGoals()) + "-" + std::to_string(pOpponent->GetGoals())
                                  : "";
    default:
        return "";
    }
}

// Walks the text once, copying plain characters and replacing each field with the next insertion.
// pszText must not be null. Looking at p[1] is fine on the last character, as it then reads the
// terminator, and a lone '%' is copied unchanged.
std::string CMatchCommentator::FormatText(const char* pszText, const std::vector<std::string>& insertions,
                                          Elision elision)
{
    std::string out;
    size_t nNext = 0;
    for (const char* p = pszText; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (nNext < insertions.size()) {
                if (elision == Elision::French && ElidesBefore(out, insertions[nNext].c_str())) {
                    // Drops the last two characters written, the vowel and the space, before
                    // adding the apostrophe: "le " becomes "l'". This needs at least two
                    // characters in out, which rests on ElidesBefore.
                    out.resize(out.size() - 2);
                    out += '\'';
                }
                out += insertions[nNext];
            }
            // Counted even when no insertion is left, so surplus fields vanish from the text.
            ++nNext;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

bool CMatchCommentator::AddToCommentary(const ITEMMATCHEVENTINFORMATION& event)
{
    CCommentary* pBank = m_Engine.GetCommentary();
    if (!pBank || !m_Engine.IsCommentaryOn())
        return false;
    const int nEvent = event.byEvent;
    // With three types in the bank, detail 2 is used as it is and detail 7 falls back to type 0.
    const int nType = event.byDetail < pBank->GetTypeCount(nEvent) ? event.byDetail : 0;
    const COMMENTARYLINE* pLine = pBank->PickEntry(nEvent, nType);
    if (!pLine) {
        DebugLog(6, "ClientMatch::AddToCommentary() - Com Event %d Com Type %d", nEvent, nType);
        return false;
    }
    // A line may have samples but no text; it then adds nothing to the list but is still spoken
    // and still counts as a success.
    if (const char* pszText = pLine->wText != COMMENTARYLINE::kNoText ? pBank->GetEntry(pLine->wText) : nullptr) {
        std::vector<std::string> insertions;
        // A zero marks an unused insertion and is skipped. An insertion with empty words is still
        // pushed, so that later words stay in their own fields.
        for (uint16_t wType : pLine->awInsertions)
            if (wType)
                insertions.push_back(GetInsertion(wType, event));
        m_Lines.push_back({CMatchEventHandler::GetMinute(event.dwGameTime),
                           FormatText(pszText, insertions, GetLanguageElision(m_Engine.GetLanguage()))});
    }
    // The line is spoken when the sound is on, and kept either way, so that
    // a replay of a stretch skipped in silence speaks it.
    CSoundManager* pSpeaker = m_Engine.GetCommentarySoundManager();
    if (pSpeaker) {
        // A commentary volume of 0 keeps the words off the speaker.
        const bool bSpeak = m_Engine.IsSoundOn() && m_Engine.GetCommentaryVolume() > 0;
        const uint32_t dwNow = m_Engine.GetEngineClock();
        uint32_t dwDelay = 0;
        if (pLine->wFirstSample != COMMENTARYLINE::kNoSample) {
            m_Engine.Replay().RecordCommentary(CMatchEngine::COMMENTARY_FIRST, pLine->wFirstSample, 0);
            if (bSpeak)
                pSpeaker->QueuePrioritySound(pLine->wFirstSample, dwNow);
            // The length is taken even when nothing is spoken, because the replay needs the offset
            // of the second sample. With a length of 1500 and the clock at 10000, the second is
            // queued for 11500; without a first sample the delay stays 0.
            dwDelay = pSpeaker->GetSoundLength(pLine->wFirstSample);
        }
        if (pLine->wSecondSample != COMMENTARYLINE::kNoSample) {
            m_Engine.Replay().RecordCommentary(CMatchEngine::COMMENTARY_SECOND, pLine->wSecondSample, dwDelay);
            if (bSpeak)
                pSpeaker->QueuePrioritySoundLower(pLine->wSecondSample, dwNow + dwDelay);
        }
    }
    return true;
}
