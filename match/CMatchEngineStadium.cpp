// The fixed 3-D scene of a match: textures, materials, lights, cameras, the
// pitch with its markings, the ring of eight stands and walls chosen from the
// venue's stands and their building work, the board rows round the pitch
// with their adverts, the nets, flags, dugouts, sky and skyline.
#include "match/CMatchEngineStadium.h"
#include "match/CMatchEngine.h"

#include "common/DebugLog.h"
#include "match/CGroundStadium.h"
#include "match/CMatchBall.h"
#include "match/MatchKits.h"
#include "platform/Random.h"
#include "render3d/C3DEngine.h"
#include "render3d/CCamera.h"
#include "render3d/CMeshManager.h"
#include "render3d/CMeshBuilder.h"
#include "render3d/CModel.h"
#include "render3d/CObjectData.h"
#include "render3d/CTextureManager.h"
#include "render3d/VertexTransform.h"
#include "world/clubs/CClubDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CHoardingsManager.h"
#include "shell/CFileManager.h"
#include "match/CMatchEngineCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Assembles the fixed scenery of a match and takes it down again, working on objects that
// CMatchEngine owns. Textures and materials come first, since the pitch, boards and shadows refer
// to them by number, and the pitch step adds a mesh manager. SetupObjects then chooses and loads
// the stand segments, makes the board rows from what was chosen, loads the remaining models and
// finally hands them to the scene layer. Without 3-D the segment choice and board rows are still
// made, but no models. UpdateSky is the per-frame part, and DestroyObjects releases the models,
// rows and texture archive.
constexpr float kPi = 3.14159265f;
constexpr uint8_t kSceneLayer = 0;
constexpr uint8_t kModelFlagShared = 0x20;
constexpr uint8_t kMeshFlagsSky = 0x50;

// Builds a world matrix for row vectors: scale, stand the model up, turn it about the vertical,
// then move it. With a scale of 100 and fTurnX of -pi/2, the file's up vector (0, 1, 0) becomes
// (0, 0, 100), which is up in the match's z-up world.
D3DMATRIX SceneMatrix(float fScale, float fTurnX, float fTurnZ, float x, float y, float z)
{
    D3DMATRIX scale, turnX = IdentityMatrix(), turnZ, place, m;
    MatrixScaling(&scale, fScale);
    // Rx: the files are modelled with y up.
    const float c = std::cos(fTurnX), s = std::sin(fTurnX);
    turnX.m[1][1] = c, turnX.m[1][2] = -s, turnX.m[2][1] = s, turnX.m[2][2] = c;
    MatrixRotationZ(&turnZ, fTurnZ);
    MatrixTranslation(&place, {x, y, z});
    // The order matters: moving before turning would swing the object round the world's origin
    // instead of its own.
    MatrixMultiply(&m, &scale, &turnX);
    MatrixMultiply(&m, &m, &turnZ);
    MatrixMultiply(&m, &m, &place);
    return m;
}

}  // namespace

uint8_t CMatchEngineStadium::GetCrowdDensityCode(uint16_t wSeats, uint16_t wSpectators)
{
    // Also keeps the division below from dividing by zero.
    if (wSeats == 0)
        return 1;  // a stand without seats holds no crowd to speak of
    const auto byPercent = uint8_t(TruncateToInt(100.0 / wSeats * wSpectators));
    // Whole percentages 0 to 33 give 1, 34 to 67 give 2 and 68 to 101 give 3. For 10000 seats and
    // 5000 spectators, 50 / 34 + 1 is 2. An overfull stand would reach 4 or more and is held at 3.
    const int nCode = byPercent / 34 + 1;
    return uint8_t(nCode >= 4 ? 3 : nCode);
}

float CMatchEngineStadium::GetCrowdFill() const
{
    // Without both club records and a ground there is nothing to work from, and the stands count
    // as empty.
    if (!m_Engine.m_pHomeClubRecord || !m_Engine.m_pAwayClubRecord || !m_Engine.m_pGround)
        return 0.0f;
    int nAttendance = m_Engine.m_pHomeClubRecord->GetAttendanceCapacity();
    // Crowds of 40000 and 20000 give 30000 at a ground that is not the home club's.
    if (!m_Engine.Crowd().IsHomeGround())
        nAttendance = (nAttendance + m_Engine.m_pAwayClubRecord->GetAttendanceCapacity()) / 2;
    // The leading :: picks the free function of the same name; without it the call would resolve
    // to this member. Negative figures become 0 first, as the conversion to unsigned would turn
    // them into huge ones.
    return ::GetCrowdFill(uint32_t(nAttendance > 0 ? nAttendance : 0),
                          uint32_t(std::max(0, m_Engine.m_pGround->GetCapacity())));
}

void CMatchEngineStadium::SetupStandCrowd(const CComponentDatabase& stand, int nSegment)
{
    // Needs a live 3-D engine, which LoadStadiumSegment has checked before calling. The fill is
    // worked out for the whole ground, and the segment number lets the choice differ from stand to
    // stand.
    const STANDCROWD crowd = ChooseStandCrowd(stand, nSegment, GetCrowdFill(), m_Engine.Crowd().IsHomeGround());
    const CClubDatabase* pClub = crowd.bHomeColours ? m_Engine.m_pHomeClubRecord : m_Engine.m_pAwayClubRecord;
    if (pClub)
        ApplyStandCrowd(*m_Engine.m_p3DEngine->GetTextureManager(), crowd, *pClub);
}

int CMatchEngineStadium::GetStandCompletion(const CGroundDatabase& ground, const CComponentDatabase& stand,
                                            const CDate& today)
{
    // The first schedule for this stand whose time has not run out decides the result; later ones
    // are not looked at. Finished work is passed over, so a stand with nothing pending falls
    // through to 100.
    for (const CComponentScheduleDatabase* p : ground.GetSchedules().Items<CComponentScheduleDatabase>()) {
        if (p->GetComponent() != &stand || p->HasDurationElapsed(today))
            continue;
        // Work that starts today counts as not begun. A stand awaiting demolition or improvement
        // still stands complete, while a new one is not there yet.
        if (!(p->GetStartDate() < today))
            return p->GetKind() == SCHEDULE_BUILD ? -1 : 100;
        int nComplete = p->GetPercentComplete(today);
        if (p->GetKind() == SCHEDULE_DEMOLISH) {
            // A demolition 30 percent done leaves 70 percent of the stand showing.
            nComplete = 100 - nComplete;
        } else if (p->GetKind() == SCHEDULE_IMPROVE) {
            const bool bSameKind = stand.GetSubType() == p->GetScheduleData()[SCHEDULE_DATA_MAIN_TYPE];
            // Both the type and the size must equal the planned ones to give 100; a change in
            // either gives 51, whatever share of the work is done.
            nComplete = bSameKind && stand.GetStandSize() == p->GetComponentData()[STAND_SIZE] ? 100 : 51;
        }
        return nComplete;
    }
    return 100;
}

void CMatchEngineStadium::LoadTextures()
{
    CTextureManager* pTextures = m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetTextureManager() : nullptr;
    if (!pTextures)
        return;
    // The texture manager is given a bare pointer to the archive, so the engine keeps the owner
    // until DestroyObjects. It has to be set before the first LoadTexture below. If it cannot be
    // opened the failure is logged and set-up carries on.
    m_Engine.m_pMatchTextures = std::make_unique<CFileManager>();
    if (m_Engine.m_pMatchTextures->Open("MatchMeshes\\Textures.BFS"))
        pTextures->SetArchive(m_Engine.m_pMatchTextures.get());
    else
        DebugLog(6, "[CMatchEngine::LoadTextures] MatchMeshes\\Textures.BFS cannot be read");
    m_Engine.m_usBallShadowTexture = pTextures->LoadTexture("shadow.bmp", 0, nullptr);
    m_Engine.m_usPersonShadowTexture =
        pTextures->LoadTexture(m_Engine.m_Weather.bEvening ? "Player_Shadow.bmp" : "Player_Shadow_Day.bmp", 0, nullptr);
    static const char* const kGrass[4] = {"NewGrass.bmp", "GrassSnowLight.bmp", "GrassSnowMedium.bmp",
                                          "GrassSnowHeavy.bmp"};
    // Levels 0 to 3 index the grass table; anything higher falls back to plain grass rather than
    // reading past its end. Any snow level from 1 to 3 also picks the snow markings.
    const int nSnow = m_Engine.m_Weather.bySnowLevel < 4 ? m_Engine.m_Weather.bySnowLevel : 0;
    m_Engine.m_usGrassTexture = pTextures->LoadTexture(kGrass[nSnow], 0, nullptr);
    m_Engine.m_usMarkingsTexture =
        pTextures->LoadTexture(nSnow ? "MarkingsSnow.bmp" : "MarkingsNormal.bmp", 0, nullptr);
    // Reserves a texture number that the board rows can be built with before their adverts exist.
    // ApplyHoardingTextures later replaces the picture behind the same number.
    m_Engine.m_usBoardTexture = pTextures->AddBlankTexture();
    // The alert icons over the players' heads, each on its own colour key.
    m_Engine.m_ausAlertTextures[CMatchEngine::ALERT_MORALE] =
        pTextures->LoadTexture("Icon_Low_Morale%K049,156,214.x", 0, nullptr);
    m_Engine.m_ausAlertTextures[CMatchEngine::ALERT_FITNESS] =
        pTextures->LoadTexture("Icon_Low_Fitness%K140,189,074.x", 0, nullptr);
    m_Engine.m_ausAlertTextures[CMatchEngine::ALERT_ANGER] =
        pTextures->LoadTexture("Icon_High_Anger%K206,000,000.x", 0, nullptr);
}

void CMatchEngineStadium::SetupMaterials()
{
    static const D3DCOLORVALUE kDiffuse[10] = {{1, 1, 1, 1},       {0.3f, 0.3f, 0.8f, 1}, {0.8f, 0.3f, 0.3f, 1},
                                               {0.8f, 0.2f, 0.8f, 1}, {1, 1, 1, 0.5f},    {0, 0.5f, 0, 1},
                                               {1, 0.5f, 0.5f, 1},  {0.7f, 0.7f, 0.7f, 1}, {1, 0, 0, 1},
                                               {1, 1, 0, 1}};
    // The position in the table is the material's meaning to the rest of the engine: 0 is used for
    // the pitch, 1 for shadows and 2 to 4 for the debug markers, so entries must not be reordered.
    for (int i = 0; i < 10; ++i) {
        D3DMATERIAL material{};
        material.dwSize = sizeof material;
        material.diffuse = kDiffuse[i];
        // Entry 4 is half transparent in its diffuse colour and has an ambient alpha of 0; the
        // others use one colour for both.
        material.ambient = i == 4 ? D3DCOLORVALUE{1, 1, 1, 0} : kDiffuse[i];
        material.specular = {1, 1, 1, 1};
        m_Engine.m_usMaterials[i] = m_Engine.m_p3DEngine->AddMaterial(&material);
    }
}

void CMatchEngineStadium::SetupLights()
{
    // By weather category, by day and in the evening. The categories beyond
    // the table (6 and 7) light as an overcast day.
    static const float kColours[2][6][3] = {
        {{0.8f, 0.8f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f},
         {0.7f, 0.7f, 0.7f}},
        {{0.5f, 0.4f, 0.5f}, {0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f}, {0.5f, 0.5f, 0.5f}, {0.4f, 0.4f, 0.4f},
         {0.4f, 0.4f, 0.4f}}};
    // Category 6 or above reads row 1, which keeps the index inside the six rows.
    const int nCategory = m_Engine.m_Weather.byCategory < 6 ? m_Engine.m_Weather.byCategory : 1;
    const float* pColour = kColours[m_Engine.m_Weather.bEvening ? 1 : 0][nCategory];
    // Both lights point downwards, z being up, and come from opposite corners, so that a surface
    // facing away from one is reached by the other. They share one colour.
    const D3DVECTOR directions[2] = {{1, 1, -1}, {-1, -1, -1}};
    for (const D3DVECTOR& direction : directions) {
        D3DLIGHT2 light{};
        light.dwSize = sizeof light;
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvColor = {pColour[0], pColour[1], pColour[2], 0};
        light.dvDirection = direction;
        light.dwFlags = 3;  // active, without specular
        m_Engine.m_p3DEngine->AddLight(&light);
    }
    // An opaque grey of 0x66, or 102 of 255, adds about 0.4 of full brightness to each channel
    // beneath the two lights.
    m_Engine.m_p3DEngine->SetAmbientLight(0xFF666666);
}

void CMatchEngineStadium::BuildPitchMesh()
{
    // A mesh manager is added before the pitch is built into layer 0, which the shadows and scene
    // models join later.
    m_Engine.m_p3DEngine->AddMeshManager();
    CGroundStadium::BuildPitch(*m_Engine.m_p3DEngine, m_Engine.m_usGrassTexture, m_Engine.m_usMarkingsTexture,
                               m_Engine.m_usMaterials[0], 0, 0, kSceneLayer);
}

void CMatchEngineStadium::LoadStadiumSegment()
{
    // The count and the low-stand mark are rebuilt by the loop below, so both start afresh.
    m_Engine.m_ucNumStadiumModels = 0;
    m_Engine.m_bLowStands = false;
    const bool b3D = C3DEngine::Is3DAvailable() && m_Engine.m_p3DEngine && m_Engine.m_p3DEngine->GetObjectData();
    // The digit chosen for D, 1 in the evening and 0 by day, affects textures loaded afterwards,
    // so it is set before the first segment. SetupObjects later gives D another digit for the sky.
    if (b3D)
        m_Engine.m_p3DEngine->GetTextureManager()->SetNameCode('D', m_Engine.m_Weather.bEvening ? '1' : '0');
    const CDate today(m_Engine.m_dwMatchDate);
    for (int s = 0; s < CMatchEngine::kStadiumSegments; ++s) {
        CMatchEngine::STADIUMSEGMENT& segment = m_Engine.m_aSegments[s];
        // One segment reporting true is enough to mark the stadium as low, which is what brings in
        // the skyline. This runs with or without 3-D, because the board rows depend on the
        // segment.
        if (CGroundStadium::ChooseSegment(m_Engine.m_pGround, s, today, segment))
            m_Engine.m_bLowStands = true;
        if (!b3D) {
            ++m_Engine.m_ucNumStadiumModels;
            continue;
        }
        const CComponentDatabase* pStand = m_Engine.m_pGround ? m_Engine.m_pGround->GetStandOnSide(s) : nullptr;
        // The crowd's codes and colours must be in place before the model loads its textures
        // below. Walls have no crowd to set up.
        if (pStand && !segment.bWall)
            SetupStandCrowd(*pStand, s);
        std::unique_ptr<CModel> pModel =
            CGroundStadium::LoadSegmentModel(*m_Engine.m_p3DEngine, "MatchMeshes\\", s, segment, 0, 0,
                                             "CMatchEngine::LoadStadiumSegment: Couldn't load %s", !segment.bWall);
        if (!pModel)
            continue;
        // The segment borrows the pointer while the array owns the model. A failed load does not
        // advance the count, so an index in the array need not equal the segment number.
        segment.pModel = pModel.get();
        m_Engine.m_pStadiumModels[m_Engine.m_ucNumStadiumModels++] = std::move(pModel);
    }
}

uint16_t CMatchEngineStadium::LoadSceneObject(const char* pszFile, const char* pszFailure)
{
    const uint16_t wObject = m_Engine.m_p3DEngine->GetObjectData()->Load(pszFile, 1);
    // A missing file is logged, not fatal: the not-found number goes on to MakeSceneModel, which
    // answers with null, and the later steps skip null models.
    if (wObject == OBJECT_NOT_FOUND)
        DebugLog(6, "%s", pszFailure);
    return wObject;
}

std::unique_ptr<CModel> CMatchEngineStadium::MakeSceneModel(uint16_t wObject, const D3DMATRIX& world)
{
    if (wObject == OBJECT_NOT_FOUND)
        return nullptr;
    // Several models can be made from one loaded object, differing in their world matrix, as the
    // two nets and four flags are.
    auto pModel = std::make_unique<CModel>(*m_Engine.m_p3DEngine->GetObjectData(), wObject, 0);
    pModel->SetWorldMatrix(world);
    return pModel;
}

void CMatchEngineStadium::SetupObjects()
{
    const bool b3D = C3DEngine::Is3DAvailable() && m_Engine.m_p3DEngine && m_Engine.m_p3DEngine->GetObjectData();
    // Without 3-D only the segment flags come of it, which the board rows need.
    LoadStadiumSegment();
    m_Engine.SetupZones();
    for (int r = 0; r < CMatchEngine::kBoardRows; ++r) {
        m_Engine.m_pBoardRows[r] = CGroundStadium::MakeBoardRow(r, m_Engine.m_usBoardTexture, b3D, 0, 0);
        // Depends on the segments chosen above, so the rows cannot be made before
        // LoadStadiumSegment has run.
        m_Engine.m_pBoardRows[r]->SetFullHeight(m_Engine.IsSideOpen(CGroundStadium::GetBoardRowSegment(r)));
    }
    if (!b3D)
        return;
    const uint16_t wNet = LoadSceneObject("MatchMeshes\\Net.x", "CMatchEngine::SetupObjects: Couldn't load Net.x");
    // The goals stand at the middle of each end, y 3750 of 7500, at x 0 and x 10000. Their turns
    // differ by pi so that the one net model faces both ways.
    m_Engine.m_pNetModels[0] = MakeSceneModel(wNet, SceneMatrix(100, -kPi / 2, kPi / 2, 0, 3750, 0));
    m_Engine.m_pNetModels[1] = MakeSceneModel(wNet, SceneMatrix(100, -kPi / 2, -kPi / 2, 10000, 3750, 0));
    const uint16_t wFlag = LoadSceneObject("MatchMeshes\\Flag.x", "CMatchEngine::SetupObjects: Couldn't load Flag.x");
    static const float kCorners[4][2] = {{0, 0}, {0, 7500}, {10000, 7500}, {10000, 0}};
    for (int i = 0; i < 4; ++i)
        m_Engine.m_pFlagModels[i] =
            MakeSceneModel(wFlag, SceneMatrix(40, -kPi / 2, 0, kCorners[i][0], kCorners[i][1], 0));
    CTextureManager* pTextures = m_Engine.m_p3DEngine->GetTextureManager();
    // Replaces the day or evening digit used for the stands, and must precede the dome's load.
    // Just the last digit of the sky setting counts: 13 gives '3'.
    pTextures->SetNameCode('D', char('0' + (m_Engine.m_Weather.bySkySetting % 10)));
    m_Engine.m_pDomeModel =
        MakeSceneModel(LoadSceneObject("MatchMeshes\\Dome.x", "CMatchEngine::SetupObjects: Couldn't load skydome"),
                       SceneMatrix(60, -kPi / 2, 0, 5000, 3750, -1000));
    if (m_Engine.m_pDomeModel) {
        ITEMMESHINFORMATION* pMesh = nullptr;
        if (m_Engine.m_pDomeModel->GetMesh(0, &pMesh)) {
            // Left out of the lighting, so the sky shows its texture's own colours whatever the
            // two lights are.
            pMesh->drawFlags = D3DDP_DONOTLIGHT;
            pMesh->flags |= kMeshFlagsSky;
            pMesh->drawOrderKey = 0;
        }
    }
    // The skyline is loaded just for a stadium with a low segment, over which it could be seen.
    if (m_Engine.m_bLowStands) {
        m_Engine.m_pSkylineModel =
            MakeSceneModel(LoadSceneObject(m_Engine.m_Weather.bEvening ? "MatchMeshes\\Cityscape_Night.x"
                                                                       : "MatchMeshes\\Cityscape_Day.x",
                                           "CMatchEngine::SetupObjects: Couldn't load cityscape"),
                           SceneMatrix(80, -kPi / 2, 0, 5000, 3750, 0));
        if (m_Engine.m_pSkylineModel) {
            m_Engine.m_pSkylineModel->ClearFlags(kModelFlagShared);
            for (uint8_t m = 0; m < m_Engine.m_pSkylineModel->GetMeshCount(); ++m) {
                ITEMMESHINFORMATION* pMesh = nullptr;
                if (!m_Engine.m_pSkylineModel->GetMesh(m, &pMesh))
                    continue;
                pMesh->drawFlags = D3DDP_DONOTLIGHT;
                // In fog the skyline takes the no-depth flag alone; otherwise it gets the same
                // flags as the dome.
                pMesh->flags |= m_Engine.m_Weather.bFog ? MESH_NO_ZENABLE : kMeshFlagsSky;
                pMesh->drawOrderKey = 1;
            }
        }
    }
    const uint16_t wDugout =
        LoadSceneObject("MatchMeshes\\DUGOUT.x", "CMatchEngine::SetupObjects: Couldn't load dugout");
    // Both dugouts sit 280 units outside the near touch line, y 0, and are raised by 2.
    m_Engine.m_pDugoutModels[0] = MakeSceneModel(wDugout, SceneMatrix(100, -kPi / 2, 0, 3500, -280, 2));
    m_Engine.m_pDugoutModels[1] = MakeSceneModel(wDugout, SceneMatrix(100, -kPi / 2, 0, 7200, -280, 2));
    AddSceneToMeshManager();
}

void CMatchEngineStadium::AddSceneToMeshManager()
{
    // Comes last in SetupObjects because null entries are skipped: a model made after this would
    // never reach the layer.
    for (std::unique_ptr<CModel>* pp : {&m_Engine.m_pDomeModel, &m_Engine.m_pSkylineModel})
        if (*pp)
            (*pp)->AddToMeshManager(kSceneLayer);
    for (auto& p : m_Engine.m_pNetModels)
        if (p)
            p->AddToMeshManager(kSceneLayer);
    for (auto& p : m_Engine.m_pFlagModels)
        if (p)
            p->AddToMeshManager(kSceneLayer);
    for (auto& p : m_Engine.m_pDugoutModels)
        if (p)
            p->AddToMeshManager(kSceneLayer);
    for (uint8_t i = 0; i < m_Engine.m_ucNumStadiumModels; ++i)
        if (m_Engine.m_pStadiumModels[i])
            m_Engine.m_pStadiumModels[i]->AddToMeshManager(kSceneLayer);
    for (auto& pRow : m_Engine.m_pBoardRows)
        if (pRow)
            pRow->AddToFrame(m_Engine.m_p3DEngine->GetMeshManager(kSceneLayer));
}

void CMatchEngineStadium::ApplyHoardingTextures()
{
    // The rectangles are worked out first, since FillBoardRows uses them to give the boards their
    // adverts. Both steps run even when there is no texture to replace.
    CGroundStadium::MakeAdvertRects(m_Engine.m_afAdvertRects);
    if (m_Engine.m_p3DEngine && m_Engine.m_p3DEngine->GetTextureManager() && m_Engine.m_usBoardTexture != NO_TEXTURE)
        m_Engine.m_p3DEngine->GetTextureManager()->ReplaceTexture(m_Engine.m_usBoardTexture, "Adverts.bmp", nullptr);
    CGroundStadium::FillBoardRows(m_Engine.m_pBoardRows, m_Engine.m_pHomeHoardings, m_Engine.m_afAdvertRects);
}

void CMatchEngineStadium::UpdateSky()
{
    // One radian of turn every divisor's milliseconds of match time.
    if (!m_Engine.m_pDomeModel || m_Engine.m_Weather.fSkyTurnDivisor == 0.0f)
        return;
    // The angle comes from the total match time, not from a step per frame, so the frame rate does
    // not affect it and a paused clock holds the sky still. With a divisor of 60000, a time of
    // 120000 gives 2 radians.
    m_Engine.m_pDomeModel->SetWorldMatrix(
        SceneMatrix(60, -kPi / 2, float(m_Engine.m_dwMatchTime) / m_Engine.m_Weather.fSkyTurnDivisor, 5000, 3750, 0));
}

void CMatchEngineStadium::DestroyObjects()
{
    for (auto& pRow : m_Engine.m_pBoardRows) {
        // The layer holds pointers to the row's quads, so they must be taken out before the row is
        // destroyed, or the next frame would draw from freed memory.
        if (pRow && m_Engine.m_p3DEngine && m_Engine.m_p3DEngine->GetMeshManager(kSceneLayer))
            for (uint32_t i = 0; i < pRow->GetQuadCount(); ++i)
                if (const ITEMMESHINFORMATION* pQuad = pRow->GetQuad(i))
                    m_Engine.m_p3DEngine->GetMeshManager(kSceneLayer)->Remove(const_cast<ITEMMESHINFORMATION*>(pQuad));
        pRow.reset();
    }
    m_Engine.m_pSkylineModel.reset();
    m_Engine.m_pDomeModel.reset();
    for (auto& p : m_Engine.m_pDugoutModels)
        p.reset();
    for (auto& p : m_Engine.m_pNetModels)
        p.reset();
    for (auto& p : m_Engine.m_pFlagModels)
        p.reset();
    for (auto& p : m_Engine.m_pStadiumModels)
        p.reset();
    // These pointers are borrowed from the models just released and would dangle if kept.
    for (CMatchEngine::STADIUMSEGMENT& segment : m_Engine.m_aSegments)
        segment.pModel = nullptr;
    m_Engine.m_ucNumStadiumModels = 0;
    m_Engine.m_pMatchTextures.reset();
}
