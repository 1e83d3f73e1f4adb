#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Tween.h"

namespace tangrelle {
namespace {

constexpr float DT = 1.0f / 60.0f;

TEST(EaseTest, EndpointsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::OutCubic}) {
        EXPECT_NEAR(applyEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(applyEase(e, 1.0f), 1.0f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutCubic, 0.5f), 0.875f);
    // Out-back overshoots past 1 before settling; in-back dips below 0 first.
    EXPECT_NEAR(applyEase(Ease::OutBack, 0.5f), 1.0876975f, 1e-5f);
    EXPECT_NEAR(applyEase(Ease::InBack, 0.5f), -0.0876975f, 1e-5f);
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

TEST(TweenTest, SequenceMadeInAFrameStartsNextFrameAndEndsExactly) {
    Node n;
    TweenRunner runner;
    runner.play(tween::moveTo(n, {60, 0}, 0.5f, Ease::Linear));
    // Made before this frame's advance: it does not move in this frame.
    runner.advance(DT);
    EXPECT_EQ(n.position.x, 0.0f);
    runner.advance(DT);
    EXPECT_NEAR(n.position.x, 2.0f, 1e-3f);
    for (int i = 0; i < 28; ++i) runner.advance(DT);
    EXPECT_LT(n.position.x, 60.0f);
    runner.advance(DT);  // the 30th frame after creation: exactly at the target
    EXPECT_EQ(n.position.x, 60.0f);
    EXPECT_EQ(runner.liveCount(), 0u);
}

TEST(TweenTest, AppendJoinIntervalCallbackTimeline) {
    Node a, b;
    TweenRunner runner;
    std::vector<std::string> calls;
    auto seq = runner.sequence();
    seq->append(tween::moveXTo(a, 10, 0.5f, Ease::Linear))
        .join(tween::moveYTo(b, 10, 1.0f, Ease::Linear))   // together with the move of a
        .callback([&] { calls.push_back("c1 " + std::to_string(int(a.position.x))); })
        .append(tween::moveXTo(a, 20, 0.5f, Ease::Linear))  // after b (1.0 s) ends
        .interval(0.5f)
        .callback([&] { calls.push_back("c2"); })
        .onComplete([&] { calls.push_back("done"); });
    runner.advance(DT);  // frame of creation
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) runner.advance(DT);
    };
    run(0.5f);
    EXPECT_EQ(a.position.x, 10.0f);
    EXPECT_NEAR(b.position.y, 5.0f, 1e-3f);
    EXPECT_TRUE(calls.empty());
    run(0.5f);
    EXPECT_EQ(b.position.y, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c1 10"}));
    run(0.25f);
    EXPECT_NEAR(a.position.x, 15.0f, 1e-3f);  // its start value was read when it began
    run(0.75f);
    EXPECT_EQ(a.position.x, 20.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c1 10", "c2", "done"}));
    EXPECT_FALSE(seq->isPlaying());
}

TEST(TweenTest, StartValueIsReadWhenTheStepBegins) {
    Node n;
    TweenRunner runner;
    auto seq = runner.sequence();
    seq->interval(0.1f).append(tween::scaleTo(n, 2.0f, 0.1f, Ease::Linear));
    runner.advance(DT);  // frame of creation
    n.scale = {3, 3};    // changed after the sequence was made, before the step begins
    for (int i = 0; i < 6 + 3; ++i) runner.advance(DT);  // begins at 0.1 s, then 0.05 s
    EXPECT_NEAR(n.scale.x, 2.5f, 1e-3f);
    for (int i = 0; i < 10; ++i) runner.advance(DT);
    EXPECT_EQ(n.scale, (Vec2{2, 2}));
}

TEST(TweenTest, EndlessLoopRestartsFromFirstStepAndKillStopsWhereItStands) {
    Node n;
    TweenRunner runner;
    int passes = 0;
    bool completed = false;
    auto seq = runner.sequence();
    seq->append(tween::colorTo(n, Color{1, 1, 1, 0}, 0.25f, Ease::Linear))
        .append(tween::colorTo(n, Color{1, 1, 1, 1}, 0.25f, Ease::Linear))
        .callback([&] { ++passes; })
        .loops(-1)
        .onComplete([&] { completed = true; });
    runner.advance(DT);
    for (int i = 0; i < 30 * 3; ++i) runner.advance(DT);  // three passes of 0.5 s
    EXPECT_EQ(passes, 3);
    EXPECT_NEAR(n.color.a, 1.0f, 1e-4f);
    for (int i = 0; i < 6; ++i) runner.advance(DT);
    const float standing = n.color.a;
    EXPECT_LT(standing, 0.9f);
    seq->kill();
    for (int i = 0; i < 60; ++i) runner.advance(DT);
    EXPECT_EQ(n.color.a, standing);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(completed);  // a killed sequence does not complete
    EXPECT_EQ(runner.liveCount(), 0u);
}

TEST(TweenTest, FloatTweenForVolumeFade) {
    TweenRunner runner;
    float volume = -1;
    runner.play(tween::floatTo(1.0f, 0.0f, 1.0f, [&](float v) { volume = v; }, Ease::Linear));
    runner.advance(DT);
    EXPECT_EQ(volume, -1.0f);
    for (int i = 0; i < 30; ++i) runner.advance(DT);
    EXPECT_NEAR(volume, 0.5f, 1e-3f);
    for (int i = 0; i < 30; ++i) runner.advance(DT);
    EXPECT_EQ(volume, 0.0f);
}

TEST(TweenTest, SequencesMadeOrKilledInCallbacksAreSafe) {
    Node n;
    TweenRunner runner;
    std::vector<SequenceRef> made;
    SequenceRef other = runner.play(tween::moveXTo(n, 100, 10.0f));
    for (int i = 0; i < 50; ++i) {
        // Every callback makes two more sequences and kills one: enough to grow the list.
        runner.sequence()->callback([&] {
            made.push_back(runner.play(tween::moveYTo(n, 1, 0.1f)));
            made.push_back(runner.sequence());
            other->kill();
        });
    }
    runner.advance(DT);
    runner.advance(DT);
    EXPECT_EQ(made.size(), 100u);
    EXPECT_FALSE(other->isPlaying());
    runner.killAll();
    EXPECT_EQ(runner.liveCount(), 0u);
    // A kill from inside a step's own sequence callback stops its later steps.
    SequenceRef self = runner.sequence();
    self->callback([&] { self->kill(); }).append(tween::moveXTo(n, -50, 0.1f));
    const float x = n.position.x;
    for (int i = 0; i < 20; ++i) runner.advance(DT);
    EXPECT_EQ(n.position.x, x);
}

TEST(TweenTest, OneLongFrameRunsEveryStepInOrderToItsEnd) {
    Node n;
    TweenRunner runner;
    float seenAtCallback = -1;
    runner.sequence()
        ->append(tween::moveXTo(n, 10, 0.2f, Ease::OutBack))
        .callback([&] { seenAtCallback = n.position.x; })
        .append(tween::moveXTo(n, 30, 0.2f, Ease::InBack));
    runner.advance(DT);
    runner.advance(5.0f);  // a stall: every step ends within this one advance
    EXPECT_EQ(seenAtCallback, 10.0f);
    EXPECT_EQ(n.position.x, 30.0f);
    EXPECT_EQ(runner.liveCount(), 0u);
}

TEST(TweenTest, LoopCountPlaysThatManyTimes) {
    Node n;
    TweenRunner runner;
    int passes = 0, completes = 0;
    runner.sequence()->interval(0.1f).callback([&] { ++passes; }).loops(3).onComplete([&] {
        ++completes;
    });
    for (int i = 0; i < 60; ++i) runner.advance(DT);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace tangrelle
