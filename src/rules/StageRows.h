#pragma once

namespace tangrelle {

// One row of the embedded stage table; the table ends with a row of level -1.
struct StageRow {
    int level;
    int stage;
    const char* info;
};

extern const StageRow STAGE_ROWS[];

}  // namespace tangrelle
