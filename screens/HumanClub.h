#pragma once
// The human manager whose turn it is, as the club screens ask for him: only
// once a world is loaded, and whether the club shown is his own.
class CClubDatabase;
class CSaveGame;

// Null without a loaded world or without a human.
CSaveGame* LoadedHuman();

// Whether the club is the loaded human's own; false for no club or no human.
bool IsLoadedHumansClub(const CClubDatabase* pClub);
