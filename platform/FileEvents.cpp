#include "platform/FileEvents.h"

#include <cstdio>

#include <fcntl.h>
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

namespace {

// The stream's bytes handed to the system, told as written.
bool handOver(FILE* pFile, const std::string& path)
{
    if (std::fflush(pFile) != 0)
        return false;
    noteFileEvent(FileEvent::WRITTEN, path);
    return true;
}

}  // namespace

bool beginFlushToDisk(FILE* pFile, const std::string& path)
{
    if (!handOver(pFile, path))
        return false;
    // Only a start: a system that cannot start the writing early still
    // writes the bytes when they are waited for.
    ::sync_file_range(::fileno(pFile), 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool endFlushToDisk(int nFile, const std::string& path)
{
    if (::fsync(nFile) != 0)
        return false;
    noteFileEvent(FileEvent::SYNCED, path);
    return true;
}

bool flushToDisk(FILE* pFile, const std::string& path)
{
    return handOver(pFile, path) && endFlushToDisk(::fileno(pFile), path);
}

}  // namespace plat
