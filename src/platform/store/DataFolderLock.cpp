#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tangrelle {

namespace {

// Opens what stands at `path` for locking: the lock file (made when missing), or what
// someone left there instead. flock needs no write access, so another user's lock file and
// a folder of that name are opened for reading and locked all the same.
int openForLocking(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& dir, std::string& error) {
    const std::string path = dir + "/" + FILE_NAME;
    const int fd = openForLocking(path);
    if (fd < 0) {
        error = "cannot take the lock " + path + " of the data folder: " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            error = "Tangrelle is already running with the data folder " + dir +
                    "; close the other copy first";
            return Result::HeldByAnother;
        }
        error = "cannot take the lock " + path + " of the data folder: " + std::strerror(code);
        return Result::Failed;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    dir_ = dir;
    return Result::Locked;
}

bool DataFolderLock::stillInPlace() const {
    if (fd_ < 0) return false;
    struct stat held {}, now {};
    if (::fstat(fd_, &held) != 0) return false;
    const std::string path = dir_ + "/" + FILE_NAME;
    return ::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

DataFolderLock::Result DataFolderLock::renew(std::string& error) {
    if (stillInPlace()) return Result::Locked;
    if (dir_.empty()) {
        error = "the data folder is not locked";
        return Result::Failed;
    }
    // The lock on the old file is kept until the new one is held: a copy started meanwhile
    // holds the new file, and this one then knows it is no longer alone.
    DataFolderLock fresh;
    const Result result = fresh.acquire(dir_, error);
    if (result != Result::Locked) return result;
    std::swap(fd_, fresh.fd_);
    return Result::Locked;
}

}  // namespace tangrelle
