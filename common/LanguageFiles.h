#pragma once
// Every text and spoken sample of the game lives in a folder per language.
// English is complete; another language may lack a file (a help topic not
// yet written, say), and then the English one is used in its place, logged
// once per file, so that the player sees English rather than nothing.
#include <string>

// The language every other one falls back to.
inline constexpr const char* kFallbackLanguage = "English";

// True for the fallback language itself (in any case) and for no language.
bool IsFallbackLanguage(const char* pszLanguage);

// The game path "<folder>\<language>\<name>", or the fallback language's
// when the language's file does not exist.
std::string LanguageFile(const char* pszFolder, const char* pszLanguage, const char* pszName);

// Logs, once per subject for the program's run, that a language lacks
// something and English stands in for it.
void LogLanguageFallback(const char* pszLanguage, const std::string& subject);
