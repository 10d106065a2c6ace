#include "world/grounds/StartingGround.h"

#include "platform/Random.h"
#include "world/grounds/CGroundDatabase.h"

void BuildStartingGround(CGroundDatabase& ground)
{
    // The ground's number spread over the seeds, so that grounds of
    // neighbouring numbers draw unlike sequences.
    constexpr unsigned kSpread = 2654435761u;
    constexpr unsigned kStartingGroundSeed = 0x5EEDu;
    const unsigned nGameDraws = plat::randState();
    plat::srand(kStartingGroundSeed ^ (static_cast<unsigned>(ground.GetID()) * kSpread));
    ground.GenerateGroundStadiums();
    ground.GenerateGroundFacilities();
    plat::srand(nGameDraws);
}
