#pragma once
// A thread of its own for tests of what two threads do to one object: Run
// hands it a task and waits for the result; Start hands it one and returns
// at once with a future of the result. Tasks run in the order given.
// Header-only; the destructor runs the tasks left and ends the thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace yrel::testing {

class ThreadActor {
 public:
  ThreadActor() : thread_([this] { Loop(); }) {}
  ~ThreadActor() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  ThreadActor(const ThreadActor&) = delete;
  ThreadActor& operator=(const ThreadActor&) = delete;

  template <class F>
  auto Start(F task) -> std::future<decltype(task())> {
    using R = decltype(task());
    auto packaged = std::make_shared<std::packaged_task<R()>>(std::move(task));
    std::future<R> result = packaged->get_future();
    {
      std::lock_guard<std::mutex> guard(lock_);
      tasks_.emplace_back([packaged] { (*packaged)(); });
    }
    wake_.notify_one();
    return result;
  }

  template <class F>
  auto Run(F task) -> decltype(task()) {
    return Start(std::move(task)).get();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [this] { return ending_ || !tasks_.empty(); });
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace yrel::testing
