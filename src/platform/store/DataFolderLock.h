#pragma once

#include <string>

namespace tangrelle {

// An exclusive lock on the player's data folder (flock on <dir>/.lock), held for the life
// of the object, so that a second copy of the game does not write the same progress. The
// lock goes with the process, also when it is killed; the file stays. A folder named .lock,
// or a lock file of another user, is locked as it stands (flock needs no write access).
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

    // True while the file this object locks is still the one at <dir>/.lock (false once the
    // file or its folder was deleted or replaced: another copy could then take a new lock).
    bool stillInPlace() const;
    // Locks <dir>/.lock again when it is no longer the file held (made anew if needed);
    // HeldByAnother when a copy started meanwhile holds it.
    Result renew(std::string& error);

private:
    int fd_ = -1;
    std::string dir_;
};

}  // namespace tangrelle
