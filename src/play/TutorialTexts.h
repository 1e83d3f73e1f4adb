#pragma once

#include <string>
#include <vector>

namespace tangrelle {

// The eight tutorial descriptions (step n shows text n), each one or two lines split by
// '\n'; Japanese or English.
std::vector<std::string> tutorialTexts(bool japanese);

}  // namespace tangrelle
