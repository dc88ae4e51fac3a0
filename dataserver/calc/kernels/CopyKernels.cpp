/*
 * Copies sample lines between two image stores, changing the sample type, the stride or the
 * brightness on the way. The four kernels check their arguments and both geometries first, then
 * walk the recording line by line, reading through one CKernelLine and writing through another.
 * CopySamples converts the lines for three of them, while the contrast kernel maps samples through
 * tables it fetches before the walk. EndOfLine closes each copied line with its progress share,
 * and a false result ends the kernel with kKernelStopped without undoing the lines already
 * written.
 */
#include "dataserver/calc/kernels/CopyKernels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/SubregionCopyRecord.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr DWORD kInvalidCopy = 0x12000CDEu;          // "Invalid parameter for image copy"
constexpr DWORD kInvalidDuplicate = 0x12000CE4u;     // "Invalid parameter for image duplicate"
constexpr DWORD kInvalidContrast = 0x12000CFDu;      // "Invalid parameter for Write Brightness and Contrast"


// A negative channel fails on the sign test, so the comparison in DWORD sees values from 0 up.
// CopyChannelKernel also reads a false result for its source channel as the request to copy all
// channels.
bool ValidChannel(const CImageGeometry& g, int channel) {
  return channel >= 0 && static_cast<DWORD>(channel) < g.m_nChannels;
}

// Strides count samples of the From and To types, not bytes. The index product is formed in
// size_t, so a long run with a wide stride cannot overflow an int.
template <class From, class To, class Convert>
void Strided(const void* source, int sourceStride, void* destination, int destinationStride, int count,
             Convert convert) {
  const auto* s = static_cast<const From*>(source);
  auto* d = static_cast<To*>(destination);
  for (int i = 0; i < count; ++i)
    d[static_cast<size_t>(i) * static_cast<size_t>(destinationStride)] =
        convert(s[static_cast<size_t>(i) * static_cast<size_t>(sourceStride)]);
}

// The start index of a strided run and how many of its steps fit in an
// extent: 0 when the start lies outside; positions start + (n - 1) x stride
// are checked in 64 bits.
long long FittingCount(long long start, long long stride, long long count, long long extent) {
  // Leaving here keeps extent - 1 - start from going negative below. A count already cut to 0 by
  // the source stays 0 when the destination is checked. The stride must be at least 1.
  if (start >= extent || count <= 0) return 0;
  // With start 2, stride 3 and extent 10 the division gives 7 / 3 + 1 = 3, for the positions 2, 5
  // and 8.
  return std::min(count, (extent - 1 - start) / stride + 1);
}

}  // namespace

// Chooses the conversion by the pair of types. A pair of float with an integer type matches no
// branch and writes nothing; CopySubregionKernel refuses such geometries before it calls.
void CopySamples(const void* source, int sourceType, int sourceStride, void* destination, int destinationType,
                 int destinationStride, int count) {
  if (count <= 0) return;
  // Equal types and unit strides make both runs contiguous, so one block copy does. The two ranges
  // must not overlap here, as memcpy requires.
  if (sourceType == destinationType && sourceStride == 1 && destinationStride == 1) {
    std::memcpy(destination, source, static_cast<size_t>(count) * static_cast<size_t>(CImageGeometry::BytesPerSample(sourceType)));
    return;
  }
  auto same = [](auto v) { return v; };
  // What remains is strided or changes the type. 12-bit 4095 becomes 255 and 8-bit 255 becomes
  // 4080, so 8-bit data survives a round trip while 12-bit data loses its low four bits.
  if (sourceType == kImageType8Bit && destinationType == kImageType8Bit)
    Strided<BYTE, BYTE>(source, sourceStride, destination, destinationStride, count, same);
  else if (sourceType == kImageType12Bit && destinationType == kImageType12Bit)
    Strided<WORD, WORD>(source, sourceStride, destination, destinationStride, count, same);
  else if (sourceType == kImageTypeFloat && destinationType == kImageTypeFloat)
    Strided<float, float>(source, sourceStride, destination, destinationStride, count, same);
  else if (sourceType == kImageType12Bit && destinationType == kImageType8Bit)
    Strided<WORD, BYTE>(source, sourceStride, destination, destinationStride, count,
                        [](WORD v) { return static_cast<BYTE>(static_cast<SHORT>(v) >> 4); });
  else if (sourceType == kImageType8Bit && destinationType == kImageType12Bit)
    Strided<BYTE, WORD>(source, sourceStride, destination, destinationStride, count,
                        [](BYTE v) { return static_cast<WORD>(v * 16); });
}

int CopyChannelKernel(CImageCalculation* job, CImageDataStore* destination, int destinationChannel,
                      CImageDataStore* source, int sourceChannel) {
  if (!job || !destination || !source || !destination->HasData() || !source->HasData()) return ReportKernelFailure(kInvalidCopy);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  // The destination channel must exist even when all channels are copied, because it is then the
  // target of source channel 0.
  if (!ValidateLinePair(d, s) || !ValidChannel(d, destinationChannel)) return ReportKernelFailure(kInvalidCopy);
  std::vector<std::pair<int, int>> pairs;  // source -> destination
  // The pairs are settled once, before the walk. A negative source channel takes the second branch
  // as well, just like one that is too large.
  if (ValidChannel(s, sourceChannel)) {
    pairs.emplace_back(sourceChannel, destinationChannel);
  } else {
    // Stops at whichever side runs out first: 3 source channels into a destination of 4 from
    // channel 2 give the pairs 0 to 2 and 1 to 3, and source channel 2 is left out.
    for (int c = 0; c < static_cast<int>(s.m_nChannels) && ValidChannel(d, destinationChannel + c); ++c)
      pairs.emplace_back(c, destinationChannel + c);
  }
  const int T = static_cast<int>(d.m_nTimePoints), Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines),
            X = static_cast<int>(d.m_nSamples);
  // The pairs share one line's progress, so a line adds up to X however many channels are copied:
  // 512 samples and 2 pairs give 256 per pair. The lower bound of 1 avoids dividing by zero when
  // there are no pairs.
  const double step = static_cast<double>(X) / static_cast<double>(std::max<size_t>(pairs.size(), 1));
  CKernelLine in(source), out(destination);
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z) {
      // The channel index stays 0 because the pairs alternate within each line, so no single
      // channel is current for a whole plane.
      SetCurrentIndices(job, t, z, 0);
      for (int y = 0; y < Y; ++y)
        for (const auto& [from, to] : pairs) {
          const void* line = in.Get(from, t, z, y, false);
          // The target is requested only after the source line has arrived, so the one null test
          // below covers a failure on either side.
          void* target = line ? out.Get(to, t, z, y, true) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidCopy);
          // Types are looked up per channel, so one pair may convert while another is a plain
          // block copy.
          CopySamples(line, s.GetChannelDataType(from), 1, target, d.GetChannelDataType(to), 1, X);
          if (!EndOfLine(job, step, &in, &out)) return kKernelStopped;
        }
    }
  return kKernelDone;
}

// Slots 0 to 3 of the record's arrays stand for samples, lines, planes and time points, the order
// of the two extent arrays. The requested box is first cut to a count per dimension that fits both
// stores, and the loops then run over these counts with no further range test.
int CopySubregionKernel(CImageCalculation* job, const CSubregionCopyRecord* r, CImageDataStore* destination,
                        int destinationChannel, CImageDataStore* source, int sourceChannel) {
  if (!job || !r || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kInvalidCopy);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  if (!ValidChannel(d, destinationChannel) || !ValidChannel(s, sourceChannel)) return ReportKernelFailure(kInvalidCopy);
  // This looks at the whole recordings, not just the two channels: a float channel anywhere is
  // accepted only if all channels on both sides are float.
  if ((HasFloat(d) || HasFloat(s)) && !(IsAllFloat(d) && IsAllFloat(s))) return ReportKernelFailure(kInvalidCopy);
  const long long sourceExtent[4] = {s.m_nSamples, s.m_nLines, s.m_nPlanes, s.m_nTimePoints};
  const long long destinationExtent[4] = {d.m_nSamples, d.m_nLines, d.m_nPlanes, d.m_nTimePoints};
  long long size[4], sourceStride[4], destinationStride[4];
  for (int i = 0; i < 4; ++i) {
    // Negative starts and strides are refused; a stride of 0 counts as 1.
    if (r->sourceStart[i] < 0 || r->destinationStart[i] < 0 || r->sourceStride[i] < 0 || r->destinationStride[i] < 0)
      return ReportKernelFailure(kInvalidCopy);
    // FittingCount divides by the stride, so it has to be at least 1 from here on.
    sourceStride[i] = std::max(1, r->sourceStride[i]);
    destinationStride[i] = std::max(1, r->destinationStride[i]);
    // A negative size asks for the whole source extent and is trimmed below to what is left after
    // the start. A size of 0 stays 0 and makes the copy an empty success.
    size[i] = r->size[i] < 0 ? sourceExtent[i] : r->size[i];
  }
  for (int i = 0; i < 4; ++i) {
    if (r->destinationStart[i] >= destinationExtent[i]) return kKernelDone;  // nothing lands in the destination
    // The source cuts the count first and the destination cuts the result again, so the count fits
    // both. Source extent 100, start 10, stride 5 and size -1 give 89 / 5 + 1 = 18; a destination
    // of 16 with start 0 and stride 1 lowers that to 16.
    size[i] = FittingCount(r->sourceStart[i], sourceStride[i], size[i], sourceExtent[i]);
    size[i] = FittingCount(r->destinationStart[i], destinationStride[i], size[i], destinationExtent[i]);
  }
  // An empty box counts as success. It also has to leave here because the progress share below
  // divides by the number of lines.
  if (!size[0] || !size[1] || !size[2] || !size[3]) return kKernelDone;
  // Progress is counted as a share of the whole here: the lines add 1 / lines each and sum to 1,
  // where the other kernels in this file count samples.
  const double lines = static_cast<double>(size[1]) * static_cast<double>(size[2]) * static_cast<double>(size[3]);
  const int sourceType = s.GetChannelDataType(sourceChannel), destinationType = d.GetChannelDataType(destinationChannel);
  const int sourceBytes = CImageGeometry::BytesPerSample(sourceType);
  const int destinationBytes = CImageGeometry::BytesPerSample(destinationType);
  CKernelLine in(source), out(destination);
  for (long long t = 0; t < size[3]; ++t) {
    const int st = static_cast<int>(r->sourceStart[3] + t * sourceStride[3]);
    const int dt = static_cast<int>(r->destinationStart[3] + t * destinationStride[3]);
    for (long long z = 0; z < size[2]; ++z) {
      const int sz = static_cast<int>(r->sourceStart[2] + z * sourceStride[2]);
      const int dz = static_cast<int>(r->destinationStart[2] + z * destinationStride[2]);
      // The job is given the destination position, which differs from the source position when
      // starts or strides differ.
      SetCurrentIndices(job, dt, dz, destinationChannel);
      for (long long y = 0; y < size[1]; ++y) {
        const int sy = static_cast<int>(r->sourceStart[1] + y * sourceStride[1]);
        const int dy = static_cast<int>(r->destinationStart[1] + y * destinationStride[1]);
        const BYTE* line = static_cast<const BYTE*>(in.Get(sourceChannel, st, sz, sy, false));
        BYTE* target = line ? static_cast<BYTE*>(out.Get(destinationChannel, dt, dz, dy, true)) : nullptr;
        if (!target) return ReportKernelFailure(kInvalidCopy);
        // The start offsets are in bytes because both lines are BYTE pointers, while the strides
        // stay in samples. Sample 10 of a 12-bit line, held as WORD, lies 20 bytes in.
        CopySamples(line + static_cast<size_t>(r->sourceStart[0]) * static_cast<size_t>(sourceBytes), sourceType,
                    static_cast<int>(sourceStride[0]),
                    target + static_cast<size_t>(r->destinationStart[0]) * static_cast<size_t>(destinationBytes),
                    destinationType, static_cast<int>(destinationStride[0]), static_cast<int>(size[0]));
        if (!EndOfLine(job, 1.0 / lines, &in, &out)) return kKernelStopped;
      }
    }
  }
  return kKernelDone;
}

// Channel counts must agree but the types need not: each channel goes through CopySamples with its
// own pair of types, so a duplicate can also change between 8 and 12 bits.
int DuplicateKernel(CImageCalculation* job, CImageDataStore* destination, CImageDataStore* source) {
  if (!job || !destination || !source || !destination->HasData() || !source->HasData()) return ReportKernelFailure(kInvalidDuplicate);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  if (!ValidateLinePair(d, s) || d.m_nChannels != s.m_nChannels) return ReportKernelFailure(kInvalidDuplicate);
  const int C = static_cast<int>(d.m_nChannels), T = static_cast<int>(d.m_nTimePoints),
            Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  CKernelLine in(source), out(destination);
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z)
      for (int c = 0; c < C; ++c) {
        SetCurrentIndices(job, t, z, c);
        for (int y = 0; y < Y; ++y) {
          const void* line = in.Get(c, t, z, y, false);
          void* target = line ? out.Get(c, t, z, y, true) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidDuplicate);
          CopySamples(line, s.GetChannelDataType(c), 1, target, d.GetChannelDataType(c), 1, X);
          if (!EndOfLine(job, X, &in, &out)) return kKernelStopped;
        }
      }
  return kKernelDone;
}

// Fetches one table per channel into local buffers, then replaces samples by table entries. A
// table that cannot be had ends the kernel before a destination line is touched.
int WriteContrastBrightnessKernel(CImageCalculation* job, CImageDataStore* destination, CImageDataStore* source,
                                  CChannelLookupTables* tables) {
  if (!job || !tables || !destination || !source || !destination->HasData() || !source->HasData())
    return ReportKernelFailure(kInvalidContrast);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  // The display tables map integer samples; float data has none to write.
  if (!ValidateLinePair(d, s) || d.m_nChannels != s.m_nChannels || HasFloat(d) || HasFloat(s))
    return ReportKernelFailure(kInvalidContrast);
  const int C = static_cast<int>(d.m_nChannels), T = static_cast<int>(d.m_nTimePoints),
            Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  // Per channel the table that fits the pair of types.
  std::vector<BYTE> bytes;
  std::vector<WORD> words;
  try {
    // Channel c owns the 4096 entries from c x 4096, one per 12-bit value. Both buffers are sized
    // for all channels although a channel uses just one of them.
    bytes.assign(static_cast<size_t>(C) * 4096, 0);
    words.assign(static_cast<size_t>(C) * 4096, 0);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return kKernelNoBuffers;
  }
  for (int c = 0; c < C; ++c) {
    const int from = s.GetChannelDataType(c), to = d.GetChannelDataType(c);
    BYTE* b = &bytes[static_cast<size_t>(c) * 4096];
    // The destination type decides first. A 12-bit result takes the WORD table for either source
    // type; an 8-bit result takes the byte table that matches the source's own value range.
    const int fetched = to == kImageType12Bit ? tables->GetTable16(c, &words[static_cast<size_t>(c) * 4096], 0)
                        : from == kImageType8Bit ? tables->GetTable8(c, b, 0)
                                                 : tables->GetTable12(c, b, 0);
    if (!fetched) return kKernelNoBuffers;
  }
  CKernelLine in(source), out(destination);
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z)
      for (int c = 0; c < C; ++c) {
        SetCurrentIndices(job, t, z, c);
        const int from = s.GetChannelDataType(c), to = d.GetChannelDataType(c);
        const BYTE* b = &bytes[static_cast<size_t>(c) * 4096];
        const WORD* w = &words[static_cast<size_t>(c) * 4096];
        for (int y = 0; y < Y; ++y) {
          const void* line = in.Get(c, t, z, y, false);
          void* target = line ? out.Get(c, t, z, y, true) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidContrast);
          // WORD samples are masked to 12 bits so the index stays within the channel's 4096
          // entries. 8-bit samples going to 12 bits are scaled by 16 first, so 255 looks up entry
          // 4080 of the WORD table.
          if (to == kImageType8Bit && from == kImageType8Bit)
            Strided<BYTE, BYTE>(line, 1, target, 1, X, [b](BYTE v) { return b[v]; });
          else if (to == kImageType8Bit)
            Strided<WORD, BYTE>(line, 1, target, 1, X, [b](WORD v) { return b[v & 0xFFF]; });
          else if (from == kImageType8Bit)
            Strided<BYTE, WORD>(line, 1, target, 1, X, [w](BYTE v) { return w[16 * v]; });
          else
            Strided<WORD, WORD>(line, 1, target, 1, X, [w](WORD v) { return w[v & 0xFFF]; });
          if (!EndOfLine(job, X, &in, &out)) return kKernelStopped;
        }
      }
  return kKernelDone;
}
