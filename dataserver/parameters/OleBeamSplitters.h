/*
 * Declares a track's list of beam splitters, adding to the shared collection code only the item
 * type, the query and the address slot.
 */
#pragma once
// COleBeamSplitters: the beam splitters of a track, rows of "BeamSplitters".
#include "dataserver/parameters/OleParameterCollection.h"

class COleBeamSplitters : public TOleParameterCollection<COleBeamSplitters, IOleBeamSplitters> {
  YREL_COLLECTION_AUTOMATION(COleBeamSplitters)

 public:
  explicit COleBeamSplitters(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  // The base writes an item's position here, which becomes the index in the set, get and delete
  // calls.
  int AddressSlot() const override { return HardwareAddress::kBeamSplitter; }
};
