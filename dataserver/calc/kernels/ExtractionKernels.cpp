/*
 * Builds a new recording from parts of an existing one (chosen slices, summed spectral channels, a
 * masked region, two thresholded channels, a masked copy) or from the pixels of a packed bitmap.
 * The work comes in pairs: a geometry function derives the size and types of the result or reports
 * a message and returns FALSE, and a kernel then fills a store of that shape. The kernels check
 * the destination again themselves, because the two calls share nothing but their parameters.
 * Where a layout has to be worked out, both halves use the same helper, so they arrive at the same
 * one. A false result from EndOfLine ends a kernel with kKernelStopped, and lines already written
 * stay.
 */
#include "dataserver/calc/kernels/ExtractionKernels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/kernels/CopyKernels.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

constexpr DWORD kInvalidSubset = 0x12000CE7u;         // "Invalid parameters for subset extraction."
constexpr DWORD kInvalidSpectrumGeometry = 0x12000CFBu;  // "Invalid parameters for spectrum extraction."
// The spectrum extraction reports one code from its geometry function and a different one from its
// kernel.
constexpr DWORD kInvalidSpectrum = 0x10000CFBu;
constexpr DWORD kSpectrumMemory = 0x10000D1Du;        // "System is low on memory."
constexpr DWORD kInvalidCutStack = 0x12000CE1u;       // "Invalid parameters for cut stack operation."
constexpr DWORD kInvalidColocalization = 0x100010B6u;  // "Invalid parameter for colocalization extraction."
constexpr DWORD kInvalidHistogram = 0x10001157u;      // "Invalid parameter for histogram extraction."
constexpr DWORD kInvalidBitmap = 0x12000CDCu;         // "Invalid parameters for calculation."

// Reports and yields FALSE in one expression, as ReportKernelFailure does for the kernels' int
// results.
BOOL FailGeometry(DWORD code) {
  ReportMessage(code);
  return FALSE;
}

// The spectral sums and the colocalisation table index work on whole numbers, so their kernels use
// this to refuse float channels before the walk.
bool IsInteger(int type) { return type == kImageType8Bit || type == kImageType12Bit; }

// ---- slices ----

// The 0-based source indices one dimension of a slice extraction takes.
std::vector<int> Selection(int first, int last, int step, int force, int current) {
  // The current index is 0-based already, whereas first and last count from 1. When forced, the
  // range and the step are ignored.
  if (force) return {current};
  std::vector<int> indices;
  // A step of 0 or less would keep the loop below from advancing. With first 2, last 8 and step 3
  // the indices are 1, 4 and 7.
  step = std::max(step, 1);
  for (int i = first - 1; i <= last - 1; i += step) indices.push_back(i);
  // A range whose last lies before its first still yields the first index, so a selection is never
  // empty and the result has at least one entry per dimension.
  if (indices.empty()) indices.push_back(first - 1);
  return indices;
}

// Holds source indices; an entry's position in its list is its index in the destination.
struct SliceSelection {
  std::vector<int> times, planes, channels;
};

// Called by both the geometry function and the kernel, so the sizes announced and the slices
// copied come from the same lists.
SliceSelection Select(const CGalleryExtractParameters& p) {
  return {Selection(p.m_firstTime, p.m_lastTime, p.m_everyNthTime, p.m_forceCurrentTime, p.m_currentTime),
          Selection(p.m_firstZ, p.m_lastZ, p.m_everyNthZ, p.m_forceCurrentZ, p.m_currentZ),
          Selection(p.m_firstChannel, p.m_lastChannel, p.m_everyNthChannel, p.m_forceCurrentChannel,
                    p.m_currentChannel)};
}

// Selection does not check its input, so this has to catch indices off the source, such as the -1
// that a first of 0 produces.
bool Within(const std::vector<int>& indices, DWORD count) {
  for (int i : indices)
    if (i < 0 || static_cast<DWORD>(i) >= count) return false;
  return true;
}

// ---- packed bitmaps ----

DWORD Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
// Both readers put little-endian values together byte by byte, so fields may start at offsets such
// as 10 or 14 that are not multiples of four.
WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

}  // namespace

BOOL SliceExtractionGeometry(CImageGeometry& result, const CGalleryExtractParameters* p,
                             const CImageGeometry& source) {
  if (!p) return FailGeometry(kInvalidSubset);
  const SliceSelection s = Select(*p);
  // The lists are checked before their entries are used to look up channel types below.
  if (!Within(s.times, source.m_nTimePoints) || !Within(s.planes, source.m_nPlanes) ||
      !Within(s.channels, source.m_nChannels))
    return FailGeometry(kInvalidSubset);
  result.m_nSamples = source.m_nSamples;
  result.m_nLines = source.m_nLines;
  result.m_nPlanes = static_cast<DWORD>(s.planes.size());
  result.m_nTimePoints = static_cast<DWORD>(s.times.size());
  result.SetChannelCount(static_cast<int>(s.channels.size()));
  // The type comes from the source channel behind the slot, not from the slot number: for the
  // channels 2 and 4, slot 0 gets the type of channel 2. The 8-bit option overrides it for all
  // slots.
  for (size_t c = 0; c < s.channels.size(); ++c)
    result.SetChannelDataType(static_cast<int>(c),
                              p->m_force8Bit ? kImageType8Bit : source.GetChannelDataType(s.channels[c]));
  return TRUE;
}

int SliceExtractionKernel(const CGalleryExtractParameters* p, CImageCalculation* job, CImageDataStore* destination,
                          CImageDataStore* source) {
  if (!p || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kInvalidSubset);
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  const SliceSelection s = Select(*p);
  // Lines and samples must agree exactly because whole lines are copied. Times, planes and
  // channels of the destination may exceed the selection; the surplus is not written.
  if (d.m_nLines != g.m_nLines || d.m_nSamples != g.m_nSamples || !Within(s.times, g.m_nTimePoints) ||
      !Within(s.planes, g.m_nPlanes) || !Within(s.channels, g.m_nChannels) || d.m_nTimePoints < s.times.size() ||
      d.m_nPlanes < s.planes.size() || d.m_nChannels < s.channels.size())
    return ReportKernelFailure(kInvalidSubset);
  const int Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  CKernelLine in(source), out(destination);
  for (size_t t = 0; t < s.times.size(); ++t)
    for (size_t z = 0; z < s.planes.size(); ++z)
      for (size_t c = 0; c < s.channels.size(); ++c) {
        // These are positions in the result; the source slice behind them is found through the
        // lists.
        SetCurrentIndices(job, static_cast<int>(t), static_cast<int>(z), static_cast<int>(c));
        const int from = g.GetChannelDataType(s.channels[c]), to = d.GetChannelDataType(static_cast<int>(c));
        // CopySamples has no conversion between float and integer samples and would leave the line
        // unwritten, so a mixed pair is refused before the channel's first line.
        if ((from == kImageTypeFloat) != (to == kImageTypeFloat)) return ReportKernelFailure(kInvalidSubset);
        for (int y = 0; y < Y; ++y) {
          const void* line = in.Get(s.channels[c], s.times[t], s.planes[z], y, false);
          void* target = line ? out.Get(static_cast<int>(c), static_cast<int>(t), static_cast<int>(z), y, true) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidSubset);
          CopySamples(line, from, 1, target, to, 1, X);
          if (!EndOfLine(job, X, &in, &out)) return kKernelStopped;
        }
      }
  return kKernelDone;
}

BOOL ChannelExtractionGeometry(CImageGeometry& result, const CSpectralRoiParameters* p,
                               const CImageGeometry& source) {
  // At least one source channel is needed because channel 0 gives its type to the result channels
  // below, one per region.
  if (!p || p->GetRegionCount() < 1 || source.m_nChannels < 1) return FailGeometry(kInvalidSpectrumGeometry);
  result.m_nSamples = source.m_nSamples;
  result.m_nLines = source.m_nLines;
  result.m_nPlanes = source.m_nPlanes;
  result.m_nTimePoints = source.m_nTimePoints;
  result.SetChannelCount(p->GetRegionCount());
  for (int r = 0; r < p->GetRegionCount(); ++r) result.SetChannelDataType(r, source.GetChannelDataType(0));
  return TRUE;
}

// Adds up the source channels of each region line by line and scales the sum to the region's
// output type. Auto scale takes two passes over the source: one to find the largest sum per
// region, one to write.
int ChannelExtractionKernel(const CSpectralRoiParameters* p, CImageCalculation* job, CImageDataStore* destination,
                            CImageDataStore* source) {
  CChannelColorTable* colours = nullptr;
  if (!p || !job || !ValidateStore(destination) || !ValidateStore(source) || !source->GetChannelColorTable(&colours) ||
      !colours) {
    // The table may have been handed over even though the call returned failure, so its use is
    // dropped on this path as well.
    if (colours) colours->DropUse();
    return ReportKernelFailure(kInvalidSpectrum);
  }
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  // Regions beyond the destination's channel count are left out.
  const int regions = std::min(p->GetRegionCount(), static_cast<int>(d.m_nChannels));
  bool valid = d.m_nTimePoints == g.m_nTimePoints && d.m_nPlanes == g.m_nPlanes && d.m_nLines == g.m_nLines &&
               d.m_nSamples == g.m_nSamples;
  // The valid flag is part of the loop conditions, so the first mismatch ends this check and skips
  // the ones after it.
  for (int c = 0; valid && c < static_cast<int>(g.m_nChannels); ++c) valid = IsInteger(g.GetChannelDataType(c));
  for (int r = 0; valid && r < regions; ++r) valid = IsInteger(d.GetChannelDataType(r));
  // The lambda channels each region sums: those inside the source whose colour is not black.
  std::vector<std::vector<int>> members(static_cast<size_t>(std::max(regions, 0)));
  // The end of a region is exclusive and both limits are cut to the source: start 2 and end 6 on a
  // source of 4 channels give 2 and 3. A region left without channels stays in the walk and is
  // written as zeros.
  for (int r = 0; valid && r < regions; ++r)
    for (int c = std::max(p->GetStart(r), 0); c < p->GetEnd(r) && c < static_cast<int>(g.m_nChannels); ++c)
      if (colours->GetChannelColor(c) != 0) members[static_cast<size_t>(r)].push_back(c);
  // The colours are not needed once the member lists exist. Dropping the use before the test below
  // covers both the failing and the normal way on.
  colours->DropUse();
  if (!valid) return ReportKernelFailure(kInvalidSpectrum);
  const int T = static_cast<int>(d.m_nTimePoints), Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines),
            X = static_cast<int>(d.m_nSamples);
  // Sums are 64-bit, so adding many channels cannot overflow. The largest sums stay 0 unless auto
  // scale fills them.
  std::vector<long long> sum, largest(static_cast<size_t>(regions), 0);
  std::vector<double> values;
  try {
    sum.assign(static_cast<size_t>(X), 0);
    values.assign(static_cast<size_t>(X), 0);
  } catch (const std::bad_alloc&) {
    ReportMessage(kSpectrumMemory);
    return kKernelNoBuffers;
  }
  const bool autoScale = p->GetExtractAutoScale() != 0, summed = p->GetExtractSum() != 0;
  // Auto scale visits each line twice, so a visit counts half: 512 samples give 256 in each pass,
  // and the total is the same as in the other modes.
  const double step = autoScale ? X / 2.0 : X;
  CKernelLine in(source), out(destination);
  // The region's summed line: 8-bit samples count 16 times, 12-bit as they are.
  auto sumLine = [&](int r, int t, int z, int y) -> bool {
    // The buffer is shared by all regions and lines, so it has to start from zero each time.
    std::fill(sum.begin(), sum.end(), 0);
    for (int c : members[static_cast<size_t>(r)]) {
      const void* line = in.Get(c, t, z, y, false);
      if (!line) return false;
      // The factor 16 lifts 8-bit samples to the 12-bit range, 255 to 4080, so regions that mix
      // both types add up on one scale.
      if (g.GetChannelDataType(c) == kImageType8Bit) {
        const auto* s = static_cast<const BYTE*>(line);
        for (int x = 0; x < X; ++x) sum[static_cast<size_t>(x)] += 16 * s[x];
      } else {
        const auto* s = static_cast<const WORD*>(line);
        for (int x = 0; x < X; ++x) sum[static_cast<size_t>(x)] += s[x];
      }
    }
    // The samples are in the sum buffer by now, so the source line is given back before the caller
    // fetches a destination line.
    in.Release();
    return true;
  };
  // Runs over every line of every region; false ends the walk with its result.
  auto eachRegionLine = [&](auto&& line) -> int {
    // sumLine runs before the callback, which therefore finds the finished sums of its region and
    // line in the shared buffer.
    for (int t = 0; t < T; ++t)
      for (int z = 0; z < Z; ++z) {
        SetCurrentIndices(job, t, z, 0);
        for (int y = 0; y < Y; ++y)
          for (int r = 0; r < regions; ++r) {
            if (!sumLine(r, t, z, y)) return ReportKernelFailure(kInvalidSpectrum);
            const int result = line(r, t, z, y);
            // A callback that fails has already reported its message, so its result is passed on
            // unchanged.
            if (result != kKernelDone) return result;
            if (!EndOfLine(job, step, &in, &out)) return kKernelStopped;
          }
      }
    return kKernelDone;
  };
  if (autoScale) {
    // First pass: nothing is written, and the largest sum is collected over all times, planes and
    // lines. One factor then holds for a whole region, which keeps its planes and time points
    // comparable.
    const int found = eachRegionLine([&](int r, int, int, int) {
      long long& top = largest[static_cast<size_t>(r)];
      for (long long v : sum) top = std::max(top, v);
      return static_cast<int>(kKernelDone);
    });
    // A stopped or failed search leaves incomplete maxima, so the writing pass must not run.
    if (found != kKernelDone) return found;
  }
  return eachRegionLine([&](int r, int t, int z, int y) {
    const int type = d.GetChannelDataType(r);
    const long long n = static_cast<long long>(members[static_cast<size_t>(r)].size());
    const long long maximum = MaximumSample(type), top = largest[static_cast<size_t>(r)];
    void* target = out.Get(r, t, z, y, true);
    if (!target) return ReportKernelFailure(kInvalidSpectrum);
    for (int x = 0; x < X; ++x) {
      const long long s = sum[static_cast<size_t>(x)];
      long long v = 0;
      // Auto scale goes before sum, and with neither the mean is taken. With a maximum of 255, a
      // sum of 3000 against a largest of 6000 gives 127; a largest of 0 gives 0 instead of a
      // division by zero. Three 12-bit samples of 2000 summed saturate at 255 or 4095; their mean
      // is 2000, or 125 after the shift to 8 bits. A region without channels keeps 0.
      if (autoScale) v = top > 0 ? s * maximum / top : 0;
      else if (summed) v = type == kImageType8Bit ? (s >= 4096 ? 255 : s >> 4) : std::min<long long>(s, 4095);
      else if (n > 0) v = type == kImageType8Bit ? (s / n) >> 4 : s / n;
      if (type == kImageType8Bit) static_cast<BYTE*>(target)[x] = static_cast<BYTE>(std::min<long long>(v, 255));
      else static_cast<WORD*>(target)[x] = static_cast<WORD>(std::min<long long>(v, 4095));
    }
    return static_cast<int>(kKernelDone);
  });
}

// ---- region extraction ----

namespace {

// How a source's planes map onto the region's rows: by lines (two or more
// lines), by planes (one line) or by time points (one line and one plane).
enum class RegionRows { kLines, kPlanes, kTimes };

// The order of the tests matters: a one-line source with several planes and several time points
// maps its rows to planes. The geometry function and the kernel both ask here, so they read the
// rectangle's vertical axis alike.
RegionRows RowsOf(const CImageGeometry& g) {
  if (g.m_nLines >= 2) return RegionRows::kLines;
  return g.m_nPlanes >= 2 ? RegionRows::kPlanes : RegionRows::kTimes;
}

}  // namespace

BOOL RegionExtractionGeometry(CImageGeometry& result, const CRegionMaskRecord* region, const CImageGeometry& source) {
  if (!region) return FailGeometry(kInvalidCutStack);
  const RECT& r = region->Rect();
  // Right and bottom are exclusive, so equal edges already mean an empty rectangle.
  if (r.left >= r.right || r.top >= r.bottom || region->IsEmpty()) return FailGeometry(kInvalidCutStack);
  // A rectangle off the source is refused before a window is made for it.
  const RegionRows rowsOf = RowsOf(source);
  const LONG extent = static_cast<LONG>(rowsOf == RegionRows::kLines    ? source.m_nLines
                                        : rowsOf == RegionRows::kPlanes ? source.m_nPlanes
                                                                        : source.m_nTimePoints);
  // A bottom edge past the end is refused just for sources with lines. For planes and time points
  // it is allowed and cut below, as long as the top row exists.
  if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(source.m_nSamples) || r.top >= extent ||
      (rowsOf == RegionRows::kLines && r.bottom > extent))
    return FailGeometry(kInvalidCutStack);
  // Starts from the whole source geometry, which keeps the channels and their types, and then
  // replaces the width and the one dimension that the rows map to.
  result = source;
  result.m_nSamples = static_cast<DWORD>(r.right - r.left);
  // Rows past the last plane or time point are cut off.
  const DWORD rows = static_cast<DWORD>(std::min(r.bottom, extent) - r.top);
  switch (rowsOf) {
    case RegionRows::kLines: result.m_nLines = rows; break;
    case RegionRows::kPlanes: result.m_nPlanes = rows; break;
    case RegionRows::kTimes: result.m_nTimePoints = rows; break;
  }
  return TRUE;
}

// Copies the samples set in the mask out of the rectangle. The destination is as wide as the
// rectangle, and its lines, planes or time points stand for the mask's rows.
int RegionExtractionKernel(const CRegionMaskRecord* region, CImageCalculation* job, CImageDataStore* destination,
                           CImageDataStore* source) {
  if (!region || region->IsEmpty() || !job || !ValidateStore(destination) || !ValidateStore(source))
    return ReportKernelFailure(kInvalidCutStack);
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  const RECT& r = region->Rect();
  const RegionRows rows = RowsOf(g);
  bool valid = r.left >= 0 && r.top >= 0 && r.right <= static_cast<LONG>(g.m_nSamples) &&
               d.m_nSamples == static_cast<DWORD>(r.right - r.left) && d.m_nChannels == g.m_nChannels;
  // Samples are copied as raw bytes further down, so both sides must have the same type in each
  // channel.
  for (DWORD c = 0; valid && c < g.m_nChannels; ++c)
    valid = d.GetChannelDataType(static_cast<int>(c)) == g.GetChannelDataType(static_cast<int>(c));
  // For lines the rectangle must fit exactly. For planes and time points the destination's own
  // count is tested instead of the bottom edge, because the geometry function may have cut the
  // rows.
  if (rows == RegionRows::kLines)
    valid = valid && r.bottom <= static_cast<LONG>(g.m_nLines) && d.m_nPlanes == g.m_nPlanes &&
            d.m_nTimePoints == g.m_nTimePoints && d.m_nLines == static_cast<DWORD>(r.bottom - r.top);
  else if (rows == RegionRows::kPlanes)
    valid = valid && d.m_nTimePoints == g.m_nTimePoints && r.top + static_cast<LONG>(d.m_nPlanes) <= static_cast<LONG>(g.m_nPlanes);
  else
    valid = valid && r.top + static_cast<LONG>(d.m_nTimePoints) <= static_cast<LONG>(g.m_nTimePoints);
  if (!valid) return ReportKernelFailure(kInvalidCutStack);
  const int C = static_cast<int>(d.m_nChannels), T = static_cast<int>(d.m_nTimePoints),
            Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  CKernelLine in(source), out(destination);
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z) {
      SetCurrentIndices(job, t, z, 0);
      for (int y = 0; y < Y; ++y)
        for (int c = 0; c < C; ++c) {
          // The source row and the mask row of this destination line.
          int st = t, sz = z, sy = y, row = y;
          // Only the dimension that carries the rows is shifted by the top edge; the mask row
          // counts from the rectangle's top. For planes with top 5, destination plane 2 reads
          // source plane 7 and mask row 2.
          if (rows == RegionRows::kLines) sy = y + r.top;
          else if (rows == RegionRows::kPlanes) sz = z + r.top, row = z;
          else st = t + r.top, row = t;
          const BYTE* line = static_cast<const BYTE*>(in.Get(c, st, sz, sy, false));
          BYTE* target = line ? static_cast<BYTE*>(out.Get(c, t, z, y, true)) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidCutStack);
          const int bytes = CImageGeometry::BytesPerSample(g.GetChannelDataType(c));
          // Moves the source pointer to the left edge, so x counts from there in the source, the
          // mask and the target alike.
          const BYTE* from = line + static_cast<size_t>(r.left) * static_cast<size_t>(bytes);
          // Samples outside the mask are not written, so the destination line keeps what it held
          // there.
          for (int x = 0; x < X; ++x)
            if (region->IsSet(x, row))
              std::memcpy(target + static_cast<size_t>(x) * bytes, from + static_cast<size_t>(x) * bytes,
                          static_cast<size_t>(bytes));
          if (!EndOfLine(job, X, &in, &out)) return kKernelStopped;
        }
    }
  return kKernelDone;
}

// ---- colocalisation and histogram extractions ----

BOOL ColocalizationExtractionGeometry(CImageGeometry& result, const CExtractChannelsRecord* record,
                                      const CImageGeometry& source, BOOL preview) {
  if (!record) return FailGeometry(kInvalidColocalization);
  result.m_nSamples = source.m_nSamples;
  result.m_nLines = source.m_nLines;
  // A preview has one plane and one time point. The kernel loops over the destination's extent, so
  // the same code then reads just plane 0 of time 0.
  result.m_nPlanes = preview ? 1 : source.m_nPlanes;
  result.m_nTimePoints = preview ? 1 : source.m_nTimePoints;
  result.SetChannelCount(2);
  result.SetChannelDataType(0, source.GetChannelDataType(record->channelOne));
  result.SetChannelDataType(1, source.GetChannelDataType(record->channelTwo));
  return TRUE;
}

// Keeps two channels where both reach their thresholds and the table has a 0 for their pair of
// values, and sets both samples to zero elsewhere.
int ColocalizationExtractionKernel(const CExtractChannelsRecord* record, CImageCalculation* job,
                                   CImageDataStore* destination, CImageDataStore* source) {
  if (!record || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kInvalidColocalization);
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  const int one = record->channelOne, two = record->channelTwo;
  // Fewer planes and times than in the source are allowed, as a preview store has them. The table
  // length is settled here because the lookup in the sample loop reaches up to index 255 + 256 x
  // 255 = 65535.
  const bool valid = d.m_nTimePoints <= g.m_nTimePoints && d.m_nPlanes <= g.m_nPlanes && d.m_nLines == g.m_nLines &&
                     d.m_nSamples == g.m_nSamples && d.m_nChannels >= 2 && one >= 0 && two >= 0 &&
                     static_cast<DWORD>(one) < g.m_nChannels && static_cast<DWORD>(two) < g.m_nChannels &&
                     record->table.size() == CExtractChannelsRecord::kTableBytes;
  if (!valid) return ReportKernelFailure(kInvalidColocalization);
  const int typeOne = g.GetChannelDataType(one), typeTwo = g.GetChannelDataType(two);
  const int outOne = d.GetChannelDataType(0), outTwo = d.GetChannelDataType(1);
  if (!IsInteger(typeOne) || !IsInteger(typeTwo) || !IsInteger(outOne) || !IsInteger(outTwo))
    return ReportKernelFailure(kInvalidColocalization);
  const int T = static_cast<int>(d.m_nTimePoints), Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines),
            X = static_cast<int>(d.m_nSamples);
  // Both lines are widened to double, the common form that ReadSamples fills and WriteSamples
  // takes, so the loop below need not branch on the storage type.
  std::vector<double> a(static_cast<size_t>(X)), b(static_cast<size_t>(X));
  const BYTE* table = record->table.data();
  // Two readers on the same store, since the lines of both channels are held at the same time.
  CKernelLine lineOne(source), lineTwo(source), outLine(destination);
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z) {
      SetCurrentIndices(job, t, z, 0);
      for (int y = 0; y < Y; ++y) {
        const void* p = lineOne.Get(one, t, z, y, false);
        const void* q = lineTwo.Get(two, t, z, y, false);
        if (!p || !q) return ReportKernelFailure(kInvalidColocalization);
        ReadSamples(p, typeOne, X, a.data());
        ReadSamples(q, typeTwo, X, b.data());
        // The samples now live in a and b, so both source lines can go before a destination line
        // is fetched.
        lineOne.Release(), lineTwo.Release();
        for (int x = 0; x < X; ++x) {
          const int va = static_cast<int>(a[static_cast<size_t>(x)]), vb = static_cast<int>(b[static_cast<size_t>(x)]);
          // 12-bit values index the 8-bit table reduced to 8 bits.
          const int ia = typeOne == kImageType12Bit ? (va >> 4) & 0xFF : va & 0xFF;
          const int ib = typeTwo == kImageType12Bit ? (vb >> 4) & 0xFF : vb & 0xFF;
          // Thresholds are compared with the unreduced source values, so a 12-bit channel needs a
          // 12-bit threshold. For the table, 12-bit values 800 and 1600 reduce to 50 and 100 and
          // hit entry 50 + 256 x 100 = 25650. Both samples are cleared together, so the results
          // never keep one half of a pair.
          if (va < record->thresholdOne || vb < record->thresholdTwo || table[ia + 256 * ib] != 0)
            a[static_cast<size_t>(x)] = b[static_cast<size_t>(x)] = 0;
        }
        // Result channel 0 takes channel one, 1 channel two, converted to their types.
        const double* values[2] = {a.data(), b.data()};
        const int types[2] = {typeOne, typeTwo}, outs[2] = {outOne, outTwo};
        for (int k = 0; k < 2; ++k) {
          void* target = outLine.Get(k, t, z, y, true);
          if (!target) return ReportKernelFailure(kInvalidColocalization);
          // The conversion works on a copy and follows the rule of CopySamples: shift right by 4
          // towards 8 bits, multiply by 16 towards 12 bits.
          std::vector<double> converted(values[k], values[k] + X);
          if (types[k] == kImageType12Bit && outs[k] == kImageType8Bit)
            for (double& v : converted) v = static_cast<double>(static_cast<int>(v) >> 4);
          else if (types[k] == kImageType8Bit && outs[k] == kImageType12Bit)
            for (double& v : converted) v *= 16;
          WriteSamples(target, outs[k], X, converted.data());
          // The one writer serves both result channels in turn, so the line of channel 0 is
          // released before channel 1 is fetched.
          outLine.Release();
        }
        // Both result channels' samples: the kind's scale counts every channel.
        if (!EndOfLine(job, 2.0 * X, &outLine)) return kKernelStopped;
      }
    }
  return kKernelDone;
}

BOOL HistogramExtractionGeometry(CImageGeometry& result, const CByteListRecord* record, const CImageGeometry& source,
                                 BOOL preview) {
  if (!record) return FailGeometry(kInvalidHistogram);
  // Channels and types are taken over from the source; the list in the record does not affect the
  // size.
  result = source;
  if (preview) result.m_nPlanes = result.m_nTimePoints = 1;
  return TRUE;
}

// Copies the recording and zeroes the samples that the byte mask marks. The same mask serves all
// channels and time points, and all planes too when the source has more than one line.
int HistogramExtractionKernel(const CByteListRecord* record, CImageCalculation* job, CImageDataStore* destination,
                              CImageDataStore* source) {
  if (!record || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kInvalidHistogram);
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  const bool oneLine = g.m_nLines == 1;
  // The mask is one picture of samples by lines or, for a one-line source, samples by planes: 512
  // samples, 1 line and 20 planes need 10240 bytes.
  const size_t planeBytes = static_cast<size_t>(oneLine ? g.m_nPlanes : g.m_nLines) * g.m_nSamples;
  // The float comparison holds when neither side has a float channel or when all channels of both
  // are float, so CopySamples never meets a mixed pair.
  if (d.m_nSamples != g.m_nSamples || d.m_nLines != g.m_nLines || d.m_nPlanes > g.m_nPlanes ||
      d.m_nTimePoints > g.m_nTimePoints || d.m_nChannels != g.m_nChannels || record->bytes.size() != planeBytes ||
      (HasFloat(d) || HasFloat(g)) != (IsAllFloat(d) && IsAllFloat(g)))
    return ReportKernelFailure(kInvalidHistogram);
  const int C = static_cast<int>(d.m_nChannels), T = static_cast<int>(d.m_nTimePoints),
            Z = static_cast<int>(d.m_nPlanes), Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  const BYTE* mask = record->bytes.data();
  CKernelLine in(source), out(destination);
  for (int c = 0; c < C; ++c)
    for (int t = 0; t < T; ++t)
      for (int z = 0; z < Z; ++z) {
        SetCurrentIndices(job, t, z, c);
        const int from = g.GetChannelDataType(c), to = d.GetChannelDataType(c);
        // The size is that of the destination type, because samples are cleared after their
        // conversion.
        const int bytes = CImageGeometry::BytesPerSample(to);
        for (int y = 0; y < Y; ++y) {
          const void* line = in.Get(c, t, z, y, false);
          BYTE* target = line ? static_cast<BYTE*>(out.Get(c, t, z, y, true)) : nullptr;
          if (!target) return ReportKernelFailure(kInvalidHistogram);
          CopySamples(line, from, 1, target, to, 1, X);
          // For one-line sources the plane number selects the mask row; y is 0 there and would
          // pick the first row for all planes.
          const BYTE* row = mask + static_cast<size_t>(oneLine ? z : y) * static_cast<size_t>(X);
          // A nonzero mask byte clears the sample. All-zero bytes mean 0 for the integer types and
          // for float, so one memset covers them all.
          for (int x = 0; x < X; ++x)
            if (row[x]) std::memset(target + static_cast<size_t>(x) * bytes, 0, static_cast<size_t>(bytes));
          if (!EndOfLine(job, X, &in, &out)) return kKernelStopped;
        }
      }
  return kKernelDone;
}

// ---- bitmap import ----

BOOL ReadPackedBitmapLayout(const BYTE* block, size_t length, PackedBitmapLayout& layout) {
  // 14 bytes of file header plus 40 of info header. The length test comes before the first field
  // is read.
  constexpr size_t kHeaders = 54;
  if (!block || length < kHeaders || block[0] != 'B' || block[1] != 'M') return FALSE;
  const DWORD offset = Read32(block + 10), infoSize = Read32(block + 14);
  const LONG width = static_cast<LONG>(Read32(block + 18)), height = static_cast<LONG>(Read32(block + 22));
  // Accepts one colour plane of uncompressed 24-bit pixels. An info header longer than 40 bytes is
  // fine, since the pixels are found through the stored offset and not by adding up header sizes.
  if (infoSize < 40 || offset < kHeaders || Read16(block + 26) != 1 || Read16(block + 28) != 24 ||
      Read32(block + 30) != 0 /* BI_RGB */)
    return FALSE;
  // Negative heights are allowed and mean rows stored from the top down. The limits also keep the
  // negation below within the range of LONG.
  if (width < 1 || width > 32768 || height == 0 || height < -32768 || height > 32768) return FALSE;
  // Stored rows are padded to a multiple of four bytes: width 5 has 15 bytes of pixels, and (15 +
  // 3) / 4 x 4 gives 16.
  const unsigned long long rowBytes = (static_cast<unsigned long long>(width) * 3 + 3) / 4 * 4;
  const unsigned long long rows = static_cast<unsigned long long>(height < 0 ? -height : height);
  // The offset is compared first because length - offset is unsigned and would wrap to a huge
  // value. The product is formed in 64 bits, as 98304 x 32768 exceeds a signed 32-bit value.
  if (offset > length || rowBytes * rows > length - offset) return FALSE;
  // The layout is filled in only after the last test, so a refused block leaves the caller's
  // structure untouched.
  layout.width = width;
  // Stored without its sign; the direction moves to bottomUp.
  layout.height = static_cast<LONG>(rows);
  layout.bottomUp = height > 0;
  layout.pixelOffset = offset;
  layout.rowBytes = static_cast<size_t>(rowBytes);
  return TRUE;
}

BOOL BitmapImportGeometry(CImageGeometry& result, const BYTE* block, size_t length) {
  PackedBitmapLayout layout;
  if (!ReadPackedBitmapLayout(block, length, layout)) return FailGeometry(kInvalidBitmap);
  // Width and height are both at least 1 after the parse, so the casts to DWORD keep their values.
  result.m_nSamples = static_cast<DWORD>(layout.width);
  result.m_nLines = static_cast<DWORD>(layout.height);
  result.m_nPlanes = result.m_nTimePoints = 1;
  result.SetChannelCount(3);
  for (int c = 0; c < 3; ++c) result.SetChannelDataType(c, kImageType8Bit);
  return TRUE;
}

int BitmapImportKernel(const BYTE* block, size_t length, CImageCalculation* job, CImageDataStore* destination) {
  PackedBitmapLayout layout;
  // The block is parsed again here, so the kernel relies on nothing from the earlier geometry call
  // but the store's shape, which is compared next.
  if (!ReadPackedBitmapLayout(block, length, layout) || !job || !ValidateStore(destination)) return ReportKernelFailure(kInvalidBitmap);
  const CImageGeometry d = destination->GetGeometry();
  if (d.m_nChannels != 3 || d.m_nSamples != static_cast<DWORD>(layout.width) ||
      d.m_nLines != static_cast<DWORD>(layout.height))
    return ReportKernelFailure(kInvalidBitmap);
  // The pixel loop writes one byte per sample, so all three channels must be 8-bit.
  for (int c = 0; c < 3; ++c)
    if (d.GetChannelDataType(c) != kImageType8Bit) return ReportKernelFailure(kInvalidBitmap);
  const int X = layout.width;
  CKernelLine out(destination);
  SetCurrentIndices(job, 0, 0, 0);
  for (int y = 0; y < layout.height; ++y) {
    // The picture's top row is stored last in a bottom-up block.
    const int row = layout.bottomUp ? layout.height - 1 - y : y;
    // For a bottom-up picture of 4 rows, y = 0 reads stored row 3 and y = 3 reads row 0. The step
    // is the padded row length, not width x 3.
    const BYTE* pixels = block + layout.pixelOffset + static_cast<size_t>(row) * layout.rowBytes;
    // Splits the interleaved pixels into one line per channel: the offset 2 - c takes byte 2 of a
    // pixel for channel 0 and byte 0 for channel 2.
    for (int c = 0; c < 3; ++c) {
      auto* target = static_cast<BYTE*>(out.Get(c, 0, 0, y, true));
      if (!target) return ReportKernelFailure(kInvalidBitmap);
      // Blue, green, red per pixel: channel 0 is red.
      for (int x = 0; x < X; ++x) target[x] = pixels[static_cast<size_t>(x) * 3 + 2 - c];
      if (!EndOfLine(job, X, &out)) return kKernelStopped;
    }
  }
  return kKernelDone;
}
