/*
 * Polls a controller from a thread of its own and hands the readings to a window. Run switches on
 * the outputs that the shared state asks for, then repeats a pass about every 100 ms: check the
 * measuring state, adopt changed settings, read the values and post. Any checked call that fails
 * throws CallFailed, which ends the loop in Run's catch.
 */
#include "fcs/display/ui/CountRateWorker.h"

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/com/Apartment.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

// A failed call or a refused switch.
struct CallFailed {};

// Used for calls the loop depends on; the clean-up calls go without it, as nothing would catch the
// exception there.
void Check(HRESULT hr) {
  if (FAILED(hr)) throw CallFailed{};
}

}  // namespace

CCountRateWorker::CCountRateWorker(std::shared_ptr<CountRateState> state, IDispatch* controller)
    : CWorkerThread(10000, kMsgFcsThreadAbnormalEnd), m_state(std::move(state)), m_controller(controller) {}

// Switches the controller to one display type. The wanted outputs are enabled before the others
// are disabled, so a changeover does not pass through a point with everything off. For type 1 with
// just channel 0 shown: correlation 0 on, correlation 1 off, cross correlation off, then count
// rate and counts per molecule off for both channels.
bool CCountRateWorker::Configure(int type, const int shown[2]) {
  CFcsControllerDriver c(m_controller);
  BOOL done = FALSE;
  auto enable = [&](DISPID member, LONG channel, bool on) {
    Check(c.CallBool(member, {CComVariant(channel), CComVariant(on)}, done));
  };
  auto cross = [&](bool on) {
    Check(c.CallBool(dispid::kDispEnableCrossCorrelationDisplay, {CComVariant(LONG(0)), CComVariant(LONG(1)), CComVariant(on)},
                     done));
  };
  const bool both = shown[0] && shown[1];
  if (type == 1) {
    for (LONG ch = 0; ch < 2; ++ch)
      if (shown[ch]) enable(dispid::kDispEnableCorrelationDisplay, ch, true);
    if (both) cross(true);
    for (LONG ch = 0; ch < 2; ++ch)
      if (!shown[ch]) enable(dispid::kDispEnableCorrelationDisplay, ch, false);
    if (!both) cross(false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCountRateDetection, ch, false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCountsPerMoleculeDisplay, ch, false);
  } else if (type == 2) {
    for (LONG ch = 0; ch < 2; ++ch)
      if (shown[ch]) enable(dispid::kDispEnableCountsPerMoleculeDisplay, ch, true);
    for (LONG ch = 0; ch < 2; ++ch)
      if (!shown[ch]) enable(dispid::kDispEnableCountsPerMoleculeDisplay, ch, false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCountRateDetection, ch, false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCorrelationDisplay, ch, false);
    cross(false);
  } else {
    for (LONG ch = 0; ch < 2; ++ch)
      if (shown[ch]) enable(dispid::kDispEnableCountRateDetection, ch, true);
    for (LONG ch = 0; ch < 2; ++ch)
      if (!shown[ch]) enable(dispid::kDispEnableCountRateDetection, ch, false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCorrelationDisplay, ch, false);
    cross(false);
    for (LONG ch = 0; ch < 2; ++ch) enable(dispid::kDispEnableCountsPerMoleculeDisplay, ch, false);
  }
  return true;
}

bool CCountRateWorker::Poll(int type, const int shown[2]) {
  CFcsControllerDriver c(m_controller);
  // A hidden channel is not asked for and keeps 0, as does the cross value unless both channels
  // are shown.
  double values[3] = {};
  const DISPID member = type == 1   ? dispid::kDispGetAverageCorrelation
                        : type == 2 ? dispid::kDispGetAverageCountsPerMolecule
                                    : dispid::kDispGetAverageCountRate;
  for (LONG ch = 0; ch < 2; ++ch)
    if (shown[ch]) Check(c.CallDouble(member, {CComVariant(ch)}, values[ch]));
  if (type == 1 && shown[0] && shown[1])
    Check(c.CallDouble(dispid::kDispGetAverageCrossCorrelation, {CComVariant(LONG(0)), CComVariant(LONG(1))}, values[2]));
  {
    // Taken after the controller has answered, so a slow call does not hold up the window thread
    // in OnValues.
    std::lock_guard<std::mutex> guard(m_state->lock);
    for (int i = 0; i < 3; ++i) m_state->values[i] = values[i];
    m_state->valuesType = type;
  }
  // Posted rather than sent: the window thread may be waiting for this worker in OnDestroy, and a
  // sent message would then leave both waiting.
  if (HWND window = m_state->window.load()) ::PostMessageA(window, kCountRateValuesMessage, 0, 0);
  return true;
}

// Results are ignored, so one failed call does not keep the remaining outputs from being switched
// off.
void CCountRateWorker::SwitchEverythingOff() {
  CFcsControllerDriver c(m_controller);
  BOOL done = FALSE;
  for (LONG ch = 0; ch < 2; ++ch) {
    c.CallBool(dispid::kDispEnableCountRateDetection, {CComVariant(ch), CComVariant(false)}, done);
    c.CallBool(dispid::kDispEnableCorrelationDisplay, {CComVariant(ch), CComVariant(false)}, done);
    c.CallBool(dispid::kDispEnableCountsPerMoleculeDisplay, {CComVariant(ch), CComVariant(false)}, done);
  }
  c.CallBool(dispid::kDispEnableCrossCorrelationDisplay, {CComVariant(LONG(0)), CComVariant(LONG(1)), CComVariant(false)},
             done);
}

DWORD CCountRateWorker::Run() {
  CountRateState& s = *m_state;
  // Stays set until the first pass has finished or the thread gives up; OnDestroy waits for it
  // before asking for the stop.
  s.busy = true;
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!com || !m_controller) {
    ReportSystemResourcesError(IDS_FCS_NO_COUNT_RATE_CONNECTION);
    s.busy = false;
    if (com) CoUninitialize();
    return 1;
  }
  static const double kAverageSeconds[4] = {0, 1, 3, 10};
  DWORD exitCode = 0;
  try {
    // Local copies of the settings in force; comparing the shared ones with them below reveals a
    // change by the window thread.
    int type = s.displayType, shown[2] = {s.shown[0], s.shown[1]};
    Configure(type, shown);
    CFcsControllerDriver c(m_controller);
    while (!WaitForStopRequest(0)) {
      LONG state = 0;
      Check(c.CallLong(dispid::kDispGetMeasureState, {}, state));
      if (state == eFcsStateOverload || state == eFcsStateOverTemperature) {
        if (HWND window = s.window.load())
          ::PostMessageA(window, WM_COMMAND, state == eFcsStateOverload ? kCountRateOverload : kCountRateOverTemperature, 0);
        // Leaves exitCode at 0, so the outputs are still switched off below.
        break;
      }
      const int nowType = s.displayType, nowShown[2] = {s.shown[0], s.shown[1]};
      if (nowType != type || nowShown[0] != shown[0] || nowShown[1] != shown[1]) {
        type = nowType, shown[0] = nowShown[0], shown[1] = nowShown[1];
        Configure(type, shown);
      }
      const int averaging = s.averaging;
      if (averaging != s.lastAveraging && averaging >= 0 && averaging < 4) {
        Check(c.Call(dispid::kDispSetCountRateAverageTime, {CComVariant(kAverageSeconds[averaging])}));
        // Recorded after the call has succeeded, so the time is sent once per change.
        s.lastAveraging = averaging;
      }
      Poll(type, shown);
      s.busy = false;
      // Sets the pace of the loop and still reacts to a stop request during the pause.
      if (WaitForStopRequest(100)) break;
    }
  } catch (const CallFailed&) {
    ReportSystemResourcesError(IDS_FCS_NO_COUNT_RATE_CONNECTION);
    // An unchecked last attempt, since the controller has just failed a call. The exit code 1 then
    // skips SwitchEverythingOff.
    CFcsControllerDriver(m_controller).Call(dispid::kDispStopMeasure, {});
    exitCode = 1;
  }
  s.shown[0] = s.shown[1] = 0;
  if (!exitCode) SwitchEverythingOff();
  s.busy = false;
  // Released before CoUninitialize: left to the destructor, the interface would be released after
  // this thread's COM apartment had gone.
  m_controller.Release();
  CoUninitialize();
  return exitCode;
}
