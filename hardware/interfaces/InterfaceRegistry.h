#pragma once
// The process-wide registry of interface objects by name (column "ID
// Available" of "Ketra Interfaces"). Devices find the transport of their
// hardware here. A second object under a name already taken is refused and
// reported, and destroyed: the first stays. The registry owns what it holds;
// its order (for lookups by index) is the order of the names. Any thread
// (one lock); it is filled and emptied on the booting thread.
#include <memory>
#include <string>
#include <vector>

#include "hardware/interfaces/Interfaces.h"

namespace yrel::hardware {

class InterfaceRegistry {
 public:
  static InterfaceRegistry& Instance();

  // Takes the object; false (and the object is destroyed, nothing else
  // changes) when the name is taken.
  bool Add(std::unique_ptr<CInterfaces> object);
  CInterfaces* Find(const std::string& name) const;
  // The named object when it is of kind T, else null.
  template <class T>
  T* FindAs(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // The object at a position of the registry's order, or null outside it.
  CInterfaces* ByIndex(long index) const;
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
