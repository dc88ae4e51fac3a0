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

class COleRecording;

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

// Whether an overlay would take the block whole (tried on a scratch overlay).
BOOL IsWholeOverlayBlock(const uint8_t* block, size_t length);
// The region (or bleach-region) overlay of a recording as stored; empty when
// it has no elements. A damaged block is refused before the recording's
// overlay is touched.
ByteBlock SaveRecordingRegions(COleRecording& recording, bool bleach);
BOOL LoadRecordingRegions(COleRecording& recording, bool bleach, const uint8_t* block, size_t length, double s);

// Empty without stamps (events); std::bad_alloc when the block cannot be
// made. Loading keeps every step-th stamp.
ByteBlock SaveTimeStamps(const CRecordingTimeLine& line);
BOOL LoadTimeStamps(CRecordingTimeLine& line, const uint8_t* block, size_t length, int step);
ByteBlock SaveEvents(const CRecordingTimeLine& line);
BOOL LoadEvents(CRecordingTimeLine& line, const uint8_t* block, size_t length);
// Fault places of the two blocks (AllocationFaults.h).
inline constexpr const char* kTimeStampsBlockAllocation = "native time stamps block";
inline constexpr const char* kEventsBlockAllocation = "native events block";

// Whether the 8-bit tables of channels 0-2 are identity ramps.
bool IsIdentityPalette(CChannelLookupTables& tables);
