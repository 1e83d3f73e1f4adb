// Stored values that no flow of the game writes (a hand-edited or damaged settings.db): the
// readers that turn them into clear lists, latest stages and the bonus list must read every
// one safely, giving exactly one 0/1 code per stage and a latest stage inside the level.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"

namespace {

using namespace tangrelle;

// A broken expectation stops the run with the expression, so the saved input explains itself.
#define require(condition) \
    ((condition) ? (void)0 : (std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), std::abort()))

// A key holds a text, a number or nothing, as the store allows.
void storeSomething(FuzzedDataProvider& in, doubles::MemoryStore& store, const std::string& key) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: store.setString(key, in.ConsumeRandomLengthString(600)); break;
        case 1: store.setInt(key, in.ConsumeIntegral<int32_t>()); break;
        default: break;
    }
}

void checkLevel(const LevelProgress& level, int catNo) {
    const int count = Const::retMondaiCount(catNo);
    require(static_cast<int>(level.clearCodes.size()) == count);
    for (int code : level.clearCodes) require(code == 0 || code == 1);
    require(level.latest >= -1 && level.latest < count);
    require(level.clearedCount() >= 0 && level.clearedCount() <= count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    doubles::MemoryStore store;
    storeSomething(in, store, Const::DATA_INIT);
    storeSomething(in, store, Const::DATA_BONUS_HINT);
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        storeSomething(in, store, scoreKey(catNo));
        storeSomething(in, store, latestKey(catNo));
    }

    const std::vector<LevelProgress> levels = readProgress(store);
    require(static_cast<int>(levels.size()) == Const::CATEGORY_COUNT);
    int total = 0;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        checkLevel(levels[static_cast<std::size_t>(catNo)], catNo);
        const LevelProgress one = readLevelProgress(store, catNo);
        require(one.clearCodes == levels[static_cast<std::size_t>(catNo)].clearCodes);
        require(one.latest == levels[static_cast<std::size_t>(catNo)].latest);
        total += one.clearedCount();
    }
    require(totalCleared(levels) == total);

    // A list has one entry per comma-separated field, and writes back to a text that reads
    // as the same list.
    const std::string bonusText = store.getString(Const::DATA_BONUS_HINT, "");
    const std::vector<int> bonus = readBonusList(store);
    std::size_t fields = bonusText.empty() ? 0 : 1;
    for (char c : bonusText) fields += c == ',';
    require(bonus.size() == fields);
    require(parseIntList(joinIntList(bonus), -1) == bonus);

    const std::string rest = in.ConsumeRemainingBytesAsString();
    const std::vector<int> values = parseIntList(rest, -1);
    require(parseIntList(joinIntList(values), 0) == values);
    return 0;
}
