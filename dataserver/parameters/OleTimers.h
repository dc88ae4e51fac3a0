#pragma once
// COleTimers: the timers of a recording, rows of "Timers" (from version 1.6).
#include "dataserver/parameters/OleParameterCollection.h"

class COleTimers : public TOleParameterCollection<COleTimers, IOleTimers> {
  YREL_COLLECTION_AUTOMATION(COleTimers)

 public:
  explicit COleTimers(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kTimer; }
};
