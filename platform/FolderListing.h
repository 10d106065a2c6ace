#pragma once
// The plain files of one folder, listed once, so that many names can be
// looked up without a look at the disk for each. A name missing as given
// otherwise costs a search of its folder, since it may exist in another
// spelling; a set of files and the working files are dozens of such names.
#include <string>
#include <unordered_map>

namespace plat {

class FolderListing {
public:
    // Lists the folder (a game path); an empty listing when it cannot be read.
    explicit FolderListing(const std::string& gameFolder);

    // False when the folder could not be listed: lookups then ask the disk.
    bool isListed() const { return m_bListed; }
    // Whether a plain file of the name (no folder part, any spelling) was there.
    bool contains(const std::string& name) const;
    // The path on disk of the file of that name: its spelling in the folder
    // when there is one, else the name as given (where a new file goes).
    std::string pathOf(const std::string& name) const;

private:
    std::string m_folder;
    // By the name in lower case, the spelling on disk.
    std::unordered_map<std::string, std::string> m_spellings;
    bool m_bListed = false;
};

}  // namespace plat
