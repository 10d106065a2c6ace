#pragma once
// Why a saved game cannot be loaded or continued, in a line the player
// reads; the load list and the start-up menu's "Continue Last Game" both
// say it.
#include <string>

// The option that names the game saved or loaded last.
constexpr const char* kLastSaveGameValue = "LastSaveGame";

// The game the "LastSaveGame" option names; empty when it names none.
std::string GetLastSaveGameName();
// Whether the saved set of the stem (a saves-folder path without extension)
// looks whole and its .sav carries a human's descriptor.
bool IsSavedGameLoadable(const std::string& stem);
// Why the saved set of the stem cannot be loaded: damaged, incomplete, from
// another version; empty when it can.
std::string GetSavedGameProblem(const std::string& stem);
// Why the game the option names cannot be continued; empty when it can, and
// when nothing of it is left to continue (none named, or deleted since).
std::string GetLastSaveGameProblem();
