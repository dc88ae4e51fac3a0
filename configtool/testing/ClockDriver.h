#pragma once
// The test clock, moved on in 50 ms steps whenever the UI thread waits on
// it (the window's waits that keep processing events), so a test runs
// handlers that wait without real time passing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/base/ManualClock.h"

namespace yrel::setarn::testing {

class ClockDriver {
 public:
  // onStep runs on the driver's thread while the UI thread sleeps, before each step.
  explicit ClockDriver(std::function<void()> onStep = {});
  ~ClockDriver();
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;

  // Milliseconds the clock was moved on since the last call.
  uint64_t TakeWaitedMs();

 private:
  platform::ManualClock clock_;
  std::function<void()> onStep_;
  uint64_t mark_;
  std::atomic<bool> stop_{false};
  std::thread driver_;
};

}  // namespace yrel::setarn::testing
