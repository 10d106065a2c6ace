/*
 * Builds the path of a language's file, probes the disk for it and falls back to the English path
 * when it is absent. The English path is returned without a probe, so opening it can still fail.
 */
#include "common/LanguageFiles.h"

#include "common/DebugLog.h"
#include "platform/Files.h"

#include <mutex>
#include <set>
#include <strings.h>

bool IsFallbackLanguage(const char* pszLanguage)
{
    return !pszLanguage || !*pszLanguage || strcasecmp(pszLanguage, kFallbackLanguage) == 0;
}

std::string LanguageFile(const char* pszFolder, const char* pszLanguage, const char* pszName)
{
    const std::string folder = std::string(pszFolder ? pszFolder : "") + "\\";
    const std::string name = std::string("\\") + (pszName ? pszName : "");
    // Tested first, so a null language never reaches the concatenation below.
    if (IsFallbackLanguage(pszLanguage))
        return folder + kFallbackLanguage + name;
    std::string path = folder + pszLanguage + name;
    if (plat::fileExists(path))
        return path;
    LogLanguageFallback(pszLanguage, path);
    return folder + kFallbackLanguage + name;
}

void LogLanguageFallback(const char* pszLanguage, const std::string& subject)
{
    // Look-ups may come from the match's loader as well as the interface.
    static std::mutex s_Lock;
    static std::set<std::string> s_Logged;
    const std::lock_guard<std::mutex> lock(s_Lock);
    // The insert succeeds only for a new subject, so a repeat stays silent even when another
    // language is named with it.
    if (s_Logged.insert(subject).second)
        DebugLog(0, "[Language] %s lacks %s; English is used instead", pszLanguage ? pszLanguage : "(none)",
                 subject.c_str());
}
