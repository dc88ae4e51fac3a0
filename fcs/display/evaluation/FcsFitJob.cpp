/*
 * Fits correlation curves on the job's own thread and writes the results into the fit and design
 * records. Setup attaches the job to its document and starts the thread; Run then works through
 * the request queue or fits one element, and both ways lead to FitCorrelation, which loads the
 * settings, hands over the curve, runs the fit and stores the numbers. In queue mode the fitted
 * elements also drive printing and auto-saving. One lock covers the request queue and the fit
 * pointer, because other threads add requests and stop a running fit. OpenCorrelator has to come
 * before a fit, and EndRun closes the correlator again.
 */
#include "fcs/display/evaluation/FcsFitJob.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/correlator/Correlix.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ErrorInfo.h"

namespace {

// Parameter bounds of the model, in the correlator's units.
struct Bounds {
  double low, high;
};
constexpr Bounds kParticles{0.001, 2000}, kStructure{0.1, 1000}, kFraction{0, 1}, kDiffusion{0.001, 10000},
    kTripletFraction{0, 1}, kTripletTime{0.000001, 0.1};

// Stored 0 is fixed and 1 is free; every other number, negative ones included, becomes a start
// value, so no stored value is rejected.
PARAMETER_TYPE ToCorrelatorParameterType(LONG stored) {
  if (stored == 0) return P_FIXED;
  if (stored == 1) return P_FREE;
  return P_START;
}

// Null entries are skipped and released ones are cleared, so an array that was only partly filled
// when a setup step failed can be passed as it is.
template <typename T>
void ReleaseAll(T** pointers, int n) {
  for (int i = 0; i < n; ++i) {
    if (pointers[i]) pointers[i]->Release();
    pointers[i] = nullptr;
  }
}

// The records of one element, or an internal error.
struct ElementRecords {
  FcsFitParameters* fit = nullptr;
  FcsFitParameters* design = nullptr;
};

// Turns the global index into set, position, kinetics and correlation and looks both records up
// there. It either returns two non-null pointers or throws, so callers use them unchecked. The
// records stay the data set's own, and repeat -1 addresses the average.
ElementRecords RecordsOf(IFcsData* data, int g, int repeat) {
  CFcsData* container = data ? data->GetDataObject() : nullptr;
  int set = -1, position = 0, kinetics = 0, correlation = 0;
  if (!container || !container->GetCorrelationLocation(g, set, position, kinetics, correlation)) {
    throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  }
  CFcsDataSet* dataSet = container->GetDataSet(set);
  ElementRecords records{dataSet ? dataSet->GetFitRecord(position, kinetics, repeat, correlation) : nullptr,
                         dataSet ? dataSet->GetDesignRecord(position, kinetics, repeat, correlation) : nullptr};
  if (!records.fit || !records.design) throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  return records;
}

CSafeString LoadText(UINT id) {
  CSafeString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CFcsFitJob::CFcsFitJob() = default;

CFcsFitJob::~CFcsFitJob() { CloseCorrelator(); }

// Null without a document, which is also the state after a failed Setup or a failed run; callers
// have to check.
IFcsData* CFcsFitJob::Data() const { return m_document ? m_document->GetData() : nullptr; }

// The members are filled before the thread exists, because Run reads the mode and the element from
// them. A failure at any step is shown here, and the job then stops, finishes and forgets the
// document, so the caller only has to drop its reference.
BOOL CFcsFitJob::Setup(IFcsDocumentHost* root, CFcsDocument* document, int mode, int first, int second) {
  m_mode = mode;
  m_first = first;
  m_second = second;
  m_document = document;
  try {
    // The root knows its documents through their link to it.
    if (!root || !document || document->GetAutomationRoot() != root) {
      throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
    }
    SetStatusTextId(IDS_FCS_CALCULATING_FIT);
    // The views' selection follows the job's current element: a fit of one
    // entry names that entry, so the row the user chose stays current.
    if (mode != kFcsFitQueueMode) {
      CFcsData* container = document->GetData() ? document->GetData()->GetDataObject() : nullptr;
      int set = -1, position = 0, kinetics = 0, correlation = 0;
      if (container && container->GetCorrelationLocation(first, set, position, kinetics, correlation))
        Items().SetHead(FcsElement{position, kinetics, second, correlation, set});
    }
    // Attached before the thread starts, so the document already lists the job when the first fit
    // runs.
    if (!document->AttachJob(this)) throw new CFcsException();
    if (!Create() || !Resume()) {
      throw new CSystemResourcesError(IDS_FCS_UNABLE_TO_START_FIT);
    }
    return TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  RequestStop();
  Finish();
  m_document = nullptr;
  return FALSE;
}

// FALSE means the queue could not take the request; the measurement engine treats that as a lack
// of memory and gives up its run.
BOOL CFcsFitJob::EnqueueFit(LONG position, LONG kinetic, LONG repeat, LONG correlation, LONG dataSet) {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests.Push(position, kinetic, repeat, correlation, dataSet);
}

void CFcsFitJob::EndOfQueue() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_endOfQueue = true;
}

BOOL CFcsFitJob::TakeRequest(FcsElement& request) {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests.Pop(request);
}

// StopFit is called under the lock so that CloseCorrelator cannot release the fit object in the
// middle of the call. The flag is set as well, because between two fits there is nothing for
// StopFit to interrupt and the queue loop has to notice the request by itself.
BOOL CFcsFitJob::RequestStop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fit) m_fit->StopFit();
    m_stop = true;
  }
  return CFcsJob::RequestStop();
}

// Does nothing when a fit object is already there, such as one given through UseFitForTesting.
// When a later step throws, what has been opened so far stays in the members, and CloseCorrelator
// gives it back.
BOOL CFcsFitJob::OpenCorrelator() {
  if (m_fit) return TRUE;
  if (!m_oleInitialised) {
    if (FAILED(OleInitialize(nullptr))) throw new CSystemResourcesError(IDS_FCS_NO_OLE);
    m_oleInitialised = true;
  }
  IDEZArezadirid* correlator = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER, IID_IDEZArezadirid,
                              reinterpret_cast<void**>(&correlator))) ||
      !correlator) {
    throw new CSystemResourcesError(IDS_FCS_FIT_NO_MATH);
  }
  m_correlator = correlator;
  ICorrFit* fit = nullptr;
  if (FAILED(correlator->GetICorrFit(&fit)) || !fit) throw new CSystemResourcesError(IDS_FCS_FIT_NO_MATH);
  // The lock is taken only to publish the pointer, not while the component is being created, so a
  // stop request does not have to wait for that.
  std::lock_guard<std::mutex> guard(m_lock);
  m_fit = fit;
  return TRUE;
}

void CFcsFitJob::UseFitForTesting(ICorrFit* fit) {
  // The new reference is taken before the old one is dropped, so passing the object already in use
  // does not destroy it.
  if (fit) fit->AddRef();
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fit) m_fit->Release();
  m_fit = fit;
}

// The order matters: first the fit object, then the correlator it came from, and OLE last, since
// no interface may be used after OleUninitialize. Each member is reset, so the destructor's call
// after EndRun finds nothing left to release.
void CFcsFitJob::CloseCorrelator() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fit) m_fit->Release();
    m_fit = nullptr;
  }
  if (m_correlator) static_cast<IDEZArezadirid*>(m_correlator)->Release();
  m_correlator = nullptr;
  if (m_oleInitialised) OleUninitialize();
  m_oleInitialised = false;
}

void CFcsFitJob::EndRun(BOOL success) {
  if (!success) {
    // Calls the base version directly, so this class's override with its StopFit and its stop flag
    // is passed over.
    CFcsJob::RequestStop();
    m_document = nullptr;
  }
  CloseCorrelator();
}

// Exceptions must not leave the thread function, so they end here as a message and a failed run.
// EndRun follows on every path and releases the correlator on the thread that opened it.
DWORD CFcsFitJob::Run() {
  BOOL success = FALSE;
  try {
    success = m_mode == kFcsFitQueueMode ? RunQueue() : RunSingle(m_first, m_second);
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  EndRun(success);
  return success ? 1 : 0;
}

BOOL CFcsFitJob::RunSingle(int first, int second) {
  if (!m_document) throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  OpenCorrelator();
  // The element is its own template: settings are read from its design record and the results go
  // back to that record, while the fit record keeps its old results. The views are told even after
  // a failed fit, because the state text may have changed.
  const BOOL fitted = FitCorrelation(TRUE, FALSE, TRUE, first, second, first, second);
  m_document->PostCommandToViews(kFcsCommandFitResults);
  m_document->PostMeasurementUpdate();
  return fitted;
}

// Takes requests until the queue has been declared ended, a stop is asked for or a fit returns
// FALSE. Only the first of these counts as a normal end, but the remaining points are auto-saved
// after all three.
BOOL CFcsFitJob::RunQueue() {
  IFcsData* data = Data();
  if (!data) throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  OpenCorrelator();
  bool autoSaveOff = false, autoPrintOff = false, firstRequest = true;
  // A data set of -1 marks these elements as not set yet; the tests below look at that field
  // alone.
  FcsElement lastSaved{-1, -1, -1, -1, -1};
  FcsElement last{-1, -1, -1, -1, -1};
  int lastG = -1;
  bool normalEnd = false;
  FcsElement waiting{-1, -1, -1, -1, -1};  // a last repeat's point, saved after its average
  // The first FALSE switches auto-saving off for the rest of the run, the catch-up at the end
  // included. lastSaved moves only on success, so it shows where the catch-up has to begin.
  auto save = [&](const FcsElement& point) {
    if (AppendAutoSavePoint(point.position, point.kinetics, point.repeat, point.dataSet))
      lastSaved = point;
    else
      autoSaveOff = true;
  };
  while (!m_stop) {
    FcsElement request;
    if (TakeRequest(request)) {
      int g = -1, channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
      if (!data->GetGlobalIndex(g, request.dataSet, request.position, request.kinetics, request.correlation) ||
          !data->GetDataSetDimensions(request.dataSet, channels, correlations, repeats, kinetics, positions)) {
        throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
      }
      // The request taken is the current one even when its fit fails or the
      // run is stopped: the final auto-save covers its data set.
      last = request;
      // Reads the settings from the element's fit record and writes the results to both records. A
      // FALSE leaves the loop with normalEnd still false, so Run reports a failed run.
      if (!FitCorrelation(FALSE, TRUE, FALSE, g, request.repeat, g, request.repeat)) break;
      if (m_stop) break;
      // A point is saved after the fit of its last correlation; the last
      // repeat's point waits for the average of that correlation, which the
      // measurement asks for next, so that the file holds the average too.
      const bool lastCorrelation = request.correlation + 1 == correlations;
      const bool itsAverage = lastCorrelation && request.repeat < 0 && waiting.dataSet == request.dataSet &&
                              waiting.position == request.position && waiting.kinetics == request.kinetics;
      // The waiting point is written once its average has been fitted, or when an ordinary repeat
      // arrives first. With 3 repeats and 2 correlations the engine asks for repeat 2 and then -1
      // of correlation 0, and the same of correlation 1: repeat 2 starts waiting at the third of
      // these requests and is saved at the fourth.
      if (waiting.dataSet >= 0 && !autoSaveOff && (itsAverage || request.repeat >= 0)) {
        save(waiting);
        waiting.dataSet = -1;
      }
      if (lastCorrelation && !autoSaveOff && request.repeat >= 0) {
        // With a single repeat no average is ever requested, so such a point is saved at once
        // instead of waiting.
        if (repeats > 1 && request.repeat == repeats - 1)
          waiting = request;
        else
          save(request);
      }
      if (firstRequest) {
        firstRequest = false;
        // The print file is opened with the first element that was fitted, so a run without
        // results leaves none. One failure in opening or printing turns printing off for all later
        // elements, while the fits go on.
        autoPrintOff = !BeginAutoPrint(g);
      }
      if (!autoPrintOff) autoPrintOff = !AutoPrintElement(g, request.repeat);
      lastG = g;
      if (!Items().Push(request)) throw new CLowOnMemoryError();
      if (m_document) {
        m_document->PostCommandToViews(kFcsCommandFitResults);
        m_document->PostMeasurementUpdate();
      }
      Sleep(100);
      continue;
    }
    if (m_endOfQueue) {
      normalEnd = true;
      break;
    }
    // Nothing is queued yet. The pause keeps the loop from spinning, and a stop request is noticed
    // when it is over.
    Sleep(500);
  }
  if (!m_stop && !firstRequest && !autoPrintOff) EndAutoPrint(lastG);
  // The points no fit reached are saved as they are.
  if (!autoSaveOff && last.dataSet >= 0) {
    int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
    bool all = true;
    if (data->GetDataSetDimensions(last.dataSet, channels, correlations, repeats, kinetics, positions)) {
      LONG p = 0, k = 0, r = 0;
      // Starts at the repeat after the last one saved and carries over. With 3 repeats and 2
      // positions, after kinetics 0, position 1, repeat 2 the repeat becomes 3 and goes to 0, the
      // position becomes 2 and goes to 0, and kinetics becomes 1. A point still waiting for its
      // average was never put into lastSaved, so it is picked up here too.
      if (lastSaved.dataSet >= 0) {
        p = lastSaved.position;
        k = lastSaved.kinetics;
        r = lastSaved.repeat + 1;
        if (r >= repeats) {
          r = 0;
          if (++p >= positions) {
            p = 0;
            ++k;
          }
        }
      }
      // Position and repeat are reset in the increments, not in the initialisers, so only the
      // first row starts in the middle and later rows start at 0. The first failed append ends all
      // three loops.
      for (; k < kinetics && all; ++k, p = 0) {
        for (; p < positions && all; ++p, r = 0) {
          for (; r < repeats && all; ++r) all = AppendAutoSavePoint(p, k, r, last.dataSet) != FALSE;
        }
      }
      // The document counts as unmodified only when no append of the catch-up failed, which
      // includes the case that nothing was left to append.
      if (all && m_document) m_document->SetModifiedFlag(FALSE);
    }
  }
  m_normalEnd = normalEnd;
  return normalEnd;
}

namespace {

// The exception object only carries the message here and is never thrown, so it has to be deleted
// by hand. The FALSE result lets callers return this call directly.
BOOL AutoPrintFailed() {
  auto* e = new CUserInputError(IDS_FCS_AUTO_PRINT_FAILED);
  e->ShowMessage();
  e->Delete();
  return FALSE;
}

// An error inside a print step is shown and ends only the printing, not
// the fits of the run.
template <typename Step>
BOOL ShownOnError(Step step) {
  try {
    return step();
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}

}  // namespace

// Throws when the element has no parameters; the three print steps call it inside ShownOnError,
// which turns the exception into a message and FALSE.
LONG CFcsFitJob::AutoPrintModeOf(int g) {
  IFcsData* data = Data();
  IFcsRunParameters* parameters = data ? data->GetMeasureParameters(g) : nullptr;
  if (!parameters) throw new CInternalError(IDS_FCS_INVALID_AUTO_PRINT);
  return parameters->GetAutoPrintMode();
}

// TRUE also means that there was nothing to open, in method development or with mode 0. The caller
// then keeps calling AutoPrintElement, which makes the same test for each element.
BOOL CFcsFitJob::BeginAutoPrint(int g) {
  return ShownOnError([&]() -> BOOL {
    if (m_document->m_methodDevelopment || AutoPrintModeOf(g) == 0) return TRUE;
    SetStatusTextId(IDS_FCS_AUTO_PRINT);
    // There is no spooler: the pages go to the auto-save file's name with ".pdf".
    CSafeString path;
    // The last four characters are cut off as the extension, so a name like "run1.abc" gives
    // "run1.pdf". A name of four characters or fewer would leave nothing in front of it and counts
    // as a failure.
    BOOL opened = MakeAutoSaveFileName(path) && path.GetLength() > 4;
    if (opened) {
      std::string pdf(static_cast<const char*>(path), path.GetLength() - 4);
      opened = m_document->WindowSet().BeginPrint((pdf + ".pdf").c_str());
    }
    SetStatusTextId(IDS_FCS_CALCULATING_FIT);
    return opened ? TRUE : AutoPrintFailed();
  });
}

BOOL CFcsFitJob::AutoPrintElement(int g, int repeat) {
  return ShownOnError([&]() -> BOOL {
    const LONG mode = AutoPrintModeOf(g);
    if (m_document->m_methodDevelopment || mode == 0) return TRUE;
    SetStatusTextId(IDS_FCS_AUTO_PRINT);
    const BOOL printed = m_document->WindowSet().PrintElement(g, repeat, mode);
    SetStatusTextId(IDS_FCS_CALCULATING_FIT);
    return printed ? TRUE : AutoPrintFailed();
  });
}

// BeginAutoPrint can succeed without opening a file, so IsPrinting is asked before closing. The
// mode is that of the last element fitted.
BOOL CFcsFitJob::EndAutoPrint(int g) {
  return ShownOnError([&]() -> BOOL {
    const LONG mode = AutoPrintModeOf(g);
    if (m_document->m_methodDevelopment || mode == 0 || !m_document->WindowSet().IsPrinting()) return TRUE;
    SetStatusTextId(IDS_FCS_AUTO_PRINT);
    const BOOL closed = m_document->WindowSet().EndPrint();
    SetStatusTextId(IDS_FCS_CALCULATING_FIT);
    return closed ? TRUE : AutoPrintFailed();
  });
}

BOOL CFcsFitJob::MakeAutoSaveFileName(CSafeString& name) {
  IFcsData* data = Data();
  if (!data || data->GetNumberDataSets() < 1) {
    ReportInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    return FALSE;
  }
  return CFcsDataFile::MakeAutoSaveFileName(*data, name);
}

// FALSE stands for auto-save being switched off as well as for a failed write, and RunQueue stops
// saving in both cases. The parameters are looked up through correlation 0 of the point; when none
// are found, the switch cannot be asked and the save goes ahead.
BOOL CFcsFitJob::AppendAutoSavePoint(LONG position, LONG kinetic, LONG repeat, LONG dataSet) {
  IFcsData* data = Data();
  if (!data) {
    ReportInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    return FALSE;
  }
  // A document of method development is never auto-saved.
  if (m_document->m_methodDevelopment) return FALSE;
  int g = -1;
  IFcsRunParameters* parameters =
      data->GetGlobalIndex(g, dataSet, position, kinetic, 0) ? data->GetMeasureParameters(g) : nullptr;
  FcsSaveContent content;
  if (parameters && !parameters->GetAutoSave(content)) return FALSE;
  SetStatusTextId(IDS_FCS_AUTO_SAVE);
  const BOOL saved = m_autoSave.AppendAutoSavePoint(*data, position, kinetic, repeat, dataSet, this);
  SetStatusTextId(IDS_FCS_CALCULATING_FIT);
  return saved;
}

// Fits one curve in fixed steps: set up the model, hand over the curve, fit, read back, store.
// Early exits are thrown as exceptions, even the harmless ones, so that the interfaces and arrays
// are released in one place at the end. The target receives the results and the source supplies
// the settings; both may be the same element.
BOOL CFcsFitJob::FitCorrelation(BOOL writeDesign, BOOL writeFit, BOOL readDesign, int g, int repeat, int templateG,
                                int templateRepeat) {
  // main holds particles, structure, triplet fraction and triplet time, in that order. components
  // holds a pair per component, the fraction at 2k and the diffusion time at 2k + 1. Both start as
  // null so that the release below can run after any step.
  IParameter* main[4] = {};
  IParameter* components[6] = {};
  double* values = nullptr;
  double* lags = nullptr;
  BOOL result = FALSE;
  try {
    IFcsData* data = Data();
    ICorrFit* fit = nullptr;
    {
      // Only the pointer is read under the lock. Holding the lock during StartFit would block
      // RequestStop, which needs it to call StopFit.
      std::lock_guard<std::mutex> guard(m_lock);
      fit = m_fit;
    }
    if (!data || !m_document->GetAutomationRoot() || !fit) throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
    const ElementRecords target = RecordsOf(data, g, repeat);
    const ElementRecords source = RecordsOf(data, templateG, templateRepeat);
    const FcsFitParameters& settings = readDesign ? *source.design : *source.fit;
    // Keeps the count within the arrays of three values and six interfaces: a stored 0 is fitted
    // with one component and a stored 7 with three.
    const int components_ = std::clamp<LONG>(settings.FitNumberComponents, 1, 3);
    const bool triplet = settings.UseTriplet != 0;
    // Without triplet the number passed is 1, 3 or 5 for one, two or three components; with
    // triplet it is 2, 4 or 6.
    if (FAILED(fit->Init(static_cast<USHORT>(triplet ? 2 * components_ : 2 * components_ - 1)))) {
      throw new CInternalError(IDS_FCS_FIT_SETUP);
    }
    if (FAILED(fit->GetMainParameterInterface(&main[0], &main[1], &main[2], &main[3])) || !main[0] || !main[1] ||
        (triplet && (!main[2] || !main[3]))) {
      throw new CInternalError(IDS_FCS_FIT_SETUP);
    }
    for (int k = 0; k < components_; ++k) {
      if (FAILED(fit->GetComponentParameterInterface(static_cast<USHORT>(k), &components[2 * k],
                                                     &components[2 * k + 1])) ||
          !components[2 * k] || !components[2 * k + 1]) {
        throw new CInternalError(IDS_FCS_FIT_SETUP);
      }
    }
    bool allFixed = true;
    // Limits, value and type go over together for each parameter. Anything that is not fixed, a
    // start value included, clears allFixed and so makes the fit necessary.
    auto hand = [&](IParameter* parameter, Bounds bounds, double value, LONG type) {
      const PARAMETER_TYPE mapped = ToCorrelatorParameterType(type);
      if (FAILED(parameter->SetMinValue(bounds.low)) || FAILED(parameter->SetMaxValue(bounds.high)) ||
          FAILED(parameter->SetValue(value)) || FAILED(parameter->SetType(mapped))) {
        throw new CInternalError(IDS_FCS_FIT_SETUP);
      }
      if (mapped != P_FIXED) allFixed = false;
    };
    const double fractions[3] = {settings.FitFraction1, settings.FitFraction2, settings.FitFraction3};
    const LONG fractionTypes[3] = {settings.FitFraction1Type, settings.FitFraction2Type, settings.FitFraction3Type};
    const double times[3] = {settings.FitDiffusionTime1, settings.FitDiffusionTime2, settings.FitDiffusionTime3};
    const LONG timeTypes[3] = {settings.FitDiffusionTime1Type, settings.FitDiffusionTime2Type,
                               settings.FitDiffusionTime3Type};
    hand(main[0], kParticles, settings.FitNumberParticles, settings.FitNumberParticlesType);
    hand(main[1], kStructure, settings.FitStructureParam, settings.FitStructureParamType);
    for (int k = 0; k < components_; ++k) {
      hand(components[2 * k], kFraction, fractions[k], fractionTypes[k]);
      hand(components[2 * k + 1], kDiffusion, times[k] * 1000.0, timeTypes[k]);
    }
    if (triplet) {
      hand(main[2], kTripletFraction, settings.FitTripletFraction, settings.FitTripletFractionType);
      hand(main[3], kTripletTime, settings.FitTripletLifetime * 1000.0, settings.FitTripletLifetimeType);
    }
    // With every parameter fixed the function succeeds before the curve is even read, and the
    // records stay as they were. The handler below does not touch result, so the TRUE set here
    // survives the throw.
    if (allFixed) {
      result = TRUE;
      throw new CFcsException();  // nothing to fit; the clean-up below runs
    }

    // The two arrays belong to this function from here on and are freed with delete[] at the end.
    int n = data->GetCorrelation(g, repeat, &values, &lags);
    int first = 0;
    while (first < n && lags[first] <= 1e-20) ++first;
    if (first == n) first = 0;  // a curve of zero lags only is kept whole
    // Leading points without a lag are dropped by moving the rest forward, so 200 points with two
    // zero lags leave 198. The skip limits below therefore count from the first point with a real
    // lag.
    if (first > 0) {
      std::copy(values + first, values + n, values);
      std::copy(lags + first, lags + n, lags);
      n -= first;
    }
    for (int i = 0; i < n; ++i) lags[i] *= 1000.0;
    // Writing the fit record writes the design record too; writing the design leaves the fit
    // record alone. Without withState only the text changes and the state number is kept.
    auto writeState = [&](const char* text, LONG state, bool withState) {
      if (writeDesign) {
        target.design->FitStateString.Assign(text);
        if (withState) target.design->FitState = state;
      }
      if (writeFit) {
        for (FcsFitParameters* record : {target.fit, target.design}) {
          record->FitStateString.Assign(text);
          if (withState) record->FitState = state;
        }
      }
    };
    const LONG s = settings.SkipStart;
    LONG e = settings.SkipEnd;
    // Both limits are inclusive. With 200 points, a start of 10 and an end of 250, the end becomes
    // 199 and 190 points are fitted. At least two points must remain, and an empty curve always
    // fails the next test.
    if (e >= n) {
      e = n - 1;
      // Stored back into the settings' fit record (and so its design).
      source.fit->SkipEnd = e;
      source.design->SkipEnd = e;
    }
    if (s < 0 || s >= e) {
      writeState(LoadText(IDS_FCS_NOT_ENOUGH_DATA), 0, false);
      throw new CFcsException();
    }
    if (FAILED(fit->SetCorrelData(lags + s, values + s, values + s, static_cast<ULONG>(e - s + 1)))) {
      throw new CInternalError(IDS_FCS_FIT_SETUP);
    }
    if (FAILED(fit->StartFit())) {
      CSafeString text = LoadText(IDS_FCS_FIT_FAILED);
      IErrorInfo* info = nullptr;
      // The component's own description replaces the general text when there is one. S_OK is
      // compared exactly, because GetErrorInfo answers S_FALSE, also a success code, when no error
      // object exists. Both the object and the string are then the caller's to release.
      if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description) {
          const std::string described = yrel::com::BstrToUtf8(description);
          if (!described.empty()) text.Assign(described.c_str());
          SysFreeString(description);
        }
        info->Release();
      }
      // State 2 records a failed fit and state 1, below, a successful one.
      writeState(text, 2, true);
      throw new CFcsException();
    }
    writeState(LoadText(IDS_FCS_SUCCESSFUL_FIT), 1, true);
    // A stop that came during the fit leaves here before any number is read back; the FALSE result
    // ends a queue run as well.
    if (m_stop) throw new CFcsException();

    double particles = 0, structure = 0, tripletFraction = 0, tripletTime = 0, chi = 0;
    double fraction[3] = {}, time[3] = {};
    if (FAILED(fit->GetMainValueParameter(&particles, &structure, &tripletFraction, &tripletTime))) {
      throw new CInternalError(IDS_FCS_FIT_READBACK);
    }
    for (int k = 0; k < components_; ++k) {
      if (FAILED(fit->GetComponentValueParameter(static_cast<USHORT>(k), &fraction[k], &time[k]))) {
        throw new CInternalError(IDS_FCS_FIT_READBACK);
      }
    }
    if (FAILED(fit->GetChiValue(&chi))) throw new CInternalError(IDS_FCS_FIT_READBACK);
    chi *= 1000.0;

    // An average's results are the mean of its repeats' results, leaving
    // out the repeats excluded from the average.
    IFcsRunParameters* parameters = data->GetMeasureParameters(g);
    // The average's curve has been fitted by now, but for this average type its numbers are
    // replaced by the means. The repeats must have been fitted before, and the engine queues them
    // in that order. If every repeat is excluded, the count is 0 and the results of the average's
    // own fit stay.
    if (repeat == -1 && parameters && parameters->GetFitAverageType() == 0) {
      double sum[11] = {};
      int count = 0;
      const int repeats = data->GetRepeatCount(g);
      for (int k = 0; k < repeats; ++k) {
        if (data->GetExcluded(g, k)) continue;
        const ElementRecords one = RecordsOf(data, g, k);
        const FcsFitParameters& stored = writeDesign ? *one.design : *one.fit;
        // Times are brought to milliseconds because store divides them again: 0.00004 s and
        // 0.00006 s become 0.04 and 0.06, their mean 0.05, and 0.00005 s is stored. Chi is already
        // scaled in the record and is taken as it is.
        const double fields[11] = {stored.FitNumberParticles, stored.FitStructureParam, stored.FitTripletFraction,
                                   stored.FitTripletLifetime * 1000, stored.Chi,
                                   stored.FitFraction1, stored.FitDiffusionTime1 * 1000,
                                   stored.FitFraction2, stored.FitDiffusionTime2 * 1000,
                                   stored.FitFraction3, stored.FitDiffusionTime3 * 1000};
        for (int i = 0; i < 11; ++i) sum[i] += fields[i];
        ++count;
      }
      if (count > 0) {
        particles = sum[0] / count;
        structure = sum[1] / count;
        tripletFraction = sum[2] / count;
        tripletTime = sum[3] / count;
        chi = sum[4] / count;
        for (int k = 0; k < 3; ++k) {
          fraction[k] = sum[5 + 2 * k] / count;
          time[k] = sum[6 + 2 * k] / count;
        }
      }
    }
    // Components and triplet values that were not part of the model are not written, so the record
    // keeps what it held for them.
    auto store = [&](FcsFitParameters& record) {
      record.FitNumberParticles = particles;
      record.FitStructureParam = structure;
      record.FitFraction1 = fraction[0];
      record.FitDiffusionTime1 = time[0] * 0.001;
      record.Chi = chi;
      if (components_ > 1) {
        record.FitFraction2 = fraction[1];
        record.FitDiffusionTime2 = time[1] * 0.001;
      }
      if (components_ > 2) {
        record.FitFraction3 = fraction[2];
        record.FitDiffusionTime3 = time[2] * 0.001;
      }
      if (triplet) {
        record.FitTripletFraction = tripletFraction;
        record.FitTripletLifetime = tripletTime * 0.001;
      }
    };
    if (writeDesign) store(*target.design);
    if (writeFit) {
      store(*target.fit);
      store(*target.design);
    }
    // Unlike the results, the settings really used, after clamping, go into both records of the
    // target whatever the flags say.
    for (FcsFitParameters* record : {target.fit, target.design}) {
      record->FitNumberComponents = components_;
      record->UseTriplet = triplet ? 1 : 0;
      record->SkipStart = s;
      record->SkipEnd = e;
    }
    // The results as a saved file gives them back: the same once reopened.
    if (writeDesign || writeFit) RoundAsFileHolds(*target.design);
    if (writeFit) RoundAsFileHolds(*target.fit);
    result = TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
    // Only this handler resets result. The one above leaves it alone, because the exit with all
    // parameters fixed has already set it to TRUE.
    result = FALSE;
  }
  ReleaseAll(main, 4);
  ReleaseAll(components, 6);
  delete[] values;
  delete[] lags;
  return result;
}

// Copies values and types from the design record, so it is the results of the last fit into that
// record that reach the method.
BOOL CFcsFitJob::WriteFitParametersToMethod(CFcsMeasureParameters* parameters, IFcsData* data, int g, int repeat) {
  if (!parameters || !data) throw new CInternalError(IDS_FCS_WRITE_TO_METHOD_PARAMETER);
  const ElementRecords records = RecordsOf(data, g, repeat);
  const LONG channelA = data->GetCorrelationChannelA(g), channelB = data->GetCorrelationChannelB(g);
  FcsCorrelationRecord* entry = nullptr;
  for (LONG q = 0; q < parameters->m_correlations.GetSize() && !entry; ++q) {
    FcsCorrelationRecord* candidate = parameters->m_correlations.GetRecord(q);
    // The channels must match in order, so an entry for channels 1 and 2 does not serve a
    // correlation of 2 and 1. The first match ends the search.
    if (candidate && candidate->CorrelationChannelA == channelA && candidate->CorrelationChannelB == channelB) {
      entry = candidate;
    }
  }
  if (!entry) throw new CUserInputError(IDS_FCS_CORRELATION_TYPE_NOT_FOUND);
  const FcsFitParameters& d = *records.design;
  entry->FitNumberComponents = d.FitNumberComponents;
  entry->FitDiffusionTime1 = d.FitDiffusionTime1;
  entry->FitDiffusionTime1Type = d.FitDiffusionTime1Type;
  entry->FitDiffusionTime2 = d.FitDiffusionTime2;
  entry->FitDiffusionTime2Type = d.FitDiffusionTime2Type;
  entry->FitDiffusionTime3 = d.FitDiffusionTime3;
  entry->FitDiffusionTime3Type = d.FitDiffusionTime3Type;
  entry->FitFraction1 = d.FitFraction1;
  entry->FitFraction1Type = d.FitFraction1Type;
  entry->FitFraction2 = d.FitFraction2;
  entry->FitFraction2Type = d.FitFraction2Type;
  entry->FitFraction3 = d.FitFraction3;
  entry->FitFraction3Type = d.FitFraction3Type;
  entry->FitNumberParticles = d.FitNumberParticles;
  entry->FitNumberParticlesType = d.FitNumberParticlesType;
  entry->FitStructureParam = d.FitStructureParam;
  entry->FitStructureParamType = d.FitStructureParamType;
  entry->FitTripletFraction = d.FitTripletFraction;
  entry->FitTripletFractionType = d.FitTripletFractionType;
  entry->FitTripletLifetime = d.FitTripletLifetime;
  entry->FitTripletLifetimeType = d.FitTripletLifetimeType;
  entry->FitSkipStartChannels = d.SkipStart;
  entry->FitSkipEndChannels = d.SkipEnd;
  return TRUE;
}
