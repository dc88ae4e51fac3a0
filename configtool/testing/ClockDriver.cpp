/*
 * A background thread waits for sleepers on a manual clock and moves it on by 50 for each wait it
 * finds, until the destructor sets the stop flag and joins the thread.
 */
#include "configtool/testing/ClockDriver.h"

#include <chrono>

namespace yrel::setarn::testing {

ClockDriver::ClockDriver(std::function<void()> onStep) : clock_(1000), onStep_(std::move(onStep)), mark_(clock_.Now()) {
  driver_ = std::thread([this] {
    while (!stop_) {
      // A false return goes back to the test of stop_, so the destructor's join can end even when
      // nobody sleeps on the clock.
      if (!clock_.WaitForTimedWaiters(1, std::chrono::milliseconds(2))) continue;
      if (onStep_) onStep_();
      clock_.Advance(50);
    }
  });
}

ClockDriver::~ClockDriver() {
  stop_ = true;
  driver_.join();
}

uint64_t ClockDriver::TakeWaitedMs() {
  const uint64_t now = clock_.Now();
  const uint64_t waited = now - mark_;
  mark_ = now;
  return waited;
}

}  // namespace yrel::setarn::testing
