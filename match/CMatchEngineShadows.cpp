// Shadows under the ball and every person, who is hidden beyond the near
// touch line, and the debug view's markers (offside lines, where each
// footballer is going, the ball's course).
#include "match/CMatchEngineShadows.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPhysio.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "render3d/C3DEngine.h"
#include "render3d/CMeshBuilder.h"
#include "render3d/CMeshManager.h"
#include "render3d/CModel.h"
#include "match/CMatchEngineStadium.h"

namespace {

// Builds flat shadow quads and debug marker meshes once, then moves, redraws or hides them for
// each drawn frame. BuildShadowMeshes makes the meshes, keeps their numbers in the engine and adds
// them to the scene layer's draw list; from then on they are reached by number through the mesh
// builder. PrepareScene is the per-frame entry: it settles which models are visible, then lets the
// shadows follow their owners. The textures and materials must have been loaded before the build.
// The state lives in CMatchEngine, this class holding just a reference to it.
constexpr uint8_t kSceneLayer = 0;
// Shadows and markers multiply the grass beneath them (the renderer's blend 2).
constexpr uint8_t kShadowShade = 2;
constexpr uint8_t kMarkerShade = 3;
// The dome and the skyline use keys 0 and 1 in the same layer, so shadows and markers take keys of
// their own above those.
constexpr uint16_t kShadowDrawOrder = 4;
constexpr uint16_t kMarkerDrawOrder = 5;
constexpr uint32_t kShadowDrawFlags = 16;
// A person this far beyond the near touch line (the physio waiting at -1500)
// stands where the stand hides him.
constexpr int32_t kHiddenBeyondY = -1450;

// Overwrites just the translation row of the mesh's matrix, so a turn or scale held in the other
// rows survives. A mesh without a matrix is left where it is.
void Translate(ITEMMESHINFORMATION& mesh, float x, float y, float z)
{
    if (!mesh.pMatrix)
        return;
    mesh.pMatrix->m[3][0] = x;
    mesh.pMatrix->m[3][1] = y;
    mesh.pMatrix->m[3][2] = z;
}

void Show(ITEMMESHINFORMATION& mesh, bool bShown)
{
    // The other flag bits, such as the depth and fog ones set at build time, must survive the
    // change. The cast is needed because the bit operators widen a byte to int.
    mesh.flags = uint8_t(bShown ? (mesh.flags | MESH_VISIBLE) : (mesh.flags & ~MESH_VISIBLE));
}

}  // namespace

float CMatchEngineShadows::GetShadowTilt() const
{
    // A stored tenth of 0 gives -0.3, 3 gives no tilt and 9 gives 0.6. Both the shape of the
    // ball's shadow and its sideways shift use this, so the stored value must not change between
    // the build and later frames.
    return (float(m_Engine.m_byRandomTenth) - 3.0f) * 0.1f;
}

std::vector<CMatchPerson*> CMatchEngineShadows::ShadowedPersons() const
{
    // The pointers are borrowed from the engine's own objects and the vector is rebuilt on each
    // call. Officials come first, then the physio, then both squads including those not on the
    // pitch; missing objects and empty slots are skipped.
    std::vector<CMatchPerson*> persons;
    if (m_Engine.m_pMatchReferee) {
        persons.push_back(m_Engine.m_pMatchReferee.get());
        persons.push_back(&m_Engine.m_pMatchReferee->GetAssistant(0));
        persons.push_back(&m_Engine.m_pMatchReferee->GetAssistant(1));
    }
    if (m_Engine.m_pMatchPhysio)
        persons.push_back(m_Engine.m_pMatchPhysio.get());
    for (const CMatchClub* pClub : {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()})
        for (int i = 0; pClub && i < pClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = pClub->GetSlot(i))
                persons.push_back(p);
    return persons;
}

void CMatchEngineShadows::BuildShadowMeshes()
{
    // Cleared ahead of the early returns, so that without 3-D GetShadowMesh finds nobody and
    // returns null.
    m_Engine.m_PersonShadows.clear();
    if (!m_Engine.m_p3DEngine || !C3DEngine::Is3DAvailable())
        return;
    CMeshBuilder* b = m_Engine.m_p3DEngine->GetMeshBuilder();
    CMeshManager* pLayer = m_Engine.m_p3DEngine->GetMeshManager(kSceneLayer);
    if (!b || !pLayer)
        return;
    // Remembers where the new meshes begin, because the builder already holds the pitch's and
    // adding those to the layer again would list them twice.
    const uint16_t wFirst = b->GetMeshCount();
    const float f = GetShadowTilt();
    const bool bEvening = m_Engine.m_Weather.bEvening;
    // AddMesh has to come first, since the settings after it apply to the builder's current mesh.
    // The returned number is what the engine stores.
    auto start = [&](uint16_t wTexture, uint8_t byShade, uint16_t wDrawOrder, uint16_t wMaterial) {
        b->AddMesh();
        b->SetTexture(wTexture);
        b->SetMaterial(wMaterial);
        b->SetShadeByte(byShade);
        b->SetDrawFlags(kShadowDrawFlags);
        auto* pMesh = const_cast<ITEMMESHINFORMATION*>(b->GetMesh(b->GetCurrentMeshNumber()));
        pMesh->flags |= MESH_NO_ZENABLE | MESH_NO_FOG;
        pMesh->drawOrderKey = wDrawOrder;
        return b->GetCurrentMeshNumber();
    };
    // The ball's: round at night under the lights, drawn out along the sun by day.
    m_Engine.m_wBallShadowMesh =
        start(m_Engine.m_usBallShadowTexture, kShadowShade, kShadowDrawOrder, m_Engine.m_usMaterials[1]);
    // Half the shadow's extent in y. By day a tilt of 0.6 stretches it to 20.8 and one of -0.3
    // shrinks it to 9.1, while x stays at 13 either way.
    const float w = bEvening ? 13.0f : 13.0f + 13.0f * f;
    b->AddTexturedRectangle(-13, -w, 0, 13, w, 0, 1, 1, 0);
    // Every person's: square and centred at night, cast to one side by day.
    for (CMatchPerson* p : ShadowedPersons()) {
        const uint16_t wMesh =
            start(m_Engine.m_usPersonShadowTexture, kShadowShade, kShadowDrawOrder, m_Engine.m_usMaterials[1]);
        // The night quad is 340 units square around the person's feet. The day quad is 240 square
        // with its centre at (-85, -75), so the offset is baked into the vertices and later moves
        // need no day or night case.
        if (bEvening)
            b->AddTexturedRectangle(-170, -170, 2, 170, 170, 2, 1, 1, 0);
        else
            b->AddTexturedRectangle(-205, -195, 2, 35, 45, 2, 1, 1, 0);
        m_Engine.m_PersonShadows.push_back({p, wMesh});
    }
    // The debug view's markers, hidden until it is on: home, away, ball.
    for (int i = 0; i < 3; ++i) {
        // Materials 2, 3 and 4 go to the home, away and ball markers in that order, which is also
        // the order UpdateShadowsAndMarkers indexes them in.
        m_Engine.m_awMarkerMeshes[i] = start(NO_TEXTURE, kMarkerShade, kMarkerDrawOrder, m_Engine.m_usMaterials[2 + i]);
        Show(*const_cast<ITEMMESHINFORMATION*>(b->GetMesh(m_Engine.m_awMarkerMeshes[i])), false);
    }
    // Only the meshes made here join the draw list: the pitch's are in it already.
    for (uint16_t w = wFirst; w < b->GetMeshCount(); ++w)
        pLayer->Add(const_cast<ITEMMESHINFORMATION*>(b->GetMesh(w)), MESH_ENTRY_RECORD);
    // Must be set before the call below, which returns at once while it is false.
    m_Engine.m_bShadowsBuilt = true;
    UpdateShadowsAndMarkers();
}

void CMatchEngineShadows::UpdateSceneVisibility()
{
    // The test is strict, so a person at exactly -1450 is hidden and one at -1449 is shown.
    for (CMatchPerson* p : ShadowedPersons())
        if (CModel* pModel = p->GetModel())
            pModel->SetVisible(p->GetPosition().y > kHiddenBeyondY);
    m_Engine.Stadium().UpdateSky();
}

const ITEMMESHINFORMATION* CMatchEngineShadows::GetShadowMesh(const CMatchPerson* pPerson) const
{
    if (!m_Engine.m_p3DEngine)
        return nullptr;
    for (const CMatchEngine::PERSONSHADOW& shadow : m_Engine.m_PersonShadows)
        if (shadow.pPerson == pPerson)
            return m_Engine.m_p3DEngine->GetMeshBuilder()->GetMesh(shadow.wMesh);
    return nullptr;
}

void CMatchEngineShadows::PrepareScene()
{
    // Visibility goes first because a shadow copies its model's visible state; the other way round
    // it would lag a frame behind.
    UpdateSceneVisibility();
    UpdateShadowsAndMarkers();
}

void CMatchEngineShadows::UpdateShadowsAndMarkers()
{
    if (!m_Engine.m_bShadowsBuilt || !m_Engine.m_p3DEngine)
        return;
    CMeshBuilder* b = m_Engine.m_p3DEngine->GetMeshBuilder();
    auto mesh = [&](uint16_t w) -> ITEMMESHINFORMATION* {
        return const_cast<ITEMMESHINFORMATION*>(b->GetMesh(w));
    };
    if (ITEMMESHINFORMATION* pBall = mesh(m_Engine.m_wBallShadowMesh); pBall && m_Engine.m_pBall) {
        const CVector& ball = m_Engine.m_pBall->GetPosition();
        // The higher the ball, the further its day shadow slides along y: at height 200 with a
        // tilt of 0.6 it lies 120 units away. In the evening it stays right below.
        const float fShift = m_Engine.m_Weather.bEvening ? 0.0f : float(ball.z) * GetShadowTilt();
        Translate(*pBall, float(ball.x), float(ball.y) + fShift, 2);
    }
    for (const auto& [pPerson, wMesh] : m_Engine.m_PersonShadows)
        if (ITEMMESHINFORMATION* pShadow = mesh(wMesh)) {
            const CVector& at = pPerson->GetPosition();
            // The height is 0 here because these quads were built at z 2, whereas the ball's was
            // built at 0 and is lifted by its translation.
            Translate(*pShadow, float(at.x), float(at.y), 0);
            const CModel* pModel = pPerson->GetModel();
            Show(*pShadow, pModel && pModel->IsVisible());
        }
    // Marker geometry is rebuilt from nothing on each call, so last frame's strips and discs have
    // to be cleared, even when debug mode has just gone off.
    for (uint16_t w : m_Engine.m_awMarkerMeshes) {
        b->SelectMesh(w);
        b->ClearCurrentMesh();
        if (ITEMMESHINFORMATION* pMarker = mesh(w))
            Show(*pMarker, m_Engine.m_bDebugMode);
    }
    if (!m_Engine.m_bDebugMode)
        return;
    const CMatchPerson* pSelected = m_Engine.m_bDebugSelection ? m_Engine.GetSelectedPerson() : nullptr;
    const CMatchClub* apClubs[2] = {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()};
    for (int side = 0; side < 2; ++side) {
        const CMatchClub* pClub = apClubs[side];
        if (!pClub)
            continue;
        b->SelectMesh(m_Engine.m_awMarkerMeshes[side]);
        const float fLine = float(pClub->GetOffsideLine());
        b->AddStrip(fLine, 0, 3, fLine, 7500, 3, 30, 10);
        // With nobody selected both clubs' targets are drawn. With a player selected just his
        // club's are, and with an official selected neither club's. The offside strip above is
        // drawn regardless.
        bool bSelectedHere = !pSelected;
        for (int i = 0; !bSelectedHere && i < pClub->GetSquadCount(); ++i)
            bSelectedHere = pClub->GetSlot(i) == pSelected;
        if (!bSelectedHere)
            continue;
        // Where each footballer on the pitch is going.
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pClub->GetSlot(i)) {
                const CVector& at = p->GetPosition();
                const CVector& to = p->GetTarget();
                // A footballer already at his target gets the disc alone, as a strip between two
                // equal points has no direction.
                if (at.x != to.x || at.y != to.y)
                    b->AddStrip(float(at.x), float(at.y), 3, float(to.x), float(to.y), 3, 12, 10);
                b->AddDisc(float(to.x), float(to.y), 3, 25);
            }
    }
    if (!m_Engine.m_pBall)
        return;
    b->SelectMesh(m_Engine.m_awMarkerMeshes[2]);
    const CVector& ball = m_Engine.m_pBall->GetPosition();
    b->AddDisc(float(ball.x), float(ball.y), 3, 50);
    const CVector& landing = m_Engine.m_pBall->GetLandingPoint();
    b->AddDisc(float(landing.x), float(landing.y), 3, 50);
    const CVector& target = m_Engine.m_pBall->GetTarget();
    // The same guard against a strip of no length, for a ball already at its target.
    if (target.x != ball.x || target.y != ball.y)
        b->AddStrip(float(ball.x), float(ball.y), 3, float(target.x), float(target.y), 3, 20, 10);
}
