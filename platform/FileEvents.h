#pragma once
// The file operations that decide what a power cut leaves on the disk, told
// to an observer as they happen: bytes written to a file (not yet on the
// disk), a file's bytes flushed to the disk, a rename, a removal and a
// folder's entries flushed. A test records them to replay a cut at each one.
#include <cstdio>
#include <functional>
#include <string>

namespace plat {

enum class FileEvent { WRITTEN, SYNCED, RENAMED, REMOVED, FOLDER_SYNCED };

// path is the path on disk; to is the new path of a rename, else empty.
using FileEventObserver = std::function<void(FileEvent event, const std::string& path, const std::string& to)>;

// Null stops the telling.
void setFileEventObserver(FileEventObserver observer);
void noteFileEvent(FileEvent event, const std::string& path, const std::string& to = "");

// Flushes an open file's bytes to the disk, telling both steps; false when
// either fails.
bool flushToDisk(FILE* pFile, const std::string& path);

// The same in two halves, for many files flushed together: the stream's
// bytes handed to the system and their writing begun, told as written (false
// when the handing over fails); then, once every file is begun, each waited
// for until it is on the disk, told as flushed. Begun together, the files'
// bytes and the records of where they lie reach the disk in one go rather
// than one file after another.
bool beginFlushToDisk(FILE* pFile, const std::string& path);
bool endFlushToDisk(int nFile, const std::string& path);

}  // namespace plat
