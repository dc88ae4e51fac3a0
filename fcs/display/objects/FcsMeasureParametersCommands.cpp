/*
 * Carries the commands and queries of the measure parameters to the FCS controller. A call fetches
 * the controller afresh from the session, wraps it in a driver for its own duration and invokes a
 * member by its dispatch id. A missing controller gives FALSE or 0, with or without a message
 * depending on the operation, while a failed call mostly leaves as a thrown error. Starting a
 * measurement first checks the hardware and then has the drives initialised, if need be through a
 * dialog. Waits poll the controller and keep serving message box requests from worker threads.
 */
#include "fcs/display/objects/FcsMeasureParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "dataserver/foundation/DarvoApp.h"
#include "platform/win/WinUser.h"
#include "platform/com/Bstr.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

// A controller call's HRESULT: a failure leaves the operation.
void Check(HRESULT result) {
  // The error is thrown as a pointer, so handlers must catch CFcsControllerError* and not a
  // reference. Success codes other than S_OK pass.
  if (FAILED(result)) throw new CFcsControllerError(result);
}

}  // namespace

// ---- the controller ----

std::unique_ptr<CFcsControllerDriver> CFcsMeasureParameters::Controller(bool report) {
  // Returns null when there is no session, when the session refuses or when it hands out a null
  // pointer. The pointer is fetched for each operation and not cached, so a session that changes
  // is noticed at the next call.
  IDispatch* controller = nullptr;
  if (!m_session || !m_session->GetController(&controller) || !controller) {
    if (report) ReportMessage(kMsgNoHardwareConnection);
    return nullptr;
  }
  auto driver = std::make_unique<CFcsControllerDriver>(controller);
  // Gives up the reference received from the session. From here on the driver's own hold on the
  // controller is what counts.
  controller->Release();
  return driver;
}

// Hands the bare interface to a caller, who must release it. The out pointer is cleared first, so
// it is null on the failures that follow.
BOOL CFcsMeasureParameters::GetController(IDispatch** controller) {
  if (!controller) return FALSE;
  *controller = nullptr;
  // The driver ends with this function, which is why the pointer passed out gets a reference of
  // its own.
  auto driver = Controller();
  if (!driver) return FALSE;
  *controller = driver->Dispatch();
  (*controller)->AddRef();
  return TRUE;
}

// The controller, or FALSE: reported for the stage, focus, light and state
// operations, silent for the measurement's.
#define FCS_CONTROLLER_OR_FALSE        \
  auto controller = Controller();      \
  if (!controller) return FALSE;       \
  const CFcsControllerDriver& c = *controller
// Both macros declare controller and c in the scope where they stand, so a scope can hold only one
// of them. The reference c is valid as long as that scope lasts.
#define FCS_CONTROLLER_OR_SILENT_FALSE \
  auto controller = Controller(false); \
  if (!controller) return FALSE;       \
  const CFcsControllerDriver& c = *controller

namespace {

constexpr LONG kFcsStateReady = 0;

// One pause of a wait: the boxes that workers have posted to this thread's
// hidden frames meanwhile are shown first, so a worker that waits for its
// answer never waits for the end of this wait.
void PauseHandlingBoxRequests() {
  // First and last message of the filter are the same, so only box requests are taken out. Input
  // and paint messages stay queued, and the user cannot start another command from within a wait.
  MSG message{};
  while (PeekMessageA(&message, nullptr, kMessageBoxRequestMessage, kMessageBoxRequestMessage, PM_REMOVE))
    DispatchMessageA(&message);
  // Sets the polling rate of the waits: about ten questions a second, and up to 100 ms more before
  // an end is noticed.
  Sleep(100);
}

}  // namespace

// FALSE has two meanings here: the controller answered no, or there is none and the user was told.
// A call that fails gives neither, it throws.
BOOL CFcsMeasureParameters::AskController(DISPID member, std::initializer_list<CComVariant> args) {
  FCS_CONTROLLER_OR_FALSE;
  BOOL answer = FALSE;
  Check(c.CallBool(member, args, answer));
  return answer;
}

// Works like AskController, but a missing controller is not reported, so callers that poll do not
// raise a message on each round.
BOOL CFcsMeasureParameters::AskControllerSilently(DISPID member, std::initializer_list<CComVariant> args) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  BOOL answer = FALSE;
  Check(c.CallBool(member, args, answer));
  return answer;
}

// FALSE also when no controller is there, so it does not prove that a measurement has ended.
BOOL CFcsMeasureParameters::IsFcsMeasureRunning() {
  return AskControllerSilently(dispid::kDispIsMeasureRunning, {});
}

// Only passes the request on. TRUE means the call went through, not that the measurement has
// stopped; StopFcsMeasureAndWait is for callers that need that.
BOOL CFcsMeasureParameters::StopFcsMeasure() {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  Check(c.Call(dispid::kDispStopMeasure, {}));
  return TRUE;
}

// Counts as stopped only when the controller is not running and also reports the ready state. If
// both hold at once, no stop is sent. A timeout gives FALSE, with the stop request already made.
BOOL CFcsMeasureParameters::StopFcsMeasureAndWait(DWORD timeoutMs) {
  FCS_CONTROLLER_OR_FALSE;
  auto stoppedAndReady = [&] {
    BOOL running = FALSE;
    // Starts at a value other than ready, so an answer that was not filled in cannot pass for
    // ready.
    LONG state = -1;
    Check(c.CallBool(dispid::kDispIsMeasureRunning, {}, running));
    if (running) return false;
    Check(c.CallLong(dispid::kDispGetMeasureState, {}, state));
    return state == kFcsStateReady;
  };
  if (stoppedAndReady()) return TRUE;
  Check(c.Call(dispid::kDispStopMeasure, {}));
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  while (yrel::platform::NowMs() < deadline) {
    if (stoppedAndReady()) return TRUE;
    PauseHandlingBoxRequests();
  }
  // Asks once more after the deadline: the measurement may have ended during the last pause, or
  // the timeout may have been too short for the loop to run at all.
  return stoppedAndReady();
}

// Only waits and never stops the adjustment. Returns TRUE at once when none is running, and FALSE
// if it still runs at the timeout.
BOOL CFcsMeasureParameters::WaitForFcsPinholeAdjustEnd(DWORD timeoutMs) {
  FCS_CONTROLLER_OR_FALSE;
  auto idle = [&] {
    BOOL running = FALSE;
    Check(c.CallBool(dispid::kDispIsPinholeAdjustRunning, {}, running));
    return !running;
  };
  if (idle()) return TRUE;
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  while (yrel::platform::NowMs() < deadline) {
    if (idle()) return TRUE;
    PauseHandlingBoxRequests();
  }
  return idle();
}

BOOL CFcsMeasureParameters::SetFcsSystemState() {
  return AskController(dispid::kDispSetSystemState, {CComVariant(dispid::kSystemStateFcs)});
}

BOOL CFcsMeasureParameters::IsFcsSystemState() {
  FCS_CONTROLLER_OR_FALSE;
  LONG state = 0;
  Check(c.CallLong(dispid::kDispGetSystemState, {}, state));
  return state == dispid::kSystemStateFcs;
}

// The drives come before the move, which can open the initialisation dialog. If the user does not
// confirm it, nothing is moved.
BOOL CFcsMeasureParameters::MoveFcsToMeasurePosition(LONG position) {
  if (!HasController()) return FALSE;
  if (!EnsureFcsDrivesInitialized()) return FALSE;
  return AskControllerSilently(dispid::kDispMoveToMeasurePosition, {CComVariant(position)});
}

// Passes references to the caller's variables, which the controller fills during the call. Without
// a controller both keep their values, so the result must be checked before they are used.
BOOL CFcsMeasureParameters::QueryFcsStagePosition(double& x, double& y) {
  return AskController(dispid::kDispGetCurrentStagePosition,
                       {CFcsControllerDriver::RefTo(&x), CFcsControllerDriver::RefTo(&y)});
}

BOOL CFcsMeasureParameters::MoveFcsStageToPosition(double x, double y) {
  return AskController(dispid::kDispMoveStageToPosition, {CComVariant(x), CComVariant(y)});
}

BOOL CFcsMeasureParameters::UnlockFcsStageDrives(BOOL unlock) {
  // The comparison turns the BOOL into a bool, which makes the variant a VT_BOOL; a plain BOOL is
  // an int and would be sent as a number.
  return AskController(dispid::kDispUnlockStageDrives, {CComVariant(unlock != FALSE)});
}

BOOL CFcsMeasureParameters::IsFcsStageBusy() {
  return AskController(dispid::kDispIsStageBusy, {});
}

BOOL CFcsMeasureParameters::QueryFcsFocusPosition(double& z) {
  return AskController(dispid::kDispGetCurrentFocusPosition, {CFcsControllerDriver::RefTo(&z)});
}

BOOL CFcsMeasureParameters::MoveFcsFocusToPosition(double z) {
  return AskController(dispid::kDispMoveFocusToPosition, {CComVariant(z)});
}

BOOL CFcsMeasureParameters::MoveFcsFocusToWorkPosition() {
  return AskController(dispid::kDispFocusToWorkPosition, {});
}

BOOL CFcsMeasureParameters::MoveFcsFocusToLoadPosition() {
  return AskController(dispid::kDispFocusToLoadPosition, {});
}

BOOL CFcsMeasureParameters::IsFcsFocusBusy() {
  return AskController(dispid::kDispIsFocusBusy, {});
}

BOOL CFcsMeasureParameters::DisableFcsLighting(BOOL disable) {
  const BOOL done = AskController(dispid::kDispDisableLighting, {CComVariant(disable != FALSE)});
  // Clicks made while the light path switched are dropped.
  MSG message{};
  // The range covers moves and wheel turns along with the clicks, while key presses stay queued.
  // It also runs when no controller was found, but not when the call threw.
  while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  return done;
}

BOOL CFcsMeasureParameters::SwitchFcsCameraMirror(LONG position) {
  return AskController(dispid::kDispSwitchCameraMirror, {CComVariant(position)});
}

// Returns 0 when there is no controller, after reporting it, so callers should not divide by the
// result unchecked.
double CFcsMeasureParameters::QueryFcsStageSpeed(LONG index) {
  auto controller = Controller();
  if (!controller) return 0;
  double speed = 0;
  Check(controller->CallDouble(dispid::kDispGetStageSpeed, {CComVariant(index)}, speed));
  return speed;
}

LONG CFcsMeasureParameters::QueryFcsCorrelationBufferSize() {
  auto controller = Controller(false);
  if (!controller) return 0;
  LONG size = 0;
  Check(controller->CallLong(dispid::kDispGetCorrelationBufferSize, {}, size));
  return size;
}

namespace {

// Shared end of the buffer setters: it returns the controller's own answer and throws when the
// call itself fails.
BOOL SetBuffer(const CFcsControllerDriver& c, DISPID member, std::initializer_list<CComVariant> args) {
  BOOL done = FALSE;
  Check(c.CallBool(member, args, done));
  return done;
}

}  // namespace

// The arguments are matched by position, so their order must stay that of the controller's member.
// The same holds for the three setters below, which take different texts.
BOOL CFcsMeasureParameters::SetFcsCountRateBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                               const char* time, const char* countRate, const char* cutData,
                                               const char* usage, const char* cutSections) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  return SetBuffer(c, dispid::kDispSetCountRateBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(time), CComVariant(countRate), CComVariant(cutData),
                    CComVariant(usage), CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetFcsCountRateHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats,
                                                        LONG size, const char* timeDifference, const char* frequency,
                                                        const char* usage, const char* cutSections) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  return SetBuffer(c, dispid::kDispSetCountRateHistogramBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(timeDifference), CComVariant(frequency), CComVariant(usage),
                    CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetFcsPulseDensityHistogramBuffer(LONG channels, LONG kinetics, LONG positions,
                                                           LONG repeats, LONG size, const char* timeDifference,
                                                           const char* frequency, const char* usage,
                                                           const char* cutSections) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  return SetBuffer(c, dispid::kDispSetPulseDensityHistogramBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(timeDifference), CComVariant(frequency), CComVariant(usage),
                    CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetFcsCorrelationBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                                 const char* time, const char* curve, const char* usage,
                                                 const char* cutSections) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  return SetBuffer(c, dispid::kDispSetCorrelationBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(time), CComVariant(curve), CComVariant(usage),
                    CComVariant(cutSections)});
}

// This member has no answer to pass on, so TRUE only says that the call did not fail.
BOOL CFcsMeasureParameters::SetFcsRawDataSaveParams(LONG files, const char* baseName, const char* directory) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  Check(c.Call(dispid::kDispSetRawDataSaveParams, {CComVariant(files), CComVariant(baseName), CComVariant(directory)}));
  return TRUE;
}

BOOL CFcsMeasureParameters::SetFcsMoveDuringMeasure(BOOL move, LONG speedIndex, double distance, BOOL alongY) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  Check(c.Call(dispid::kDispMoveDuringMeasure,
               {CComVariant(move != FALSE), CComVariant(speedIndex), CComVariant(distance), CComVariant(alongY != FALSE)}));
  return TRUE;
}

// The hardware is checked before the drives, so a known hardware error ends the start before any
// dialog opens.
BOOL CFcsMeasureParameters::StartFcsMeasure() {
  {
    // The inner scope lets this driver go before the drives are initialised, so it is not held
    // while the dialog is open; the steps after it fetch the controller again.
    FCS_CONTROLLER_OR_SILENT_FALSE;
    BOOL ok = FALSE;
    Check(c.CallBool(dispid::kDispIsHardwareOk, {}, ok));
    if (!ok) {
      ReportMessage(kMsgHardwareErrorReported);
      return FALSE;
    }
  }
  if (!EnsureFcsDrivesInitialized()) return FALSE;
  return AskControllerSilently(dispid::kDispStartMeasure, {});
}

BOOL CFcsMeasureParameters::StartFcsMeasureOnePosition(LONG position) {
  {
    FCS_CONTROLLER_OR_SILENT_FALSE;
    BOOL ok = FALSE;
    Check(c.CallBool(dispid::kDispIsHardwareOk, {}, ok));
    if (!ok) {
      ReportMessage(kMsgHardwareErrorReported);
      return FALSE;
    }
  }
  // Without an own sample carrier there is no position to measure at.
  if (!m_sampleCarrier || !EnsureFcsDrivesInitialized()) return FALSE;
  return AskControllerSilently(dispid::kDispStartMeasureOnePosition, {CComVariant(position)});
}

// The stage is requested in either case; the carrier decides only about the focus. Without a
// carrier the focus is requested too.
BOOL CFcsMeasureParameters::EnsureFcsDrivesInitialized() {
  // A carrier without sample positions is measured without moving the focus.
  const bool carrierWithoutPositions = m_sampleCarrier && m_sampleCarrier->GetNumberSamplePositions() < 0;
  return InitializeFcsDrives(TRUE, carrierWithoutPositions ? FALSE : TRUE);
}

// The two parameters are narrowed to what is still missing. With the stage initialised and the
// focus not, the dialog is opened with FALSE and TRUE; with both initialised it is not opened and
// the result is TRUE.
BOOL CFcsMeasureParameters::InitializeFcsDrives(BOOL stageNeeded, BOOL focusNeeded) {
  auto controller = Controller();
  if (!controller) return FALSE;
  const CFcsControllerDriver& c = *controller;
  BOOL initialised = FALSE;
  if (stageNeeded) {
    Check(c.CallBool(dispid::kDispIsStageInitialized, {}, initialised));
    if (initialised) stageNeeded = FALSE;
  }
  if (focusNeeded) {
    // Cleared again so that the stage's answer cannot stand in for the focus.
    initialised = FALSE;
    Check(c.CallBool(dispid::kDispIsFocusInitialized, {}, initialised));
    if (initialised) focusNeeded = FALSE;
  }
  if (!stageNeeded && !focusNeeded) return TRUE;
  // Controller() has already succeeded, which needs a session, so m_session is not null here. The
  // dialog's result is the answer; the drives are not asked again.
  const BOOL confirmed = m_session->RunDriveInitializationDialog(stageNeeded, focusNeeded);
  // Whatever the dialog did, no initialisation is left half done.
  BOOL aborted = FALSE;
  // Called without Check on purpose of the result: an error thrown here would replace the answer
  // of the dialog and skip the second abort.
  c.CallBool(dispid::kDispAbortInitializeStage, {}, aborted);
  c.CallBool(dispid::kDispAbortInitializeFocus, {}, aborted);
  return confirmed;
}

// The name is emptied before the controller is looked for, so a caller never goes on with the name
// of an earlier stage.
BOOL CFcsMeasureParameters::GetCurrentStage(CSafeString& name) {
  name.Empty();
  FCS_CONTROLLER_OR_SILENT_FALSE;
  CComVariant text;
  Check(c.CallText(dispid::kDispGetCurrentStage, {}, text));
  return name.Assign(yrel::com::BstrToUtf8(text.bstrVal).c_str());
}

BOOL CFcsMeasureParameters::SetCurrentStage(const char* name) {
  FCS_CONTROLLER_OR_SILENT_FALSE;
  Check(c.Call(dispid::kDispSetCurrentStage, {CComVariant(name)}));
  return TRUE;
}

BOOL CFcsMeasureParameters::IsStage(const char* name) {
  auto controller = Controller(false);
  if (!controller) return FALSE;
  LONG value = 0;
  // A failed call answers 0.
  if (FAILED(controller->CallLong(dispid::kDispIsStage, {CComVariant(name ? name : "")}, value))) return FALSE;
  return value != 0;
}

// The chain stops at a missing controller or a failed call, and both read as FALSE. Unlike the
// queries that use Check, this one does not throw on a failed call, and neither does the shutter
// query below.
BOOL CFcsMeasureParameters::IsStepDac() {
  auto controller = Controller(false);
  BOOL flag = FALSE;
  return controller && SUCCEEDED(controller->CallBool(dispid::kDispIsStepDAC, {}, flag)) && flag;
}

BOOL CFcsMeasureParameters::IsAdditionalLaserShutter() {
  auto controller = Controller(false);
  BOOL flag = FALSE;
  return controller && SUCCEEDED(controller->CallBool(dispid::kDispIsAdditionalLaserShutter, {}, flag)) && flag;
}


BOOL CFcsMeasureParameters::IsFcsStageOrFocusBusy() { return AskControllerSilently(dispid::kDispIsStageOrFocusBusy, {}); }

BOOL CFcsMeasureParameters::IsFcsStageInitialized() { return AskControllerSilently(dispid::kDispIsStageInitialized, {}); }

BOOL CFcsMeasureParameters::IsFcsFocusInitialized() { return AskControllerSilently(dispid::kDispIsFocusInitialized, {}); }

// Starts the drive and returns the controller's answer without waiting for the end;
// IsFcsStageInitialized tells when it is done.
BOOL CFcsMeasureParameters::StartFcsStageInitialization() {
  return AskControllerSilently(dispid::kDispStartInitializeStage, {});
}

BOOL CFcsMeasureParameters::StartFcsFocusInitialization() {
  return AskControllerSilently(dispid::kDispStartInitializeFocus, {});
}
