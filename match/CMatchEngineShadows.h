#pragma once
// Shadows under the ball and every person, who is hidden beyond the near
// touch line, and the debug view's markers (offside lines, where each
// footballer is going, the ball's course).
#include "match/CMatchEngine.h"

class CMatchEngineShadows {
public:
    explicit CMatchEngineShadows(CMatchEngine& engine) : m_Engine(engine) {}

    // Each drawn frame's scene work before the render: who is hidden beyond
    // the near touch line, the turning sky, shadows and debug markers.
    void PrepareScene();
    // Moves the shadows under their owners, shown with their models.
    void UpdateShadowsAndMarkers();
    // A person's shadow (null without 3-D or for someone without one).
    const ITEMMESHINFORMATION* GetShadowMesh(const CMatchPerson* pPerson) const;

    // ---- shadows, scene visibility and debug markers ----
    void BuildShadowMeshes();
    void UpdateSceneVisibility();
    float GetShadowTilt() const;
    std::vector<CMatchPerson*> ShadowedPersons() const;

private:
    CMatchEngine& m_Engine;
};
