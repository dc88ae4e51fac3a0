// The image acquisition job's data path: grab lines group by group into the
// destination lines, then the online ratios and the unmixing of each line.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/LockedLine.h"
#include "scan/jobs/LineKernels.h"
#include "scan/jobs/RatioKernels.h"
#include "scan/jobs/RawSampleUnpack.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;

namespace {

// Takes buffers of grabbed data apart line by line, brings the samples into the destination image
// and derives unmixed and ratio lines from them. ProcessGrabBuffer holds the job's lock, passes
// the time stamps on and hands the groups' lines in turn to ProcessGrabLine, which uses SourceLine
// to get plain samples and WriteOutputLine to store them. A group's cursor is the shared position
// by which lines are written, read back and combined, so it may step only after all three are done
// for a line. The helpers rely on the checks ProcessGrabBuffer makes on the parameter set, image
// and groups.
constexpr double kNoInterval = 1e-10;  // seconds

}  // namespace

// Size of one grab line of group g, which holds the lines of its sub-channels one after the other,
// empty slots included. Camera samples take two bytes even at a sample width of 8. With 512
// samples, 2 sub-channels, an oversampling of 2 and 12 bits that is 2 * 512 * 2 * 2 = 4096 bytes.
// An unknown group gives 0, which ProcessGrabBuffer treats as a failure.
int64_t CImageAcquisitionJob::GrabLineBytes(int g) const {
  const CGrabChannelGroup* group = GetGroup(g);
  if (!group) return 0;
  const int bytes = group->camera || m_sampleWidth != 8 ? 2 : 1;
  return int64_t(group->oversampling) * group->samples * int64_t(group->subChannels.size()) * bytes;
}

// Appends the stamps to the image, unchanged except in a line time series without an interval.
// There one stamp stands for two time points, so a second stamp one line time later is made for
// each. The buffer may have to grow, and the caller catches the std::bad_alloc this can throw.
void CImageAcquisitionJob::HandleTimeStamps(const double* stamps, int count) {
  const CScanParameterSet* set = GetParameters();
  CScanDestination* image = GetDestinationImage();
  if (!set->GetScanTimeSeries() || !stamps || count <= 0) return;
  const bool pointMode = set->GetScanScanMode() == eScanModePoint;
  // An interval at or below kNoInterval counts as none, so a tiny rounding remainder does not pass
  // for a real pause. Point mode has no interval by definition.
  const bool noInterval = pointMode || set->GetTimeStageTimeInterval(0) <= kNoInterval;
  if (m_lineTimeSeries && noInterval) {
    if (m_groups[0]->cursor.GetCycle() != 0) return;
    // Each stamp fills two time points, so the room is halved: with 5 points left, 2 stamps are
    // taken and 4 values appended. Stamps beyond that are dropped, and a negative room becomes 0.
    const int room = (m_timePoints - m_groups[0]->cursor.GetTimePoint()) / 2;
    const int n = std::min(count, std::max(room, 0));
    if (n <= 0) return;
    if (m_stampBuffer.size() < size_t(2 * n)) m_stampBuffer.resize(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
      // The running maximum keeps the series from going backwards. With a line time of 0.1, a
      // stamp of 1.0 gives 1.0 and 1.1; a following stamp of 1.05 then gives 1.1 and 1.15.
      m_lastStamp = std::max(stamps[i], m_lastStamp);
      m_stampBuffer[size_t(2 * i)] = m_lastStamp;
      m_lastStamp = std::max(stamps[i] + m_lineTime, m_lastStamp);
      m_stampBuffer[size_t(2 * i + 1)] = m_lastStamp;
    }
    image->AppendTimeStamps(m_stampBuffer.data(), 2 * n);
    return;
  }
  if (m_stampBuffer.size() < size_t(count)) m_stampBuffer.resize(size_t(count));
  std::copy(stamps, stamps + count, m_stampBuffer.begin());
  image->AppendTimeStamps(m_stampBuffer.data(), count);
}

// Returns 1 when the buffer was taken and 0 when it was refused or a line failed; lines handled
// before a failure stay written. Null data is accepted with a length of 0, so stamps can come
// alone.
int CImageAcquisitionJob::ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) {
  SectionLock hold(m_lock);
  const CScanParameterSet* set = GetParameters();
  if (!IsRunning() || !GetDestinationImage() || !set || m_groups.empty() || bytes < 0) return 0;
  if (!data && bytes > 0) return 0;
  if (m_lineTimeSeries &&
      (set->GetScanScanMode() == eScanModePoint || set->GetTimeStageTimeInterval(0) <= kNoInterval) &&
      std::fabs(set->GetScanPixelPeriod() - m_pixelPeriod) > kNoInterval) {
    // The pixel period can change while the job runs. The line time must follow before
    // HandleTimeStamps uses it to place the second stamp of a pair.
    m_pixelPeriod = set->GetScanPixelPeriod();
    m_lineTime = GetSetup()->GetLineTime(false);
  }
  try {
    HandleTimeStamps(stamps, stampCount);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const unsigned char* at = static_cast<const unsigned char*>(data);
  int64_t left = bytes;
  const int groups = GetGroupCount();
  while (left > 0 && !IsFinished()) {
    CGrabChannelGroup& group = *m_groups[size_t(m_currentGroup)];
    const int64_t lineBytes = GrabLineBytes(m_currentGroup);
    // Buffers must end on a line boundary, since a partial line is not carried over to the next
    // call.
    if (lineBytes <= 0 || left < lineBytes) return 0;
    const CScanOrderCursor& cursor = group.cursor;
    // The first line of the first plane in the first averaging pass of group 0 marks the start of
    // a cycle. The time since the previous start becomes the cycle duration; a negative
    // m_cycleStart means there is no previous start yet.
    if (m_currentGroup == 0 && cursor.GetLine() == cursor.GetFirstLine() &&
        cursor.GetPlane() == cursor.GetFirstPlane() && cursor.GetAverage() == 0) {
      const double now = ElapsedSeconds();
      if (m_cycleStart >= 0) m_cycleDuration = now - m_cycleStart;
      m_cycleStart = now;
    }
    int written = 0;
    if (!ProcessGrabLine(at, m_currentGroup, &written)) return 0;
    // One grab line can yield several image lines, or none, when Y is interpolated. The cursor
    // walks over them one by one, so unmixing and ratios are computed for the line it stands on
    // before it steps. Unmixing goes first because a ratio may take an unmixed line as its source.
    for (int i = 0; i < written; ++i) {
      if (!ComputeUnmixing(m_currentGroup) || !ComputeRatios(m_currentGroup)) return 0;
      // A true result from Step hands the turn to the next group, wrapping to 0 after the last.
      // The grab line is used up either way, so leftover output lines are not carried along.
      if (group.cursor.Step()) {
        m_currentGroup = (m_currentGroup + 1) % groups;
        break;
      }
    }
    at += lineBytes;
    left -= lineBytes;
    // Progress is summed from the cursors' steps, not from the bytes read here, so it follows the
    // image lines done and not the raw lines received.
    const int64_t grabbed = [&] {
      int64_t sum = 0;
      for (const auto& g : m_groups) sum += g->cursor.GetSteps() * g->bytesPerLine;
      return sum;
    }();
    // A requested stop waits for a whole cycle: at 2500 bytes with 1000 per cycle the job goes on
    // to 3000. A continuous job has no other end here. Once finished, the rest of the buffer is
    // ignored.
    const int64_t perCycle = GetBytesPerCycle();
    if ((!m_continuous && grabbed >= GetBytesToGrab()) ||
        (IsStopRequested() && perCycle > 0 && grabbed % perCycle == 0))
      SetFinished(TRUE);
  }
  return 1;
}

// Sets *line to the plain samples of sub-channel d. The result points into a conversion buffer, or
// straight into the grab data if nothing had to be converted, so it holds only until the next call
// or the end of the buffer.
BOOL CImageAcquisitionJob::SourceLine(const unsigned char* raw, CGrabChannelGroup& group, int d,
                                      const unsigned char** line) {
  const int convertMode = m_sampleWidth == 8 ? 8 : 12;
  if (group.camera) {
    const WORD* words = reinterpret_cast<const WORD*>(raw);
    if (group.threeColours) {
      // One unpacking splits the interleaved words into three buffers, and the calls for the next
      // two sub-channels just pick theirs. They depend on the call for d = 0, 3 and so on having
      // come first.
      if (d % 3 == 0 &&
          !UnpackCameraLine(m_conversion[0].data(), m_conversion[1].data(), m_conversion[2].data(), words,
                            group.samples, TRUE, convertMode))
        return FALSE;
      *line = m_conversion[size_t(d % 3)].data();
      return TRUE;
    }
    if (!UnpackCameraLine(m_conversion[0].data(), nullptr, nullptr, words, group.samples, FALSE, convertMode))
      return FALSE;
    *line = m_conversion[0].data();
    return TRUE;
  }
  if (group.twoChannels) {
    // The even sub-channel unpacks both halves of its pair and the odd one reads what was left in
    // the second buffer. For d = 3 that is the result of the call for d = 2.
    if (d % 2 == 0) {
      if (!UnpackDetectorLine(m_conversion[0].data(), m_conversion[1].data(), raw, group.samples, TRUE,
                              group.oversampling, m_sampleWidth))
        return FALSE;
      for (int k = 0; k < 2 && m_sampleWidth == 12; ++k) {
        WORD* words = reinterpret_cast<WORD*>(m_conversion[size_t(k)].data());
        ClampLineTo12Bits(words, words, group.samples);
      }
    }
    *line = m_conversion[size_t(d % 2)].data();
    return TRUE;
  }
  unsigned char* converted = nullptr;
  // Unpacking handles the oversampled and 16-bit lines. Pointing raw at the result lets the clamp
  // below work in place on it, while an untouched 12-bit line is clamped into the buffer and the
  // grab data stays unchanged.
  if (group.oversampling > 1 || m_sampleWidth == 16) {
    if (!UnpackDetectorLine(m_conversion[0].data(), nullptr, raw, group.samples, FALSE, group.oversampling,
                            m_sampleWidth))
      return FALSE;
    converted = m_conversion[0].data();
    raw = converted;
  }
  if (m_sampleWidth == 12) {
    // Bits above the twelve would index past every 12-bit table downstream.
    converted = m_conversion[0].data();
    if (!ClampLineTo12Bits(reinterpret_cast<WORD*>(converted), reinterpret_cast<const WORD*>(raw), group.samples))
      return FALSE;
  }
  *line = converted ? converted : raw;
  return TRUE;
}

// Writes the sub-channels of one grab line and reports in *written how many image lines the cursor
// should move over. A result of TRUE with 0 lines is normal: the line was skipped, or the
// interpolator needs more source lines first.
BOOL CImageAcquisitionJob::ProcessGrabLine(const unsigned char* data, int g, int* written) {
  *written = 0;
  CGrabChannelGroup& group = *m_groups[size_t(g)];
  const CScanParameterSet* set = GetParameters();
  const CScanOrderCursor& cursor = group.cursor;
  if (m_lineTimeSeries && cursor.GetCycle() > 0) return TRUE;
  // With a real interval a line time series keeps every second line. m_writeNext carries the
  // alternation from one grab line to the next, and a skipped line reports 0 so that the cursor
  // stays where it is.
  const bool alternate = m_lineTimeSeries && set->GetScanScanMode() != eScanModePoint &&
                         set->GetTimeStageTimeInterval(0) > kNoInterval;
  const int rawBytes = group.camera || m_sampleWidth != 8 ? 2 : 1;
  // The step in the raw data includes oversampling and the raw sample size, whereas lineBytes
  // below is the size after conversion. The two must not be mixed up.
  const int64_t subBytes = int64_t(group.oversampling) * group.samples * rawBytes;
  const int lineBytes = group.samples * SampleBytes();
  const int centre = (m_frameHeight - set->GetScanDimensionY()) / 2;
  int produced = -1;
  for (int d = 0; d < int(group.subChannels.size()); ++d) {
    CGrabSubChannel& sub = group.subChannels[size_t(d)];
    const unsigned char* raw = data + d * subBytes;
    if (alternate) {
      const bool write = m_writeNext;
      m_writeNext = !m_writeNext;
      if (!write) continue;
    }
    const unsigned char* line = nullptr;
    if (!SourceLine(raw, group, d, &line)) return FALSE;
    int lines = 1;
    if (sub.interpolator && !group.camera) {
      if (!sub.interpolator->PushSourceLine(line, lineBytes)) return FALSE;
      const int output = cursor.GetLine() - centre;
      lines = sub.interpolator->CountReadyLines(output);
      for (int k = 0; k < lines; ++k) {
        if (!sub.interpolator->InterpolateLine(m_interpolationLine.data(), output + k, lineBytes,
                                               m_sampleWidth == 8 ? 8 : 12) ||
            !WriteOutputLine(group, sub, m_interpolationLine.data(), cursor.GetLine() + k))
          return FALSE;
      }
    } else if (!WriteOutputLine(group, sub, line, cursor.GetLine())) {
      // A scratch line the odd half of a pair has no room for is left out.
      if (!(group.twoChannels && d % 2 == 1 && sub.target.destination == &m_lineStore)) return FALSE;
    }
    // One cursor serves the whole group, so the first sub-channel with a target sets the count. A
    // group without targets still moves on by one line, unless lines are being skipped.
    if (produced < 0 && sub.target.IsSet()) produced = lines;
  }
  *written = produced < 0 ? (alternate ? 0 : 1) : produced;
  return TRUE;
}

// Stores one line of samples in the order region cut, averaging, then mask and summing. Without a
// target there is nothing to do and it succeeds; camera lines above or below the destination are
// likewise passed over.
BOOL CImageAcquisitionJob::WriteOutputLine(CGrabChannelGroup& group, CGrabSubChannel& sub, const unsigned char* line,
                                           int destinationLine) {
  if (!sub.target.IsSet()) return TRUE;
  CScanDestination* destination = sub.target.destination;
  if (group.camera && (destinationLine < 0 || destinationLine >= destination->GetLineCount())) return TRUE;
  const int bytes = SampleBytes();
  const int bits = m_sampleWidth == 8 ? 8 : 12;
  const int width = m_regionWidth;
  const bool fit = m_fit;
  // The region's part of the line; what the grab line does not cover is 0.
  const unsigned char* source = line;
  if (group.xOffset != m_regionX || group.samples != width) {
    std::fill(m_regionLine.begin(), m_regionLine.end(), 0);
    // Copies the overlap of grab line and region. With the region at 100 and 200 wide, and 100
    // samples from offset 50, from is 100 and to is 150: 50 samples go to the start and the other
    // 150 stay 0.
    const int from = std::max(m_regionX, group.xOffset);
    const int to = std::min(m_regionX + width, group.xOffset + group.samples);
    if (to > from)
      std::memcpy(m_regionLine.data() + size_t(from - m_regionX) * bytes,
                  line + size_t(from - group.xOffset) * bytes, size_t(to - from) * bytes);
    source = m_regionLine.data();
  }
  const CScanOrderCursor& cursor = group.cursor;
  // A fitted image begins at the region's first plane, while the cursor counts planes of the full
  // scan.
  const int plane = cursor.GetPlane() - (m_masksByPlane && fit ? m_regionFirstPlane : 0);
  const int time = cursor.GetTimePoint(), average = cursor.GetAverage();
  if (m_averages >= 2 && sub.accumulator >= 0) {
    CLockedLine sums;
    // Sums are kept for one time point only, hence time 0. The count passed on is 1 in the first
    // pass and grows by one per pass.
    unsigned char* sum = sums.Lock(CLineTarget{&m_accumulator, sub.accumulator}, 0, plane, destinationLine, TRUE);
    if (!sum || !AccumulateLine(m_accumulationLine.data(), source, sum, width, average + 1, bytes == 1 ? 1 : 2,
                                m_accumulatorBytes))
      return FALSE;
    source = m_accumulationLine.data();
  }
  CLockedLine target;
  unsigned char* out = target.Lock(sub.target, time, plane, destinationLine, TRUE);
  if (!out || target.Samples() < m_destinationX + width) return FALSE;
  out += size_t(m_destinationX) * bytes;
  const BYTE* mask = nullptr;
  if (m_masksByRow || m_masksByPlane) {
    const int frameRow = m_masksByRow ? destinationLine + (fit ? m_regionY : 0) : cursor.GetPlane();
    const CRegionMask* region = m_regions.PlaneMask(m_masksByRow && m_regions.PlaneCount() > 1 ? cursor.GetPlane() : 0);
    if (!region || frameRow < region->Top() || frameRow >= region->Top() + region->Height()) return TRUE;
    // A stored row can be used directly only if its bit 0 belongs to the region's first sample and
    // it covers the full width.
    if (region->Left() == m_regionX && region->Width() >= width) {
      mask = region->Row(frameRow - region->Top());
    } else {
      // Otherwise the row is rebuilt with one bit per sample, lowest bit first: sample 10 is bit 2
      // of byte 1, and a width of 10 needs 2 bytes.
      m_maskRow.assign(size_t(width + 7) / 8, 0);
      for (int i = 0; i < width; ++i)
        if (region->Contains(m_regionX + i, frameRow)) m_maskRow[size_t(i) / 8] |= BYTE(1u << (i % 8));
      mask = m_maskRow.data();
    }
  }
  // The first pass overwrites the line, which also clears the previous content; later passes are
  // added to it.
  const bool summing = m_sums >= 2 && average > 0;
  if (!mask) {
    if (summing) return AddLineSaturated(out, out, source, width, bits) ? TRUE : FALSE;
    std::memcpy(out, source, size_t(width) * bytes);
    return TRUE;
  }
  if (summing) return AddLineMaskedSaturated(out, out, source, mask, width, bits) ? TRUE : FALSE;
  return CopyLineMasked(out, source, mask, width, bits) ? TRUE : FALSE;
}

// Computes the ratios that wait for group g on the cursor's current line. Entries run in table
// order, so a ratio can read the result of an earlier one. Lines that differ in length or sample
// type make it fail.
BOOL CImageAcquisitionJob::ComputeRatios(int g) {
  const CScanParameterSet* set = GetParameters();
  const CScanOrderCursor& cursor = m_groups[size_t(g)]->cursor;
  const int time = cursor.GetTimePoint(), plane = cursor.GetPlane(), line = cursor.GetLine();
  const int type = set->GetScanBitsPerSample() == 8 ? 1 : 2;
  for (const CRatioEntry& entry : m_ratios) {
    if (entry.Group() != g) continue;
    CLockedLine result, sources[2];
    unsigned char* out = result.Lock(entry.result, time, plane, line, TRUE);
    const unsigned char* in[2] = {sources[0].Lock(entry.sources[0].line, time, plane, line, FALSE),
                                  sources[1].Lock(entry.sources[1].line, time, plane, line, FALSE)};
    if (!out || !in[0] || !in[1]) return FALSE;
    const int samples = result.Samples();
    if (sources[0].Samples() != samples || sources[1].Samples() != samples || result.Type() != type ||
        sources[0].Type() != type || sources[1].Type() != type)
      return FALSE;
    for (int s = 0; s < 2; ++s) {
      const CRatioSource& source = entry.sources[s];
      if (source.firstImages <= 0) continue;
      CLockedLine sums, mean;
      // A reference owns two channels, the sums and the finished mean: reference 3 uses 6 and 7.
      unsigned char* sum = sums.Lock(CLineTarget{&m_references, 2 * source.reference}, 0, plane, line, TRUE);
      unsigned char* stored = mean.Lock(CLineTarget{&m_references, 2 * source.reference + 1}, 0, plane, line, TRUE);
      if (!sum || !stored || samples > m_samples) return FALSE;
      const size_t lineBytes = size_t(samples) * (type == 1 ? 1 : 2);
      // With firstImages = 4, time points 0 to 3 use the mean so far, time point 3 also stores it,
      // and from 4 on the stored line stands in for the source.
      if (time < source.firstImages) {
        if (!AccumulateLine(m_ratioLines[s].data(), in[s], sum, samples, time + 1, type, 4)) return FALSE;
        if (time + 1 == source.firstImages) std::memcpy(stored, m_ratioLines[s].data(), lineBytes);
        in[s] = m_ratioLines[s].data();
      } else {
        std::memcpy(m_ratioLines[s].data(), stored, lineBytes);
        in[s] = m_ratioLines[s].data();
      }
    }
    const int kernel = RatioKernelForType(set->GetRatioType(entry.ratio));
    const int r = entry.ratio;
    if (kernel < 0 ||
        !ComputeRatioLine(out, in[0], in[1], samples, set->GetRatioConstant(r, 0), set->GetRatioConstant(r, 1),
                          set->GetRatioConstant(r, 2), set->GetRatioConstant(r, 3), set->GetRatioConstant(r, 4),
                          set->GetRatioConstant(r, 5), kernel, type == 1 ? 8 : 12))
      return FALSE;
  }
  return TRUE;
}

// Solves the unmixing entries of group g for the cursor's current line. Entries without a solver
// lack sources or results and are passed over.
BOOL CImageAcquisitionJob::ComputeUnmixing(int g) {
  const CScanParameterSet* set = GetParameters();
  const CScanOrderCursor& cursor = m_groups[size_t(g)]->cursor;
  const int time = cursor.GetTimePoint(), plane = cursor.GetPlane(), line = cursor.GetLine();
  const int type = set->GetScanBitsPerSample() == 8 ? 1 : 2;
  for (CUnmixEntry& entry : m_unmixing) {
    if (entry.group != g || !entry.solver) continue;
    constexpr int kMost = 32;
    const int inputs = int(entry.sources.size()), outputs = int(entry.results.size());
    if (inputs > kMost || outputs > kMost) return FALSE;
    CLockedLine sourceLines[kMost], resultLines[kMost];
    const void* in[kMost];
    void* out[kMost];
    int samples = -1;
    // The first line locked sets the length the others must match; -1 means none has been seen
    // yet.
    auto fits = [&](const CLockedLine& locked) {
      if (samples < 0) samples = locked.Samples();
      return locked.Samples() == samples && locked.Type() == type;
    };
    for (int k = 0; k < inputs; ++k) {
      in[k] = sourceLines[k].Lock(entry.sources[size_t(k)], time, plane, line, FALSE);
      if (!in[k] || !fits(sourceLines[k])) return FALSE;
    }
    for (int k = 0; k < outputs; ++k) {
      out[k] = resultLines[k].Lock(entry.results[size_t(k)], time, plane, line, TRUE);
      if (!out[k] || !fits(resultLines[k])) return FALSE;
    }
    if (!entry.solver->UnmixLine(out, outputs, in, inputs, type == 1 ? 8 : 12, samples)) return FALSE;
  }
  return TRUE;
}
