// The image acquisition job's start and stop, counters, progress and time
// estimates; the channel tables are in ImageAcquisitionTables.cpp and the
// data path in ImageAcquisitionProcessing.cpp.
#include "scan/jobs/ImageAcquisitionJob.h"

#include <algorithm>
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;
namespace q = yrel::scan::queries;

namespace {
// Seconds a camera needs per pixel to hand over a frame.
constexpr double kCameraSecondsPerPixel = 4e-8;
// Seconds added per later plane to what the worker reports.
constexpr double kPlaneOverheadSeconds = 0.05;
}  // namespace

CImageAcquisitionJob::CImageAcquisitionJob() = default;

CImageAcquisitionJob::~CImageAcquisitionJob() = default;

const CGrabChannelGroup* CImageAcquisitionJob::GetGroup(int g) const {
  // The range check lets CurrentCursor pass m_currentGroup straight in and get null when there are
  // no tables.
  return g >= 0 && g < GetGroupCount() ? m_groups[size_t(g)].get() : nullptr;
}

// Only differences between two results mean anything, since both counters start at an arbitrary
// point. The tick count, in milliseconds, is the fallback when the performance counter cannot be
// read.
double CImageAcquisitionJob::ElapsedSeconds() {
  LARGE_INTEGER count{}, frequency{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && QueryPerformanceCounter(&count))
    return double(count.QuadPart) / double(frequency.QuadPart);
  return double(GetTickCount()) / 1000.0;
}

void CImageAcquisitionJob::ClearTables() {
  // With the groups gone first, the interpolator loop in ReleaseBuffers has nothing to visit; that
  // loop matters for Stop, which keeps the groups.
  m_groups.clear();
  m_currentGroup = 0;
  ReleaseBuffers();
}

void CImageAcquisitionJob::ReleaseBuffers() {
  for (auto& group : m_groups)
    for (CGrabSubChannel& sub : group->subChannels) sub.interpolator.reset();
  m_ratios.clear();
  m_unmixing.clear();
  m_regions.Clear();
  m_lineStore.Clear();
  m_references.Clear();
  m_accumulator.Clear();
  m_storeChannels = m_referenceChannels = m_accumulatorChannels = 0;
  for (auto* line : {&m_accumulationLine, &m_ratioLines[0], &m_ratioLines[1], &m_conversion[0], &m_conversion[1],
                     &m_conversion[2], &m_interpolationLine, &m_regionLine})
    std::vector<unsigned char>().swap(*line);
}

int CImageAcquisitionJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  // IsRunning enters m_lock a second time, which a critical section allows on the same thread.
  if (IsRunning()) return 0;
  BOOL ok = FALSE;
  try {
    // The tables and scratch buffers use throwing allocation, so running out of memory ends here
    // as an ordinary failed start, and the half-built tables are cleared below.
    ok = StartLocked(continuous);
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  if (!ok) ClearTables();
  return ok ? 1 : 0;
}

// Runs with m_lock held by Start. The order matters: the geometry sizes the checks on the image,
// the channel tables must exist before their group geometry and scratch buffers, and SetUpCounting
// needs the finished groups and ratio entries.
BOOL CImageAcquisitionJob::StartLocked(BOOL continuous) {
  CScanDestination* image = GetDestinationImage();
  CScanParameterSet* set = GetParameters();
  if (!image || !set || !GetSetup()) return FALSE;
  ClearTables();
  const int bits = set->GetScanBitsPerSample();
  if (bits != 8 && bits != 12) return FALSE;
  // A 12-bit scan through a spectral interface is handled as 16-bit samples; SampleBytes gives 2
  // for either width.
  m_sampleWidth = bits == 12 && GetSetup()->HasSpectralInterface() ? 16 : bits;
  if (!ComputeGeometry()) return FALSE;
  const int type = bits == 8 ? 1 : 2;
  for (int c = 0; c < image->GetChannelCount(); ++c)
    if (image->GetChannelDataType(c) != type) return FALSE;
  if (image->GetSamplesPerLine() < m_samples || image->GetLineCount() < m_lines) return FALSE;
  // A destination with a single plane is accepted for any number of planes; otherwise it needs at
  // least m_planes. For a grab of 10 planes, 1 or 10 planes pass and 5 fail.
  if (image->GetPlaneCount() < m_planes && image->GetPlaneCount() != 1) return FALSE;
  m_continuous = continuous;
  if (!BuildChannelTables()) return FALSE;
  if (!SetUpGroupGeometry() || !AllocateScratch()) return FALSE;
  // Nothing of the destination changes before the start is sure to succeed.
  const int mode = set->GetScanScanMode();
  if (set->GetScanTimeSeries()) {
    // One stamp per group, multiplied by the planes when the planes are taken one after another.
    // Two groups and 10 planes need 20 stamps in eScanModeStackFocus, but only 2 in
    // eScanModeZScanFocus when the scan is single-pass.
    int stamps = GetGroupCount();
    const bool stack = mode == eScanModeStackFocus || mode == eScanModeStackOnTheFly;
    const bool stepped = mode == eScanModeZScanFocus || mode == eScanModeStackScanner || mode == eScanModeZSplineFocus;
    if (stack || (stepped && !q::IsSinglePassScan(set, GetSetup()->Model()))) stamps *= m_planes;
    image->ResetTimeStamps(std::max(stamps, 1));
  }
  SetUpCounting(continuous);
  BeginRun();
  return TRUE;
}

void CImageAcquisitionJob::BeginRun() {
  const CScanParameterSet* set = GetParameters();
  m_lineTimeSeries = q::IsLineTimeSeries(set) != 0;
  if (m_lineTimeSeries) {
    m_lineTime = GetSetup()->GetLineTime(false);
    m_pixelPeriod = set->GetScanPixelPeriod();
    m_lastStamp = 0;
  }
  m_writeNext = true;
  m_cycleStart = -1;
  m_cycleDuration = 0;
  m_firstPlaneTime = m_laterPlaneSum = m_outsideEstimate = 0;
  m_lastTimingPlane = -1;
  m_startTime = ElapsedSeconds();
  m_currentGroup = 0;
  // Raised last, once the counters and clocks are reset, because from here on the binding setters
  // and a second Start are refused.
  SetRunning(TRUE);
}

void CImageAcquisitionJob::SetUpCounting(BOOL continuous) {
  const CScanParameterSet* set = GetParameters();
  const int average = q::GetFrameAverageCount(set), sum = q::GetFrameSumCount(set);
  // Averaging takes precedence over summing, and a count below 2 means neither. Average 4 with sum
  // 8 gives m_averages 4, m_sums 1 and 4 accumulations; average 1 with sum 8 gives 1, 8 and 8.
  m_averages = average >= 2 ? average : 1;
  m_sums = average >= 2 ? 1 : std::max(sum, 1);
  const int accumulations = average >= 2 ? average : sum >= 2 ? sum : 1;
  // At least 1, because GetRemainingTime divides by it.
  m_timePoints = set->GetScanTimeSeries() ? std::max(set->GetScanDimensionT(), 1) : 1;
  const int groups = GetGroupCount();
  m_linesPerCycle = m_cameraFramesPerCycle = 0;
  int64_t perCycle = 0, toGrab = 0;
  for (int g = 0; g < groups; ++g) {
    CGrabChannelGroup& group = *m_groups[size_t(g)];
    // The line and plane ranges are half-open: the end passed is one past the last line or plane
    // of the region.
    group.cursor.SetUp(group.firstLine, group.firstLine + group.lines, m_regionFirstPlane,
                       m_regionFirstPlane + m_regionPlanes, m_timePoints, accumulations, groups);
    int64_t bytes = 0;
    int channels = 0;
    for (const CGrabSubChannel& sub : group.subChannels) {
      if (!sub.target.IsSet()) continue;
      bytes += int64_t(sub.target.destination->GetBytesPerSample(sub.target.channel)) *
               sub.target.destination->GetSamplesPerLine();
      // Lines going to a scratch image count as bytes but not as channels, since
      // GetProgressChannel speaks of the destination image only.
      if (sub.target.destination == GetDestinationImage()) ++channels;
    }
    for (const CRatioEntry& ratio : m_ratios) {
      // A ratio belongs to the later of its two source groups, because only then are both lines
      // there. Counting it in one group keeps its bytes from being added twice.
      if (ratio.Group() != g || !ratio.result.IsSet()) continue;
      bytes += int64_t(ratio.result.destination->GetBytesPerSample(ratio.result.channel)) *
               ratio.result.destination->GetSamplesPerLine();
      if (ratio.result.destination == GetDestinationImage()) ++channels;
    }
    // Two one-byte channels of 512 samples make 1024 bytes per line. With 512 lines and one plane
    // that is 524288 bytes per cycle, and with 10 time points and 4 accumulations 20971520 bytes
    // to grab.
    group.bytesPerLine = bytes;
    group.destinationChannels = channels;
    // A camera delivers whole frames, so its time is estimated per frame and its lines stay out of
    // the line count.
    if (group.camera)
      m_cameraFramesPerCycle += int64_t(accumulations) * m_regionPlanes;
    else
      m_linesPerCycle += int64_t(accumulations) * group.lines * m_regionPlanes;
    perCycle += bytes * group.lines * m_regionPlanes;
    toGrab += bytes * m_regionPlanes * group.lines * m_timePoints * accumulations;
  }
  // In these cases a cycle covers all accumulations of a frame: 524288 bytes with 4 accumulations
  // become 2097152.
  if (m_timePoints > 1 || (continuous && set->GetScanFilterSamplingNumber() > 0)) perCycle *= accumulations;
  SetBytesPerCycle(perCycle);
  SetBytesToGrab(continuous ? kContinuousBytes : toGrab);
  ClearStopRequest();
  SetFinished(FALSE);
}

// The groups and their cursors stay until the next Start: the scan's last
// progress and byte count are read after its end.
int CImageAcquisitionJob::Stop() {
  SectionLock hold(m_lock);
  SetRunning(FALSE);
  ReleaseBuffers();
  return 1;
}

int CImageAcquisitionJob::IsFinished() {
  SectionLock hold(m_lock);
  // The qualified call reads the base flag; an unqualified one would call this override again
  // without end.
  if (CAcquisitionJob::IsFinished()) return 1;
  // A line time series also counts as finished once the first group's cursor has completed a
  // cycle, even if the flag was never set.
  return m_lineTimeSeries && !m_groups.empty() && m_groups[0]->cursor.GetCycle() >= 1 ? 1 : 0;
}

int CImageAcquisitionJob::UsesScanRegions() { return m_masksByRow ? 1 : 0; }

// The tables change only in Start and Stop, under the job lock, which the
// getters take too: a progress query never meets a table being cleared.
const CScanOrderCursor* CImageAcquisitionJob::CurrentCursor() const {
  const CGrabChannelGroup* group = GetGroup(m_currentGroup);
  return group ? &group->cursor : nullptr;
}

int CImageAcquisitionJob::GetProgressY() {
  SectionLock hold(m_lock);
  const CScanOrderCursor* cursor = CurrentCursor();
  return cursor && cursor->GetLine() > cursor->GetFirstLine() ? cursor->GetLine() : 0;
}

int CImageAcquisitionJob::GetProgressZ() {
  SectionLock hold(m_lock);
  const CScanOrderCursor* cursor = CurrentCursor();
  return cursor && cursor->GetPlane() > cursor->GetFirstPlane() ? cursor->GetPlane() : 0;
}

int CImageAcquisitionJob::GetProgressTime() {
  SectionLock hold(m_lock);
  const CScanOrderCursor* cursor = CurrentCursor();
  return cursor ? cursor->GetTimePoint() : 0;
}

int CImageAcquisitionJob::GetProgressTrack() {
  SectionLock hold(m_lock);
  return CurrentCursor() ? m_currentGroup.load() : 0;
}

int CImageAcquisitionJob::GetProgressChannel() {
  SectionLock hold(m_lock);
  // A cursor proves that m_currentGroup is a valid index, so the loop below stays inside m_groups.
  if (!CurrentCursor()) return 0;
  int channels = 0;
  // Sums the channels of the groups before the current one: with 2, 1 and 3 channels and group 2
  // current, the answer is 3.
  for (int g = 0; g < m_currentGroup; ++g) channels += m_groups[size_t(g)]->destinationChannels;
  return channels;
}

int CImageAcquisitionJob::GetProgressAverage() {
  SectionLock hold(m_lock);
  const CScanOrderCursor* cursor = CurrentCursor();
  return cursor ? cursor->GetAverage() : 0;
}

int CImageAcquisitionJob::GetProgressCycle() {
  SectionLock hold(m_lock);
  const CScanOrderCursor* cursor = CurrentCursor();
  return cursor ? cursor->GetCycle() : 0;
}

int64_t CImageAcquisitionJob::GetBytesGrabbed() {
  SectionLock hold(m_lock);
  if (m_groups.empty()) return 0;
  int64_t bytes = 0;
  for (const auto& group : m_groups) {
    if (!group) return 0;
    // Uses the same bytes per line as the total in SetUpCounting, so the two can be compared. The
    // groups outlive Stop, so the count can still be read after the scan.
    bytes += group->cursor.GetSteps() * group->bytesPerLine;
  }
  return bytes;
}

void CImageAcquisitionJob::AddTiming(double seconds) {
  SectionLock hold(m_lock);
  if (m_groups.empty()) return;
  // The clamp keeps the index valid whatever m_currentGroup holds.
  const int plane = m_groups[size_t(std::clamp(m_currentGroup.load(), 0, GetGroupCount() - 1))]->cursor.GetPlane();
  if (plane <= m_regionFirstPlane) {
    m_firstPlaneTime = seconds;
    m_laterPlaneSum = 0;
    m_outsideEstimate = m_firstPlaneTime;
  } else {
    // Later planes are averaged and scaled to the whole stack, and the first plane's time is added
    // twice. With 5 planes, 0.2 s at the first and 0.15 s reported at the next, the sum is 0.2 and
    // the estimate 0.2 * 4 / 1 + 0.4 = 1.2 s. The divisor is at least 1, as this branch needs a
    // plane beyond the first.
    m_laterPlaneSum += seconds + kPlaneOverheadSeconds;
    m_outsideEstimate =
        m_laterPlaneSum * double(m_regionPlanes - 1) / double(plane - m_regionFirstPlane) + 2 * m_firstPlaneTime;
  }
  m_lastTimingPlane = plane;
}

// Seconds of scanning one cycle takes, without pauses between time points.
double CImageAcquisitionJob::CycleWorkSeconds() const {
  const CScanParameterSet* set = GetParameters();
  const double line = GetSetup()->GetLineTime(false);
  double camera = 0;
  for (int t = 0; t < set->GetTrackCount(); ++t)
    if (set->IsTrackUsed(t) && GetSetup()->IsCameraTrack(set, t))
      camera += set->GetTrackCameraIntegrationTime(t) +
                double(set->GetCameraFrameWidth()) * set->GetCameraFrameHeight() * kCameraSecondsPerPixel;
  return double(m_linesPerCycle) * line + double(m_cameraFramesPerCycle) * camera + m_outsideEstimate;
}

double CImageAcquisitionJob::GetRemainingTime() {
  SectionLock hold(m_lock);
  const CScanParameterSet* set = GetParameters();
  // A continuous scan has no end to count down to; the other conditions leave nothing to calculate
  // with.
  if (m_continuous || !set || !GetSetup() || m_groups.empty() || m_timePoints == 0) return -1.0;
  if (GetSetup()->GetLineTime(false) <= 0) return -1.0;
  const CScanOrderCursor& cursor = m_groups[0]->cursor;
  if (cursor.GetCycle() >= 1) return -1.0;
  const double work = CycleWorkSeconds();
  // BeginRun sets m_cycleDuration to 0, so the calculated work decides until a longer duration is
  // stored.
  double cycle = std::max(m_cycleDuration, work);
  if (set->GetScanTimeSeries() && set->GetScanScanMode() != eScanModePoint && set->GetTimerCount() > 0) {
    const double interval = set->GetTimerTimeInterval(0);
    // An interval treated as a pause is added to the cycle; otherwise it runs from start to start
    // and only matters when longer than the cycle. For 2 s of work and a 5 s interval, the cycle
    // is 7 s or 5 s.
    cycle = set->GetTimeSeriesIntervalIsTreatedAsPause() ? cycle + interval : std::max(cycle, interval);
  }
  const int64_t toGrab = GetBytesToGrab();
  int64_t grabbed = 0;
  for (const auto& group : m_groups) grabbed += group->cursor.GetSteps() * group->bytesPerLine;
  if (toGrab <= 0) return -1.0;
  if (set->GetScanTimeSeries()) {
    const int64_t perTimePoint = toGrab / m_timePoints;
    if (perTimePoint <= 0) return -1.0;
    const int timePoint = cursor.GetTimePoint();
    // Counts the time points from the current one on as full cycles, then takes off the work
    // already done in the current one. With a cycle of 5 s, work of 2 s, time point 3 of 10 and
    // half its bytes grabbed, 5 * 7 - 0.5 * 2 leaves 34 s.
    return cycle * double(m_timePoints - timePoint) - double(grabbed % perTimePoint) * work / double(perTimePoint);
  }
  // Without a time series the work shrinks in proportion to the bytes: 250 of 1000 grabbed and 8 s
  // of work leave 6 s.
  return double(toGrab - grabbed) * work / double(toGrab);
}

double CImageAcquisitionJob::GetTotalTime() {
  const double remaining = GetRemainingTime();
  // The exact comparison works because GetRemainingTime returns the literal -1.0 for unknown.
  if (remaining == -1.0) return -1.0;
  SectionLock hold(m_lock);
  // Time since BeginRun plus what remains, so the total is corrected as the scan goes on: 12 s
  // elapsed and 34 s remaining give 46 s.
  return ElapsedSeconds() - m_startTime + remaining;
}
