#include "console/beside.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
struct SideTask {
  std::function<void()> work;
  enum State { kQueued, kTaken, kDone };
  std::mutex m;
  std::condition_variable changed;
  State state = kQueued;
};

constexpr int kMaxWorkers = 16;

struct Workers {
  std::mutex m;
  std::condition_variable queued;
  std::deque<std::shared_ptr<SideTask>> queue;
  int started = 0;
  int idle = 0;
};

// Never destroyed: the workers wait on it until the program ends.
Workers& TheWorkers() {
  static Workers* w = new Workers;
  return *w;
}

// Moves a task to taken if it is still queued.
bool Take(SideTask& t) {
  std::lock_guard<std::mutex> g(t.m);
  if (t.state != SideTask::kQueued) return false;
  t.state = SideTask::kTaken;
  t.changed.notify_all();
  return true;
}

void Done(SideTask& t) {
  std::lock_guard<std::mutex> g(t.m);
  t.state = SideTask::kDone;
  t.changed.notify_all();
}

void WorkerLoop(Workers& w) {
  std::unique_lock<std::mutex> lock(w.m);
  for (;;) {
    ++w.idle;
    w.queued.wait(lock, [&] { return !w.queue.empty(); });
    --w.idle;
    std::shared_ptr<SideTask> task = std::move(w.queue.front());
    w.queue.pop_front();
    lock.unlock();
    if (Take(*task)) {
      task->work();
      Done(*task);
    }
    task.reset();
    lock.lock();
  }
}

// A worker with every signal blocked (a new thread takes the mask in force when it is made).
bool StartWorker(Workers& w) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool started = true;
  try {
    std::thread(WorkerLoop, std::ref(w)).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}
}  // namespace

void RunBeside(const std::function<void()>& first, const std::function<void()>& second) {
  auto task = std::make_shared<SideTask>();
  task->work = first;
  {
    Workers& w = TheWorkers();
    std::lock_guard<std::mutex> g(w.m);
    // Every queued task has a free worker to take it, as far as workers can be had.
    if (w.idle <= static_cast<int>(w.queue.size()) && w.started < kMaxWorkers && StartWorker(w))
      ++w.started;
    w.queue.push_back(task);
    w.queued.notify_one();
  }
  second();
  if (Take(*task)) {
    first();
    Done(*task);
    return;
  }
  std::unique_lock<std::mutex> lock(task->m);
  task->changed.wait(lock, [&] { return task->state == SideTask::kDone; });
}
