/*
 * Translates the information block between its in-memory struct and its 512 stored bytes, and maps
 * the stored scan type to and from the store's scan kind. Encode and Decode walk the same
 * hand-written byte positions, so a position changed in one must change in the other. The two scan
 * functions share one table but are not exact inverses, since type 3 also depends on the image's
 * planes and time points.
 */
#include "dataserver/formats/ImageInfoBlock.h"

#include <cstring>

#include "dataserver/formats/ByteOrder.h"

namespace {

// Field positions; the overlays stand apart, 1 at 96 and 4, 3, 2, 5 from 184.
constexpr int kOverlayField[5] = {96, 192, 188, 184, 196};

}  // namespace

// Bytes 64 to 87 and 128 to 131 belong to no field, so the initial clearing is what defines them.
// Decode skips them too, so a block that is decoded and encoded again loses whatever they held.
void ImageInfoBlock::Encode(uint8_t* o) const {
  std::memset(o, 0, kSize);
  PutLe(o + 0, magic);
  PutLe(o + 4, structureSize);
  PutLe(o + 8, dimensionX);
  PutLe(o + 12, dimensionY);
  PutLe(o + 16, dimensionZ);
  PutLe(o + 20, channelCount);
  PutLe(o + 24, dimensionTime);
  PutLe(o + 28, dataType);
  PutLe(o + 32, thumbnailX);
  PutLe(o + 36, thumbnailY);
  for (int i = 0; i < 3; ++i) PutLe(o + 40 + 8 * i, voxelSize[i]);
  PutLe(o + 88, scanType);
  PutLe(o + 92, recordingDataType);
  // Overlay 2, at index 1, goes to byte 192 and overlay 4 to byte 184; a plain running offset
  // would swap them.
  for (int i = 0; i < 5; ++i) PutLe(o + kOverlayField[i], offsetOverlay[i]);
  PutLe(o + 100, offsetChannelLookupTables);
  PutLe(o + 104, offsetPaletteLookupTables);
  PutLe(o + 108, offsetChannelColors);
  PutLe(o + 112, timeInterval);
  PutLe(o + 120, offsetChannelDataTypes);
  PutLe(o + 124, offsetScanInformation);
  PutLe(o + 132, offsetTimeStamps);
  PutLe(o + 136, offsetEventList);
  PutLe(o + 140, offsetRoiOverlay);
  PutLe(o + 144, offsetBleachRoiOverlay);
  PutLe(o + kNextImageField, offsetNextImage);
  for (int i = 0; i < 4; ++i) PutLe(o + 152 + 8 * i, aspectFactors[i]);
  PutLe(o + 200, flags);
  PutLe(o + 204, offsetWavelengthRanges);
  PutLe(o + 208, offsetChannelFactors);
  PutLe(o + 212, objectiveSphere);
  PutLe(o + 220, offsetExtraBytes);
}

// Copies magic and structureSize as they come, without comparing them with the struct's constants.
void ImageInfoBlock::Decode(const uint8_t* in) {
  magic = GetLe<uint32_t>(in + 0);
  structureSize = GetLe<int32_t>(in + 4);
  dimensionX = GetLe<int32_t>(in + 8);
  dimensionY = GetLe<int32_t>(in + 12);
  dimensionZ = GetLe<int32_t>(in + 16);
  channelCount = GetLe<int32_t>(in + 20);
  dimensionTime = GetLe<int32_t>(in + 24);
  dataType = GetLe<int32_t>(in + 28);
  thumbnailX = GetLe<int32_t>(in + 32);
  thumbnailY = GetLe<int32_t>(in + 36);
  for (int i = 0; i < 3; ++i) voxelSize[i] = GetLe<double>(in + 40 + 8 * i);
  scanType = GetLe<uint32_t>(in + 88);
  recordingDataType = GetLe<uint32_t>(in + 92);
  for (int i = 0; i < 5; ++i) offsetOverlay[i] = GetLe<uint32_t>(in + kOverlayField[i]);
  offsetChannelLookupTables = GetLe<uint32_t>(in + 100);
  offsetPaletteLookupTables = GetLe<uint32_t>(in + 104);
  offsetChannelColors = GetLe<uint32_t>(in + 108);
  timeInterval = GetLe<double>(in + 112);
  offsetChannelDataTypes = GetLe<uint32_t>(in + 120);
  offsetScanInformation = GetLe<uint32_t>(in + 124);
  offsetTimeStamps = GetLe<uint32_t>(in + 132);
  offsetEventList = GetLe<uint32_t>(in + 136);
  offsetRoiOverlay = GetLe<uint32_t>(in + 140);
  offsetBleachRoiOverlay = GetLe<uint32_t>(in + 144);
  offsetNextImage = GetLe<uint32_t>(in + kNextImageField);
  for (int i = 0; i < 4; ++i) aspectFactors[i] = GetLe<double>(in + 152 + 8 * i);
  flags = GetLe<uint32_t>(in + 200);
  offsetWavelengthRanges = GetLe<uint32_t>(in + 204);
  offsetChannelFactors = GetLe<uint32_t>(in + 208);
  objectiveSphere = GetLe<double>(in + 212);
  offsetExtraBytes = GetLe<uint32_t>(in + 220);
}

namespace {

// Store scan kind -> stored scan type; the reverse reads this table backwards.
constexpr int kKindOfType[] = {0, 1, 2, 4, 5, 7, 6, 8, 9, 10, 3};

}  // namespace

// The table's index is the stored type and its entry the kind, so this is a linear search: kind 7
// is found at index 5. A kind that is not in the table gives type 0.
uint32_t ScanTypeOfKind(int kind) {
  for (uint32_t t = 0; t < sizeof kKindOfType / sizeof kKindOfType[0]; ++t)
    if (kKindOfType[t] == kind) return t;
  return 0;
}

int KindOfScanType(uint32_t scanType, int planes, int timePoints) {
  const uint32_t type = scanType & 0xFFFF;
  if (type >= sizeof kKindOfType / sizeof kKindOfType[0]) return 0;
  // Type 3 bypasses its table entry: one plane gives kind 4, several planes give 6 with several
  // time points and otherwise 0.
  if (type == 3) return planes < 2 ? 4 : (timePoints > 1 ? 6 : 0);
  return kKindOfType[type];
}
