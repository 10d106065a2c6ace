#pragma once
// The folder of the running game's working files. A game path that is a bare
// name beginning with "temp" in any case ("temp.phs", "TempDivision3.chs") is
// found there by every function of Files.h, so that two running copies never
// share one. Unset (the default) they stay in the current folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Whether the game path names a working file: a bare name beginning with
// "temp" in any case.
bool isWorkingFileName(const std::string& gamePath);

// Empty sets it back to the current folder.
void setWorkingFolder(const std::string& folder);
// The folder set, or "." when none is.
std::string workingFolder();

// A working file kept in memory rather than in the folder: a saved game's
// working files just unpacked, most of which nothing reads before the next
// save packs them again. The first function of Files.h given its name
// (opening, sizing, reading, renaming, a safe write over it, a listing of the
// folder) writes it into the working folder first, so that every reader and
// writer finds it there as before; removing it drops it. For a name that is
// a working file's with no file of it in the folder; false, nothing held,
// for any other name.
bool holdWorkingFile(const std::string& name, std::vector<uint8_t> bytes);
// The bytes of a working file held in memory and not yet written to the
// folder; null when none of that name (in any spelling) is held.
std::shared_ptr<const std::vector<uint8_t>> heldWorkingFile(const std::string& name);
// Writes every working file held in memory into the working folder; false
// when one could not be written (it stays held).
bool writeHeldWorkingFiles();

}  // namespace plat
