#include "platform/Routine.h"

#include <limits>

namespace tangrelle {

namespace {

// Frame times are float sums: 12 frames of 1/60 s may fall a hair short of 0.2 s.
constexpr double WAIT_EPSILON = 1e-4;
// Marks a suspension whose frame clock is not known yet (made before that frame's advance).
constexpr double CLOCK_UNSET = -std::numeric_limits<double>::infinity();

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineRunner::~RoutineRunner() {
    destroyAll(live_);
    destroyAll(added_);
}

void RoutineRunner::destroyAll(std::vector<Handle>& handles) {
    std::vector<Handle> doomed;
    doomed.swap(handles);
    for (Handle h : doomed) h.destroy();
}

// Records in which frame (and at which clock) a routine suspended. Outside advance() the
// frame in progress is the one whose advance comes next; its clock is filled in then.
void RoutineRunner::suspendNow(Handle h) {
    auto& p = h.promise();
    if (advancing_) {
        p.suspendedFrame = frame_;
        p.suspendedAt = clock_;
    } else {
        p.suspendedFrame = frame_ + 1;
        p.suspendedAt = CLOCK_UNSET;
    }
}

void RoutineRunner::start(Routine routine) {
    Handle h = routine.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    suspendNow(h);
    if (advancing_) {
        added_.push_back(h);
    } else {
        live_.push_back(h);
    }
}

void RoutineRunner::advance(float dt) {
    ++frame_;
    clock_ += dt;
    advancing_ = true;
    for (size_t i = 0; i < live_.size() && !stopRequested_; ++i) {
        Handle h = live_[i];
        auto& p = h.promise();
        if (p.suspendedFrame >= frame_) {
            if (p.suspendedAt == CLOCK_UNSET) p.suspendedAt = clock_;
            continue;
        }
        if (p.suspendedAt == CLOCK_UNSET) p.suspendedAt = clock_;
        const bool due = p.waitFrame ||
                         clock_ - p.suspendedAt + WAIT_EPSILON >= static_cast<double>(p.waitSeconds);
        if (!due) continue;
        h.resume();
        if (h.done()) {
            h.destroy();
            live_[i] = {};
        } else {
            suspendNow(h);
        }
    }
    advancing_ = false;
    std::erase_if(live_, [](Handle h) { return !h; });
    if (stopRequested_) {
        stopRequested_ = false;
        destroyAll(live_);
    }
    live_.insert(live_.end(), added_.begin(), added_.end());
    added_.clear();
}

void RoutineRunner::stopAll() {
    if (advancing_) {
        // The routine that asked is still running: its frame goes once it has suspended.
        // Routines started after this call (in added_ from now on) stay.
        stopRequested_ = true;
        destroyAll(added_);
        return;
    }
    destroyAll(live_);
    destroyAll(added_);
}

size_t RoutineRunner::liveCount() const {
    size_t count = added_.size();
    for (Handle h : live_) count += h ? 1 : 0;
    return count;
}

}  // namespace tangrelle
