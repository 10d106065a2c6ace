#include "platform/FileEvents.h"

#include <cstdio>
#include <unistd.h>

namespace plat {

namespace {
FileEventObserver g_observer;
}

void setFileEventObserver(FileEventObserver observer)
{
    g_observer = std::move(observer);
}

void noteFileEvent(FileEvent event, const std::string& path, const std::string& to)
{
    if (g_observer)
        g_observer(event, path, to);
}

bool flushToDisk(FILE* pFile, const std::string& path)
{
    if (std::fflush(pFile) != 0)
        return false;
    noteFileEvent(FileEvent::WRITTEN, path);
    if (::fsync(::fileno(pFile)) != 0)
        return false;
    noteFileEvent(FileEvent::SYNCED, path);
    return true;
}

}  // namespace plat
