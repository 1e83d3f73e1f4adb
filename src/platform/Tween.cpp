/*
 * Animates node properties and plain floats over time. A factory in tween builds a step from
 * closures, one reading the start value where that is needed and one writing the blend of start
 * and target. Sequence places steps and callbacks on a timeline while it is built, then its
 * advance() plays whatever the clock has reached, passing eased progress to each step. TweenRunner
 * holds the sequences, moves them on once per call of its own advance() and drops those that have
 * ended or been killed.
 */
#include "platform/Tween.h"

#include <algorithm>

namespace tangrelle {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Strength of the overshoot in the two Back curves, which leave 0..1 on the way: at t = 0.5
    // OutBack gives about 1.088 and InBack about -0.088.
    constexpr float s = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
    }
    return t;
}

namespace {

// Frame times are float sums (30 frames of 1/60 s fall a hair short of 0.5 s): times within
// this margin count as reached.
constexpr float TIME_EPSILON = 1e-4f;

Vec2 lerp(Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }
float lerp(float a, float b, float e) { return a + (b - a) * e; }

}  // namespace

namespace tween {

TweenStep moveTo(Node& node, Vec2 target, float duration, Ease ease) {
    // begin and apply are separate closures, so the start value lives in shared storage that both
    // hold. The node is kept as a bare pointer and must outlive the playing step.
    auto start = std::make_shared<Vec2>();
    Node* n = &node;
    return {duration, ease, [n, start] { *start = n->position; },
            [n, start, target](float e) { n->position = lerp(*start, target, e); }};
}

TweenStep moveXTo(Node& node, float x, float duration, Ease ease) {
    auto start = std::make_shared<float>();
    Node* n = &node;
    return {duration, ease, [n, start] { *start = n->position.x; },
            [n, start, x](float e) { n->position.x = lerp(*start, x, e); }};
}

TweenStep moveYTo(Node& node, float y, float duration, Ease ease) {
    auto start = std::make_shared<float>();
    Node* n = &node;
    return {duration, ease, [n, start] { *start = n->position.y; },
            [n, start, y](float e) { n->position.y = lerp(*start, y, e); }};
}

TweenStep scaleTo(Node& node, Vec2 target, float duration, Ease ease) {
    auto start = std::make_shared<Vec2>();
    Node* n = &node;
    return {duration, ease, [n, start] { *start = n->scale; },
            [n, start, target](float e) { n->scale = lerp(*start, target, e); }};
}

TweenStep scaleTo(Node& node, float target, float duration, Ease ease) {
    return scaleTo(node, Vec2{target, target}, duration, ease);
}

TweenStep colorTo(Node& node, Color target, float duration, Ease ease) {
    auto start = std::make_shared<Color>();
    Node* n = &node;
    return {duration, ease, [n, start] { *start = n->color; },
            [n, start, target](float e) {
                n->color = Color{lerp(start->r, target.r, e), lerp(start->g, target.g, e),
                                 lerp(start->b, target.b, e), lerp(start->a, target.a, e)};
            }};
}

TweenStep floatTo(float from, float to, float duration, std::function<void(float)> setter,
                  Ease ease) {
    // There is no begin: the start is fixed, so each repetition of a loop runs from the same
    // value.
    return {duration, ease, {},
            [from, to, setter = std::move(setter)](float e) {
                if (setter) setter(lerp(from, to, e));
            }};
}

}  // namespace tween

Sequence& Sequence::append(TweenStep step) {
    Entry entry;
    entry.start = cursor_;
    lastStart_ = cursor_;
    // cursor_ is the end of the timeline, lastStart_ the point where a join() would begin.
    // Appending 0.5 s, joining 0.8 s and appending again starts the third step at 0.8.
    cursor_ += std::max(0.0f, step.duration);
    entry.step = std::move(step);
    entries_.push_back(std::move(entry));
    return *this;
}

Sequence& Sequence::join(TweenStep step) {
    Entry entry;
    entry.start = lastStart_;
    cursor_ = std::max(cursor_, lastStart_ + std::max(0.0f, step.duration));
    entry.step = std::move(step);
    entries_.push_back(std::move(entry));
    return *this;
}

Sequence& Sequence::interval(float seconds) {
    // A join() after a wait starts together with the wait, not after it.
    lastStart_ = cursor_;
    cursor_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::callback(std::function<void()> fn) {
    Entry entry;
    entry.start = cursor_;
    lastStart_ = cursor_;
    entry.call = std::move(fn);
    entries_.push_back(std::move(entry));
    return *this;
}

Sequence& Sequence::loops(int count) {
    loops_ = count;
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

void Sequence::kill() { killed_ = true; }

bool Sequence::isPlaying() const { return !killed_ && !finished_; }

void Sequence::advance(float dt) {
    if (killed_ || finished_) return;
    time_ += std::max(0.0f, dt);
    const float total = cursor_;
    while (true) {
        // Index loop: a callback may append to this sequence.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (killed_) return;
            if (entries_[i].ended || time_ + TIME_EPSILON < entries_[i].start) continue;
            Entry& entry = entries_[i];
            if (entry.call) {
                entry.begun = entry.ended = true;
                auto fn = entry.call;  // the call may grow entries_
                fn();
                continue;
            }
            if (!entry.begun) {
                entry.begun = true;
                if (entry.step.begin) entry.step.begin();
            }
            // Looked up by index again, since entry would dangle if begin() had appended to this
            // sequence.
            const float duration = entries_[i].step.duration;
            const float local = time_ - entries_[i].start;
            // A zero duration counts as done before the division, and a finished step gets exactly
            // 1 instead of a ratio just short of it.
            const bool done = duration <= 0.0f || local + TIME_EPSILON >= duration;
            const float eased = done ? 1.0f : applyEase(entries_[i].step.ease, local / duration);
            if (done) entries_[i].ended = true;
            if (entries_[i].step.apply) entries_[i].step.apply(eased);
        }
        if (killed_) return;
        if (time_ + TIME_EPSILON < total) return;
        ++loopDone_;
        // A negative count never breaks out here; 0 plays once, as 1 does, because the check comes
        // after a pass.
        if (loops_ >= 0 && loopDone_ >= loops_) break;
        // Next repetition: start values are read again when each step begins.
        for (Entry& entry : entries_) entry.begun = entry.ended = false;
        // Time past the end carries over: 0.6 s into a 0.5 s loop resumes at 0.1 s in this same
        // call. The clamp covers an end accepted slightly early through TIME_EPSILON.
        time_ = total > 0.0f ? std::max(0.0f, time_ - total) : 0.0f;
        if (total <= 0.0f) return;  // an empty endless loop repeats once per frame
    }
    // Set before the call, so isPlaying() is already false inside onComplete_.
    finished_ = true;
    if (onComplete_) {
        auto fn = onComplete_;
        fn();
    }
}

SequenceRef TweenRunner::sequence() {
    auto seq = std::make_shared<Sequence>();
    // Waits in added_ until the running or next advance() ends, so the caller can finish building
    // it before its time moves.
    added_.push_back(seq);
    return seq;
}

SequenceRef TweenRunner::play(TweenStep step) {
    auto seq = sequence();
    seq->append(std::move(step));
    return seq;
}

void TweenRunner::advance(float dt) {
    advancing_ = true;
    // Index loop over a list that only grows at the end while this runs: sequences made in
    // callbacks go to added_, so live_ is stable here.
    for (size_t i = 0; i < live_.size(); ++i) {
        SequenceRef seq = live_[i];
        seq->advance(dt);
    }
    advancing_ = false;
    std::erase_if(live_, [](const SequenceRef& s) { return !s->isPlaying(); });
    for (auto& seq : added_) {
        if (seq->isPlaying()) live_.push_back(std::move(seq));
    }
    added_.clear();
}

void TweenRunner::killAll() {
    for (auto& seq : live_) seq->kill();
    for (auto& seq : added_) seq->kill();
    // While advance() is looping, clearing live_ would pull the list from under it; the sequences
    // are only marked, and advance() drops them at its end.
    if (!advancing_) {
        live_.clear();
        added_.clear();
    }
}

size_t TweenRunner::liveCount() const {
    size_t count = 0;
    // Killed sequences can stay listed until the next advance(), so they are filtered out here.
    for (const auto& seq : live_) count += seq->isPlaying() ? 1 : 0;
    for (const auto& seq : added_) count += seq->isPlaying() ? 1 : 0;
    return count;
}

}  // namespace tangrelle
