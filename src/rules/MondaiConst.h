/*
 * Declares static lookups that return a built-in stage's text for a level and a stage, both
 * counted from 0 in retStageInfo.
 */
#pragma once

#include <string>

namespace tangrelle {

// The built-in stage table (data/stages.txt, embedded at build time).
class MondaiConst {
public:
    static std::string retStageInfo(int catNo, int stageNo);  // "" outside the table
    // The number in the name is catNo + 1, so retLevel1Info reads level 0; stageNo still starts at
    // 0.
    static std::string retLevel1Info(int stageNo);
    static std::string retLevel2Info(int stageNo);
    static std::string retLevel3Info(int stageNo);
    static std::string retLevel4Info(int stageNo);
    static std::string retLevel5Info(int stageNo);
    static std::string retLevel6Info(int stageNo);
    static std::string retLevel7Info(int stageNo);
    static std::string retLevel8Info(int stageNo);
    static std::string retLevel9Info(int stageNo);
    static std::string retLevel10Info(int stageNo);
    static std::string retLevel11Info(int stageNo);
    static std::string retLevel12Info(int stageNo);
};

}  // namespace tangrelle
