#include <algorithm>
#include <cstdint>
#include <iostream>
#include <set>
#include <thread>

#include "Args.h"
#include "generator/StageGenerator.h"
#include "generator/StageInfo.h"
#include "generator/StageRules.h"
#include "platform/SeededRandom.h"

namespace tangrelle::stagetool {

namespace {

constexpr const char* HELP =
    "usage: tangrelle-stages generate [options]\n"
    "Grows random stages with the stage generator and prints one stage info string per line.\n"
    "  --width W        board width 3..8 (default 6)\n"
    "  --one N          at most N single cells added by the search (default 1)\n"
    "  --around N       obstacle draws on the board's edge (default 2)\n"
    "  --blank N        obstacle cells inside the board (default 0)\n"
    "  --count N        stage strings to print (default 10)\n"
    "  --seed S         seed; run i uses a seed derived from (S, i) (default 1)\n"
    "  --jobs J         runs in parallel; the output does not depend on J (default 1)\n"
    "  --pieces MIN-MAX keep only stages with this many pieces (always within 2..11)\n"
    "  --holes MIN-MAX  keep only stages with this many holes\n"
    "  --max-runs R     give up after R runs (default 2000 * count + 10000)\n"
    "Runs without a result, outside the filters or repeating an earlier string are skipped;\n"
    "the kept results are printed in run order.\n";

uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

int runGenerate(Args& args) {
    if (args.flag("--help")) {
        std::cout << HELP;
        return 0;
    }
    MakeAutoSettings s;
    s.width = static_cast<int>(args.integer("--width", 6, 3, 8));
    s.oneCount = static_cast<int>(args.integer("--one", 1, 0, 100));
    s.aroundCount = static_cast<int>(args.integer("--around", 2, 0, 1000));
    s.blankCount = static_cast<int>(args.integer("--blank", 0, 0, 64));
    const long long count = args.integer("--count", 10, 0, 10000000);
    const uint64_t seed = static_cast<uint64_t>(args.integer("--seed", 1, 0, INT64_MAX));
    const int jobs = static_cast<int>(args.integer("--jobs", 1, 1, 256));
    const long long maxRuns = args.integer("--max-runs", 2000 * count + 10000, 1, INT64_MAX / 2);
    int pMin = 2, pMax = 11, hMin = 0, hMax = 64;
    args.range("--pieces", pMin, pMax);
    args.range("--holes", hMin, hMax);
    pMin = std::max(pMin, 2);
    pMax = std::min(pMax, 11);
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || !rest.empty()) {
        std::cerr << "generate: " << (args.ok() ? "unexpected argument " + rest[0] : args.error())
                  << "\n" << HELP;
        return 2;
    }
    const std::string bad = StageGenerator::checkSettings(s);
    if (!bad.empty()) {
        std::cerr << "generate: " << bad << "\n";
        return 2;
    }

    const uint64_t base = mix(seed);
    auto runOne = [&](long long index) -> std::string {
        SeededRandom random(mix(base ^ mix(static_cast<uint64_t>(index))));
        StageGenerator generator(s);
        const MakeAutoResult r = generator.start(random, nullptr);
        if (!r.isGoal) return {};
        const int pieces = static_cast<int>(r.goalUsePanelList.size());
        if (pieces < pMin || pieces > pMax) return {};
        int holes = 0;
        for (int v : r.goalIndexArray)
            if (v == StageGenerator::OBSTACLE) ++holes;
        if (holes < hMin || holes > hMax) return {};
        return r.addStr;
    };

    std::set<std::string> seen;
    long long printed = 0, next = 0;
    const long long batch = std::max<long long>(256, static_cast<long long>(jobs) * 64);
    while (printed < count && next < maxRuns) {
        const long long n = std::min(batch, maxRuns - next);
        std::vector<std::string> out(static_cast<std::size_t>(n));
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs; ++j) {
            workers.emplace_back([&, j] {
                for (long long i = j; i < n; i += jobs) out[static_cast<std::size_t>(i)] = runOne(next + i);
            });
        }
        for (std::thread& t : workers) t.join();
        for (const std::string& line : out) {
            if (printed >= count) break;
            if (line.empty() || !seen.insert(line).second) continue;
            std::cout << line << "\n";
            ++printed;
        }
        next += n;
    }
    if (printed < count) {
        std::cerr << "generate: only " << printed << " of " << count << " stages after " << next
                  << " runs\n";
        return 1;
    }
    return 0;
}

}  // namespace tangrelle::stagetool
