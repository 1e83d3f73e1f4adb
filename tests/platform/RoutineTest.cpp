#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"

namespace tangrelle {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Frame k of a screen: its update (where routines are started) and then the runner's
// advance. Marks record the frame a step ran in.
struct Frames {
    RoutineRunner runner;
    std::vector<std::string> steps;
    long frame = 0;
    void mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(frame)); }
    void advanceThisFrame() { runner.advance(DT); }
    void nextFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            runner.advance(DT);
        }
    }
};

Routine waits(Frames& f, float seconds) {
    f.mark("start");
    co_await wait(seconds);
    f.mark("wait");
    co_await nextFrame();
    f.mark("frame");
}

TEST(RoutineTest, WaitsCountFromTheFrameTheyBegan) {
    struct Case { float seconds; int frame; };
    // Float sums of 1/60 fall a hair short of 0.2 s after 12 frames: still 12 frames.
    const Case cases[] = {{0.2f, 12}, {1.0f, 60}, {0.5f, 30}, {0.0f, 1}, {0.001f, 1}};
    for (const Case& c : cases) {
        Frames f;
        f.runner.start(waits(f, c.seconds));
        EXPECT_EQ(f.steps, (std::vector<std::string>{"start@0"}));  // ran to its first wait
        f.advanceThisFrame();
        f.nextFrames(c.frame + 5);
        EXPECT_EQ(f.steps, (std::vector<std::string>{"start@0",
                                                     "wait@" + std::to_string(c.frame),
                                                     "frame@" + std::to_string(c.frame + 1)}))
            << c.seconds;
        EXPECT_EQ(f.runner.liveCount(), 0u);  // finished routines are removed
    }
}

Routine child(Frames& f) {
    f.mark("child start");
    co_await nextFrame();
    f.mark("child next");
}

Routine parent(Frames& f) {
    co_await nextFrame();
    f.mark("parent");
    f.runner.start(child(f));  // started during advance: runs now, advanced from next frame
    f.mark("parent after start");
    co_await nextFrame();
    f.mark("parent end");
}

TEST(RoutineTest, RoutineStartedFromARoutineRunsToItsFirstWaitAtOnce) {
    Frames f;
    f.runner.start(parent(f));
    f.advanceThisFrame();
    f.nextFrames(3);
    EXPECT_EQ(f.steps, (std::vector<std::string>{"parent@1", "child start@1",
                                                 "parent after start@1", "parent end@2",
                                                 "child next@2"}));
}

struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine endless(int* destroyed, int* ticks) {
    Guard g{destroyed};
    while (true) {
        ++*ticks;
        co_await nextFrame();
    }
}

TEST(RoutineTest, DestroyingTheRunnerOrStoppingDestroysTheFrames) {
    int destroyed = 0, ticks = 0;
    {
        RoutineRunner r;
        r.start(endless(&destroyed, &ticks));
        r.start(endless(&destroyed, &ticks));
        r.advance(DT);
        r.advance(DT);
        EXPECT_EQ(r.liveCount(), 2u);
    }
    EXPECT_EQ(destroyed, 2);

    RoutineRunner r;
    r.start(endless(&destroyed, &ticks));
    r.stopAll();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(r.liveCount(), 0u);
    // A routine that is never started is destroyed with its Routine object.
    { Routine unused = endless(&destroyed, &ticks); }
    EXPECT_EQ(destroyed, 3);  // never ran: the guard was never built
}

Routine stopper(RoutineRunner& r, int* after, int* destroyed, int* ticks) {
    co_await nextFrame();
    r.stopAll();  // from inside: the runner must finish this resume first
    ++*after;
    r.start(endless(destroyed, ticks));  // started after the stop: it stays
    co_await nextFrame();
    ++*after;
}

TEST(RoutineTest, StopAllFromInsideARoutineIsSafe) {
    int destroyed = 0, ticks = 0, after = 0;
    RoutineRunner r;
    r.start(stopper(r, &after, &destroyed, &ticks));
    r.start(endless(&destroyed, &ticks));
    r.advance(DT);
    r.advance(DT);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(r.liveCount(), 1u);
    const int ticksBefore = ticks;
    r.advance(DT);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ticks, ticksBefore + 1);
}

}  // namespace
}  // namespace tangrelle
