#pragma once

#include <string>

namespace tangrelle {

// An exclusive lock on the player's data folder (flock on <dir>/.lock), held for the life
// of the object, so that a second copy of the game does not write the same progress. The
// lock goes with the process, also when it is killed; the file stays.
class DataFolderLock {
public:
    enum class Result { Locked, HeldByAnother, Failed };
    static constexpr const char* FILE_NAME = ".lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // `error` says what went wrong unless the result is Locked.
    Result acquire(const std::string& dir, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace tangrelle
