#pragma once
// The colour and lookup tables a paint builds from the channels' display
// colours and lookup tables, all in scratch blocks (ScratchFree after the
// paint); null when a block or a table read fails. A lookup-table set that
// is the identity for every channel counts as none (pass null).
#include "dataserver/overlay/ChannelLookupTables.h"

// 256 (8-bit) or 4096 (12-bit) entries {blue, green, red, 0}.
DWORD* BuildByteColorTable8(COLORREF color, CChannelLookupTables* lut, int channel);
DWORD* BuildByteColorTable12(COLORREF color, CChannelLookupTables* lut, int channel);
// Entries of four words {blue, green, red, 0} on a 12.4 scale.
WORD* BuildWordColorTable8(COLORREF color, CChannelLookupTables* lut, int channel);
WORD* BuildWordColorTable12(COLORREF color, CChannelLookupTables* lut, int channel);
// 256 x {blue, green, red, 0} from a palette set; null without one or for the identity.
BYTE* BuildPaletteTable(CChannelLookupTables* palette);
// Three byte tables (red, green, blue component) for the channels of the
// direct road, in one block: block[0..2] are the tables or null. Null
// tables (and *none set) when the channels need none.
struct DirectTables {
  const BYTE* table[3] = {};
  void* block = nullptr;
  ~DirectTables();
};
// channels: red, green, blue (-1 unused); types per component.
int BuildDirectTables(DirectTables* out, const int channels[3], const int types[3], CChannelLookupTables* lut,
                      int greyMixing);
