#include "storage/Progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "rules/Const.h"
#include "rules/ListFormats.h"

namespace tangrelle {

std::string scoreKey(int catNo) { return std::string(Const::DATA_SCORE_CAT) + std::to_string(catNo); }

std::string latestKey(int catNo) {
    return std::string(Const::DATA_LATEST_STAGE_CAT) + std::to_string(catNo);
}

int LevelProgress::clearedCount() const {
    return static_cast<int>(std::count(clearCodes.begin(), clearCodes.end(), 1));
}

int totalCleared(const std::vector<LevelProgress>& levels) {
    int total = 0;
    for (const LevelProgress& level : levels) total += level.clearedCount();
    return total;
}

std::vector<LevelProgress> initialiseProgress(SettingsStore& store) {
    std::vector<LevelProgress> levels;
    store.transaction([&](SettingsStore& tx) {
        levels.clear();
        for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
            // A clear list or latest stage already there (a DATA_INIT of the wrong kind, a
            // store set up by hand) is progress: it is kept and read as usual.
            const std::vector<int> zeros(static_cast<size_t>(Const::retMondaiCount(catNo)), 0);
            if (!tx.contains(scoreKey(catNo))) tx.setString(scoreKey(catNo), joinIntList(zeros));
            if (!tx.contains(latestKey(catNo))) tx.setInt(latestKey(catNo), 0);
            levels.push_back(readLevelProgress(tx, catNo));
        }
        const int32_t init = tx.getInt(Const::DATA_INIT, 0);
        if (init != 1 && init != 2) tx.setInt(Const::DATA_INIT, 1);
    });
    return levels;
}

LevelProgress readLevelProgress(SettingsStore& store, int catNo) {
    LevelProgress level;
    std::vector<int> stored = parseIntList(store.getString(scoreKey(catNo), ""), 0);
    level.clearCodes = normaliseClearCodes(stored, Const::retMondaiCount(catNo));
    level.latest = normaliseLatest(store.getInt(latestKey(catNo), 0), level.clearCodes);
    return level;
}

std::vector<LevelProgress> readProgress(SettingsStore& store) {
    std::vector<LevelProgress> levels;
    levels.reserve(Const::CATEGORY_COUNT);
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        levels.push_back(readLevelProgress(store, catNo));
    }
    return levels;
}

std::vector<int> readBonusList(SettingsStore& store) {
    // Damaged entries become 0, which is never a stage number, so they grant nothing.
    return parseIntList(store.getString(Const::DATA_BONUS_HINT, ""), 0);
}

int32_t addSaturated(int32_t value, int32_t delta) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

ClearOutcome recordClear(SettingsStore& store, int catNo, int stage, ClearState& state) {
    ClearOutcome outcome;
    const int count = Const::retMondaiCount(catNo);
    const bool stageExists = stage >= 0 && stage < count;
    ClearState result = state;
    outcome.saved = store.transaction([&](SettingsStore& tx) {
        outcome = ClearOutcome{};
        result = state;
        tx.deleteKey(Const::DATA_DEF_PANEL_INFO);
        tx.deleteKey(Const::DATA_HINT_USE);
        if (!stageExists) return;  // no such stage: nothing to record

        // The lists are read here, inside the transaction, so that a clear made meanwhile
        // by anyone else is kept; the screen's own entries are kept as well.
        std::vector<int> codes = readLevelProgress(tx, catNo).clearCodes;
        for (size_t i = 0; i < codes.size() && i < state.categoryClearArray.size(); ++i)
            if (state.categoryClearArray[i] == 1) codes[i] = 1;
        int& code = codes[static_cast<size_t>(stage)];
        if (code != 1) {
            code = 1;
            tx.setString(scoreKey(catNo), joinIntList(codes));
            outcome.firstClear = true;
            // The stored count, as another copy may have counted its own clears since
            // this screen read it.
            const int32_t counted = std::max(0, tx.getInt(Const::DATA_CLEAR_COUNT, state.clearCount));
            result.clearCount = addSaturated(counted, 1);
            tx.setInt(Const::DATA_CLEAR_COUNT, result.clearCount);
        }
        result.categoryClearArray = codes;

        std::vector<int> bonus = readBonusList(tx);
        for (int number : state.bonusList)
            if (std::find(bonus.begin(), bonus.end(), number) == bonus.end()) bonus.push_back(number);
        if (stage % 5 == 4) {
            const int number = Const::retCurrentMondai(catNo, stage);
            if (std::find(bonus.begin(), bonus.end(), number) == bonus.end()) {
                bonus.push_back(number);
                tx.setString(Const::DATA_BONUS_HINT, joinIntList(bonus));
                outcome.bonusGranted = true;
                const int32_t held = std::max(0, tx.getInt(Const::DATA_HINT_COUNT, state.hintCount));
                result.hintCount = std::max(0, addSaturated(held, BONUS_HINTS));
                tx.setInt(Const::DATA_HINT_COUNT, result.hintCount);
            }
        }
        result.bonusList = bonus;

        if (stage == count - 1) {
            tx.setInt(latestKey(catNo), -1);
            outcome.levelComplete = true;
            outcome.nextStage = -1;
        } else {
            outcome.nextStage = stage + 1;
            if (codes[static_cast<size_t>(stage + 1)] == 0) tx.setInt(latestKey(catNo), stage + 1);
        }
    });
    // The screen goes on with the outcome whether or not it reached the disk: what could
    // not be written is kept by the store and written later.
    state = result;
    return outcome;
}

void resetProgress(SettingsStore& store) { store.deleteAll(); }

}  // namespace tangrelle
