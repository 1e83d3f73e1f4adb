// A start-up error box on a real X server (a private Xvfb) must not keep the process from
// ending when it is asked to: SIGTERM and SIGINT end it while the box waits for a click.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

const std::string BINARY = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle";

using Clock = std::chrono::steady_clock;

// Waits up to `limit` for `pid` to end; its wait status, or -1 while it still runs.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void stop(pid_t pid) {
    if (waitFor(pid, std::chrono::milliseconds(0)) != -1) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server on its own display number, for as long as the object lives.
struct PrivateXServer {
    PrivateXServer() {
        display = ":" + std::to_string(90 + getpid() % 400);
        pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 300 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        up = std::filesystem::exists(socket) && waitFor(pid, std::chrono::milliseconds(0)) == -1;
    }
    ~PrivateXServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            if (waitFor(pid, std::chrono::milliseconds(2000)) == -1) stop(pid);
        }
    }
    std::string display;
    pid_t pid = -1;
    bool up = false;
};

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ErrorBoxSignal, TermAndIntEndTheProcessWhileTheBoxWaits) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "no Xvfb on PATH";
    PrivateXServer x;
    ASSERT_TRUE(x.up) << "Xvfb did not start on " << x.display;
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const pid_t game = fork();
        if (game == 0) {
            setenv("DISPLAY", x.display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // No counted frames and no screenshot: a player's start, which shows the box.
            execl(BINARY.c_str(), BINARY.c_str(), "--assets", "/nonexistent/tangrelle-assets",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(game, 0);
        // The box is up and waiting: the process does not end on its own.
        ASSERT_EQ(waitFor(game, std::chrono::milliseconds(1500)), -1) << "ended without a box";
        kill(game, sig);
        const auto sent = Clock::now();
        const int status = waitFor(game, std::chrono::milliseconds(1000));
        stop(game);
        ASSERT_NE(status, -1) << "still running a second after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    }
}

}  // namespace
