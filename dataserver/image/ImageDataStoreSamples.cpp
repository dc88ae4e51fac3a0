// Line, region, plane and time-vector access of the image data store.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/image/MappedLine.h"
#include "dataserver/image/SampleConversion.h"

namespace {
using namespace image_messages;

// Reports the message and yields 0, so that a failed check can end its method in one return
// statement.
int Refuse(DWORD code) {
  ReportImageMessage(code);
  return 0;
}

// The code of source data with that many bits per sample; 0 for none.
int CodeForBits(int bits) {
  // Depths between the steps round up: 10 bits count as 12-bit data, 14 as 16-bit. Zero, negative
  // and anything above 16 give 0, which WriteRegion refuses.
  if (bits >= 1 && bits <= 8) return kImageType8Bit;
  if (bits >= 9 && bits <= 12) return kImageType12Bit;
  if (bits >= 13 && bits <= 16) return kImageType16Bit;
  return 0;
}
}  // namespace

// Reads from the start of one line and converts to the target type. A null line array, a bad line
// number or an unsupported conversion is reported and leaves dst untouched.
int CImageDataStore::ReadLine(int channel, int time, int plane, int line, int count, int targetType, void* dst) {
  Hold hold(*this);
  if (!hold) return 0;
  ImageWord* lines = LineArrayOf(channel, time, plane);
  const int code = m_geometry.GetChannelDataType(channel);
  if (!lines || !dst || line < 0 || static_cast<DWORD>(line) >= m_geometry.m_nLines || count <= 0 ||
      !CanConvertSamples(code, targetType, SampleDirection::kRead))
    return Refuse(kInvalidReadParameter);
  // A longer request is cut to the line without an error: 2000 samples asked of a 1024-sample line
  // deliver 1024, and the rest of dst is not written.
  const size_t n = std::min<size_t>(static_cast<size_t>(count), m_geometry.m_nSamples);
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  // The whole line is mapped even for a short read. The last argument is false for reading and
  // true where the methods below write.
  CMappedLine mapped(lines, static_cast<size_t>(line), 1, m_geometry.m_nSamples * bytes, false);
  if (!mapped.Data()) return Refuse(kInvalidReadParameter);
  ConvertSamples(mapped.Data(), code, 1, static_cast<BYTE*>(dst), targetType, n);
  return 1;
}

int CImageDataStore::WriteLine(int channel, int time, int plane, int line, int count, int sourceType,
                               const void* src) {
  return WriteLineStrided(channel, time, plane, line, count, sourceType, 1, src);
}

// Takes the hold and leaves the work to WriteLineLocked, which takes none and so must be called
// with the hold already taken.
int CImageDataStore::WriteLineStrided(int channel, int time, int plane, int line, int count, int sourceType,
                                      int stride, const void* src) {
  Hold hold(*this);
  if (!hold) return 0;
  return WriteLineLocked(channel, time, plane, line, count, sourceType, stride, src);
}

int CImageDataStore::WriteLineLocked(int channel, int time, int plane, int line, int count, int sourceType,
                                     int stride, const void* src) {
  ImageWord* lines = LineArrayOf(channel, time, plane);
  const int code = m_geometry.GetChannelDataType(channel);
  // The stride check also protects the division by d further down.
  if (!lines || !src || stride < 1 || line < 0 || static_cast<DWORD>(line) >= m_geometry.m_nLines || count <= 0 ||
      !CanConvertSamples(sourceType, code, SampleDirection::kWrite))
    return Refuse(kInvalidBuildParameter);
  const size_t d = static_cast<size_t>(stride);
  // count is measured in source samples, including those the stride skips, so the limit is the
  // line width times the stride.
  const size_t clipped = std::min<size_t>(static_cast<size_t>(count), m_geometry.m_nSamples * d);
  // Rounds up, because the sample at position 0 is always taken: count 10 with stride 3 writes 4
  // samples, from source positions 0, 3, 6 and 9. The limit above keeps n within the line.
  const size_t n = (clipped + d - 1) / d;
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  CMappedLine mapped(lines, static_cast<size_t>(line), 1, m_geometry.m_nSamples * bytes, true);
  if (!mapped.Data()) return Refuse(kInvalidBuildParameter);
  ConvertSamples(static_cast<const BYTE*>(src), sourceType, d, mapped.Data(), code, n);
  return 1;
}

// Copies a four-dimensional block, optionally thinned by strides, into dst without gaps: x runs
// fastest, then y, z and t. Sizes count the samples delivered, not the span covered. Float
// channels are refused.
int CImageDataStore::ReadSubregion(int channel, int startX, int startY, int startZ, int startT, int strideX,
                                   int strideY, int strideZ, int strideT, int sizeX, int sizeY, int sizeZ, int sizeT,
                                   int targetType, void* dst) {
  Hold hold(*this);
  if (!hold) return 0;
  const CImageGeometry& g = m_geometry;
  const int code = g.GetChannelDataType(channel);
  auto fits = [](long start, long stride, long size, DWORD dim) {
    // The full stride after the last sample must fit as well: start 0, stride 2, size 5 needs a
    // dimension of 10, although the last index read is 8.
    return start >= 0 && stride > 0 && size > 0 && start + stride * size <= static_cast<long>(dim);
  };
  // The order matters: code is 0 for a channel out of range, so that test has to come before
  // m_root[channel] is read.
  if (!m_root || !dst || code == 0 || code == kImageTypeFloat || !fits(startX, strideX, sizeX, g.m_nSamples) ||
      !fits(startY, strideY, sizeY, g.m_nLines) || !fits(startZ, strideZ, sizeZ, g.m_nPlanes) ||
      !fits(startT, strideT, sizeT, g.m_nTimePoints) || !m_root[channel] ||
      !CanConvertSamples(code, targetType, SampleDirection::kRead))
    return Refuse(kInvalidReadParameter);
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  const size_t out = static_cast<size_t>(CImageGeometry::BytesPerSample(targetType));
  auto* target = static_cast<BYTE*>(dst);
  for (int t = 0; t < sizeT; ++t)
    for (int z = 0; z < sizeZ; ++z) {
      ImageWord* lines = LineArrayOf(channel, startT + t * strideT, startZ + z * strideZ);
      for (int y = 0; y < sizeY; ++y) {
        CMappedLine mapped(lines, static_cast<size_t>(startY + y * strideY), 1, g.m_nSamples * bytes, false);
        // Rows copied before this point remain in dst.
        if (!mapped.Data()) return Refuse(kInvalidReadParameter);
        // The start is turned into bytes of the stored type, while the stride stays in samples.
        ConvertSamples(mapped.Data() + static_cast<size_t>(startX) * bytes, code, static_cast<size_t>(strideX), target,
                       targetType, static_cast<size_t>(sizeX));
        // Advances by samples of the target type: 4 samples of a two-byte type move it 8 bytes.
        target += static_cast<size_t>(sizeX) * out;
      }
    }
  return 1;
}

// Writes a block of packed rows. A negative sizeY means that the source starts with the bottom
// row; its magnitude is the row count. Parts beyond the image are dropped and the result is still
// 1, so success does not prove that every row was stored.
int CImageDataStore::WriteRegion(int channel, int startX, int startY, int startZ, int startT, int sizeX, int sizeY,
                                 int sizeZ, int sizeT, int bitsPerPixel, const void* src) {
  Hold hold(*this);
  if (!hold) return 0;
  const CImageGeometry& g = m_geometry;
  const int code = g.GetChannelDataType(channel);
  const int sourceType = CodeForBits(bitsPerPixel);
  if (!m_root || !src || code == 0 || sourceType == 0 || sizeX <= 0 || sizeY == 0 || sizeZ <= 0 || sizeT <= 0 ||
      startX < 0 || startY < 0 || startZ < 0 || startT < 0 ||
      !CanConvertSamples(sourceType, code, SampleDirection::kWrite))
    return Refuse(kInvalidBuildParameter);
  // Samples occupy whole bytes in the source: 12 bits give (12 + 7) / 8 = 2.
  const size_t srcBytes = static_cast<size_t>((bitsPerPixel + 7) / 8);
  const size_t rowBytes = static_cast<size_t>(sizeX) * srcBytes;
  const auto* source = static_cast<const BYTE*>(src);
  const long Y = static_cast<long>(g.m_nLines);
  const bool bottomUp = sizeY < 0;
  const long rows = bottomUp ? -static_cast<long>(sizeY) : sizeY;

  // A whole frame of the channel's own sample size is one block copy.
  ImageWord* frame = LineArrayOf(channel, startT, startZ);
  // Frames with a swap file are left to the row loop, which maps each line; here the line pointers
  // are used directly as memory.
  if (frame && startX == 0 && startY == 0 && sizeZ == 1 && sizeT == 1 && static_cast<DWORD>(sizeX) == g.m_nSamples &&
      rows == Y && sourceType == code && !CImageMemoryManager::SwapFileOf(frame)) {
    auto* first = reinterpret_cast<BYTE*>(frame[0]);
    // The single copy relies on the lines of a frame lying one after another in memory. The
    // bottom-up branch goes through each line pointer instead.
    if (!bottomUp) {
      std::memcpy(first, source, rowBytes * static_cast<size_t>(Y));
    } else {
      for (long y = 0; y < Y; ++y)
        std::memcpy(reinterpret_cast<BYTE*>(frame[Y - 1 - y]), source + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    return 1;
  }

  // Row by row into every addressed line that exists; the source advances
  // one row per line even where the target does not exist.
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  // Columns past the right edge are cut: 100 samples from column 1000 of a 1024-sample line leave
  // 24. Zero or less means that the block starts beyond the edge, and all rows are skipped.
  const long width = std::min<long>(sizeX, static_cast<long>(g.m_nSamples) - startX);
  for (int t = 0; t < sizeT; ++t)
    for (int z = 0; z < sizeZ; ++z) {
      ImageWord* lines = LineArrayOf(channel, startT + t, startZ + z);
      // The source pointer moves in the loop header so that the continue statements below cannot
      // leave it behind.
      for (long r = 0; r < rows; ++r, source += rowBytes) {
        const long y = bottomUp ? startY + rows - 1 - r : startY + r;
        if (!lines || y >= Y || width <= 0) continue;
        CMappedLine mapped(lines, static_cast<size_t>(y), 1, g.m_nSamples * bytes, true);
        if (!mapped.Data()) continue;
        ConvertSamples(source, sourceType, 1, mapped.Data() + static_cast<size_t>(startX) * bytes, code,
                       static_cast<size_t>(width));
      }
    }
  return 1;
}

int CImageDataStore::ReadTimeVector(int channel, int time, int count, int targetType, void* dst) {
  Hold hold(*this);
  if (!hold) return 0;
  ImageWord* lines = LineArrayOf(channel, time, 0);
  const int code = m_geometry.GetChannelDataType(channel);
  if (!lines || !dst || count <= 0 || code != kImageTypeFloat ||
      (targetType != kImageTypeFloat && targetType != kImageType8Bit))
    return Refuse(kInvalidReadParameter);
  // The length is bounded by the planes as well as by the line: count 100 with 40 planes and 64
  // samples gives 40.
  const size_t n = std::min<size_t>({static_cast<size_t>(count), m_geometry.m_nPlanes, m_geometry.m_nSamples});
  CMappedLine mapped(lines, 0, 1, m_geometry.m_nSamples * sizeof(float), false);
  if (!mapped.Data()) return Refuse(kInvalidReadParameter);
  ConvertSamples(mapped.Data(), code, 1, static_cast<BYTE*>(dst), targetType, n);
  return 1;
}

int CImageDataStore::WriteTimeVector(int channel, int time, int count, int sourceType, const void* src) {
  Hold hold(*this);
  if (!hold) return 0;
  ImageWord* lines = LineArrayOf(channel, time, 0);
  if (!lines || !src || count <= 0 || sourceType != kImageTypeFloat ||
      m_geometry.GetChannelDataType(channel) != kImageTypeFloat)
    return Refuse(kInvalidBuildParameter);
  const size_t n = std::min<size_t>({static_cast<size_t>(count), m_geometry.m_nPlanes, m_geometry.m_nSamples});
  CMappedLine mapped(lines, 0, 1, m_geometry.m_nSamples * sizeof(float), true);
  if (!mapped.Data()) return Refuse(kInvalidBuildParameter);
  // Source and channel are both float here, so the bytes are copied without conversion.
  std::memcpy(mapped.Data(), src, n * sizeof(float));
  return 1;
}

// Zeroes the plane line by line, since each line is mapped separately. If a line cannot be mapped,
// the lines before it stay cleared.
int CImageDataStore::ClearPlane(int channel, int time, int plane) {
  Hold hold(*this);
  if (!hold) return 0;
  ImageWord* lines = LineArrayOf(channel, time, plane);
  if (!lines) return Refuse(kInvalidClearParameter);
  const size_t lineBytes = m_geometry.m_nSamples * static_cast<size_t>(m_geometry.GetChannelBytesPerSample(channel));
  for (size_t y = 0; y < m_geometry.m_nLines; ++y) {
    CMappedLine mapped(lines, y, 1, lineBytes, true);
    if (!mapped.Data()) return Refuse(kInvalidClearParameter);
    std::memset(mapped.Data(), 0, lineBytes);
  }
  return 1;
}

// Gives the value of one sample after the lookup tables, or the stored value if there are none.
// Failures return FALSE with value 0 and, unlike ReadLine, report no message; 0 is also a valid
// sample, so callers must check the return.
BOOL CImageDataStore::GetPixelValue(int& value, int channel, int time, int plane, int line, int x) {
  value = 0;
  Hold hold(*this);
  if (!hold) return FALSE;
  ImageWord* lines = LineArrayOf(channel, time, plane);
  const int code = m_geometry.GetChannelDataType(channel);
  if (!lines || line < 0 || static_cast<DWORD>(line) >= m_geometry.m_nLines || x < 0 ||
      static_cast<DWORD>(x) >= m_geometry.m_nSamples)
    return FALSE;
  if (code != kImageType8Bit && code != kImageType12Bit && code != kImageType16Bit) return FALSE;
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  CMappedLine mapped(lines, static_cast<size_t>(line), 1, m_geometry.m_nSamples * bytes, false);
  if (!mapped.Data()) return FALSE;
  if (code == kImageType8Bit) {
    value = mapped.Data()[x];
    if (m_lookup) value = static_cast<int>(m_lookup->LookUp8(channel, static_cast<unsigned>(value)));
  } else {
    WORD sample;
    std::memcpy(&sample, mapped.Data() + static_cast<size_t>(x) * 2, 2);
    value = sample;
    // The 16-bit table result is reduced by four bits, so 65520 becomes 4095. Without tables the
    // stored word is returned unshifted.
    if (m_lookup) value = static_cast<int>(m_lookup->LookUp16(channel, static_cast<unsigned>(value)) >> 4);
  }
  return TRUE;
}
