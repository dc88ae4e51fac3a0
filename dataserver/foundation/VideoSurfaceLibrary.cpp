/*
 * Holds one process-wide factory behind a mutex; installing swaps it, and creating runs a copy of
 * it.
 */
#include "dataserver/foundation/VideoSurfaceLibrary.h"

#include <mutex>

namespace {
std::mutex g_factoryLock;
VideoDisplayFactory& Factory() {
  static VideoDisplayFactory factory;
  return factory;
}
}  // namespace

VideoDisplayFactory SetVideoDisplayFactory(VideoDisplayFactory factory) {
  std::lock_guard<std::mutex> guard(g_factoryLock);
  VideoDisplayFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<IVideoDisplay> CreateVideoDisplay() {
  VideoDisplayFactory factory;
  {
    std::lock_guard<std::mutex> guard(g_factoryLock);
    // Copied so the call below runs unlocked; a factory that installs another would otherwise
    // deadlock.
    factory = Factory();
  }
  return factory ? factory() : nullptr;
}
