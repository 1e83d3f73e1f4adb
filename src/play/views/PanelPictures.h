#pragma once

#include <string>
#include <vector>

namespace tangrelle {

// The picture ids panels are drawn with, indexed by shape class (Const::henkanPanelC),
// plus the blocked cell's pictures. Filled by the play screen's layout.
struct PanelPictures {
    std::vector<std::string> panelBaseSps;
    std::vector<std::string> panelSelFaceSps;
    std::vector<std::string> panelMouthSps;
    std::vector<std::string> panelEyeOpenSps;
    std::string panelBlockBaseSp, panelBlockMouthSp, panelBlockEyeOpenSp, panelBlockEyeCloseSp;

    // Safe lookups: a class outside the table gives no picture.
    static const std::string& at(const std::vector<std::string>& sps, int c) {
        static const std::string none;
        return c >= 0 && c < static_cast<int>(sps.size()) ? sps[static_cast<size_t>(c)] : none;
    }
};

}  // namespace tangrelle
