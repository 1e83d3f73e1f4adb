/*
 * Finds stages built from the same pieces by reducing each stage string to a sorted list of family
 * numbers and comparing the lists pairwise. checkBuiltIn gathers a level's strings and passes them
 * to check, which calls familyList on each.
 */
#include "generator/DuplicateReport.h"

#include <algorithm>

#include "rules/Const.h"
#include "rules/MondaiConst.h"

namespace tangrelle {

std::vector<int> DuplicateReport::familyList(const std::string& stageInfo) {
    std::vector<int> out;
    const std::size_t a = stageInfo.find(':');
    if (a == std::string::npos) return out;
    const std::size_t b = stageInfo.find(':', a + 1);
    // With no second colon the list runs to the end of the string.
    const std::string list = stageInfo.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(start, end - start);
        int v = -1;
        // Four digits at most keep std::stoi in range. Anything else, such as the empty item after
        // a trailing comma, is passed on as -1 rather than dropped, so it still counts in the
        // comparison.
        if (!item.empty() && item.size() <= 4 &&
            std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            v = std::stoi(item);
        out.push_back(Const::henkanPanelB(v));
        start = end + 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> DuplicateReport::check(int catNo, const std::vector<std::string>& stages) {
    std::vector<std::vector<int>> lists;
    for (const std::string& s : stages) lists.push_back(familyList(s));
    std::vector<std::string> out;
    const std::string level = std::to_string(catNo);
    // Three equal stages 0, 1 and 2 give three lines: 0 = 1, 0 = 2 and 1 = 2.
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (std::size_t j = i + 1; j < lists.size(); ++j)
            if (lists[i] == lists[j])
                out.push_back(level + ":" + std::to_string(i) + " = " + level + ":" + std::to_string(j));
    return out;
}

std::vector<std::string> DuplicateReport::checkBuiltIn(int catNo) {
    std::vector<std::string> stages;
    for (int s = 0; s < Const::retMondaiCount(catNo); ++s)
        stages.push_back(MondaiConst::retStageInfo(catNo, s));
    return check(catNo, stages);
}

}  // namespace tangrelle
