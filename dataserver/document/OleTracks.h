/*
 * Adapts the generic collection to tracks by supplying the item creation, the SELECT text and the
 * hardware address slot, leaving everything else to the base class.
 */
#pragma once
// COleTracks: the tracks of a recording, rows of "Tracks".
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleTracks : public COleCollectionCommandTarget {
 public:
  explicit COleTracks(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kTrack; }
};
