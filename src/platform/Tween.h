#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Node.h"

namespace tangrelle {

enum class Ease { Linear, OutQuad, OutBack, InBack, OutCubic };
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

float applyEase(Ease ease, float t);  // t in 0..1

// One timed change. The start value is taken when the tween starts playing (so a tween
// appended after another starts from where the first ended).
struct TweenStep {
    float duration = 0.0f;
    Ease ease = DEFAULT_EASE;
    std::function<void()> begin;            // captures start values
    std::function<void(float eased)> apply; // eased progress 0..1
};

// Factories for the usual steps.
namespace tween {
TweenStep moveTo(Node& node, Vec2 target, float duration, Ease ease = DEFAULT_EASE);
TweenStep moveXTo(Node& node, float x, float duration, Ease ease = DEFAULT_EASE);
TweenStep moveYTo(Node& node, float y, float duration, Ease ease = DEFAULT_EASE);
TweenStep scaleTo(Node& node, Vec2 target, float duration, Ease ease = DEFAULT_EASE);
TweenStep scaleTo(Node& node, float target, float duration, Ease ease = DEFAULT_EASE);
TweenStep colorTo(Node& node, Color target, float duration, Ease ease = DEFAULT_EASE);
TweenStep floatTo(float from, float to, float duration, std::function<void(float)> setter,
                  Ease ease = DEFAULT_EASE);
}  // namespace tween

class TweenRunner;

// A sequence of steps: append() runs after what is there, join() runs together with the
// last appended step, interval() waits, callback() calls at that point. loops(-1) repeats
// without end (each repetition starts again from the first step, re-reading start values).
// Sequences play as soon as they are made: they first move in the frame after the one that
// made them, so durations count from that frame. kill() stops one where it stands, with no
// further callbacks and no onComplete.
class Sequence {
public:
    Sequence& append(TweenStep step);
    Sequence& join(TweenStep step);
    Sequence& interval(float seconds);
    Sequence& callback(std::function<void()> fn);
    Sequence& loops(int count);      // -1: endless; 1 (default): play once
    Sequence& onComplete(std::function<void()> fn);

    void kill();
    bool isPlaying() const;          // started, not finished, not killed

    // Advanced by its runner.
    void advance(float dt);

private:
    friend class TweenRunner;
    struct Entry {
        float start = 0.0f;          // start time inside one loop
        TweenStep step;              // duration 0 with apply empty = callback/interval
        std::function<void()> call;
        bool begun = false, ended = false;
    };
    std::vector<Entry> entries_;
    float lastStart_ = 0.0f, cursor_ = 0.0f, time_ = 0.0f;
    int loops_ = 1, loopDone_ = 0;
    bool killed_ = false, finished_ = false;
    std::function<void()> onComplete_;
};

using SequenceRef = std::shared_ptr<Sequence>;

// Owns the live sequences of one screen and advances them once per frame.
class TweenRunner {
public:
    SequenceRef sequence();                       // empty sequence, playing
    SequenceRef play(TweenStep step);             // a one-step sequence
    void advance(float dt);
    void killAll();
    size_t liveCount() const;

private:
    std::vector<SequenceRef> live_;
    std::vector<SequenceRef> added_;  // made during advance(); they start next frame
    bool advancing_ = false;
};

}  // namespace tangrelle
