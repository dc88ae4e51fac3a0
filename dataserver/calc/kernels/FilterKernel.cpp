/*
 * Filters one section at a time as a stream of rows. FilterKernel checks the stores and the
 * parameter set, works out the channels and hands every section to FilterSection, whose result
 * other than 1 ends the run at once. FilterSection turns the filter mode into one of four paths,
 * fills a ring of input rows, then for each output row loads one more input row, computes,
 * saturates to the source's range, converts and writes. The load comes before the write and never
 * lags behind the output row, which is what lets output and input be the same section.
 */
#include "dataserver/calc/kernels/FilterKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Clock.h"

namespace {

// The larger of the pair's minimum and the smaller of its maximum and c. For 7, 2, 5: min 2, max
// 7, min(7, 5) = 5, max(2, 5) = 5.
inline WORD MedianOfThreeWords(WORD a, WORD b, WORD c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Binomial and Median are fixed to the 3 x 3 window that kw and kh start with; BoxMean takes its
// own width and height; Sparse walks a list of non-zero kernel entries.
enum class FilterPath { Binomial, Median, BoxMean, Sparse };

// One non-zero kernel entry. dx and dy count from the window's first column and top row, not from
// its centre, so they index padded rows directly.
struct FilterTap {
  int dx, dy, value;
};

// A result outside the data range: 0 when negative, else the maximum.
inline int SaturateFiltered(long long value, int maximum) {
  // The maximum is 255 or 4095, all low bits set, so one mask test catches both a negative value
  // and one that is too large: 300 & ~255 is not 0 and gives 255, while -1 gives 0.
  if (value & ~static_cast<long long>(maximum)) return value < 0 ? 0 : maximum;
  return static_cast<int>(value);
}

// Sample conversion between the source's and the destination's widths.
inline int ConvertFiltered(int value, int from, int to) {
  // Going from 12 to 8 bits drops the low four bits (4095 becomes 255); going from 8 to 12
  // multiplies by 16, so 255 becomes 4080 and not 4095.
  if (from == to) return value;
  return from == kImageType12Bit ? value >> 4 : value * 16;
}

}  // namespace

int FilterSection(const CFilterParameters* p, CProgressThread* job, int dt, int dc, int dz, int dl, int st, int sc,
                  int sz, int sl, CImageDataStore* output, CImageDataStore* input) {
  if (!p || !output || !input || p->m_xz < 0 || p->m_xz > 1) return -2;
  const bool xz = p->m_xz == 1;
  const CImageGeometry gi = input->GetGeometry(), go = output->GetGeometry();
  // The channels are checked before their data types are asked for. Time, plane and line are not
  // compared here; a ReadLine or WriteLine that fails on them ends the section with -2.
  if (sc < 0 || dc < 0 || static_cast<DWORD>(sc) >= gi.m_nChannels || static_cast<DWORD>(dc) >= go.m_nChannels)
    return -2;
  const int type = gi.GetChannelDataType(sc), outType = go.GetChannelDataType(dc);
  if ((type != kImageType8Bit && type != kImageType12Bit) || (outType != kImageType8Bit && outType != kImageType12Bit))
    return -2;
  // Only the area both stores share is filtered. In XZ a section row stands for a plane, so the
  // height comes from the plane counts.
  const int width = static_cast<int>(std::min(gi.m_nSamples, go.m_nSamples));
  const int height = static_cast<int>(xz ? std::min(gi.m_nPlanes, go.m_nPlanes) : std::min(gi.m_nLines, go.m_nLines));
  if (width < 1 || height < 1) return -2;
  // The destination section's full sample count is spread over the rows really filtered, so the
  // progress adds up even when the source is smaller: 512 x 512 samples over 256 rows gives 1024
  // per row.
  const double rowProgress =
      static_cast<double>(xz ? go.m_nPlanes : go.m_nLines) * static_cast<double>(go.m_nSamples) / height;

  FilterPath path = FilterPath::Sparse;
  int kw = 3, kh = 3;
  std::vector<FilterTap> taps;
  double normalisation = 1.0;
  // Offset and subtract take effect in the Binomial and Sparse paths; Median and BoxMean do not
  // use them.
  int offset = p->m_offset, subtract = p->m_subtract;
  switch (p->m_mode) {
    case CFilterParameters::kMedian: path = FilterPath::Median; break;
    case CFilterParameters::kBoxMean:
      path = FilterPath::BoxMean;
      kw = std::max(1, p->m_meanWidth), kh = std::max(1, p->m_meanHeight);
      break;
    case CFilterParameters::kLowpass:
      // A 3 x 3 lowpass has its own integer path. Other lowpass sizes fall through and are run
      // from the kernel entries like the user-defined ones.
      if (p->m_sizeX == 3 && p->m_sizeY == 3) {
        path = FilterPath::Binomial;
        break;
      }
      [[fallthrough]];
    case CFilterParameters::kSharpness:
    case CFilterParameters::kUserDefined:
    case CFilterParameters::kNamedKernel: {
      kw = std::clamp(p->WindowWidth(), 1, CFilterParameters::kGrid);
      kh = std::clamp(p->WindowHeight(), 1, CFilterParameters::kGrid);
      // A named kernel brings its own offset and subtract flag, which replace those of the set.
      if (p->m_mode == CFilterParameters::kNamedKernel) offset = p->m_named.offset, subtract = p->m_named.subtract;
      normalisation = p->GetNormalisation();
      int x = 0, y = 0;
      for (int k = 0; p->FindNonZero(k, x, y); ++k) taps.push_back({x, y, p->GetNonZeroValue(k)});
      break;
    }
    default: return -2;
  }
  // For an even window the extra column or row lies to the right or below: a width of 4 gives 1
  // sample to the left and 2 to the right.
  const int left = (kw - 1) / 2, above = (kh - 1) / 2;
  const int maximum = type == kImageType8Bit ? 0xFF : 0xFFF;
  // Image sample x sits at index x + left of a padded row, so a window for output x starts at
  // index x and needs no edge test.
  const int padded = width + kw - 1;
  // Null for a job that is not a CImageCalculation; the new-data notes and the yielding are then
  // left out.
  CImageCalculation* calculation = dynamic_cast<CImageCalculation*>(job);

  // Section row r: in XY line r of the plane, in XZ the line of plane r.
  auto sourceAt = [&](int r, int& plane, int& line) { xz ? (plane = r, line = sl) : (plane = sz, line = r); };
  // The work buffers are all allocated before the first row is read, so running out of memory here
  // returns 0 with the output untouched.
  try {
    std::vector<std::vector<WORD>> ring(static_cast<size_t>(kh), std::vector<WORD>(static_cast<size_t>(padded)));
    std::vector<BYTE> raw(static_cast<size_t>(width) * 2);
    std::vector<int> out(static_cast<size_t>(width));
    std::vector<unsigned> column(static_cast<size_t>(padded));
    std::vector<WORD> medians(static_cast<size_t>(padded));
    std::vector<WORD> written(static_cast<size_t>(width));
    std::vector<const WORD*> tapRows(taps.size());
    std::vector<BYTE> writtenBytes(static_cast<size_t>(width));
    // The box mean: each ring row's horizontal window sums, their vertical total.
    std::vector<std::vector<uint32_t>> rowSums;
    std::vector<uint64_t> total;
    std::vector<bool> counted;
    if (path == FilterPath::BoxMean) {
      rowSums.assign(static_cast<size_t>(kh), std::vector<uint32_t>(static_cast<size_t>(width)));
      total.assign(static_cast<size_t>(width), 0);
      counted.assign(static_cast<size_t>(kh), false);
    }
    // Fixed-point 1 / (kw * kh) with 32 fraction bits, which saves a division per sample. Both
    // this quotient and the later shift round down, so a box mean never exceeds the exact mean.
    const uint64_t reciprocal = (uint64_t{1} << 32) / (static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh));

    // Rows kh apart share a slot. With kh = 3 and above = 1, rows -1, 0, 1 use slots 0, 1, 2, and
    // row 2 replaces row -1, which output row 1 no longer needs.
    auto slotOf = [&](int row) { return static_cast<size_t>(((row + above) % kh + kh) % kh); };
    auto load = [&](int row) {
      const size_t s = slotOf(row);
      std::vector<WORD>& slot = ring[s];
      int plane = 0, line = 0;
      // Rows above or below the section are read as its first or last row. With output and input
      // the same this still reads unfiltered data, because the last row is written after the final
      // load.
      sourceAt(std::clamp(row, 0, height - 1), plane, line);
      if (!input->ReadLine(sc, st, plane, line, width, type, raw.data())) return false;
      if (type == kImageType8Bit)
        for (int x = 0; x < width; ++x) slot[left + x] = raw[x];
      else
        for (int x = 0; x < width; ++x) slot[left + x] = reinterpret_cast<const WORD*>(raw.data())[x];
      std::fill(slot.begin(), slot.begin() + left, slot[left]);
      std::fill(slot.begin() + left + width, slot.end(), slot[left + width - 1]);
      if (path == FilterPath::BoxMean) {
        std::vector<uint32_t>& sums = rowSums[s];
        // The slot still holds the sums of the row that leaves the window. They must come off the
        // total before they are overwritten; a slot filled for the first time has nothing to take
        // off.
        if (counted[s])
          for (int x = 0; x < width; ++x) total[x] -= sums[x];
        uint32_t running = 0;
        for (int i = 0; i < kw; ++i) running += slot[i];
        for (int x = 0; x < width; ++x) {
          sums[x] = running;
          total[x] += running;
          // Slides the window by one sample: the entering one is added, the leaving one dropped. A
          // negative difference wraps in unsigned arithmetic and still gives the right sum. The
          // test stops the read past the padding after the last x.
          if (x + kw < padded) running += slot[x + kw] - slot[x];
        }
        counted[s] = true;
      }
      return true;
    };
    auto row = [&](int r) -> const std::vector<WORD>& { return ring[slotOf(r)]; };

    // Loads all but the lowest row of the first window; the loop below adds that one. For kh = 3
    // these are rows -1 and 0, and output row 0 then loads row 1.
    for (int r = -above; r < kh - 1 - above; ++r)
      if (!load(r)) return -2;
    for (int y = 0; y < height; ++y) {
      if (!load(y + kh - 1 - above)) return -2;
      const std::vector<WORD>& centre = row(y);
      switch (path) {
        case FilterPath::Binomial: {
          const auto &a = row(y - 1), &b = centre, &c = row(y + 1);
          // Weights 1 2 1 down the columns, then 1 2 1 along the row, in total 16, hence the shift
          // by 4. A lone 160 among zeros gives 320 in its column and (2 * 320) >> 4 = 40.
          for (int x = 0; x < padded; ++x) column[x] = a[x] + 2u * b[x] + c[x];
          for (int x = 0; x < width; ++x) {
            long long v = ((column[x] + 2u * column[x + 1] + column[x + 2]) >> 4) + offset;
            // Subtracting leaves what the lowpass removed, 160 - 40 = 120 in that example. The
            // offset is already in v, so it is subtracted as well.
            if (subtract) v = centre[x + 1] - v;
            out[x] = SaturateFiltered(v, maximum);
          }
          break;
        }
        case FilterPath::Median: {
          const auto &a = row(y - 1), &b = centre, &c = row(y + 1);
          // The median of the three column medians, which can differ from the median of all nine:
          // columns (0, 4, 4), (0, 4, 4), (0, 0, 0) give 4, although five of the nine samples are
          // 0.
          for (int x = 0; x < padded; ++x) medians[x] = MedianOfThreeWords(a[x], b[x], c[x]);
          for (int x = 0; x < width; ++x) out[x] = MedianOfThreeWords(medians[x], medians[x + 1], medians[x + 2]);
          break;
        }
        case FilterPath::BoxMean:
          for (int x = 0; x < width; ++x) out[x] = SaturateFiltered(static_cast<long long>((total[x] * reciprocal) >> 32), maximum);
          break;
        case FilterPath::Sparse: {
          // Each tap's row, and its sample of output x at x + dx.
          for (size_t k = 0; k < taps.size(); ++k) tapRows[k] = row(y - above + taps[k].dy).data() + taps[k].dx;
          const size_t n = taps.size();
          for (int x = 0; x < width; ++x) {
            long long sum = 0;
            for (size_t k = 0; k < n; ++k) sum += static_cast<long long>(taps[k].value) * tapRows[k][x];
            // The weighted sum stays an exact 64-bit integer until here; scaling, offset and
            // rounding to the nearest integer happen once. A sum of 37 at 0.25 with offset 0 gives
            // 9.
            long long v = std::llrint(static_cast<double>(sum) * normalisation + offset);
            if (subtract) v = centre[x + left] - v;
            out[x] = SaturateFiltered(v, maximum);
          }
          break;
        }
      }
      int plane = 0, line = 0;
      xz ? (plane = y, line = dl) : (plane = dz, line = y);
      BOOL ok = FALSE;
      // The values were saturated to the source's range, so after conversion they fit the
      // destination's type.
      if (outType == kImageType8Bit) {
        for (int x = 0; x < width; ++x) writtenBytes[x] = static_cast<BYTE>(ConvertFiltered(out[x], type, outType));
        ok = output->WriteLine(dc, dt, plane, line, width, kImageType8Bit, writtenBytes.data());
      } else {
        for (int x = 0; x < width; ++x) written[x] = static_cast<WORD>(ConvertFiltered(out[x], type, outType));
        ok = output->WriteLine(dc, dt, plane, line, width, kImageType12Bit, written.data());
      }
      if (!ok) return -2;
      // The row is already written when a stop is noticed, so a stopped run leaves the filtered
      // rows in the output and adds no progress for the last one.
      if (job) {
        job->m_currentItem = y;
        if (job->WaitForStopRequest(0)) return -1;
        job->AddProgress(rowProgress);
        if (calculation) {
          calculation->NoteNewData(plane, dt);
          if (calculation->YieldDue()) Sleep(0);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// A source channel at or above the source's channel count means all shared channels; a negative
// one is refused.
int FilterKernel(const CFilterParameters* p, CProgressThread* job, int preview, CImageDataStore* output,
                 CImageDataStore* input) {
  if (!p || !ValidateStore(output) || !ValidateStore(input)) return -2;
  const CImageGeometry gi = input->GetGeometry(), go = output->GetGeometry();
  const int sourceChannels = static_cast<int>(gi.m_nChannels), destinationChannels = static_cast<int>(go.m_nChannels);
  int first = 0, count = std::min(sourceChannels, destinationChannels);
  if (p->m_sourceChannel >= 0 && p->m_sourceChannel < sourceChannels) {
    // A full run writes to the same channel number it reads, so the destination must have it. A
    // preview writes from channel 0 upwards and needs no such check.
    if (!preview && p->m_sourceChannel >= destinationChannels) return ReportKernelFailure(kMsgInvalidFilterParameter);
    first = p->m_sourceChannel, count = 1;
  } else if (p->m_sourceChannel < 0) {
    return ReportKernelFailure(kMsgInvalidFilterParameter);
  }
  // The filter works on 8-bit and 12-bit rows only.
  for (int c = first; c < first + count; ++c)
    if (gi.GetChannelDataType(c) == kImageTypeFloat ||
        (!preview && go.GetChannelDataType(c) == kImageTypeFloat) ||
        (preview && c - first < destinationChannels && go.GetChannelDataType(c - first) == kImageTypeFloat))
      return ReportKernelFailure(kMsgInvalidFilterParameter);
  if (p->m_xz != 0 && p->m_xz != 1) return -2;
  const bool xz = p->m_xz == 1;
  // Every filtered channel adds the progress of its own sections, so the job's scale is shared out
  // among them. Valid stores have at least one channel, so count is not 0 here.
  if (job) job->SetScale(job->GetScale() / count, FALSE);

  if (!preview) {
    const int times = static_cast<int>(std::min(gi.m_nTimePoints, go.m_nTimePoints));
    const int sections = static_cast<int>(xz ? std::min(gi.m_nLines, go.m_nLines) : std::min(gi.m_nPlanes, go.m_nPlanes));
    for (int t = 0; t < times; ++t) {
      if (job) job->SetCurrentTimePoint(t);
      for (int s = 0; s < sections; ++s) {
        if (job && !xz) job->SetCurrentPlane(s);
        for (int c = first; c < first + count; ++c) {
          if (job) job->SetCurrentChannel(c);
          // In XZ the section number is a line and the plane argument stays 0, because
          // FilterSection runs through the planes itself.
          const int z = xz ? 0 : s, line = xz ? s : 0;
          const int result = FilterSection(p, job, t, c, z, line, t, c, z, line, output, input);
          if (result != 1) return result;
        }
      }
    }
    return 1;
  }
  int time = 0, plane = 0;
  if (xz) {
    time = p->m_previewPlane;
  } else {
    plane = p->m_previewPlane;
    time = p->m_previewTime;
  }
  if (time < 0 || plane < 0 || static_cast<DWORD>(time) >= gi.m_nTimePoints || static_cast<DWORD>(plane) >= gi.m_nPlanes)
    return ReportKernelFailure(kMsgInvalidFilterParameter);
  if (count > destinationChannels) count = destinationChannels;
  // Source channel c lands in destination channel c - first: a preview of channel 2 alone is
  // written to channel 0.
  for (int c = first; c < first + count; ++c) {
    const int result = FilterSection(p, job, 0, c - first, 0, 0, time, c, plane, 0, output, input);
    if (result != 1) return result;
  }
  return 1;
}
