#pragma once
// CStandInCollection: a device kind this build does not have stands in the
// directory as an empty collection of its dispatch interface: lCount 0,
// bExists false, pItem empty, strName the table; its other members answer
// 0 or empty, as a device member called on a collection object does. So
// every collection member of IHardware answers while the kind is not built.
// The laser-line object stands in the same way (no lines).
//
// Made by the boot through the factory table; any thread.
#include <string>

#include "hardware/core/BootCollection.h"
#include "platform/com/DispatchInterface.h"

namespace yrel::hardware {

class CStandInCollection final : public BootCollection {
 public:
  CStandInCollection(std::string table, const yrel::com::DispatchInterface& dispatch);
  ~CStandInCollection() override;
  std::string Name() const override { return table_; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {}
  IDispatch* Dispatch() override;

 private:
  class Object;
  std::string table_;
  Object* object_;
};

// Registers a stand-in for every table of a device kind that has no factory.
void RegisterStandInCollections();

}  // namespace yrel::hardware
