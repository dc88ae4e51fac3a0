#pragma once
// The process-wide map of one kind's devices by name ("ID Available"), in
// name order. It owns the devices; a second device under a name already
// taken is refused (and destroyed). Filled and emptied on the booting
// thread; lookups from any thread (one lock).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace yrel::hardware {

template <class Device>
class NamedDevices {
 public:
  bool Add(std::unique_ptr<Device> device) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::string name = device->Name();
    return devices_.emplace(name, std::move(device)).second;
  }
  Device* Find(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = devices_.find(name);
    return it == devices_.end() ? nullptr : it->second.get();
  }
  Device* ByIndex(long index) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index < 0 || size_t(index) >= devices_.size()) return nullptr;
    auto it = devices_.begin();
    std::advance(it, index);
    return it->second.get();
  }
  // The devices in map order (pointers stay valid until Clear).
  std::vector<Device*> All() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Device*> all;
    for (const auto& [name, device] : devices_) all.push_back(device.get());
    return all;
  }
  long Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return long(devices_.size());
  }
  // Destroys the named device; false when there is none.
  bool Remove(const std::string& name) {
    std::unique_ptr<Device> gone;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = devices_.find(name);
      if (it == devices_.end()) return false;
      gone = std::move(it->second);
      devices_.erase(it);
    }
    return true;
  }
  void Clear() {
    std::map<std::string, std::unique_ptr<Device>> gone;
    {
      std::lock_guard<std::mutex> guard(lock_);
      gone.swap(devices_);
    }
  }

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::unique_ptr<Device>> devices_;
};

}  // namespace yrel::hardware
