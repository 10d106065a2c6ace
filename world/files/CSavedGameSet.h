#pragma once
// A saved world is a set of files named from its world file's stem: the
// world file ("W.bin"), the human managers ("W.sav") and one file for each
// family of the running game's working files (histories, archives, finance
// books and the retired-record files), and the length and checksum of each of
// them ("W.sum"), so that damage anywhere refuses the set. The working files live in the current
// folder while a game runs; saving packs them into the set, loading unpacks
// them back, and a set is written, loaded and refused as a whole.
//
// A save is committed at one moment. The new members are first written whole
// beside the old ones ("W.bin.next"), then the checksums member is put in
// place by one rename: that is the commit. Only then do the new members take
// their places. A save cut short anywhere is finished or undone the next time
// the set is touched (Recover): before the commit the old set stays, after it
// the new one is completed. Every member of a game in play ends with the set's
// identity, which the checksums member holds too, so that members of two sets
// are never read together even when the checksums are made again.
#include <cstdint>
#include <string>
#include <vector>

class CDatabaseHandler;
class CPlayerHistoryImage;
namespace plat {
class FolderListing;
}

class CSavedGameSet {
public:
    // worldPath names the world file, e.g. "Data\Saves\Game.bin".
    explicit CSavedGameSet(std::string worldPath);

    // The member of the set with this extension (".rtm"), beside the world file.
    std::string GetMemberPath(const char* pszExtension) const;
    const std::string& GetWorldPath() const { return m_worldPath; }
    // Where that member is read from: its staged copy while a committed save
    // waits to be put in place (in a folder that cannot be written), else
    // the member itself.
    std::string GetMemberReadPath(const char* pszExtension) const;

    // Removes every working file of a game from the current folder, so that
    // nothing of an earlier game is read by the next one.
    static void DeleteWorkingFiles();

    // A game in play (its season has begun) needs its whole set; the
    // starting database needs none.
    static bool IsGameInPlay(const CDatabaseHandler& handler);

    // Writes the world file and, for a game in play, every other member from
    // the working files of the current folder. Every member goes to a
    // temporary name first and all are put in place only when all are whole;
    // on failure nothing of an earlier set is lost and error says why. A world
    // not in play is written alone, and members of an earlier set are removed.
    bool Save(CDatabaseHandler& handler, std::string& error) const;

    // Starts from a clean working set, reads the world file and the members
    // its game needs, and gives the working files back: held in memory until
    // the game first names one, which then reaches the working folder. A missing or damaged member refuses the whole
    // set, with error naming it; the handler then holds no world and no working file is left.
    bool Load(CDatabaseHandler& handler, std::string& error) const;

    // Writes the checksums member again from the members now in place, the
    // identity taken from the world file; false, with error, when a member
    // cannot be read back. Members of different sets stay refused.
    bool WriteChecksums(std::string& error) const;

    // The members of the set (other than the world file) that are missing.
    std::vector<std::string> GetMissingMembers() const;

    // Finishes a save that was committed but cut short, or removes what one
    // cut short before its commit left; false, with error, when a new member
    // cannot be put in place.
    bool Recover(std::string& error) const;

    // What the checksums member and the members' lengths tell of the set,
    // without reading the members; a committed save's members not yet put
    // in place count where they wait.
    enum class Condition {
        WHOLE,          // as far as that tells (a world alone always is)
        MISSING,        // no world file
        INCOMPLETE,     // a member is missing
        DAMAGED,        // the checksums member, or a member's length
        OTHER_VERSION,  // saved by a version whose sets this one cannot read
    };
    Condition Examine() const;
    bool LooksWhole() const;

    // Recovers every set of the folder and removes the temporaries that
    // killed saves left in it; the count of files removed.
    static int SweepFolder(const std::string& folder);

    // Called with a name after every step of a save that changes the disk,
    // so that tests can stop a save at each of them; null for none.
    static void SetStepHook(void (*pfnHook)(const char* pszStep));

private:
    // The world file, the humans and the family members, in the order their
    // lengths and checksums are kept.
    std::vector<std::string> GetSummedMembers() const;
    // The world member as the checks before its parse leave it: the files
    // of the right length that may hold it (a staged one first), and what
    // the checksums member holds of it. It is summed as it is parsed.
    struct WorldMember {
        std::vector<std::string> paths;
        uint32_t dwLength = 0;
        uint32_t dwCrc = 0;
        uint64_t qwIdentity = 0;
    };
    // Reads every member, refusing, with error naming it, one that differs
    // from what the checksums member holds or carries another set's identity,
    // and a checksums member that is damaged or of the format without
    // identities. The members' bytes come back without their identities,
    // the weekly history's, when it has any, in history (its member stays
    // empty); the world file is only found (members[0] stays empty).
    bool ReadCheckedMembers(const plat::FolderListing& folder, WorldMember& world, CPlayerHistoryImage& history,
                            std::vector<std::vector<uint8_t>>& members, std::string& error) const;
    // Parses the world member into the handler, summing it as it is read;
    // false, with error naming it, when no file of it has the sum and the
    // set's identity or the world in it is refused.
    bool LoadWorldMember(CDatabaseHandler& handler, const WorldMember& world, std::string& error) const;
    // The missing members as the folder's listing shows them.
    std::vector<std::string> GetMissingMembers(const plat::FolderListing& folder) const;
    // Puts the staged members of a committed save in place.
    // Unless told the staged members were just written, each is checked
    // against the checksums first, and the folder is flushed after; one they
    // do not name is removed.
    bool RollForward(bool bVerify, std::string& error) const;
    // Drops the world and, once the load has unpacked any, the working files.
    bool Refuse(CDatabaseHandler& handler, std::string& error, const std::string& reason, bool bUnpacked = true) const;

    std::string m_worldPath;
    std::string m_stem;
};
