// The IDarvo members that start scans and make image windows, carried out by
// the session operations; the light path before a scan; the scan-related
// property events.
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "platform/base/Utf8.h"
#include "dataserver/session/ScanJob.h"
#include "dataserver/session/ScanStoreLayout.h"
#include "dataserver/session/SessionOperations.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/Exception.h"

#include "dataserver/session/AutomationAnswers.h"

namespace {
using automation::Bool;
using automation::Guarded;
// The two light path states that SwitchLightPathForScan chooses between; they are passed to the
// hardware server as they stand.
constexpr LONG kLightPathScanning = 1;
constexpr LONG kLightPathCamera = 4;
// These three numbers are compared with the event argument of OnScanPropertyEvent; events with
// other numbers are ignored there.
constexpr LONG kEventScanEnd = 8;
constexpr LONG kEventAutoBCEnd = 10;
constexpr LONG kEventTimeIntervalChanged = 12;
// The recording and the automation members give lengths in micrometres, while the links and the
// selection members work in metres: 250 becomes 0.00025.
constexpr double kMicro = 1e-6;

}  // namespace

// Creates the operations object on first use. A failure is reported here, once per attempt, so
// callers merely test for null and answer their own failure value. The next call tries again.
CSessionOperations* CDarvoSessionRoot::EnsureOperations() {
  if (!m_pOperations) m_pOperations.reset(new (std::nothrow) CSessionOperations(this));
  if (!m_pOperations) ReportOutOfMemory();
  return m_pOperations.get();
}

void CDarvoSessionRoot::SetSelectionDestination(CRecordingDocument* document) {
  // The former destination is saved before the member changes, because the steps below act on the
  // window that is being left.
  CRecordingDocument* previous = m_pLastScanDestination;
  m_pLastScanDestination = document;
  // Nothing is to be undone when the destination stays the same, and a window closed in the
  // meantime must not be touched through its old pointer.
  if (previous == document || !IsValidRecordingDocument(previous)) return;
  // The window a selection scan left no longer answers the client: its
  // selection lines would take drags that reach nobody.
  const int mode = previous->GetViewMode();
  // These are the three view modes in which the user drags a range, a line or a point for a
  // selection scan.
  const bool selecting = mode == kViewModeXY22 || mode == kViewModeXY23 || mode == kViewModeSelectPoint;
  // A successful switch to the image display needs no more work. If the window was in another
  // mode, or could not switch, its views are refreshed instead.
  if (selecting && previous->SwitchToImageDisplay()) return;
  previous->ViewManager().RefreshAfterScanStart();
}

// Sets the hardware for the coming scan. Without hardware or a recording there is nothing to set,
// and the scan is still allowed to start.
void CDarvoSessionRoot::SwitchLightPathForScan(BOOL alwaysScanning) {
  if (!m_pHardware || !m_pRecording) return;
  LONG state = kLightPathScanning;
  // The camera path is chosen only for a recording that uses the camera and not the scanner. A
  // recording that uses both gets the scanning path, and so does a caller that passes
  // alwaysScanning.
  if (!alwaysScanning && m_pRecording->IsCameraRecording() && !m_pRecording->IsScannerRecording())
    state = kLightPathCamera;
  VARIANT_BOOL done = 0;
  // Silent: a server without a light path answers E_NOTIMPL and the scan goes on.
  static_cast<IHardware*>(m_pHardware)->bSetSystemState(state, &done);
}

// Common frame of the scan members: each passes a small function that picks the operation, and
// this supplies the operations object, the current window and the recording. A scan that did not
// start is S_OK with a null object.
HRESULT CDarvoSessionRoot::AnswerScan(IDispatch** result, BOOL alwaysScanning, const ScanStart& start) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  // Has to come before the start function runs, since the light path must be set when the scan
  // begins.
  SwitchLightPathForScan(alwaysScanning);
  CRecordingDocument* window = GetRecordingDocument(nullptr, TRUE);
  CRecordingDocument* destination = Guarded([&] { return start(*operations, window, m_pRecording); });
  *result = DocumentObject(destination);
  return S_OK;
}

// The user's scan start asks this first: a scan into the current window
// would drop its unsaved image, so the window's own close question is asked
// ("No" lets the scan go on into it, "Yes" saves it first, and a saved image
// keeps its window). FALSE when the user cancelled or the save failed. The
// scan members themselves never ask: macros and clients scan unattended.
STDMETHODIMP CDarvoSessionRoot::SaveModifiedBeforeScan(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(TRUE);
  CRecordingDocument* window = GetRecordingDocument(nullptr, TRUE);
  // The answer is already TRUE here, so a scan that would not drop anything goes ahead without a
  // question.
  if (!CScanJob::WouldDropUnsavedImage(this, window, m_pRecording)) return S_OK;
  *result = Bool(Guarded([&] { return window->SaveModified(); }));
  return S_OK;
}

// The user's line scan asks this first: a window without a plane image
// would show the line on nothing in its "Select" view, so the overview is
// scanned before the line. TRUE only for a line scan the current window
// cannot show on an image (a new window has none).
STDMETHODIMP CDarvoSessionRoot::LineScanNeedsOverview(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(FALSE);
  // Only a plain line scan can need an overview. Noodle mode and a time series are left out, and
  // so is a missing recording, for which the answer remains FALSE.
  if (!m_pRecording || !yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(m_pRecording->GetScanMode()), "Line") ||
      m_pRecording->GetNoodleMode() || m_pRecording->GetTimeSeries())
    return S_OK;
  // A window the scan would not reuse gives TRUE at once, without looking for an overview. A
  // window that would be reused gives TRUE only if it has no overview for this recording.
  CRecordingDocument* window = GetRecordingDocument(nullptr, TRUE);
  *result = Bool(!CScanJob::WouldReuse(this, window, m_pRecording, TRUE) ||
                 !scanstores::HasLineOverview(window, m_pRecording));
  return S_OK;
}

// The final TRUE asks for a visible window; StartInvisibleScan makes the same call with FALSE.
STDMETHODIMP CDarvoSessionRoot::StartScan(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartScan(w, r, TRUE);
  });
}

STDMETHODIMP CDarvoSessionRoot::StartScanMeanOfRois(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartScanMeanOfRois(w, r);
  });
}

STDMETHODIMP CDarvoSessionRoot::StartContinuousScan(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartContinuousScan(w, r, TRUE);
  });
}

STDMETHODIMP CDarvoSessionRoot::StartFastScan(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartFastScan(w, r);
  });
}

// Answers the destination object just as StartScan does, so a client can work with the image
// although no window is shown.
STDMETHODIMP CDarvoSessionRoot::StartInvisibleScan(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartScan(w, r, FALSE);
  });
}

STDMETHODIMP CDarvoSessionRoot::StartInvisibleContinuousScan(IDispatch** result) {
  return AnswerScan(result, FALSE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartContinuousScan(w, r, FALSE);
  });
}

// The track order is captured by value and joins the arguments that AnswerScan supplies, so the
// shared function type needs no extra parameter.
STDMETHODIMP CDarvoSessionRoot::StartAutoBC(LONG TrackMultiplexOrder, IDispatch** result) {
  return AnswerScan(result, FALSE, [=](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.StartAutoBC(w, r, TrackMultiplexOrder);
  });
}

STDMETHODIMP CDarvoSessionRoot::ScanVerticalPlaneAndSelectRange(DOUBLE InitialUpperPosition,
                                                                 DOUBLE InitialLowerPosition,
                                                                 DOUBLE InitialActualPosition, IDispatch** result) {
  // Half the height comes from the gaps between planes, one fewer than the planes: 41 planes at
  // 0.5 micrometres give 0.5 * 40 / 2 = 10 micrometres, or 0.00001 metres.
  if (m_pRecording) {
    // Half the stack height, metres.
    const double half = m_pRecording->GetPlaneSpacing() * (m_pRecording->GetPlanesPerVolume() - 1) / 2 * kMicro;
    // A Z-scanner under an inverted stand moves the other way.
    const BOOL flip = m_pRecording->GetStandIsUlvi() != 0 &&
                      yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(m_pRecording->GetSpecialScanMode()),
                                                      "ZScanner");
    // Set before the scan starts, so the range is already known when the new window appears and
    // its selection is published.
    m_range.Preset(InitialUpperPosition, InitialLowerPosition, InitialActualPosition, half, flip);
  }
  // Passes TRUE for alwaysScanning: selecting on a scanned plane needs the scanning light path
  // even if the recording itself is for the camera.
  const HRESULT hr = AnswerScan(result, TRUE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.ScanVerticalPlaneAndSelectRange(w, r);
  });
  // The new window is the current one: its range view starts at the preset.
  if (SUCCEEDED(hr) && *result && m_pRecording) PublishRangeSelection();
  return hr;
}

STDMETHODIMP CDarvoSessionRoot::ScanPlaneAndSelectPoint(IDispatch** result) {
  // Like the range selection, this forces the scanning light path. The selection is published
  // afterwards because it goes to the current window, which the scan has yet to make.
  const HRESULT hr = AnswerScan(result, TRUE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.ScanPlaneAndSelectPoint(w, r);
  });
  // The new window is the current one: its point view shows where the scan points.
  if (SUCCEEDED(hr) && *result && m_pRecording) PublishPointSelection();
  return hr;
}

STDMETHODIMP CDarvoSessionRoot::ScanPlaneAndSelectHorizontal(DOUBLE InitialLinePositionX,
                                                              DOUBLE InitialLinePositionY, IDispatch** result) {
  // Converted to metres on entry: a client value of 100 is kept as 0.0001. The members are set
  // before the scan so that they hold the new line when the window is made.
  m_lineX = InitialLinePositionX * kMicro;
  m_lineY = InitialLinePositionY * kMicro;
  const HRESULT hr = AnswerScan(result, TRUE, [](CSessionOperations& o, CRecordingDocument* w, COleRecording* r) {
    return o.ScanPlaneAndSelectHorizontal(w, r);
  });
  // The HRESULT alone is not enough here, because AnswerScan returns S_OK with a null object when
  // no scan started.
  if (SUCCEEDED(hr) && *result) PublishLineSelection();
  return hr;
}

// A second name for ScanPlaneAndSelectHorizontal; it also starts a scan and does not merely move
// the line.
STDMETHODIMP CDarvoSessionRoot::HorizontalSelectLine(DOUBLE InitialLinePositionX, DOUBLE InitialLinePositionY,
                                                      IDispatch** result) {
  return ScanPlaneAndSelectHorizontal(InitialLinePositionX, InitialLinePositionY, result);
}

// Makes a window without scanning, so neither the light path nor the current window is touched on
// the way.
STDMETHODIMP CDarvoSessionRoot::NewScanWindow(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (CSessionOperations* operations = EnsureOperations())
    *result = DocumentObject(Guarded([&] { return operations->NewScanWindow(m_pRecording, 2); }));
  return S_OK;
}

// All sizes are passed on without a test here, and a refused combination shows as a null object.
// Any nonzero Visible shows the window.
STDMETHODIMP CDarvoSessionRoot::MakeNewImageDocument(LONG DimensionX, LONG DimensionY, LONG DimensionZ,
                                                      LONG DimensionT, LONG Channels, LONG DataType, SHORT Visible,
                                                      IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (CSessionOperations* operations = EnsureOperations())
    *result = DocumentObject(Guarded([&] {
      return operations->MakeNewImageDocument(DimensionX, DimensionY, DimensionZ, DimensionT, Channels, DataType, 2,
                                              Visible != 0);
    }));
  return S_OK;
}

// Takes no Y size, because a line scan image has a single line per plane.
STDMETHODIMP CDarvoSessionRoot::MakeNewLinescanImageDocument(LONG DimensionX, LONG DimensionZ, LONG DimensionT,
                                                              LONG Channels, LONG DataType, SHORT Visible,
                                                              IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (CSessionOperations* operations = EnsureOperations())
    *result = DocumentObject(Guarded([&] {
      return operations->MakeNewLinescanImageDocument(DimensionX, DimensionZ, DimensionT, Channels, DataType,
                                                      Visible != 0);
    }));
  return S_OK;
}

// The answer is -1 only if the operations object accepted the marker; the number is not tested
// here.
STDMETHODIMP CDarvoSessionRoot::SetMarker(LONG NumberMarker, SHORT* result) {
  if (!result) return E_POINTER;
  *result = 0;
  CSessionOperations* operations = EnsureOperations();
  if (operations && operations->SetMarker(m_pRecording, NumberMarker)) *result = -1;
  return S_OK;
}

// Does not create the operations object: if none exists yet, no scan has been started through it
// and null is the right answer.
STDMETHODIMP CDarvoSessionRoot::GetLastScanDestination(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = m_pOperations ? DocumentObject(m_pOperations->GetLastScanDestination()) : nullptr;
  return S_OK;
}

// Three signs count as scanning: scan ends that are still waiting to be handled, a scan of the
// operations object, and one of the recording. The first keeps the session busy until the end of a
// scan has been dealt with.
BOOL CDarvoSessionRoot::IsSessionScanning() {
  return m_pendingScanEnds.load() > 0 || (m_pOperations && m_pOperations->IsScanning()) ||
         (m_pRecording && m_pRecording->IsScanning());
}

// Reacts to property events of the scan controller. Exceptions are caught here and turned into
// messages, so none of these two kinds passes into the code that delivers the event.
void CDarvoSessionRoot::OnScanPropertyEvent(LONG event) {
  if (!m_pRecording) return;
  try {
    if (event == kEventAutoBCEnd) {
      // The controller changed gains and offsets: take them over.
      m_pRecording->ReceiveAllFromHardware();
    } else if (event == kEventScanEnd) {
      // Without an operations object there is no scan of its own to finish, so the event is
      // dropped.
      if (m_pOperations) m_pOperations->OnScanEndEvent(m_pRecording);
    } else if (event == kEventTimeIntervalChanged) {
      // Only the tracks are read back, a smaller transfer than the full one after the automatic
      // adjustment.
      m_pRecording->ReceiveTracksFromHardware();
    }
  } catch (CException* e) {
    // The report comes first because Delete frees the exception. A CException is caught by
    // pointer, so the handler has to dispose of it itself.
    e->ReportError();
    e->Delete();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

// The caller has to make sure that a recording exists, since it is used here without a test. The
// link carries 32-bit style words, so each coordinate is split into two and a point takes four.
void CDarvoSessionRoot::PublishPointSelection() {
  LinkWord w[4];
  LinkWordsOfDouble(m_pRecording->GetSample0X() * kMicro, &w[0], &w[1]);
  LinkWordsOfDouble(m_pRecording->GetSample0Y() * kMicro, &w[2], &w[3]);
  // Sends the scan centre first, in metres, before any selected points.
  m_xPointSelectionLink.Op5(w[0], w[1], w[2], w[3]);
  double x = 0, y = 0;
  // A count of zero ends the work here, so the second message is sent only if the recording has at
  // least one point.
  if (const long count = m_pRecording->GetPointPosition(&x, &y)) {
    LinkWordsOfDouble(x * kMicro, &w[0], &w[1]);
    LinkWordsOfDouble(y * kMicro, &w[2], &w[3]);
    m_xPointSelectionLink.Op7(w[0], w[1], w[2], w[3], static_cast<LinkWord>(count));
  }
}

// Sends the size and place of the scan field to the current window, and on request to a running
// scan. The answer is TRUE on each path, also when there is nothing to publish.
BOOL CDarvoSessionRoot::PublishScanGeometry(bool toRunningScan) {
  // Publishing may cause changes that call this member again. The flag makes such an inner call
  // return at once instead of running in circles.
  if (!m_pRecording || m_publishingGeometry) return TRUE;
  m_publishingGeometry = true;
  // The destructor clears the flag on each way out, an exception included. With a plain assignment
  // at the end, one exception would leave the flag set and block all later publishing.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_publishingGeometry};
  // A closed window is treated as no window; the running scan and the point selection are still
  // served.
  CRecordingDocument* document = IsValidRecordingDocument(m_pCurrentDocument) ? m_pCurrentDocument : nullptr;
  const BOOL scanner = m_pRecording->IsScannerRecording();
  // Spacings in metres. At 0.25 micrometres, 512 samples make a field 0.000128 metres wide.
  const double sample = m_pRecording->GetSampleSpacing() * 1e-6, line = m_pRecording->GetLineSpacing() * 1e-6;
  ScanField field;
  // The scanner takes precedence if both devices are in use. The camera branch leaves the rotation
  // at the default of ScanField.
  if (scanner) {
    field.centreX = m_pRecording->GetSample0X() * 1e-6;
    field.centreY = m_pRecording->GetSample0Y() * 1e-6;
    field.width = m_pRecording->GetSamplesPerLine() * sample;
    field.height = m_pRecording->GetLinesPerPlane() * line;
    field.rotation = m_pRecording->GetRotation();
  } else if (m_pRecording->IsCameraRecording()) {
    // The camera offset is counted in pixels, so it is multiplied by the spacing: an offset of 10
    // at 0.25 micrometres is 0.0000025 metres. The scanner's centre is a length already.
    field.centreX = m_pRecording->GetCameraOffsetX() * sample;
    field.centreY = m_pRecording->GetCameraOffsetY() * line;
    field.width = m_pRecording->GetCameraFrameWidth() * sample;
    field.height = m_pRecording->GetCameraFrameHeight() * line;
  }
  // With neither scanner nor camera the field was never filled, so it is not sent.
  if (document && (scanner || m_pRecording->IsCameraRecording())) document->m_xScanAreaLink.SetScanField(field);
  const BOOL scanning = m_pRecording->IsScanning();
  // A running scan is changed only if the caller asked for it; otherwise only the display follows
  // the new geometry.
  if (toRunningScan && scanning && m_pOperations) m_pOperations->ApplyScanResult(m_pRecording);
  if (scanner) PublishPointSelection();
  // The mode is held in a local string because text points into it and is used in both comparisons
  // below.
  const CSafeString mode = m_pRecording->GetScanMode();
  const char* text = static_cast<const char*>(mode);
  // For modes other than Stack and Plane, such as Line, the frame follows the scan, but not while
  // a scan is running. It comes after SetScanField, so the new field has already been sent.
  if (document && !scanning && !yrel::platform::EqualNoCaseUtf8(text, "Stack") &&
      !yrel::platform::EqualNoCaseUtf8(text, "Plane"))
    document->m_xScanAreaLink.SetFrameFromScan();
  return TRUE;
}

// Answers -1 when the operations object reports success and 0 for a refusal as well as for a
// missing operations object.
STDMETHODIMP CDarvoSessionRoot::CameraControl(SHORT* result) {
  if (!result) return E_POINTER;
  CSessionOperations* operations = EnsureOperations();
  *result = operations && operations->CameraControl() ? -1 : 0;
  return S_OK;
}

// Differs from CameraControl only in the operation it calls; the two failure causes cannot be told
// apart here either.
STDMETHODIMP CDarvoSessionRoot::CameraDialog(SHORT* result) {
  if (!result) return E_POINTER;
  CSessionOperations* operations = EnsureOperations();
  *result = operations && operations->CameraDialog() ? -1 : 0;
  return S_OK;
}
