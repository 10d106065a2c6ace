#pragma once
// Which saved game the game in play is, and what a saved game's name may hold.
#include <string>

// What a saved game's name may not hold besides codes that show no
// character: the folder separators, and the wildcards that would make its
// set's files match another set's.
inline constexpr const char* kRefusedInSaveNames = "/\\?*";

// The name (without the set's "!") of the saved game the game in play was
// last loaded from or saved as; empty for a game never saved.
std::string GetGameInPlayName();
