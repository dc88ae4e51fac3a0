/*
 * Binds the shared collection template to detection channels by supplying the item factory, the
 * row query and the address slot.
 */
#pragma once
// COleDetectionChannels: the detection channels of a track, rows of "DetectionChannels" (from version 1.6).
#include "dataserver/parameters/OleParameterCollection.h"

class COleDetectionChannels : public TOleParameterCollection<COleDetectionChannels, IOleDetectionChannels> {
  YREL_COLLECTION_AUTOMATION(COleDetectionChannels)

 public:
  explicit COleDetectionChannels(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  // Names the part of a HardwareAddress that holds an item's index within this collection.
  int AddressSlot() const override { return HardwareAddress::kDetectionChannel; }
};
