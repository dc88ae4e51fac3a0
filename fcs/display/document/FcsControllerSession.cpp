/*
 * Holds the connection to the instrument's FCS controller and carries requests to it. Connecting
 * fetches the controller through the control program's hardware objects, attaches the measure
 * parameters and downloads them; a failure on the way leaves the session disconnected. Some
 * requests go straight to the controller by dispatch id, others through the measure parameters,
 * whose thrown failures are shown and turned into FALSE. The device, the method database and the
 * parameters are created on first use and survive a disconnect, while the count rate display is
 * closed with the connection.
 */
#include "fcs/display/document/FcsControllerSession.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsDevice.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/CountRateDisplay.h"
#include "fcs/display/ui/DriveInitializationDialog.h"
#include "fcs/display/ui/ZScanWarningDialog.h"
#include "fcs/display/ui/FcsHardwareSettingsDialog.h"
#include "fcs/display/ui/PinholeAdjustDialog.h"
#include "fcs/display/ui/SaveMethodDialog.h"
#include "fcs/display/ui/TubusSliderDialogs.h"
#include "fcs/display/ui/XyzScanParametersDialog.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "fcs/display/ui/ZScanMapDialog.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

// Profile section in which XyzScanDialog keeps its settings, whichever axes are scanned.
constexpr const char* kZScan = "ZScan";
constexpr DISPID kHardwareObjects = 3;  // IKetra::pHardwareObjects
// Stage name under which the controller is asked for the piezo; the name of the current stage is
// compared with it.
constexpr char kPiezoStage[] = "StageP";

}  // namespace

// Lays whole steps from the start, so the grid may stop short of the requested end. From 0 to 78
// um with a distance of 10 um, 7 steps fit, which gives 8 points and an end at 70 um.
FcsScanAxisGrid MakeScanAxisGrid(double start, double end, double distanceMicrometres) {
  FcsScanAxisGrid grid;
  grid.start = start;
  const double interval = end - start;
  grid.step = distanceMicrometres * 1e-6;
  // At most half the interval, so that a distance that is too large still gives a middle point: 10
  // um with a distance of 20 um is scanned in steps of 5 um, at 3 points.
  if (grid.step > interval / 2) grid.step = interval / 2;
  // A step of zero, from a zero distance or an empty interval, must not be divided by. It gives
  // two points, both at the start.
  const double steps = grid.step > 0 ? std::floor(interval / grid.step) : 0;
  grid.points = steps < 1 || grid.step == 0 ? 2 : static_cast<int>(steps) + 1;
  grid.end = start + (grid.points - 1) * grid.step;
  return grid;
}

// Even types are the single axes and map to kinds 0 to 2, odd types are the planes and map to 3 to
// 5. Type 4, the Z scan, becomes 4 / 2 = 2; type 3, the X-Z scan, becomes 1 + 3 = 4. XyzScanDialog
// uses the kind as an index into its table of axes.
int ScanKindOfDiagramType(int diagramType) { return diagramType / 2 + (diagramType % 2 ? 3 : 0); }

const char* ScanTitleOfDiagramType(int diagramType) {
  static const char* const kTitles[6] = {"X Scan", "X-Y Scan", "Y Scan", "X-Z Scan", "Z Scan", "Y-Z Scan"};
  // Null for a type outside the table; XyzScanDialog then passes an empty title.
  return diagramType >= 0 && diagramType < 6 ? kTitles[diagramType] : nullptr;
}

CFcsControllerSession::CFcsControllerSession() = default;

CFcsControllerSession::~CFcsControllerSession() {
  // The order matters: the display and the controller go first, then the database, which was given
  // this session, then the parameters, which were given a plain pointer to the device, and the
  // device last.
  Disconnect();
  m_methodDatabase.reset();
  m_parameters.reset();
  m_device.reset();
}

BOOL CFcsControllerSession::EnsureDevice() {
  if (m_device) return TRUE;
  // The nothrow form gives null when memory runs out, so that the user gets a message and the
  // caller FALSE instead of an exception.
  m_device.reset(new (std::nothrow) CFcsDevice);
  if (!m_device) ReportMessage(kMsgFcsLowOnMemory);
  return m_device != nullptr;
}

BOOL CFcsControllerSession::EnsureMethodDatabase() {
  if (m_methodDatabase) return TRUE;
  m_methodDatabase.reset(new (std::nothrow) CFcsMethodDatabase);
  if (!m_methodDatabase) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  // Linked before the database is handed out, so no caller sees one without its session.
  m_methodDatabase->SetSession(this);
  return TRUE;
}

// Creates the parameters once and keeps them only if they could be attached. The member is set
// before attaching, so a call back into this session during that step finds the object and does
// not start a second one.
BOOL CFcsControllerSession::EnsureMeasureParameters() {
  if (m_parameters) return TRUE;
  if (!EnsureDevice()) return FALSE;
  m_parameters.reset(new (std::nothrow) CFcsMeasureParameters);
  if (!m_parameters) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  // The device first: attaching seeds the lists from it.
  m_parameters->SetDevice(m_device.get());
  if (m_parameters->AttachToMeasureControl(this)) return TRUE;
  // Unlinked parameters are not kept: the next call tries again.
  m_parameters.reset();
  return FALSE;
}

// The session keeps ownership. Null means that the device or the parameters could not be created
// or attached, so callers have to test the result.
CFcsMeasureParameters* CFcsControllerSession::GetMeasureParameters() {
  return EnsureMeasureParameters() ? m_parameters.get() : nullptr;
}

BOOL CFcsControllerSession::Connect(IDispatch* controlProgram) {
  // The old connection is dropped before anything else, so a failed attempt, or a null control
  // program, leaves the session disconnected and not on the previous controller.
  Disconnect();
  if (!controlProgram) return FALSE;
  CComVariant objects;
  HRESULT hr = yrel::com::DispatchInvoke(controlProgram, kHardwareObjects, DISPATCH_METHOD, nullptr, 0, &objects);
  CComPtr<IHardware> hardware;
  CComPtr<IDispatch> fcs;
  CComPtr<IUnknown> controller;
  // A call that succeeds but returns no object is treated like a missing interface; the next line
  // relies on pdispVal not being null.
  if (SUCCEEDED(hr) && (objects.vt != VT_DISPATCH || !objects.pdispVal)) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware));
  // Each step runs only if the one before succeeded, so hr keeps the first failure and decides the
  // message below.
  if (SUCCEEDED(hr)) hr = hardware->get_pFcsController(&fcs);
  if (SUCCEEDED(hr) && !fcs) hr = E_NOINTERFACE;
  // This query only proves that the object is an FCS controller. The session goes on to keep the
  // dispatch pointer, because its calls are made by dispatch id.
  if (SUCCEEDED(hr)) hr = fcs->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&controller));
  if (FAILED(hr)) {
    ReportMessage(hr == E_NOINTERFACE ? kMsgNoController : kMsgFcsLowOnMemory);
    return FALSE;
  }
  // Stored before attaching, since the parameters are handed this session and not the controller
  // itself.
  m_controller = fcs;
  // Attached again for the new controller: the instrument's attenuators,
  // pinholes and channel filter sets, then the whole parameter set.
  const BOOL attached = m_parameters ? m_parameters->AttachToMeasureControl(this) : EnsureMeasureParameters();
  const BOOL transferred = attached && m_parameters->DownloadToController();
  // A controller that did not get the parameter set is not kept.
  if (!transferred) Disconnect();
  return transferred;
}

void CFcsControllerSession::Disconnect() {
  // The display was built with this controller, so it is closed before the reference is released.
  // With nothing connected both steps do nothing, so repeated calls are allowed.
  CloseCountRateDisplay();
  m_controller.Release();
}

// Follows the COM rule for returned interfaces: the caller gets a reference of its own and has to
// release it. When disconnected, the result is set to null and FALSE returned.
BOOL CFcsControllerSession::GetController(IDispatch** controller) {
  if (!controller) return FALSE;
  *controller = m_controller.p;
  if (!*controller) return FALSE;
  (*controller)->AddRef();
  return TRUE;
}

BOOL CFcsControllerSession::RunDriveInitializationDialog(BOOL stageMissing, BOOL focusMissing) {
  // Uses the parameters only if they exist already; unlike GetMeasureParameters this does not
  // create them.
  if (!IsConnected() || !m_parameters) return FALSE;
  CDriveInitializationDialog dialog(m_parameters.get(), stageMissing, focusMissing);
  return dialog.DoModal() == IDOK;
}

// ---- the controller's members ----

double CFcsControllerSession::GetTotalTime() {
  // Zero is also the answer when disconnected, so a caller cannot tell that from a real zero.
  double seconds = 0;
  if (IsConnected()) CFcsControllerDriver(m_controller).CallDouble(dispid::kDispGetTotalTime, {}, seconds);
  return seconds;
}

LONG CFcsControllerSession::GetStageSpeedIndex() {
  LONG index = 0;
  if (IsConnected()) CFcsControllerDriver(m_controller).GetLong(dispid::kDispStageSpeedIndex, index);
  return index;
}

BOOL CFcsControllerSession::SetStageSpeedIndex(LONG index) {
  return IsConnected() && SUCCEEDED(CFcsControllerDriver(m_controller).PutLong(dispid::kDispStageSpeedIndex, index));
}

BOOL CFcsControllerSession::GetStageStepRange(double& minimum, double& maximum, double& resolution) {
  // The three results are left untouched when there is no connection. Otherwise their addresses
  // are passed, so the controller's values arrive in the caller's variables.
  if (!IsConnected()) return FALSE;
  return SUCCEEDED(CFcsControllerDriver(m_controller)
                       .Call(dispid::kDispGetStageStepRange,
                             {CFcsControllerDriver::RefTo(&minimum), CFcsControllerDriver::RefTo(&maximum),
                              CFcsControllerDriver::RefTo(&resolution)}));
}

double CFcsControllerSession::GetStageStep() {
  double step = 0;
  if (IsConnected()) CFcsControllerDriver(m_controller).CallDouble(dispid::kDispGetStageStep, {}, step);
  return step;
}

BOOL CFcsControllerSession::SetStageStep(double step) {
  return IsConnected() && SUCCEEDED(CFcsControllerDriver(m_controller).Call(dispid::kDispSetStageStep, {CComVariant(step)}));
}

BOOL CFcsControllerSession::SetHigherLaserPowerBleachMode(BOOL flag) {
  // The flag is stored here and in the parameters even without a connection; FALSE then means only
  // that the controller did not get it.
  m_higherLaserPowerBleachMode = flag;
  if (CFcsMeasureParameters* parameters = GetMeasureParameters()) parameters->HigherLaserPowerBleachMode = flag;
  return IsConnected() &&
         SUCCEEDED(CFcsControllerDriver(m_controller).PutBool(dispid::kDispHigherLaserPowerBleachMode, flag));
}

BOOL CFcsControllerSession::GetHigherLaserPowerBleachMode() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  // The parameters' value counts; the session's own copy is used when there are no parameters.
  return parameters ? parameters->HigherLaserPowerBleachMode : m_higherLaserPowerBleachMode;
}

BOOL CFcsControllerSession::GetCalibrationOffset(double& x, double& y, double& z) {
  if (!IsConnected()) return FALSE;
  BOOL done = FALSE;
  const HRESULT hr = CFcsControllerDriver(m_controller)
                         .CallBool(dispid::kDispGetCalibrationOffset,
                                   {CFcsControllerDriver::RefTo(&x), CFcsControllerDriver::RefTo(&y),
                                    CFcsControllerDriver::RefTo(&z)},
                                   done);
  // Two answers have to agree: the call itself went through, and the controller reported success
  // in done.
  return SUCCEEDED(hr) && done;
}

BOOL CFcsControllerSession::SetCalibrationOffset(double x, double y, double z) {
  if (!IsConnected()) return FALSE;
  BOOL done = FALSE;
  const HRESULT hr = CFcsControllerDriver(m_controller)
                         .CallBool(dispid::kDispSetCalibrationOffset, {CComVariant(x), CComVariant(y), CComVariant(z)}, done);
  return SUCCEEDED(hr) && done;
}

BOOL CFcsControllerSession::SetUsePiezo(BOOL use) {
  if (!EnsureDevice() || !IsConnected()) return FALSE;
  CFcsControllerDriver controller(m_controller);
  // Before the piezo is switched off while in use, the stage is sent to -40 um on both axes. This
  // has to come before the switch, as the move is meant for the piezo. A failed query or move does
  // not hold up the switch.
  if (!use) {
    VARIANT_BOOL inUse = VARIANT_FALSE;
    BOOL read = FALSE;
    if (SUCCEEDED(controller.CallBool(dispid::kDispGetUsePiezo, {CFcsControllerDriver::RefTo(&inUse)}, read)) && read &&
        inUse) {
      BOOL moved = FALSE;
      controller.CallBool(dispid::kDispMoveStageToPosition, {CComVariant(-4e-05), CComVariant(-4e-05)}, moved);
    }
  }
  BOOL done = FALSE;
  // The comparison makes a C++ bool, so the variant carries a boolean; a BOOL passed as it is
  // would go over as an integer.
  return SUCCEEDED(controller.CallBool(dispid::kDispSetUsePiezo, {CComVariant(use != FALSE)}, done)) && done;
}

BOOL CFcsControllerSession::ReuseParameters(const CFcsMeasureParameters& source) {
  if (!IsConnected()) return FALSE;
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  return parameters && parameters->CopyFrom(source);
}

// ---- passed on to the measure parameters ----

namespace {

// A parameters operation that may throw a failed controller call.
template <class Operation>
BOOL Guarded(Operation operation) {
  // The failure arrives as a pointer, so it is shown and then freed with Delete. Exceptions of
  // other types pass through to the caller.
  try {
    return operation();
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    failure->Delete();
    return FALSE;
  }
}

}  // namespace

BOOL CFcsControllerSession::IsMeasureRunning() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  // FALSE also covers missing parameters and a failed query, so it does not prove that the
  // measurement has ended.
  return parameters && Guarded([&] { return parameters->IsFcsMeasureRunning(); });
}

BOOL CFcsControllerSession::StopMeasure() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  return parameters && Guarded([&] { return parameters->StopFcsMeasure(); });
}

BOOL CFcsControllerSession::StopMeasureAndWait(DWORD timeoutMs) {
  // The display is closed first, and stays closed even if the stop fails.
  CloseCountRateDisplay();
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  return parameters && Guarded([&] { return parameters->StopFcsMeasureAndWait(timeoutMs); });
}

// One parameters operation, FALSE without parameters or after a failed call.
#define FCS_PASS_ON(call)                                      \
  CFcsMeasureParameters* parameters = GetMeasureParameters(); \
  return parameters && Guarded([&] { return parameters->call; })

// The macro declares the local pointer and returns, so it has to be the last statement of a body
// and can stand there only once.
BOOL CFcsControllerSession::MoveToMeasurePosition(LONG position) { FCS_PASS_ON(MoveFcsToMeasurePosition(position)); }

BOOL CFcsControllerSession::GetCurrentStagePosition(double& x, double& y) {
  FCS_PASS_ON(QueryFcsStagePosition(x, y));
}

BOOL CFcsControllerSession::MoveStageToPosition(double x, double y) { FCS_PASS_ON(MoveFcsStageToPosition(x, y)); }

BOOL CFcsControllerSession::UnlockStageDrives(BOOL unlock) { FCS_PASS_ON(UnlockFcsStageDrives(unlock)); }

BOOL CFcsControllerSession::IsStageBusy() { FCS_PASS_ON(IsFcsStageBusy()); }

BOOL CFcsControllerSession::GetCurrentFocusPosition(double& z) { FCS_PASS_ON(QueryFcsFocusPosition(z)); }

BOOL CFcsControllerSession::MoveFocusToPosition(double z) { FCS_PASS_ON(MoveFcsFocusToPosition(z)); }

BOOL CFcsControllerSession::FocusToWorkPosition() { FCS_PASS_ON(MoveFcsFocusToWorkPosition()); }

BOOL CFcsControllerSession::FocusToLoadPosition() { FCS_PASS_ON(MoveFcsFocusToLoadPosition()); }

BOOL CFcsControllerSession::IsFocusBusy() { FCS_PASS_ON(IsFcsFocusBusy()); }

BOOL CFcsControllerSession::SwitchCameraMirror(LONG flag) {
  // Only the low 16 bits decide on the slider check: 1 or -1 asks for it, 0x10000 does not. The
  // whole value is passed on, whatever the check returns.
  if (flag & 0xFFFF) CheckTubusSlider();
  FCS_PASS_ON(SwitchFcsCameraMirror(flag));
}

BOOL CFcsControllerSession::DisableLight(BOOL disable) { FCS_PASS_ON(DisableFcsLighting(disable)); }

BOOL CFcsControllerSession::CheckStageInitialization() { FCS_PASS_ON(EnsureFcsDrivesInitialized()); }

#undef FCS_PASS_ON

BOOL CFcsControllerSession::IsFocusInitialized() {
  if (!IsConnected()) return FALSE;
  BOOL initialized = FALSE;
  // Asks the controller directly and not through the parameters, so a failed call gives FALSE
  // without a message from Guarded.
  return SUCCEEDED(CFcsControllerDriver(m_controller).CallBool(dispid::kDispIsFocusInitialized, {}, initialized)) &&
         initialized;
}

CFcsSampleCarrier* CFcsControllerSession::GetSampleCarrier() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  return parameters ? parameters->FindSampleCarrier() : nullptr;
}

IDispatch* CFcsControllerSession::GetMeasureParametersDispatch() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  return parameters ? parameters->GetAutomationObject() : nullptr;
}

IDispatch* CFcsControllerSession::GetMethodDatabaseDispatch() {
  return EnsureMethodDatabase() ? m_methodDatabase->GetAutomationObject() : nullptr;
}

IDispatch* CFcsControllerSession::GetDeviceDispatch() {
  return EnsureDevice() ? m_device->GetAutomationObject() : nullptr;
}

BOOL CFcsControllerSession::ResetDevice() {
  // Without a device there is nothing to reset, which counts as success.
  if (m_device) m_device->Invalidate();
  return TRUE;
}

// ---- the hardware dialogs ----

BOOL CFcsControllerSession::CheckTubusSlider() {
  // The text is loaded before the state is looked at, so a missing text is reported even if no
  // dialog would be needed. It is the one case that returns FALSE.
  CSafeString text;
  if (!text.LoadString(IDS_FCS_MOVE_TUBUS_SLIDER) || text.IsEmpty()) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  if (!parameters) return TRUE;
  Guarded([&] {
    // The state is requested first and then tested; the waiting dialog appears only if it has not
    // been reached by then.
    parameters->SetFcsSystemState();
    if (!parameters->IsFcsSystemState()) {
      CFcsTubusSliderFcsDialog wait;
      wait.SetTarget(parameters);
      wait.Show(text);
    }
    return TRUE;
  });
  // A failure inside Guarded has already been shown, so it does not change the result.
  return TRUE;
}

BOOL CFcsControllerSession::SaveParametersToMethodDatabase() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  if (!parameters || !EnsureMethodDatabase()) return FALSE;
  CSaveMethodDialog dialog(parameters);
  // A cancelled dialog gives FALSE, just like a failed save.
  if (dialog.DoModal() != IDOK) return FALSE;
  return m_methodDatabase->SaveParametersAsMethod(*parameters);
}

BOOL CFcsControllerSession::StartPinholeAdjustDialog(LONG detector, const char* axes, BOOL coarse) {
  CheckTubusSlider();
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  if (!parameters || !axes || !IsConnected()) return FALSE;
  // The dialog is not opened unless this wait succeeds, so a new adjustment does not start on top
  // of one still running.
  if (!Guarded([&] { return parameters->WaitForFcsPinholeAdjustEnd(5000); })) return FALSE;
  // Looked up before the dialog, so that a missing beam path is found before the user has adjusted
  // anything.
  CFcsBeamPath* path = parameters->FindBeamPath();
  if (!path) return FALSE;
  // The coarse setting is passed on for a single axis only: "X" keeps it, "XY" turns it off.
  const bool singleAxis = std::strlen(axes) < 2;
  CPinholeAdjustDialog dialog(nullptr, detector, axes, singleAxis ? coarse : FALSE);
  dialog.SetController(m_controller);
  if (dialog.DoModal() != IDOK) return FALSE;
  // The positions reach the beam path only after OK.
  return path->SetPinholePositions(detector, dialog.m_position[0], dialog.m_position[1], dialog.m_position[2]);
}

BOOL CFcsControllerSession::HardwareSettingsDialog() {
  if (!EnsureDevice() || !IsConnected()) return FALSE;
  CFcsControllerDriver controller(m_controller);
  CFcsHardwareSettingsDialog dialog;
  // The names address the collimators in controller calls, while the captions are what the dialog
  // shows.
  CSafeString names[2];
  // These arrays of pointers let one loop fill the dialog's numbered members.
  CSafeString* captions[2] = {&dialog.m_name1, &dialog.m_name2};
  int* positions[2] = {&dialog.m_position1, &dialog.m_position2};
  int* minima[2] = {&dialog.m_minimum1, &dialog.m_minimum2};
  int* maxima[2] = {&dialog.m_maximum1, &dialog.m_maximum2};
  for (int which = 0; which < 2; ++which) {
    if (!m_device->GetCollimatorNames(which, *captions[which], names[which])) return FALSE;
    const CFcsDevice::Collimator range = m_device->GetCollimator(which);
    *minima[which] = range.minimum;
    *maxima[which] = range.maximum;
    LONG position = 0;
    // An empty name means that there is no such collimator. Its position stays 0, and the loop
    // after the dialog skips it.
    if (!names[which].IsEmpty())
      controller.CallLong(dispid::kDispGetCollimatorDefaultPosition,
                          {CComVariant(static_cast<const char*>(names[which]))}, position);
    *positions[which] = position;
  }
  // Cancelling changes nothing and is not an error, hence TRUE.
  if (!dialog.RunSettings()) return TRUE;
  for (int which = 0; which < 2; ++which) {
    if (names[which].IsEmpty()) continue;
    BOOL done = FALSE;
    // Ends at the first failure; a default already set for the first collimator stays set.
    if (FAILED(controller.CallBool(dispid::kDispSetCollimatorDefaultPosition,
                                   {CComVariant(static_cast<const char*>(names[which])),
                                    CComVariant(LONG(*positions[which]))},
                                   done)) ||
        !done)
      return FALSE;
  }
  return TRUE;
}

// Runs a scan from set-up to result: reads the current stage and the stored settings, asks the
// user, stores the answers, then opens the profile or the map dialog. Once the current stage is
// known, each return goes through restore, and a new exit has to do the same.
BOOL CFcsControllerSession::XyzScanDialog() {
  CFcsMeasureParameters* parameters = GetMeasureParameters();
  if (!parameters || !IsConnected()) return FALSE;
  // "Piezo active" in the set-up: the piezo stage exists and is the one in use.
  CSafeString current;
  // A failed call makes this FALSE, so the piezo then counts as not in use.
  const BOOL piezoInUse = Guarded([&] {
    return parameters->IsStage(kPiezoStage) && parameters->GetCurrentStage(current) &&
           current.Compare(kPiezoStage) == 0;
  });
  CFcsControllerDriver controller(m_controller);
  CComVariant saved;
  // Nothing has been changed yet, so this return needs no restore.
  if (FAILED(controller.CallText(dispid::kDispGetCurrentStage, {}, saved))) return FALSE;
  m_savedStage.Assign(yrel::com::BstrToUtf8(saved.bstrVal).c_str());
  auto restore = [&] { controller.Call(dispid::kDispSetCurrentStage, {CComVariant(static_cast<const char*>(m_savedStage))}); };
  SHORT piezoStage = 0;
  LONG piezo = 0;
  // One row each for X and Y, holding the smallest step, the largest step and the resolution, in
  // the order GetStageStepRange fills them.
  double range[2][3] = {{0.01, 0.01, 0.01}, {0.01, 0.01, 0.01}};
  if (FAILED(controller.CallLong(dispid::kDispIsStage, {CComVariant(kPiezoStage)}, piezo)) ||
      !GetStageStepRange(range[0][0], range[0][1], range[0][2]) ||
      !GetStageStepRange(range[1][0], range[1][1], range[1][2])) {
    restore();
    return FALSE;
  }
  piezoStage = static_cast<SHORT>(piezo);
  // The travel offered is 50 times the largest step, or one such step where a piezo stage exists:
  // without a piezo, 200 um gives 10 mm. What counts is that the piezo exists, not that it is in
  // use.
  const double maximumX = range[0][1] * (piezoStage ? 1 : 50), maximumY = range[1][1] * (piezoStage ? 1 : 50);
  // Point distances are kept in micrometres, as MakeScanAxisGrid expects them, while the
  // differences below are widths in metres.
  double distance[3] = {GetProfileDouble(kZScan, "PositionDistanceX", 10, 0, 1000),
                        GetProfileDouble(kZScan, "PositionDistanceY", 10, 0, 1000),
                        GetProfileDouble(kZScan, "PositionDistanceZ", 10, 0, 1000)};
  double difference[3] = {GetProfileDouble(kZScan, "DifferenceX", 1e-6, 0, maximumX),
                          GetProfileDouble(kZScan, "DifferenceY", 1e-6, 0, maximumY),
                          GetProfileDouble(kZScan, "DifferenceZ", 1e-6, 0, 0.01)};
  int diagramType = GetProfileLong(kZScan, "DiagramType", 0, 0, 6);
  int channel = GetProfileLong(kZScan, "Channel", 0, 0, 1);
  double position[3] = {};
  // The drives are initialized before their positions are read, and the first failure skips the
  // remaining calls.
  const BOOL placed = Guarded([&] {
    return parameters->InitializeFcsDrives(FALSE, TRUE) &&
           parameters->QueryFcsStagePosition(position[0], position[1]) &&
           parameters->QueryFcsFocusPosition(position[2]);
  });
  if (!placed) {
    restore();
    return FALSE;
  }
  struct {
    double m_start[3], m_end[3], m_distance[3];
    int m_diagramType, m_channel;
  } setup{};
  for (int axis = 0; axis < 3; ++axis) {
    // The range is centred on the present position: at 40 um with a difference of 78 um it runs
    // from 1 to 79 um.
    setup.m_start[axis] = position[axis] - difference[axis] / 2;
    setup.m_end[axis] = position[axis] + difference[axis] / 2;
    setup.m_distance[axis] = distance[axis];
  }
  bool one = false, two = false;
  // Finds which detectors the correlations use. Both sides of a record count, so a cross
  // correlation of 1 and 2 sets both flags.
  for (LONG i = 0; i < parameters->GetCorrelationCount(); ++i) {
    const FcsCorrelationRecord* c = parameters->GetCorrelation(i);
    one = one || c->CorrelationChannelA == 1 || c->CorrelationChannelB == 1;
    two = two || c->CorrelationChannelA == 2 || c->CorrelationChannelB == 2;
  }
  BOOL freeChannels = FALSE;
  // Correlation channels count from 1, scan channels from 0. One detector in use fixes the
  // channel; with both, 2 selects the pair and the user may choose. With neither, the stored
  // channel stays.
  if (two && !one) channel = 1;
  else if (one && !two) channel = 0;
  else if (one && two) channel = 2, freeChannels = TRUE;
  const double minimum[3] = {-maximumX, -maximumY, -0.01};
  for (int axis = 0; axis < 3; ++axis) {
    if (setup.m_start[axis] < minimum[axis]) {
      // The whole range is shifted and keeps its width: with a limit of -10 mm, -10.2 to -9.2 mm
      // becomes -10 to -9 mm. The end has to be moved first, because the shift is computed from
      // the old start.
      setup.m_end[axis] += minimum[axis] - setup.m_start[axis];
      setup.m_start[axis] = minimum[axis];
    }
  }
  setup.m_diagramType = diagramType;
  setup.m_channel = channel;
  CheckTubusSlider();
  CFcsXyzScanParametersDialog dialog(m_controller, piezoInUse);
  dialog.m_direction = diagramType;
  // The dialog gets pointers into setup, so the user's values are in place there when it returns.
  double* starts[3] = {&setup.m_start[0], &setup.m_start[1], &setup.m_start[2]};
  double* ends[3] = {&setup.m_end[0], &setup.m_end[1], &setup.m_end[2]};
  double* steps[3] = {&setup.m_distance[0], &setup.m_distance[1], &setup.m_distance[2]};
  const double ranges[3] = {maximumX, maximumY, 0.01};
  // The smallest step serves as the resolution; 0.1 um takes its place if the controller reports
  // none above zero.
  const double resolutions[2] = {range[0][0] > 0 ? range[0][0] : 1e-7, range[1][0] > 0 ? range[1][0] : 1e-7};
  // A negative direction after OK means that no scan was chosen and is handled like a cancel.
  if (!dialog.RunScanParameters(starts, ends, steps, ranges, resolutions, position, &setup.m_channel, freeChannels) ||
      dialog.m_direction < 0) {
    restore();
    return FALSE;
  }
  setup.m_diagramType = dialog.m_direction;
  {
    CProfileWriteBatch batch;
    WriteProfileDouble(kZScan, "PositionDistanceX", setup.m_distance[0], 3);
    WriteProfileDouble(kZScan, "PositionDistanceY", setup.m_distance[1], 3);
    WriteProfileDouble(kZScan, "PositionDistanceZ", setup.m_distance[2], 3);
    // Only the width is stored, not the ends, so the next scan is centred on wherever the stage
    // then stands. The absolute value allows for an end below the start.
    WriteProfileDouble(kZScan, "DifferenceX", std::fabs(setup.m_end[0] - setup.m_start[0]), 12);
    WriteProfileDouble(kZScan, "DifferenceY", std::fabs(setup.m_end[1] - setup.m_start[1]), 12);
    WriteProfileDouble(kZScan, "DifferenceZ", std::fabs(setup.m_end[2] - setup.m_start[2]), 7);
    WriteProfileLong(kZScan, "DiagramType", setup.m_diagramType);
    WriteProfileLong(kZScan, "Channel", setup.m_channel);
  }
  const int kind = ScanKindOfDiagramType(setup.m_diagramType);
  const char* title = ScanTitleOfDiagramType(setup.m_diagramType);
  // Kinds 2, 4 and 5 include Z. The user is asked if either end lies more than 1 mm above the
  // present focus: with the focus at 2 mm, an end at 3.2 mm asks, one at 2.9 mm does not.
  if ((kind == 2 || kind == 4 || kind == 5) &&
      (setup.m_start[2] > position[2] + 0.001 || setup.m_end[2] > position[2] + 0.001) &&
      CFcsZScanWarningDialog(nullptr, setup.m_start[2], setup.m_end[2]).DoModal() != IDOK) {
    restore();
    return FALSE;
  }
  // The abscissa and ordinate axes of the kind.
  static const int kAxes[6][2] = {{0, -1}, {1, -1}, {2, -1}, {0, 1}, {0, 2}, {1, 2}};
  // A scan along one axis leaves the second side at a single point.
  int points[2] = {1, 1};
  double start[2] = {}, step[2] = {};
  for (int side = 0; side < 2; ++side) {
    const int axis = kAxes[kind][side];
    if (axis < 0) continue;
    const FcsScanAxisGrid grid = MakeScanAxisGrid(setup.m_start[axis], setup.m_end[axis], setup.m_distance[axis]);
    points[side] = grid.points;
    start[side] = grid.start;
    step[side] = grid.step;
  }
  if (kind <= 2) {
    // The end is worked out from the grid and not taken from the user's entry, so the dialog's
    // points fall exactly on the chosen step.
    CFcsZScanDialog scan(kind, title ? title : "", nullptr, parameters, setup.m_channel, points[0], start[0],
                         start[0] + (points[0] - 1) * step[0]);
    scan.SetController(m_controller);
    scan.DoModal();
  } else {
    CFcsZScan3DDialog scan(kind, title ? title : "", nullptr, parameters, setup.m_channel, points[0], start[0],
                           start[0] + (points[0] - 1) * step[0], points[1], start[1],
                           start[1] + (points[1] - 1) * step[1]);
    scan.SetController(m_controller);
    scan.DoModal();
  }
  // The scan dialogs are modal, so the saved stage is selected again only after the scan window
  // has closed.
  restore();
  return TRUE;
}

BOOL CFcsControllerSession::ShowCountRateDisplay(LONG channel, BOOL show, BOOL activate) {
  // Hiding a channel needs no slider check.
  if (show) CheckTubusSlider();
  if (!IsConnected()) return FALSE;
  // One display serves all channels. It is built for the present controller, and since Disconnect
  // drops it, a new connection gets a new one.
  if (!m_countRateDisplay) {
    m_countRateDisplay.reset(new (std::nothrow) CCountRateDisplay(m_controller));
    if (!m_countRateDisplay) return FALSE;
  }
  return m_countRateDisplay->ShowChannel(channel, show, activate);
}

BOOL CFcsControllerSession::IsCountRateDisplayChannel(LONG channel) const {
  // Without a display the answer is FALSE; asking does not create one.
  return m_countRateDisplay && m_countRateDisplay->IsChannelShown(channel);
}

void CFcsControllerSession::CloseCountRateDisplay() {
  if (!m_countRateDisplay) return;
  // Closed before it is destroyed; the pointer is null afterwards, so a second call returns at
  // once.
  m_countRateDisplay->Close();
  m_countRateDisplay.reset();
}
