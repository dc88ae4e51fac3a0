/*
 * Reads and writes BMP files as packed bitmaps: a 40-byte header, the colour table and then the
 * pixels in one block. ReadBmpFile loads the whole file, rewrites the older 12-byte header into
 * the 40-byte form and then either keeps run-length pixels coded through CodedBitmap or copies
 * plain rows into a new bitmap. ReadBmpInfo looks at the headers alone, and WriteBmpFile sends a
 * packed bitmap out through a file sink. Reading and writing go in chunks, between which a stop is
 * noticed and progress counted in pixels; they return 1 for success, 0 for failure and -1 for a
 * stop.
 */
#include "dataserver/formats/BmpFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/NativeFileSink.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/gdi/BitmapFile.h"

namespace {

// The extra 65536 bytes leave room for what precedes the pixels, so a picture at the image limit
// is not refused for its headers and colour table.
constexpr uint64_t kMaxFileBytes = kMaxDibImageBytes + 0x10000;

// Filled by memcpy straight from the file, so the order and widths of the fields must match the 12
// bytes stored there. The size field tells this header from the longer ones.
struct BitmapCoreHeader {
  DWORD size;
  WORD width;
  WORD height;
  WORD planes;
  WORD bits;
};

// Ties the open file to a scope, so every early return in the readers closes it.
class FileHandle {
 public:
  explicit FileHandle(const char* name)
      : m_file(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr)) {}
  ~FileHandle() {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  }
  HANDLE get() const { return m_file; }
  bool ok() const { return m_file != INVALID_HANDLE_VALUE && m_file != nullptr; }
  bool Read(void* data, DWORD length) {
    DWORD got = 0;
    // A read that succeeds but delivers fewer bytes than asked counts as a failure.
    return ReadFile(m_file, data, length, &got, nullptr) && got == length;
  }

 private:
  HANDLE m_file;
};

bool Stopped(CWorkerThread* stopSource) { return stopSource && stopSource->WaitForStopRequest(0); }

// The older header's file image turned into one with a 40-byte header and
// 4-byte colour entries; false when the bytes are too short for it.
bool WidenCoreHeader(std::vector<BYTE>& file) {
  if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BitmapCoreHeader)) return false;
  BITMAPFILEHEADER fh;
  BitmapCoreHeader core;
  std::memcpy(&fh, file.data(), sizeof fh);
  std::memcpy(&core, file.data() + sizeof fh, sizeof core);
  if (core.bits == 0 || core.bits > 32) return false;
  const size_t colors = core.bits <= 8 ? size_t{1} << core.bits : 0;
  const size_t tableAt = sizeof fh + sizeof core;
  // The pixel offset has to lie behind the 3-byte table and within the file; the copy of the
  // pixels below depends on both.
  if (file.size() < tableAt + 3 * colors || fh.bfOffBits < tableAt + 3 * colors || fh.bfOffBits > file.size())
    return false;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = core.width;
  h.biHeight = core.height;
  h.biPlanes = core.planes;
  h.biBitCount = core.bits;
  h.biXPelsPerMeter = kDibPixelsPerMetre;
  h.biYPelsPerMeter = kDibPixelsPerMetre;
  // An 8-bit file grows from 14 + 12 + 768 = 794 bytes ahead of the pixels to 14 + 40 + 1024 =
  // 1078. The vector starts zeroed, which supplies the fourth byte of each colour.
  std::vector<BYTE> wide(sizeof fh + sizeof h + 4 * colors);
  for (size_t k = 0; k < colors; ++k) {
    BYTE* q = wide.data() + sizeof fh + sizeof h + 4 * k;
    std::memcpy(q, file.data() + tableAt + 3 * k, 3);
  }
  // Uses the old pixel offset, so it must come before bfOffBits is replaced. Any gap between the
  // old table and the pixels is dropped.
  wide.insert(wide.end(), file.begin() + fh.bfOffBits, file.end());
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof h + 4 * colors);
  std::memcpy(wide.data(), &fh, sizeof fh);
  std::memcpy(wide.data() + sizeof fh, &h, sizeof h);
  // The caller's bytes change only here, so a false return leaves them as they were.
  file.swap(wide);
  return true;
}

// A file of run-length pixels (8-bit rows coded 1, 4-bit rows coded 2) as a
// packed bitmap that keeps them coded: the header, its colour table and the
// coded bytes from the pixel offset on, the header's image size of them (to
// the end of the file when the field is 0). The image-size field gives the
// bytes kept. Null for a header or table that does not fit the file, a
// picture the program cannot hold, or an image size the file does not have.
DibPtr CodedBitmap(const std::vector<BYTE>& bytes) {
  const size_t infoAt = sizeof(BITMAPFILEHEADER);
  if (bytes.size() < infoAt + sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER h;
  std::memcpy(&fh, bytes.data(), sizeof fh);
  std::memcpy(&h, bytes.data() + infoAt, sizeof h);
  // The length test above keeps the subtraction from wrapping below zero.
  if (h.biSize < sizeof h || h.biSize > bytes.size() - infoAt || !IsHoldableDibSize(h.biWidth, h.biHeight))
    return nullptr;
  // The caller passes on only 8-bit and 4-bit pictures, so this is 256 or 16.
  const size_t full = size_t{1} << h.biBitCount;
  if (h.biClrUsed > full) return nullptr;
  const size_t colors = h.biClrUsed ? h.biClrUsed : full;
  const size_t table = h.biSize + colors * sizeof(RGBQUAD);
  // For 8 bits with biClrUsed 0 the table ends at 40 + 1024 = 1064, so the pixels may start at
  // byte 1078 at the earliest. Requiring the offset to be below the file size also means at least
  // one coded byte.
  if (table > bytes.size() - infoAt || fh.bfOffBits < infoAt + table || fh.bfOffBits >= bytes.size()) return nullptr;
  uint64_t unpacked = 0;
  // The unpacked size is worked out only as a test: a picture whose plain rows could not be held
  // is refused before it is decoded.
  if (!DibImageBytes(h.biWidth, h.biHeight, h.biBitCount, unpacked)) return nullptr;
  const uint64_t present = bytes.size() - fh.bfOffBits;
  if (h.biSizeImage > present) return nullptr;
  const uint64_t coded = h.biSizeImage ? h.biSizeImage : present;
  auto* block = static_cast<BYTE*>(std::calloc(1, sizeof h + colors * sizeof(RGBQUAD) + coded));
  if (!block) return nullptr;
  DibPtr dib(block);
  BITMAPINFOHEADER* out = DibHeader(block);
  std::memcpy(out, &h, sizeof h);
  // Fields beyond the first 40 bytes of a longer header are not kept, so the size is set back; the
  // colour table is then found directly behind the header.
  out->biSize = sizeof h;
  // A count of 0 in the file means a full table; the real number is stored instead.
  out->biClrUsed = static_cast<DWORD>(colors);
  if (out->biClrImportant > colors) out->biClrImportant = 0;
  out->biSizeImage = static_cast<DWORD>(coded);
  std::memcpy(GetDibColors(block), bytes.data() + infoAt + h.biSize, colors * sizeof(RGBQUAD));
  std::memcpy(GetDibBits(block), bytes.data() + fh.bfOffBits, coded);
  return dib;
}

}  // namespace

int WriteBmpFile(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  // The offsets below assume a 40-byte header, so a bitmap with another header size is refused.
  if (!fileName || !dib || DibHeader(dib)->biSize != sizeof(BITMAPINFOHEADER)) return 0;
  const BITMAPINFOHEADER* h = DibHeader(dib);
  const uint64_t dataSize = GetDibImageBytes(dib);
  const size_t colors = GetDibColorCount(dib);
  const uint64_t offBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 4 * colors;
  if (dataSize == 0 || dataSize > kMaxDibImageBytes) return 0;
  CNativeFileSink sink;
  if (!sink.Create(fileName)) return 0;
  BITMAPFILEHEADER fh{};
  // Stored low byte first, this gives the letters B and M that both readers look for.
  fh.bfType = 0x4D42;
  fh.bfSize = static_cast<DWORD>(offBits + dataSize);
  fh.bfOffBits = static_cast<DWORD>(offBits);
  // Header and colour table lie next to each other in a packed bitmap, so one write covers both.
  if (!sink.WriteAt(0, &fh, sizeof fh) || !sink.WriteAt(sizeof fh, dib, offBits - sizeof fh)) return 0;
  const double pixels = static_cast<double>(h->biWidth) * std::fabs(static_cast<double>(h->biHeight));
  const BYTE* bits = GetDibBits(dib);
  for (uint64_t done = 0; done < dataSize;) {
    const uint64_t chunk = dataSize - done < kBitmapFileChunk ? dataSize - done : kBitmapFileChunk;
    if (!sink.WriteAt(offBits + done, bits + done, chunk)) return 0;
    done += chunk;
    // Not asked after the last chunk, so a stop that arrives when all the pixels are written does
    // not discard the file.
    if (done < dataSize && Stopped(progress)) return -1;
    // Bytes are converted to a share of the pixels: for 1000 x 800 at 24 bits, a chunk of 600000
    // out of 2400000 bytes adds 200000 pixels.
    if (progress) progress->AddProgress(pixels * chunk / dataSize);
  }
  // Every earlier return leaves the sink uncommitted; success is reported only if the commit works
  // too.
  return sink.Commit() ? 1 : 0;
}

int ReadBmpFile(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) {
  // Cleared at the start and set only on success, so a failed or stopped read leaves no bitmap
  // behind.
  dib.reset();
  if (!fileName) return 0;
  FileHandle file(fileName);
  if (!file.ok()) return 0;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<uint64_t>(size.QuadPart) > kMaxFileBytes)
    return 0;
  std::vector<BYTE> bytes;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    // Too little memory for the file is answered with 0 like an unreadable file, not passed on as
    // an exception.
    return 0;
  }
  double pixels = 0;
  for (size_t done = 0; done < bytes.size();) {
    const size_t chunk = bytes.size() - done < kBitmapFileChunk ? bytes.size() - done : kBitmapFileChunk;
    if (!file.Read(bytes.data() + done, static_cast<DWORD>(chunk))) return 0;
    // The first chunk is checked before more is read, so a large file of another kind is turned
    // away early.
    if (done == 0) {
      if (chunk < 2 || bytes[0] != 'B' || bytes[1] != 'M') return 0;
      // The progress totals the picture's pixels, whichever header gives them.
      const BYTE* info = bytes.data() + sizeof(BITMAPFILEHEADER);
      if (chunk >= sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, info, sizeof h);
        if (h.biSize >= sizeof h) pixels = static_cast<double>(h.biWidth) * std::fabs(static_cast<double>(h.biHeight));
      }
      if (chunk >= sizeof(BITMAPFILEHEADER) + sizeof(BitmapCoreHeader)) {
        BitmapCoreHeader core;
        std::memcpy(&core, info, sizeof core);
        // A size field of 12 cannot also be 40 or more, so at most one of the two tests sets the
        // pixel count. If neither does, it stays 0 and progress does not advance.
        if (core.size == sizeof core) pixels = static_cast<double>(core.width) * core.height;
      }
    }
    done += chunk;
    if (done < bytes.size() && (Stopped(stopSource) || Stopped(progress))) return -1;
    if (progress) progress->AddProgress(pixels * chunk / bytes.size());
  }
  DWORD headerSize = 0;
  if (bytes.size() >= sizeof(BITMAPFILEHEADER) + 4) std::memcpy(&headerSize, bytes.data() + sizeof(BITMAPFILEHEADER), 4);
  // Done before the checks below, which can then expect the longer header in every file.
  if (headerSize == sizeof(BitmapCoreHeader) && !WidenCoreHeader(bytes)) return 0;

  // Run-length pixels stay coded; the import decodes them.
  if (bytes.size() >= sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER coded;
    std::memcpy(&coded, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof coded);
    // Only the matching pairs of coding and depth are taken here; other combinations go on to the
    // general check and are refused for their compression.
    if ((coded.biCompression == 1 && coded.biBitCount == 8) || (coded.biCompression == 2 && coded.biBitCount == 4)) {
      dib = CodedBitmap(bytes);
      return dib ? 1 : 0;
    }
  }
  yrel::platform::gdi::DibLayout layout;
  if (!yrel::platform::gdi::CheckBitmapFile(bytes.data(), bytes.size(), layout)) return 0;
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes.data() + layout.infoAt, sizeof h);
  if (h.biCompression != 0) return 0;  // bit-field masks: no plain table to hand on
  if (!IsHoldableDibSize(h.biWidth, h.biHeight)) return 0;
  uint64_t imageBytes = 0;
  if (!DibImageBytes(h.biWidth, h.biHeight, h.biBitCount, imageBytes)) return 0;
  const DWORD colors = static_cast<DWORD>(layout.colorCount);
  DibPtr out = AllocateDib(h.biWidth, h.biHeight, h.biBitCount, colors);
  if (!out) return 0;
  BITMAPINFOHEADER* o = DibHeader(out.get());
  o->biXPelsPerMeter = h.biXPelsPerMeter;
  o->biYPelsPerMeter = h.biYPelsPerMeter;
  o->biClrImportant = h.biClrImportant <= colors ? h.biClrImportant : 0;
  // The file's header may be longer than 40 bytes, so table and pixels are copied from the places
  // found by the check and not as one block.
  std::memcpy(GetDibColors(out.get()), bytes.data() + layout.infoAt + layout.headerSize, colors * sizeof(RGBQUAD));
  std::memcpy(GetDibBits(out.get()), bytes.data() + layout.pixelsAt, imageBytes);
  dib = std::move(out);
  return 1;
}

bool ReadBmpInfo(const char* fileName, BITMAPINFOHEADER& header) {
  if (!fileName) return false;
  FileHandle file(fileName);
  if (!file.ok()) return false;
  BYTE head[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)] = {};
  DWORD got = 0;
  // ReadFile is called directly because a short result is allowed: a file with the older header
  // may have as few as 14 + 12 = 26 bytes at this point, while the buffer asks for 54.
  if (!ReadFile(file.get(), head, sizeof head, &got, nullptr) || got < sizeof(BITMAPFILEHEADER) + 12) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  DWORD size = 0;
  std::memcpy(&size, head + sizeof(BITMAPFILEHEADER), 4);
  BITMAPINFOHEADER h{};
  if (size == sizeof(BitmapCoreHeader)) {
    BitmapCoreHeader core;
    std::memcpy(&core, head + sizeof(BITMAPFILEHEADER), sizeof core);
    h.biSize = sizeof h;
    h.biWidth = core.width;
    h.biHeight = core.height;
    h.biPlanes = core.planes;
    h.biBitCount = core.bits;
    h.biXPelsPerMeter = h.biYPelsPerMeter = kDibPixelsPerMetre;
  } else {
    // The longer header has to be there in full; otherwise the zeros of the buffer would pass for
    // its fields.
    if (got < sizeof head) return false;
    std::memcpy(&h, head + sizeof(BITMAPFILEHEADER), sizeof h);
    h.biSize = sizeof h;
  }
  // A picture too large for the program is refused before anything reads it.
  if (!IsHoldableDibSize(h.biWidth, h.biHeight)) return false;
  // The caller's header is written only after all the checks, so it is unchanged when the result
  // is false.
  header = h;
  return true;
}
