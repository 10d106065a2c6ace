/*
 * Reads a folder once into a map from lower-cased name to the spelling on disk and answers later
 * lookups from it. When the folder cannot be opened, each lookup asks the disk instead.
 */
#include "platform/FolderListing.h"

#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>

namespace plat {

namespace {

// Folds only A to Z and leaves other bytes alone; names stored and names looked up must both pass
// through it to meet.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

FolderListing::FolderListing(const std::string& gameFolder) : m_folder(resolvePath(gameFolder))
{
    DIR* pDir = ::opendir(m_folder.c_str());
    if (!pDir)
        return;
    while (const dirent* pEntry = ::readdir(pDir)) {
        // A link or an entry of unknown kind is asked about, as a lookup would.
        bool bFile = pEntry->d_type == DT_REG;
        if (pEntry->d_type == DT_LNK || pEntry->d_type == DT_UNKNOWN) {
            struct stat info {};
            bFile = ::stat((m_folder + "/" + pEntry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        // Of two names that differ only in case, emplace keeps the one readdir gives first.
        if (bFile)
            m_spellings.emplace(lowerCase(pEntry->d_name), pEntry->d_name);
    }
    ::closedir(pDir);
    m_bListed = true;
}

bool FolderListing::contains(const std::string& name) const
{
    if (!m_bListed)
        return fileExists(m_folder + "/" + name);
    return m_spellings.count(lowerCase(name)) > 0;
}

std::string FolderListing::pathOf(const std::string& name) const
{
    if (!m_bListed)
        return resolvePath(m_folder + "/" + name);
    const auto found = m_spellings.find(lowerCase(name));
    return m_folder + "/" + (found == m_spellings.end() ? name : found->second);
}

}  // namespace plat
