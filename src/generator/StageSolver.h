#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/StageInfo.h"

namespace tangrelle {

struct SolveOptions {
    bool turning = false;         // any orientation of a piece's family may be placed
    long long nodeLimit = 0;      // search nodes before giving up; 0 = no limit
    bool hintFirst = false;       // piece 0 stands at its listed cells before play starts
    int keepSolutions = 0;        // how many solution grids to keep for printing
    long long maxSolutions = 0;   // stop after this many solutions; 0 = count them all
};

struct SolveResult {
    long long solutions = 0;      // distinct finished boards
    long long nodes = 0;          // search nodes visited
    bool limitReached = false;    // the count is a lower bound
    std::vector<std::vector<int>> grids;  // kept solutions: piece index, StageInfo::HOLE or EMPTY per cell
};

// Counts the finished boards a player can reach on a stage under the play rules: every tray
// panel is placed (in its listed orientation, or any orientation of its piece when turning),
// no two panels share an edge, each panel after the first covers a cell diagonal to a placed
// one, and at the end every uncovered board cell shares an edge with a panel. A finished
// board is the set of covered cells of each piece; pieces with the same panel (or, when
// turning, the same family) are interchangeable, so swapping them is the same board.
//
// Works on 64-bit cell masks: cells are decided in index order, each either as the first
// cell of a placement or as left empty.
class StageSolver {
public:
    static SolveResult solve(const StageInfo& info, const SolveOptions& options);
};

}  // namespace tangrelle
