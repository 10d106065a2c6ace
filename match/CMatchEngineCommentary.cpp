// The commentary bank of a match: loaded at set-up from the language's table
// and its two sample archives; without it the match runs silent of words.
// The commentary and crowd volumes, also while the match runs.
#include "match/CMatchEngine.h"

#include <cstdio>

#include "common/DebugLog.h"
#include "common/LanguageFiles.h"
#include "match/CCommentary.h"
#include "match/CCrowdSounds.h"
#include "sound/CSoundManager.h"

void CMatchEngine::LoadCommentary()
{
    m_pCommentary.reset();
    m_bCommentary = false;
    if (m_wCommentaryVolume < 1 || !m_pCommentarySoundManager) {
        DebugLog(6, "[CMatchEngine::StartGame] Commentary not created");
        return;
    }
    const char* pszLanguage = m_Language.c_str();
    const std::string table = LanguageFile("Data\\Tables", pszLanguage, "commentary.frm");
    const std::string first = LanguageFile("Sounds", pszLanguage, "comment1.bfs");
    const std::string second = LanguageFile("Sounds", pszLanguage, "comment2.bfs");
    m_pCommentary = std::make_unique<CCommentary>();
    if (!m_pCommentary->Load(table.c_str(), first.c_str(), second.c_str(), m_pCommentarySoundManager.get())) {
        m_pCommentary.reset();
        DebugLog(6, "[CMatchEngine::StartGame] Commentary not created");
        return;
    }
    m_bCommentary = m_byCommentaryWanted != 0;
    ApplyCommentaryVolume();
}

void CMatchEngine::ApplyCommentaryVolume()
{
    if (m_pCommentarySoundManager)
        m_pCommentarySoundManager->SetAllVolumes(m_wCommentaryVolume);
}

void CMatchEngine::ApplySoundVolumes(uint16_t wCommentary, uint16_t wAmbient)
{
    SetSoundVolumes(wCommentary, wAmbient);
    ApplyCommentaryVolume();
    if (wCommentary < 1 && m_pCommentarySoundManager)
        m_pCommentarySoundManager->EndAllSounds();
    // The crowd needs its sounds and the replay buffers' manager; a match
    // without them (no 3-D match kept) stays silent.
    if (!m_pCrowdSoundManager)
        return;
    const bool bWasOn = m_bCrowdSoundsOn && m_pCrowdSounds;
    m_bCrowdSoundsOn = wAmbient > 0;
    if (!m_bCrowdSoundsOn) {
        m_pCrowdSoundManager->EndAllSounds();
        return;
    }
    if (!m_pCrowdSounds && !LoadCrowdSounds())
        return;
    CCrowdSounds::ApplyVolume(m_pCrowdSoundManager.get(), wAmbient);
    if (!bWasOn)
        StartCrowdLoop();
}
