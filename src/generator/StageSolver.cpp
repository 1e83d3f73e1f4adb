#include "generator/StageSolver.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "catalogue/Const.h"
#include "generator/StageRules.h"

namespace tangrelle {

namespace {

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
            placed_.push_back({hintType_, m});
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

    bool connected(uint64_t covered) const {
        // Pieces are never edge neighbours, so growing through diagonals from one piece and
        // taking whole pieces is the corner-contact group.
        if (placed_.empty()) return true;
        uint64_t group = placed_[0].mask;
        for (;;) {
            const uint64_t reach = diagonals(group) & covered;
            uint64_t grown = group;
            for (const Placed& p : placed_)
                if (p.mask & reach) grown |= p.mask;
            if (grown == group) break;
            group = grown;
        }
        return group == covered;
    }

    // A group of pieces (joined through corners) that no later piece can reach any more
    // (every cell diagonal to it is decided or blocked) while other pieces stand apart or
    // wait in the tray: the board can never join up.
    bool closedGroup(uint64_t covered, uint64_t open) const {
        uint64_t rest = covered;
        while (rest) {
            uint64_t group = rest & (~rest + 1);
            for (;;) {
                const uint64_t grown = (group | neighbours(group) | diagonals(group)) & covered;
                if (grown == group) break;
                group = grown;
            }
            if ((diagonals(group) & open) == 0 && (group != covered || remainingCells_ > 0))
                return true;
            rest &= ~group;
        }
        return false;
    }

    void record(uint64_t covered) {
        if (!connected(covered)) return;
        ++result_.solutions;
        if (static_cast<int>(result_.grids.size()) < options_.keepSolutions) {
            std::vector<int> grid(static_cast<std::size_t>(n_), StageInfo::EMPTY);
            for (int i = 0; i < n_; ++i)
                if (holes_ >> i & 1) grid[static_cast<std::size_t>(i)] = StageInfo::HOLE;
            std::map<int, std::size_t> used;
            for (const Placed& p : placed_) {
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
            record(covered);
            return;
        }
        const int next = std::countr_zero(undecided);
        // Cells below next - w have all four neighbours decided.
        if (next > w_) {
            const uint64_t settledPart = (1ULL << (next - w_)) - 1;
            if (empty & settledPart & ~halo) return;
        }
        const uint64_t open = undecided & ~halo;
        if (std::popcount(open) < remainingCells_) return;
        if (closedGroup(covered, open)) return;

        const uint64_t bit = 1ULL << next;
        if (!(halo & bit)) {
            for (std::size_t t = 0; t < types_.size(); ++t) {
                if (remaining_[t] == 0) continue;
                for (uint64_t m : types_[t].byAnchor[static_cast<std::size_t>(next)]) {
                    if (m & (decided | halo)) continue;
                    --remaining_[t];
                    remainingCells_ -= types_[t].cells;
                    placed_.push_back({static_cast<int>(t), m});
                    dfs(decided | m, covered | m);
                    placed_.pop_back();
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

    const StageInfo& info_;
    const SolveOptions& options_;
    int w_ = 0, n_ = 0;
    uint64_t boardMask_ = 0, notLeftCol_ = 0, notRightCol_ = 0, holes_ = 0;
    std::vector<Type> types_;
    std::vector<int> remaining_;
    int remainingCells_ = 0;
    int hintType_ = -1;
    std::vector<Placed> placed_;
    bool aborted_ = false;
    SolveResult result_;
};

}  // namespace

SolveResult StageSolver::solve(const StageInfo& info, const SolveOptions& options) {
    Search search(info, options);
    return search.run();
}

}  // namespace tangrelle
