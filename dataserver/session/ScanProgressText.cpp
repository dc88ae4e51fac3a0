/*
 * Turns a progress snapshot into status text. A cycling scan shows only its repetition; other
 * scans add the time point and times where known.
 */
#include "dataserver/session/ScanProgressText.h"

#include "dataserver/foundation/ModuleStrings.h"

namespace {
constexpr UINT kStrScanning = 4051;
constexpr UINT kStrCycle = 3737;  // " cycle: %ld"

// Hours are not wrapped: 3725 seconds give 01:02:05.
BOOL AppendClock(CSafeString& text, long seconds) {
  return text.AppendFormat("%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60) != 0;
}
}  // namespace

BOOL ComposeScanProgressText(const ScanProgressState& state, CSafeString& text) {
  CSafeString scanning;
  if (!LoadModuleString(kStrScanning, scanning)) return FALSE;
  if (state.cycleMode) {
    CSafeString cycle;
    if (!LoadModuleString(kStrCycle, cycle)) return FALSE;
    return text.Assign(scanning) != 0 && text.AppendFormat(cycle, static_cast<long>(state.average) + 1) != 0;
  }
  if (text.Assign(scanning) == 0) return FALSE;
  if (state.timeCount > 1 &&
      text.AppendFormat(", cycle %ld of %ld", static_cast<long>(state.time) + 1, static_cast<long>(state.timeCount)) == 0)
    return FALSE;
  // Missing times are no failure: the text made so far stands.
  if (!state.timesKnown || state.remaining < 0 || state.total < 1) return TRUE;
  const long remaining = static_cast<long>(state.remaining), total = static_cast<long>(state.total);
  if (text.Append(", remaining time: ") == 0) return FALSE;
  // The total alone picks the form, so both times match: 5 of 90 seconds reads 00:00:05 of
  // 00:01:30.
  if (state.total > 60)
    return AppendClock(text, remaining) && text.Append(" of ") != 0 && AppendClock(text, total);
  return text.AppendFormat("%ld s of %ld s", remaining, total) != 0;
}
