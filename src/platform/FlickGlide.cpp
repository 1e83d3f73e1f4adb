/*
 * Turns finger moves into a glide: follow() sums the distance while held, step() makes a speed of
 * it once per frame, and letGo() hands that speed to the glide.
 */
#include "platform/FlickGlide.h"

#include <cmath>

namespace tangrelle {

void FlickGlide::stop() {
    velocity_ = moved_ = sinceMove_ = 0.0f;
    held_ = false;
}

void FlickGlide::hold() {
    stop();
    held_ = true;
}

void FlickGlide::follow(float moved) {
    if (held_) moved_ += moved;
}

void FlickGlide::letGo() {
    if (!held_) return;
    // Moves of the frame in which the finger left have not been measured yet.
    if (moved_ != 0.0f) velocity_ = moved_ / (sinceMove_ + lastDt_);
    moved_ = sinceMove_ = 0.0f;
    held_ = false;
    if (std::fabs(velocity_) < MIN_SPEED) velocity_ = 0.0f;
}

float FlickGlide::step(float dt) {
    // Also keeps lastDt_ above zero for the division in letGo().
    if (dt <= 0.0f) return 0.0f;
    lastDt_ = dt;
    if (held_) {
        if (moved_ != 0.0f) {
            // 10 units after one empty frame, both of 0.02 s, give 10 / 0.04 = 250 units/s.
            velocity_ = moved_ / (sinceMove_ + dt);
            sinceMove_ = 0.0f;
        } else {
            velocity_ *= std::exp(-HOLD_FRICTION * dt);
            sinceMove_ += dt;
        }
        moved_ = 0.0f;
        return 0.0f;
    }
    if (velocity_ == 0.0f) return 0.0f;
    const float delta = velocity_ * dt;
    velocity_ *= std::exp(-FRICTION * dt);
    if (std::fabs(velocity_) < MIN_SPEED) velocity_ = 0.0f;
    return delta;
}

}  // namespace tangrelle
