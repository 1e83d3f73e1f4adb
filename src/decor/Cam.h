#pragma once

#include <string>

#include "platform/Services.h"

namespace tangrelle {

// The author's screenshot key: key A saves the whole screen as <folder>MMddHHmmss.png.
class Cam {
public:
    // `folder` ends with a path separator (one is added when missing).
    Cam(Services& services, std::string folder);
    void update();                     // every frame
    const std::string& folder() const { return folder_; }
    static constexpr const char* NAME_PATTERN = "MMddHHmmss";

private:
    Services& services_;
    std::string folder_;
};

}  // namespace tangrelle
