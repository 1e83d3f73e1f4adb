#include "generator/StageSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>

#include "catalogue/Const.h"
#include "generator/StageRules.h"

namespace tangrelle {

namespace {

// Bit count without a library call (the baseline x86-64 target has no popcount instruction).
inline int bitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

struct Type {
    int panel = 0;                                 // the listed panel of its first piece
    std::vector<int> pieces;                       // piece indices of this type, listed order
    int cells = 0;                                 // cells per piece
    std::vector<std::vector<uint64_t>> byAnchor;   // placements whose first cell is the anchor
};

class Search {
public:
    Search(const StageInfo& info, const SolveOptions& options) : info_(info), options_(options) {
        w_ = info.width;
        n_ = w_ * w_;
        boardMask_ = n_ == 64 ? ~0ULL : ((1ULL << n_) - 1);
        for (int c = 0; c < w_; ++c) {
            for (int r = 0; r < w_; ++r) {
                if (c != 0) notLeftCol_ |= 1ULL << (r * w_ + c);
                if (c != w_ - 1) notRightCol_ |= 1ULL << (r * w_ + c);
            }
        }
        for (int i = 0; i < n_; ++i)
            if (info.grid[static_cast<std::size_t>(i)] == StageInfo::HOLE) holes_ |= 1ULL << i;
        buildTypes();
    }

    SolveResult run() {
        uint64_t decided = holes_, covered = 0;
        if (options_.hintFirst) {
            uint64_t m = 0;
            for (int i = 0; i < n_; ++i)
                if (info_.grid[static_cast<std::size_t>(i)] == 0) m |= 1ULL << i;
            decided |= m;
            covered |= m;
            push(hintType_, m);
        }
        dfs(decided, covered);
        return result_;
    }

private:
    uint64_t neighbours(uint64_t m) const {
        return ((m << w_) | (m >> w_) | ((m & notRightCol_) << 1) | ((m & notLeftCol_) >> 1)) &
               boardMask_;
    }
    uint64_t diagonals(uint64_t m) const {
        const uint64_t l = (m & notLeftCol_) >> 1, r = (m & notRightCol_) << 1;
        return ((l | r) << w_ | (l | r) >> w_) & boardMask_;
    }

    void buildTypes() {
        std::map<int, int> typeOf;  // key: panel (or family) -> type index
        for (int p = 0; p < info_.pieceCount(); ++p) {
            const int panel = info_.panels[static_cast<std::size_t>(p)];
            const int key = options_.turning ? Const::henkanPanelB(panel) : panel;
            auto [it, fresh] = typeOf.emplace(key, static_cast<int>(types_.size()));
            if (fresh) {
                Type t;
                t.panel = panel;
                types_.push_back(t);
            }
            types_[static_cast<std::size_t>(it->second)].pieces.push_back(p);
        }
        if (options_.hintFirst) {
            hintType_ = typeOf[options_.turning ? Const::henkanPanelB(info_.panels[0])
                                                : info_.panels[0]];
        }
        for (Type& t : types_) {
            std::set<std::vector<std::pair<int, int>>> shapes;
            if (options_.turning) {
                for (int q : StageRules::familyMembers(t.panel)) shapes.insert(StageRules::normalizedShape(q));
            } else {
                shapes.insert(StageRules::normalizedShape(t.panel));
            }
            t.byAnchor.assign(static_cast<std::size_t>(n_), {});
            for (const auto& shape : shapes) {
                t.cells = static_cast<int>(shape.size());
                // Sorted by (row, column): the first entry is the shape's first cell in
                // index order, which goes on the anchor.
                const auto [r0, c0] = shape.front();
                for (int a = 0; a < n_; ++a) {
                    const int ar = a / w_, ac = a % w_;
                    uint64_t m = 0;
                    bool ok = true;
                    for (const auto& [r, c] : shape) {
                        const int rr = ar + r - r0, cc = ac + c - c0;
                        if (rr < 0 || rr >= w_ || cc < 0 || cc >= w_) {
                            ok = false;
                            break;
                        }
                        m |= 1ULL << (rr * w_ + cc);
                    }
                    if (ok && (m & holes_) == 0) t.byAnchor[static_cast<std::size_t>(a)].push_back(m);
                }
            }
            remaining_.push_back(static_cast<int>(t.pieces.size()));
        }
        if (options_.hintFirst) remaining_[static_cast<std::size_t>(hintType_)] -= 1;
        for (std::size_t t = 0; t < types_.size(); ++t)
            remainingCells_ += remaining_[t] * types_[t].cells;
    }

    // Corner-contact groups of the placed pieces, one list per number of pieces placed:
    // placing a piece merges it with every group it touches diagonally.
    void push(int type, uint64_t m) {
        const int depth = placedCount_;
        placed_[static_cast<std::size_t>(depth)] = {type, m};
        const Group* from = groups_[static_cast<std::size_t>(depth)].data();
        Group* to = groups_[static_cast<std::size_t>(depth + 1)].data();
        Group merged{m, diagonals(m) & ~m};
        int n = 0;
        for (int g = 0; g < groupCount_[static_cast<std::size_t>(depth)]; ++g) {
            if (from[g].cells & merged.diag) {
                merged.cells |= from[g].cells;
                merged.diag |= from[g].diag;
            } else {
                to[n++] = from[g];
            }
        }
        to[n++] = merged;
        groupCount_[static_cast<std::size_t>(depth + 1)] = n;
        ++placedCount_;
    }
    void pop() { --placedCount_; }

    // A group that no later piece can reach any more (no cell diagonal to it is still
    // open) while other pieces stand apart or wait in the tray: the board can never join up.
    bool closedGroup(uint64_t open) const {
        const int n = groupCount_[static_cast<std::size_t>(placedCount_)];
        if (n == 0) return false;
        const Group* groups = groups_[static_cast<std::size_t>(placedCount_)].data();
        if (n > 1) {
            for (int g = 0; g < n; ++g)
                if ((groups[g].diag & open) == 0) return true;
            return false;
        }
        return remainingCells_ > 0 && (groups[0].diag & open) == 0;
    }

    bool connected() const { return groupCount_[static_cast<std::size_t>(placedCount_)] <= 1; }

    void record() {
        if (!connected()) return;
        ++result_.solutions;
        if (options_.maxSolutions > 0 && result_.solutions >= options_.maxSolutions) aborted_ = true;
        if (static_cast<int>(result_.grids.size()) < options_.keepSolutions) {
            std::vector<int> grid(static_cast<std::size_t>(n_), StageInfo::EMPTY);
            for (int i = 0; i < n_; ++i)
                if (holes_ >> i & 1) grid[static_cast<std::size_t>(i)] = StageInfo::HOLE;
            std::map<int, std::size_t> used;
            for (int k = 0; k < placedCount_; ++k) {
                const Placed& p = placed_[static_cast<std::size_t>(k)];
                const int piece = types_[static_cast<std::size_t>(p.type)].pieces[used[p.type]++];
                for (uint64_t m = p.mask; m; m &= m - 1)
                    grid[static_cast<std::size_t>(std::countr_zero(m))] = piece;
            }
            result_.grids.push_back(std::move(grid));
        }
    }

    // Every empty cell whose neighbours are all decided must share an edge with a piece.
    void dfs(uint64_t decided, uint64_t covered) {
        if (aborted_) return;
        ++result_.nodes;
        if (options_.nodeLimit > 0 && result_.nodes > options_.nodeLimit) {
            aborted_ = true;
            result_.limitReached = true;
            return;
        }
        const uint64_t halo = neighbours(covered);
        const uint64_t undecided = ~decided & boardMask_;
        const uint64_t empty = decided & ~covered & ~holes_;
        if (undecided == 0 || remainingCells_ == 0) {
            if (remainingCells_ != 0) return;
            // Everything still undecided stays empty.
            if ((empty | undecided) & ~halo) return;
            record();
            return;
        }
        const int next = std::countr_zero(undecided);
        // Cells below next - w have all four neighbours decided.
        if (next > w_) {
            const uint64_t settledPart = (1ULL << (next - w_)) - 1;
            if (empty & settledPart & ~halo) return;
        }
        const uint64_t open = undecided & ~halo;
        if (bitCount(open) < remainingCells_) return;
        if (closedGroup(open)) return;

        const uint64_t bit = 1ULL << next;
        if (!(halo & bit)) {
            for (std::size_t t = 0; t < types_.size(); ++t) {
                if (remaining_[t] == 0) continue;
                for (uint64_t m : types_[t].byAnchor[static_cast<std::size_t>(next)]) {
                    if (m & (decided | halo)) continue;
                    --remaining_[t];
                    remainingCells_ -= types_[t].cells;
                    push(static_cast<int>(t), m);
                    dfs(decided | m, covered | m);
                    pop();
                    remainingCells_ += types_[t].cells;
                    ++remaining_[t];
                    if (aborted_) return;
                }
            }
        }
        dfs(decided | bit, covered);
    }

    struct Placed {
        int type;
        uint64_t mask;
    };
    struct Group {
        uint64_t cells;
        uint64_t diag;  // cells diagonal to the group, outside it
    };
    static constexpr int MAX_PIECES = 12;

    const StageInfo& info_;
    const SolveOptions& options_;
    int w_ = 0, n_ = 0;
    uint64_t boardMask_ = 0, notLeftCol_ = 0, notRightCol_ = 0, holes_ = 0;
    std::vector<Type> types_;
    std::vector<int> remaining_;
    int remainingCells_ = 0;
    int hintType_ = -1;
    std::array<Placed, MAX_PIECES> placed_{};
    int placedCount_ = 0;
    std::array<std::array<Group, MAX_PIECES>, MAX_PIECES + 1> groups_{};
    std::array<int, MAX_PIECES + 1> groupCount_{};
    bool aborted_ = false;
    SolveResult result_;
};

}  // namespace

SolveResult StageSolver::solve(const StageInfo& info, const SolveOptions& options) {
    Search search(info, options);
    return search.run();
}

}  // namespace tangrelle
