#pragma once
// Display lookup tables of the channels of one image: per channel a 256-entry
// table for 8-bit samples and a 4096-entry table with 8-bit output for 12-bit
// samples, identity ramps until set. Counted (CCountedObject); every operation
// may come from any thread and runs under the object's lock.
#include <mutex>
#include <vector>

#include "dataserver/overlay/CountedObject.h"
#include "platform/base/WinTypes.h"

class CChannelLookupTables : public CCountedObject {
 public:
  CChannelLookupTables() = default;

  // New channels get identity ramps; existing channels keep their tables.
  int SetChannelCount(int n);
  int GetChannelCount() const;
  // The display value of a raw sample; the raw value beyond the channels.
  int MapSample8(int channel, int value) const;
  int MapSample16(int channel, int value) const;
  // Replaces a channel's tables; FALSE for a bad channel or pointer.
  BOOL SetTable8(int channel, const BYTE* table256);
  BOOL SetTable16(int channel, const BYTE* table4096);
  // The 8-bit tables of channels 0-2 as red, green and blue; setting them
  // makes the object a three-channel palette. FALSE on bad pointers.
  BOOL GetRgbPalette(BYTE* red, BYTE* green, BYTE* blue) const;
  BOOL SetRgbPalette(const BYTE* red, const BYTE* green, const BYTE* blue);

 private:
  struct Tables {
    BYTE table8[256];
    BYTE table16[4096];
  };
  static Tables Identity();
  mutable std::mutex m_lock;
  std::vector<Tables> m_channels;
};
