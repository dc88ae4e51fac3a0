/*
 * Turns grabbed lines into a time series of mean intensities, one float per region, channel and
 * time point, stored in an image whose planes stand for regions. ProcessGrabLine takes one line of
 * one channel group, gets its samples from SourceLine, interpolates them if needed, adds them to
 * the region sums and rewrites the means so far. ComputeRatios and ComputeUnmixing work on stored
 * means rather than on pixels, so a group's means must be written before they are called for it.
 * Start fixes the region count and channel numbering that these steps index by.
 */
#include "scan/jobs/MeanOfRoisJob.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/LockedLine.h"
#include "scan/jobs/RatioKernels.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;

namespace {
constexpr int kFloatType = 5;
constexpr int kMostUnmixed = 32;
}  // namespace

CMeanOfRoisJob::CMeanOfRoisJob() { m_frameCoordinates = true; }

CMeanOfRoisJob::~CMeanOfRoisJob() { m_sums.Clear(); }

// The regions of the set's list in order; without any the whole frame.
BOOL CMeanOfRoisJob::AddRegions() {
  m_sums.Clear();
  const CScanRoiList* list = GetParameters()->FindScanRoiList();
  const int count = list ? list->GetSize() : 0;
  m_regionCount = std::max(count, 1);
  if (count == 0) return m_sums.AddRoi(0, 0, m_frameWidth, m_frameHeight, 0, 0x7FFFFFFF, nullptr);
  for (int r = 0; r < count; ++r) {
    const CRegionMask* mask = list->GetAt(r);
    if (!mask) return FALSE;
    // An empty region keeps an empty mask: it counts no pixel (and reads 0).
    static const BYTE kNoPixel = 0;
    // Null is what the whole-frame region passes as its mask, so an empty region needs a real
    // address; the byte is static and stays valid after this call.
    const BYTE* bits = mask->IsEmpty() ? &kNoPixel : reinterpret_cast<const BYTE*>(mask->Bits());
    if (!m_sums.AddRoi(mask->IsEmpty() ? 0 : mask->Left(), mask->IsEmpty() ? 0 : mask->Top(),
                       mask->IsEmpty() ? 0 : mask->Width(), mask->IsEmpty() ? 0 : mask->Height(),
                       mask->FirstPlane(), mask->LastPlane(), bits))
      return FALSE;
  }
  return TRUE;
}

int CMeanOfRoisJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  if (IsRunning()) return 0;
  BOOL ok = FALSE;
  try {
    ok = StartMeans(continuous);
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  // A failed start leaves no half-built tables behind. The early return for a running job skips
  // this, because the clearing would take them from the run in progress.
  if (!ok) {
    ClearTables();
    m_sums.Clear();
    m_referenceMeans.clear();
  }
  return ok ? 1 : 0;
}

BOOL CMeanOfRoisJob::StartMeans(BOOL continuous) {
  CScanDestination* image = GetDestinationImage();
  CScanParameterSet* set = GetParameters();
  if (!image || !set || !GetSetup()) return FALSE;
  ClearTables();
  m_sums.Clear();
  m_referenceMeans.clear();
  if (!set->GetScanTimeSeries()) return FALSE;
  const int bits = set->GetScanBitsPerSample();
  if (bits != 8 && bits != 12) return FALSE;
  // 12-bit data with a spectral interface is handled as width 16, still one word per sample;
  // AddToRegions passes it on as 12 bits.
  m_sampleWidth = bits == 12 && GetSetup()->HasSpectralInterface() ? 16 : bits;
  if (!ComputeGeometry()) return FALSE;
  for (int c = 0; c < image->GetChannelCount(); ++c)
    if (image->GetChannelDataType(c) != kFloatType) return FALSE;
  if (!AddRegions()) return FALSE;
  // The result image needs one plane per region and a single one-sample line: 3 regions mean 3
  // planes of 1 x 1. AddRegions has to run first, as it sets m_regionCount.
  if (image->GetPlaneCount() != m_regionCount || image->GetLineCount() != 1 || image->GetSamplesPerLine() != 1)
    return FALSE;
  m_continuous = continuous;
  if (!BuildChannelTables() || image->GetChannelCount() != CountDestinationChannels()) return FALSE;
  if (!SetUpGroupGeometry() || !AllocateMeans()) return FALSE;
  image->ResetTimeStamps(std::max(GetGroupCount(), 1));
  SetUpCounting(continuous);
  m_firstChannel.assign(m_groups.size(), 0);
  // Running offset that gives each subchannel its own channel number across groups: groups with 2,
  // 1 and 3 subchannels start at 0, 2 and 3.
  for (size_t g = 1; g < m_groups.size(); ++g)
    m_firstChannel[g] = m_firstChannel[g - 1] + int(m_groups[g - 1]->subChannels.size());
  m_sumCount = std::max(yrel::scan::queries::GetFrameSumCount(set), 1);
  // No real time point is -1, so the first line of a run resets the sums.
  m_lastTimePoint = -1;
  BeginRun();
  return TRUE;
}

BOOL CMeanOfRoisJob::AllocateMeans() {
  const CScanParameterSet* set = GetParameters();
  const int bytes = SampleBytes();
  if (m_storeChannels > 0 && !m_lineStore.Allocate(kFloatType, m_storeChannels, 1, m_regionCount, 1, 1))
    return FALSE;
  m_referenceMeans.assign(size_t(m_referenceChannels) * size_t(m_regionCount), CReferenceMean{});
  m_accumulationLine.assign(size_t(m_frameWidth) * bytes, 0);
  int widest = 0;
  bool convert = m_sampleWidth != 8;
  for (const auto& group : m_groups) {
    convert = convert || group->twoChannels || group->camera || group->oversampling > 1;
    widest = std::max(widest, group->samples);
  }
  if (set->GetScanInterpolationY() >= 2) m_interpolationLine.assign(size_t(widest) * bytes, 0);
  if (convert) {
    m_conversion[0].assign(size_t(widest) * 2, 0);
    m_conversion[1].assign(size_t(widest) * 2, 0);
    for (const auto& group : m_groups)
      if (group->threeColours) m_conversion[2].assign(size_t(widest) * 2, 0);
  }
  return TRUE;
}

int CMeanOfRoisJob::Stop() {
  const int stopped = CImageAcquisitionJob::Stop();
  SectionLock hold(m_lock);
  m_referenceMeans.clear();
  return stopped;
}

BOOL CMeanOfRoisJob::AddToRegions(const CGrabChannelGroup& group, const unsigned char* line, int channel, int plane,
                                  int y) {
  const int bytes = SampleBytes();
  const unsigned char* placed = line;
  int width = group.samples;
  // xOffset is the frame pixel of line sample 0. With a frame of 512, 256 samples and offset 128,
  // pixels 128 to 383 are copied and the rest stays 0; with offset -10 and 100 samples, samples 10
  // to 99 land on pixels 0 to 89.
  if (group.xOffset > 0 || group.samples < m_frameWidth) {
    // Frame pixels the line does not cover are 0.
    std::fill(m_accumulationLine.begin(), m_accumulationLine.end(), 0);
    const int from = std::max(group.xOffset, 0);
    const int to = std::min(group.xOffset + group.samples, m_frameWidth);
    // A line wholly outside the frame copies nothing; without the test a negative length would
    // become a huge size_t.
    if (to > from)
      std::memcpy(m_accumulationLine.data() + size_t(from) * bytes, line + size_t(from - group.xOffset) * bytes,
                  size_t(to - from) * bytes);
    placed = m_accumulationLine.data();
    width = m_frameWidth;
  } else {
    // Frame pixel 0 is line sample -offset.
    placed = line + size_t(-group.xOffset) * bytes;
    width = group.samples + group.xOffset;
  }
  const int bits = m_sampleWidth == 8 ? 8 : 12;
  for (int j = 0; j < m_regionCount; ++j)
    if (!m_sums.AddLine(j, channel, plane, y, width, placed, bits)) return FALSE;
  return TRUE;
}

// Called again for each processed line, so the stored value is the mean of the current time point
// so far and becomes final with its last line.
BOOL CMeanOfRoisJob::WriteMeans(const CGrabSubChannel& sub, int channel, int time, bool skippable) {
  for (int j = 0; j < m_regionCount; ++j) {
    CLockedLine target;
    unsigned char* out = target.Lock(sub.target, time, j, 0, TRUE);
    if (!out) {
      if (skippable) continue;
      return FALSE;
    }
    if (target.Type() != kFloatType) return FALSE;
    // Scaled by the number of summed frames: a mean of 100 with 4 frames is stored as 400.
    const float value = float(m_sums.GetMean(j, channel) * m_sumCount);
    std::memcpy(out, &value, sizeof value);
  }
  return TRUE;
}

BOOL CMeanOfRoisJob::ProcessGrabLine(const unsigned char* data, int g, int* written) {
  *written = 0;
  if (!data || g < 0 || g >= GetGroupCount()) return FALSE;
  CGrabChannelGroup& group = *m_groups[size_t(g)];
  const CScanParameterSet* set = GetParameters();
  const CScanOrderCursor& cursor = group.cursor;
  const int y = cursor.GetLine(), z = cursor.GetPlane(), t = cursor.GetTimePoint();
  if (group.camera && (y < 0 || y >= m_frameHeight)) {
    *written = 1;
    return TRUE;
  }
  // Each time point starts its means afresh (also the first of a new cycle).
  if (t != m_lastTimePoint) {
    m_sums.ResetSums();
    m_lastTimePoint = t;
  }
  const int rawBytes = group.camera || m_sampleWidth != 8 ? 2 : 1;
  // Subchannels lie one after another in the raw data. With oversampling 2, 512 samples and 2
  // bytes each, subchannel 1 starts at byte 2048.
  const int64_t subBytes = int64_t(group.oversampling) * group.samples * rawBytes;
  const int lineBytes = group.samples * SampleBytes();
  // Lines by which the frame extends beyond the scan on each side, e.g. 4 for 520 and 512; the
  // interpolator counts from the scan's first line, the regions from the frame's.
  const int centre = (m_frameHeight - set->GetScanDimensionY()) / 2;
  int produced = -1;
  for (int d = 0; d < int(group.subChannels.size()); ++d) {
    CGrabSubChannel& sub = group.subChannels[size_t(d)];
    const unsigned char* line = nullptr;
    if (!SourceLine(data + d * subBytes, group, d, &line)) return FALSE;
    if (!sub.target.IsSet()) continue;
    const int channel = m_firstChannel[size_t(g)] + d;
    int lines = 1;
    if (sub.interpolator && !group.camera) {
      if (!sub.interpolator->PushSourceLine(line, lineBytes)) return FALSE;
      const int output = y - centre;
      // A source line may complete no output line, one or several; with none, nothing is added to
      // the sums yet.
      lines = sub.interpolator->CountReadyLines(output);
      for (int k = 0; k < lines; ++k)
        if (!sub.interpolator->InterpolateLine(m_interpolationLine.data(), output + k, lineBytes,
                                               m_sampleWidth == 8 ? 8 : 12) ||
            !AddToRegions(group, m_interpolationLine.data(), channel, z, y + k))
          return FALSE;
    } else if (!AddToRegions(group, line, channel, z, y)) {
      return FALSE;
    }
    // Every second subchannel of these groups may lack a lockable line, so WriteMeans passes over
    // it instead of failing.
    const bool skippable = (group.twoChannels || group.threeColours) && d % 2 == 1;
    if (!WriteMeans(sub, channel, t, skippable)) return FALSE;
    // The first subchannel with a target sets the reported count; -1 keeps "none yet" apart from a
    // real 0.
    if (produced < 0) produced = lines;
  }
  *written = produced < 0 ? 1 : produced;
  return TRUE;
}

BOOL CMeanOfRoisJob::ReadValue(const CLineTarget& target, int time, int region, float* value) {
  CLockedLine source;
  const unsigned char* in = source.Lock(target, time, region, 0, FALSE);
  if (!in || source.Type() != kFloatType) return FALSE;
  std::memcpy(value, in, sizeof *value);
  return TRUE;
}

// The mean of the source over its first time points: the running mean
// while they are scanned, their mean afterwards.
float CMeanOfRoisJob::ReferenceValue(int reference, int region, int time, int firstImages, float value) {
  // With firstImages 3 and values 10, 20, 30 the results are 10, 15, 20 and then stay at 60 / 3 =
  // 20. firstImages must be above 0, which ComputeRatios checks.
  CReferenceMean& r = m_referenceMeans[size_t(reference) * size_t(m_regionCount) + size_t(region)];
  if (time < r.time) r = CReferenceMean{};  // a new cycle of a continuous series
  if (time != r.time) {
    // The previous value joins the sum only when time moves on, so repeated calls for one time
    // point replace latest instead of counting it twice.
    if (r.time >= 0 && r.time < firstImages) r.sum += r.latest;
    r.time = time;
  }
  if (time < firstImages) {
    r.latest = value;
    return float((r.sum + value) / double(time + 1));
  }
  return float(r.sum / double(firstImages));
}

BOOL CMeanOfRoisJob::ComputeRatios(int g) {
  const CScanParameterSet* set = GetParameters();
  const int t = m_groups[size_t(g)]->cursor.GetTimePoint();
  for (const CRatioEntry& entry : m_ratios) {
    if (entry.Group() != g) continue;
    const int r = entry.ratio;
    const int kernel = RatioKernelForType(set->GetRatioType(r));
    if (kernel < 0) return FALSE;
    for (int j = 0; j < m_regionCount; ++j) {
      float s[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        const CRatioSource& source = entry.sources[k];
        if (!ReadValue(source.line, t, j, &s[k])) return FALSE;
        if (source.firstImages > 0) s[k] = ReferenceValue(source.reference, j, t, source.firstImages, s[k]);
      }
      CLockedLine result;
      unsigned char* out = result.Lock(entry.result, t, j, 0, TRUE);
      if (!out || result.Type() != kFloatType) return FALSE;
      float value = 0;
      if (!ComputeRatioValue(&value, s[0], s[1], set->GetRatioConstant(r, 0), set->GetRatioConstant(r, 1),
                             set->GetRatioConstant(r, 2), set->GetRatioConstant(r, 3), set->GetRatioConstant(r, 4),
                             set->GetRatioConstant(r, 5), kernel))
        return FALSE;
      std::memcpy(out, &value, sizeof value);
    }
  }
  return TRUE;
}

BOOL CMeanOfRoisJob::ComputeUnmixing(int g) {
  const int t = m_groups[size_t(g)]->cursor.GetTimePoint();
  // Taken from the set's bit depth, not from m_sampleWidth, which can be 16 for 12-bit data.
  const float saturation = GetParameters()->GetScanBitsPerSample() == 12 ? 4095.0f : 255.0f;
  for (CUnmixEntry& entry : m_unmixing) {
    if (entry.group != g || !entry.solver) continue;
    const int inputs = int(entry.sources.size()), outputs = int(entry.results.size());
    if (inputs > kMostUnmixed || outputs > kMostUnmixed) return FALSE;
    float in[kMostUnmixed] = {}, out[kMostUnmixed] = {};
    const float* inLines[kMostUnmixed];
    float* outLines[kMostUnmixed];
    // The solver takes whole lines; here each line is a single value, so every pointer leads to
    // one array element.
    for (int k = 0; k < kMostUnmixed; ++k) {
      inLines[k] = &in[k];
      outLines[k] = &out[k];
    }
    for (int j = 0; j < m_regionCount; ++j) {
      for (int k = 0; k < inputs; ++k)
        if (!ReadValue(entry.sources[size_t(k)], t, j, &in[k])) return FALSE;
      if (!entry.solver->UnmixFloat(outLines, outputs, inLines, inputs, saturation, 1)) return FALSE;
      for (int k = 0; k < outputs; ++k) {
        CLockedLine result;
        unsigned char* target = result.Lock(entry.results[size_t(k)], t, j, 0, TRUE);
        if (!target || result.Type() != kFloatType) return FALSE;
        std::memcpy(target, &out[k], sizeof out[k]);
      }
    }
  }
  return TRUE;
}
