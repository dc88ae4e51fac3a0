#pragma once
// Runs a call on a worker thread under the test's manual clock and moves
// the clock on whenever the worker sleeps, until the call returns; answers
// what it returned and how far the clock moved (milliseconds). Timed code
// (pauses, pacing waits) then runs without real sleeping. The calling
// thread keeps serving its message queue meanwhile: on the main thread it
// answers the boxes and dialogs the call asks for from its worker.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <utility>

#include "platform/base/ManualClock.h"
#include "platform/win/ThreadQueue.h"

namespace yrel::hardware::testing {

template <class F>
auto RunWithClock(yrel::platform::ManualClock& clock, F call, uint64_t stepMs = 10) {
  const uint64_t start = clock.Now();
  auto result = std::async(std::launch::async, std::move(call));
  while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    // Only a queue the thread already has: making one here would turn it
    // into the answering thread for every later worker.
    if (auto queue = yrel::platform::win::QueueOfThread(DWORD(gettid())))
      yrel::platform::win::DispatchIncomingSent(*queue);
    if (clock.TimedWaiters() > 0) clock.Advance(stepMs);
  }
  return std::make_pair(result.get(), clock.Now() - start);
}

}  // namespace yrel::hardware::testing
