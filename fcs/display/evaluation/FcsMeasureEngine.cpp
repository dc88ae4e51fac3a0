/*
 * Runs a measurement on the controller and passes its finished elements on to a fit job.
 * StartEngine checks the parameters and the auto-save file, prepares a document with a new data
 * set, names that set's buffers to the controller, starts fit job and controller, and then starts
 * the thread. Run polls the progress, numbers the elements in one sequence over kinetics,
 * positions and repeats, and FinishElements turns each completed one into fit requests. When the
 * start fails, Cleanup undoes what was set up; after a start, Run itself drops the fit job and
 * reports the end to the host.
 */
#include "fcs/display/evaluation/FcsMeasureEngine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsMeasureHost.h"
#include "fcs/display/evaluation/FcsFitJob.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/OleDate.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

// The number of correlations the controller measures and the detectors
// they use: the parameters' own counts of their active correlations.
void CountCorrelations(const CFcsMeasureParameters& parameters, int& correlations, int& channels) {
  correlations = parameters.CountActiveCorrelations();
  channels = parameters.CountChannels();
}

}  // namespace

CFcsMeasureEngine::CFcsMeasureEngine(IFcsMeasureHost* host) : m_host(host) {}

CFcsMeasureEngine::~CFcsMeasureEngine() {
  // A reference is left here only when neither Run nor Cleanup has given it back; both clear the
  // member.
  if (m_fitJob) m_fitJob->Release();
}

// Fractions are cut off, so 3725.9 seconds give 01:02:05. Less than one second, or a negative
// time, gives an empty text without the label. Hours are not wrapped at 24.
CSafeString CFcsMeasureEngine::TimeLeftText(double seconds) {
  CSafeString text;
  const long s = static_cast<long>(seconds);
  if (s < 1) return text;
  text.LoadString(IDS_FCS_TIME_LEFT);
  text.AppendFormat("%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
  return text;
}

// Each FALSE comes after a message except the last one: a controller that is already measuring
// refuses the start silently. If that question itself fails, the controller counts as idle.
BOOL CFcsMeasureEngine::CheckMeasureParameters(CFcsMeasureParameters* parameters) {
  if (!parameters || !parameters->GetCarrierLayout()) {
    ReportInternalError(IDS_FCS_MEASURE_NO_PARAMETERS);
    return FALSE;
  }
  int correlations = 0, channels = 0;
  CountCorrelations(*parameters, correlations, channels);
  if (parameters->KineticsCount < 1 || parameters->MeasureRepeatCount < 1 || correlations < 1) {
    ReportInternalError(IDS_FCS_INVALID_MEASURE_PARAMETERS);
    return FALSE;
  }
  IDispatch* controller = nullptr;
  IFcsControllerLink* link = parameters->GetSession();
  if (!link || !link->GetController(&controller) || !controller) {
    ReportUserInputError(IDS_FCS_NO_HARDWARE_CONNECTION);
    return FALSE;
  }
  CFcsControllerDriver driver(controller);
  controller->Release();
  BOOL running = FALSE;
  if (SUCCEEDED(driver.CallBool(dispid::kDispIsMeasureRunning, {}, running)) && running) return FALSE;
  return TRUE;
}

// The string is both input and output: on success it has been made absolute. An existing file of
// that name takes the same way as a missing folder, because only the directory attribute is
// accepted.
BOOL CFcsMeasureEngine::CheckAutoSaveDirectory(CSafeString& directory) {
  if (directory.IsEmpty()) return FALSE;
  DWORD attributes = GetFileAttributesA(directory);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return MakeAbsolutePath(directory);
  }
  // Answering No does not fail the check but keeps the folder name as it is. CheckAutoSaveFile
  // then finds out whether a file can be created there.
  if (ReportMessage((kBoxKindYesNo << 28) | kCategoryUserInput | IDS_FCS_AUTO_SAVE_NOT_A_DIRECTORY,
                    static_cast<const char*>(directory)) != IDYES) {
    return MakeAbsolutePath(directory);
  }
  CSafeString folder = directory;
  const int length = folder.GetLength();
  const char last = static_cast<const char*>(folder)[length - 1];
  // The separator is appended unless the name already ends in one or in a drive colon. Reading the
  // last character is possible because an empty name was turned away at the top.
  if (last != '\\' && last != ':' && !folder.Append("\\")) return FALSE;
  // The attributes are read again after the creation, so the decision rests on what is on the disk
  // now and not on the return value alone.
  attributes = CreateFolderPath(folder, TRUE) ? GetFileAttributesA(folder) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ReportUserInputError(IDS_FCS_CANNOT_CREATE_FOLDER, static_cast<const char*>(directory));
    return FALSE;
  }
  return MakeAbsolutePath(directory);
}

// TRUE when auto-save is off, when the file can be created, or when the user accepts an existing
// one. Missing parameters skip the first test on purpose of the throw below, which reports them.
BOOL CFcsMeasureEngine::CheckAutoSaveFile(CFcsMeasureParameters* parameters) {
  if (parameters && !parameters->AutoSave) return TRUE;
  try {
    if (!parameters) throw new CInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    CSafeString task = parameters->MeasureTask, directory = parameters->AutoSaveDirectory;
    if (!CheckAutoSaveDirectory(directory)) return FALSE;
    CSafeString name;
    if (!CFcsDataFile::ComposeAutoSaveName(directory, task, name)) throw new CLowOnMemoryError();
    // Opening for reading only tells whether the file exists. A file that exists but cannot be
    // opened fails CREATE_NEW as well, and so ends in the error message rather than in the
    // question.
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // A trial creation: CREATE_NEW cannot touch an existing file, and FILE_FLAG_DELETE_ON_CLOSE
      // removes the new one at CloseHandle, so the test leaves nothing behind.
      file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        throw new CUserInputError(kMessageAppendSystemText | IDS_FCS_AUTO_SAVE_NOT_A_FILE_NAME,
                                  static_cast<const char*>(name));
      }
      CloseHandle(file);
      return TRUE;
    }
    CloseHandle(file);
    return ReportMessage((kBoxKindYesNo << 28) | kCategoryUserInput | IDS_FCS_AUTO_SAVE_EXISTS,
                         static_cast<const char*>(name)) == IDYES;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}

// This is more than a question, since it stops the document's first job. The ownership test
// therefore comes first, so a document of another owner is left undisturbed. A document without a
// window, or with a minimised one, is not reused.
BOOL CFcsMeasureEngine::CanReuseDocument(CFcsDocument* document) {
  if (!m_host || !document || !m_host->IsOwnDocument(document)) return FALSE;
  if (!document->StopFirstJob(5000) || document->HasJobs()) return FALSE;
  POSITION at = document->GetFirstViewPosition();
  CView* view = at ? document->GetNextView(at) : nullptr;
  CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
  if (!frame || !IsWindow(frame->GetSafeHwnd()) || IsIconic(frame->GetSafeHwnd())) return FALSE;
  return TRUE;
}

// Adds one data set and tells the controller where to put its results. It needs the parameters
// already downloaded, because the correlation buffer size is asked for here.
BOOL CFcsMeasureEngine::PrepareDocument(CFcsDocument* document, CFcsMeasureParameters* parameters, LONG position,
                                        LONG chamber) {
  if (!document || !parameters || !parameters->GetCarrierLayout()) return FALSE;
  IFcsData* data = document->GetData();
  CFcsSampleCarrier* carrier = static_cast<CFcsSampleCarrier*>(parameters->GetCarrierLayout());
  // Read before AddDataSet, so the old count is the index of the set about to be added.
  const int dataSet = data->GetNumberDataSets();
  int positions = 1;
  // A whole measurement takes all free positions or all marked chambers; any other value of
  // position gives a set with exactly one. There a given position wins over a given chamber, and
  // with both negative no chamber is marked.
  if (position == kFcsWholeMeasurementPosition) {
    positions = carrier->UsesFreePositions() ? carrier->GetNumberSamplePositions() : carrier->CountMarkedChambers();
    if (positions < 1) {
      ReportUserInputError(IDS_FCS_NO_SAMPLE_POSITIONS);
      return FALSE;
    }
  } else {
    // The controller is told the one chamber too.
    carrier->ClearDistribution();
    if (position >= 0) {
      carrier->PutSampleInChamber(position, TRUE);
    } else if (chamber >= 0) {
      carrier->PutSampleInChamber(chamber, TRUE);
    }
  }
  int correlations = 0, channels = 0;
  CountCorrelations(*parameters, correlations, channels);
  const int kinetics = parameters->KineticsCount, repeats = parameters->MeasureRepeatCount;
  const LONG correlationSize = parameters->QueryFcsCorrelationBufferSize();
  CSafeString usage, values, axis, marks, sections;
  // The chain stops at the first failure. AddDataSet has to be first, since the other calls
  // address the new set. The same strings serve four kinds of buffer, so each pair of getting and
  // passing names must stay together. Getter and setter take the names in different orders, and as
  // all have one type the compiler would not notice a swap.
  const bool ok =
      data->AddDataSet(positions, kinetics, repeats, correlations, channels) &&
      data->SetMeasureParameters(dataSet, parameters) &&
      (position < 0 || data->SelectSamplePosition(dataSet, position)) &&
      data->ApplyMethodFitParameters(dataSet, parameters) &&
      data->SetArraySizes(dataSet, correlationSize, parameters->SizeCountRate, parameters->SizeCrHistogram,
                          parameters->SizePdHistogram) &&
      data->GetCountRateBufferNames(dataSet, usage, values, axis, marks, sections) &&
      parameters->SetFcsCountRateBuffer(channels, kinetics, positions, repeats, parameters->SizeCountRate, axis, values,
                                     marks, usage, sections) &&
      data->GetCorrelationBufferNames(dataSet, usage, values, axis, sections) &&
      parameters->SetFcsCorrelationBuffer(correlations, kinetics, positions, repeats, correlationSize, axis, values,
                                       usage, sections) &&
      data->GetCountRateHistogramBufferNames(dataSet, usage, values, axis, sections) &&
      parameters->SetFcsCountRateHistogramBuffer(channels, kinetics, positions, repeats, parameters->SizeCrHistogram,
                                              axis, values, usage, sections) &&
      data->GetPulseDensityHistogramBufferNames(dataSet, usage, values, axis, sections) &&
      parameters->SetFcsPulseDensityHistogramBuffer(channels, kinetics, positions, repeats, parameters->SizePdHistogram,
                                                 axis, values, usage, sections);
  if (!ok) {
    ReportOutOfMemory();
    return FALSE;
  }
  // Only the data set of the head changes; the position and correlation selected before are kept.
  FcsElement head = Items().GetHead();
  head.dataSet = dataSet;
  Items().SetHead(head);
  return TRUE;
}

// Undoes a failed start. created is null when an existing document was reused, and that one stays
// open.
void CFcsMeasureEngine::Cleanup(CFcsDocument* created) {
  CFcsJob::RequestStop();
  Finish();
  if (created) {
    created->SetAutoDelete(TRUE);
    created->OnCloseDocument();
  }
  if (m_fitJob) {
    m_fitJob->RequestStop();
    m_fitJob->Release();
    m_fitJob = nullptr;
  }
  m_document = nullptr;
}

// The order is part of the contract: the checks come before any change, the download before the
// buffers are sized, the fit job before the controller starts, and the controller before the
// polling thread. From the first throw on, all failures are shown here and end in Cleanup.
BOOL CFcsMeasureEngine::StartEngine(CFcsControllerSession* session, CFcsDocument* document,
                                    CFcsMeasureParameters* parameters, LONG position, LONG chamber) {
  const bool onePosition = position != kFcsWholeMeasurementPosition;
  CFcsDocument* created = nullptr;
  m_session = session;
  try {
    if (!m_host || !CheckMeasureParameters(parameters) || !CheckAutoSaveFile(parameters) || m_fitJob) {
      throw new CFcsException();
    }
    if (!parameters->EnsureFcsDrivesInitialized()) {
      // No document, fit job or thread of this start exists yet, so Finish alone ends the attempt.
      Finish();
      return FALSE;
    }
    parameters->StampMeasureDateTime();
    parameters->StampMeasureUser();
    // The controller sizes its correlation buffers from the parameters.
    if (!parameters->DownloadToController()) throw new CSystemResourcesError(IDS_FCS_UNABLE_TO_START_MEASURE);
    CFcsDocument* target = nullptr;
    // Tested from left to right: CanReuseDocument stops a job of the document, so it is reached
    // only when everything before it allows reuse. If preparing the old document fails, the other
    // branch creates a new one instead.
    if (onePosition && document && document->m_methodDevelopment && CanReuseDocument(document) &&
        PrepareDocument(document, parameters, position, chamber)) {
      // The window shows the new run's curves whatever it showed before.
      document->WindowSet().ShowNewResults();
      target = document;
    } else {
      created = m_host->CreateMeasureDocument();
      if (!created) throw new CLowOnMemoryError();
      if (!PrepareDocument(created, parameters, position, chamber)) throw new CFcsException();
      // The document must survive a window that fails to open, because it is used on the next line
      // and then closed by Cleanup.
      created->SetAutoDelete(FALSE);
      const BOOL opened = created->OpenWindow(0, TRUE);
      created->SetAutoDelete(TRUE);
      if (!opened) throw new CFcsException();
      // A new window shows the diagrams its method asks for.
      created->WindowSet().SetCorrelationDiagrams(parameters->DisplayCountRate, parameters->DisplayCorrelationCurve,
                                                  parameters->DisplayCountRateHistogram,
                                                  parameters->DisplayPulseDensityHistogram);
      target = created;
    }
    target->m_methodDevelopment = onePosition ? TRUE : FALSE;
    SetProgressDisplay(TRUE);
    SetViewPolling(FALSE);
    SetStatusTextId(IDS_FCS_MEASURE_RUNNING);
    if (!target->AttachJob(this)) throw new CFcsException();
    m_fitJob = new CFcsFitJob;
    // The fit job's thread starts here and waits on an empty queue, so it is ready before the
    // first element can be complete.
    if (!m_fitJob->Setup(m_host->GetDocumentHost(), target, kFcsFitQueueMode, 0, 0)) throw new CFcsException();
    m_fitJob->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);

    IFcsOptionQuery* options = m_host->GetMeasureOptions();
    CSafeString base, directory;
    if (!options || !options->GetRawFileBaseName(base) || !options->GetRawFileDirectory(directory)) {
      throw new CLowOnMemoryError();
    }
    // A count of 0 is passed when raw data is not to be saved.
    const LONG files = options->IsSaveRawData() ? options->GetRawFileCount() : 0;
    if (!parameters->SetFcsRawDataSaveParams(files, base, directory) ||
        !parameters->SetFcsMoveDuringMeasure(options->IsMoveDuringMeasure(), options->GetMoveVelocityIndex(),
                                       options->GetMoveDistance(), options->GetMoveAxis())) {
      throw new CSystemResourcesError(IDS_FCS_UNABLE_TO_START_MEASURE);
    }
    // The controller counts a chamber carrier's positions over the marked
    // chambers, and the one chosen chamber is now the only one marked.
    const CFcsSampleCarrier* carrier = static_cast<const CFcsSampleCarrier*>(parameters->GetCarrierLayout());
    // For chamber 17 of a chamber carrier the controller is told 0, the first and only marked one;
    // with free positions 17 goes over unchanged.
    const LONG controllerPosition = position >= 0 && carrier && !carrier->UsesFreePositions() ? 0 : position;
    const BOOL started =
        onePosition ? parameters->StartFcsMeasureOnePosition(controllerPosition) : parameters->StartFcsMeasure();
    if (!started) throw new CSystemResourcesError(IDS_FCS_UNABLE_TO_START_MEASURE);

    // Set before the thread is created, because Run refuses to work without a document.
    m_document = target;
    if (!Create() || !Resume()) {
      throw new CSystemResourcesError(kMessageAppendSystemText | IDS_FCS_UNABLE_TO_START_MEASURE);
    }
    CSafeString title;
    if (onePosition) {
      title.LoadString(IDS_FCS_METHOD_DEVELOPMENT);
      title.AppendFormat("%0ld", static_cast<long>(m_host->TakeMethodDevelopmentNumber()));
    } else if (!title.Assign(parameters->MeasureTask)) {
      throw new CLowOnMemoryError();
    }
    target->SetTitle(title);
    target->SetModifiedFlag(TRUE);
    return TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  Cleanup(created);
  return FALSE;
}

// Both ends are included, and from greater than to does nothing. The running number is taken apart
// again: with 3 repeats and 2 positions, element 10 is kinetics 1, position 1, repeat 1, since (1
// x 2 + 1) x 3 + 1 = 10. The rounding comes before the first request, after which the fit job's
// thread may use the element.
void CFcsMeasureEngine::FinishElements(int from, int to) {
  IFcsData* data = m_document->GetData();
  for (int i = from; i <= to; ++i) {
    const int k = i / m_repeats / m_positions, p = (i / m_repeats) % m_positions, r = i % m_repeats;
    if (CFcsDataSet* set = m_document->GetContainer()->GetDataSet(m_dataSet))
      set->RoundCountRatesAsFileHolds(p, k, r);
    for (int j = 0; j < m_correlations; ++j) {
      data->SetMeasureFlags(m_dataSet, p, k, r, j, kCellComplete);
      if (!m_fitJob->EnqueueFit(p, k, r, j, m_dataSet)) throw new CLowOnMemoryError();
      // After the last repeat each correlation gets a request for its average, repeat -1. It has
      // to follow that repeat directly, because the average is built from the repeats' fits and
      // the fit job holds the point's auto-save back until it arrives. A single repeat has no
      // average.
      if (r == m_repeats - 1 && m_repeats > 1) {
        if (!m_fitJob->EnqueueFit(p, k, -1, j, m_dataSet) || !Items().Push(p, k, -1, j, m_dataSet)) {
          throw new CLowOnMemoryError();
        }
      }
    }
  }
}

DWORD CFcsMeasureEngine::Run() {
  LONG result = 0;
  bool ole = false, stopped = false;
  IDispatch* controller = nullptr;
  try {
    if (!m_document || !m_host || !m_fitJob) throw new CInternalError(IDS_FCS_INVALID_MEASURE_THREAD);
    if (FAILED(OleInitialize(nullptr))) throw new CSystemResourcesError(IDS_FCS_NO_OLE);
    ole = true;
    if (!m_session || !m_session->GetController(&controller) || !controller) {
      throw new CSystemResourcesError(IDS_FCS_NO_OLE);
    }
    CFcsControllerDriver driver(controller);
    IFcsData* data = m_document->GetData();
    // The set that PrepareDocument added is the last one in the document.
    m_dataSet = data->GetNumberDataSets() - 1;
    int channels = 0;
    if (m_dataSet < 0 || !data->GetDataSetDimensions(m_dataSet, channels, m_correlations, m_repeats, m_kinetics,
                                                     m_positions)) {
      throw new CInternalError(IDS_FCS_INVALID_MEASURE_THREAD);
    }
    // Element 0 is marked as started by hand: the loop below does this only when the number
    // changes, and it begins with last at 0.
    for (int j = 0; j < m_correlations; ++j) {
      if (!data->SetMeasureFlags(m_dataSet, 0, 0, 0, j, kCellStarted)) {
        throw new CInternalError(IDS_FCS_INVALID_MEASURE_THREAD);
      }
      if (!Items().Push(0, 0, 0, j, m_dataSet) || !data->SetMeasureDateOfDataSet(m_dataSet, 0, 0, 0, j, LocalDateNow())) {
        throw new CLowOnMemoryError();
      }
    }
    auto progress = [&](LONG& k, LONG& p, LONG& r, double& fraction) {
      driver.Call(dispid::kDispGetMeasureProgress, {CFcsControllerDriver::RefTo(&k), CFcsControllerDriver::RefTo(&p),
                                                    CFcsControllerDriver::RefTo(&r),
                                                    CFcsControllerDriver::RefTo(&fraction)});
      // The numbers are used as indices, so they are held within the data set. This keeps n
      // between 0 and the number of elements minus one.
      fraction = std::clamp(fraction, 0.0, 1.0);
      k = std::clamp<LONG>(k, 0, m_kinetics - 1);
      p = std::clamp<LONG>(p, 0, m_positions - 1);
      r = std::clamp<LONG>(r, 0, m_repeats - 1);
    };
    auto actualize = [&] { driver.Call(dispid::kDispActualizeBuffers, {}); };
    auto stop = [&] { driver.Call(dispid::kDispStopMeasure, {}); };
    int last = 0;
    bool aborted = false;
    for (;;) {
      // A stop request, like the two hardware states further down, only sets aborted and leaves
      // the loop. What was measured until then is still finished and queued after it.
      if (WaitForStopRequest(0)) {
        stop();
        actualize();
        aborted = true;
        break;
      }
      BOOL running = FALSE;
      driver.CallBool(dispid::kDispIsMeasureRunning, {}, running);
      if (!running) {
        actualize();
        stop();
        break;
      }
      LONG state = 0;
      driver.CallLong(dispid::kDispGetMeasureState, {}, state);
      if (state == eFcsStateOverload || state == eFcsStateOverTemperature) {
        stop();
        actualize();
        aborted = true;
        ReportSystemResourcesError(state == eFcsStateOverload ? IDS_FCS_LIGHT_TOO_HIGH : IDS_FCS_APD_TEMPERATURE);
        break;
      }
      Sleep(150);
      LONG k = 0, p = 0, r = 0;
      double fraction = 0;
      progress(k, p, r, fraction);
      // The progress is read first and the buffers are updated after it, so the elements before n
      // were already complete when the update ran.
      actualize();
      // Repeats run fastest, then positions, then kinetics. With 2 positions and 3 repeats,
      // kinetics 1, position 0, repeat 2 is element (1 x 2 + 0) x 3 + 2 = 8.
      const int n = (k * m_positions + p) * m_repeats + r;
      if (n != last) {
        for (int j = 0; j < m_correlations; ++j) {
          data->SetMeasureFlags(m_dataSet, p, k, r, j, kCellStarted);
          if (!data->SetMeasureDateOfDataSet(m_dataSet, p, k, r, j, LocalDateNow())) throw new CLowOnMemoryError();
        }
      }
      // Several elements can pass between two polls. Going from 4 to 7 finishes 4, 5 and 6 here,
      // and the loop below adds the items for 5, 6 and 7.
      if (n > last) FinishElements(last, n - 1);
      for (int i = last + 1; i <= n; ++i) {
        for (int j = 0; j < m_correlations; ++j) {
          if (!Items().Push(i / m_repeats % m_positions, i / m_repeats / m_positions, i % m_repeats, j, m_dataSet)) {
            throw new CLowOnMemoryError();
          }
        }
      }
      // Moves the current element along with the measurement but keeps its correlation and data
      // set.
      FcsElement head = Items().GetHead();
      head.position = p;
      head.kinetics = k;
      head.repeat = r;
      Items().SetHead(head);
      // last never goes back, so a lower number from the controller does not finish an element
      // twice.
      last = std::max(last, n);
      // The share of the whole run: element 8 half done, out of 2 kinetics, 2 positions and 3
      // repeats, gives 8.5 / 12, about 0.71. The cast keeps the product and the division in
      // floating point.
      SetProgress((n + fraction) / (static_cast<double>(m_repeats) * m_kinetics * m_positions));
      double left = 0;
      driver.CallDouble(dispid::kDispGetTimeLeft, {}, left);
      SetFreeStatusText(TimeLeftText(left));
      m_document->PostMeasurementUpdate();
    }
    LONG k = 0, p = 0, r = 0;
    double fraction = 0;
    progress(k, p, r, fraction);
    actualize();
    const int n = (k * m_positions + p) * m_repeats + r;
    // Here the current element is included, unlike in the loop, because no later poll will
    // complete it. If last was 10 and the final number is 11, both are finished now.
    FinishElements(last, std::max(last, n));
    // Must follow the last EnqueueFit, since the fit job ends its run on this mark once it finds
    // its queue empty.
    m_fitJob->EndOfQueue();
    result = aborted ? 0 : 1;
    stopped = true;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  // A run that ended in a failure leaves no measurement running.
  if (!stopped && controller) {
    // The first driver went out of scope with the try block, so a new one is made on the same
    // controller pointer.
    CFcsControllerDriver driver(controller);
    driver.Call(dispid::kDispStopMeasure, {});
    driver.Call(dispid::kDispActualizeBuffers, {});
  }
  if (m_document) m_document->PostMeasurementUpdate();
  if (m_fitJob) {
    // Gives up only the engine's own reference. The fit job's thread holds another and goes on
    // with the requests still queued.
    m_fitJob->Release();
    m_fitJob = nullptr;
  }
  // Stored before the host is told, so the result can already be read when MeasureEnded runs.
  m_result = result;
  if (m_host) m_host->MeasureEnded();
  // No job runs any more: the views' last update has none.
  Finish();
  if (m_document) m_document->PostMeasurementUpdate();
  // The interface has to be released before OleUninitialize closes COM on this thread.
  if (controller) controller->Release();
  if (ole) OleUninitialize();
  return static_cast<DWORD>(result);
}
