// The tactics and training files: a formation (read into a human, into a
// match's layout and for the list's preset roles), a set of free kicks or
// corners, and a training plan. The first byte picks the kind; the rest is
// the file, written where the game looks for a shipped one of a name.
#include "fuzz/FuzzInput.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "world/humans/CTrainingManager.h"

#include <string>
#include <unistd.h>

namespace {

enum Kind : uint8_t { FORMATION, FREE_KICKS, CORNERS, TRAINING_PLAN, KINDS };

const char kName[] = "Fuzz";

void ReadFormation(CSaveGame& human)
{
    human.LoadTactics(kName, true);
    MATCHLAYOUTENTRY layout[SAVEGAME_LINEUP] = {};
    CSaveGame::LoadTactics(kName, layout);
    human.GetMatchFormation(layout);
    // The tactics lists read a formation's preset roles.
    const CTacticsFileManager lists;
    if (FORMATIONRECORD* pRecord = CTacticsFileManager::GetOrAddFormation(kName)) {
        pRecord->byShipped = 1;
        CTacticsFileManager::GetPresetRoles(pRecord);
    }
    CTacticsFileManager::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    [[maybe_unused]] static const bool bInScratch = ::chdir(fuzz::ScratchFolder().c_str()) == 0;
    const Kind kind = static_cast<Kind>(pData[0] % KINDS);
    const uint8_t* pFile = pData + 1;
    const size_t nFile = nSize - 1;
    static const char* const kPaths[KINDS] = {"Data/Tactics/Fuzz.pdt", "Data/Tactics/Fuzz.frk", "Data/Tactics/Fuzz.crn",
                                              "Data/Training/Fuzz.ptp"};
    const std::string path = fuzz::WriteScratchFile(kPaths[kind], pFile, nFile);
    CSaveGame human;
    switch (kind) {
    case FORMATION:
        ReadFormation(human);
        break;
    case FREE_KICKS:
        if (human.LoadFreeKicks(kName, true))
            for (int nZone = 0; nZone < FREEKICK_ZONES; ++nZone)
                human.GetFreeKickRoutineCount(nZone);
        break;
    case CORNERS:
        human.LoadCorners(kName, true);
        break;
    case TRAINING_PLAN: {
        uint8_t abyWeek[TRAINING_WEEK_SLOTS];
        CTrainingManager::ReadPlanFile(path.c_str(), abyWeek);
        break;
    }
    case KINDS:
        break;
    }
    ::unlink(path.c_str());
    return 0;
}
