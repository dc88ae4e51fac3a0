/*
 * Computes a height map from an image stack, or refilters an existing one, on a background thread.
 * The two start methods end the previous run, check and size the maps, store the job in the
 * members and start the thread. Run then calls Compute, which fills the raw map when a stack was
 * given and, if there is an output map, has PostProcess fill holes, filter and shift into it. The
 * maps are shared with the caller by pointer, so they must outlive the run. Stop requests are
 * polled between the stages and end in the same cleanup as failures.
 */
#include "dataserver/topography/compute/TopographyWorker.h"

#include <algorithm>
#include <cmath>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/calc/RecordingOptics.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/EngineServices.h"
#include "dataserver/topography/compute/FormRemoval.h"
#include "dataserver/topography/compute/HeightMapFftFilter.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WindowMessages.h"

namespace {
constexpr int kGaussSizes[] = {3, 5, 7, 9, 11, 15, 25, 35, 45};
constexpr DWORD kStopWaitMs = 5000;

// Only a probe: the lock is released at once, so it doesn't protect the later steps.
bool IsLockable(CImageDataStore* store) {
  const CImageGeometry* geometry = nullptr;
  if (!store || !store->LockData(&geometry)) return false;
  store->UnlockData();
  return true;
}

void ClearMap(CImageDataStore* map) {
  if (map && map->HasData()) map->ClearPlane(0, 0, 0);
}

}  // namespace

// The optical section of the stack's channel in planes: a peak search goes
// on over a dip no deeper than the optics can resolve. 0 when the recording
// does not give the optics.
int AxialWindowPlanes(CImageDataStore* stack, int channel) {
  // The quotient is truncated: a section of 1.0 µm with planes 0.3 µm apart gives 3. A section
  // thinner than one plane step gives 0, the same as unknown optics.
  CChannelOptics optics;
  const double dz = stack ? stack->GetVoxelSizeZ() : 0;
  if (dz <= 1e-10 || !ComputeChannelOptics(stack, channel, &optics) || optics.opticalSection <= 0) return 0;
  return static_cast<int>(optics.opticalSection / dz);
}

// Non-finite numbers in the settings would turn every level into a hole.
static bool AreUsable(const TopographyParameters& p) {
  // The cut-off is checked only when the FFT filter is chosen, so an unusable value left there
  // doesn't block the other filters.
  return std::isfinite(p.thresholdLow) && std::isfinite(p.thresholdHigh) && std::isfinite(p.shiftCurvature) &&
         (p.filter != kTopographyFilterFft || std::isfinite(p.fftCutOff));
}

int GaussKernelSize(LONG index) { return index >= 0 && index <= 8 ? kGaussSizes[index] : 7; }
// Indices 0 to 2 (sizes 3, 5, 7) use the lowpass and 3 to 8 (9 to 45) the box mean. An index out
// of range behaves like index 2.
int GaussOperationCode(LONG index) { return index >= 3 && index <= 8 ? CFilterParameters::kBoxMean : CFilterParameters::kLowpass; }

BOOL CTopographyWorker::StartThread() {
  if (!Start()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

BOOL CTopographyWorker::StartFromStack(CImageDataStore* stack, CImageDataStore* sourceIntensity,
                                       CImageDataStore* outputMap, CImageDataStore* rawMap,
                                       CImageDataStore* intensityMap, int channel, int timePoint,
                                       const TopographyParameters& parameters, double* validFraction,
                                       HWND notifyWindow) {
  Stop(kStopWaitMs);
  // The source intensity and the output map are optional; without an output map the run ends with
  // the raw map.
  if (!stack || !rawMap || !intensityMap || !AreUsable(parameters)) return FALSE;
  // each map is written whole: none may be the stack or another map
  CImageDataStore* const maps[] = {stack, sourceIntensity, outputMap, rawMap, intensityMap};
  // Null entries are skipped, so two absent optional maps don't count as the same store.
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (maps[i] && maps[i] == maps[j]) return FALSE;
  int lines = 0, samples = 0;
  GetMapSize(stack, lines, samples);
  if (lines < 1 || samples < 1) return FALSE;
  if (outputMap && (!AllocateMap(outputMap, lines, samples, kImageType12Bit) || !outputMap->ClearPlane(0, 0, 0)))
    return FALSE;
  if (!AllocateMap(rawMap, lines, samples, kImageType12Bit)) return FALSE;
  if (!AllocateMap(intensityMap, lines, samples, kImageType8Bit) || !intensityMap->ClearPlane(0, 0, 0)) return FALSE;
  m_stack = stack, m_sourceIntensity = sourceIntensity, m_outputMap = outputMap, m_rawMap = rawMap;
  m_intensityMap = intensityMap, m_channel = channel, m_timePoint = timePoint, m_parameters = parameters;
  // The pointer is kept and written from the worker thread, so its target must stay valid until
  // the run has ended.
  m_validFraction = validFraction, m_notifyWindow = notifyWindow, m_fromHeightMap = FALSE;
  return StartThread();
}

BOOL CTopographyWorker::StartFromHeightMap(CImageDataStore* outputMap, CImageDataStore* heightMap,
                                           const TopographyParameters& parameters, HWND notifyWindow) {
  Stop(kStopWaitMs);
  if (!outputMap || !heightMap || outputMap == heightMap || !AreUsable(parameters)) return FALSE;
  int lines = 0, samples = 0;
  GetMapSize(heightMap, lines, samples);
  if (lines < 1 || samples < 1 || !AllocateMap(outputMap, lines, samples, kImageType12Bit)) return FALSE;
  // The height map takes the raw map's place as input. The other pointers are reset so that
  // nothing from an earlier stack run is used.
  m_outputMap = outputMap, m_rawMap = heightMap, m_stack = m_sourceIntensity = m_intensityMap = nullptr;
  m_validFraction = nullptr, m_channel = m_timePoint = 0, m_parameters = parameters;
  m_notifyWindow = notifyWindow, m_fromHeightMap = TRUE;
  return StartThread();
}

TopographyRunResult CTopographyWorker::ProduceRawMap() {
  if (!IsLockable(m_rawMap)) return kTopographyNoMaps;
  m_rawMap->SetDataKind(kHeightMapKind);
  CImageDataStore* stack = m_stack;
  if (!stack) return kTopographyNoHeightMap;
  double dx, dy, dz;
  stack->GetVoxelSize(dx, dy, dz);
  if (stack->GetDataKind() == kHeightMapKind) {  // take the height map over
    const double z = dz < 1e-20 ? 1.0 : dz;
    double scale = stack->GetIntensityFactor(0);
    const double divisor = scale < 1e-20 ? 1.0 : scale;
    // Step of one plane in 1/65536 levels: 1e-7 m per plane and a full scale of 1e-5 m give 40.95
    // levels, stored as 2683699. The fallbacks of 1.0 serve only this quotient; the factor and
    // voxel size are passed on unchanged.
    m_rawMap->SetPlaneStep(static_cast<LONG>(std::lround(z * (4095.0 * 65536.0) / divisor)));
    m_rawMap->SetIntensityFactor(0, scale);
    if (!CopyMapData(m_rawMap, stack)) return kTopographyNoHeightMap;
    m_rawMap->SetVoxelSize(dx, dy, dz);
    // Without a source of the intensity kind the intensity map stays as cleared at the start.
    if (m_sourceIntensity && m_intensityMap && m_sourceIntensity->GetDataKind() == kIntensityMapKind) {
      if (!CopyMapData(m_intensityMap, m_sourceIntensity)) return kTopographyNoHeightMap;
      double ix, iy, iz;
      m_sourceIntensity->GetVoxelSize(ix, iy, iz);
      m_intensityMap->SetVoxelSize(ix, iy, iz);
    }
    return kTopographyRunDone;
  }
  int lines = 0, samples = 0;
  GetMapSize(stack, lines, samples);
  // Summed over all pixels this gives 0.5, against 1.0 for a run from a height map. The product is
  // formed in double so that large maps don't overflow int.
  SetScale(0.5 / (double(samples) * lines), TRUE);
  const CImageGeometry g = stack->GetGeometry();
  // At least two planes are needed because planes - 1 is a divisor below.
  if (!m_intensityMap || m_channel < 0 || m_channel >= static_cast<int>(g.m_nChannels) || m_timePoint < 0 ||
      m_timePoint >= static_cast<int>(g.m_nTimePoints) || g.m_nPlanes < 2)
    return kTopographyNoHeightMap;
  const int planes = static_cast<int>(g.m_nPlanes);
  m_intensityMap->SetDataKind(kIntensityMapKind);
  m_intensityMap->SetVoxelSize(dx, dy, dz);
  m_rawMap->SetVoxelSize(dx, dy, dz);
  // The last plane lies 4094 levels above the first: 11 planes give 409.4 levels per plane. The
  // factor below is stretched by 4095/4094 to match, so with 1e-7 m per plane level 4094 still
  // means 1e-6 m.
  m_rawMap->SetPlaneStep((4094 * 65536) / (planes - 1));
  m_rawMap->SetIntensityFactor(0, (planes - 1) * (dz < 1e-20 ? 1.0 : dz) * 4095.0 / 4094.0);
  // The default of 255 becomes 1 here. Clamping wouldn't catch a NaN; AreUsable has refused it
  // before the start.
  const double high = std::clamp(m_parameters.thresholdHigh, 0.0, 1.0);
  const double low = std::clamp(m_parameters.thresholdLow, 0.0, 1.0);
  // If several flags are set, the first in this order wins; with none set the maximum is used.
  const int mode = m_parameters.modeCenter         ? eHeightModeCenter
                   : m_parameters.modeFirst        ? eHeightModeFirst
                   : m_parameters.modeLast         ? eHeightModeLast
                   : m_parameters.modeFirstMaximum ? eHeightModeFirstMaximum
                   : m_parameters.modeLastMaximum  ? eHeightModeLastMaximum
                                                   : eHeightModeMaximum;
  const int result = ComputeHeightMap(mode, m_rawMap, m_intensityMap, stack, m_timePoint, m_channel, high, low,
                                      AxialWindowPlanes(stack, m_channel), m_validFraction, this);
  if (result == -1) return kTopographyStopped;
  return result == 1 ? kTopographyRunDone : kTopographyNoHeightMap;
}

TopographyRunResult CTopographyWorker::PostProcess() {
  if (!IsLockable(m_outputMap) || !IsLockable(m_rawMap)) return kTopographyNoMaps;
  m_outputMap->SetDataKind(kHeightMapKind);
  CopyMapCalibration(m_outputMap, m_rawMap);

  const LONG filter = m_parameters.filter;
  CFilterParameters request;
  request.m_sourceChannel = 0;
  request.m_xz = 0;
  if (filter == kTopographyFilterGauss) {
    request.m_mode = GaussOperationCode(m_parameters.gaussSizeIndex);
    request.m_sizeX = request.m_sizeY = GaussKernelSize(m_parameters.gaussSizeIndex);
    request.m_meanWidth = request.m_meanHeight = request.m_sizeX;
  } else if (filter == kTopographyFilterMedian) {
    request.m_mode = CFilterParameters::kMedian;
    request.m_sizeX = request.m_sizeY = 3;
  }
  // Hole filling writes to the output map, and a following filter then works from that map in
  // place, leaving the raw map untouched. With filling but no filter the output is already
  // complete, so the plain copy is skipped.
  CImageDataStore* filterInput = m_rawMap;
  if (m_parameters.fillHoles) {
    if (!FillHeightMapHoles(m_outputMap, m_rawMap)) return kTopographyHoleFillFailed;
    filterInput = m_outputMap;
  }
  if (WaitForStopRequest(0)) return kTopographyStopped;
  if (filter == kTopographyFilterFft) {
    const double dx = m_rawMap->GetVoxelSizeX();
    // The cut-off wavelength is converted from metres to pixels: 5e-6 m at 1e-7 m per pixel gives
    // 50.
    if (!FilterHeightMapFft(m_outputMap, filterInput, m_parameters.fftButterworth, m_parameters.fftHighpass,
                            m_parameters.fftCutOff / dx, m_parameters.fftDegree))
      return kTopographyFilterFailed;
  } else if (filter == kTopographyFilterGauss || filter == kTopographyFilterMedian) {
    const int result = FilterKernel(&request, this, 0, m_outputMap, filterInput);
    if (result == -1) return kTopographyStopped;
    if (result != 1) return kTopographyFilterFailed;
  } else if (!m_parameters.fillHoles && !CopyMapData(m_outputMap, m_rawMap)) {
    return kTopographyFilterFailed;
  }
  if (WaitForStopRequest(0)) return kTopographyStopped;
  // The curvature is removed last, so the filters see the map before the shift.
  if (!ApplySphereShift(m_outputMap, m_parameters.shiftCurvature)) return kTopographyShiftFailed;
  return kTopographyRunDone;
}

TopographyRunResult CTopographyWorker::Compute() {
  if (!m_rawMap) return kTopographyNoMaps;
  if (!m_fromHeightMap) {
    const TopographyRunResult produced = ProduceRawMap();
    if (produced != kTopographyRunDone) return produced;
  } else {
    // The raw map is the caller's finished input here, so only the scale has to be set.
    int lines = 0, samples = 0;
    GetMapSize(m_rawMap, lines, samples);
    SetScale(1.0 / (double(samples) * lines), TRUE);
  }
  if (WaitForStopRequest(0)) return kTopographyStopped;
  return m_outputMap ? PostProcess() : kTopographyRunDone;
}

DWORD CTopographyWorker::Run() {
  const TopographyRunResult result = Compute();
  // A stopped or failed run leaves cleared maps rather than partial ones. A height map given as
  // input is spared, since it belongs to the caller.
  if (result != kTopographyRunDone) {
    ClearMap(m_outputMap);
    if (!m_fromHeightMap) ClearMap(m_rawMap), ClearMap(m_intensityMap);
    if (m_validFraction && !m_fromHeightMap) *m_validFraction = 0;
  }
  // The result is stored before the finished flag, so code that sees the flag finds the result in
  // place. The message is posted last, with the result in the high word of wParam, and the thread
  // doesn't wait for the window to handle it.
  m_result = result;
  SetFinished(true);
  if (m_notifyWindow && IsWindow(m_notifyWindow))
    PostMessageA(m_notifyWindow, WM_COMMAND, MAKEWPARAM(kTopographyRunEnded, result), 0);
  return 1;
}
