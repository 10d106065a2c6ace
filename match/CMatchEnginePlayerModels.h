#pragma once
// The persons' meshes, models and kit textures, made once as the match is
// built (substitutes included: every squad member gets his model and kit).
#include "match/CMatchEngine.h"

class CMatchEnginePlayerModels {
public:
    explicit CMatchEnginePlayerModels(CMatchEngine& engine) : m_Engine(engine) {}

    // Player models and kits: with a 3-D
    // view, the persons' meshes with their levels of detail, a model for
    // every person and his kit texture, a player's with his number on it.
    void SetupPolygonPlayers();
    // Dresses a player in his side's goalkeeper kit or its outfield kit, as
    // a change of places asks (with no 3-D view only the choice is kept).
    void DressPlayer(CMatchClub& club, CMatchPlayer& player, bool bGoalkeeperKit);
    uint16_t ApplyShirtNumber(const CMatchPlayer& player, uint16_t wTexture);

private:
    CMatchEngine& m_Engine;
};
