#pragma once
// The two orders of names. Lists shown to a reader sort by CompareNames.
// Texts are in the game's single-byte set (Windows-1252): an accented letter
// sorts with its plain letter (Æ as "AE", ß as "SS", Þ as "TH"), case is
// ignored and hyphens and apostrophes are left out, as a reader orders names.
// Texts equal that way are told apart by their bytes, small letters first, so
// that the order is total and only identical texts compare equal.
//
// The name dictionary files and their halving search use the plain order of
// the bytes (CompareNameBytes), so that a dictionary sorted by any other
// writer is read alike.

// Negative, zero or positive as pszA sorts before, with or after pszB.
int CompareNames(const char* pszA, const char* pszB);

// The letter a name is filed under in that order: its first letter folded
// (small, plain), or 0 for a text with none. "Émile" is filed under 'e'.
int NameFilingLetter(const char* pszName);

// Negative, zero or positive as pszA's bytes, read unsigned, sort before,
// with or after pszB's: the order of the name dictionary files.
int CompareNameBytes(const char* pszA, const char* pszB);
