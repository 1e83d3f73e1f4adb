// Start-up and quit of the real program on the dummy drivers, each beside the same figure of
// a minimal SDL2 program (open a window, load the font, present once) from the same run:
//   - process start -> first presented frame,
//   - process start -> first frame on which the title shows through its opening fade
//     (the grey cover below half opacity),
//   - quit: the quit request (SIGTERM, which SDL turns into the window-close event) -> the
//     process is gone,
//   - peak resident memory opening the last stage of the table (--stage 12-60).
// The game runs with --debug, which logs the monotonic time of its first presents, and with
// the baseline's window (640 x 1136): both say their drawable size, given as counters. Every
// run gets a fresh data folder, so every start is a first run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "support/TempDir.h"
#include "platform/Director.h"
#include "storage/Progress.h"
#include "title/TitleMgr.h"

#include "support/FrontEndRig.h"

extern char** environ;

namespace tangrelle {
namespace {

const std::string GAME = TANGRELLE_BINARY_DIR "/tangrelle";
const std::string MINIMAL = TANGRELLE_BINARY_DIR "/tangrelle_bench_window";
constexpr int RUNS = 10;
const std::string WINDOW = "640x1136";   // the baseline program's window

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A child process whose standard output is read line by line.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        startMs = nowMs();
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool started() const { return pid_ > 0; }

    // The peak resident memory of the running program so far (VmHWM), in megabytes. (The
    // peak a parent reads when the child ends also counts this benchmark's own pages, which
    // the child shared until it started the program.)
    double peakRssMb() const {
        FILE* f = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
        if (!f) return 0;
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
        return static_cast<double>(kb) / 1024.0;
    }

    // The next line of output; nothing after `timeoutMs` or at the end of the output.
    std::optional<std::string> line(int timeoutMs = 5000) {
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Sends SIGTERM and waits for the process to end: milliseconds taken.
    double quit(long& maxRssKb) {
        const double t0 = nowMs();
        kill(pid_, SIGTERM);
        return wait(maxRssKb) - t0;
    }
    double wait(long& maxRssKb) {
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        maxRssKb = usage.ru_maxrss;
        return nowMs();
    }

    double startMs = 0;

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

// "Frame N presented at T ms, game time G s"
struct Present {
    long frame = 0;
    double atMs = 0;
    double gameTime = 0;
};
// "Drawable: W x H pixels"
struct Drawable {
    int width = 0, height = 0;
};
std::optional<Drawable> parseDrawable(const std::string& line) {
    Drawable d;
    if (std::sscanf(line.c_str(), "Drawable: %d x %d pixels", &d.width, &d.height) != 2) return std::nullopt;
    return d;
}

// Reads lines up to the first present, noting the drawable size said before it.
std::optional<Present> firstPresent(Child& child, Drawable& drawable);

std::optional<Present> parsePresent(const std::string& line) {
    Present p;
    if (std::sscanf(line.c_str(), "Frame %ld presented at %lf ms, game time %lf s", &p.frame, &p.atMs,
                    &p.gameTime) != 3)
        return std::nullopt;
    return p;
}

std::optional<Present> firstPresent(Child& child, Drawable& drawable) {
    while (const std::optional<std::string> l = child.line()) {
        if (const std::optional<Drawable> d = parseDrawable(*l)) drawable = *d;
        if (const std::optional<Present> p = parsePresent(*l)) return p;
    }
    return std::nullopt;
}

// The game time after which the title's opening fade is below half opacity (first run).
double titleVisibleGameTime() {
    support::FrontEndRig rig;
    if (!rig.ok) return -1;
    rig.director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
        return std::make_unique<TitleMgr>(s, v);
    });
    rig.director.start("TitleScene");
    const TitleMgr& title = dynamic_cast<TitleMgr&>(*rig.director.screen());
    double t = 0;
    while (t < 5 && title.fadeImg->active && title.fadeImg->color.a >= 0.5f) {
        rig.director.tick(0.0005f);
        t += 0.0005;
    }
    return t;
}

struct StartRuns {
    std::vector<double> firstMs, visibleMs, quitMs, baseFirstMs, baseQuitMs;
    std::string error;
    double visibleAt = 0;   // game seconds
    Drawable game, base;
};

const StartRuns& startRuns() {
    static const StartRuns runs = [] {
        StartRuns r;
        r.visibleAt = titleVisibleGameTime();
        const support::TempDir folder("tangrelle-bench-start");
        const std::string& dir = folder.path();
        for (int i = 0; i < RUNS && r.error.empty(); ++i) {
            std::filesystem::remove_all(dir);
            {
                Child game({GAME, "--debug", "--window", WINDOW, "--data-dir", dir});
                std::optional<double> first, visible;
                while (!visible) {
                    const std::optional<std::string> l = game.line();
                    if (!l) break;
                    if (const std::optional<Drawable> d = parseDrawable(*l)) r.game = *d;
                    const std::optional<Present> p = parsePresent(*l);
                    if (!p) continue;
                    if (!first) first = p->atMs - game.startMs;
                    if (p->gameTime + 1e-6 >= r.visibleAt) visible = p->atMs - game.startMs;
                }
                if (!visible) {
                    r.error = "the game did not show its title";
                    break;
                }
                long rss = 0;
                r.firstMs.push_back(*first);
                r.visibleMs.push_back(*visible);
                r.quitMs.push_back(game.quit(rss));
            }
            {
                Child base({MINIMAL});
                const std::optional<Present> p = firstPresent(base, r.base);
                if (!p) {
                    r.error = "the baseline program did not present";
                    break;
                }
                long rss = 0;
                r.baseFirstMs.push_back(p->atMs - base.startMs);
                r.baseQuitMs.push_back(base.quit(rss));
            }
        }
        return r;
    }();
    return runs;
}

void putStart(benchmark::State& state, const std::vector<double>& figure, const std::vector<double>& base) {
    const StartRuns& r = startRuns();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
    }
    const bench::Spread f = bench::spreadOf(figure), b = bench::spreadOf(base);
    bench::putSpread(state, "ms", f);
    state.counters["base_ms"] = b.median;
    state.counters["x_base"] = b.median > 0 ? f.median / b.median : 0;
    state.counters["runs"] = static_cast<double>(figure.size());
    state.counters["game_px_w"] = r.game.width;
    state.counters["game_px_h"] = r.game.height;
    state.counters["base_px_w"] = r.base.width;
    state.counters["base_px_h"] = r.base.height;
}

// Baseline: the minimal program's start to its one present.
void BM_StartToFirstFrame(benchmark::State& state) {
    putStart(state, startRuns().firstMs, startRuns().baseFirstMs);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1);

// Baseline: the minimal program's start to its one present (it has no fade).
void BM_StartToTitleVisible(benchmark::State& state) {
    putStart(state, startRuns().visibleMs, startRuns().baseFirstMs);
    state.counters["fade_half_s"] = startRuns().visibleAt;
}
BENCHMARK(BM_StartToTitleVisible)->Iterations(1);

// Baseline: the minimal program's quit.
void BM_Quit(benchmark::State& state) { putStart(state, startRuns().quitMs, startRuns().baseQuitMs); }
BENCHMARK(BM_Quit)->Iterations(1);

// Peak resident memory while level 12, stage 60 (the last stage of the table) opens and
// plays its intro: read 3 s after the start. Baseline: the minimal program's peak.
void BM_PeakRssLargestStage(benchmark::State& state) {
    const support::TempDir folder("tangrelle-bench-rss");
    const std::string& dir = folder.path();
    std::vector<double> game, base;
    Drawable gameSize, baseSize;
    long rss = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        {
            Child c({GAME, "--debug", "--window", WINDOW, "--stage", "12-60", "--data-dir", dir});
            while (const std::optional<std::string> l = c.line()) {
                if (const std::optional<Drawable> d = parseDrawable(*l)) gameSize = *d;
                const std::optional<Present> p = parsePresent(*l);
                if (p && p->frame == 60) break;
            }
            const double wait = c.startMs + 3000.0 - nowMs();
            if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000.0));
            game.push_back(c.peakRssMb());
            c.quit(rss);
        }
        {
            Child c({MINIMAL});
            if (firstPresent(c, baseSize)) base.push_back(c.peakRssMb());
            c.quit(rss);
        }
    }
    bench::putSpread(state, "rss_mb", bench::spreadOf(game));
    state.counters["base_rss_mb"] = bench::spreadOf(base).median;
    state.counters["game_px_w"] = gameSize.width;
    state.counters["game_px_h"] = gameSize.height;
    state.counters["base_px_w"] = baseSize.width;
    state.counters["base_px_h"] = baseSize.height;
}
BENCHMARK(BM_PeakRssLargestStage)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangrelle
