/*
 * Ties markers to the generic collection class, which gets its items, its row query and its
 * hardware address slot from the three overrides.
 */
#pragma once
// COleMarkers: the markers of a recording, rows of "Markers".
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleMarkers : public COleCollectionCommandTarget {
 public:
  explicit COleMarkers(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kMarker; }
};
