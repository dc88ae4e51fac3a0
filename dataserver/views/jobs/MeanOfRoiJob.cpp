/*
 * Start turns every region into a bit mask, marks those whose old curves can be kept, and hands
 * the list to the thread. Run builds a fresh table of curves, taking each value either from the
 * previous table or from CalcRegionMean, then publishes it together with the regions and the
 * statistic it was made from. The next Start compares against exactly these, so the three have to
 * change together. Start writes the run's inputs without a lock and therefore stops an earlier run
 * first.
 */
#include "dataserver/views/jobs/MeanOfRoiJob.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

// For these kinds the vertical axis of the boundary counts planes instead of lines: 512 samples
// and 40 planes give 512 by 40.
bool PlanesAsLines(int kind) { return kind == 5 || kind == 10; }

constexpr UINT kCalculatingText = 4034;

}  // namespace

CMeanOfRoiJob::~CMeanOfRoiJob() {
  Stop(kDefaultStopTimeoutMs);
  FreePrepared();
}

void CMeanOfRoiJob::FreePrepared() {
  if (m_store) m_store->Release();
  m_store = nullptr;
}

BOOL CMeanOfRoiJob::Start(CImageDataStore* store, const CVectorOverlay* overlay, const CRenderParameters* display,
                          BOOL forceRecompute, BOOL areaStatistic, BOOL useRegionRanges, int defaultFirst,
                          int defaultLast, HWND notifyWindow) {
  Stop(kDefaultStopTimeoutMs);
  if (!store || !overlay || !display) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const int times = static_cast<int>(g.m_nTimePoints), channels = static_cast<int>(g.m_nChannels);
  const int regions = overlay->GetElementCount();
  SetScale(1.0, TRUE);
  const int kind = store->GetImageKind();
  double aspect = 1.0;
  // Voxel sizes of 0.1 in x and 0.5 in z give 0.2. A z size of zero or nearly so leaves the aspect
  // at 1 instead of dividing by it.
  if (IsVerticalSectionKind(kind) && store->GetVoxelSizeZ() > 1e-10) aspect = store->GetVoxelSizeX() / store->GetVoxelSizeZ();
  if (!channels || !times || regions <= 0) return FALSE;

  // The thread is stopped: the result and its regions stay as they are.
  bool hasResult = false;
  {
    std::lock_guard<std::mutex> guard(m_resultLock);
    hasResult = m_result != nullptr;
  }
  BOOL force = forceRecompute || !hasResult || areaStatistic != m_resultArea;
  const RECT boundary{0, 0, static_cast<LONG>(g.m_nSamples),
                      static_cast<LONG>(PlanesAsLines(kind) ? g.m_nPlanes : g.m_nLines)};
  std::vector<Region> next;
  try {
    next.resize(static_cast<size_t>(regions));
    for (int r = 0; r < regions; ++r) {
      Region& region = next[r];
      const int first = useRegionRanges ? overlay->GetElementRangeFirst(r) : -1;
      const int last = useRegionRanges ? overlay->GetElementRangeLast(r) : -1;
      // A negative limit means none is set, while plane 0 is a valid one. Each limit falls back by
      // itself: 3 and -1 with defaults 0 and 9 give planes 3 to 9.
      region.first = first >= 0 ? first : defaultFirst;
      region.last = last >= 0 ? last : defaultLast;
      // One changed range forces all regions to be measured again, not only this one.
      if (r < static_cast<int>(m_resultRegions.size()) &&
          (region.first != m_resultRegions[r].first || region.last != m_resultRegions[r].last))
        force = TRUE;
      region.mask = MakeRegionMask(*overlay, r, boundary, aspect);
    }
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // This needs a second pass because a later region may still set force; marking in the first loop
  // could leave earlier regions flagged as unchanged.
  for (int r = 0; r < regions; ++r) {
    Region& region = next[r];
    region.unchanged =
        !force && r < static_cast<int>(m_resultRegions.size()) && region.mask.SameAs(m_resultRegions[r].mask);
  }
  m_regions = std::move(next);
  m_channels = channels;
  store->AddRef();
  FreePrepared();
  m_store = store;
  // The record's copy leaves out the per-channel thresholds the statistics need.
  m_hasDisplay = m_display.CopyFrom(*display) != 0;
  if (!m_hasDisplay) {
    FreePrepared();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  for (int c = 0; c < display->m_rangeCount; ++c) {
    m_display.SetRangeFirst(c, display->GetRangeFirst(c));
    m_display.SetRangeLast(c, display->GetRangeLast(c));
  }
  m_force = force;
  m_area = areaStatistic;
  m_notify = notifyWindow;
  if (!CProgressThread::Start()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

DWORD CMeanOfRoiJob::Run() {
  if (!m_store || !m_hasDisplay || m_regions.empty() || !m_channels) {
    FreePrepared();
    return 1;
  }
  const int regions = static_cast<int>(m_regions.size()), channels = m_channels;
  const CImageGeometry g = m_store->GetGeometry();
  const int times = static_cast<int>(g.m_nTimePoints);
  std::shared_ptr<const Result> previous;
  {
    std::lock_guard<std::mutex> guard(m_resultLock);
    previous = m_result;
  }
  // The flag is per region, so the size of the previous table is checked too: when a third channel
  // appears, channels 0 and 1 can be copied while channel 2 is measured.
  auto reusable = [&](int c, int r) {
    return m_regions[r].unchanged && previous && c < previous->channels && r < previous->regions;
  };
  // Reusable curves do not count as work: 2 channels, 3 regions with one unchanged and 100 time
  // points make 400, so each step adds 1/400. With no work the scale from Start stays, which
  // avoids a division by zero.
  double work = 0;
  for (int c = 0; c < channels; ++c)
    for (int r = 0; r < regions; ++r)
      if (!reusable(c, r)) work += times;
  if (work > 0) SetScale(1.0 / work, TRUE);
  CSafeString text;
  text.LoadString(kCalculatingText);
  SetText(text);

  auto result = std::make_shared<Result>();
  int measured = 0;
  try {
    result->channels = channels, result->times = times, result->regions = regions, result->area = m_area;
    result->curves.assign(static_cast<size_t>(regions) * channels, std::vector<double>(static_cast<size_t>(times), 0.0));
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    {
      // The old curves are dropped and the command is still posted, so the window learns of the
      // end of the run and then finds no curve.
      std::lock_guard<std::mutex> guard(m_resultLock);
      m_result.reset();
      m_resultRegions.clear();
    }
    SetFinished(true);
    if (m_notify && ::IsWindow(m_notify)) ::PostMessage(m_notify, WM_COMMAND, kResultReady, 0);
    return 0;
  }
  const int lastPlane = static_cast<int>(g.m_nPlanes) - 1;
  for (int t = 0; t < times; ++t)
    for (int c = 0; c < channels; ++c)
      for (int r = 0; r < regions; ++r) {
        // Regions vary fastest: with 3 regions, region 1 of channel 2 is entry 1 + 2 x 3 = 7. The
        // previous table is indexed with its own region count, which may differ.
        double& value = result->curves[static_cast<size_t>(r) + static_cast<size_t>(c) * regions][t];
        if (reusable(c, r) && t < previous->times) {
          value = previous->curves[static_cast<size_t>(r) + static_cast<size_t>(c) * previous->regions][t];
          continue;
        }
        if (WaitForStopRequest(0)) {
          SetFinished(true);
          return 0;
        }
        const Region& region = m_regions[r];
        double area = 0, mean = 0;
        // An empty mask or a failed measurement leaves the 0 the curve was filled with. Plane
        // limits are cut to the last plane, so 0 to 20 in a stack of 10 planes measures 0 to 9.
        if (!region.mask.bits.empty() &&
            CalcRegionMean(&m_display, m_store, c, t, std::min(region.first, lastPlane), std::min(region.last, lastPlane),
                           reinterpret_cast<const BYTE*>(region.mask.bits.data()), region.mask.bounds, &area, &mean,
                           TRUE))
          value = m_area ? area : mean;
        ++measured;
        AddProgress(1.0);
        if (WaitForStopRequest(0)) {
          SetFinished(true);
          return 0;
        }
      }
  {
    std::lock_guard<std::mutex> guard(m_resultLock);
    m_result = result;
    m_measured = measured;
    m_resultRegions = m_regions;
    m_resultArea = m_area;
  }
  SetFinished(true);
  if (m_notify && ::IsWindow(m_notify)) ::PostMessage(m_notify, WM_COMMAND, kResultReady, 0);
  return 1;
}

std::unique_ptr<double[]> CMeanOfRoiJob::GetResultCurve(int channel, int region, int* count) {
  std::lock_guard<std::mutex> guard(m_resultLock);
  // The count is filled in even for a channel or region out of range, so it does not tell whether
  // a curve exists.
  if (count) *count = m_result ? m_result->times : 0;
  if (!m_result || channel < 0 || region < 0 || channel >= m_result->channels || region >= m_result->regions)
    return nullptr;
  const std::vector<double>& curve =
      m_result->curves[static_cast<size_t>(region) + static_cast<size_t>(channel) * m_result->regions];
  std::unique_ptr<double[]> copy(new (std::nothrow) double[curve.size()]);
  if (copy) std::copy(curve.begin(), curve.end(), copy.get());
  return copy;
}

int CMeanOfRoiJob::GetMeasuredCount() {
  std::lock_guard<std::mutex> guard(m_resultLock);
  return m_measured;
}
