// ICorvisto of the FCS session root: each member ensures the controller
// session (the measure control) where it needs it and passes the call on.
// Booleans go out as -1 and 0; failures have been reported and give 0,
// 0.0 or null.
#include <cstdio>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsDevice.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "platform/afx/DocTemplate.h"
#include "platform/com/Bstr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// All 16 bits set, the Automation form of true: a script's bitwise Not turns -1 into 0, while Not
// 1 would give -2, which still counts as true.
constexpr SHORT kTrue = -1;
constexpr SHORT kFalse = 0;
// The longest StopMeasureAndWait holds up its caller: 10000 ms, ten seconds.
constexpr DWORD kStopTimeoutMs = 10000;

// Collapses whatever nonzero value the session gives to -1, so a BOOL of 1 or 2 reaches the client
// as the same true.
SHORT Bool(BOOL value) { return value ? kTrue : kFalse; }

// The document's automation object with a reference for the caller (the
// document hands it out with that one).
IDispatch* DispatchOf(CFcsDocument* document) { return document ? document->GetAutomationObject() : nullptr; }

}  // namespace

// Checks the out pointer and clears what it points to before anything else runs, so each later
// early return leaves a defined 0, 0.0 or null. It expands to two statements, so it can't be the
// body of an if without braces.
#define FCS_RESULT(out)        \
  if (!(out)) return E_POINTER; \
  *(out) = {};
// Declares the local "session" that the code after it uses, so it fits once in a scope and no
// other local there may have that name. It returns S_OK without a session, so FCS_RESULT has to
// come first to have set the result.
#define FCS_SESSION_OR(out)                                    \
  CFcsControllerSession* session = GetControllerSession();     \
  if (!session) return S_OK;
// The whole body of a member whose out parameter is named "result". The call is pasted behind
// "session->", so it runs the session's method even where the root's member has the same name, and
// its arguments are evaluated only once there is a session.
#define FCS_PASS_ON_BOOL(call)            \
  FCS_RESULT(result)                      \
  FCS_SESSION_OR(result)                  \
  *result = Bool(session->call);          \
  return S_OK;

STDMETHODIMP CFcsSessionRoot::get_StageSpeedIndex(LONG* value) {
  FCS_RESULT(value)
  FCS_SESSION_OR(value)
  *value = session->GetStageSpeedIndex();
  return S_OK;
}

// Without a session the value is dropped and the client still gets S_OK; nothing is kept for a
// later session.
STDMETHODIMP CFcsSessionRoot::put_StageSpeedIndex(LONG value) {
  if (CFcsControllerSession* session = GetControllerSession()) session->SetStageSpeedIndex(value);
  return S_OK;
}

// The flag is the root's own, so unlike the stage speed it can be read and set without a
// controller.
STDMETHODIMP CFcsSessionRoot::get_MoveDuringMeasure(SHORT* value) {
  FCS_RESULT(value)
  *value = Bool(m_move != 0);
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::put_MoveDuringMeasure(SHORT value) {
  // Stored as 0 or 1 whatever the client sent: 5 is kept as 1 and read back as -1.
  m_move = value != 0;
  return S_OK;
}

// A null pointer is the way to let the control program go. S_OK comes back in both cases and
// doesn't tell whether the binding succeeded.
STDMETHODIMP CFcsSessionRoot::SetControlProgram(IDispatch* pDispatchPointer) {
  if (!pDispatchPointer)
    Unbind();
  else
    Bind(pDispatchPointer);
  return S_OK;
}

// The handle arrives as a 32-bit LONG and is widened through LONG_PTR before the cast. Window
// handles have 32 significant bits, so the value stays usable in a 64-bit process.
STDMETHODIMP CFcsSessionRoot::SetParentWindowHandle(LONG Window) {
  if (CCorvistoApp* app = CCorvistoApp::Get())
    app->SetParentWindowHandle(reinterpret_cast<HWND>(static_cast<LONG_PTR>(Window)));
  return S_OK;
}

// The handler in place is dropped before the new one is offered, so a result of 0 doesn't mean
// that the former one still gets events. The inner call is the overload with one argument, not
// this member again.
STDMETHODIMP CFcsSessionRoot::SetEventHandler(IDispatch* pDispatchPointer, SHORT* result) {
  FCS_RESULT(result)
  DropEventHandler();
  *result = Bool(SetEventHandler(pDispatchPointer));
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::ReleaseEventHandler() {
  DropEventHandler();
  return S_OK;
}

// As with MethodDatabase and Device, a missing session shows as a null pointer beside S_OK, so a
// client has to test the pointer and not the HRESULT.
STDMETHODIMP CFcsSessionRoot::MeasureParameters(IDispatch** parameters) {
  FCS_RESULT(parameters)
  if (CFcsControllerSession* session = GetControllerSession()) *parameters = session->GetMeasureParametersDispatch();
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::MethodDatabase(IDispatch** database) {
  FCS_RESULT(database)
  if (CFcsControllerSession* session = GetControllerSession()) *database = session->GetMethodDatabaseDispatch();
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::Device(IDispatch** device) {
  FCS_RESULT(device)
  if (CFcsControllerSession* session = GetControllerSession()) *device = session->GetDeviceDispatch();
  return S_OK;
}

// Passes no target document; StartMeasureToDocument takes the same path with one.
STDMETHODIMP CFcsSessionRoot::StartMeasure(IDispatch** document) {
  FCS_RESULT(document)
  *document = DispatchOf(StartMeasureIntoDocument(nullptr));
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::StartMeasureOnePosition(LONG Position, LONG Chamber, IDispatch** document) {
  FCS_RESULT(document)
  CFcsDocumentManager* manager = GetDocumentManager();
  CFcsControllerSession* session = GetControllerSession();
  if (!manager || !session) return S_OK;
  // Comes before the start, and the measure parameters are fetched after it, as an argument of the
  // start call.
  session->CheckTubusSlider();
  *document = DispatchOf(
      manager->StartMeasureOnePosition(Position, Chamber, m_current, session->GetMeasureParameters()));
  return S_OK;
}

// Finds the target by comparing the client's pointer with the automation object of each open
// document. Null, or a pointer that belongs to none of them, leaves the target null, and the call
// then does the same as StartMeasure.
STDMETHODIMP CFcsSessionRoot::StartMeasureToDocument(IDispatch* Document, IDispatch** document) {
  FCS_RESULT(document)
  CFcsDocument* target = nullptr;
  if (Document && m_template)
    for (CDocument* candidate : m_template->Documents()) {
      // Documents of another class give null here and are passed over.
      auto* fcs = dynamic_cast<CFcsDocument*>(candidate);
      IDispatch* own = fcs ? fcs->GetAutomationObject() : nullptr;
      // GetAutomationObject came with a reference, which has to go back for each candidate,
      // matching or not. Afterwards "own" serves as an address and is not called through.
      if (own) own->Release();  // compared only
      if (own && own == Document) {
        target = fcs;
        break;
      }
    }
  *document = DispatchOf(StartMeasureIntoDocument(target));
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::IsMeasureRunning(SHORT* result) { FCS_PASS_ON_BOOL(IsMeasureRunning()) }

STDMETHODIMP CFcsSessionRoot::GetMeasureTime(DOUBLE* seconds) {
  FCS_RESULT(seconds)
  FCS_SESSION_OR(seconds)
  *seconds = session->GetTotalTime();
  return S_OK;
}

// Gives the client no outcome; StopMeasureAndWait is the member that says whether the measurement
// ended.
STDMETHODIMP CFcsSessionRoot::StopMeasure() {
  if (CFcsControllerSession* session = GetControllerSession()) session->StopMeasure();
  return S_OK;
}

// Looks at m_session directly instead of through GetControllerSession, which would set up a
// session. No session counts as stopped and gives -1; with one, 0 means that the stop didn't
// succeed within the time-out.
STDMETHODIMP CFcsSessionRoot::StopMeasureAndWait(SHORT* result) {
  FCS_RESULT(result)
  // Without a session nothing can run; none is made for the question.
  *result = Bool(!m_session || m_session->StopMeasureAndWait(kStopTimeoutMs));
  return S_OK;
}

// The adjustment of all three axes has no coarse choice and passes FALSE; the members for one axis
// let the client choose.
STDMETHODIMP CFcsSessionRoot::__StartAutomaticPinholeAdjustXYZ(LONG Index, SHORT* result) {
  FCS_PASS_ON_BOOL(StartPinholeAdjustDialog(Index, "XYZ", FALSE))
}

STDMETHODIMP CFcsSessionRoot::__StartAutomaticPinholeAdjustX(LONG Index, SHORT Coarse, SHORT* result) {
  FCS_PASS_ON_BOOL(StartPinholeAdjustDialog(Index, "X", Coarse != 0))
}

STDMETHODIMP CFcsSessionRoot::__StartAutomaticPinholeAdjustY(LONG Index, SHORT Coarse, SHORT* result) {
  FCS_PASS_ON_BOOL(StartPinholeAdjustDialog(Index, "Y", Coarse != 0))
}

STDMETHODIMP CFcsSessionRoot::__StartAutomaticPinholeAdjustZ(LONG Index, SHORT Coarse, SHORT* result) {
  FCS_PASS_ON_BOOL(StartPinholeAdjustDialog(Index, "Z", Coarse != 0))
}

// While a measurement runs the dialog isn't opened, and the client gets the same 0 as without a
// session.
STDMETHODIMP CFcsSessionRoot::__ZScanDialog(SHORT* result) {
  FCS_RESULT(result)
  FCS_SESSION_OR(result)
  if (session->IsMeasureRunning()) return S_OK;
  *result = Bool(session->XyzScanDialog());
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::__CountRateDisplay(LONG Channel, SHORT show, SHORT activate, SHORT* result) {
  FCS_PASS_ON_BOOL(ShowCountRateDisplay(Channel, show != 0, activate != 0))
}

STDMETHODIMP CFcsSessionRoot::IsCountRateDisplayChannel(LONG Channel, SHORT* result) {
  FCS_PASS_ON_BOOL(IsCountRateDisplayChannel(Channel))
}

// The session is ensured first, although it is the document manager that evaluates; without either
// the document stays null.
STDMETHODIMP CFcsSessionRoot::Evaluate(BSTR FileName, IDispatch** document) {
  FCS_RESULT(document)
  CFcsDocumentManager* manager = GetControllerSession() ? GetDocumentManager() : nullptr;
  if (!manager) return S_OK;
  // A null BSTR and an empty one both end as an empty string, which is handed on as a null name.
  // The manager so has one case for "no file named".
  const std::string name = FileName ? yrel::com::BstrToUtf8(FileName) : std::string();
  *document = DispatchOf(manager->EvaluateFiles(name.empty() ? nullptr : name.c_str()));
  return S_OK;
}

// The closing is the root's own work, yet it is done only with a session; without one the result
// is 0 and the documents stay open.
STDMETHODIMP CFcsSessionRoot::CloseAllImageWindows(SHORT AskForSaveModified, SHORT* result) {
  FCS_RESULT(result)
  if (!GetControllerSession()) return S_OK;
  *result = Bool(CloseAllDocuments(AskForSaveModified != 0));
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::CloseAllDialogs() { return S_OK; }

STDMETHODIMP CFcsSessionRoot::SaveMeasureParamsToMethodDb(SHORT* result) {
  FCS_PASS_ON_BOOL(SaveParametersToMethodDatabase())
}

// Reduces the client's true to 1 before it is passed on: -1 != 0 gives 1.
STDMETHODIMP CFcsSessionRoot::SetWriteToMethodAllowed(SHORT Set) {
  AllowWriteToMethod(static_cast<LONG>(Set != 0));
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::DisableLight(SHORT Disable, SHORT* result) { FCS_PASS_ON_BOOL(DisableLight(Disable != 0)) }

STDMETHODIMP CFcsSessionRoot::MoveToMeasurePosition(LONG Position, SHORT* result) {
  FCS_PASS_ON_BOOL(MoveToMeasurePosition(Position))
}

STDMETHODIMP CFcsSessionRoot::MoveStageToPosition(DOUBLE PositionX, DOUBLE PositionY, SHORT* result) {
  FCS_PASS_ON_BOOL(MoveStageToPosition(PositionX, PositionY))
}

STDMETHODIMP CFcsSessionRoot::MoveFocusToPosition(DOUBLE PositionZ, SHORT* result) {
  FCS_PASS_ON_BOOL(MoveFocusToPosition(PositionZ))
}

STDMETHODIMP CFcsSessionRoot::FocusToLoadPosition(SHORT* result) { FCS_PASS_ON_BOOL(FocusToLoadPosition()) }

STDMETHODIMP CFcsSessionRoot::FocusToWorkPosition(SHORT* result) { FCS_PASS_ON_BOOL(FocusToWorkPosition()) }

// The result is checked and cleared first, so a null coordinate pointer gives E_POINTER with the
// result already at 0. The coordinates aren't cleared, because a failed read has to leave the
// caller's values alone.
STDMETHODIMP CFcsSessionRoot::GetCurrentStagePosition(DOUBLE* PositionX, DOUBLE* PositionY, SHORT* result) {
  FCS_RESULT(result)
  if (!PositionX || !PositionY) return E_POINTER;
  FCS_SESSION_OR(result)
  double x = *PositionX, y = *PositionY;
  *result = Bool(session->GetCurrentStagePosition(x, y));
  // Both coordinates are written together and only after success; what a failed call may have left
  // in x and y is thrown away.
  if (*result) *PositionX = x, *PositionY = y;
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::GetCurrentFocusPosition(DOUBLE* PositionZ, SHORT* result) {
  FCS_RESULT(result)
  if (!PositionZ) return E_POINTER;
  FCS_SESSION_OR(result)
  double z = *PositionZ;
  *result = Bool(session->GetCurrentFocusPosition(z));
  // The same rule as for the stage: the caller's value changes only together with a result of -1.
  if (*result) *PositionZ = z;
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::UnlockStageDrives(SHORT Unlock, SHORT* result) {
  FCS_PASS_ON_BOOL(UnlockStageDrives(Unlock != 0))
}

STDMETHODIMP CFcsSessionRoot::CheckStageInitialization(SHORT* result) { FCS_PASS_ON_BOOL(CheckStageInitialization()) }

STDMETHODIMP CFcsSessionRoot::IsStageOrFocusBusy(SHORT* result) {
  FCS_RESULT(result)
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::IsStageBusy(SHORT* result) { FCS_PASS_ON_BOOL(IsStageBusy()) }

STDMETHODIMP CFcsSessionRoot::IsFocusBusy(SHORT* result) { FCS_PASS_ON_BOOL(IsFocusBusy()) }

STDMETHODIMP CFcsSessionRoot::SwitchCameraMirror(LONG CameraPosition, SHORT* result) {
  FCS_PASS_ON_BOOL(SwitchCameraMirror(CameraPosition))
}

STDMETHODIMP CFcsSessionRoot::OptionsFcs() {
  // The KQV options are offered only on an instrument with that part.
  if (CFcsControllerSession* session = GetControllerSession()) RunSettingsDialog(session, m_isKqv);
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::HardwareSettingDialog(SHORT* result) { FCS_PASS_ON_BOOL(HardwareSettingsDialog()) }

STDMETHODIMP CFcsSessionRoot::AddCurrentKqvImagePosToList(SHORT* result) {
  FCS_RESULT(result)
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::IsValidKqvImagePositionSelected(SHORT* result) {
  FCS_RESULT(result)
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::DeleteKqvImagePos(LONG, SHORT* result) {
  FCS_RESULT(result)
  return S_OK;
}

// The dialog belongs to the root and not to the session, so FCS_PASS_ON_BOOL doesn't fit; the
// session is still required before it opens.
STDMETHODIMP CFcsSessionRoot::TubusSliderDialog(LONG Position, SHORT* result) {
  FCS_RESULT(result)
  if (!GetControllerSession()) return S_OK;
  *result = Bool(RunTubusSliderDialog(Position));
  return S_OK;
}

// There is no result to show a failure. The three values are taken as they come in and replaced
// all together or not at all, so a caller can preset them and see whether they changed.
STDMETHODIMP CFcsSessionRoot::GetStageStepRange(DOUBLE* pdMinValue, DOUBLE* pdMaxValue, DOUBLE* pdResolution) {
  if (!pdMinValue || !pdMaxValue || !pdResolution) return E_POINTER;
  CFcsControllerSession* session = GetControllerSession();
  if (!session) return S_OK;
  double minimum = *pdMinValue, maximum = *pdMaxValue, resolution = *pdResolution;
  if (session->GetStageStepRange(minimum, maximum, resolution))
    *pdMinValue = minimum, *pdMaxValue = maximum, *pdResolution = resolution;
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::GetStageStep(DOUBLE* value) {
  FCS_RESULT(value)
  FCS_SESSION_OR(value)
  *value = session->GetStageStep();
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::SetStageStep(DOUBLE dValue) {
  if (CFcsControllerSession* session = GetControllerSession()) session->SetStageStep(dValue);
  return S_OK;
}

// Reads the flag from the measure parameters; if the session has none, the mode counts as off.
STDMETHODIMP CFcsSessionRoot::GetHigherLaserPowerBleachMode(SHORT* result) {
  FCS_RESULT(result)
  FCS_SESSION_OR(result)
  CFcsMeasureParameters* parameters = session->GetMeasureParameters();
  *result = Bool(parameters && parameters->HigherLaserPowerBleachMode);
  return S_OK;
}

STDMETHODIMP CFcsSessionRoot::SetHigherLaserPowerBleachMode(SHORT sValue) {
  if (CFcsControllerSession* session = GetControllerSession()) {
    // The getter reads this field, so it has to be set along with the call to the session below.
    // The session is told even when there are no parameters.
    if (CFcsMeasureParameters* parameters = session->GetMeasureParameters())
      parameters->HigherLaserPowerBleachMode = sValue != 0;
    session->SetHigherLaserPowerBleachMode(sValue != 0);
  }
  return S_OK;
}

// The flag is the root's own, but it is shown only with a session: without one the client reads 0
// even if 1 is stored.
STDMETHODIMP CFcsSessionRoot::get_UsePiezo(SHORT* value) {
  FCS_RESULT(value)
  if (!GetControllerSession()) return S_OK;
  *value = Bool(m_usePiezo != 0);
  return S_OK;
}

// Without a session the value is dropped, unlike that of put_MoveDuringMeasure.
STDMETHODIMP CFcsSessionRoot::put_UsePiezo(SHORT value) {
  // Stored only: the controller learns it at the next binding.
  if (GetControllerSession()) m_usePiezo = value != 0;
  return S_OK;
}

#undef FCS_PASS_ON_BOOL
#undef FCS_SESSION_OR
#undef FCS_RESULT
