/*
 * Binds the shared collection template to markers by supplying the item factory, the row query and
 * the address slot.
 */
#pragma once
// COleMarkers: the markers of a recording, rows of "Markers".
#include "dataserver/parameters/OleParameterCollection.h"

class COleMarkers : public TOleParameterCollection<COleMarkers, IOleMarkers> {
  YREL_COLLECTION_AUTOMATION(COleMarkers)

 public:
  explicit COleMarkers(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  // Names the part of a HardwareAddress that holds a marker's index.
  int AddressSlot() const override { return HardwareAddress::kMarker; }
};
