#pragma once

#include <string>
#include <vector>

namespace tangrelle {

// Comma lists of decimal integers, the text form of the stored clear lists, the bonus list
// and the stored hint board: "" is the empty list; join writes no spaces. A damaged entry
// (not a decimal integer that fits an int) parses as `badValue`.
std::vector<int> parseIntList(const std::string& text, int badValue = 0);
std::string joinIntList(const std::vector<int>& values);

// A clear list as the game uses it: exactly one entry per stage of a level of `count`
// stages, 1 for cleared and 0 for anything else (missing, damaged or an unknown code).
std::vector<int> normaliseClearCodes(const std::vector<int>& stored, int count);
// A latest stage outside -1..count-1 would leave the level with no open stage at all; such
// a value reads as the first stage not yet cleared in `codes` (-1 when all are).
int normaliseLatest(int latest, const std::vector<int>& codes);

}  // namespace tangrelle
