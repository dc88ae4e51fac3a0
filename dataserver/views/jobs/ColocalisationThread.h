#pragma once
// CColocalisationThread: colocalisation statistics of two channels of one
// plane (or, for x-z data, of the planes) and time point, on a thread below
// normal priority. Pixel pairs are counted inside each image region and each
// region of the two-channel scatter diagram (or each of three quadrants);
// every (region, record) gets one 128-byte record. A finished run posts
// WM_COMMAND 2605 (lParam 0) to the notify window, a failed one 2605 with
// lParam kRunFailed; a stopped run posts nothing and keeps no result.
//
// Ownership: counted (CWorkerThread); the inputs are copies, the store is
// held with one use. Threads: Calculate, TakeResult and SuggestThresholds on
// the window thread; the run on the job's thread; the result under a mutex.
#include <cstdint>
#include <mutex>
#include <vector>

#include "dataserver/foundation/JobThread.h"

class CImageDataStore;
class CVectorOverlay;

#pragma pack(push, 4)
struct ColocalisationRecord {
  int32_t count = 0;
  int32_t unused = 0;
  double area = 0;
  double countOfThresholded = 0;  // n / h
  double meanA = 0, meanB = 0;
  double deviationA = 0, deviationB = 0;
  double correlation = 0, correlationSquared = 0, overlap = 0;
  double countAsDouble = 0;
  double shareOfA = 0, shareOfB = 0;  // quadrant record 2: nAB / (nAB + nA), nAB / (nAB + nB)
  double sumB = 0, sumA = 0;
  int32_t isQuadrantRecord = 0;
  int32_t quadrantMode = 0;
};
#pragma pack(pop)
static_assert(sizeof(ColocalisationRecord) == 128, "the record layout is 128 bytes");

// A byte mask, rows of `width` bytes; non-zero inside.
struct ColocalisationMask {
  int width = 0, height = 0;
  std::vector<BYTE> bytes;
};

struct ColocalisationResult {
  int regions = 0, records = 0;
  std::vector<ColocalisationRecord> table;  // region x records + record
};

class CColocalisationThread : public CJobThread {
 public:
  static constexpr UINT kResultReady = 2605;
  static constexpr LPARAM kRunFailed = 1;
  static constexpr int kBins = 256;

  CColocalisationThread() = default;
  ~CColocalisationThread() override;

  BOOL Calculate(CImageDataStore* recording, const CVectorOverlay* imageRegions, const CVectorOverlay* scatterRegions,
                 const ColocalisationMask* imageMask, const ColocalisationMask* scatterMask, int pixelThresholdA,
                 int pixelThresholdB, int quadrantThresholdA, int quadrantThresholdB, int channelA, int channelB,
                 int plane, int timePoint, HWND notify);
  // A copy of the last result; FALSE (target emptied) without one.
  BOOL TakeResult(ColocalisationResult* target);

  // Thresholds (0..1) from mean + 2 standard deviations of the raw values
  // inside the region (the mask, else the element, else the whole image).
  static BOOL SuggestThresholds(double* thresholdA, double* thresholdB, CImageDataStore* recording,
                                const CVectorOverlay* regions, const ColocalisationMask* regionMask, int element,
                                int timePoint, int plane, int channelA, int channelB);

 protected:
  DWORD Run() override;

 private:
  enum class Outcome { kDone, kFailed, kStopped };
  Outcome Compute(ColocalisationResult* out);

  CImageDataStore* m_store = nullptr;
  CVectorOverlay* m_imageRegions = nullptr;
  CVectorOverlay* m_scatterRegions = nullptr;
  ColocalisationMask m_imageMask, m_scatterMask;
  bool m_hasImageMask = false, m_hasScatterMask = false;
  int m_thresholdA = 0, m_thresholdB = 0, m_quadrantA = -1, m_quadrantB = -1;
  int m_channelA = 0, m_channelB = 1, m_plane = 0, m_time = 0;
  HWND m_notify = nullptr;

  std::mutex m_resultLock;
  ColocalisationResult m_result;
  bool m_hasResult = false;
};
