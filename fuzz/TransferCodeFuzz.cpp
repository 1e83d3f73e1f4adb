// Any text given as a transfer code: it is refused or read into progress the game can hold,
// which writes back to a code that reads the same; importing it into a store leaves every
// clear the store had.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/Const.h"
#include "storage/ProgressTransfer.h"
#include "support/ServiceDoubles.h"

namespace {

using namespace tangrelle;

#define require(condition) \
    ((condition) ? (void)0 : (std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DecodedCode decoded = decodeTransferCode(text);
    require(decoded.snapshot.has_value() == (decoded.error == TransferError::None));
    if (!decoded.snapshot) return 0;

    const ProgressSnapshot& s = *decoded.snapshot;
    require(static_cast<int>(s.levels.size()) == Const::CATEGORY_COUNT);
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        const LevelProgress& level = s.levels[static_cast<size_t>(catNo)];
        require(static_cast<int>(level.clearCodes.size()) == Const::retMondaiCount(catNo));
        for (int code : level.clearCodes) require(code == 0 || code == 1);
        require(level.latest >= -1 && level.latest < Const::retMondaiCount(catNo));
    }
    require(s.hints >= 0);
    for (size_t i = 1; i < s.bonusStages.size(); ++i) require(s.bonusStages[i - 1] < s.bonusStages[i]);

    const std::string again = encodeTransferCode(s);
    const DecodedCode reread = decodeTransferCode(again);
    require(reread.snapshot && *reread.snapshot == s);

    doubles::MemoryStore store;
    initialiseProgress(store);
    store.setString(scoreKey(0), "1,0,1,0,1,0,1,0,1,1");
    ImportOutcome outcome;
    require(importTransferCode(store, text, outcome) == TransferError::None);
    const ProgressSnapshot after = readSnapshot(store);
    require(after.levels[0].clearCodes[0] == 1 && after.levels[0].clearCodes[9] == 1);
    require(after.hints >= s.hints);
    return 0;
}
