/*
 * Specialises the shared collection template for tracks by supplying the item to create, the query
 * for its rows and the slot a track's index takes in a hardware address.
 */
#pragma once
// COleTracks: the tracks of a recording, rows of "Tracks".
#include "dataserver/parameters/OleParameterCollection.h"

class COleTracks : public TOleParameterCollection<COleTracks, IOleTracks> {
  YREL_COLLECTION_AUTOMATION(COleTracks)

 public:
  explicit COleTracks(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kTrack; }
};
