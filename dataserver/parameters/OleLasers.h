#pragma once
// COleLasers: the lasers of a recording, rows of "Lasers" (from version 1.4).
#include "dataserver/parameters/OleParameterCollection.h"

class COleLasers : public TOleParameterCollection<COleLasers, IOleLasers> {
  YREL_COLLECTION_AUTOMATION(COleLasers)

 public:
  explicit COleLasers(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kLaser; }
};
