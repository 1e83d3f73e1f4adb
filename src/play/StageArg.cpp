#include "play/StageArg.h"

#include <cctype>

#include "catalogue/Const.h"
#include "storage/Progress.h"

namespace tangrelle {

namespace {

bool parsePositive(const std::string& s, int& value) {
    if (s.empty() || s.size() > 4) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    value = std::stoi(s);
    return true;
}

}  // namespace

bool parseStageArg(const std::string& text, int& catNo, int& stageNo, std::string& error) {
    const auto dash = text.find('-');
    int level = 0, stage = 0;
    if (dash == std::string::npos || !parsePositive(text.substr(0, dash), level) ||
        !parsePositive(text.substr(dash + 1), stage)) {
        error = "--stage expects LEVEL-STAGE, for example 5-12 (got \"" + text + "\")";
        return false;
    }
    if (level < 1 || level > Const::CATEGORY_COUNT) {
        error = "--stage: level " + std::to_string(level) + " does not exist (levels are 1 to " +
                std::to_string(Const::CATEGORY_COUNT) + ")";
        return false;
    }
    const int count = Const::retMondaiCount(level - 1);
    if (stage < 1 || stage > count) {
        error = "--stage: level " + std::to_string(level) + " has stages 1 to " +
                std::to_string(count) + " (got " + std::to_string(stage) + ")";
        return false;
    }
    catNo = level - 1;
    stageNo = stage - 1;
    error.clear();
    return true;
}

bool chooseStage(SettingsStore& store, int catNo, int stageNo) {
    return store.transaction([&](SettingsStore& tx) {
        if (tx.getInt(Const::DATA_INIT, 0) == 0) initialiseProgress(tx);
        tx.setInt(Const::DATA_SEL_CATEGORY, catNo);
        tx.setInt(Const::DATA_SEL_STAGE, stageNo);
        tx.deleteKey(Const::DATA_DEF_PANEL_INFO);
        tx.deleteKey(Const::DATA_HINT_USE);
    });
}

}  // namespace tangrelle
