#include "hardware/interfaces/InterfaceRegistry.h"

#include <iterator>
#include <map>
#include <mutex>

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

struct InterfaceRegistry::State {
  mutable std::mutex lock;
  std::map<std::string, std::unique_ptr<CInterfaces>> links;
};

InterfaceRegistry& InterfaceRegistry::Instance() {
  // Freed when the server is unloaded; threads left running share the state.
  static InterfaceRegistry registry = [] {
    InterfaceRegistry r;
    r.state_ = std::make_shared<State>();
    return r;
  }();
  return registry;
}

bool InterfaceRegistry::Add(std::unique_ptr<CInterfaces> link) {
  if (!link) return false;
  std::unique_lock<std::mutex> guard(state_->lock);
  const std::string name = link->Name();
  if (state_->links.count(name)) {
    guard.unlock();
    ReportDeviceError(name, "Interface name used twice; the second record is not created.");
    return false;
  }
  state_->links[name] = std::move(link);
  return true;
}

CInterfaces* InterfaceRegistry::Find(const std::string& name) const {
  std::lock_guard<std::mutex> guard(state_->lock);
  auto it = state_->links.find(name);
  return it == state_->links.end() ? nullptr : it->second.get();
}

CInterfaces* InterfaceRegistry::ByIndex(long index) const {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (index < 0 || size_t(index) >= state_->links.size()) return nullptr;
  return std::next(state_->links.begin(), index)->second.get();
}

std::vector<std::string> InterfaceRegistry::Names() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  std::vector<std::string> names;
  for (const auto& [name, link] : state_->links) names.push_back(name);
  return names;
}

size_t InterfaceRegistry::Count() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->links.size();
}

void InterfaceRegistry::Clear() {
  std::map<std::string, std::unique_ptr<CInterfaces>> old;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    old.swap(state_->links);
  }
}

}  // namespace yrel::hardware
