#include "platform/sdl/AssetPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tangrelle::sdl {

namespace fs = std::filesystem;

namespace {

bool isDir(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The pictures' folder inside a game data folder: without it every sprite is missing.
constexpr const char* PICTURES_DIR = "sprites";

bool hasPictures(const std::string& dir) { return isDir(withoutTrailingSlash(dir) + "/" + PICTURES_DIR); }

std::string shareDirOf(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    return withoutTrailingSlash(exeDir) + "/../share/tangrelle";
}

}  // namespace

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::vector<std::string> assetsCandidates(const std::string& flag, const std::string& exeDir) {
    if (!flag.empty()) return {withoutTrailingSlash(flag)};
    std::vector<std::string> out;
    // An installed game has its data beside it; a build run from its build tree has none
    // there and falls through to the source tree's assets.
    if (!exeDir.empty()) out.push_back(shareDirOf(exeDir));
#ifdef TANGRELLE_SOURCE_ASSETS
    out.emplace_back(TANGRELLE_SOURCE_ASSETS);
#endif
#ifdef TANGRELLE_INSTALL_DATA
    out.emplace_back(TANGRELLE_INSTALL_DATA);
#endif
    return out;
}

std::string findAssetsDir(const std::string& flag, const std::string& exeDir, std::string& error) {
    const auto candidates = assetsCandidates(flag, exeDir);
    for (const auto& c : candidates) {
        // A folder without the pictures would run with every sprite missing.
        if (isDir(c) && !hasPictures(c)) {
            if (!flag.empty()) {
                error = "The assets folder " + c + " does not hold the game's pictures (no folder " + c + "/" +
                        PICTURES_DIR + ")";
                return {};
            }
            continue;
        }
        if (isDir(c)) {
            std::error_code ec;
            auto canonical = fs::weakly_canonical(c, ec);
            return ec ? c : withoutTrailingSlash(canonical.string());
        }
    }
    error = flag.empty() ? "The game data folder was not found (looked in:" : "The assets folder does not exist:";
    for (const auto& c : candidates) error += " " + c;
    if (flag.empty()) error += "). Use --assets DIR.";
    return {};
}

std::string findSoundsDir(const std::string& assetsFlag, const std::string& assetsDir,
                          const std::string& exeDir) {
    std::vector<std::string> candidates;
    if (!assetsFlag.empty()) candidates.push_back(assetsDir + "/sounds");
    if (!exeDir.empty()) candidates.push_back(shareDirOf(exeDir) + "/sounds");
#ifdef TANGRELLE_BUILD_SOUNDS
    candidates.emplace_back(TANGRELLE_BUILD_SOUNDS);
#endif
#ifdef TANGRELLE_INSTALL_DATA
    candidates.emplace_back(std::string(TANGRELLE_INSTALL_DATA) + "/sounds");
#endif
    candidates.push_back(assetsDir + "/sounds");
    for (const auto& c : candidates)
        if (isDir(c)) return withoutTrailingSlash(c);
    return {};
}

bool prepareWritableDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = "Cannot create the data folder " + dir + ": " + ec.message();
            return false;
        }
    } else if (!fs::is_directory(dir, ec)) {
        error = "The data folder " + dir + " is not a folder";
        return false;
    }
    // A probe file says whether we may write here. A full disk is no reason to stop (the
    // store keeps what it cannot write and tries again), and the probe never stays behind.
    const std::string probe = withoutTrailingSlash(dir) + "/.write-test";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int code = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::write(fd, "ok", 2) != 2) code = errno ? errno : EIO;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (code == 0 || code == ENOSPC || code == EDQUOT) return true;
    error = "The data folder " + dir + " is not writable: " + std::strerror(code);
    return false;
}

}  // namespace tangrelle::sdl
