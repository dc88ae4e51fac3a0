/*
 * Centres the pinhole of one channel by scanning one axis at a time and carrying on from the best
 * position found. Run guards RunPasses, which goes through the requested axes in up to three
 * passes, with a coarse pass put in if the first fine one fails; ScanAxis starts a scan at the
 * controller, polls it and lets Detect judge the values. Progress reaches the dialog through
 * m_data and posted messages. A set stopRequested has the values so far evaluated, while a stop of
 * the worker thread ends the scan as an error. Once the starting positions are known, a run
 * without a maximum returns to them.
 */
#include "fcs/display/ui/PinholeAdjustSequence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/WorkerThread.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/ui/PinholeMaximum.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

constexpr DISPID kPositionMembers[3] = {dispid::kDispDetectorPinholePositionX, dispid::kDispDetectorPinholePositionY,
                                        dispid::kDispDetectorPinholePositionZ};
constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

}  // namespace

CPinholeAdjustSequence::CPinholeAdjustSequence(std::shared_ptr<PinholeAdjustData> data, IDispatch* controller,
                                               LONG channel, const char* axes, bool coarse, CWorkerThread* worker)
    : m_data(std::move(data)), m_controller(controller), m_channel(channel), m_worker(worker) {
  const std::string text = axes ? axes : "";
  for (char c : text) {
    // toupper is undefined for negative char values, hence the cast.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'X' && upper <= 'Z') m_requested[upper - 'X'] = true;
  }
  // One letter means one pass, and coarse counts only then: "X" with coarse scans the full range
  // once, while "XY" starts fine and goes coarse only as a retry.
  m_singlePass = text.size() < 2;
  m_coarse = m_singlePass && coarse;
}

// Lays a window around the position and shifts it, rather than cutting it, when it crosses a
// limit. For axis 2 with assumed limits 0 and 100, a fine scan around 10 has half = 25; -15 to 35
// becomes 0 to 50, and 30 positions give a step of 50 / 29, about 1.72.
CPinholeAdjustSequence::Window CPinholeAdjustSequence::ScanWindow(int axis, double position, bool coarse) {
  const double factor = coarse ? 1.0 : axis == 2 ? 0.5 : 0.1;
  const int count = axis == 2 ? 30 : 10;
  const double half = (kMaximum[axis] - kMinimum[axis]) * factor / 2;
  double start = position - half, end = position + half;
  if (start < kMinimum[axis]) end += kMinimum[axis] - start, start = kMinimum[axis];
  if (end > kMaximum[axis]) start -= end - kMaximum[axis], end = kMaximum[axis];
  // After a shift the opposite end may lie outside its limit, so both ends are clamped once more.
  start = std::max<double>(start, kMinimum[axis]);
  end = std::min<double>(end, kMaximum[axis]);
  // count positions have count - 1 gaps between them, so the last one falls on end.
  const double step = (end - start) / (count - 1);
  return Window{start, step, count, (axis == 2 ? 80 : 8) * step * step};
}

void CPinholeAdjustSequence::Post(UINT message, WPARAM wParam) const {
  if (HWND window = m_data->window.load()) ::PostMessageA(window, message, wParam, 0);
}

bool CPinholeAdjustSequence::PutPositions(IDispatch* controller, LONG channel, const double positions[3],
                                          const bool which[3]) {
  CFcsControllerDriver c(controller);
  bool ok = true;
  for (int a = 0; a < 3; ++a)
    if (which[a]) ok = SUCCEEDED(c.PutAt(kPositionMembers[a], channel, CComVariant(positions[a]))) && ok;
  return ok;
}

// Static, so that the dialog can undo a found maximum after the worker has ended; it takes no lock
// itself, and the dialog holds it during the call.
bool CPinholeAdjustSequence::PutBack(IDispatch* controller, LONG channel, const PinholeAdjustData& data) {
  const bool all[3] = {true, true, true};
  return controller && PutPositions(controller, channel, data.initial, all);
}

// Judges the values of the current scan and stores their smoothed curve. The caller must hold the
// lock of m_data: it is a std::mutex, so taking it here again would be undefined.
int CPinholeAdjustSequence::Detect(double start, double step, int& position) {
  CDynArray<double> values, curve;
  for (double v : m_data->values) values.Add(v);
  const double smoothing = (m_data->axis == 2 ? 80 : 8) * step * step;
  int result = DetectPinholeMaximum(values, start, step, smoothing, curve, position);
  m_data->curve.assign(curve.GetData(), curve.GetData() + curve.GetSize());
  if (result != kPinholeMaximumError && curve.GetSize() > 0) {
    const auto [low, high] = std::minmax_element(m_data->curve.begin(), m_data->curve.end());
    // Under 30 % contrast there is no spot to centre on, wherever its maximum lies.
    if (*low > 0.7 * *high) result = kPinholeLowContrast;
  }
  return result;
}

// Scans one axis and returns one of the pinhole result codes. An error return may leave the
// measurement running; RunPasses, or Run after an exception, stops it.
int CPinholeAdjustSequence::ScanAxis(int axis, bool coarse) {
  CFcsControllerDriver c(m_controller);
  const Window w = ScanWindow(axis, m_data->positions[axis], coarse);
  BOOL running = FALSE;
  if (FAILED(c.CallBool(dispid::kDispIsPinholeAdjustRunning, {}, running)) || running || w.count < 2) {
    ReportMessage(kCategoryInternal | IDS_FCS_PINHOLE_ROUTINE_ERROR);
    return kPinholeMaximumError;
  }
  // The other two axes are driven to their best positions so far, so that each scan builds on the
  // ones before; the scanned axis is moved by the scan itself.
  const bool others[3] = {axis != 0, axis != 1, axis != 2};
  double current[3];
  {
    std::lock_guard<std::mutex> guard(m_data->lock);
    std::copy(std::begin(m_data->positions), std::end(m_data->positions), current);
  }
  PutPositions(m_controller, m_channel, current, others);
  BOOL started = FALSE;
  if (FAILED(c.CallBool(dispid::kDispStartPinholeAdjust,
                        {CComVariant(m_channel), CComVariant(kAxisNames[axis]), CComVariant(m_diameter),
                         CComVariant(w.start), CComVariant(w.step), CComVariant(LONG(w.count))},
                        started)) ||
      !started) {
    ReportSystemResourcesError(IDS_FCS_PINHOLE_CANNOT_START, kAxisNames[axis], static_cast<long>(std::trunc(w.start)),
                               static_cast<long>(std::trunc(w.start + (w.count - 1) * w.step)));
    return kPinholeMaximumError;
  }
  {
    std::lock_guard<std::mutex> guard(m_data->lock);
    // Emptied so that values of the previous axis are never shown or judged with the new start and
    // step.
    m_data->values.clear();
    m_data->curve.clear();
    m_data->start = w.start, m_data->step = w.step, m_data->count = w.count, m_data->axis = axis;
  }
  LONG lastProgress = 0;
  for (;;) {
    LONG state = 0;
    c.CallLong(dispid::kDispGetMeasureState, {}, state);
    if (state == eFcsStateOverload || state == eFcsStateOverTemperature) {
      ReportSystemResourcesError(state == eFcsStateOverload ? IDS_FCS_LIGHT_TOO_HIGH : IDS_FCS_APD_TEMPERATURE);
      return kPinholeMaximumError;
    }
    LONG progress = 0;
    // Data is fetched only when progress has grown, which spares the controller and the dialog
    // needless work.
    if (SUCCEEDED(c.CallLong(dispid::kDispGetPinholeAdjustProgress, {}, progress)) && progress > lastProgress) {
      lastProgress = progress;
      std::vector<double> buffer(static_cast<size_t>(w.count));
      LONG valid = 0;
      if (FAILED(c.CallLong(dispid::kDispGetPinholeAdjustData,
                            {CComVariant(LONG(w.count)), CFcsControllerDriver::RefTo(buffer.data())}, valid))) {
        ReportMessage(kCategoryInternal | IDS_FCS_PINHOLE_NO_RESULTS);
        return kPinholeMaximumError;
      }
      // The reported number is limited to what the buffer holds: 12 for a scan of 10 gives 10, a
      // negative one gives 0.
      buffer.resize(static_cast<size_t>(std::clamp<LONG>(valid, 0, w.count)));
      std::lock_guard<std::mutex> guard(m_data->lock);
      m_data->values = buffer;
      m_data->curve.clear();
      // A single value gives no curve; the dialog then shows the point alone.
      if (buffer.size() > 1) {
        int position = 0;
        CDynArray<double> values, curve;
        for (double v : buffer) values.Add(v);
        if (DetectPinholeMaximum(values, w.start, w.step, w.smoothing, curve, position) == kPinholeMaximumError)
          return kPinholeMaximumError;
        m_data->curve.assign(curve.GetData(), curve.GetData() + curve.GetSize());
      }
      // Posting does not wait for the window thread, so it can be done while the lock is held.
      Post(kPinholeDataMessage, 0);
    }
    // Reset before the call, so that a query that sets nothing counts as a finished scan instead
    // of looping on.
    running = FALSE;
    c.CallBool(dispid::kDispIsPinholeAdjustRunning, {}, running);
    if (!running || m_data->stopRequested) {
      std::lock_guard<std::mutex> guard(m_data->lock);
      int position = 0;
      const int result = Detect(w.start, w.step, position);
      Post(kPinholeDataMessage, 0);
      // position is an int, so found positions are whole drive steps.
      if (result == kPinholeMaximumFound) m_data->positions[axis] = position;
      return result;
    }
    // Sets the polling pace of up to 100 ms as well as noticing that the dialog wants the worker
    // to end.
    if (m_worker && m_worker->WaitForStopRequest(100)) return kPinholeMaximumError;
  }
}

// Keeps exceptions from leaving the worker thread; every one caught here turns into the error
// result.
int CPinholeAdjustSequence::Run() {
  // A failure thrown inside the sequence is reported and ends it as a
  // failure: the measurement is stopped and the pinhole goes back.
  try {
    return RunPasses();
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    failure->Delete();
  } catch (const std::exception&) {
    ReportMessage(kMsgFcsLowOnMemory);
  }
  try {
    CFcsControllerDriver c(m_controller);
    c.Call(dispid::kDispStopMeasure, {});
    // Before RunPasses has read the positions, m_data->initial does not hold the real ones and
    // must not be sent to the hardware.
    if (m_positionsRead) {
      const bool all[3] = {true, true, true};
      PutPositions(m_controller, m_channel, m_data->initial, all);
      std::lock_guard<std::mutex> guard(m_data->lock);
      std::copy(std::begin(m_data->initial), std::end(m_data->initial), m_data->positions);
    }
  } catch (...) {
  }
  return kPinholeMaximumError;
}

int CPinholeAdjustSequence::RunPasses() {
  if (!m_controller) {
    ReportSystemResourcesError(IDS_FCS_NO_PINHOLE_CONNECTION);
    return kPinholeMaximumError;
  }
  CFcsControllerDriver c(m_controller);
  BOOL ok = FALSE;
  if (FAILED(c.CallBool(dispid::kDispIsHardwareOk, {}, ok)) || !ok) {
    ReportSystemResourcesError(IDS_FCS_HARDWARE_ERROR_REPORTED);
    return kPinholeMaximumError;
  }
  double initial[3] = {};
  for (int a = 0; a < 3; ++a) c.GetDoubleAt(kPositionMembers[a], m_channel, initial[a]);
  c.GetDoubleAt(dispid::kDispDetectorPinholeDiameter, m_channel, m_diameter);
  {
    std::lock_guard<std::mutex> guard(m_data->lock);
    std::copy(std::begin(initial), std::end(initial), m_data->positions);
    std::copy(std::begin(initial), std::end(initial), m_data->initial);
  }
  m_positionsRead = true;
  int result = kPinholeMaximumFound;
  int iteration = 0;
  bool retry = false;  // the coarse pass after a first fine scan that failed
  // iteration counts all passes and picks the history row, while pass counts only the regular
  // ones. If all goes well both run 0, 1, 2. If the first fine pass fails, iteration 1 is the
  // coarse retry with pass still 0, and the regular passes follow as iterations 2, 3 and 4.
  for (int pass = 0; pass < 3; ++iteration) {
    const bool coarse = retry || (iteration == 0 && m_coarse);
    int passResult = kPinholeMaximumFound;
    for (int axis = 0; axis < 3 && passResult == kPinholeMaximumFound; ++axis) {
      // Axis 2 is left out of the third regular pass and keeps its position from the second.
      if (!m_requested[axis] || (axis == 2 && pass == 2 && !retry)) continue;
      // Leaves passResult as found, so an early stop keeps the positions reached so far.
      if (m_data->stopRequested && axis > 0) break;
      passResult = ScanAxis(axis, coarse);
      if (passResult == kPinholeMaximumFound) {
        std::lock_guard<std::mutex> guard(m_data->lock);
        // Iterations beyond the table share its last row.
        PinholeAdjustData::Entry& entry = m_data->history[axis][std::min(iteration, PinholeAdjustData::kRows - 1)];
        entry.position = m_data->positions[axis], entry.valid = true;
        Post(kPinholeDataMessage, 0);
      }
    }
    if (passResult == kPinholeMaximumError) {
      result = passResult;
      break;
    }
    if (passResult != kPinholeMaximumFound) {
      // Only a first fine pass over several axes gets a retry, and only if no maximum was found;
      // an error has already ended the loop above.
      if (iteration == 0 && !m_singlePass && !coarse) {
        retry = true;
        continue;
      }
      result = passResult;
      break;
    }
    // After the retry the count starts again at 0, so three fine passes still follow around the
    // coarse maximum.
    if (retry) retry = false, pass = 0;
    else ++pass;
    if (m_singlePass || m_data->stopRequested) break;
  }
  // Reached on every way out of the loop, and before the pinhole is moved for the last time.
  c.Call(dispid::kDispStopMeasure, {});
  if (const unsigned long message = PinholeResultMessage(result)) ReportMessage(message);
  if (result == kPinholeMaximumFound) {
    double found[3];
    {
      std::lock_guard<std::mutex> guard(m_data->lock);
      std::copy(std::begin(m_data->positions), std::end(m_data->positions), found);
    }
    // Needed even after success, because the axis scanned last has not yet been driven to its
    // maximum. Axes not requested are left alone.
    PutPositions(m_controller, m_channel, found, m_requested);
  } else {
    // Nothing found: the pinhole goes back to where it started.
    const bool all[3] = {true, true, true};
    PutPositions(m_controller, m_channel, initial, all);
    std::lock_guard<std::mutex> guard(m_data->lock);
    // Keeps the shared positions in step with the hardware after it has been put back.
    std::copy(std::begin(initial), std::end(initial), m_data->positions);
  }
  return result;
}
