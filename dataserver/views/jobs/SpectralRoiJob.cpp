/*
 * Measures channel means inside overlay regions, or extracts component spectra, on a background
 * thread and keeps the results for the view. A start call stops the previous run, stores the
 * inputs, takes a use of the recording and launches the thread; Run then picks the branch by
 * whether m_components is zero. The inputs carry no lock because they are replaced only after the
 * Stop call, while results are built in locals and moved in under m_lock at the end. A run that
 * stops or fails therefore leaves the earlier results for the getters to copy out.
 */
#include "dataserver/views/jobs/SpectralRoiJob.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/calc/spectral/SpectralComponents.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kCalculatingText = 4034;
// Sections of the display (its axis pair).
constexpr DWORD kFramePair = 0, kVerticalPair = 1, kTimeImagePair = 2;

double FullScale(int type) { return type == kImageType8Bit ? 255.0 : type == kImageType12Bit ? 4095.0 : 1.0; }

}  // namespace

CSpectralRoiJob::~CSpectralRoiJob() {
  // The thread reads m_store, so it has to end before the use is dropped.
  Stop(kDefaultStopTimeoutMs);
  Hold(nullptr);
}

void CSpectralRoiJob::Hold(CImageDataStore* store) {
  // The new use is taken before the old one is dropped, so holding the same store again cannot
  // free it in between.
  if (store) store->AddRef();
  if (m_store) m_store->Release();
  m_store = store;
}

BOOL CSpectralRoiJob::StartThread() {
  SetScale(1.0, TRUE);
  if (!CProgressThread::Start()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

BOOL CSpectralRoiJob::StartRegionMeans(CImageDataStore* recording, const CVectorOverlay* overlay,
                                       const CRenderParameters* display, BOOL force, int plane, int time, HWND notify) {
  Stop(kDefaultStopTimeoutMs);
  if (!recording || !overlay || !display) return FALSE;
  const CImageGeometry g = recording->GetGeometry();
  const int kind = recording->GetImageKind();
  const bool vertical = IsVerticalSectionKind(kind);
  const bool timeImage = IsTimeImageSection(kind, static_cast<int>(g.m_nLines), static_cast<int>(g.m_nPlanes),
                                            static_cast<int>(g.m_nTimePoints));
  double aspect = 1.0;
  // Masks in x-z need the ratio of the voxel sizes: 0.1 um in x and 0.5 um in z give 0.2. The test
  // keeps a missing z size from dividing by zero.
  if (vertical && !timeImage && recording->GetVoxelSizeZ() > 1e-10)
    aspect = recording->GetVoxelSizeX() / recording->GetVoxelSizeZ();
  const DWORD rows = timeImage ? g.m_nTimePoints : vertical ? g.m_nPlanes : g.m_nLines;
  const RECT boundary{0, 0, static_cast<LONG>(g.m_nSamples), static_cast<LONG>(rows)};
  // The regions are measured in the section the masks are made for (x-y,
  // x-z or x-t), whatever the panes show meanwhile.
  if (!m_section.CopyFrom(*display)) return FALSE;
  const DWORD pair = timeImage ? kTimeImagePair : vertical ? kVerticalPair : kFramePair;
  m_section.m_displayMode = (m_section.m_displayMode & ~PaintFlag::kAxisPairMask) | pair;
  // From here the run reads the job's own copy, not the caller's object.
  display = &m_section;
  std::vector<JobRegionMask> next;
  std::vector<int> reuse;
  try {
    // Regions are the elements that enclose pixels; a cross hair is a
    // component point whatever its spot covers.
    for (int e = 0; e < overlay->GetElementCount(); ++e) {
      if (overlay->GetElementType(e) == kOverlayCrossHair) continue;
      JobRegionMask region = MakeRegionMask(*overlay, e, boundary, aspect);
      if (!region.bits.empty()) next.push_back(std::move(region));
    }
    // Reuse looks only at plane, time and mask, so after any other change, such as another
    // recording, the caller has to pass force. Masks are compared by index: with A, B, C measured
    // and A deleted, B meets A and C meets B, so both are measured again.
    const bool sameSpot = !force && time >= 0 && plane == m_meansPlane && time == m_meansTime;
    for (size_t r = 0; r < next.size(); ++r)
      reuse.push_back(sameSpot && r < m_meansRegions.size() && next[r].SameAs(m_meansRegions[r]) ? 1 : 0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The lists are built in locals first, so running out of memory above leaves the old regions in
  // place.
  m_regions = std::move(next);
  m_reuse = std::move(reuse);
  m_plane = plane, m_time = time, m_display = display, m_force = force, m_notify = notify;
  m_components = 0;
  Hold(recording);
  return StartThread();
}

BOOL CSpectralRoiJob::StartComponentExtraction(CImageDataStore* recording, HWND notify, int components) {
  Stop(kDefaultStopTimeoutMs);
  if (!recording || components <= 0) return FALSE;
  m_notify = notify;
  m_components = components;
  Hold(recording);
  return StartThread();
}

DWORD CSpectralRoiJob::Run() {
  CSafeString text;
  text.LoadString(kCalculatingText);
  SetText(text);
  bool done = false;
  try {
    done = m_components ? RunComponents() : RunRegions();
  } catch (const std::bad_alloc&) {
    done = false;
  }
  // Finished is set before posting, so a window that handles the message already sees the job as
  // finished.
  SetFinished(true);
  if (done && m_notify && ::IsWindow(m_notify))
    ::PostMessage(m_notify, WM_COMMAND, m_components ? kComponentsReady : kRegionsReady, 0);
  return done ? 1 : 0;
}

bool CSpectralRoiJob::RunRegions() {
  if (!m_store || !m_display) return false;
  const CImageGeometry g = m_store->GetGeometry();
  const int channels = static_cast<int>(g.m_nChannels), regions = static_cast<int>(m_regions.size());
  if (!regions || !channels) return false;
  const int plane = std::min(m_plane, static_cast<int>(g.m_nPlanes) - 1);
  auto mean = [&](int r, int c, int t) {
    double area = 0, value = 0;
    CalcRegionMean(m_display, m_store, c, t, plane, plane, reinterpret_cast<const BYTE*>(m_regions[r].bits.data()),
                   m_regions[r].bounds, &area, &value, TRUE);
    return value;
  };
  if (m_time >= 0) {
    std::vector<std::vector<double>> previous;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      previous = m_means;
    }
    int toCompute = 0;
    for (int r = 0; r < regions; ++r) toCompute += !(m_reuse[r] && r < static_cast<int>(previous.size()));
    // Progress counts channels of the regions still to measure: 4 channels and 2 regions give 1/8
    // a step. With none left the division is skipped.
    if (toCompute) SetScale(1.0 / (static_cast<double>(channels) * toCompute), TRUE);
    std::vector<std::vector<double>> means(static_cast<size_t>(regions));
    for (int r = 0; r < regions; ++r) {
      if (m_reuse[r] && r < static_cast<int>(previous.size())) {
        means[r] = previous[r];
        continue;
      }
      means[r].resize(static_cast<size_t>(channels));
      for (int c = 0; c < channels; ++c) {
        if (WaitForStopRequest(0)) return false;
        means[r][c] = mean(r, c, m_time);
        AddProgress(1.0);
      }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_means = std::move(means);
    m_measured = toCompute;
    // Kept with the means they belong to, for the next start to compare. The plane is stored as
    // requested, before the limit to the last plane, so the same request matches again.
    m_meansRegions = m_regions;
    m_meansPlane = m_plane, m_meansTime = m_time;
    return true;
  }
  const int times = static_cast<int>(g.m_nTimePoints);
  SetScale(1.0 / (static_cast<double>(times) * channels * regions), TRUE);
  std::vector<std::vector<std::vector<double>>> series(
      static_cast<size_t>(regions), std::vector<std::vector<double>>(static_cast<size_t>(times), std::vector<double>(channels)));
  for (int r = 0; r < regions; ++r)
    for (int t = 0; t < times; ++t)
      for (int c = 0; c < channels; ++c) {
        if (WaitForStopRequest(0)) return false;
        // Series are stored as fractions of full scale, unlike the single-time means: 51 in an
        // 8-bit channel becomes 0.2.
        series[r][t][c] = mean(r, c, t) / FullScale(g.GetChannelDataType(c));
        AddProgress(1.0);
      }
  std::lock_guard<std::mutex> guard(m_lock);
  m_series = std::move(series);
  return true;
}

namespace {

// Called back during FindComponentVertices; adds one progress step and returns false once a stop
// is requested.
bool ComponentLineDone(void* context) {
  auto* job = static_cast<CSpectralRoiJob*>(context);
  job->AddProgress(1.0);
  return !job->WaitForStopRequest(0);
}

}  // namespace

bool CSpectralRoiJob::RunComponents() {
  CImageDataStore* store = m_store;
  if (!store || !store->HasData()) return false;
  const CImageGeometry g = store->GetGeometry();
  const int n = m_components;
  // The channels shown in a colour.
  std::vector<int> used;
  CChannelColorTable* colours = nullptr;
  store->GetChannelColorTable(&colours);
  for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c)
    if (!colours || colours->GetChannelColor(c) != 0) used.push_back(c);
  if (colours) colours->DropUse();
  const int C = static_cast<int>(used.size());
  if (C < n || n <= 0) return false;
  const int samples = static_cast<int>(g.m_nSamples), lines = static_cast<int>(g.m_nLines);
  const int planes = static_cast<int>(g.m_nPlanes), times = static_cast<int>(g.m_nTimePoints);
  SetScale(1.0 / (2.0 * times * planes * lines), TRUE);
  ComponentVertices found;
  if (FindComponentVertices(store, used, n, ComponentLineDone, this, found) != 1) return false;

  // The view's own scaling: full scale at the largest value, never above the vertex's own size.
  const double full = g.GetChannelDataType(0) == kImageType8Bit ? 255.0 : 4095.0;
  std::vector<std::vector<double>> spectra(static_cast<size_t>(n), std::vector<double>(g.m_nChannels, 0.0));
  std::vector<std::array<int, 4>> positions(static_cast<size_t>(n), std::array<int, 4>{0, 0, 0, 0});
  for (int j = 0; j < n; ++j) {
    // Takes vertex j from component space back to the used channels: the sum of the rows of E
    // weighted by its coordinates.
    std::vector<double> s(static_cast<size_t>(C), 0.0);
    for (int i = 0; i < C; ++i)
      for (int k = 0; k < n; ++k) s[i] += found.vertices[static_cast<size_t>(j) * n + k] * found.E.Row(k)[i];
    double largest = *std::max_element(s.begin(), s.end());
    if (largest < 1.0) largest = 1.0;
    // With 8-bit data, 20, 50, -5 become 102, 255, 0. A largest value below 1 counts as 1, so 0.5
    // becomes 127.5, not 255. Channels left out of used stay 0.
    for (int i = 0; i < C; ++i) spectra[j][used[i]] = s[i] >= 0 ? full * s[i] / largest : 0;
    const long long pixel = found.pixels[static_cast<size_t>(j)];
    if (pixel >= 0) {
      const long long x = pixel % samples, rest = pixel / samples;
      positions[j] = {static_cast<int>(x), static_cast<int>(rest % lines), static_cast<int>(rest / lines % planes),
                      static_cast<int>(rest / lines / planes)};
    }
  }
  // Spectra and positions change under one lock, so an index valid in one is valid in the other.
  std::lock_guard<std::mutex> guard(m_lock);
  m_spectra = std::move(spectra);
  m_positions = std::move(positions);
  return true;
}

// On FALSE, out is left untouched; on success the caller has a copy that a later run cannot
// change.
BOOL CSpectralRoiJob::GetRegionMeans(std::vector<double>* out, int region) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!out || region < 0 || region >= static_cast<int>(m_means.size())) return FALSE;
  *out = m_means[region];
  return TRUE;
}

BOOL CSpectralRoiJob::GetRegionTimeSeries(std::vector<std::vector<double>>* out, int region) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!out || region < 0 || region >= static_cast<int>(m_series.size())) return FALSE;
  *out = m_series[region];
  return TRUE;
}

int CSpectralRoiJob::GetComponentCount() {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_spectra.size());
}

BOOL CSpectralRoiJob::GetComponentSpectrum(std::vector<double>* out, int component) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!out || component < 0 || component >= static_cast<int>(m_spectra.size())) return FALSE;
  *out = m_spectra[component];
  return TRUE;
}

// Null pointers are skipped, so a caller can ask for single coordinates. A component without a
// pixel reports 0 for all four.
BOOL CSpectralRoiJob::GetComponentPosition(int* sample, int* line, int* plane, int* time, int component) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (component < 0 || component >= static_cast<int>(m_positions.size())) return FALSE;
  const std::array<int, 4>& at = m_positions[component];
  if (sample) *sample = at[0];
  if (line) *line = at[1];
  if (plane) *plane = at[2];
  if (time) *time = at[3];
  return TRUE;
}

int CSpectralRoiJob::GetMeasuredRegionCount() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_measured;
}
