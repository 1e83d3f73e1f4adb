#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/LinkLauncher.h"
#include "platform/sdl/SdlServices.h"
#include "support/ServiceDoubles.h"

namespace tangrelle::sdl {
namespace {

struct Reported {
    std::vector<std::string> urls, reasons;
    LinkLauncher::Failure sink() {
        return [this](const std::string& url, const std::string& reason) {
            urls.push_back(url);
            reasons.push_back(reason);
        };
    }
};

// Polls like the frame loop until every launcher has finished (or 5 s of real time pass).
void settle(LinkLauncher& links) {
    for (int i = 0; i < 500 && links.watching() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        links.update(0.01f);
    }
}

std::string scriptThatFailsLate() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tangrelle-late-fail-" + std::to_string(getpid()))).string();
    std::ofstream(path) << "#!/bin/sh\nsleep 1\nexit 3\n";
    chmod(path.c_str(), 0755);
    return path;
}

#if defined(__linux__)
// Real launcher processes: what they report decides, not the fork that started them.
TEST(LinkLauncher, ALauncherThatFailsOrCannotStartIsReported) {
    const struct {
        const char* command;
        bool fails;
    } cases[] = {{"true", false}, {"false", true}, {"/nonexistent/tangrelle-opener", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Reported r;
        LinkLauncher links(c.command, r.sink());
        links.open("https://a.invalid/x");
        settle(links);
        EXPECT_EQ(links.watching(), 0u) << "finished launchers are reaped";
        ASSERT_EQ(r.urls.size(), c.fails ? 1u : 0u);
        if (c.fails) {
            EXPECT_EQ(r.urls[0], "https://a.invalid/x");
        }
    }
}

// Started with SIGCHLD ignored, the system reaps launchers itself and no exit status is
// left to read: unknown is not a failure, and nothing is left waiting.
TEST(LinkLauncher, NoExitStatusToReadIsNotAFailure) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &old);
    Reported r;
    LinkLauncher links("false", r.sink());
    links.open("https://a.invalid/z");
    settle(links);
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(links.watching(), 0u);
    EXPECT_TRUE(r.urls.empty());
}

TEST(LinkLauncher, ALauncherStillRunningAfterTheWatchCountsAsOpened) {
    const std::string script = scriptThatFailsLate();
    Reported r;
    LinkLauncher links(script, r.sink());
    links.open("https://a.invalid/y");
    links.update(LinkLauncher::WATCH_SECONDS + 1.0f);   // the browser stayed in front
    EXPECT_EQ(links.watching(), 1u);
    settle(links);
    EXPECT_EQ(links.watching(), 0u);
    EXPECT_TRUE(r.urls.empty()) << "a failure after the watch is not reported";
    std::filesystem::remove(script);
}
#endif

// The desktop's system service hands a link it could not open to its fallback, and logs it.
TEST(LinkLauncher, SystemServiceFallsBackWhenTheLinkCannotBeOpened) {
    const struct {
        const char* command;
        bool fails;
    } cases[] = {{"false", true}, {"true", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        doubles::CaptureLog log;
        SdlSystem system(false, "/ro", "/rw", log, c.command);
        std::vector<std::string> fallback;
        system.setLinkFallback([&](const std::string& url) { fallback.push_back(url); });
        system.openUrl("https://maker.example.invalid/apps");
        for (int i = 0; i < 100; ++i) {   // a second of frames
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            system.update(0.01f);
        }
        if (c.fails) {
            EXPECT_EQ(fallback, std::vector<std::string>{"https://maker.example.invalid/apps"});
            EXPECT_TRUE(log.contains("Cannot open the link https://maker.example.invalid/apps: false ended with 1"));
        } else {
            EXPECT_TRUE(fallback.empty());
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

}  // namespace
}  // namespace tangrelle::sdl
