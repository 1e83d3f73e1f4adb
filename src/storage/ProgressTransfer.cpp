/*
 * Moves progress between the store and a transfer code. On import the code is decoded first, then
 * one transaction reads the stored snapshot, merges the decoded one into it and writes the result
 * back. The merge itself touches no store. Levels are matched by index, and bonus stages by a
 * stage number that runs on from level to level, starting at 1.
 */
#include "storage/ProgressTransfer.h"

#include <algorithm>
#include <set>

#include "rules/Const.h"
#include "rules/ListFormats.h"

namespace tangrelle {

namespace {

// `first` is the number of the current level's first stage. The fifth stage has offset 4, and 4 %
// 5 == 4 makes it a bonus stage; the sixth has offset 5 and is none. 0, as damaged entries read,
// lies below every level and gives false.
bool isBonusStage(int number) {
    int first = 1;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        const int count = Const::retMondaiCount(catNo);
        if (number >= first && number < first + count) return (number - first) % 5 == 4;
        first += count;
    }
    return false;
}

// Further along the level: -1 (complete) beyond every stage index.
int furtherLatest(int a, int b, int count) {
    // In a level of 10 stages, -1 ranks as 10, above the last index 9, so -1 wins over 7.
    auto rank = [count](int latest) { return latest < 0 ? count : latest; };
    return rank(a) >= rank(b) ? a : b;
}

// Keeps `stored` as it is, repeats included, and only appends: {10, 5} with {5, 15} gives {10, 5,
// 15}. importProgress relies on this to count the new entries.
std::vector<int> bonusUnion(const std::vector<int>& stored, const std::vector<int>& code) {
    std::vector<int> all = stored;
    for (int number : code)
        if (std::find(all.begin(), all.end(), number) == all.end()) all.push_back(number);
    return all;
}

}  // namespace

// The set sorts the bonus stages, drops repeats and, with isBonusStage, leaves out numbers that
// are no bonus stage. An absent hint count reads as 5, a negative one as 0.
ProgressSnapshot readSnapshot(SettingsStore& store) {
    ProgressSnapshot snapshot;
    snapshot.levels = readProgress(store);
    std::set<int> bonus;
    for (int number : readBonusList(store))
        if (isBonusStage(number)) bonus.insert(number);
    snapshot.bonusStages.assign(bonus.begin(), bonus.end());
    snapshot.hints = std::max(0, store.getInt(Const::DATA_HINT_COUNT, 5));
    snapshot.tutorialDone = store.getInt(Const::DATA_INIT, 0) == 2;
    snapshot.music = store.getInt(Const::DATA_SOUND_BGM, 1) != 0;
    snapshot.effects = store.getInt(Const::DATA_SOUND_SE, 1) != 0;
    return snapshot;
}

ProgressSnapshot mergeProgress(const ProgressSnapshot& stored, const ProgressSnapshot& code) {
    ProgressSnapshot merged;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        const size_t k = static_cast<size_t>(catNo);
        const int count = Const::retMondaiCount(catNo);
        // Stands in for a level that either snapshot lacks. `a` and `b` may refer to it, so it has
        // to live as long as they do.
        const LevelProgress none{std::vector<int>(static_cast<size_t>(count), 0), 0};
        const LevelProgress& a = k < stored.levels.size() ? stored.levels[k] : none;
        const LevelProgress& b = k < code.levels.size() ? code.levels[k] : none;
        // Brings both lists to exactly `count` entries, which the indexing below depends on.
        const std::vector<int> codesA = normaliseClearCodes(a.clearCodes, count);
        const std::vector<int> codesB = normaliseClearCodes(b.clearCodes, count);
        LevelProgress level;
        for (int i = 0; i < count; ++i) {
            const size_t s = static_cast<size_t>(i);
            level.clearCodes.push_back(codesA[s] == 1 || codesB[s] == 1 ? 1 : 0);
        }
        // Each latest stage is normalised against its own side's clears before the two are
        // compared.
        level.latest = furtherLatest(normaliseLatest(a.latest, codesA), normaliseLatest(b.latest, codesB), count);
        merged.levels.push_back(std::move(level));
    }
    std::set<int> bonus(stored.bonusStages.begin(), stored.bonusStages.end());
    bonus.insert(code.bonusStages.begin(), code.bonusStages.end());
    merged.bonusStages.assign(bonus.begin(), bonus.end());
    merged.hints = std::max({stored.hints, code.hints, 0});
    merged.tutorialDone = stored.tutorialDone || code.tutorialDone;
    merged.music = code.music;
    merged.effects = code.effects;
    return merged;
}

ImportOutcome importProgress(SettingsStore& store, const ProgressSnapshot& code) {
    ImportOutcome outcome;
    outcome.saved = store.transaction([&](SettingsStore& tx) {
        // newClears is summed with += below, so the body starts from zero each time it runs.
        // `saved` is assigned only after the transaction returns.
        outcome = ImportOutcome{};
        const ProgressSnapshot stored = readSnapshot(tx);
        const ProgressSnapshot merged = mergeProgress(stored, code);
        for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
            const LevelProgress& level = merged.levels[static_cast<size_t>(catNo)];
            // The merged list holds every stored clear, so the difference is never negative: 40
            // before and 43 after adds 3.
            outcome.newClears += level.clearedCount() - stored.levels[static_cast<size_t>(catNo)].clearedCount();
            tx.setString(scoreKey(catNo), joinIntList(level.clearCodes));
            tx.setInt(latestKey(catNo), level.latest);
        }
        // The stored list keeps its order (and any entry it holds); the code's new stage
        // numbers follow it.
        const std::vector<int> storedBonus = readBonusList(tx);
        // Starts from the raw stored list, since the snapshot's is sorted and filtered. Stored
        // numbers that come back in the merged list are skipped as already present.
        const std::vector<int> bonus = bonusUnion(storedBonus, merged.bonusStages);
        outcome.newBonusStages = static_cast<int>(bonus.size() - storedBonus.size());
        if (bonus != storedBonus) tx.setString(Const::DATA_BONUS_HINT, joinIntList(bonus));
        outcome.hintsBefore = stored.hints;
        outcome.hintsAfter = merged.hints;
        tx.setInt(Const::DATA_HINT_COUNT, merged.hints);
        tx.setInt(Const::DATA_INIT, merged.tutorialDone ? 2 : 1);
        tx.setInt(Const::DATA_SOUND_BGM, merged.music ? 1 : 0);
        tx.setInt(Const::DATA_SOUND_SE, merged.effects ? 1 : 0);
        // Counted afresh from the merged lists, not added to, so taking the same code in twice
        // does not raise it.
        tx.setInt(Const::DATA_CLEAR_COUNT, totalCleared(merged.levels));
    });
    return outcome;
}

// On a refusal `outcome` is left untouched. None means the code was accepted; whether it is
// committed yet is in `outcome.saved`.
TransferError importTransferCode(SettingsStore& store, const std::string& text, ImportOutcome& outcome) {
    const DecodedCode decoded = decodeTransferCode(text);
    if (!decoded.snapshot) return decoded.error;
    outcome = importProgress(store, *decoded.snapshot);
    return TransferError::None;
}

}  // namespace tangrelle
