#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "platform/Coroutine.h"

namespace tangrelle {

// A step routine: a C++20 coroutine that the screen resumes frame by frame.
//   Routine intro() { co_await wait(1.0f); ...; co_await nextFrame(); ... }
// It runs from its start to its first wait inside start().
class Routine {
public:
    struct promise_type {
        float waitSeconds = 0.0f;   // > 0: timed wait
        bool waitFrame = false;     // one-frame wait
        double suspendedAt = 0.0;   // runner clock of the frame it suspended in
        long suspendedFrame = 0;    // that frame (the runner's advance count)
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    coro::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    coro::coroutine_handle<promise_type> handle_{};
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitSeconds = 0.0f;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

// Owns the routines of one screen. A wait(s) begun in frame F ends in the first later
// frame at which the frame clock has moved on by s or more; nextFrame() ends in frame F+1.
// A routine started outside advance() (from open() or update()) belongs to the frame whose
// advance comes next; one started inside advance() by another routine is advanced from the
// next frame on. Destroying the runner (with its screen) destroys every routine in it.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    void start(Routine routine);        // runs it now up to its first wait
    void advance(float dt);             // once per frame
    void stopAll();
    size_t liveCount() const;

private:
    using Handle = coro::coroutine_handle<Routine::promise_type>;
    void suspendNow(Handle h);
    static void destroyAll(std::vector<Handle>& handles);

    std::vector<Handle> live_;
    std::vector<Handle> added_;   // started during advance(); advanced from the next frame
    double clock_ = 0.0;
    long frame_ = 0;              // advances done so far
    bool advancing_ = false;
    bool stopRequested_ = false;  // stopAll() from inside a routine
};

}  // namespace tangrelle
