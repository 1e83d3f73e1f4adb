#include "platform/WorkerThread.h"

// The page has no threads: the work runs at once, on the screen thread.
namespace tangrelle {

struct WorkerThread::State {};

WorkerThread::WorkerThread() = default;
WorkerThread::~WorkerThread() = default;

void WorkerThread::start(std::function<void()> work) { work(); }

void WorkerThread::join() {}

}  // namespace tangrelle
