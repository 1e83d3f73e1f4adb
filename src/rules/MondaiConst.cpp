/*
 * Serves stage texts by level and stage number from tables built out of STAGE_ROWS. The first
 * lookup that passes the level and sign checks triggers buildTables, which sizes each level's list
 * and copies the rows in; later lookups read the same tables. retStageInfo and the per-level
 * functions end in lookUp, which answers "" for anything outside the tables.
 */
#include "rules/MondaiConst.h"

#include <array>
#include <vector>

#include "rules/Const.h"
#include "rules/StageRows.h"

namespace tangrelle {

namespace {

using LevelTables = std::array<std::vector<std::string>, Const::CATEGORY_COUNT>;

// Per-level string lists sized by the stage counts, filled from the embedded rows. Rows
// outside a level's bounds are ignored; stages without a row stay "".
LevelTables buildTables() {
    LevelTables tables;
    for (int level = 0; level < Const::CATEGORY_COUNT; ++level) {
        // Sizing comes first because the row loop takes its upper stage bound from list.size().
        tables[static_cast<size_t>(level)].resize(
            static_cast<size_t>(Const::retMondaiCount(level)));
    }
    // A negative level ends the table, so STAGE_ROWS must carry such a row or the loop would run
    // off its end. If two rows name the same stage, the later one wins.
    for (const StageRow* row = STAGE_ROWS; row->level >= 0; ++row) {
        if (row->level >= Const::CATEGORY_COUNT || row->stage < 0) continue;
        auto& list = tables[static_cast<size_t>(row->level)];
        if (static_cast<size_t>(row->stage) >= list.size()) continue;
        list[static_cast<size_t>(row->stage)] = row->info;
    }
    return tables;
}

const LevelTables& tables() {
    // Initialisation of a function-local static runs once, even with several threads calling in.
    static const LevelTables built = buildTables();  // immutable once built
    return built;
}

// A stage without a row and a stage outside the level both give "", so the result alone cannot
// tell them apart.
std::string lookUp(int level, int stageNo) {
    if (level < 0 || level >= Const::CATEGORY_COUNT || stageNo < 0) return "";
    const auto& list = tables()[static_cast<size_t>(level)];
    if (static_cast<size_t>(stageNo) >= list.size()) return "";
    return list[static_cast<size_t>(stageNo)];
}

}  // namespace

// Levels count from 0 here but from 1 in the function names, so catNo 0 goes to retLevel1Info.
std::string MondaiConst::retStageInfo(int catNo, int stageNo) {
    switch (catNo) {
        case 0: return retLevel1Info(stageNo);
        case 1: return retLevel2Info(stageNo);
        case 2: return retLevel3Info(stageNo);
        case 3: return retLevel4Info(stageNo);
        case 4: return retLevel5Info(stageNo);
        case 5: return retLevel6Info(stageNo);
        case 6: return retLevel7Info(stageNo);
        case 7: return retLevel8Info(stageNo);
        case 8: return retLevel9Info(stageNo);
        case 9: return retLevel10Info(stageNo);
        case 10: return retLevel11Info(stageNo);
        case 11: return retLevel12Info(stageNo);
        default: return "";
    }
}

std::string MondaiConst::retLevel1Info(int stageNo) { return lookUp(0, stageNo); }
std::string MondaiConst::retLevel2Info(int stageNo) { return lookUp(1, stageNo); }
std::string MondaiConst::retLevel3Info(int stageNo) { return lookUp(2, stageNo); }
std::string MondaiConst::retLevel4Info(int stageNo) { return lookUp(3, stageNo); }
std::string MondaiConst::retLevel5Info(int stageNo) { return lookUp(4, stageNo); }
std::string MondaiConst::retLevel6Info(int stageNo) { return lookUp(5, stageNo); }
std::string MondaiConst::retLevel7Info(int stageNo) { return lookUp(6, stageNo); }
std::string MondaiConst::retLevel8Info(int stageNo) { return lookUp(7, stageNo); }
std::string MondaiConst::retLevel9Info(int stageNo) { return lookUp(8, stageNo); }
std::string MondaiConst::retLevel10Info(int stageNo) { return lookUp(9, stageNo); }
std::string MondaiConst::retLevel11Info(int stageNo) { return lookUp(10, stageNo); }
std::string MondaiConst::retLevel12Info(int stageNo) { return lookUp(11, stageNo); }

}  // namespace tangrelle
