#pragma once
// The top of a parameter tree for the item and collection tests: a
// re-entrant lock, a scan controller double it may be connected to, and a
// hardware lock whose release sends every held change at once; for the
// channel tests it also plays the track the channels belong to.
#include <mutex>

#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/OleCollectionCommandTarget.h"
#include "scan/testing/FakeOldRastrion.h"

class TreeTop : public COleAndDatabaseCommandTarget {
 public:
  IOldRastrion* GetHardwareInterface(HardwareAddress& address) override {
    if (trackIndex >= 0) address.index[HardwareAddress::kTrack] = trackIndex;
    return rastrion;
  }
  BOOL IsHardwareLocked() override { return hardwareLocked; }
  void Lock() override {
    mutex.lock();
    ++depth;
  }
  void Unlock() override {
    --depth;
    mutex.unlock();
  }
  void ReleaseHardwareLock(COleCollectionCommandTarget& collection) {
    hardwareLocked = FALSE;
    collection.SendAllToHardware();
  }

  IOldRastrion* rastrion = nullptr;
  // When set, the top stands in for the track at that index.
  LONG trackIndex = -1;
  BOOL hardwareLocked = FALSE;
  std::recursive_mutex mutex;
  int depth = 0;
};

// Gives a test the items array, to place null entries as copies may leave them.
template <class Collection>
class Open : public Collection {
 public:
  using Collection::Collection;
  using Collection::m_items;
};
