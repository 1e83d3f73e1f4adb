#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tangrelle::support {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// test is done (unless kept, to look at after a failure). The path is empty when the folder
// could not be made.
class TempDir {
public:
    explicit TempDir(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        if (kept_ || path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace tangrelle::support
