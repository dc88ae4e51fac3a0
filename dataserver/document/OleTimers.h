#pragma once
// COleTimers: the timers of a recording, rows of "Timers" (from version 1.6).
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleTimers : public COleCollectionCommandTarget {
 public:
  explicit COleTimers(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kTimer; }
};
