#pragma once
// COleBeamSplitters: the beam splitters of a track, rows of "BeamSplitters".
#include "dataserver/document/OleCollectionCommandTarget.h"

class COleBeamSplitters : public COleCollectionCommandTarget {
 public:
  explicit COleBeamSplitters(COleAndDatabaseCommandTarget* owner = nullptr) : COleCollectionCommandTarget(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kBeamSplitter; }
};
