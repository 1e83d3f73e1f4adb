#pragma once

#include <string>
#include <vector>

namespace tangrelle {

// Stages of one level that use the same pieces regardless of orientation: for each stage
// the panel list (between the first and second ':') is turned into rotation families and
// sorted; every pair i < j with equal lists gives one line "L:i = L:j".
class DuplicateReport {
public:
    static std::vector<int> familyList(const std::string& stageInfo);
    static std::vector<std::string> check(int catNo, const std::vector<std::string>& stages);
    // The same over the built-in table's level catNo.
    static std::vector<std::string> checkBuiltIn(int catNo);
};

}  // namespace tangrelle
