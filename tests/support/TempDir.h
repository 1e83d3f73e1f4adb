#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tangrelle::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// test is done.
class TempDir {
public:
    explicit TempDir(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace tangrelle::testing
