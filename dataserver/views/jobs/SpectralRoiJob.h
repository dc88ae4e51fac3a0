#pragma once
// CSpectralRoiJob: the spectral region view's background work. A region
// run measures the mean of every channel inside every region of the overlay
// (every element that encloses pixels, cross hairs left out)
// at one plane and time (reusing regions that did not change) or at every
// time point, in the recording's own section (x-y; x-z for the kinds built
// from one line per plane; x-t for line scans), with the display's
// parameters as they were at the start; a component run extracts N component spectra of a lambda
// stack (principal components, then the largest simplex of pixels) with the
// pixels they came from. Posts WM_COMMAND 2605 (regions) or 2614
// (components) to the notify window when done; a stopped run keeps the
// previous results and posts nothing.
//
// Ownership: counted (CWorkerThread); the store is held with one use during
// a run. Threads: starts and getters on the view's thread, runs on the job's
// thread; results under m_lock.
#include <array>
#include <mutex>
#include <vector>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/foundation/JobThread.h"
#include "dataserver/views/jobs/RegionMask.h"

class CImageDataStore;
class CVectorOverlay;

class CSpectralRoiJob : public CJobThread {
 public:
  static constexpr UINT kRegionsReady = 2605;
  static constexpr UINT kComponentsReady = 2614;

  CSpectralRoiJob() = default;
  ~CSpectralRoiJob() override;

  // time -1: every time point. The display parameters must outlive the run.
  BOOL StartRegionMeans(CImageDataStore* recording, const CVectorOverlay* overlay, const CRenderParameters* display,
                        BOOL force, int plane, int time, HWND notify);
  BOOL StartComponentExtraction(CImageDataStore* recording, HWND notify, int components);
  // Whether the pending or last run extracts components (IsCreated keeps
  // its thread meaning, so a running region run is always stopped).
  BOOL IsComponentRun() const { return m_components != 0; }

  BOOL GetRegionMeans(std::vector<double>* out, int region);
  BOOL GetRegionTimeSeries(std::vector<std::vector<double>>* out, int region);
  int GetComponentCount();
  BOOL GetComponentSpectrum(std::vector<double>* out, int component);
  BOOL GetComponentPosition(int* sample, int* line, int* plane, int* time, int component);
  // Regions the last single-time run measured (the others it reused).
  int GetMeasuredRegionCount();

 protected:
  DWORD Run() override;

 private:
  BOOL StartThread();
  bool RunRegions();
  bool RunComponents();
  void Hold(CImageDataStore* store);

  std::vector<JobRegionMask> m_regions;
  // What the single-time means in hand were made from (a stopped run leaves
  // older means behind).
  std::vector<JobRegionMask> m_meansRegions;
  int m_meansPlane = -1, m_meansTime = -1;
  std::vector<int> m_reuse;
  int m_plane = 0, m_time = 0, m_components = 0;
  HWND m_notify = nullptr;
  CImageDataStore* m_store = nullptr;
  const CRenderParameters* m_display = nullptr;
  // The display's parameters at the start, turned to the masks' section.
  CDisplayParameters m_section;
  BOOL m_force = TRUE;

  std::mutex m_lock;
  std::vector<std::vector<double>> m_means;
  std::vector<std::vector<std::vector<double>>> m_series;
  std::vector<std::vector<double>> m_spectra;
  std::vector<std::array<int, 4>> m_positions;
  int m_measured = 0;
};
