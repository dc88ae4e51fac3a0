#pragma once
// COleDetectionChannels: the detection channels of a track, rows of "DetectionChannels" (from version 1.6).
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleDetectionChannels : public COleCollectionCommandTarget {
 public:
  explicit COleDetectionChannels(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kDetectionChannel; }
};
