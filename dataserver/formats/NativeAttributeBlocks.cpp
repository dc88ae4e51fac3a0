/*
 * Turns attribute objects into byte vectors for the file and back. On saving, the object makes a
 * malloc'd block and gives its size; the bytes are copied into a ByteBlock and the block is freed,
 * so callers own plain vectors. On loading, the object's own reader does the work and the outcome
 * is returned as a BOOL. Region blocks take an extra step: they are tried on a scratch overlay
 * before a recording is changed.
 */
#include "dataserver/formats/NativeAttributeBlocks.h"

#include <cstdlib>
#include <new>

#include "dataserver/parameters/OleRecording.h"
#include "platform/base/AllocationFaults.h"

namespace {
// A malloc'd block as bytes; the block is freed.
ByteBlock Take(void* block, unsigned size) {
  // No block gives an empty vector, whatever the size says.
  if (!block) return {};
  const auto* bytes = static_cast<const uint8_t*>(block);
  ByteBlock copy(bytes, bytes + size);
  std::free(block);
  return copy;
}
}  // namespace

ByteBlock SaveLookupTables(const CChannelLookupTables& tables) {
  unsigned size = 0;
  BYTE* block = tables.Serialize(&size);
  return Take(block, size);
}

BOOL LoadLookupTables(CChannelLookupTables& tables, const uint8_t* block, size_t length) {
  return tables.Deserialize(block, length) ? TRUE : FALSE;
}

ByteBlock SaveColorTable(const CChannelColorTable& table) {
  unsigned size = 0;
  BYTE* block = table.Serialize(&size);
  return Take(block, size);
}

BOOL LoadColorTable(CChannelColorTable& table, const uint8_t* block, size_t length) {
  return table.Deserialize(block, length) ? TRUE : FALSE;
}

// The overlay's own stored block (its defaults, one record per element).
ByteBlock SaveOverlay(const CVectorOverlay& overlay) {
  int size = 0;
  BYTE* block = overlay.SaveToBuffer(size);
  if (!block) return {};
  ByteBlock bytes(block, block + size);
  std::free(block);
  return bytes;
}

BOOL LoadOverlay(CVectorOverlay& overlay, const uint8_t* block, size_t length, double sx, double sy) {
  return overlay.LoadFromBuffer(block, length, sx, sy);
}

ByteBlock SaveTimeStamps(const CRecordingTimeLine& line) {
  // Comes before the block is made, so leaving here would leak nothing.
  yrel::platform::CheckAllocation(kTimeStampsBlockAllocation);
  void* block = nullptr;
  unsigned size = 0;
  line.SerializeTimeStamps(&block, &size);
  // Stamps that give no block did not find the memory for it.
  if (!block && line.GetStampCount() > 0) throw std::bad_alloc();
  return Take(block, size);
}

BOOL LoadTimeStamps(CRecordingTimeLine& line, const uint8_t* block, size_t length, int step) {
  return line.DeserializeTimeStamps(block, length, step) ? TRUE : FALSE;
}

ByteBlock SaveEvents(const CRecordingTimeLine& line) {
  yrel::platform::CheckAllocation(kEventsBlockAllocation);
  void* block = nullptr;
  unsigned size = 0;
  // Success with a null block passes through as an empty result; only a false return is taken as
  // lack of memory.
  if (!line.SerializeEvents(&block, &size)) throw std::bad_alloc();
  return Take(block, size);
}

BOOL LoadEvents(CRecordingTimeLine& line, const uint8_t* block, size_t length) {
  return line.DeserializeEvents(block, length) ? TRUE : FALSE;
}

bool IsIdentityPalette(CChannelLookupTables& tables) {
  BYTE rgb[3][256];
  // Tables that give no palette count as an identity.
  if (!tables.GetRgbPalette(rgb[0], rgb[1], rgb[2])) return true;
  for (const auto& t : rgb)
    for (int v = 0; v < 256; ++v)
      if (t[v] != v) return false;
  return true;
}

ByteBlock SaveRecordingRegions(COleRecording& recording, bool bleach) {
  int size = 0;
  BYTE* block = bleach ? recording.SaveBleachRegionsToBuffer(size) : recording.SaveRoisToBuffer(size);
  // A negative size would turn into a huge unsigned length, so it is taken as 0; Take still frees
  // the block.
  return Take(block, size > 0 ? static_cast<unsigned>(size) : 0u);
}

BOOL IsWholeOverlayBlock(const uint8_t* block, size_t length) {
  if (!block) return FALSE;
  CVectorOverlay* scratch = new CVectorOverlay;
  // The scale is 1.0 because only the outcome matters; the loaded elements are not used.
  const BOOL whole = scratch->LoadFromBuffer(block, length, 1.0, 1.0);
  scratch->DropUse();
  return whole;
}

BOOL LoadRecordingRegions(COleRecording& recording, bool bleach, const uint8_t* block, size_t length, double s) {
  // Refuses a null block too, and parses a good one twice; s then scales both axes alike.
  if (!IsWholeOverlayBlock(block, length)) return FALSE;
  return bleach ? recording.LoadBleachRegionsFromBuffer(block, length, s, s)
                : recording.LoadRoisFromBuffer(block, length, s, s);
}
