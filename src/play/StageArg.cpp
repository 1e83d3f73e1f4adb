#include "play/StageArg.h"

#include <algorithm>
#include <cctype>

#include "platform/PrintableText.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle {

namespace {

// Decimal digits only, of any length; values beyond a million read as a million, which is
// outside every range and keeps the message about the number as typed.
bool parseDigits(const std::string& s, int& value) {
    // Refuses a missing half, as in "5-" or "-3".
    if (s.empty()) return false;
    long long v = 0;
    for (char ch : s) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        // Capping at every digit keeps the next product small, so a number of any length cannot
        // overflow.
        v = std::min(v * 10 + (ch - '0'), 1000000LL);
    }
    value = static_cast<int>(v);
    return true;
}

}  // namespace

bool parseStageArg(const std::string& text, int& catNo, int& stageNo, std::string& error) {
    // Splits at the first dash: "5-1-2" leaves "1-2" as the stage, which parseDigits refuses.
    const auto dash = text.find('-');
    int level = 0, stage = 0;
    if (dash == std::string::npos || !parseDigits(text.substr(0, dash), level) ||
        !parseDigits(text.substr(dash + 1), stage)) {
        error = "--stage expects LEVEL-STAGE, for example 5-12 (got \"" + printableText(text) + "\")";
        return false;
    }
    if (level < 1 || level > Const::CATEGORY_COUNT) {
        error = "--stage: level " + text.substr(0, dash) + " does not exist (levels are 1 to " +
                std::to_string(Const::CATEGORY_COUNT) + ")";
        return false;
    }
    const int count = Const::retMondaiCount(level - 1);
    if (stage < 1 || stage > count) {
        error = "--stage: level " + std::to_string(level) + " has stages 1 to " +
                std::to_string(count) + " (got " + text.substr(dash + 1) + ")";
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
        // The hints already taken on the stage that stays chosen are kept: they were paid
        // for, and the play screen puts their pieces back.
        const bool sameStage = tx.getInt(Const::DATA_SEL_CATEGORY, -1) == catNo &&
                               tx.getInt(Const::DATA_SEL_STAGE, -1) == stageNo;
        tx.setInt(Const::DATA_SEL_CATEGORY, catNo);
        tx.setInt(Const::DATA_SEL_STAGE, stageNo);
        if (sameStage) return;
        tx.deleteKey(Const::DATA_DEF_PANEL_INFO);
        tx.deleteKey(Const::DATA_HINT_USE);
    });
}

}  // namespace tangrelle
