// The game object's saved games: the set of a game name in the saves folder,
// written, loaded and deleted as a whole through CSavedGameSet.
#include "shell/CGame.h"
#include "shell/CFormScript.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameDay.h"
#include "shell/GameInPlay.h"
#include "shell/COptions.h"
#include "shell/SavedGameProblem.h"
#include "shell/UserFolders.h"
#include "xframework/CXClient.h"

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Files.h"
#include "platform/OwnFolder.h"
#include "platform/SafeFile.h"
#include "platform/TextEncoding.h"
#include "platform/WorkingFolder.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSavedGameSet.h"
#include "world/grounds/CStadiumTables.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <stdlib.h>
#include <sys/stat.h>

namespace {

constexpr int64_t kSaveSpaceBytes = 104857600;  // 100 MiB
constexpr const char* kStartingWorldPath = "Data/Data.bin";
constexpr const char* kKeepFolderPrefix = "brellox_keep_";
// The set the game in play was last loaded from or saved as.
std::string g_gameInPlaySet;
// A member of a set waits under this suffix until its save is committed.
constexpr const char* kStagedSuffix = ".next";

// Every extension a set may hold, the scenario file last.
constexpr const char* kSetExtensions[] = {".bin", ".chs", ".dhs", ".fty", ".fhs", ".pfn", ".lhs",
                                          ".mhs", ".phs", ".shs", ".ths", ".sav", ".wmh", ".hhs",
                                          ".eml", ".rtp", ".rtm", ".rts", ".sum", ".sc"};

// A private folder where a load keeps the running game until the new one stands.
class KeepFolder {
public:
    KeepFolder()
    {
        std::error_code ec;
        const std::string parent = std::filesystem::temp_directory_path(ec).string();
        if (!ec)
            m_path = plat::makeProcessFolder(parent, kKeepFolderPrefix);
    }
    ~KeepFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    KeepFolder(const KeepFolder&) = delete;
    KeepFolder& operator=(const KeepFolder&) = delete;
    bool IsMade() const { return !m_path.empty(); }
    std::string WorldPath() const { return m_path + "/running.bin"; }

private:
    std::string m_path;
};

}  // namespace

void CGame::SetDatabase(std::unique_ptr<CDatabaseHandler> pDatabase)
{
    m_pDatabase = std::move(pDatabase);
    // A world handed in whole has not been saved yet, as a new game's has not.
    g_gameInPlaySet.clear();
    CFormScript::SetDatabase(m_pDatabase.get());
}

std::string CGame::GetSavePath(const char* pszName)
{
    if (!pszName || !*pszName || std::strlen(pszName) > SAVEGAME_MAX_TYPED_NAME ||
        std::strpbrk(pszName, kRefusedInSaveNames) || std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0)
        return "";
    for (const char* p = pszName; *p; ++p)
        if (!plat::isShownAnsi(static_cast<uint8_t>(*p)))
            return "";
    if (GetSavesFolder().empty())
        return "";
    // Names are in the game's character set; file names are UTF-8.
    return GetSavesFolder() + "/" + plat::ansiToUtf8(pszName, static_cast<int>(std::strlen(pszName)));
}

bool CGame::CheckDiskSpace()
{
    const std::string folder = GetSavesFolder();
    plat::makeDirectories(folder);
    return plat::freeDiskBytes(folder) >= kSaveSpaceBytes;
}

void CGame::DeleteTempFiles() { CSavedGameSet::DeleteWorkingFiles(); }

void CGame::SweepAbandonedFiles()
{
    const int nSaves = GetSavesFolderProblem().empty() ? CSavedGameSet::SweepFolder(GetSavesFolder()) : 0;
    const int nWorking = plat::removeAbandonedTemporaries(plat::workingFolder());
    std::error_code ec;
    const std::string temporary = std::filesystem::temp_directory_path(ec).string();
    const int nKept = ec ? 0 : plat::removeAbandonedFolders(temporary, kKeepFolderPrefix);
    if (nSaves + nWorking + nKept > 0)
        DebugLog(1, "[CGame::SweepAbandonedFiles] Removed %d files of cut-short saves, %d working temporaries, %d folders",
                 nSaves, nWorking, nKept);
}

bool CGame::SetUpNewGame()
{
    DeleteTempFiles();
    return m_pDatabase && m_pDatabase->SetUpNewGameRecords();
}

bool CGame::LoadStartingWorld() { return LoadWorldSet(kStartingWorldPath, false); }

bool CGame::LoadScenarioWorld(const char* pszWorldPath)
{
    // An earlier game's working files must not mix with the set's own.
    DeleteTempFiles();
    return LoadWorldSet(pszWorldPath ? pszWorldPath : "", true);
}

bool CGame::LoadWorldSet(const std::string& worldPath, bool bScenario)
{
    m_FileError.clear();
    if (!m_pDatabase) {
        m_FileError = "the game's database is not set up";
        return false;
    }
    CStadiumTables::BuildAttendanceCurve();
    CPlayerDatabase::InitialisePlayerValueTables();
    std::string error;
    const bool bLoaded = CSavedGameSet(worldPath).Load(*m_pDatabase, error);
    // The load reports its progress but never says it is over: left up, the
    // read-out would stay on the bar under whatever is shown next.
    if (m_pNavigationBar)
        m_pNavigationBar->EndProgress();
    if (!bLoaded) {
        m_FileError = error;
        DebugLog(0, "[CGame::LoadWorldSet] %s", error.c_str());
        return false;
    }
    m_pDatabase->SetDefaultGameSettings();
    m_bScenario = bScenario;
    g_gameInPlaySet.clear();
    // The screens the last game's day had queued belong to that game.
    g_ClientList.clear();
    return true;
}

bool CGame::BeginNewGame()
{
    m_FileError.clear();
    if (!SetUpNewGame()) {
        m_FileError = "the new game could not be set up";
        return false;
    }
    const CDate start = m_pDatabase->GetGameDate();
    CGameDay::ProcessDaysToDate(*m_pDatabase, start);
    return true;
}

bool CGame::SaveGame(const char* pszName)
{
    m_FileError.clear();
    const std::string stem = GetSavePath(pszName);
    if (stem.empty())
        m_FileError = "the name of a saved game is 1 to 39 characters without a folder separator";
    else if (!m_pDatabase || !m_pDatabase->IsDatabaseLoaded())
        m_FileError = "there is no game to save";
    else if (const std::string problem = GetSavesFolderProblem(); !problem.empty())
        m_FileError = problem;
    else if (std::string made; !plat::makeOwnFolder(GetSavesFolder(), made))
        m_FileError = made;
    else if (!CheckDiskSpace())
        m_FileError = "less than 100 MiB is free in " + GetSavesFolder();
    else if (std::string error; !CSavedGameSet(stem + ".bin").Save(*m_pDatabase, error))
        m_FileError = error;
    if (m_pNavigationBar)
        m_pNavigationBar->EndProgress();
    if (!m_FileError.empty()) {
        DebugLog(0, "[CGame::SaveGame] %s: %s", pszName ? pszName : "", m_FileError.c_str());
        return false;
    }
    // Only a whole set becomes the game to continue.
    auto pKey = GetRegistryKey(COptions::kOptionsKey);
    SetRegistryString(*pKey, kLastSaveGameValue, pszName);
    g_gameInPlaySet = pszName;
    return true;
}

bool CGame::LoadGame(const char* pszName, bool bScenario)
{
    m_FileError.clear();
    auto fail = [this, pszName](const std::string& reason) {
        m_FileError = reason;
        DebugLog(0, "[CGame::LoadGame] %s: %s", pszName ? pszName : "", reason.c_str());
        return false;
    };
    const std::string stem = GetSavePath(pszName);
    if (stem.empty())
        return fail("the name of a saved game is 1 to 39 characters without a folder separator");
    if (!m_pDatabase)
        return fail("the game's database is not set up");
    const CSavedGameSet set(stem + ".bin");
    // A save of this name cut short is finished or undone before the set is
    // looked at; in a folder that cannot be written the load reads it as
    // recovered.
    if (std::string error; !set.Recover(error))
        DebugLog(0, "[CGame::LoadGame] %s", error.c_str());
    // What can be checked without touching the running game is checked first.
    if (!plat::fileExists(set.GetMemberReadPath(".bin")))
        return fail("cannot open " + set.GetWorldPath());
    const std::string humans = set.GetMemberReadPath(".sav");
    if (plat::fileExists(humans)) {
        if (const std::vector<std::string> missing = set.GetMissingMembers(); !missing.empty())
            return fail("the saved game lacks " + missing.front());
        std::vector<uint8_t> bytes;
        if (!plat::readWholeFile(humans, bytes) || bytes.empty() || bytes[0] > HUMAN_SLOTS)
            return fail(humans + " names more human managers than the game holds");
    }

    // The running game goes aside whole, to come back on any refusal.
    KeepFolder keep;
    const bool bKeep = m_pDatabase->IsDatabaseLoaded();
    if (bKeep) {
        std::string error;
        if (!keep.IsMade() || !CSavedGameSet(keep.WorldPath()).Save(*m_pDatabase, error))
            return fail("cannot keep the running game aside: " + error);
    }
    CStadiumTables::BuildAttendanceCurve();
    CPlayerDatabase::InitialisePlayerValueTables();
    std::string error;
    const bool bLoaded = set.Load(*m_pDatabase, error);
    if (!bLoaded && bKeep) {
        std::string restoreError;
        if (!CSavedGameSet(keep.WorldPath()).Load(*m_pDatabase, restoreError))
            DebugLog(0, "[CGame::LoadGame] The running game did not come back: %s", restoreError.c_str());
    }
    // Taken down after the running game came back too, whose load reports
    // its progress as well.
    if (m_pNavigationBar)
        m_pNavigationBar->EndProgress();
    if (!bLoaded)
        return fail(error);
    m_bScenario = bScenario;
    g_gameInPlaySet = pszName;
    // The screens the last game's day had queued belong to that game.
    g_ClientList.clear();
    return true;
}

std::string GetGameInPlayName()
{
    const std::string prefix = CGame::GetSavedGameSet("");
    return g_gameInPlaySet.compare(0, prefix.size(), prefix) == 0 ? g_gameInPlaySet.substr(prefix.size()) : "";
}

void CGame::DeleteSaveGame(const char* pszName)
{
    const std::string stem = GetSavePath(pszName);
    if (stem.empty())
        return;
    for (const char* pszExtension : kSetExtensions) {
        plat::removeFile(stem + pszExtension);
        plat::removeFile(stem + pszExtension + kStagedSuffix);
    }
}

std::vector<CGame::SavedGameEntry> CGame::ListSavedGames()
{
    std::vector<SavedGameEntry> games;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(GetSavesFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        const std::string stem = path.stem().string();
        if (path.extension() != ".sav" || stem.size() < 2 || stem[0] != '!' || !it->is_regular_file(ec))
            continue;
        // Only a file name the game's character set can spell is a name to offer.
        const std::string name = plat::utf8ToAnsi(stem.substr(1).c_str());
        if (plat::ansiToUtf8(name.c_str(), static_cast<int>(name.size())) != stem.substr(1) ||
            GetSavePath(GetSavedGameSet(name).c_str()).empty())
            continue;
        struct stat info = {};
        if (::stat(path.c_str(), &info) != 0)
            continue;
        games.push_back({name, static_cast<int64_t>(info.st_mtime)});
    }
    return games;
}

std::string CGame::GetUsableLastSaveGame()
{
    const std::string name = GetLastSaveGameName();
    const std::string stem = name.empty() ? std::string() : GetSavePath(name.c_str());
    return !stem.empty() && IsSavedGameLoadable(stem) ? name : "";
}
