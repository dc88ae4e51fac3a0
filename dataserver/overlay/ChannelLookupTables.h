#pragma once
// Display lookup tables of the channels of one image. Each channel keeps one
// 12-bit master table (4096 entries, 12-bit display values) from which its
// 8-bit tables are derived: a 256-entry table for 8-bit samples and a
// 4096-entry table with 8-bit output for 12-bit samples. Identity ramps until
// set. Counted (CCountedObject); every operation may come from any thread
// and runs under the object's lock.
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
  // Both 8-bit tables of the channel (or of every channel, -1) are ramps.
  BOOL IsIdentity(int channel) const;
  // Copies of a channel's tables, growing the set to the channel when needed:
  // 256 bytes, 4096 bytes (12-bit samples to 8-bit values), 4096 words
  // (12-bit samples to 12-bit values). Mode 0. 1, or 0 after reporting
  // "Invalid parameter for lookup table." (null output or negative channel)
  // or "System is low on memory.".
  int GetTable8(int channel, BYTE* out, int mode);
  int GetTable12To8(int channel, BYTE* out, int mode);
  int GetTable16(int channel, WORD* out, int mode);
  // The colour a channel's display values are shown in (white until set);
  // setting grows the set to the channel, FALSE for a negative channel or
  // when memory runs out. Getting gives 0 beyond the channels.
  BOOL SetChannelColor(int channel, COLORREF color);
  COLORREF GetChannelColor(int channel) const;
  // A TIFF colour map (256 16-bit entries per colour) as a three-channel
  // set: the high bytes when any entry has one, else the low bytes.
  BOOL SetFromColorMap(const WORD* red, const WORD* green, const WORD* blue);
  // The 8-bit tables of channels 0-2 as a colour map, each value times 257.
  BOOL FillColorMap(WORD* red, WORD* green, WORD* blue);
  // The 8-bit tables of channels 0-2 as red, green and blue; setting them
  // makes the object a three-channel palette. FALSE on bad pointers.
  BOOL GetRgbPalette(BYTE* red, BYTE* green, BYTE* blue) const;
  BOOL SetRgbPalette(const BYTE* red, const BYTE* green, const BYTE* blue);

 private:
  struct Tables {
    WORD master[4096];  // 12-bit display values
    BYTE table8[256];
    BYTE table16[4096];
    COLORREF color = 0xFFFFFF;
    // Rebuilds the 8-bit tables from the master.
    void Derive();
  };
  static Tables Identity();
  static WORD Widen(BYTE value) { return static_cast<WORD>(value * 4095 / 255); }
  // Grows the set to hold the channel; false when memory runs out.
  bool Reach(int channel);
  int CopyOut(int channel, void* out, int which);
  mutable std::mutex m_lock;
  std::vector<Tables> m_channels;
};
