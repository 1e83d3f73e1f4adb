#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

namespace tangrelle {

// The generator's own piece numbering: generator panel number 0..80 is one catalogue panel
// together with one of its entry cells (a cell through which it can meet an earlier panel at
// a corner). Static lookups; every call returns a new list that the caller owns.
class MakeAutoConst {
public:
    static constexpr int GENERATOR_PANEL_COUNT = 81;

    // Catalogue panel number of a generator panel number; 99 outside 0..80.
    static int henkanPanelA(int panelNo);
    // Offsets (x right, y up) of the panel's cells other than the entry cell; empty for 0
    // and for anything outside 1..80.
    static std::vector<Vec2> retPanelKeiro(int panelNo);
    // Generator panel numbers offered at a free cell touching an earlier panel on the given
    // diagonal side(s): "1" up-left, "2" up-right, "3" down-left, "4" down-right, and the
    // two-sided kinds "12", "13", "34", "24". Empty for any other string.
    static std::vector<int> retTargetPanelList(const std::string& kbn);
};

}  // namespace tangrelle
