// Solver search nodes per second over the built-in table, each stage under its level's
// conditions (turning, the opening hint). The baseline runs the same search with the same
// pruning on plain data: a std::vector cell array copied at every node, the blocked cells
// and the corner-contact groups worked out cell by cell. It visits exactly the same nodes
// (checked). The solver counts the same nodes without visiting them all: runs of halo cells
// are counted in one go and subtrees met before come from its memo, so its nodes/s is the
// rate of the node count, not of nodes visited.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <vector>

#include "generator/StageSolver.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"

namespace tangrelle {
namespace {

struct Job {
    StageInfo info;
    SolveOptions options;
};

std::vector<Job> tableJobs(int everyNth) {
    std::vector<Job> jobs;
    int k = 0;
    for (int level = 0; level < Const::CATEGORY_COUNT; ++level) {
        for (int s = 0; s < Const::retMondaiCount(level); ++s, ++k) {
            if (k % everyNth != 0) continue;
            std::string error;
            auto info = parseStageInfo(MondaiConst::retStageInfo(level, s), error);
            if (!info) continue;
            Job job{*info, {}};
            job.options.turning = Const::isRotateLevel(level);
            job.options.hintFirst = StageRules::opensWithHint(level);
            jobs.push_back(job);
        }
    }
    return jobs;
}

class PlainSolver {
public:
    enum : int { OPEN = 0, COVERED = 1, EMPTY = 2, HOLE = 3 };

    PlainSolver(const StageInfo& info, const SolveOptions& o) : w_(info.width), n_(info.width * info.width) {
        std::map<int, int> typeOf;
        for (int p = 0; p < info.pieceCount(); ++p) {
            const int panel = info.panels[static_cast<std::size_t>(p)];
            const int key = o.turning ? Const::henkanPanelB(panel) : panel;
            auto [it, fresh] = typeOf.emplace(key, static_cast<int>(shapes_.size()));
            if (fresh) {
                std::set<std::vector<std::pair<int, int>>> set;
                for (int q : o.turning ? StageRules::familyMembers(panel) : std::vector<int>{panel})
                    set.insert(StageRules::normalizedShape(q));
                shapes_.emplace_back(set.begin(), set.end());
                count_.push_back(0);
            }
            ++count_[static_cast<std::size_t>(it->second)];
            if (p == 0) hintType_ = it->second;
        }
        cells_.assign(static_cast<std::size_t>(n_), OPEN);
        for (int i = 0; i < n_; ++i)
            if (info.grid[static_cast<std::size_t>(i)] == StageInfo::HOLE) cells_[static_cast<std::size_t>(i)] = HOLE;
        if (o.hintFirst) {
            for (int i = 0; i < n_; ++i)
                if (info.grid[static_cast<std::size_t>(i)] == 0) cells_[static_cast<std::size_t>(i)] = COVERED;
            --count_[static_cast<std::size_t>(hintType_)];
        }
        for (std::size_t t = 0; t < shapes_.size(); ++t) left_ += count_[t] * static_cast<int>(shapes_[t][0].size());
    }

    long long run() {
        dfs(cells_);
        return nodes_;
    }

private:
    bool blocked(const std::vector<int>& c, int i) const {
        const int r = i / w_, col = i % w_;
        return (r > 0 && c[static_cast<std::size_t>(i - w_)] == COVERED) ||
               (r < w_ - 1 && c[static_cast<std::size_t>(i + w_)] == COVERED) ||
               (col > 0 && c[static_cast<std::size_t>(i - 1)] == COVERED) ||
               (col < w_ - 1 && c[static_cast<std::size_t>(i + 1)] == COVERED);
    }
    bool open(const std::vector<int>& c, int i) const { return c[static_cast<std::size_t>(i)] == OPEN && !blocked(c, i); }

    // Groups through all eight neighbours over covered cells; one is closed when no cell
    // diagonal to it is open.
    bool closedGroup(const std::vector<int>& c) const {
        std::vector<int> group(static_cast<std::size_t>(n_), -1);
        int groups = 0;
        std::vector<bool> reachable;
        for (int s = 0; s < n_; ++s) {
            if (c[static_cast<std::size_t>(s)] != COVERED || group[static_cast<std::size_t>(s)] >= 0) continue;
            std::vector<int> stack{s};
            group[static_cast<std::size_t>(s)] = groups;
            bool contact = false;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int r = i / w_ + dr, col = i % w_ + dc;
                        if ((dr == 0 && dc == 0) || r < 0 || r >= w_ || col < 0 || col >= w_) continue;
                        const int j = r * w_ + col;
                        if (c[static_cast<std::size_t>(j)] == COVERED && group[static_cast<std::size_t>(j)] < 0) {
                            group[static_cast<std::size_t>(j)] = groups;
                            stack.push_back(j);
                        }
                        if (dr != 0 && dc != 0 && open(c, j)) contact = true;
                    }
            }
            reachable.push_back(contact);
            ++groups;
        }
        for (int g = 0; g < groups; ++g)
            if (!reachable[static_cast<std::size_t>(g)] && (groups > 1 || left_ > 0)) return true;
        return false;
    }

    void dfs(const std::vector<int>& c) {
        ++nodes_;
        int next = -1, openCount = 0;
        for (int i = 0; i < n_; ++i) {
            if (c[static_cast<std::size_t>(i)] != OPEN) continue;
            if (next < 0) next = i;
            if (!blocked(c, i)) ++openCount;
        }
        auto emptyOk = [&](int upTo) {
            for (int i = 0; i < upTo; ++i)
                if (c[static_cast<std::size_t>(i)] == EMPTY && !blocked(c, i)) return false;
            return true;
        };
        if (next < 0 || left_ == 0) {
            if (left_ != 0) return;
            for (int i = 0; i < n_; ++i)
                if ((c[static_cast<std::size_t>(i)] == EMPTY || c[static_cast<std::size_t>(i)] == OPEN) && !blocked(c, i)) return;
            return;  // a solution; the count is not needed here
        }
        if (next > w_ && !emptyOk(next - w_)) return;
        if (openCount < left_) return;
        if (closedGroup(c)) return;
        if (!blocked(c, next)) {
            for (std::size_t t = 0; t < shapes_.size(); ++t) {
                if (count_[t] == 0) continue;
                for (const auto& shape : shapes_[t]) {
                    const auto [r0, c0] = shape.front();
                    std::vector<int> copy = c;
                    bool ok = true;
                    for (const auto& [r, col] : shape) {
                        const int rr = next / w_ + r - r0, cc = next % w_ + col - c0;
                        if (rr < 0 || rr >= w_ || cc < 0 || cc >= w_ || !open(c, rr * w_ + cc)) {
                            ok = false;
                            break;
                        }
                        copy[static_cast<std::size_t>(rr * w_ + cc)] = COVERED;
                    }
                    if (!ok) continue;
                    --count_[t];
                    left_ -= static_cast<int>(shape.size());
                    dfs(copy);
                    left_ += static_cast<int>(shape.size());
                    ++count_[t];
                }
            }
        }
        std::vector<int> copy = c;
        copy[static_cast<std::size_t>(next)] = EMPTY;
        dfs(copy);
    }

    int w_, n_;
    std::vector<std::vector<std::vector<std::pair<int, int>>>> shapes_;
    std::vector<int> count_;
    int hintType_ = 0, left_ = 0;
    std::vector<int> cells_;
    long long nodes_ = 0;
};

void BM_SolveTable(benchmark::State& state) {
    const std::vector<Job> jobs = tableJobs(static_cast<int>(state.range(0)));
    long long nodes = 0, solutions = 0;
    for (auto _ : state) {
        for (const Job& j : jobs) {
            const SolveResult r = StageSolver::solve(j.info, j.options);
            nodes += r.nodes;
            solutions += r.solutions;
        }
    }
    // The work done: search nodes and finished boards per pass over the stages (the same
    // figures the stage tool's rate prints, summed).
    const double passes = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(nodes) / passes;
    state.counters["solutions"] = static_cast<double>(solutions) / passes;
    state.counters["stages"] = static_cast<double>(jobs.size());
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_SolveTableBaseline(benchmark::State& state) {
    const std::vector<Job> jobs = tableJobs(static_cast<int>(state.range(0)));
    long long nodes = 0;
    for (auto _ : state) {
        for (const Job& j : jobs) {
            const long long n = PlainSolver(j.info, j.options).run();
            nodes += n;
            if (state.iterations() == 0 && n != StageSolver::solve(j.info, j.options).nodes)
                state.SkipWithError("baseline visits other nodes");
        }
    }
    state.counters["stages"] = static_cast<double>(jobs.size());
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

// The whole table (750 stages) for the solver; the baseline, far slower, on every 25th
// stage and beside it the solver on the same 30 stages.
BENCHMARK(BM_SolveTable)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SolveTable)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveTableBaseline)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tangrelle
