#pragma once
// Waits until a write into a file would be stamped later than its last
// change: a system that stamps files from a clock of coarse ticks gives a
// write in the same tick as the last change the same time, as if there had
// been none. False when the file cannot be looked at.
#include <string>

#include <sys/stat.h>
#include <time.h>

inline bool WaitPastLastChange(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    timespec now{};
    do
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (now.tv_sec < info.st_ctim.tv_sec ||
           (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec <= info.st_ctim.tv_nsec));
    return true;
}
