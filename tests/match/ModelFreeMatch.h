#pragma once
// Fixtures that place the people themselves, or move them with a stand-in,
// take away the models the match gave them: a person without a model makes
// his decisions but does not walk by himself, and with the animations
// freed nobody's choices look them up.
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPhysio.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "render3d/CObjectData.h"

inline void TakeAwayModels(CMatchEngine& engine)
{
    // A model of no mesh leaves the person without one.
    for (CMatchClub* pClub : {engine.GetHomeClub(), engine.GetAwayClub()})
        for (int i = 0; pClub && i < pClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = pClub->GetSlot(i))
                p->SetupModel(OBJECT_NOT_FOUND);
    if (CMatchReferee* pReferee = engine.GetReferee()) {
        pReferee->SetupModel(OBJECT_NOT_FOUND);
        pReferee->GetAssistant(0).SetupModel(OBJECT_NOT_FOUND);
        pReferee->GetAssistant(1).SetupModel(OBJECT_NOT_FOUND);
    }
    if (CMatchPhysio* pPhysio = engine.GetPhysio())
        pPhysio->SetupModel(OBJECT_NOT_FOUND);
    CMatchPerson::FreeAnimations();
}
