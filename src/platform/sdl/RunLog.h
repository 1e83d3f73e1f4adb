#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace tangrelle::sdl {

// The desktop program's log. With --debug every line goes to standard output as it is
// written. Otherwise the lines go to the file tangrelle.log in the writable data folder: a
// player's terminal stays quiet, and what happened (a settings file moved aside, no sound
// device) can still be read after the run. The file is started afresh when it has grown past
// MAX_BYTES, so it never grows without end. Output lines (see Log::output) always go to
// standard output, and to the file as well.
class RunLog : public Log {
public:
    explicit RunLog(bool toStdout) : toStdout_(toStdout) {}

    // Opens the file in `folder`; the lines written until then are kept and written first.
    // Without a file (it cannot be opened) the lines are dropped.
    void openFile(const std::string& folder);

    void write(std::string_view line) override;
    void output(std::string_view line) override;

    static constexpr const char* FILE_NAME = "tangrelle.log";
    static constexpr std::uintmax_t MAX_BYTES = 256 * 1024;
    static constexpr size_t MAX_EARLY_LINES = 200;   // kept before the file is open

private:
    void toFile(std::string_view line);
    void startFile(bool afresh);

    bool toStdout_;
    std::string path_;
    std::ofstream file_;
    std::uintmax_t bytes_ = 0;
    bool fileTried_ = false;
    std::vector<std::string> early_;
};

}  // namespace tangrelle::sdl
