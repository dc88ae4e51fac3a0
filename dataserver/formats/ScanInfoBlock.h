#pragma once
// The tagged scan-information block of a native image file: a flat list of
// entries (tag, type, size, data; little-endian, unpadded) whose start and
// end entries nest the recording, its lasers, tracks with their channels,
// timers and markers. Texts are Windows-1252 in the block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dataserver/formats/ScanInfoItem.h"

enum ScanInfoEntryType : uint32_t {
  kScanEntryLevel = 0,
  kScanEntryText = 2,
  kScanEntryInteger = 4,
  kScanEntryDouble = 5,
};

// The block of a recording item, a whole number of 256-byte units with the
// rest zero; empty texts leave no entry.
std::vector<uint8_t> WriteScanInformation(const CScanInfoItem& recording);

// Rebuilds the recording item from a block of `length` bytes, adding the
// items it finds to the collections. A block whose first entry is not the
// recording's start counts as read and changes nothing. False when an entry
// runs past the block; what was read until then stays.
bool ReadScanInformation(const uint8_t* block, size_t length, CScanInfoItem& recording);

// One entry at the cursor, which advances past it. Integers and doubles are
// handed out only when the size fits the type (else 0); false when the head
// or the data does not lie inside the block.
struct ScanInfoEntry {
  uint32_t tag = 0, type = 0, size = 0;
  int32_t integer = 0;
  double number = 0;
  std::string text;  // up to the first zero byte, UTF-8
};
bool ReadScanInfoEntry(const uint8_t* block, size_t length, size_t& cursor, ScanInfoEntry& entry);
