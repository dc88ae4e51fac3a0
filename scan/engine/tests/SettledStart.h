#pragma once
// A worker's start settles for a moment on the clock once its thread runs;
// on the test clock that moment has to be moved on while the start waits.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/ManualClock.h"

// What `start` answers, called while the clock is moved on in 10 ms steps
// whenever a thread waits on it.
template <class Start>
auto SettledStart(yrel::platform::ManualClock& clock, Start start) {
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done)
      if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(2))) clock.Advance(10);
  });
  const auto result = start();
  done = true;
  ticker.join();
  return result;
}
