/*
 * Lines pass through toFile, which queues them until openFile has run, then appends and flushes
 * each one, emptying the file through startFile when a line would push it past MAX_BYTES.
 */
#include "platform/sdl/RunLog.h"

#include <filesystem>
#include <iostream>

namespace tangrelle::sdl {

void RunLog::openFile(const std::string& folder) {
    if (toStdout_) return;
    // Set before the replay below, or toFile would push lines back into early_ while the loop
    // walks it.
    fileTried_ = true;
    path_ = (std::filesystem::path(folder) / FILE_NAME).string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    startFile(!ec && size > MAX_BYTES);
    for (const std::string& line : early_) toFile(line);
    early_.clear();
}

void RunLog::startFile(bool afresh) {
    file_.close();
    file_.clear();
    file_.open(path_, afresh ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
    std::error_code ec;
    bytes_ = afresh ? 0 : std::filesystem::file_size(path_, ec);
    if (ec) bytes_ = 0;
}

void RunLog::toFile(std::string_view line) {
    if (!fileTried_) {
        if (early_.size() < MAX_EARLY_LINES) early_.emplace_back(line);
        return;
    }
    if (!file_.is_open()) return;
    // The 1 is the newline: at 262100 bytes, a 50-byte line makes 262151, over 262144, so the file
    // is emptied first.
    if (bytes_ + line.size() + 1 > MAX_BYTES) startFile(true);
    file_ << line << '\n';
    file_.flush();
    bytes_ += line.size() + 1;
}

void RunLog::write(std::string_view line) {
    if (toStdout_) {
        std::cout << line << '\n';
        std::cout.flush();
        return;
    }
    toFile(line);
}

void RunLog::output(std::string_view line) {
    std::cout << line << '\n';
    std::cout.flush();
    // With toStdout_ set, openFile returns at once, so lines passed on would only sit in early_.
    if (!toStdout_) toFile(line);
}

}  // namespace tangrelle::sdl
