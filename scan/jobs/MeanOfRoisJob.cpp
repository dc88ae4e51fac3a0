#include "scan/jobs/MeanOfRoisJob.h"

#include <algorithm>
#include <new>

#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/RawSampleUnpack.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanParameterQueries.h"

using yrel::platform::SectionLock;

namespace {
constexpr int kFloatType = 5;
}

BOOL CMeanOfRoisJob::AddRegions() {
  m_regions.Clear();
  CScanRoiList* list = GetParameters()->GetScanRoiList();
  const int count = list ? list->GetSize() : 0;
  if (count == 0) return m_regions.AddRoi(0, 0, m_samples, m_lines, 0, 0x7FFFFFFF, nullptr);
  for (int r = 0; r < count; ++r) {
    const CRegionMask* mask = list->GetAt(r);
    if (!mask || mask->IsEmpty()) return FALSE;
    if (!m_regions.AddRoi(mask->Left(), mask->Top(), mask->Width(), mask->Height(), mask->FirstPlane(),
                          mask->LastPlane(), reinterpret_cast<const BYTE*>(mask->Bits())))
      return FALSE;
  }
  return TRUE;
}

int CMeanOfRoisJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  if (IsRunning()) return 0;
  CScanDestination* image = GetDestinationImage();
  CScanParameterSet* set = GetParameters();
  if (!image || !set || !set->GetScanTimeSeries()) return 0;
  const int samples = set->GetScanDimensionX(), lines = set->GetScanDimensionY();
  const int timePoints = std::max(set->GetScanDimensionT(), 1);
  if (samples < 1 || lines < 1) return 0;
  const int bits = set->GetScanBitsPerSample() == 12 ? 12 : set->GetScanBitsPerSample() <= 8 ? 8 : 0;
  if (bits == 0) return 0;
  for (int c = 0; c < image->GetChannelCount(); ++c)
    if (image->GetChannelDataType(c) != kFloatType) return 0;
  m_samples = samples;
  m_lines = lines;
  if (!AddRegions()) return 0;
  if (image->GetPlaneCount() != m_regions.GetRegionCount() || image->GetLineCount() != 1 ||
      image->GetSamplesPerLine() != 1 || image->GetTimePointCount() < timePoints)
    return 0;
  int channel = 0;
  if (CChannelMap* map = GetChannelMap(); map && !map->IsDefault()) {
    channel = -1;
    for (int d = 0; channel < 0 && d < set->GetDetectorCount(0); ++d) channel = map->FindDetectorChannel(0, d);
  }
  if (channel < 0 || channel >= image->GetChannelCount()) return 0;
  try {
    m_line.assign(size_t(samples) * (bits == 8 ? 1 : 2), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_continuous = continuous;
  m_timePoints = timePoints;
  m_mode = bits;
  m_channel = channel;
  m_sumCount = yrel::scan::queries::GetFrameSumCount(set);
  m_lastTimePoint = -1;
  m_lineBytes = int64_t(samples) * (bits == 8 ? 1 : 2);
  m_cursor.SetUp(0, lines, 0, 1, timePoints, 1, 1);
  BeginCycles(m_lineBytes * lines * timePoints, continuous);
  return 1;
}

int CMeanOfRoisJob::Stop() {
  SectionLock hold(m_lock);
  SetRunning(FALSE);
  m_line.clear();
  return 1;
}

BOOL CMeanOfRoisJob::ProcessGrabLine(const unsigned char* source) {
  const int t = m_cursor.GetTimePoint(), y = m_cursor.GetLine(), z = m_cursor.GetPlane();
  // Each frame of a time point starts its means afresh.
  if (y == m_cursor.GetFirstLine() || t != m_lastTimePoint) {
    m_regions.ResetSums();
    m_lastTimePoint = t;
  }
  if (!UnpackDetectorLine(m_line.data(), nullptr, source, m_samples, FALSE, 1, m_mode)) return FALSE;
  CScanDestination* image = GetDestinationImage();
  for (int j = 0; j < m_regions.GetRegionCount(); ++j) {
    if (!m_regions.AddLine(j, 0, z, y, m_samples, m_line.data(), m_mode)) return FALSE;
    DestinationHandle handle = 0;
    void* target = image->LockLine(&handle, m_channel, t, j, 0, TRUE);
    if (!target) return FALSE;
    *static_cast<float*>(target) = float(m_regions.GetMean(j, 0) * m_sumCount);
    image->ReleaseLine(handle, m_channel);
  }
  return TRUE;
}

int CMeanOfRoisJob::ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) {
  if (!IsRunning() || !data || bytes < 0 || m_lineBytes <= 0 || bytes % m_lineBytes != 0) return 0;
  const unsigned char* source = static_cast<const unsigned char*>(data);
  for (int64_t at = 0; at < bytes && !IsFinished(); at += m_lineBytes) {
    if (!ProcessGrabLine(source + at)) return 0;
    m_cursor.Step();
    const bool seriesEnd = m_cursor.GetLine() == 0 && m_cursor.GetTimePoint() == 0;
    const bool frameEnd = m_cursor.GetLine() == 0;
    if ((seriesEnd && !m_continuous) || (frameEnd && IsStopRequested())) SetFinished(TRUE);
  }
  return 1;
}

int CMeanOfRoisJob::GetProgressY() { return m_cursor.GetLine() > m_cursor.GetFirstLine() ? m_cursor.GetLine() : 0; }
int CMeanOfRoisJob::GetProgressTime() { return m_cursor.GetTimePoint(); }
int CMeanOfRoisJob::GetProgressCycle() { return m_cursor.GetCycle(); }

int64_t CMeanOfRoisJob::GetBytesGrabbed() {
  SectionLock hold(m_lock);
  return m_cursor.GetSteps() * m_lineBytes;
}
