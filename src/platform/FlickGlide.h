#pragma once

namespace tangrelle {

// The speed a finger hands on to a scrolled view when it lets go, and the glide that follows:
// one model for every scrolling list, so that all of them glide alike.
//
// The finger's speed is measured over the frames between its moves, not per frame: a browser
// or a slow device may deliver two moves in one frame and none in the next, and a frame
// without a move must not read as a finger that stopped. A finger that really holds still
// loses the speed it would hand on within a few frames.
class FlickGlide {
public:
    void stop();                     // no glide, nothing measured (a new press, a reload)
    void hold();                     // the finger took the view: measuring starts afresh
    void follow(float moved);        // the finger moved the view by `moved` units
    void letGo();                    // the finger left: the glide starts at its speed
    // Once per frame: while held, measures the finger; while gliding, returns how far the
    // view moves in this frame (0 otherwise). The owner calls stop() when the view could not
    // move (it reached an end).
    float step(float dt);

    bool held() const { return held_; }
    bool gliding() const { return !held_ && velocity_ != 0.0f; }
    float velocity() const { return velocity_; }   // units per second, the finger's while held

    static constexpr float FRICTION = 4.0f;        // 1/s: the speed decays by e^(-FRICTION t)
    static constexpr float MIN_SPEED = 5.0f;       // units/s below which the glide stops
    static constexpr float HOLD_FRICTION = 16.0f;  // 1/s: a still finger's speed fades this fast

private:
    float velocity_ = 0.0f;
    float moved_ = 0.0f;        // moved since the last step
    float sinceMove_ = 0.0f;    // seconds of frames without a move, before this one
    float lastDt_ = 1.0f / 60.0f;
    bool held_ = false;
};

}  // namespace tangrelle
