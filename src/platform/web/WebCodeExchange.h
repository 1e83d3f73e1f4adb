#pragma once

#include <optional>
#include <string>

#include "platform/Services.h"

namespace tangrelle::web {

// Transfer codes in the page: copied to the browser's clipboard, saved as a downloaded file,
// and asked for in the page's paste box, where the player pastes or types a code or opens a
// saved file. The page hands the answer back through give().
class WebCodeExchange : public CodeExchange {
public:
    void copy(const std::string& text) override;
    bool savesFiles() const override { return true; }
    void saveFile(const std::string& fileName, const std::string& text) override;
    void askForCode(bool japanese) override;
    std::optional<std::string> takeCode() override;

    // The paste box's answer (from the page's script).
    void give(const std::string& text) { pending_ = text; }

private:
    std::optional<std::string> pending_;
};

}  // namespace tangrelle::web
