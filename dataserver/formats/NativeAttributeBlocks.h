#pragma once
// Save blocks of the attributes a native image file carries beside its
// planes: lookup tables, channel colours and names, vector overlays, time
// stamps and events, each written and read by its object's own block code.
// Each block starts with its total size (the overlay block with a version
// word before it), so a reader can step over it; texts are Windows-1252 in
// the file. Loading checks every length against the block before it reads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"

using ByteBlock = std::vector<uint8_t>;

// Where a block's total size stands: the overlay block keeps it second.
constexpr size_t kOverlaySizeField = 4;

ByteBlock SaveLookupTables(const CChannelLookupTables& tables);
BOOL LoadLookupTables(CChannelLookupTables& tables, const uint8_t* block, size_t length);

ByteBlock SaveColorTable(const CChannelColorTable& table);
BOOL LoadColorTable(CChannelColorTable& table, const uint8_t* block, size_t length);

// The overlay's stored block (CVectorOverlay::SaveToBuffer); empty when the
// overlay has no elements or cannot be stored. Loading replaces the elements,
// their knots scaled by sx and sy.
ByteBlock SaveOverlay(const CVectorOverlay& overlay);
BOOL LoadOverlay(CVectorOverlay& overlay, const uint8_t* block, size_t length, double sx, double sy);

// Empty without stamps (events). Loading keeps every step-th stamp.
ByteBlock SaveTimeStamps(const CRecordingTimeLine& line);
BOOL LoadTimeStamps(CRecordingTimeLine& line, const uint8_t* block, size_t length, int step);
ByteBlock SaveEvents(const CRecordingTimeLine& line);
BOOL LoadEvents(CRecordingTimeLine& line, const uint8_t* block, size_t length);

// Whether the 8-bit tables of channels 0-2 are identity ramps.
bool IsIdentityPalette(CChannelLookupTables& tables);
