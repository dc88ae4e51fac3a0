/*
 * Binds the shared collection template to illumination channels by supplying the item factory, the
 * row query and the address slot.
 */
#pragma once
// COleIlluminationChannels: the illumination channels of a track, rows of "IlluminationChannels".
#include "dataserver/parameters/OleParameterCollection.h"

class COleIlluminationChannels : public TOleParameterCollection<COleIlluminationChannels, IOleIlluminationChannels> {
  YREL_COLLECTION_AUTOMATION(COleIlluminationChannels)

 public:
  explicit COleIlluminationChannels(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  // Names the part of a HardwareAddress that holds an item's index within this collection.
  int AddressSlot() const override { return HardwareAddress::kIlluminationChannel; }
};
