#include "generator/StageSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "generator/SubtreeMemo.h"
#include "rules/Const.h"
#include "rules/StageRules.h"

namespace tangrelle {

namespace {

// The search counts open cells at every node: where the compiler can pick the machine's
// bit-count instruction at load time, the search is built twice, with and without it.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define SOLVER_HOT __attribute__((target_clones("popcnt", "default")))
#else
#define SOLVER_HOT
#endif

struct Type {
    int panel = 0;                                 // the listed panel of its first piece
    std::vector<int> pieces;                       // piece indices of this type, listed order
    int cells = 0;                                 // cells per piece
};

// One way to lay a piece with its first cell (in index order) on an anchor cell.
struct Placement {
    uint64_t cells;
    uint64_t around;    // board cells sharing an edge with it, outside it
    uint64_t diagonal;  // board cells diagonal to it, outside it
    int type;
};

class Search {
public:
    Search(const StageInfo& info, const SolveOptions& options)
        : info_(info),
          options_(options),
          nodeLimit_(options.nodeLimit > 0 ? options.nodeLimit : std::numeric_limits<long long>::max()) {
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
            push(hintType_, m, diagonals(m) & ~m);
        }
        const uint64_t halo = neighbours(covered);
        if (arrive(decided, ~covered & ~holes_ & ~halo, halo, nullptr, remainingCells_))
            step(decided, covered, halo);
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
        std::vector<std::vector<std::vector<uint64_t>>> anchors(types_.size());  // [type][anchor]
        for (Type& t : types_) {
            std::set<std::vector<std::pair<int, int>>> shapes;
            if (options_.turning) {
                for (int q : StageRules::familyMembers(t.panel)) shapes.insert(StageRules::normalizedShape(q));
            } else {
                shapes.insert(StageRules::normalizedShape(t.panel));
            }
            std::vector<std::vector<uint64_t>>& byAnchor = anchors[static_cast<std::size_t>(&t - types_.data())];
            byAnchor.assign(static_cast<std::size_t>(n_), {});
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
                    if (ok && (m & holes_) == 0) byAnchor[static_cast<std::size_t>(a)].push_back(m);
                }
            }
            const std::size_t index = static_cast<std::size_t>(&t - types_.data());
            remaining_[index] = static_cast<int>(t.pieces.size());
            typeCells_[index] = t.cells;
        }
        // All placements on one anchor lie together: anchor by anchor, type by type in the
        // order of the tray.
        anchorStart_.assign(static_cast<std::size_t>(n_) + 1, 0);
        for (int a = 0; a < n_; ++a) {
            anchorStart_[static_cast<std::size_t>(a)] = static_cast<int>(placements_.size());
            for (std::size_t t = 0; t < types_.size(); ++t) {
                for (uint64_t m : anchors[t][static_cast<std::size_t>(a)])
                    placements_.push_back({m, neighbours(m) & ~m, diagonals(m) & ~m, static_cast<int>(t)});
            }
        }
        anchorStart_.back() = static_cast<int>(placements_.size());
        if (options_.hintFirst) remaining_[static_cast<std::size_t>(hintType_)] -= 1;
        for (std::size_t t = 0; t < types_.size(); ++t) {
            remainingCells_ += remaining_[t] * typeCells_[t];
            if (remaining_[t] > 0) inTray_ |= 1u << t;
        }
    }

    // Corner-contact groups of the placed pieces, one list per number of pieces placed:
    // placing a piece merges it with every group it touches diagonally.
    void push(int type, uint64_t m, uint64_t diagonal) {
        const int depth = placedCount_;
        placed_[static_cast<std::size_t>(depth)] = {type, m};
        const Group* from = groups_[static_cast<std::size_t>(depth)].data();
        Group* to = groups_[static_cast<std::size_t>(depth + 1)].data();
        Group merged{m, diagonal};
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
    // open) while other pieces stand apart or wait in the tray (`cellsLeft`, their cells):
    // the board can never join up.
    bool closedGroup(uint64_t open, int cellsLeft) const {
        const int n = groupCount_[static_cast<std::size_t>(placedCount_)];
        if (n == 0) return false;
        const Group* groups = groups_[static_cast<std::size_t>(placedCount_)].data();
        if (n > 1) {
            for (int g = 0; g < n; ++g)
                if ((groups[g].diag & open) == 0) return true;
            return false;
        }
        return cellsLeft > 0 && (groups[0].diag & open) == 0;
    }

    // closedGroup as it will be once `p` is placed, without placing it: p joins every group
    // it touches diagonally (groups never touch each other, so no other group joins).
    bool closedGroupAfter(const Placement& p, uint64_t open, int cellsLeft) const {
        const int n = groupCount_[static_cast<std::size_t>(placedCount_)];
        const Group* groups = groups_[static_cast<std::size_t>(placedCount_)].data();
        uint64_t joinedDiag = p.diagonal;
        bool apart = false;
        for (int g = 0; g < n; ++g) {
            if (groups[g].cells & p.diagonal) {
                joinedDiag |= groups[g].diag;
            } else {
                if ((groups[g].diag & open) == 0) return true;
                apart = true;
            }
        }
        return (joinedDiag & open) == 0 && (apart || cellsLeft > 0);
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

    // Small subtrees cost more to look up than to search: the memo serves a step only while
    // enough of the tray is left, and enough open cells beyond what the tray needs.
    bool memoServes(uint64_t decided, uint64_t halo) const {
        return remainingCells_ >= MEMO_MIN_CELLS &&
               std::popcount(~(decided | halo) & boardMask_) - remainingCells_ >= MEMO_MIN_SLACK;
    }
    void step(uint64_t decided, uint64_t covered, uint64_t halo) {
        if (memoServes(decided, halo))
            memoSearch(decided, covered, halo);
        else
            search(decided, covered, halo);
    }

    // One step through the memo of searched subtrees.
    [[gnu::noinline]] void memoSearch(uint64_t decided, uint64_t covered, uint64_t halo) {
        if (aborted_) return;
        // The table grows with the search, so a stage that is done soon never pays for a
        // big one.
        if (!memo_) {
            memoBits_ = MEMO_FIRST_BITS;
            memo_ = std::make_unique<SubtreeMemo>(memoBits_);
        } else if (memoBits_ < MEMO_MAX_BITS && result_.nodes > (MEMO_NODES_PER_SLOT << memoBits_)) {
            memoBits_ += 2;
            memo_->grow();
        }
        SubtreeMemo::Key key;
        if (!memoKey(decided, covered, halo, key)) {
            search(decided, covered, halo);
            return;
        }
        const uint64_t hash = key.hash();
        // Kept solutions need the pieces of every board, so while grids are still kept the
        // subtree is searched; the counts must not run past a limit that would end it inside.
        if (const SubtreeMemo::Counts* known = memo_->find(key, hash)) {
            const bool gridsFull = static_cast<int>(result_.grids.size()) >= options_.keepSolutions;
            const bool belowLimits =
                result_.nodes + known->nodes <= nodeLimit_ &&
                (options_.maxSolutions <= 0 || result_.solutions + known->solutions < options_.maxSolutions);
            if (gridsFull && belowLimits) {
                result_.nodes += known->nodes;
                result_.solutions += known->solutions;
                return;
            }
        }
        const SubtreeMemo::Counts before{result_.nodes, result_.solutions};
        search(decided, covered, halo);
        if (aborted_) return;
        const SubtreeMemo::Counts done{result_.nodes - before.nodes, result_.solutions - before.solutions};
        if (done.nodes >= MEMO_MIN_NODES) memo_->store(key, hash, done);
    }

    // Everything the subtree below a step depends on: the undecided cells, the halo among
    // them, the cells left empty that no piece borders yet, the pieces in the tray, and the
    // groups as far as later pieces can meet them, in a fixed order. Later pieces lie on
    // open cells (undecided, outside the halo, which only grows), so of a group only its
    // cells diagonal to an open cell and its open corners count. The covered cells and the
    // groups' settled parts do not matter any more. False when there are too many groups
    // to fit the key.
    bool memoKey(uint64_t decided, uint64_t covered, uint64_t halo, SubtreeMemo::Key& key) const {
        const int n = groupCount_[static_cast<std::size_t>(placedCount_)];
        if (4 + 2 * n > SubtreeMemo::MAX_WORDS) return false;
        const uint64_t undecided = ~decided & boardMask_;
        key.push(undecided);
        key.push(halo & undecided);
        key.push(decided & ~covered & ~holes_ & ~halo);
        uint64_t tray = static_cast<uint64_t>(n) << 56;
        for (std::size_t t = 0; t < types_.size(); ++t) tray |= static_cast<uint64_t>(remaining_[t]) << (4 * t);
        key.push(tray);
        const uint64_t open = undecided & ~halo;
        const uint64_t reachable = diagonals(open);
        const Group* groups = groups_[static_cast<std::size_t>(placedCount_)].data();
        std::array<std::pair<uint64_t, uint64_t>, 4> parts{};
        for (int g = 0; g < n; ++g) {
            std::pair<uint64_t, uint64_t> part{groups[g].cells & reachable, groups[g].diag & open};
            int at = g;
            for (; at > 0 && part < parts[static_cast<std::size_t>(at - 1)]; --at)
                parts[static_cast<std::size_t>(at)] = parts[static_cast<std::size_t>(at - 1)];
            parts[static_cast<std::size_t>(at)] = part;
        }
        for (int g = 0; g < n; ++g) {
            key.push(parts[static_cast<std::size_t>(g)].first);
            key.push(parts[static_cast<std::size_t>(g)].second);
        }
        return true;
    }

    // Counts `count` more search nodes; false (the search ends) when that passes the limit,
    // which the node after the limit's last one reaches, as when counting one at a time.
    bool countNodes(long long count) {
        if (result_.nodes + count > nodeLimit_) {
            result_.nodes = nodeLimit_ + 1;
            aborted_ = true;
            result_.limitReached = true;
            return false;
        }
        result_.nodes += count;
        return true;
    }

    // The search node reached with `decided`, and the nodes after it that leave cells of
    // the halo empty. Every empty cell whose neighbours are all decided must share an edge
    // with a piece; `halo` holds the cells sharing an edge with a covered one, `emptyCells`
    // the cells that would be a fault if left empty. Cells are decided in index order, one
    // node per cell. True when the search goes on at the next undecided cell (outside the
    // halo), with `decided` taking in the halo cells left empty on the way; false when
    // the subtree ends here (finished, pruned or at the limit).
    // `cellsLeft` counts the cells of the pieces in the tray. `placed`, unless null, is the
    // piece just laid (its cells are in `decided` and `halo`, not in `cellsLeft`): it
    // leaves the tray and joins the groups only once the search goes on, as most such
    // nodes are pruned here.
    [[gnu::always_inline]] bool arrive(uint64_t& decided, uint64_t emptyCells, uint64_t halo,
                                       const Placement* placed, int cellsLeft) {
        if (!countNodes(1)) return false;
        const uint64_t undecided = ~decided & boardMask_;
        if (undecided == 0 || cellsLeft == 0) {
            if (cellsLeft != 0) return false;
            // Everything still undecided stays empty.
            if (((decided & emptyCells) | undecided) & ~halo) return false;
            if (placed) push(placed->type, placed->cells, placed->diagonal);
            record();
            if (placed) pop();
            return false;
        }
        const int next = std::countr_zero(undecided);
        const uint64_t faults = decided & emptyCells;  // empty cells no piece borders yet
        // Cells below next - w have all four neighbours decided.
        if (next > w_ && (faults & ((1ULL << (next - w_)) - 1))) return false;
        const uint64_t open = undecided & ~halo;
        if (std::popcount(open) < cellsLeft) return false;
        if (placed ? closedGroupAfter(*placed, open, cellsLeft) : closedGroup(open, cellsLeft)) return false;
        if ((halo >> next & 1) == 0) return true;
        // A cell in the halo can only stay empty and changes neither the open cells nor the
        // groups, nor the faults: the cells up to the next open one (there is one, the tray
        // needs some) are left empty in one go (`run`, all in the halo), one node each and
        // one at the open cell after them, whose tests are not repeated. The first node to
        // find a fault (a settled empty cell that no piece borders) is at a cell above
        // `faultFrom`, and ends the subtree.
        decided |= 1ULL << next;
        const int stop = std::countr_zero(open);
        const uint64_t run = ~decided & ((1ULL << stop) - 1);
        const int faultFrom = faults ? std::countr_zero(faults) + w_ : 64;
        const uint64_t upToFault = faultFrom >= 63 ? ~0ULL : (2ULL << faultFrom) - 1;
        if (run & ~upToFault) {
            // A node inside the run finds the fault.
            countNodes(std::popcount(run & upToFault) + 1);
            return false;
        }
        if (!countNodes(std::popcount(run) + 1)) return false;
        decided |= run;
        return stop <= faultFrom;  // else the node at the open cell finds the fault
    }

    // The search from a node that places pieces on its next cell (outside the halo), after
    // `arrive` counted it. Its first cell either starts a placement or stays empty, and
    // leaving it empty goes on in the same frame.
    SOLVER_HOT void search(uint64_t decided, uint64_t covered, uint64_t halo) {
        if (aborted_) return;
        const uint64_t emptyCells = ~covered & ~holes_ & ~halo;  // empty here would be a fault
        for (;;) {
            const int next = std::countr_zero(~decided & boardMask_);
            const uint64_t bit = 1ULL << next;
            const uint64_t blocked = decided | halo;
            // The placements on this anchor that fit, of types still in the tray, found
            // without a branch per placement, 64 at a time; they are tried in their order.
            const std::size_t anchor = static_cast<std::size_t>(next);
            const Placement* first = placements_.data() + anchorStart_[anchor];
            const int count = anchorStart_[anchor + 1] - anchorStart_[anchor];
            for (int base = 0; base < count; base += 64) {
                const int chunk = std::min(64, count - base);
                uint64_t fitting = 0;
                for (int j = 0; j < chunk; ++j) {
                    const Placement& p = first[base + j];
                    fitting |= static_cast<uint64_t>(((p.cells & blocked) == 0) & (inTray_ >> p.type)) << j;
                }
                for (; fitting != 0; fitting &= fitting - 1) {
                    const Placement& p = first[base + std::countr_zero(fitting)];
                    const std::size_t t = static_cast<std::size_t>(p.type);
                    const int cellsLeft = remainingCells_ - typeCells_[t];
                    uint64_t childDecided = decided | p.cells;
                    const uint64_t childHalo = halo | p.around;
                    const uint64_t childEmpty = ~(covered | p.cells) & ~holes_ & ~childHalo;
                    if (arrive(childDecided, childEmpty, childHalo, &p, cellsLeft)) {
                        const uint32_t trayBefore = inTray_;
                        if (--remaining_[t] == 0) inTray_ &= ~(1u << t);
                        remainingCells_ = cellsLeft;
                        push(p.type, p.cells, p.diagonal);
                        step(childDecided, covered | p.cells, childHalo);
                        pop();
                        remainingCells_ += typeCells_[t];
                        ++remaining_[t];
                        inTray_ = trayBefore;
                    }
                    if (aborted_) return;
                }
            }
            decided |= bit;
            if (!arrive(decided, emptyCells, halo, nullptr, remainingCells_)) return;
        }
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
    // The memo serves steps with at least MEMO_MIN_CELLS tray cells left and at least
    // MEMO_MIN_SLACK open cells more than they need (with fewer, most subtrees are too small
    // to be kept, and the rest save less than the lookups cost), keeps subtrees of at least
    // MEMO_MIN_NODES nodes, and has 2^MEMO_FIRST_BITS slots, four times more whenever the
    // nodes pass MEMO_NODES_PER_SLOT per slot, up to 2^MEMO_MAX_BITS (132 bytes each). More
    // slots per node pay less than they cost: the pages of a bigger table are touched for
    // the first time, and its slots are further from the cache.
    static constexpr int MEMO_MIN_CELLS = 8;
    static constexpr int MEMO_MIN_SLACK = 3;
    static constexpr long long MEMO_MIN_NODES = 8;
    static constexpr int MEMO_FIRST_BITS = 12;
    static constexpr int MEMO_MAX_BITS = 18;
    static constexpr long long MEMO_NODES_PER_SLOT = 64;

    const StageInfo& info_;
    const SolveOptions& options_;
    const long long nodeLimit_;  // search nodes allowed
    int w_ = 0, n_ = 0;
    uint64_t boardMask_ = 0, notLeftCol_ = 0, notRightCol_ = 0, holes_ = 0;
    std::vector<Type> types_;
    std::vector<Placement> placements_;
    // Placements on anchor a: [anchorStart_[a], anchorStart_[a + 1]).
    std::vector<int> anchorStart_;
    std::array<int, MAX_PIECES> remaining_{};  // pieces of each type still in the tray
    std::array<int, MAX_PIECES> typeCells_{};  // cells per piece of each type
    uint32_t inTray_ = 0;                      // bit t: a piece of type t is still in the tray
    int remainingCells_ = 0;
    int hintType_ = -1;
    std::array<Placed, MAX_PIECES> placed_{};
    int placedCount_ = 0;
    std::array<std::array<Group, MAX_PIECES>, MAX_PIECES + 1> groups_{};
    std::array<int, MAX_PIECES + 1> groupCount_{};
    bool aborted_ = false;
    SolveResult result_;
    std::unique_ptr<SubtreeMemo> memo_;
    int memoBits_ = 0;
};

}  // namespace

SolveResult StageSolver::solve(const StageInfo& info, const SolveOptions& options) {
    Search search(info, options);
    return search.run();
}

}  // namespace tangrelle
