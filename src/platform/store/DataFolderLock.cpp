/*
 * Opens or creates the lock file, tries to lock it without waiting, and keeps the descriptor only
 * on success, since closing it gives the lock up.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tangrelle {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& dir, std::string& error) {
    const std::string path = dir + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            error = "Tangrelle is already running with the data folder " + dir +
                    "; close the other copy first";
            return Result::HeldByAnother;
        }
        error = "cannot lock " + path + ": " + std::strerror(code);
        return Result::Failed;
    }
    // A descriptor from an earlier acquire is dropped only now, so a failed attempt leaves a lock
    // already held in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Locked;
}

}  // namespace tangrelle
