/*
 * Plays a raw-data file through a correlator and stores what comes out as new data sets, one per
 * correlation module. SetUp has to succeed first: it holds the correlator and the sizes by which
 * Recorrelate allocates its buffers. Recorrelate reads the file while sets are prepared on a
 * second thread, then adds all sets with their parameters, then fills them in module order, since
 * the cross-correlation reuses the cut marks of the two channels. RecorrelateRawFile adds to the
 * document's container, ReloadRawFile puts a fresh one in its place, and both end by queuing fits.
 */
#include "fcs/display/evaluation/FcsRawRecorrelation.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/IntervalList.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/evaluation/FcsFitJob.h"
#include "fcs/display/evaluation/FcsPreparedDataSets.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsRawDataFormat.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/SystemTime.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/OleDate.h"
#include "platform/atl/CComPtr.h"

namespace {

// The two values a trace mark can have. They are assigned and never computed, so MarkCuts can
// compare them with ==.
constexpr double kUsed = -1e150, kCut = 1e150;
constexpr DWORD kBlockBytes = 65536;

// The container at the end of a chain of forwarding links.
CFcsData* ContainerOf(IFcsData& data) {
  // The depth limit ends the walk after 16 links, even if the chain loops; the caller then gets
  // null and works without prepared sets.
  IFcsData* link = &data;
  for (int depth = 0; link && depth < 16; ++depth, link = link->GetNext()) {
    if (auto* container = dynamic_cast<CFcsData*>(link)) return container;
  }
  return nullptr;
}

}  // namespace

CFcsRawRecorrelation::CFcsRawRecorrelation() = default;

CFcsRawRecorrelation::~CFcsRawRecorrelation() { Release(); }

// Drops the one reference held, whether SetUp created the correlator or added a reference to the
// caller's. The null pointer left behind makes Recorrelate refuse until SetUp succeeds again, and
// lets this be called repeatedly.
void CFcsRawRecorrelation::Release() {
  if (m_correlator) m_correlator->Release();
  m_correlator = nullptr;
  m_modules = 0;
}

BOOL CFcsRawRecorrelation::SetUp(const FcsRawDataOptions& options, CFcsMeasureParameters& current,
                                 IDEZArezadirid* correlator) {
  Release();
  if (!options.channel1 && !options.channel2) return FALSE;
  m_integrationTime = options.integrationTime;
  // The options are written back into the caller's parameters as well as kept in members, from
  // which Recorrelate fills the parameters of each new set. A dustFilter of 0 selects the
  // automatic cut, 1 the user's sections, and any other value neither.
  current.AutoCut = options.dustFilter == 0;
  current.AutoCutThresholdHighIntensity = options.thresholdHigh;
  current.AutoCutThresholdLowIntensity = options.thresholdLow;
  current.FitAverageType = options.averageType;
  m_autoCut = current.AutoCut;
  m_thresholdHigh = options.thresholdHigh;
  m_thresholdLow = options.thresholdLow;
  double sections[20];
  std::copy(options.cutSections, options.cutSections + 20, sections);
  int values = 20;
  if (options.dustFilter == 1) NormalizeIntervals(sections, values);
  m_traceSize = current.SizeCountRate;
  m_histogramSize = current.SizeCrHistogram;
  m_densitySize = current.SizePdHistogram;
  // The trace needs at least one point, but either histogram may have size 0; Recorrelate then
  // still allocates one element for it. Negative sizes must stop here because they become vector
  // lengths there.
  if (m_traceSize < 1 || m_histogramSize < 0 || m_densitySize < 0) return FALSE;
  if (correlator) {
    correlator->AddRef();
    m_correlator = correlator;
  } else if (FAILED(CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER, IID_IDEZArezadirid,
                                     reinterpret_cast<void**>(&m_correlator))) ||
             !m_correlator) {
    m_correlator = nullptr;
    return FALSE;
  }
  const bool both = options.channel1 && options.channel2;
  m_modules = both ? 3 : 1;
  m_firstChannel = options.channel1 ? 1 : 2;
  if (FAILED(m_correlator->SetNumberOfCorrelationModules(m_modules))) return Release(), FALSE;
  // Rows are modules, columns the channels A and B, with 0 for no second channel. With both
  // channels on, the modules are 1, 2 and 1 with 2. With only channel 2 on, m_firstChannel is 2
  // and the single module uses row {2, 0}.
  const ULONG channels[3][2] = {{ULONG(m_firstChannel), 0}, {2, 0}, {1, 2}};
  for (int k = 0; k < m_modules; ++k) {
    CComPtr<ICorrModule> module;
    const bool cross = k == 2;
    if (FAILED(m_correlator->GetCorrelationModule(k, &module)) || !module ||
        FAILED(module->Init(cross ? 1 : 0, channels[k][0], channels[k][1], 1.6e-6f, 25, 1e-4f)) ||
        FAILED(module->SetHardwareConfiguration(2e7f, 0, 8, 8))) {
      return Release(), FALSE;
    }
    // The first failure skips the remaining calls and is tested once at the end. The sizes set
    // here must equal the lengths of the vectors in Recorrelate, because the correlator writes
    // into those through bare pointers. Side B is sized for the cross module alone, the only one
    // whose B buffers are read.
    HRESULT hr = module->SetCountRateBufferSizeA(ULONG(m_traceSize));
    if (SUCCEEDED(hr)) hr = module->SetHistogramBufferSizeA(ULONG(m_histogramSize));
    if (SUCCEEDED(hr)) hr = module->SetDensityHistogramSizeA(ULONG(m_densitySize));
    if (SUCCEEDED(hr) && cross) hr = module->SetCountRateBufferSizeB(ULONG(m_traceSize));
    if (SUCCEEDED(hr) && cross) hr = module->SetHistogramBufferSizeB(ULONG(m_histogramSize));
    if (SUCCEEDED(hr) && cross) hr = module->SetDensityHistogramSizeB(ULONG(m_densitySize));
    if (SUCCEEDED(hr)) hr = module->SetDensityHistogramIntegrationTime(float(m_integrationTime));
    if (SUCCEEDED(hr)) hr = module->SetAutoCut(options.dustFilter == 0);
    if (SUCCEEDED(hr)) {
      hr = module->SetAutoCutCutThreshold(ULONG(current.AutoCutThresholdFactorLeftHighIntensity),
                                          ULONG(current.AutoCutThresholdFactorRightHighIntensity),
                                          ULONG(current.AutoCutThresholdFactorLeftLowIntensity),
                                          ULONG(current.AutoCutThresholdFactorRightLowIntensity));
    }
    if (SUCCEEDED(hr)) hr = module->SetUserCut(options.dustFilter == 1);
    if (SUCCEEDED(hr) && options.dustFilter == 1) hr = module->SetUserCutData(sections, ULONG(values));
    if (FAILED(hr)) return Release(), FALSE;
  }
  return TRUE;
}

// Marks each trace point as used or cut from start/end pairs; an odd last value is ignored. A
// section also takes in the neighbours of the points it covers: with times 0 to 5 and the section
// 2 to 3, points 1 to 4 are cut. A section between two points, such as 2.2 to 2.8, cuts only point
// 2, and one starting after the last point cuts nothing.
void CFcsRawRecorrelation::MarkCuts(const double* times, int n, const double* sections, int values, double* marks) {
  std::fill(marks, marks + n, kUsed);
  for (int s = 0; s + 1 < values; s += 2) {
    const double start = sections[s], end = sections[s + 1];
    int p = 0;
    while (p < n && times[p] < start) ++p;
    if (p >= n) continue;
    marks[p > 0 ? p - 1 : p] = kCut;
    for (; p < n && times[p] <= end; ++p) {
      marks[p] = kCut;
      if (p + 1 < n) marks[p + 1] = kCut;
    }
  }
  // The first and last points are kept as used and the cut moves one point inwards: with times 0
  // to 5, the section 0 to 1 first marks points 0 to 2 and ends as points 1 and 2.
  if (n >= 2) {
    if (marks[0] == kCut) {
      marks[0] = kUsed;
      marks[1] = kCut;
    }
    if (marks[n - 1] == kCut) {
      marks[n - 1] = kUsed;
      marks[n - 2] = kCut;
    }
  }
}

// Nothing is added to data until the whole file has been correlated, so a failure up to there
// leaves made empty. After that, a failure leaves the sets added so far in data and lists them in
// made; the caller decides what becomes of them.
BOOL CFcsRawRecorrelation::Recorrelate(IFcsData& data, const char* path, std::vector<int>& made) {
  made.clear();
  if (!m_correlator || !path) return FALSE;
  std::vector<double> times(m_traceSize), rates(m_traceSize), marks(m_traceSize), marksB(m_traceSize);
  std::vector<double> histogramX(std::max(m_histogramSize, 1)), histogramY(histogramX.size());
  std::vector<double> densityX(std::max(m_densitySize, 1)), densityY(densityX.size());
  std::vector<BYTE> block(kBlockBytes);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  // Its destructor joins the thread, so every early return below waits until nothing uses the
  // container any more.
  CFcsPreparedDataSets prepared;
  if (const CFcsData* container = ContainerOf(data)) {
    std::vector<CFcsPreparedDataSets::Shape> shapes;
    for (int k = 0; k < m_modules; ++k) {
      CComPtr<ICorrModule> module;
      ULONG length = 0;
      if (FAILED(m_correlator->GetCorrelationModule(k, &module)) || !module ||
          FAILED(module->GetCorrelBufferSize(&length))) {
        // The shapes collected so far are still prepared; modules without one get their set from
        // AddDataSet later.
        break;
      }
      shapes.push_back({k < 2 ? 1 : 2, int(length), m_traceSize, m_histogramSize, m_densitySize});
    }
    prepared.Start(*container, std::move(shapes));
  }
  // The correlator is started only once the identification at the head of the file has been
  // skipped.
  bool read = SetFilePointer(file, LONG(kFcsRawDataIdentificationBytes), nullptr, FILE_BEGIN) !=
                  INVALID_SET_FILE_POINTER &&
              SUCCEEDED(m_correlator->MeasurementStart());
  // A block that cannot be read ends the file as a refused one does.
  for (DWORD got = 0; read;) {
    // A successful read of 0 bytes is the end of the file. 150000 bytes of data arrive as 65536,
    // 65536 and 18928, then 0.
    if (!ReadFile(file, block.data(), kBlockBytes, &got, nullptr)) read = false;
    else if (got == 0) break;
    else read = SUCCEEDED(m_correlator->Append2RawData(block.data(), INT(got)));
  }
  CloseHandle(file);
  if (!read || FAILED(m_correlator->MeasurementOver())) return FALSE;

  int modules = 0;
  for (; modules < 3; ++modules) {
    CComPtr<ICorrModule> module;
    if (FAILED(m_correlator->GetCorrelationModule(modules, &module)) || !module) break;
  }
  const double now = LocalDateNow();
  // Sets made ahead are sized already; a set the re-correlation does not
  // reach is left unsized, as it would be without them.
  CFcsData* const container = prepared.Finish() == ContainerOf(data) ? ContainerOf(data) : nullptr;
  // Runs parallel to made: the correlation size a prepared set was given, or -1 for a set still
  // without arrays.
  std::vector<int> presized;
  int reached = -1;
  // Every exit from here on goes through this, so that all sets added get their closing flag, also
  // after a failure.
  auto finish = [&](BOOL result) {
    for (size_t l = 0; l < made.size(); ++l) {
      if (static_cast<int>(l) > reached && presized[l] >= 0) data.SetArraySizes(made[l], 0, 0, 0, 0);
    }
    for (int set : made) data.SetMeasureFlags(set, 0, 0, 0, 0, 2);
    return result;
  };
  const LONG channels[3][2] = {{m_firstChannel, 0}, {2, 0}, {1, 2}};
  for (int k = 0; k < modules; ++k) {
    std::unique_ptr<CFcsDataSet> early = container ? prepared.Take(k) : nullptr;
    const bool ahead = early != nullptr;
    if (ahead ? !container->AddMadeDataSet(std::move(early)) : !data.AddDataSet(1, 1, 1, 1, k < 2 ? 1 : 2)) {
      return finish(FALSE);
    }
    const int set = data.GetNumberDataSets() - 1;
    // Pushed before made grows, because finish reads presized at every index of made.
    presized.push_back(ahead ? prepared.ShapeOf(k)->correlationSize : -1);
    made.push_back(set);
    CFcsMeasureParameters parameters;
    parameters.AutoCut = m_autoCut;
    parameters.AutoCutThresholdHighIntensity = m_thresholdHigh;
    parameters.AutoCutThresholdLowIntensity = m_thresholdLow;
    parameters.MeasureDateTime = now;
    CFcsBeamPath* path5 = parameters.EnsureBeamPath();
    if (!path5 || !path5->SetEntryCount(5) || !parameters.m_correlations.SetCount(1)) return finish(FALSE);
    FcsCorrelationRecord* entry = parameters.m_correlations.GetRecord(0);
    *entry = FcsCorrelationRecord{};
    entry->CorrelationChannelA = channels[k][0];
    entry->CorrelationChannelB = channels[k][1];
    entry->FitNumberComponents = 1;
    entry->FitStructureParam = 6.0;
    entry->FitSkipStartChannels = 6;
    entry->FitSkipEndChannels = 2147483647;
    int g = -1;
    if (!data.SetMeasureParameters(set, &parameters) || !data.ApplyMethodFitParameters(set, &parameters) ||
        !data.GetGlobalIndex(g, set, 0, 0, 0) || !data.SetMeasureDate(g, 0, now)) {
      return finish(FALSE);
    }
  }
  std::vector<int> sections(made.size(), 0);
  for (int l = 0; l < static_cast<int>(made.size()); ++l) {
    const int set = made[l];
    CComPtr<ICorrModule> module;
    ULONG length = 0, points = 0, cuts = 0;
    if (FAILED(m_correlator->GetCorrelationModule(l, &module)) || !module || FAILED(module->GetCorrelBufferSize(&length))) {
      return finish(FALSE);
    }
    // Set before the arrays are touched, so finish leaves this set's sizes alone even if a call
    // below fails.
    reached = l;
    // A prepared set is sized again only if the correlator's buffer length has changed since; -1
    // matches no length, so the other sets are always sized here.
    if ((presized[size_t(l)] != int(length) &&
         !data.SetArraySizes(set, int(length), m_traceSize, m_histogramSize, m_densitySize)) ||
        !data.SetMeasureFlags(set, 0, 0, 0, 0, 1) ||
        FAILED(module->GetCountRateBufferA(times.data(), rates.data(), &points))) {
      return finish(FALSE);
    }
    // A failure here ends the work with TRUE: this set keeps its arrays without results, and later
    // ones are not filled.
    if (FAILED(module->GetNumberOfNewCutData(&cuts))) return finish(TRUE);
    // The marks of sets 0 and 1 stay in separate vectors because set 2 needs both, for its traces
    // A and B. It makes none of its own and counts the sections of both channels together.
    std::vector<double>& ownMarks = l == 1 ? marksB : marks;
    if (l < 2) {
      std::vector<double> cutTimes(std::max<ULONG>(cuts, 1));
      if (cuts > 0 && FAILED(module->GetNewCutData(cutTimes.data()))) return finish(FALSE);
      MarkCuts(times.data(), int(points), cutTimes.data(), int(cuts), ownMarks.data());
      // Cut data are boundaries, two to a section: 4 values make 2 sections.
      sections[l] = int(cuts / 2);
    } else {
      sections[l] = sections[0] + sections[1];
    }
    for (ULONG i = 0; i < points; ++i) rates[i] *= 10000;
    ULONG histogram = 0, density = 0, curve = 0;
    std::vector<double> lags(std::max<ULONG>(length, 1)), values(lags.size());
    if (FAILED(module->GetHistogramBufferA(histogramX.data(), histogramY.data(), &histogram)) ||
        FAILED(module->GetDensityHistogramBufferA(densityX.data(), densityY.data(), &density)) ||
        FAILED(module->GetCorrelationCurveBuffer(lags.data(), values.data(), &curve))) {
      return finish(FALSE);
    }
    // Turns the axis into values per unit of integration time: with a time of 0.5, 4 becomes 8.
    for (ULONG i = 0; i < density; ++i) densityX[i] /= m_integrationTime;
    const double* traceMarks = l == 2 ? marks.data() : ownMarks.data();
    int g = -1;
    data.GetGlobalIndex(g, set, 0, 0, 0);
    // The correlator delivers the axis first, while the container takes the values first. A store
    // that accepts fewer points than offered counts as a failure.
    if (data.SetCountRate(set, 0, 0, 0, 0, rates.data(), times.data(), traceMarks, int(points)) != int(points) ||
        !data.SetNumberCutSections(g, 0, sections[l]) ||
        data.SetCountRateHistogram(set, 0, 0, 0, 0, histogramY.data(), histogramX.data(), int(histogram)) !=
            int(histogram) ||
        data.SetPulseDensityHistogram(set, 0, 0, 0, 0, densityY.data(), densityX.data(), int(density)) !=
            int(density) ||
        data.SetCorrelation(set, 0, 0, 0, 0, values.data(), lags.data(), int(curve)) != int(curve)) {
      return finish(FALSE);
    }
    // Side B reuses the buffers, which is possible only because side A has been stored by now.
    if (l == 2) {
      if (FAILED(module->GetCountRateBufferB(times.data(), rates.data(), &points))) return finish(FALSE);
      for (ULONG i = 0; i < points; ++i) rates[i] *= 10000;
      if (FAILED(module->GetHistogramBufferB(histogramX.data(), histogramY.data(), &histogram)) ||
          FAILED(module->GetDensityHistogramBufferB(densityX.data(), densityY.data(), &density)) ||
          FAILED(module->GetCorrelationCurveBuffer(lags.data(), values.data(), &curve))) {
        return finish(FALSE);
      }
      for (ULONG i = 0; i < density; ++i) densityX[i] /= m_integrationTime;
      if (data.SetCountRate(set, 0, 0, 0, 1, rates.data(), times.data(), marksB.data(), int(points)) != int(points) ||
          data.SetCountRateHistogram(set, 0, 0, 0, 1, histogramY.data(), histogramX.data(), int(histogram)) !=
              int(histogram) ||
          data.SetPulseDensityHistogram(set, 0, 0, 0, 1, densityY.data(), densityX.data(), int(density)) !=
              int(density) ||
          data.SetCorrelation(set, 0, 0, 0, 0, values.data(), lags.data(), int(curve)) != int(curve)) {
        return finish(FALSE);
      }
    }
  }
  return finish(TRUE);
}

BOOL CFcsRawRecorrelation::RecorrelateRawFile(CFcsDocument* document, const char* path, IFcsDocumentHost* host) {
  if (!document) return FALSE;
  std::vector<int> made;
  const BOOL correlated = Recorrelate(*document->GetData(), path, made);
  if (!correlated) return FALSE;
  return FitDataSets(document, made, host);
}

BOOL CFcsRawRecorrelation::ReloadRawFile(CFcsDocument* document, const char* path, IFcsDocumentHost* host) {
  if (!document) return FALSE;
  auto* fresh = new (std::nothrow) CFcsData(&CFcsMeasureParameters::CreateForRun);
  if (!fresh) throw new CLowOnMemoryError();
  std::vector<int> made;
  // The document is untouched until this succeeds; on failure the fresh container goes, with any
  // sets already added to it.
  if (!Recorrelate(*fresh, path, made)) {
    fresh->Release();
    return FALSE;
  }
  // Has to come before the fits are queued, as the indices in made count the sets of the fresh
  // container.
  document->ReplaceContainer(fresh);
  return FitDataSets(document, made, host);
}

// Queues one fit per set and closes the queue before Setup is called. The reference from new is
// dropped whether or not Setup succeeded, so fit must not be used afterwards. The views are told
// in both cases.
BOOL CFcsRawRecorrelation::FitDataSets(CFcsDocument* document, const std::vector<int>& made, IFcsDocumentHost* host) {
  auto* fit = new CFcsFitJob;
  for (int set : made) fit->EnqueueFit(0, 0, 0, 0, set);
  fit->EndOfQueue();
  const BOOL started = fit->Setup(host, document, kFcsFitQueueMode, 0, 0);
  fit->Release();
  document->PostCommandToViews(kFcsCommandFitResults);
  return started;
}
