#include "shell/SavedGameProblem.h"

#include "shell/CGame.h"
#include "shell/COptions.h"
#include "shell/CTableText.h"

#include "platform/Files.h"
#include "world/files/CSavedGameSet.h"
#include "world/humans/CHumanSlots.h"
#include "world/humans/CSaveGame.h"

#include <cstdint>
#include <cstdio>

namespace {

// Why a saved game cannot be loaded: words of set 114.
constexpr int kWordsSet = 114;
constexpr int kDamagedSetWord = 44;
constexpr int kIncompleteSetWord = 45;
constexpr int kOtherVersionSetWord = 46;
constexpr int kNoManagerSetWord = 47;

int ProblemWord(const CSavedGameSet& set)
{
    switch (set.Examine()) {
    case CSavedGameSet::Condition::WHOLE:
        break;
    case CSavedGameSet::Condition::OTHER_VERSION:
        return kOtherVersionSetWord;
    case CSavedGameSet::Condition::DAMAGED:
        return kDamagedSetWord;
    default:
        return kIncompleteSetWord;
    }
    // A human's descriptor follows the count: its magic word and mark. A
    // committed save not yet put in place is read where it waits.
    const std::string humans = set.GetMemberReadPath(".sav");
    FILE* pFile = plat::openFile(humans, "rb");
    if (!pFile)
        return kIncompleteSetWord;
    uint8_t abyHead[4] = {};
    const size_t nRead = std::fread(abyHead, 1, sizeof abyHead, pFile);
    std::fclose(pFile);
    // A whole set whose count is nought is a world saved without a manager
    // (worldtool's): nothing is wrong with it, but there is nobody to play.
    if (nRead >= 1 && abyHead[0] == 0)
        return kNoManagerSetWord;
    const bool bRead = nRead == sizeof abyHead;
    const bool bMarked = bRead && abyHead[0] >= 1 && abyHead[0] <= HUMAN_SLOTS &&
                         (abyHead[1] | abyHead[2] << 8) == SAVEGAME_DESCRIPTOR_MAGIC &&
                         abyHead[3] == SAVEGAME_DESCRIPTOR_MARK;
    return bMarked ? -1 : kDamagedSetWord;
}

}  // namespace

std::string GetLastSaveGameName()
{
    auto pKey = GetRegistryKey(COptions::kOptionsKey);
    char szName[255] = {};
    return pKey && GetRegistryString(*pKey, kLastSaveGameValue, szName) ? std::string(szName) : std::string();
}

bool IsSavedGameLoadable(const std::string& stem)
{
    return ProblemWord(CSavedGameSet(stem + ".bin")) < 0;
}

std::string GetSavedGameProblem(const std::string& stem)
{
    const int nWord = ProblemWord(CSavedGameSet(stem + ".bin"));
    return nWord < 0 ? std::string() : GetTableTextOrEmpty(kWordsSet, nWord);
}

std::string GetLastSaveGameProblem()
{
    const std::string name = GetLastSaveGameName();
    const std::string stem = name.empty() ? std::string() : CGame::GetSavePath(name.c_str());
    if (stem.empty())
        return "";
    const CSavedGameSet set(stem + ".bin");
    if (!plat::fileExists(set.GetMemberReadPath(".bin")) && !plat::fileExists(set.GetMemberReadPath(".sav")))
        return "";
    return GetSavedGameProblem(stem);
}
