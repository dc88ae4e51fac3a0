#pragma once
// CTopographyWorker: the background job that turns one channel and time
// point of a Z-stack into a height map (12-bit levels, 0 = no height) and
// an intensity map, or takes over a height map, and then post-processes it
// into the map the topography views show: hole filling, one filter (FFT,
// Gauss or median) and the removal of a known sphere curvature.
//
// Owner: the topography view (reference counted through CWorkerThread; the
// view holds the first reference). The view owns the images and keeps them
// alive and unchanged until the run has ended; the worker locks each image
// only for the moment of each access. Start* and Stop from the view's
// thread; Run on the job's thread at below-normal priority.
//
// The Start operations refuse settings with non-finite numbers.
//
// End of a run: the finished flag is set and, when the notify window is
// still a window, WM_COMMAND is posted to it with command 2907, the run's
// result as notification code (0 success, else the step that failed,
// TopographyRunResult) and lParam 0. A stopped or failed run leaves the
// maps it writes cleared.
#include "dataserver/foundation/JobThread.h"
#include "dataserver/topography/compute/TopographyParameters.h"
#include "platform/win/WinUser.h"

class CImageDataStore;

// How many sections of the stack one optical section of its channel spans
// (truncated): the channel's optical section over the section spacing; 0
// when the recording does not give the optics.
int AxialWindowPlanes(CImageDataStore* stack, int channel);

enum TopographyRunResult : WORD {
  kTopographyRunDone = 0,
  kTopographyNoMaps = 1,         // no raw map, or a map that cannot be locked
  kTopographyNoHeightMap = 2,    // the stack could not give a height map
  kTopographyStopped = 3,        // asked to stop
  kTopographyHoleFillFailed = 4,
  kTopographyFilterFailed = 5,
  kTopographyShiftFailed = 6,
};

class CTopographyWorker : public CJobThread {
 public:
  CTopographyWorker() { SetName("Topography"); }

  BOOL StartFromStack(CImageDataStore* stack, CImageDataStore* sourceIntensity, CImageDataStore* outputMap,
                      CImageDataStore* rawMap, CImageDataStore* intensityMap, int channel, int timePoint,
                      const TopographyParameters& parameters, double* validFraction, HWND notifyWindow);
  BOOL StartFromHeightMap(CImageDataStore* outputMap, CImageDataStore* heightMap,
                          const TopographyParameters& parameters, HWND notifyWindow);

  // Fills the holes of `source` inside the hull of its measured pixels into
  // `output` (the smaller size of the two); FALSE without memory.
  static BOOL FillHeightMapHoles(CImageDataStore* output, CImageDataStore* source);

  // The result of the last finished run.
  TopographyRunResult GetRunResult() const { return m_result; }

 protected:
  DWORD Run() override;

 private:
  BOOL StartThread();
  TopographyRunResult Compute();
  TopographyRunResult ProduceRawMap();
  TopographyRunResult PostProcess();

  CImageDataStore* m_stack = nullptr;
  CImageDataStore* m_sourceIntensity = nullptr;
  CImageDataStore* m_outputMap = nullptr;
  CImageDataStore* m_rawMap = nullptr;
  CImageDataStore* m_intensityMap = nullptr;
  TopographyParameters m_parameters;
  int m_channel = 0, m_timePoint = 0;
  HWND m_notifyWindow = nullptr;
  double* m_validFraction = nullptr;
  BOOL m_fromHeightMap = FALSE;
  volatile TopographyRunResult m_result = kTopographyRunDone;
};
