// A whole saved set loaded as the game loads it. The input is the set's
// members one after another, each a byte naming the member (by its place in
// kMembers, in its low seven bits), a 32-bit little-endian length and the
// bytes. When the first byte's high bit is set the checksums member is made
// again from the members written, as a save would have made it, so that a
// changed member passes its check and reaches what reads it.
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzWorld.h"
#include "world/files/CSavedGameSet.h"
#include "world/root/CDatabaseHandler.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

constexpr uint8_t kResumMark = 0x80;
const char* const kMembers[] = {".bin", ".sav", ".chs", ".dhs",      ".phs",      ".mhs",     ".fty", ".fhs",
                                ".pfn", ".shs", ".ths", ".lhs",      ".eml",      ".rtp",     ".rtm", ".rts",
                                ".wmh", ".hhs", ".sum", ".bin.next", ".sav.next", ".sum.next"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CDatabaseHandler& handler = fuzz::WorldRoot();
    const std::string folder = fuzz::ScratchFolder() + "/set";
    // The last input's members go; the set's folder stays (a load only
    // reads, or puts staged members in place under the names above).
    [[maybe_unused]] static const bool bMade = std::filesystem::create_directories(folder);
    for (const char* pszMember : kMembers)
        ::unlink((folder + "/g" + pszMember).c_str());
    size_t nAt = 0;
    while (nSize - nAt >= 5) {
        const char* pszMember = kMembers[(pData[nAt] & ~kResumMark) % std::size(kMembers)];
        const size_t nLength =
            pData[nAt + 1] | pData[nAt + 2] << 8 | pData[nAt + 3] << 16 | size_t{pData[nAt + 4]} << 24;
        nAt += 5;
        const size_t nTaken = std::min(nLength, nSize - nAt);
        fuzz::WriteScratchFile(std::string("set/g") + pszMember, pData + nAt, nTaken);
        nAt += nTaken;
    }
    const CSavedGameSet set(folder + "/g.bin");
    std::string error;
    if (nSize > 0 && (pData[0] & kResumMark))
        set.WriteChecksums(error);
    set.Examine();
    set.GetMissingMembers();
    set.Load(handler, error);
    handler.UnloadWorld();
    return 0;
}
