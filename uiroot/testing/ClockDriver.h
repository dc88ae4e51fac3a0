#pragma once
// ClockDriver: a manual test clock, installed for the driver's life and
// advanced by a step (200 ms unless given) whenever a thread sleeps on it,
// from a thread of its own. Owner: the test.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/base/ManualClock.h"

namespace frontis::testing {

class ClockDriver {
 public:
  explicit ClockDriver(uint64_t stepMs = 200)
      : thread_([this, stepMs] {
          while (!stop_) {
            if (clock_.WaitForTimedWaiters(1, std::chrono::milliseconds(5))) clock_.Advance(stepMs);
          }
        }) {}
  ~ClockDriver() {
    stop_ = true;
    thread_.join();
  }
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;
  uint64_t Now() const { return clock_.Now(); }

 private:
  yrel::platform::ManualClock clock_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace frontis::testing
