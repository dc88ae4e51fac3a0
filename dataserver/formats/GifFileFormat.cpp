/*
 * Writes a bitmap as a GIF with one interlaced image, and paints the images of a GIF file into one
 * bitmap. Writing reduces 24 bits to 8, reorders the rows and builds the whole file in memory
 * before anything goes to disk. Reading loads the whole file and walks its blocks with a single
 * position, checked against the size before bytes are used; the images share one screen-sized
 * bitmap and its colour table. A coder's result other than 1 is passed on as it is.
 */
#include "dataserver/formats/GifFileFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/GifLzwDecoder.h"
#include "dataserver/formats/GifLzwEncoder.h"
#include "dataserver/formats/NativeFileSink.h"
#include "dataserver/formats/PackedDib.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

namespace {

// Files larger than this are not GIF pictures the system reads.
constexpr uint64_t kMaxGifBytes = 0x40000000u;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The size limit also keeps the length within the DWORD of a single ReadFile. An empty file
// succeeds with no bytes, and HasSignature then refuses it.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
  if (!fileName) return false;
  HANDLE file =
      CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= kMaxGifBytes;
  if (ok) {
    try {
      bytes.resize(static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  DWORD got = 0;
  if (ok && !bytes.empty()) ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
  CloseHandle(file);
  return ok;
}

// The 13 bytes are the signature and the screen's description, so after a true result indexes up
// to 12 may be read.
bool HasSignature(const std::vector<uint8_t>& f) {
  return f.size() >= 13 && (std::memcmp(f.data(), "GIF87a", 6) == 0 || std::memcmp(f.data(), "GIF89a", 6) == 0);
}

}  // namespace

// Turns the k-th stored row into its row in the picture by taking off the size of each pass in
// turn; k must be below rows. For 10 rows the passes hold 2, 1, 2 and 5 rows, in the order 0 8, 4,
// 2 6, 1 3 5 7 9.
uint32_t CGifFileFormat::InterlacedRow(uint32_t k, uint32_t rows) {
  const uint32_t pass1 = (rows + 7) / 8, pass2 = (rows + 3) / 8, pass3 = (rows + 1) / 4;
  if (k < pass1) return k * 8;
  k -= pass1;
  if (k < pass2) return 4 + k * 8;
  k -= pass2;
  if (k < pass3) return 2 + k * 4;
  k -= pass3;
  return 1 + k * 2;
}

bool CGifFileFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.gif"); }

bool CGifFileFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  if (value != eExportGif) return false;
  out.Assign(GetName());
  return true;
}

int CGifFileFormat::WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  if (!fileName || !dib) return 0;
  const BITMAPINFOHEADER* h = DibHeader(dib);
  if (h->biSize != 40 || h->biCompression != 0 || h->biWidth <= 0 || h->biHeight <= 0 || h->biWidth > 0xFFFF ||
      h->biHeight > 0xFFFF)
    return 0;
  // Declared outside the branch because dib and h point into it for the rest of the call.
  DibPtr reduced;
  if (h->biBitCount == 24) {
    DibPtr copy = CopyDib(dib);  // the reduction diffuses its errors into its input
    if (!copy || !(reduced = ReduceTo8Bit(copy.get()))) return 0;
    dib = reduced.get();
    h = DibHeader(dib);
  } else if (h->biBitCount != 8) {
    return 0;
  }
  const uint32_t width = static_cast<uint32_t>(h->biWidth), height = static_cast<uint32_t>(h->biHeight);
  std::vector<uint8_t> out;
  std::vector<uint8_t> indexes;
  try {
    out.reserve(800 + static_cast<size_t>(width) * height / 2);
    indexes.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  out.insert(out.end(), {'G', 'I', 'F', '8', '7', 'a'});
  Put16(out, width);
  Put16(out, height);
  out.insert(out.end(), {0xF7, 0, 0});
  const size_t colors = GetDibColorCount(dib);
  const RGBQUAD* table = GetDibColors(dib);
  // The size bits of 0xF7 promise 256 entries, so a shorter table is filled up with black.
  for (size_t k = 0; k < 256; ++k) {
    const RGBQUAD q = k < colors ? table[k] : RGBQUAD{};
    out.insert(out.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
  }
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out.push_back(0x47);
  uint64_t stride = 0;
  DibRowStride(width, 8, stride);
  const BYTE* bits = GetDibBits(dib);
  // The bitmap's rows lie bottom-up and padded to four bytes; the encoder gets them tight and in
  // interlaced order, as the 0x40 bit of 0x47 declares. In a picture of 10 rows, row 0 comes from
  // bitmap row 9.
  for (uint32_t k = 0; k < height; ++k)
    std::memcpy(&indexes[static_cast<size_t>(k) * width], bits + (height - 1 - InterlacedRow(k, height)) * stride, width);
  CGifLzwEncoder encoder;
  const int result = encoder.Encode(indexes.data(), width, height, out, progress);
  if (result != 1) return result;
  out.push_back(0x3B);
  // Reached only with the complete file in memory, so a stop or failure while encoding touches
  // nothing on disk.
  CNativeFileSink sink;
  if (!sink.Create(fileName) || !sink.WriteAt(0, out.data(), out.size())) return 0;
  return sink.Commit() ? 1 : 0;
}

int CGifFileFormat::ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                               CWorkerThread* stopSource) {
  dib.reset();
  std::vector<uint8_t> f;
  if (!ReadWholeFile(fileName, f) || !HasSignature(f)) return 0;
  const uint32_t screenWidth = Get16(&f[6]), screenHeight = Get16(&f[8]);
  const int flags = f[10];
  // The depth follows the size bits even when no global table is present.
  const int depth = DepthOfTableSize(flags & 7);
  const DWORD entries = 1u << depth;
  if (!IsHoldableDibSize(screenWidth, screenHeight)) return 0;
  // The screen is made at the first image: a file that holds none gives no
  // picture, however large a screen it declares.
  RGBQUAD global[256];
  // A grey ramp stands wherever the file gives no colour: a table of 8 colours in a 4-bit picture
  // leaves entries 8 to 15 grey.
  for (DWORD k = 0; k < entries; ++k)
    global[k] = RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
  size_t at = 13;
  DWORD important = 0;
  if (flags & 0x80) {
    const size_t n = size_t{2} << (flags & 7);
    if (at + 3 * n > f.size()) return 0;
    for (size_t k = 0; k < n && k < entries; ++k) {
      global[k].rgbRed = f[at + 3 * k];
      global[k].rgbGreen = f[at + 3 * k + 1];
      global[k].rgbBlue = f[at + 3 * k + 2];
    }
    important = static_cast<DWORD>(n);
    at += 3 * n;
  }
  uint64_t stride = 0;
  DibRowStride(screenWidth, depth, stride);
  DibPtr out;
  RGBQUAD* table = nullptr;
  BYTE* bits = nullptr;
  const uint8_t mask = static_cast<uint8_t>(entries - 1);
  CGifLzwDecoder decoder;
  std::vector<uint8_t> indexes;
  // Only the 0x3B byte leads on to a picture; running out of bytes fails even after images were
  // painted. dib stays empty until the end, so no partial picture gets out.
  for (;;) {
    if (at >= f.size()) return 0;
    const uint8_t introducer = f[at++];
    if (introducer == 0x00) continue;
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      if (at >= f.size()) return 0;
      ++at;  // label
      // Extension data is passed over by its block lengths until a zero length, so transparency
      // and delays have no effect.
      for (;;) {
        if (at >= f.size()) return 0;
        const size_t n = f[at++];
        if (n == 0) break;
        if (at + n > f.size()) return 0;
        at += n;
      }
      continue;
    }
    if (introducer != 0x2C) return 0;
    if (at + 9 > f.size()) return 0;
    if (!out) {
      out = AllocateDib(static_cast<LONG>(screenWidth), static_cast<LONG>(screenHeight), depth, entries);
      if (!out) return 0;
      table = GetDibColors(out.get());
      std::copy(global, global + entries, table);
      bits = GetDibBits(out.get());
    }
    uint32_t left = Get16(&f[at]), top = Get16(&f[at + 2]);
    const uint32_t width = Get16(&f[at + 4]), height = Get16(&f[at + 6]);
    const int imageFlags = f[at + 8];
    at += 9;
    if (imageFlags & 0x80) {
      const size_t n = size_t{2} << (imageFlags & 7);
      // The table has room for entries colours, hence the first test. It serves the whole picture,
      // so a local table also applies to pixels painted earlier.
      if (n > entries || at + 3 * n > f.size()) return 0;
      for (size_t k = 0; k < n; ++k) {
        table[k].rgbRed = f[at + 3 * k];
        table[k].rgbGreen = f[at + 3 * k + 1];
        table[k].rgbBlue = f[at + 3 * k + 2];
      }
      important = static_cast<DWORD>(n);
      at += 3 * n;
    } else if (important == 0) {
      return 0;
    }
    size_t used = 0;
    const int decoded = decoder.Decode(f.data() + at, f.size() - at, static_cast<size_t>(width) * height, indexes,
                                       used, progress, stopSource);
    if (decoded != 1) return decoded;
    // used is what the decoder consumed, which puts the position on the next block.
    at += used;
    if (depth == 1) left &= ~7u;
    if (depth == 4) left &= ~1u;
    // Only an image that reaches past an edge it starts beyond is off the
    // screen; an empty one on the edge paints nothing.
    if ((top + height > screenHeight && top >= screenHeight) || (left + width > screenWidth && left >= screenWidth))
      return 0;
    // The test above has refused an overhanging image that starts beyond an edge, so these
    // differences stay positive: screen width 100, left 90 and width 20 give 10 columns.
    const uint32_t rows = top + height > screenHeight ? screenHeight - top : height;
    const uint32_t columns = left + width > screenWidth ? screenWidth - left : width;
    const bool interlaced = (imageFlags & 0x40) != 0;
    for (uint32_t k = 0; k < height; ++k) {
      const uint32_t y = interlaced ? InterlacedRow(k, height) : k;
      // Skipped rather than ended here, since interlaced rows do not come in rising order.
      if (y >= rows) continue;
      const size_t from = static_cast<size_t>(k) * width;
      if (from >= indexes.size()) break;  // the data ended early: the rest stays as it was
      BYTE* row = bits + (screenHeight - top - 1 - y) * stride;
      const uint32_t count = static_cast<uint32_t>(std::min<size_t>(columns, indexes.size() - from));
      for (uint32_t x = 0; x < count; ++x) {
        // The mask keeps the index below entries, so it fits a 4-bit or 1-bit cell and names an
        // existing colour.
        const uint8_t v = indexes[from + x] & mask;
        const uint32_t px = left + x;
        if (depth == 8) {
          row[px] = v;
        } else if (depth == 4) {
          // Even pixels sit in the high half of a byte: px 5 is the low half of byte 2. The other
          // half is kept.
          BYTE& cell = row[px / 2];
          cell = (px & 1) ? static_cast<BYTE>((cell & 0xF0) | v) : static_cast<BYTE>((cell & 0x0F) | (v << 4));
        } else {
          const BYTE bit = static_cast<BYTE>(0x80 >> (px & 7));
          row[px / 8] = v ? static_cast<BYTE>(row[px / 8] | bit) : static_cast<BYTE>(row[px / 8] & ~bit);
        }
      }
    }
  }
  if (!out) return 0;
  DibHeader(out.get())->biClrImportant = important < entries ? important : entries;
  dib = std::move(out);
  return 1;
}

// Reads just the first 13 bytes and reports the screen's size, with the same size check and depth
// rule as ReadBitmap. The blocks behind them are not looked at, so ReadBitmap may still refuse the
// file.
bool CGifFileFormat::GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) {
  if (!fileName) return false;
  HANDLE file =
      CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  std::vector<uint8_t> head(13);
  DWORD got = 0;
  const bool read = ReadFile(file, head.data(), 13, &got, nullptr) && got == 13;
  CloseHandle(file);
  if (!read || !HasSignature(head) || !IsHoldableDibSize(Get16(&head[6]), Get16(&head[8]))) return false;
  if (width) *width = Get16(&head[6]);
  if (height) *height = Get16(&head[8]);
  if (bitsPerPixel) *bitsPerPixel = DepthOfTableSize(head[10] & 7);
  return true;
}
