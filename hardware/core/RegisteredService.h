#pragma once
// One process-wide set of hooks that a library registers at module start and
// the system object calls from any thread. A registration replaces the one
// before; the replaced set lives on, since callers keep its pointer.
#include <memory>
#include <mutex>
#include <vector>

namespace yrel::hardware {

template <typename Service>
class RegisteredService {
 public:
  static void Register(Service service) {
    std::lock_guard<std::mutex> guard(Lock());
    Kept().push_back(std::make_shared<const Service>(std::move(service)));
  }
  static const Service* Find() {
    std::lock_guard<std::mutex> guard(Lock());
    return Kept().empty() ? nullptr : Kept().back().get();
  }

 private:
  // Freed when the server library is unloaded.
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<std::shared_ptr<const Service>>& Kept() {
    static std::vector<std::shared_ptr<const Service>> kept;
    return kept;
  }
};

}  // namespace yrel::hardware
