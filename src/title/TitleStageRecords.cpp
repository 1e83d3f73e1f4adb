/*
 * Turns the progress of one level into the records its stage grid shows, and makes the picture
 * indices and texts that go with a level. The two builders walk the stages in order, number them
 * on from firstStageNo and take each badge from stageBadgeKbn; one reads stored clear codes, the
 * other opens just the first stage. countCleared works on the finished records, so it counts the
 * state shown, not the stored one. The functions keep no state, and the counts and rules come from
 * Const and StageRules.
 */
#include "title/TitleStageRecords.h"

#include <cmath>
#include <optional>

#include "rules/Const.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"

namespace tangrelle {

int stageBadgeKbn(int catNo, int stageIndex) {
    if (catNo == 0 && stageIndex == 0) return TitleStageData::BADGE_TUTORIAL;
    // The remainder is 4 at indices 4, 9 and 14, which are the 5th, 10th and 15th stages of the
    // level.
    if (stageIndex != 0 && stageIndex % 5 == 4) return TitleStageData::BADGE_HINT;
    return TitleStageData::BADGE_NONE;
}

std::vector<TitleStageData> buildStageRecords(int catNo, int firstStageNo,
                                              const LevelProgress& progress) {
    std::vector<TitleStageData> records;
    records.reserve(progress.clearCodes.size());
    for (size_t i = 0; i < progress.clearCodes.size(); ++i) {
        const int index = static_cast<int>(i);
        TitleStageData data;
        data.stageIndex = index;
        data.stageNo = firstStageNo + index;
        data.clearKbn = progress.clearCodes[i];
        // The latest stage overrides its stored code, so countCleared leaves it out whatever the
        // store held. A latest outside the list marks no stage.
        if (index == progress.latest) data.clearKbn = TitleStageData::CLEAR_LATEST;
        data.badgeKbn = stageBadgeKbn(catNo, index);
        records.push_back(data);
    }
    return records;
}

std::vector<TitleStageData> buildFirstRunRecords(int catNo, int firstStageNo) {
    std::vector<TitleStageData> records;
    const int count = Const::retMondaiCount(catNo);
    records.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TitleStageData data;
        data.stageIndex = i;
        data.stageNo = firstStageNo + i;
        data.clearKbn = i == 0 ? TitleStageData::CLEAR_LATEST : TitleStageData::CLEAR_LOCKED;
        data.badgeKbn = stageBadgeKbn(catNo, i);
        records.push_back(data);
    }
    return records;
}

int countCleared(const std::vector<TitleStageData>& records) {
    int cleared = 0;
    for (const TitleStageData& data : records)
        if (data.clearKbn == TitleStageData::CLEAR_CLEARED) ++cleared;
    return cleared;
}

int levelSizePicture(int catNo) {
    const std::optional<LevelRule> rule = StageRules::levelRule(catNo);
    // A level without a rule falls back to picture 0, the same as the smallest width.
    return rule ? rule->width - StageInfo::MIN_WIDTH : 0;
}

int levelRotatePicture(int catNo) {
    const std::optional<LevelRule> rule = StageRules::levelRule(catNo);
    return rule && rule->turning ? 1 : 0;
}

std::string formatPercent(float percent) {
    // Round half away from zero to tenths, as a "0.#" number format does.
    const long tenths = std::lround(static_cast<double>(percent) * 10.0);
    // Division drops the sign when the whole part is 0, so "-0" is written by hand: -0.3 gives
    // tenths -3, whole 0, digit 3 and "-0.3". For 1.6667 tenths is 17, which gives "1.7"; 8.04
    // gives 80 and plain "8".
    const long whole = tenths / 10;
    const long digit = std::labs(tenths % 10);
    std::string text = (tenths < 0 && whole == 0) ? "-0" : std::to_string(whole);
    if (digit != 0) text += "." + std::to_string(digit);
    return text;
}

std::string levelRangeText(int catNo) {
    const int first = Const::retCurrentMondai(catNo, 0);
    // Both ends are included, hence the - 1: a first of 1 and a count of 10 end at 10.
    const int last = first + Const::retMondaiCount(catNo) - 1;
    return "No." + std::to_string(first) + " - No." + std::to_string(last);
}

std::string levelClearText(int clearCount, int stageCount) {
    // Equal counts return before the division, which also keeps a level of 0 stages from dividing
    // by zero.
    if (clearCount == stageCount)
        return std::to_string(clearCount) + " / " + std::to_string(clearCount) + " 100%";
    const float percent = static_cast<float>(clearCount) / static_cast<float>(stageCount) * 100.0f;
    return std::to_string(clearCount) + " / " + std::to_string(stageCount) + "  (" +
           formatPercent(percent) + "%)";
}

}  // namespace tangrelle
