/*
 * Lays out little-endian TIFF files by hand in a memory mapping. A caller first gets the mapping
 * for the whole file, then appends directory entries through a cursor it owns, and can fill in
 * value fields later from the positions it is handed. Resolutions go from metres per pixel to
 * pixels per centimetre and then to a 32-bit fraction.
 */
#include "dataserver/formats/TiffTag.h"

#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/ErrorMode.h"

namespace {
constexpr DWORD kMsgInvalidTiffParameter = kCategoryInternal | 3342;
constexpr DWORD kMsgCannotWrite = kCategorySystemResources | 3481;  // "%s\nUnable to write to image file."
constexpr DWORD kMsgDiskFull = kCategorySystemResources | 3419;     // "%s\nOut of disk space."
}  // namespace

uint8_t* CreateTiffFileMapping(CReplacementMapping& file, const char* path, uint64_t size) {
  if (size > 0xFFFFFFFFull) {
    ReportMessage(kMsgInvalidTiffParameter);
    return nullptr;
  }
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  uint8_t* data = file.Create(path, size);
  SetErrorMode(oldMode);
  if (!data) ReportMessage(TiffWriteFailure(path), path);
  return data;
}

uint32_t TiffWriteFailure(const char* path) {
  return path && GetDiskFreeBytes(path) > 0 ? kMsgCannotWrite : kMsgDiskFull;
}

size_t WriteTiffTag(uint8_t* data, size_t& cursor, uint16_t type, uint16_t tag, uint32_t count, uint32_t value) {
  uint8_t* p = data + cursor;
  PutLe(p, tag);
  PutLe(p + 2, type);
  PutLe(p + 4, count);
  PutLe(p + 8, value);
  cursor += 12;
  return cursor - 4;
}

double PixelsPerCentimetre(double pixelMetres) { return pixelMetres > 0 ? 0.01 / pixelMetres : 0.0; }

void TiffRational(double value, uint32_t& numerator, uint32_t& denominator) {
  numerator = 0, denominator = 1;
  if (!(value > 0)) return;
  // The first scale whose product fits in 32 bits wins: 100000 pixels a centimetre is too large
  // times 1000000, but times 1000 it fits and gives 100000000 / 1000.
  for (uint32_t d : {1000000u, 1000u, 1u})
    if (value * d < 4294967295.0) {
      numerator = static_cast<uint32_t>(value * d + 0.5), denominator = d;
      return;
    }
  numerator = 0xFFFFFFFFu;
}
