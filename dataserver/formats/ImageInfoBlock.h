#pragma once
// The 512-byte information block of a native image sub-file, reached through
// the private tag of its first IFD: dimensions, types, voxel sizes, scan kind
// and the offsets of every attribute block (0 = absent). Plain value.
#include <cstdint>

#include "platform/base/WinTypes.h"

struct ImageInfoBlock {
  static constexpr uint32_t kMagic = 0x0400494C;
  static constexpr uint32_t kOlderMagic = 0x0300494C;
  static constexpr int kSize = 512;
  static constexpr uint16_t kTag = 34412;

  uint32_t magic = kMagic;
  int32_t structureSize = kSize;
  int32_t dimensionX = 0, dimensionY = 0, dimensionZ = 0, channelCount = 0, dimensionTime = 0;
  int32_t dataType = 0;
  int32_t thumbnailX = 0, thumbnailY = 0;
  double voxelSize[3] = {0, 0, 0};  // metres
  uint32_t scanType = 0;            // bits 0-15 the scan type, 0x10000 spectral
  uint32_t recordingDataType = 0;
  uint32_t offsetOverlay[5] = {0, 0, 0, 0, 0};  // overlays 1..5
  uint32_t offsetChannelLookupTables = 0;
  uint32_t offsetPaletteLookupTables = 0;
  uint32_t offsetChannelColors = 0;
  double timeInterval = 0;  // seconds
  uint32_t offsetChannelDataTypes = 0;
  uint32_t offsetScanInformation = 0;
  uint32_t offsetTimeStamps = 0;
  uint32_t offsetEventList = 0;
  uint32_t offsetRoiOverlay = 0;
  uint32_t offsetBleachRoiOverlay = 0;
  uint32_t offsetNextImage = 0;  // absolute in the file
  double aspectFactors[4] = {1, 1, 1, 1};
  uint32_t flags = 0;  // bit 0 cropping off, bit 1 reuse off
  uint32_t offsetWavelengthRanges = 0;
  uint32_t offsetChannelFactors = 0;
  double objectiveSphere = 0;
  uint32_t offsetExtraBytes = 0;

  // Byte position of offsetNextImage inside the block.
  static constexpr int kNextImageField = 148;

  void Encode(uint8_t* out) const;  // 512 bytes, unlisted ones zero
  void Decode(const uint8_t* in);   // 512 bytes
};

// Scan kind of the image data store to and from the stored scan type.
uint32_t ScanTypeOfKind(int kind);
int KindOfScanType(uint32_t scanType, int planes, int timePoints);
