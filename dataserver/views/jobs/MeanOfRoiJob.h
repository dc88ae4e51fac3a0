#pragma once
// CMeanOfRoiJob: for every region of a vector overlay, every channel and
// every time point, the mean intensity (or the area) of the region's pixels
// over its plane range, computed on a thread below normal priority. Curves
// of regions whose mask, bounds and range did not change since the last run
// are copied over instead of measured again. A finished run posts command
// 2605 to the notify window; a stopped one keeps the previous results and
// posts nothing.
//
// Ownership: counted (CWorkerThread); the job holds one use of the store
// while it has one. Threads: Start and GetResultCurve on the main thread,
// Run on the job's thread; the result table under m_resultLock.
#include <memory>
#include <mutex>
#include <vector>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/foundation/JobThread.h"
#include "dataserver/views/jobs/RegionMask.h"

class CImageDataStore;
class CVectorOverlay;

class CMeanOfRoiJob : public CJobThread {
 public:
  static constexpr UINT kResultReady = 2605;

  CMeanOfRoiJob() = default;
  ~CMeanOfRoiJob() override;

  // Prepares the masks and starts a run with a copy of the view's display
  // parameters (lookup and thresholds as they are at the start).
  // areaStatistic: the region's area instead of its mean intensity. Regions
  // without a range of their own (or with useRegionRanges off) cover planes
  // defaultFirst..defaultLast. FALSE without channels, time points or
  // regions, or without memory (reported).
  BOOL Start(CImageDataStore* store, const CVectorOverlay* overlay, const CRenderParameters* display,
             BOOL forceRecompute, BOOL areaStatistic, BOOL useRegionRanges, int defaultFirst, int defaultLast,
             HWND notifyWindow);
  // A copy of the curve of (channel, region), one value per time point;
  // null when there is no such curve. count: the result's time points.
  std::unique_ptr<double[]> GetResultCurve(int channel, int region, int* count);
  // Values the last finished run measured (the others it copied).
  int GetMeasuredCount();

 protected:
  DWORD Run() override;

 private:
  struct Region {
    JobRegionMask mask;
    int first = 0, last = 0;
    bool unchanged = false;
  };
  struct Result {
    int channels = 0, times = 0, regions = 0;
    BOOL area = FALSE;
    std::vector<std::vector<double>> curves;  // region + channel x regions
  };
  void FreePrepared();

  std::vector<Region> m_regions;
  // The regions and statistic of the result in hand: a stopped run leaves
  // the older result, and reuse must compare with what it was made from.
  std::vector<Region> m_resultRegions;
  BOOL m_resultArea = FALSE;
  int m_channels = 0;
  CImageDataStore* m_store = nullptr;
  // The view's display parameters as they were at the start: the view may
  // change or lose its own while a run reads them.
  CRenderParameters m_display;
  bool m_hasDisplay = false;
  BOOL m_force = TRUE;
  BOOL m_area = FALSE;
  HWND m_notify = nullptr;

  std::mutex m_resultLock;
  std::shared_ptr<const Result> m_result;
  int m_measured = 0;
};
