/*
 * Drives a lamp supply with two levels, either over the node or from values kept in the object
 * while simulated. IsHwAccessible must succeed before GetLampValue or SetLampValue will work,
 * simulated or not, because both test reachable_. The level and hours calls do not test it.
 */
#include "hardware/light/CmdLampBrivolt.h"

#include <cstdio>

namespace yrel::hardware {

bool CCmdLampBrivolt::IsHwAccessible() {
  reachable_ = false;
  if (simulated_) return reachable_ = true;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  long errorByte = 0;
  // Only whether the node answers matters here; the number read is dropped.
  reachable_ = QueryNumber("Eb\r", errorByte);
  return reachable_;
}

bool CCmdLampBrivolt::GetLampValue(long& value) {
  if (!reachable_) return false;
  if (simulated_) {
    // Level 2 uses the second slot and any other level the first, so each level keeps its own
    // simulated value.
    value = values_[level_ == 2 ? 1 : 0];
    return true;
  }
  return QueryNumber("Cv1\r", value);
}

bool CCmdLampBrivolt::SetLampValue(long value) {
  if (!reachable_) return false;
  if (simulated_) {
    values_[level_ == 2 ? 1 : 0] = value;
    return true;
  }
  char command[32];
  std::snprintf(command, sizeof command, "CV1,%ld\r", value);
  return SendDirect(command);
}

bool CCmdLampBrivolt::ReadActiveLevel(long& level) {
  if (simulated_) {
    level = level_;
    return true;
  }
  return QueryNumber("Ct20\r", level);
}

bool CCmdLampBrivolt::ActivateLevel(long level) {
  if (simulated_) {
    level_ = level;
    return true;
  }
  char command[32];
  std::snprintf(command, sizeof command, "CT20,%ld\r", level);
  return SendDirect(command);
}

bool CCmdLampBrivolt::ReadLampHours(long& hours) {
  if (simulated_) {
    hours = 12;
    return true;
  }
  return QueryNumber("Ch20\r", hours);
}

}  // namespace yrel::hardware
