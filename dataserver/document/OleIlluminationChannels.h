/*
 * Hooks one kind of channel into the generic collection class by overriding three things: how an
 * item is made, which rows are read for a parent, and which hardware address slot applies.
 */
#pragma once
// COleIlluminationChannels: the illumination channels of a track, rows of "IlluminationChannels".
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleIlluminationChannels : public COleCollectionCommandTarget {
 public:
  explicit COleIlluminationChannels(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kIlluminationChannel; }
};
