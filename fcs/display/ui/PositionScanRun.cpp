/*
 * Runs one position scan by polling: the controller is checked and started, then asked in turn for
 * its state, its progress and whether it still runs. Growing progress makes both channels be
 * copied out and swapped into the shared data under its lock, after which the window is notified.
 * A private exception type carries refusals and fetch failures past the loop to the common stop
 * command, so the error is reported before each throw.
 */
#include "fcs/display/ui/PositionScanRun.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/WorkerThread.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

// The offsets stay 0 without a controller. Direction 4, for example, takes row {0, 2}: offset 0
// for the abscissa and offset 2 for the ordinate. A second index of -1 marks a scan of one axis,
// whose ordinate offset is 0.
void ScanOffsets(IDispatch* controller, int direction, double& abscissa, double& ordinate) {
  double offset[3] = {};
  BOOL ok = FALSE;
  if (controller)
    CFcsControllerDriver(controller)
        .CallBool(dispid::kDispGetCalibrationOffset,
                  {CFcsControllerDriver::RefTo(&offset[0]), CFcsControllerDriver::RefTo(&offset[1]),
                   CFcsControllerDriver::RefTo(&offset[2])},
                  ok);
  static const int kAxes[6][2] = {{0, -1}, {1, -1}, {2, -1}, {0, 1}, {0, 2}, {1, 2}};
  // Keeps the table index in range: a direction of 7 is read as 5.
  const int d = std::clamp(direction, 0, 5);
  abscissa = offset[kAxes[d][0]];
  ordinate = kAxes[d][1] >= 0 ? offset[kAxes[d][1]] : 0.0;
}

namespace {

struct ScanFailed {};

// Both channels as measured so far into the shared data; false when a
// fetch failed.
bool Fetch(CFcsControllerDriver& c, const PositionScanGeometry& g, PositionScanData& data) {
  // One row at least, so an ordinate count of 0 still gives a buffer for the abscissa points.
  const size_t size = static_cast<size_t>(g.abscissaPoints) * static_cast<size_t>(std::max(1, g.ordinatePoints));
  std::vector<double> local[2];
  // Both channels are read into local buffers first. The lock is then held only for two moves, and
  // a failure on either channel leaves the previous shared values in place.
  for (LONG channel = 0; channel < 2; ++channel) {
    local[channel].assign(size, 0.0);
    LONG valid = 0;
    if (FAILED(c.CallLong(dispid::kDispGetXYZScanData,
                          {CComVariant(channel), CComVariant(LONG(g.direction)), CComVariant(LONG(size)),
                           CFcsControllerDriver::RefTo(local[channel].data())},
                          valid)))
      return false;
    // The reported count is limited to the buffer: with 1000 points, 1200 becomes 1000 and -1
    // becomes 0.
    local[channel].resize(static_cast<size_t>(std::clamp<LONG>(valid, 0, static_cast<LONG>(size))));
  }
  {
    std::lock_guard<std::mutex> guard(data.lock);
    data.channels[0] = std::move(local[0]);
    data.channels[1] = std::move(local[1]);
  }
  // Posted after the lock is released, and without waiting for the window thread.
  if (HWND window = data.window.load()) ::PostMessageA(window, kPositionScanDataMessage, 0, 0);
  return true;
}

}  // namespace

void RunPositionScan(IDispatch* controller, const PositionScanGeometry& g, PositionScanData& data,
                     CWorkerThread* worker) {
  if (!controller) {
    ReportSystemResourcesError(IDS_FCS_NO_PINHOLE_CONNECTION);
    return;
  }
  CFcsControllerDriver c(controller);
  double offsetA = 0, offsetO = 0;
  ScanOffsets(controller, g.direction, offsetA, offsetO);
  try {
    // Inside the try block, so that this refusal also passes through the stop command at the end.
    if (g.abscissaPoints < 2) {
      ReportMessage(kCategoryInternal | IDS_FCS_Z_SCAN_ROUTINE_ERROR);
      throw ScanFailed{};
    }
    BOOL flag = FALSE;
    if (FAILED(c.CallBool(dispid::kDispIsHardwareOk, {}, flag)) || !flag) {
      ReportSystemResourcesError(IDS_FCS_HARDWARE_ERROR_REPORTED);
      throw ScanFailed{};
    }
    // A failed query counts as not running here, whereas the hardware check above treats a failed
    // call like a negative answer.
    if (SUCCEEDED(c.CallBool(dispid::kDispIsXYZScanRunning, {CComVariant(LONG(g.direction))}, flag)) && flag) {
      ReportMessage(kCategoryInternal | IDS_FCS_Z_SCAN_ROUTINE_ERROR);
      throw ScanFailed{};
    }
    BOOL started = FALSE;
    // The same offset goes to start and end, so the scan is shifted but keeps its length: -5 to 5
    // with offset 1 becomes -4 to 6.
    if (FAILED(c.CallBool(dispid::kDispStartXYZScan,
                          {CComVariant(LONG(g.direction)), CComVariant(LONG(g.channel)),
                           CComVariant(LONG(g.abscissaPoints)), CComVariant(LONG(g.ordinatePoints)),
                           CComVariant(g.abscissaStart + offsetA), CComVariant(g.ordinateStart + offsetO),
                           CComVariant(g.abscissaEnd + offsetA), CComVariant(g.ordinateEnd + offsetO)},
                          started)) ||
        !started) {
      ReportSystemResourcesError(IDS_FCS_Z_SCAN_CANNOT_START);
      throw ScanFailed{};
    }
    LONG last = 0;
    for (;;) {
      LONG state = 0;
      c.CallLong(dispid::kDispGetMeasureState, {}, state);
      // Leaves the loop without another fetch; what earlier polls stored remains.
      if (state == eFcsStateOverload || state == eFcsStateOverTemperature) {
        ReportSystemResourcesError(state == eFcsStateOverload ? IDS_FCS_LIGHT_TOO_HIGH : IDS_FCS_APD_TEMPERATURE);
        break;
      }
      LONG progress = 0;
      // Progress of 0, 10, 10, 25 causes fetches at 10 and 25. Each fetch asks for the whole scan
      // again and replaces the earlier vectors.
      if (SUCCEEDED(c.CallLong(dispid::kDispGetXYZScanProgress, {CComVariant(LONG(g.direction))}, progress)) &&
          progress > last) {
        last = progress;
        if (!Fetch(c, g, data)) {
          ReportMessage(kCategoryInternal | IDS_FCS_PINHOLE_NO_RESULTS);
          throw ScanFailed{};
        }
      }
      BOOL running = FALSE;
      c.CallBool(dispid::kDispIsXYZScanRunning, {CComVariant(LONG(g.direction))}, running);
      // Tested against 0 and not against last, so this fetch happens even if the progress has not
      // grown since the previous one.
      if (!running) {
        // The points measured since the last poll: one last fetch.
        if (SUCCEEDED(c.CallLong(dispid::kDispGetXYZScanProgress, {CComVariant(LONG(g.direction))}, progress)) &&
            progress > 0 && !Fetch(c, g, data))
          ReportMessage(kCategoryInternal | IDS_FCS_PINHOLE_NO_RESULTS);
        break;
      }
      // Comes after the fetch, so the progress seen in this round is already published when a stop
      // ends the loop. Without a worker the loop ends only through the controller or an error.
      if (worker && worker->WaitForStopRequest(100)) break;
    }
  } catch (const ScanFailed&) {
  }
  // Reached after a normal end, a stop request and a ScanFailed alike.
  c.Call(dispid::kDispStopMeasure, {});
}
