#pragma once
// The process-wide registry of interface objects by name (column "ID
// Available" of "Ketra Interfaces"). Devices find the transport of their
// hardware here. A second object under a name already taken is refused and
// reported; the registry owns what it holds. Any thread (one lock).
#include <memory>
#include <string>
#include <vector>

#include "hardware/interfaces/ScsiLink.h"

namespace yrel::hardware {

class InterfaceRegistry {
 public:
  static InterfaceRegistry& Instance();

  // Takes the link; false (and the link is destroyed, nothing else changes)
  // when the name is taken.
  bool Add(std::unique_ptr<CiSCSI> link);
  CiSCSI* Find(const std::string& name) const;
  std::vector<std::string> Names() const;
  size_t Count() const;
  // Destroys every registered object.
  void Clear();

 private:
  InterfaceRegistry() = default;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace yrel::hardware
