#pragma once
// COleLasers: the lasers of a recording, rows of "Lasers" (from version 1.4).
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleLasers : public COleCollectionCommandTarget {
 public:
  explicit COleLasers(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kLaser; }
};
