#include "platform/win/TimerClock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace yrel::platform::win {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manualNow{0};
std::mutex g_listenerLock;
std::function<void()> g_listener;

void NotifyAdvance() {
  std::function<void()> listener;
  {
    std::lock_guard<std::mutex> guard(g_listenerLock);
    listener = g_listener;
  }
  if (listener) listener();
}

}  // namespace

uint64_t ClockNowMs() {
  if (g_manual.load()) return g_manualNow.load();
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool ClockIsManual() { return g_manual.load(); }

void SetClockAdvanceListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> guard(g_listenerLock);
  g_listener = std::move(listener);
}

void UseManualClock(uint64_t startMs) {
  g_manualNow = startMs;
  g_manual = true;
  NotifyAdvance();
}

void AdvanceManualClock(uint64_t ms) {
  g_manualNow += ms;
  NotifyAdvance();
}

void UseRealClock() {
  g_manual = false;
  NotifyAdvance();
}

}  // namespace yrel::platform::win
