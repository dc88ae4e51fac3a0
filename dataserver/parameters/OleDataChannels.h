#pragma once
// COleDataChannels: the data channels of a track, rows of "DataChannels" (of the recording before version 1.4).
#include "dataserver/parameters/OleParameterCollection.h"

class COleDataChannels : public TOleParameterCollection<COleDataChannels, IOleDataChannels> {
  YREL_COLLECTION_AUTOMATION(COleDataChannels)

 public:
  explicit COleDataChannels(COleAndDatabaseCommandTarget* owner = nullptr) : TOleParameterCollection(owner) {}
  COleAndDatabaseCommandTarget* CreateItem() override;
  BOOL FormatSelect(CSafeString& sql, long version, long parentId) override;

 protected:
  int AddressSlot() const override { return HardwareAddress::kDataChannel; }
};
