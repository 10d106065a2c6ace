#pragma once
// The game's single-byte character set (Windows-1252) and UTF-8.
#include <cstdint>
#include <string>

namespace plat {

// Windows-1252 text as UTF-8.
std::string ansiToUtf8(const char* text, int length);
// UTF-8 text as Windows-1252. A letter outside it that is a Latin letter
// with a mark takes its plain letter ("Ł" L, "ż" z); any other character
// becomes '?' and, when unshown is given, is added to it as UTF-8, so that
// the caller can say which letters could not be taken.
std::string utf8ToAnsi(const char* text, std::string* unshown = nullptr);
// True for a code of Windows-1252 that names a shown character: neither a
// control code (below 32, 127) nor one of the codes it leaves undefined.
bool isShownAnsi(uint8_t code);

}  // namespace plat
