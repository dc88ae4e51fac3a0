#pragma once
// COleDataChannels: the data channels of a track, rows of "DataChannels" (of the recording before version 1.4).
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleDataChannels : public COleCollectionCommandTarget {
 public:
  explicit COleDataChannels(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kDataChannel; }
};
