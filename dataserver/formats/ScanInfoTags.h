#pragma once
// The tag dictionary of the scan-information block: for every tag the kind
// of value it carries and the property of the recording's data model, per
// item kind in the order the writer emits them.
#include <cstddef>
#include <cstdint>

enum ScanInfoValueKind : int {
  kScanInfoText = 2,
  kScanInfoInteger = 4,
  kScanInfoBoolean = 6,  // a 32-bit integer: -1 true, 0 false; any non-zero reads as true
  kScanInfoDouble = 5,
  kScanInfoDate = 7,     // a double in automation date form (days since 30 Dec 1899)
};

enum ScanInfoTagFlags : int {
  kScanInfoReadOnly = 1,   // accepted from older blocks, never written
  kScanInfoWriteOnly = 2,  // written, skipped when read
};

struct ScanInfoTag {
  uint32_t tag;
  int kind;
  const char* property;
  int flags = 0;
};

// Level and item start tags; the end of every level is kScanInfoEnd.
namespace scan_info {
constexpr uint32_t kEnd = 0xFFFFFFFFu;
constexpr uint32_t kRecording = 0x10000000u;
constexpr uint32_t kLasers = 0x30000000u, kLaser = 0x50000000u;
constexpr uint32_t kTracks = 0x20000000u, kTrack = 0x40000000u;
constexpr uint32_t kDetectionChannels = 0x60000000u, kDetectionChannel = 0x70000000u;
constexpr uint32_t kBeamSplitters = 0xA0000000u, kBeamSplitter = 0xB0000000u;
constexpr uint32_t kIlluminationChannels = 0x80000000u, kIlluminationChannel = 0x90000000u;
constexpr uint32_t kDataChannels = 0xC0000000u, kDataChannel = 0xD0000000u;
constexpr uint32_t kTimers = 0x11000000u, kTimer = 0x12000000u;
constexpr uint32_t kMarkers = 0x13000000u, kMarker = 0x14000000u;
}  // namespace scan_info

// The item kind a value tag belongs to (its start tag).
uint32_t ScanInfoItemOf(uint32_t tag);
// The tags of one item kind in written order; `count` receives their number.
const ScanInfoTag* ScanInfoTagsOf(uint32_t item, size_t& count);
// The dictionary entry of a tag within an item kind, or null.
const ScanInfoTag* FindScanInfoTag(uint32_t item, uint32_t tag);
