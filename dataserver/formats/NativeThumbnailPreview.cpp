/*
 * Opens the file, reads its first directory, works out which stored plane was asked for and copies
 * that plane's thumbnail strips into a new DIB. Failures are reported and give null, while a
 * cancel or an image kind without a thumbnail gives null with no message. The cancel event is
 * polled before the file is opened, before the pixels are read and between rows of three-sample
 * thumbnails.
 */
#include "dataserver/formats/NativeThumbnailPreview.h"

#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/NativeDirectory.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "platform/base/WaitableObject.h"

namespace {

constexpr DWORD kUnableToReadThumbnail = 0x13000D8Cu;  // "Unable to read thumbnail. File: %s"

bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Out-of-range indexes: beyond the end gives 0, negative gives the middle.
int Limited(int index, int count) {
  // With a count of 9, index -1 gives 4 and index 12 gives 0.
  if (index < 0) return count / 2;
  return index >= count ? 0 : index;
}

}  // namespace

DibPtr CNativeThumbnailPreview::ReadPreview(const char* path, int timePoint, int section, const RECT&,
                                            HANDLE cancelEvent, bool silent) {
  using namespace native_messages;
  if (Signalled(cancelEvent)) return nullptr;
  // Combined with every message code below, so a silent call still goes through the same reporting
  // path.
  const DWORD quiet = silent ? kSilent : 0;
  try {
    CNativeFileSource file;
    NativeDirectory dir;
    if (!path || !file.Open(path)) {
      ReportMessage(kCannotOpen | quiet, path ? path : "");
      ReportMessage(kUnableToReadThumbnail | quiet, path ? path : "");
      return nullptr;
    }
    if (!dir.Read(file, 0)) {
      ReportMessage(kNotValidFile | quiet, path);
      ReportMessage(kUnableToReadThumbnail | quiet, path);
      return nullptr;
    }
    const ImageInfoBlock& b = dir.info;
    const uint32_t scan = b.scanType & 0xFFFF;
    const bool single = b.dimensionY == 1 && b.dimensionZ == 1 && b.dimensionTime == 1;
    if (scan == 5 || ((scan == 2 || scan == 7) && single)) return nullptr;

    // Planes are stored with sections fastest: time 2, section 3 of 10 sections is plane 23.
    // Without Y lines, a plane already spans all sections, so the time point alone selects it. An
    // image with neither stays at plane 0.
    int stored = 0;
    if (b.dimensionY >= 2)
      stored = Limited(timePoint, b.dimensionTime) * b.dimensionZ + Limited(section, b.dimensionZ);
    else if (b.dimensionZ >= 2)
      stored = Limited(timePoint, b.dimensionTime);
    if (Signalled(cancelEvent)) return nullptr;

    const int tx = b.thumbnailX, ty = b.thumbnailY, samples = dir.thumbSamples;
    auto unreadable = [&]() -> DibPtr {
      ReportMessage(kUnableToReadThumbnail | quiet, path);
      return nullptr;
    };
    // Checked before the index is used on thumbOffsets and before the sizes reach the DIB and the
    // strip reads.
    if (stored < 0 || static_cast<size_t>(stored) >= dir.thumbOffsets.size() || tx <= 0 || ty <= 0 ||
        (samples != 1 && samples != 3))
      return unreadable();
    DibPtr dib = AllocateDib(tx, ty, samples == 1 ? 8 : 24, samples == 1 ? 256 : 0);
    if (!dib) {
      ReportMessage(kLowOnMemory | quiet);
      return nullptr;
    }
    if (samples == 1) {
      RGBQUAD* table = GetDibColors(dib.get());
      std::vector<uint8_t> map;
      // A zero position means the file has no colour map; the vector then stays empty and the loop
      // builds a grey ramp.
      if (dir.colorMap && !file.ReadBlock(dir.colorMap, 1536, map)) return unreadable();
      for (int i = 0; i < 256; ++i) {
        // The map is three tables of 256 two-byte entries, red, green, then blue, and the first
        // byte of each entry is used. Entry 10 takes red from 20, green from 532 and blue from
        // 1044; RGBQUAD lists blue first.
        const BYTE grey = static_cast<BYTE>(i);
        table[i] = map.empty() ? RGBQUAD{grey, grey, grey, 0}
                               : RGBQUAD{map[1024 + 2 * i], map[512 + 2 * i], map[2 * i], 0};
      }
    }
    uint8_t offsets[12];
    // thumbOffsets leads to a list of 4-byte strip offsets, one per sample, not to the pixels. The
    // strip offsets in that list are relative to dir.base.
    if (!file.Read(dir.thumbOffsets[stored], offsets, 4u * samples)) return unreadable();
    const size_t planeBytes = static_cast<size_t>(tx) * ty;
    std::vector<std::vector<uint8_t>> strips(samples);
    for (int k = 0; k < samples; ++k)
      if (!file.ReadBlock(dir.base + GetLe<uint32_t>(offsets + 4 * k), planeBytes, strips[k])) return unreadable();
    // Two-channel thumbnails repeat the second strip for the third.
    const bool noBlue = samples == 3 && GetLe<uint32_t>(offsets + 4) == GetLe<uint32_t>(offsets + 8);
    uint64_t stride = 0;
    DibRowStride(tx, samples == 1 ? 8 : 24, stride);
    BYTE* bits = GetDibBits(dib.get());
    for (int y = 0; y < ty; ++y) {
      // DIB rows run bottom up while the strips run top down, so strip row 0 lands in the last DIB
      // row. The stride includes the row padding, which the strips do not have.
      BYTE* row = bits + static_cast<size_t>(ty - 1 - y) * stride;
      const size_t at = static_cast<size_t>(y) * tx;
      if (samples == 1) {
        std::memcpy(row, strips[0].data() + at, static_cast<size_t>(tx));
        continue;
      }
      for (int x = 0; x < tx; ++x) {
        row[3 * x] = noBlue ? 0 : strips[2][at + x];
        row[3 * x + 1] = strips[1][at + x];
        row[3 * x + 2] = strips[0][at + x];
      }
      if (Signalled(cancelEvent)) return nullptr;
    }
    return dib;
  } catch (const std::exception&) {
    // Vector allocations can throw; the exception ends here as a message and a null result.
    ReportMessage(kUnableToReadThumbnail | quiet, path ? path : "");
    return nullptr;
  }
}
