/*
 * Gives the game object its interface sounds and its music through two separate sound managers.
 * Either one may be absent, before it is created or after a failure, so calls that play or adjust
 * sound test for it and otherwise do nothing. Both the destructor and StopSoundSystem go through
 * DeleteManagers, so the sounds give back their handles before the output is stopped.
 */
#include "sound/CGameSoundManagers.h"

#include "common/LanguageFiles.h"
#include "sound/CSoundManager.h"
#include "sound/SoundSystem.h"

#include <cstdio>

CGameSoundManagers::CGameSoundManagers(std::string musicFolder, std::string musicPattern)
    : m_MusicFolder(std::move(musicFolder)), m_MusicPattern(std::move(musicPattern))
{
}

CGameSoundManagers::~CGameSoundManagers()
{
    DeleteManagers();
}

bool CGameSoundManagers::StartSoundSystem()
{
    return ::StartSoundSystem("Miles");
}

void CGameSoundManagers::StopSoundSystem()
{
    DeleteManagers();
    ::StopSoundSystem();
}

bool CGameSoundManagers::ResumeSoundOutput()
{
    return ::ResumeSoundOutput();
}

bool CGameSoundManagers::SuspendSoundOutput()
{
    return ::SuspendSoundOutput();
}

bool CGameSoundManagers::CreateEffects(const char* pszLanguage, uint32_t dwEffectsVolume, UISOUNDIDS& ids)
{
    m_pEffects = std::make_unique<CSoundManager>(4, false, false, nullptr);
    // A manager that failed to start is dropped at once, so HasEffects does not report it.
    if (!m_pEffects->Create()) {
        m_pEffects.reset();
        return false;
    }
    m_pEffects->AddSound(LanguageFile("Sounds", pszLanguage, "Sound53.wav").c_str(), ids.wCommentary, SOUND_TYPE_2D);
    m_pEffects->AddSound("Sounds\\FX\\Dissapointed.wav", ids.wDisappointment, SOUND_TYPE_2D);
    m_pEffects->AddSound("Sounds\\FX\\Icon.wav", ids.wIcon, SOUND_TYPE_2D);
    m_pEffects->AddSound("Sounds\\FX\\btnDown.wav", ids.wButton, SOUND_TYPE_2D);
    // SetAllVolumes reaches only sounds already in the list, so it has to follow the AddSound
    // calls.
    m_pEffects->SetAllVolumes(dwEffectsVolume);
    return true;
}

void CGameSoundManagers::StartMusicList(uint32_t dwMusicVolume)
{
    m_pMusic = std::make_unique<CSoundManager>(10, false, false, nullptr);
    // When no track is found the manager stays, without a current track, and the music calls below
    // then do nothing.
    if (m_pMusic->Create() && m_pMusic->LoadMusicList(m_MusicFolder.c_str(), m_MusicPattern.c_str()))
        m_pMusic->PlayMusic(dwMusicVolume);
}

void CGameSoundManagers::DeleteManagers()
{
    if (m_pMusic) {
        if (CStream* pTrack = m_pMusic->GetCurrentTrack(); pTrack && pTrack->IsPlaying())
            pTrack->End();
    }
    m_pMusic.reset();
    m_pEffects.reset();
}

bool CGameSoundManagers::PlayEffect(uint16_t wID)
{
    return m_pEffects && m_pEffects->Play(wID);
}

void CGameSoundManagers::SetEffectVolume(uint16_t wID, uint32_t dwVolume)
{
    if (m_pEffects)
        m_pEffects->SetVolume(wID, dwVolume);
}

void CGameSoundManagers::SetMusicVolume(uint32_t dwVolume)
{
    if (!m_pMusic)
        return;
    if (CStream* pTrack = m_pMusic->GetCurrentTrack(); pTrack && pTrack->IsPlaying())
        pTrack->SetVolume(dwVolume);
}

void CGameSoundManagers::PauseMusic(bool bPause)
{
    CStream* pTrack = m_pMusic ? m_pMusic->GetCurrentTrack() : nullptr;
    if (!pTrack)
        return;
    // Testing the state first means that a second pause changes nothing, and that a track which
    // has ended is not resumed.
    if (bPause && pTrack->IsPlaying())
        pTrack->Stop();
    else if (!bPause && pTrack->IsStopped())
        pTrack->Resume();
}
