#pragma once
// A stand-in FCS measurement controller: InstallRecordingFcsController
// registers a service that makes one and records what the system object
// asks of it; UninstallFcsController leaves the system without one.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace yrel::hardware::testing {

struct FcsControllerRecord {
  std::atomic<int> created{0}, shutdowns{0}, live{0};  // live: controllers not yet freed
  std::mutex lock;
  std::vector<long> states;  // state-change notices in order
  bool refuseDispatch = false;  // the controller answers no IDispatch
  std::vector<long> States() {
    std::lock_guard<std::mutex> guard(lock);
    return states;
  }
};

std::shared_ptr<FcsControllerRecord> InstallRecordingFcsController();
// Registers an empty service: no controller is made.
void UninstallFcsController();

}  // namespace yrel::hardware::testing
