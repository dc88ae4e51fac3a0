#pragma once
// Polls a condition another thread makes true: true as soon as it holds,
// false once the limit has passed without it. Header-only.
#include <chrono>
#include <functional>
#include <thread>

inline bool TrueWithin(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
