#pragma once
// The folder of the running game's working files. A game path that is a bare
// name beginning with "temp" in any case ("temp.phs", "TempDivision3.chs") is
// found there by every function of Files.h, so that two running copies never
// share one. Unset (the default) they stay in the current folder.
#include <string>

namespace plat {

// Empty sets it back to the current folder.
void setWorkingFolder(const std::string& folder);
// The folder set, or "." when none is.
std::string workingFolder();

}  // namespace plat
