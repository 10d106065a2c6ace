#pragma once
// The fixed 3-D scene of a match: textures, materials, lights, cameras, the
// pitch with its markings, the ring of eight stands and walls chosen from the
// venue's stands and their building work, the board rows round the pitch
// with their adverts, the nets, flags, dugouts, sky and skyline.
#include "match/CMatchEngine.h"

class CMatchEngineStadium {
public:
    explicit CMatchEngineStadium(CMatchEngine& engine) : m_Engine(engine) {}

    // How far the work on a stand shows on match day: 100 for a finished
    // stand, the share of its schedule done (turned round for a demolition,
    // 51 or 100 for an upgrade), and -1 when a new building that has not
    // begun leaves the segment a wall.
    static int GetStandCompletion(const CGroundDatabase& ground, const CComponentDatabase& stand, const CDate& today);
    // The crowd density code of a stand: 1 up to a third full, 2 up to two
    // thirds, 3 beyond.
    static uint8_t GetCrowdDensityCode(uint16_t wSeats, uint16_t wSpectators);
    // The share of the seats taken: the home club's crowd at its own
    // ground, the mean of both clubs' crowds at another.
    float GetCrowdFill() const;
    // The stand's crowd textures' name codes and colour slots, set before
    // its mesh loads.
    void SetupStandCrowd(const CComponentDatabase& stand, int nSegment);
    // The set-up steps of the 3-D scene in the order StartGame runs them.
    void LoadTextures();
    void SetupMaterials();
    void SetupLights();
    void BuildPitchMesh();
    void SetupObjects();
    void LoadStadiumSegment();
    // The advert of every board: the home manager's sold places, else a
    // random advertiser on each. After every device restore.
    void ApplyHoardingTextures();
    void DestroyObjects();
    // Each drawn frame: a sky that turns with the weather moves on.
    void UpdateSky();

    // ---- the stadium, its board rows and scene objects ----
    void AddSceneToMeshManager();
    uint16_t LoadSceneObject(const char* pszFile, const char* pszFailure);
    std::unique_ptr<CModel> MakeSceneModel(uint16_t wObject, const D3DMATRIX& world);

private:
    CMatchEngine& m_Engine;
};
