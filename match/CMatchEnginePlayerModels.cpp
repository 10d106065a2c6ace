// The persons' meshes, models and kit textures, made once as the match is
// built (substitutes included: every squad member gets his model and kit).
#include "match/CMatchEnginePlayerModels.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/MatchKits.h"
#include "match/actors/CMatchReferee.h"
#include "render3d/C3DEngine.h"
#include "render3d/CObjectData.h"
#include "shell/CFileManager.h"

#include <string>

namespace {

constexpr uint16_t kPersonBones = 15;
constexpr uint16_t kPlayerLevels[] = {40, 30, 22, 15, 0};
constexpr uint16_t kAssistantLevels[] = {40, 33, 26, 19, 12, 0};
// The officials and the physio wear no skin tone of their own.
constexpr uint8_t kOfficialSkinTone = 0;

// The object of a person mesh with its further files as levels of detail.
uint16_t LoadPersonMesh(CObjectData& objects, const char* pszStem, const uint16_t* pwLevels, int nLevels)
{
    const std::string stem = std::string("MatchMeshes\\") + pszStem;
    const uint16_t wObject = objects.LoadSkinned((stem + "1.x").c_str(), kPersonBones);
    if (wObject == OBJECT_NOT_FOUND || nLevels <= 1)
        return wObject;
    for (int i = 2; i <= nLevels; ++i)
        objects.AddLevel(wObject, (stem + std::to_string(i) + ".x").c_str(), kPersonBones);
    objects.SetLevelOfDetailList(wObject, uint16_t(nLevels), pwLevels);
    return wObject;
}

uint16_t OfficialTexture(CTextureManager& textures, ColourRecord record)
{
    AddSkinColourEntry(record.count, kOfficialSkinTone, record, false);
    return LoadKitTexture(textures, "Master_Mask.bmp", record);
}

}  // namespace

uint16_t CMatchEnginePlayerModels::ApplyShirtNumber(const CMatchPlayer& player, uint16_t wTexture)
{
    if (!m_Engine.m_p3DEngine || !player.GetRecord())
        return wTexture;
    return DrawShirtNumber(*m_Engine.m_p3DEngine->GetTextureManager(), wTexture,
                           GetShirtNumber(*player.GetRecord(), player.GetSquadPosition()));
}

void CMatchEnginePlayerModels::DressPlayer(CMatchClub& club, CMatchPlayer& player, bool bGoalkeeperKit)
{
    player.SetGoalkeeperKit(bGoalkeeperKit);
    if (!m_Engine.m_p3DEngine || !C3DEngine::Is3DAvailable() || !player.GetRecord() || !club.GetRecord())
        return;
    const CPlayerDatabase& record = *player.GetRecord();
    ColourRecord colours{};
    const char* pszMask =
        bGoalkeeperKit ? MakeGoalkeeperKit(club.GetGoalkeeperCandidate(), GetClubKit(*club.GetRecord(), false).dwSixth,
                                           record.m_byAppearanceVariant, record.m_byAppearanceType, colours)
                       : MakeOutfieldKit(club.GetWornKit(), record.m_byAppearanceVariant, record.m_byAppearanceType,
                                         colours);
    player.SetKitTexture(
        ApplyShirtNumber(player, LoadKitTexture(*m_Engine.m_p3DEngine->GetTextureManager(), pszMask, colours)));
}

void CMatchEnginePlayerModels::SetupPolygonPlayers()
{
    if (!m_Engine.m_pHomeClub || !m_Engine.m_pAwayClub || !m_Engine.m_pMatchReferee)
        return;
    if (!m_Engine.m_p3DEngine || !m_Engine.m_p3DEngine->GetObjectData())
        return;
    // The persons move only by their models' animations, so the models are
    // made whatever the machine draws; without a 3-D view nothing is drawn,
    // so the further levels of detail and the kits are left out.
    const bool b3D = C3DEngine::Is3DAvailable();
    CObjectData& objects = *m_Engine.m_p3DEngine->GetObjectData();
    const uint16_t wPlayer = LoadPersonMesh(objects, "PlayerX", kPlayerLevels, b3D ? 5 : 1);
    const uint16_t wKeeper = LoadPersonMesh(objects, "Goaliex", nullptr, 1);
    const uint16_t wPhysio = LoadPersonMesh(objects, "Physiox", nullptr, 1);
    const uint16_t wAssistant = LoadPersonMesh(objects, "Linesmanx", kAssistantLevels, b3D ? 6 : 1);
    if (wPlayer == OBJECT_NOT_FOUND) {
        DebugLog(6, "[CMatchEngine::SetupPolygonPlayers] No player mesh");
        return;
    }
    CMatchPerson::LoadAnimations(objects, wPlayer);

    CMatchClub* apClubs[2] = {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()};
    for (CMatchClub* pClub : apClubs)
        for (int i = 0; i < pClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = pClub->GetSlot(i))
                p->SetupModel(pClub->WearsGoalkeeperKit(i) && wKeeper != OBJECT_NOT_FOUND ? wKeeper : wPlayer);
    m_Engine.m_pMatchReferee->SetupModel(wPlayer);
    for (int i = 0; i < 2; ++i)
        m_Engine.m_pMatchReferee->GetAssistant(i).SetupModel(wAssistant != OBJECT_NOT_FOUND ? wAssistant : wPlayer);
    if (m_Engine.m_pPhysio)
        m_Engine.m_pPhysio->SetupModel(wPhysio != OBJECT_NOT_FOUND ? wPhysio : wPlayer);
    if (!b3D) {
        DebugLog(0, "[CMatchEngine::SetupPolygonPlayers] No 3D: models without kits");
        return;
    }

    CTextureManager& textures = *m_Engine.m_p3DEngine->GetTextureManager();
    // The stadium's set-up opened the match textures' archive; a match
    // without a stadium opens it here.
    if (!m_Engine.m_pMatchTextures) {
        m_Engine.m_pMatchTextures = std::make_unique<CFileManager>();
        if (m_Engine.m_pMatchTextures->Open("MatchMeshes\\Textures.BFS"))
            textures.SetArchive(m_Engine.m_pMatchTextures.get());
    }
    // Goalkeepers first, then the outfield players of each side.
    auto dress = [&](CMatchClub* pClub, int nSlot) {
        if (CMatchPlayer* p = pClub->GetSlot(nSlot))
            DressPlayer(*pClub, *p, pClub->WearsGoalkeeperKit(nSlot));
    };
    for (CMatchClub* pClub : apClubs)
        dress(pClub, 0);
    DebugLog(0, "Set up polygon player textures");
    for (CMatchClub* pClub : apClubs)
        for (int i = 1; i < pClub->GetSquadCount(); ++i)
            dress(pClub, i);

    DebugLog(0, "Referees");
    ColourRecord colours{};
    MakeRefereeKit(colours);
    const uint16_t wReferee = OfficialTexture(textures, colours);
    m_Engine.m_pMatchReferee->SetKitTexture(wReferee);
    m_Engine.m_pMatchReferee->GetAssistant(0).SetKitTexture(wReferee);
    MakeSecondAssistantKit(colours);
    m_Engine.m_pMatchReferee->GetAssistant(1).SetKitTexture(OfficialTexture(textures, colours));
    if (m_Engine.m_pPhysio) {
        MakePhysioKit(colours);
        m_Engine.m_pPhysio->SetKitTexture(OfficialTexture(textures, colours));
    }
    DebugLog(6, "[CMatchEngine::SetupPolygonPlayers] Exited");
}
