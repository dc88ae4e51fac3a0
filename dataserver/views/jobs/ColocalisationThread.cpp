/*
 * Measures how far two channels of a recording coincide, on a worker thread. Calculate stops an
 * earlier run, copies the overlays and masks, takes a reference on the recording and starts the
 * thread. Run lets Compute fill one record for each pair of image region and scatter area, stores
 * the result under a lock and posts a message, after which TakeResult can copy it. The inputs are
 * read without a lock, so they may change only while no run is active. SuggestThresholds works
 * apart from all this, on the caller's thread and from raw samples.
 */
#include "dataserver/views/jobs/ColocalisationThread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/jobs/RegionMask.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kCalculatingText = 4034;
constexpr int kBins = CColocalisationThread::kBins;
// Voxel sizes and roots up to this value are treated as zero, so they are not divided by.
constexpr double kTiny = 1e-10;

// The rows the statistics run over: the lines of the plane, or for x-z data
// line 0 of each plane from the given one on.
struct ImageRows {
  int samples = 0, rows = 0;
  bool planes = false;
  // The x voxel size over the z voxel size for x-z data, and 1 otherwise. Region masks need it
  // because the rows of x-z data are planes.
  double aspect = 1.0;
};

ImageRows RowsOf(CImageDataStore* store, int plane) {
  const CImageGeometry g = store->GetGeometry();
  ImageRows r;
  r.samples = static_cast<int>(g.m_nSamples);
  r.planes = IsVerticalSectionKind(store->GetImageKind());
  // With 30 planes, starting at plane 10 leaves 20 rows. A start beyond the last plane gives 0
  // rows and not a negative count.
  r.rows = r.planes ? std::max(0, static_cast<int>(g.m_nPlanes) - plane) : static_cast<int>(g.m_nLines);
  if (r.planes && store->GetVoxelSizeZ() > kTiny) r.aspect = store->GetVoxelSizeX() / store->GetVoxelSizeZ();
  return r;
}

// One row of raw samples, read in the channel's own type.
bool ReadRow(CImageDataStore* store, const ImageRows& rows, int channel, int time, int plane, int row, WORD* out) {
  const int type = store->GetGeometry().GetChannelDataType(channel);
  const int z = rows.planes ? plane + row : plane, y = rows.planes ? 0 : row;
  if (type != kImageType8Bit) return store->ReadLine(channel, time, z, y, rows.samples, type, out) != 0;
  // The 8-bit samples are read into the front of the WORD buffer and widened in place. This must
  // run from the last sample down, as writing out[0] first would overwrite byte 1 before it was
  // read.
  BYTE* bytes = reinterpret_cast<BYTE*>(out);
  if (!store->ReadLine(channel, time, z, y, rows.samples, type, bytes)) return false;
  for (int x = rows.samples - 1; x >= 0; --x) out[x] = bytes[x];
  return true;
}

// Marks element `index`'s area of the overlay in a width x height byte mask.
bool MarkElement(const CVectorOverlay& overlay, int index, double aspect, int width, int height, BYTE value,
                 std::vector<BYTE>& bytes) {
  // An element outside the image marks nothing.
  const JobRegionMask region = MakeRegionMask(overlay, index, RECT{0, 0, width, height}, aspect);
  // Only the marked samples are written, so the caller has to fill the buffer with the background
  // value beforehand.
  if (region.bits.empty()) return true;
  const RECT& bounds = region.bounds;
  // Each mask row is padded to whole 32-bit words, so a width of 33 takes 2. The lowest bit is the
  // leftmost sample: column 40 is bit 8 of word 1.
  const int stride = (bounds.right - bounds.left + 31) / 32;
  for (int y = std::max<LONG>(0, bounds.top); y < std::min<LONG>(height, bounds.bottom); ++y)
    for (int x = std::max<LONG>(0, bounds.left); x < std::min<LONG>(width, bounds.right); ++x) {
      const int col = x - bounds.left;
      if ((region.bits[static_cast<size_t>(y - bounds.top) * stride + col / 32] >> (col % 32)) & 1)
        bytes[static_cast<size_t>(y) * width + x] = value;
    }
  return true;
}

// Raw sample to table value, and the bin count of a channel.
struct ChannelTable {
  std::vector<int> map;
  bool twelveBit = false;
  // A 12-bit sample is cut to its low 12 bits, while other samples above 255 use the last entry,
  // so the index stays inside the table.
  int Lookup(int raw) const { return twelveBit ? map[raw & 0x0FFF] : map[std::min(raw, 255)]; }
  // Table values are kept inside the channel's bins.
  void Limit() {
    // The values later index the histograms directly, so one beyond the limit would write outside
    // them.
    for (int& v : map) v = std::clamp(v, 0, twelveBit ? 4095 : 255);
  }
};

bool LoadTable(CChannelLookupTables* tables, int channel, int type, ChannelTable* out) {
  // Any type other than 12 bit takes the 256-entry table, which also fixes the size of that
  // channel's histogram.
  out->twelveBit = type == kImageType12Bit;
  if (out->twelveBit) {
    std::vector<WORD> t(4096);
    if (!tables->GetTable16(channel, t.data(), 0)) return false;
    out->map.assign(t.begin(), t.end());
  } else {
    std::vector<BYTE> t(256);
    if (!tables->GetTable8(channel, t.data(), 0)) return false;
    out->map.assign(t.begin(), t.end());
  }
  out->Limit();
  return true;
}

// Dividing by NaN gives NaN, so callers can divide by the result without testing for zero first.
double RootOrNaN(double root) { return root <= kTiny ? std::numeric_limits<double>::quiet_NaN() : root; }

}  // namespace

CColocalisationThread::~CColocalisationThread() {
  // The stop comes before the releases because the worker reads the store and both overlays.
  Stop(kDefaultStopTimeoutMs);
  if (m_store) m_store->Release();
  if (m_imageRegions) m_imageRegions->DropUse();
  if (m_scatterRegions) m_scatterRegions->DropUse();
}

// A null overlay or mask means there is none, and a negative quadrant threshold switches the
// quadrants off. FALSE means that no run was started.
BOOL CColocalisationThread::Calculate(CImageDataStore* recording, const CVectorOverlay* imageRegions,
                                      const CVectorOverlay* scatterRegions, const ColocalisationMask* imageMask,
                                      const ColocalisationMask* scatterMask, int pixelThresholdA, int pixelThresholdB,
                                      int quadrantThresholdA, int quadrantThresholdB, int channelA, int channelB,
                                      int plane, int timePoint, HWND notify) {
  Stop(kDefaultStopTimeoutMs);
  if (!recording) return FALSE;
  auto copy = [](const CVectorOverlay* from, CVectorOverlay** to) {
    // The overlay objects are kept between runs and refilled. A null source empties the copy, so
    // elements of an earlier run cannot linger.
    if (!*to) *to = new (std::nothrow) CVectorOverlay;
    if (!*to) return false;
    if (!from) {
      (*to)->RemoveAllElements();
      return true;
    }
    return (*to)->CopyOverlay(const_cast<CVectorOverlay*>(from)) != FALSE;
  };
  if (!copy(imageRegions, &m_imageRegions) || !copy(scatterRegions, &m_scatterRegions)) return FALSE;
  try {
    m_hasImageMask = imageMask != nullptr;
    m_imageMask = imageMask ? *imageMask : ColocalisationMask{};
    m_hasScatterMask = scatterMask != nullptr;
    m_scatterMask = scatterMask ? *scatterMask : ColocalisationMask{};
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The new reference is taken before the old one is dropped, so passing the same recording again
  // cannot free it in between.
  recording->AddRef();
  if (m_store) m_store->Release();
  m_store = recording;
  m_thresholdA = pixelThresholdA, m_thresholdB = pixelThresholdB;
  m_quadrantA = quadrantThresholdA, m_quadrantB = quadrantThresholdB;
  m_channelA = channelA, m_channelB = channelB, m_plane = plane, m_time = timePoint;
  m_notify = notify;
  // All inputs have to be stored before this point. The priority is lowered before Resume lets the
  // thread go on.
  if (!CProgressThread::Start()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

// The result is copied and not moved out, so it can be taken repeatedly. Without a result, or when
// memory runs out, the target is emptied and FALSE comes back.
BOOL CColocalisationThread::TakeResult(ColocalisationResult* target) {
  if (!target) return FALSE;
  std::lock_guard<std::mutex> guard(m_resultLock);
  try {
    *target = m_hasResult ? m_result : ColocalisationResult{};
  } catch (const std::bad_alloc&) {
    *target = ColocalisationResult{};
    return FALSE;
  }
  return m_hasResult ? TRUE : FALSE;
}

DWORD CColocalisationThread::Run() {
  ColocalisationResult result;
  Outcome outcome = Outcome::kFailed;
  // Running out of memory becomes a failed run, since an exception leaving the thread's function
  // would end the process.
  try {
    outcome = Compute(&result);
  } catch (const std::bad_alloc&) {
    outcome = Outcome::kFailed;
  }
  // A stopped run leaves the stored result of an earlier run in place, while a failed one clears
  // it. The work was done on a local result, so the lock is held just for the move.
  if (outcome != Outcome::kStopped) {
    std::lock_guard<std::mutex> guard(m_resultLock);
    m_hasResult = outcome == Outcome::kDone;
    m_result = m_hasResult ? std::move(result) : ColocalisationResult{};
  }
  // The finished state is set before the message is posted, so a handler that checks it finds the
  // run over. A stopped run posts nothing.
  SetFinished(true);
  if (outcome != Outcome::kStopped && m_notify && ::IsWindow(m_notify))
    ::PostMessage(m_notify, WM_COMMAND, kResultReady, outcome == Outcome::kDone ? 0 : kRunFailed);
  return outcome == Outcome::kDone ? 1 : 0;
}

CColocalisationThread::Outcome CColocalisationThread::Compute(ColocalisationResult* out) {
  CSafeString text;
  text.LoadString(kCalculatingText);
  SetText(text);
  CImageDataStore* store = m_store;
  if (!store || !store->HasData()) return Outcome::kFailed;
  const CImageGeometry g = store->GetGeometry();
  const ImageRows rows = RowsOf(store, m_plane);
  // Without elements the whole image is the single region, so the table has at least one row.
  const int regions = std::max(1, m_imageRegions->GetElementCount());
  const bool quadrants = m_quadrantA >= 0 && m_quadrantB >= 0;
  const int scatterElements = m_scatterRegions->GetElementCount();
  // Quadrants take precedence over a scatter mask, and the mask over scatter elements. Two image
  // regions with four scatter elements give 2 x 4 = 8 records.
  const int records = quadrants ? 3 : (m_hasScatterMask || scatterElements == 0 ? 1 : scatterElements);

  // Checks of the whole run.
  const int channels = static_cast<int>(g.m_nChannels);
  if (m_channelA < 0 || m_channelB < 0 || m_channelA >= channels || m_channelB >= channels || m_plane < 0 ||
      m_plane >= static_cast<int>(g.m_nPlanes) || m_time < 0 || m_time >= static_cast<int>(g.m_nTimePoints) ||
      rows.rows <= 0 || rows.samples <= 0)
    return Outcome::kFailed;
  // The mask must match the image exactly, since it is copied below without any further range
  // check.
  if (m_hasImageMask && (m_imageMask.width != rows.samples || m_imageMask.height != rows.rows ||
                         m_imageMask.bytes.size() < static_cast<size_t>(rows.samples) * rows.rows))
    return Outcome::kFailed;
  if (m_hasScatterMask && (m_scatterMask.width != kBins || m_scatterMask.height != kBins ||
                           m_scatterMask.bytes.size() < static_cast<size_t>(kBins) * kBins))
    return Outcome::kFailed;
  CChannelLookupTables* tables = nullptr;
  if (!store->GetLookupTables(&tables) || !tables) return Outcome::kFailed;
  ChannelTable tableA, tableB;
  const bool loaded = LoadTable(tables, m_channelA, g.GetChannelDataType(m_channelA), &tableA) &&
                      LoadTable(tables, m_channelB, g.GetChannelDataType(m_channelB), &tableB);
  // The tables have been copied by now, so the use is given up here whether or not loading
  // succeeded.
  tables->DropUse();
  if (!loaded) return Outcome::kFailed;

  // The table values of the whole image, read once.
  const size_t pixels = static_cast<size_t>(rows.samples) * rows.rows;
  // 16 bits are enough because table values were limited to 4095. Each region and scatter area
  // then works on these arrays without reading the store again.
  std::vector<uint16_t> valuesA(pixels), valuesB(pixels);
  std::vector<WORD> line(static_cast<size_t>(rows.samples));
  for (int r = 0; r < rows.rows; ++r) {
    if (!ReadRow(store, rows, m_channelA, m_time, m_plane, r, line.data())) return Outcome::kFailed;
    for (int x = 0; x < rows.samples; ++x) valuesA[static_cast<size_t>(r) * rows.samples + x] = static_cast<uint16_t>(tableA.Lookup(line[x]));
    if (!ReadRow(store, rows, m_channelB, m_time, m_plane, r, line.data())) return Outcome::kFailed;
    for (int x = 0; x < rows.samples; ++x) valuesB[static_cast<size_t>(r) * rows.samples + x] = static_cast<uint16_t>(tableB.Lookup(line[x]));
  }
  // 12-bit values are shifted into the range of the 8-bit ones to find their scatter bin: 4095 >>
  // 4 is 255. The statistics keep the full value.
  const int shiftA = tableA.twelveBit ? 4 : 0, shiftB = tableB.twelveBit ? 4 : 0;
  const double pixelArea = store->GetVoxelSizeX() * (rows.planes ? store->GetVoxelSizeZ() : store->GetVoxelSizeY());

  out->regions = regions;
  out->records = records;
  out->table.assign(static_cast<size_t>(regions) * records, ColocalisationRecord{});
  // Each record advances the progress by 1.0, so the scale makes the whole table add up to 1.
  SetScale(1.0 / (static_cast<double>(regions) * records), TRUE);

  std::vector<BYTE> imageMask(pixels), scatter(static_cast<size_t>(kBins) * kBins);
  std::vector<long long> histA(tableA.twelveBit ? 4096 : 256), histB(tableB.twelveBit ? 4096 : 256);
  for (int region = 0; region < regions; ++region) {
    if (m_hasImageMask) {
      std::copy(m_imageMask.bytes.begin(), m_imageMask.bytes.begin() + pixels, imageMask.begin());
    } else if (m_imageRegions->GetElementCount() > 0) {
      // In the image mask nonzero counts, the reverse of the scatter mask. An element outside the
      // image leaves all zeros here, and its records then count no pixels.
      std::fill(imageMask.begin(), imageMask.end(), 0);
      MarkElement(*m_imageRegions, region, rows.aspect, rows.samples, rows.rows, 0xFF, imageMask);
    } else {
      std::fill(imageMask.begin(), imageMask.end(), 0xFF);
    }
    for (int k = 0; k < records; ++k) {
      // Scatter mask, [bin of B][bin of A]; 0 counts.
      if (quadrants) {
        std::fill(scatter.begin(), scatter.end(), 0xFF);
        const int qa = std::min(m_quadrantA, kBins), qb = std::min(m_quadrantB, kBins);
        // Record 0 takes A at or above its threshold with B below, record 1 the reverse, and
        // record 2 both at or above. With thresholds 100 for A and 50 for B, record 0 opens
        // columns from 100 up in rows 0 to 49.
        const int rowFrom = k == 0 ? 0 : qb, rowTo = k == 0 ? qb : kBins;
        const int colFrom = k == 1 ? 0 : qa, colTo = k == 1 ? qa : kBins;
        for (int y = rowFrom; y < rowTo; ++y)
          for (int x = colFrom; x < colTo; ++x) scatter[static_cast<size_t>(y) * kBins + x] = 0;
      } else if (m_hasScatterMask) {
        // The rows are turned upside down: row 0 of the given mask becomes the highest bin of B.
        // The bytes are kept, so 0 counts in the given mask too.
        for (int y = 0; y < kBins; ++y)
          std::copy_n(m_scatterMask.bytes.begin() + static_cast<size_t>(y) * kBins, kBins,
                      scatter.begin() + static_cast<size_t>(kBins - 1 - y) * kBins);
      } else if (scatterElements > 0) {
        std::fill(scatter.begin(), scatter.end(), 0xFF);
        MarkElement(*m_scatterRegions, k, 1.0, kBins, kBins, 0, scatter);
      } else {
        std::fill(scatter.begin(), scatter.end(), 0);
      }
      // Pairs in the highest bin of either channel never count.
      for (int i = 0; i < kBins; ++i) {
        // This has to follow the branches above, because each of them may have opened these bins.
        scatter[static_cast<size_t>(kBins - 1) * kBins + i] = 0xFF;
        scatter[static_cast<size_t>(i) * kBins + kBins - 1] = 0xFF;
      }

      std::fill(histA.begin(), histA.end(), 0);
      std::fill(histB.begin(), histB.end(), 0);
      // Counts the pixels of the whole image that reach both thresholds, before either mask
      // applies. It is the denominator of countOfThresholded.
      long long h = 0;
      double sumA = 0, sumB = 0;
      // Products are summed as integers and stay exact. The largest is 4095 x 4095, about 16.8
      // million, so 64 bits last for some 5 x 10^11 pixels.
      long long productSum = 0;
      for (size_t p = 0; p < pixels; ++p) {
        const int a = valuesA[p], b = valuesB[p];
        if (a < m_thresholdA || b < m_thresholdB) continue;
        ++h;
        // Table values stay inside their bins: at most 4095 (12-bit) or 255.
        if (!imageMask[p] || scatter[static_cast<size_t>(b >> shiftB) * kBins + (a >> shiftA)]) continue;
        ++histA[a];
        ++histB[b];
        productSum += static_cast<long long>(a) * b;
      }
      const double sumAB = static_cast<double>(productSum);
      // Count, sums and squares come from the histograms, in one step per possible value and not
      // per pixel.
      long long n = 0;
      double sumAA = 0, sumBB = 0;
      for (size_t v = 0; v < histA.size(); ++v)
        n += histA[v], sumA += static_cast<double>(v) * histA[v], sumAA += static_cast<double>(v) * v * histA[v];
      for (size_t v = 0; v < histB.size(); ++v)
        sumB += static_cast<double>(v) * histB[v], sumBB += static_cast<double>(v) * v * histB[v];

      ColocalisationRecord& rec = out->table[static_cast<size_t>(region) * records + k];
      rec.count = static_cast<int32_t>(n);
      rec.area = n * pixelArea;
      rec.countOfThresholded = h ? static_cast<double>(n) / h : 0;
      if (n > 0) {
        rec.meanA = sumA / n, rec.meanB = sumB / n;
        // Sum of squared distances from the mean: values 1, 2 and 3 give 14 - 36 / 3 = 2, and a
        // deviation of 1. Rounding can push the difference slightly below zero, hence the limits
        // at 0 before each root.
        const double ssA = sumAA - sumA * sumA / n, ssB = sumBB - sumB * sumB / n;
        // Dividing by n - 1 needs two pixels, so a single one keeps the record's initial
        // deviation.
        if (n > 1) {
          rec.deviationA = std::sqrt(std::max(0.0, ssA) / (n - 1));
          rec.deviationB = std::sqrt(std::max(0.0, ssB) / (n - 1));
        }
        // A constant channel has no correlation: NaN rather than a number.
        const double root = RootOrNaN(std::sqrt(std::max(0.0, ssA * ssB)));
        rec.correlation = (sumAB - sumA * sumB / n) / root;
        rec.correlationSquared = rec.correlation * rec.correlation;
        // Unlike the correlation, the means are not subtracted here, so a constant channel above
        // zero still gives a number.
        rec.overlap = sumAB / RootOrNaN(std::sqrt(sumAA * sumBB));
      } else {
        rec.correlation = rec.correlationSquared = rec.overlap = std::numeric_limits<double>::quiet_NaN();
      }
      rec.countAsDouble = static_cast<double>(n);
      rec.sumA = sumA, rec.sumB = sumB;
      rec.quadrantMode = quadrants ? 1 : 0;
      // Record 2 relies on records 0 and 1 of the same region, so k has to run upwards.
      if (quadrants && k == 2) {
        const ColocalisationRecord& aAbove = out->table[static_cast<size_t>(region) * records + 0];
        const ColocalisationRecord& bAbove = out->table[static_cast<size_t>(region) * records + 1];
        rec.isQuadrantRecord = 1;
        // With 30 pixels above both thresholds and 10 above that of A alone, the share of A is 30
        // / 40 = 0.75.
        rec.shareOfA = n + aAbove.count ? static_cast<double>(n) / (n + aAbove.count) : 0;
        rec.shareOfB = n + bAbove.count ? static_cast<double>(n) / (n + bAbove.count) : 0;
        // In this record a positive sumA or sumB is replaced by a fraction, while records 0 and 1
        // keep plain sums.
        if (sumB > 0) rec.sumB = sumB / (sumB + aAbove.sumB);
        if (sumA > 0) rec.sumA = sumA / (sumA + bAbove.sumA);
      }
      AddProgress(1.0);
      // A stop request is polled after each record without waiting. The partly filled table is
      // then dropped by Run.
      if (WaitForStopRequest(0)) return Outcome::kStopped;
    }
  }
  return Outcome::kDone;
}

// Suggests mean plus two standard deviations of the raw samples for each channel, as a fraction of
// its full range. Either output pointer may be null.
BOOL CColocalisationThread::SuggestThresholds(double* thresholdA, double* thresholdB, CImageDataStore* recording,
                                              const CVectorOverlay* regions, const ColocalisationMask* regionMask,
                                              int element, int timePoint, int plane, int channelA, int channelB) {
  if (!recording || !recording->HasData()) return FALSE;
  const CImageGeometry g = recording->GetGeometry();
  const ImageRows rows = RowsOf(recording, plane);
  const size_t pixels = static_cast<size_t>(std::max(0, rows.samples)) * std::max(0, rows.rows);
  std::vector<BYTE> mask;
  try {
    mask.assign(pixels, 0);
    if (regionMask) {
      // A mask of another size is accepted here, unlike in a run: the overlapping corner is used
      // and the rest stays unmarked.
      const int w = std::min(regionMask->width, rows.samples), h = std::min(regionMask->height, rows.rows);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          mask[static_cast<size_t>(y) * rows.samples + x] =
              regionMask->bytes[static_cast<size_t>(y) * regionMask->width + x];
    } else if (regions && regions->GetElementCount() > 0) {
      MarkElement(*regions, element, rows.aspect, rows.samples, rows.rows, 0xFF, mask);
    } else {
      std::fill(mask.begin(), mask.end(), 0xFF);
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  std::vector<WORD> line(static_cast<size_t>(std::max(0, rows.samples)));
  const int channel[2] = {channelA, channelB};
  double* outputs[2] = {thresholdA, thresholdB};
  for (int i = 0; i < 2; ++i) {
    const bool twelveBit = g.GetChannelDataType(channel[i]) == kImageType12Bit;
    // The size fits both depths, and an 8-bit channel simply leaves the bins from 256 up empty.
    std::vector<long long> hist(4096, 0);
    for (int r = 0; r < rows.rows; ++r) {
      // If the second channel cannot be read, FALSE comes back although the first threshold may
      // already have been written.
      if (!ReadRow(recording, rows, channel[i], timePoint, plane, r, line.data())) return FALSE;
      for (int x = 0; x < rows.samples; ++x)
        if (mask[static_cast<size_t>(r) * rows.samples + x]) ++hist[twelveBit ? line[x] & 0x0FFF : line[x] & 0xFF];
    }
    double n = 0, sum = 0, sum2 = 0;
    for (int v = 0; v < 4096; ++v) n += hist[v], sum += static_cast<double>(v) * hist[v], sum2 += static_cast<double>(v) * v * hist[v];
    double suggestion = 0;
    if (n >= 2) {
      const double mean = sum / n, deviation = std::sqrt(std::max(0.0, (sum2 - sum * sum / n) / (n - 1)));
      // For 8 bit, a mean of 40 and a deviation of 10.3 give 60.6, cut to 60, and 60 / 255 is
      // about 0.235. With fewer than two samples the suggestion stays 0.
      suggestion = std::min(1.0, std::trunc(mean + 2 * deviation) / (twelveBit ? 4095.0 : 255.0));
    }
    if (outputs[i]) *outputs[i] = suggestion;
  }
  return TRUE;
}
