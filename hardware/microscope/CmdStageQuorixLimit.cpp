// The lower limit search of the CAN stage controller.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "hardware/core/Timeout.h"
#include "hardware/microscope/CmdFocus.h"
#include "hardware/microscope/CmdStageQuorix.h"
#include "hardware/microscope/Focus.h"
#include "hardware/microscope/FocusOle.h"
#include "platform/base/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

// kSearchMs bounds the run of both axes onto their switches together, kEdgeMs one crossing of a
// switch, kIdleMs a wait for standstill and kFocusMs the lowering of the focus.
constexpr unsigned kSearchMs = 20000, kEdgeMs = 2000, kIdleMs = 10000, kFocusMs = 60000;
constexpr int kPollMs = 10;
const char* const kAxes[2] = {"X", "Y"};
constexpr short kLowerSwitch = 2;  // bit 1 of mode register 1

}  // namespace

// The high bit of GetAsyncKeyState is set while the key is down, so Escape has to be held when a
// loop polls; abort_ stays set until the next run clears it.
bool CCmdStageQuorix::Aborted() const { return abort_ || (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

bool CCmdStageQuorix::WaitIdle(unsigned timeoutMs) {
  CTimeout timeout(timeoutMs);
  while (IsBusy()) {
    if (timeout.IsExpired()) return false;
    Sleep(kPollMs);
  }
  return true;
}

// Crosses the switch edge back and forth: with the switch on it drives at 1 until the switch
// clears, with it off at -2 until it closes again. Only departures count as readings, so a start
// on the switch takes four departures and three returns.
bool CCmdStageQuorix::FindEdge(int axis, int* result, std::string& error) {
  const std::string letter = kAxes[axis];
  short mode = 0;
  if (!GetMode(&mode, letter, 1)) return error = "GetMode", false;
  bool state = (mode & kLowerSwitch) != 0;
  int readings = 0, last = INT_MAX, minimum = INT_MAX;
  long sum = 0;
  while (readings < 4) {
    const std::string go = letter + "IV" + (state ? "1" : "-2") + "\r";
    if (!Send(go)) return error = "Go " + letter + go.substr(1, go.size() - 2), false;
    CTimeout timeout(kEdgeMs);
    bool now = state, changed = false;
    while (!timeout.IsExpired()) {
      if (!GetMode(&mode, letter, 1)) return error = "GetMode", false;
      now = (mode & kLowerSwitch) != 0;
      if (now != state) {
        changed = true;
        // The stop and the wait let the axis come to rest before its position is read below; a
        // reading in motion would include the run-out.
        if (!Send(letter + "S\r")) return error = "stop", false;
        WaitIdle(kIdleMs);
        break;
      }
      if (Aborted()) {
        Send(letter + "S\r");
        return error = "aborted by user", false;
      }
      Sleep(kPollMs);
    }
    if (!Send(letter + "S\r")) return error = "stop", false;
    if (!changed) return error = "timeout in limit loop", false;
    if (!now) {  // the switch was just left
      int x = 0, y = 0;
      if (!GetStagePosition(axis == 0 ? &x : nullptr, axis == 0 ? nullptr : &y))
        return error = "GetStagePosition", false;
      const int position = axis == 0 ? x : y;
      // The first departure is left out of the sum but still counts for the minimum. Edges at 120,
      // 100, 103 and 106 give 309 / 3 = 103 and a minimum of 100.
      if (readings > 0) sum += position;
      if (position < minimum) minimum = position;
      last = position;
      ++readings;
    }
    state = now;
  }
  long average = sum / (readings - 1);
  // An average more than 50 steps from the last reading gives way to that reading: 100, 110 and
  // 300 average 170, which is 130 away, so 300 is used.
  if (std::labs(average - last) > 50) average = last;
  // Going to the minimum first makes the final approach run upwards, as the departures did, since
  // the target is never below the minimum.
  if (!MoveStageXY(minimum, axis == 0) || !WaitIdle(kIdleMs) || !MoveStageXY(int(average), axis == 0) ||
      !WaitIdle(kIdleMs))
    return error = "MoveStageXY", false;
  int x = 0, y = 0;
  // The result is the position read back, not the computed target.
  if (!GetStagePosition(axis == 0 ? &x : nullptr, axis == 0 ? nullptr : &y)) return error = "GetStagePosition", false;
  *result = axis == 0 ? x : y;
  return true;
}

bool CCmdStageQuorix::FindLowerLimit(int* x, int* y) {
  if (!x || !y) return false;
  if (simulated_) {
    abort_ = false;
    Sleep(100);
    return true;
  }
  if (!IsHwAccessible()) return false;
  // A request left from an earlier run would otherwise end this one at its first check.
  abort_ = false;
  std::string error;
  bool restoreMode5[2] = {false, false}, focusMoved = false, startKnown = false;
  short accelerations[2] = {0, 0}, speeds[2] = {0, 0};
  int start[2] = {0, 0};
  CFocus* focus = dynamic_cast<CFocus*>(CFocusOle::Devices().Find("Focus"));

  // Serves both the success and the failure path, so it undoes only what run got to: flags mark
  // the axes whose mode 5 was switched off, and zeros mean the old values were not read. An
  // earlier error text is kept.
  auto restore = [&] {
    for (int a = 0; a < 2; ++a)
      if (restoreMode5[a] && !SetMode(1, kAxes[a], 5) && error.empty()) error = "SetMode";
    if (accelerations[0] && accelerations[1]) SetStageAcceleration(accelerations[0], accelerations[1]);
    if (speeds[0] && speeds[1]) SetStageSpeed(speeds[0], speeds[1]);
  };
  auto run = [&]() -> bool {
    if (!Send("XS\r") || !Send("YS\r")) return error = "Stop", false;
    for (int a = 0; a < 2; ++a) {
      short value = 0;
      if (!GetMode(&value, kAxes[a], 5)) return error = "GetMode", false;
      if (value == 1) {
        if (!SetMode(0, kAxes[a], 5)) return error = "SetMode", false;
        restoreMode5[a] = true;
      }
    }
    short work = 0;
    if (!focus || !focus->CommandObject() || !focus->CommandObject()->GetFocWorkPos(work))
      return error = "GetFocWorkPos", false;
    if (work != 4) {
      if (!focus->WorkPosition(false)) return error = "safety : can't set focus to load Position", false;
      focusMoved = true;
      // The stage moves only once the objective is down.
      CTimeout lowered(kFocusMs);
      while (focus->CommandObject()->GetFocWorkPos(work) && work != 4) {
        if (lowered.IsExpired() || Aborted()) return error = "safety : can't set focus to load Position", false;
        Sleep(50);
      }
    }
    // Read before the first drive command, since this is where the stage returns to after a
    // success.
    if (!GetStagePosition(&start[0], nullptr) || !GetStagePosition(nullptr, &start[1]))
      return error = "GetStagePosition", false;
    startKnown = true;
    bool atLimit[2] = {false, false};
    for (int a = 0; a < 2; ++a) {
      short value = 0;
      if (!GetMode(&value, kAxes[a], 1)) return error = "GetMode", false;
      atLimit[a] = (value & kLowerSwitch) != 0;
      if (!atLimit[a] && !Send(std::string(kAxes[a]) + "IV-16\r")) return error = "Go", false;
    }
    CTimeout search(kSearchMs);
    while (!(atLimit[0] && atLimit[1]) && !search.IsExpired()) {
      for (int a = 0; a < 2; ++a) {
        if (atLimit[a]) continue;
        short value = 0;
        if (!GetMode(&value, kAxes[a], 1)) return error = "GetMode", false;
        if (value & kLowerSwitch) {
          atLimit[a] = true;
          if (!Send(std::string(kAxes[a]) + "IV0\r")) return error = "Stop", false;
        }
      }
      if (Aborted()) return error = "aborted by user", false;
      if (!(atLimit[0] && atLimit[1])) Sleep(kPollMs);
    }
    if (!Send("XS\r") || !Send("YS\r")) return error = "Stop", false;
    if (!(atLimit[0] && atLimit[1])) return error = "timeout", false;
    // The old values are read before the slow ones are set, so that restore can put them back.
    if (!GetStageAcceleration(&accelerations[0], &accelerations[1])) return error = "GetStageAcceleration", false;
    if (!SetStageAcceleration(5, 5)) return error = "SetStageAcceleration", false;
    if (!GetStageSpeed(&speeds[0], &speeds[1])) return error = "GetStageSpeed", false;
    if (!SetStageSpeed(1, 1)) return error = "SetStageSpeed", false;
    return FindEdge(0, x, error) && FindEdge(1, y, error);
  };

  if (run()) {
    // Restored before the way back, which would otherwise run with the edge search's acceleration
    // of 5 and speed of 1.
    restore();
    if (startKnown) {
      MoveStageXY(start[0], 1);
      MoveStageXY(start[1], 0);
      WaitIdle(kIdleMs);
    }
    if (focusMoved) focus->WorkPosition(true);
    return true;
  }
  Send("XS\r");
  Send("YS\r");
  restore();
  // A request through AbortFindLimit ends without a report; Escape leaves abort_ false, so that
  // case is reported.
  if (!abort_) {
    ReportError(error + " (reported by FindLowerLimit ()");
    if (focusMoved) ReportError("attention, focus left in LOAD position");
  }
  return false;
}

}  // namespace yrel::hardware
