/*
 * Runs one piece of work at a time on a std::thread.
 */
#include "platform/WorkerThread.h"

#include <thread>

namespace tangrelle {

struct WorkerThread::State {
    std::thread thread;
};

WorkerThread::WorkerThread() : state_(std::make_unique<State>()) {}

WorkerThread::~WorkerThread() { join(); }

void WorkerThread::start(std::function<void()> work) {
    // Assigning to a std::thread that is still joinable would end the program.
    join();
    state_->thread = std::thread(std::move(work));
}

void WorkerThread::join() {
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace tangrelle
