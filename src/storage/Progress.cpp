#include "storage/Progress.h"

#include <algorithm>
#include <charconv>

#include "catalogue/Const.h"

namespace tangrelle {

namespace {

// One list entry: an optional '-' and decimal digits that fit an int, nothing else.
bool parseEntry(std::string_view text, int& value) {
    if (text.empty() || text.front() == '+') return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

// The clear list as the game uses it: exactly one entry per stage, 1 for cleared and 0
// for anything else (missing, damaged or an unknown code).
std::vector<int> normaliseClearCodes(const std::vector<int>& stored, int count) {
    std::vector<int> codes(static_cast<size_t>(std::max(count, 0)), 0);
    for (size_t i = 0; i < codes.size() && i < stored.size(); ++i) {
        codes[i] = stored[i] == 1 ? 1 : 0;
    }
    return codes;
}

// A latest stage outside -1..count-1 would leave the level with no open stage at all;
// such a value falls back to the first stage not yet cleared (-1 when all are).
int normaliseLatest(int latest, const std::vector<int>& codes) {
    const int count = static_cast<int>(codes.size());
    if (latest >= -1 && latest < count) return latest;
    for (int i = 0; i < count; ++i) {
        if (codes[static_cast<size_t>(i)] != 1) return i;
    }
    return -1;
}

}  // namespace

std::vector<int> parseIntList(const std::string& text, int badValue) {
    std::vector<int> values;
    if (text.empty()) return values;
    std::string_view rest(text);
    while (true) {
        size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        int value = 0;
        values.push_back(parseEntry(entry, value) ? value : badValue);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

std::string joinIntList(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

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
    levels.reserve(Const::CATEGORY_COUNT);
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        LevelProgress level;
        level.clearCodes.assign(static_cast<size_t>(Const::retMondaiCount(catNo)), 0);
        level.latest = 0;
        store.setString(scoreKey(catNo), joinIntList(level.clearCodes));
        store.setInt(latestKey(catNo), 0);
        levels.push_back(std::move(level));
    }
    store.setInt(Const::DATA_INIT, 1);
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

ClearOutcome recordClear(SettingsStore& store, int catNo, int stage,
                         std::vector<int>& categoryClearArray, std::vector<int>& bonusList) {
    ClearOutcome outcome;
    store.deleteKey(Const::DATA_DEF_PANEL_INFO);
    store.deleteKey(Const::DATA_HINT_USE);

    const int count = Const::retMondaiCount(catNo);
    if (stage < 0 || stage >= count) return outcome;  // no such stage: nothing to record

    // A list read from a damaged store may be short; it grows to one entry per stage so
    // that the cleared stage and its successor both exist.
    if (categoryClearArray.size() < static_cast<size_t>(count)) {
        categoryClearArray.resize(static_cast<size_t>(count), 0);
    }

    int& code = categoryClearArray[static_cast<size_t>(stage)];
    if (code != 1) {
        code = 1;
        store.setString(scoreKey(catNo), joinIntList(categoryClearArray));
        outcome.firstClear = true;
    }

    if (stage % 5 == 4) {
        const int number = Const::retCurrentMondai(catNo, stage);
        if (std::find(bonusList.begin(), bonusList.end(), number) == bonusList.end()) {
            bonusList.push_back(number);
            store.setString(Const::DATA_BONUS_HINT, joinIntList(bonusList));
            outcome.bonusGranted = true;
        }
    }

    if (stage == count - 1) {
        store.setInt(latestKey(catNo), -1);
        outcome.levelComplete = true;
        outcome.nextStage = -1;
    } else {
        outcome.nextStage = stage + 1;
        if (categoryClearArray[static_cast<size_t>(stage + 1)] == 0) {
            store.setInt(latestKey(catNo), stage + 1);
        }
    }
    return outcome;
}

void resetProgress(SettingsStore& store) { store.deleteAll(); }

}  // namespace tangrelle
