#pragma once
// The indices that name one record in the scan controller's parameter set.
// An item starts with every index -1 (none); each collection on the way up
// to the recording writes the item's position into its own slot.

struct HardwareAddress {
  enum Slot { kTrack, kIlluminationChannel, kDetectionChannel, kDataChannel, kBeamSplitter, kLaser, kMarker, kTimer,
              kSlotCount };
  LONG index[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

  LONG operator[](Slot slot) const { return index[slot]; }
};
