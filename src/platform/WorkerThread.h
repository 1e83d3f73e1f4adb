#pragma once

#include <functional>
#include <memory>

namespace tangrelle {

// One piece of work started away from the screen thread: on a thread of its own where the
// platform has threads (WorkerThread.cpp); where it has none (the browser build's
// platform/web/InlineWorkerThread.cpp) the work runs to its end inside start(), so work
// given to it must be short enough for one frame.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();   // waits for the work
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `work`; the previous work must have been joined.
    void start(std::function<void()> work);
    // Waits for the work started last (nothing when there is none).
    void join();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tangrelle
