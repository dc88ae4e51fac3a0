// The time-series group's answers to the host's events and the shared values.
#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"

namespace frontis {

namespace {

// Turns host events and shared value changes into announcements of the command ids they affect.
// Along the way it keeps the cached scan state, remaining wait and current timer up to date,
// storing them before announcing so that a handler asked at once finds the new state. Object names
// are compared without regard to ASCII case.
bool IsNamed(const char* name, const char* expected) {
  if (!name) return false;
  for (; *name && *expected; ++name, ++expected) {
    char a = *name, b = *expected;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  // Both strings must end together: "Dsp10" doesn't match "Dsp1".
  return *name == *expected;
}

}  // namespace

void CTimeSeriesCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if (eventNumber != 5 && eventNumber != 1002) return;
  Announce({0, 1, 2, 6, 7, 10, 3, 4, 5, 8, 9, 11, 12, 19, 18, 20});
  FireCommandListChanged(17);
  Announce({21, 22});
  AnnounceRange(27, 47);
  AnnounceRange(13, 22);
  SyncCurrentTimer();
}

void CTimeSeriesCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                      const VARIANT& value) {
  switch (eventNumber) {
    case 13:  // the scan state
      scanState_ = propertyNumber;
      // A value of another type leaves the earlier wait in place.
      if (value.vt == VT_R8) remainingWait_ = value.dblVal;
      Announce({55, 12});
      break;
    case 8:
      if (IsNamed(objectName, "Dsp1")) {
        scanState_ = 0;
        remainingWait_ = 0.0;
        Announce({12, 55, 56});
      }
      break;
    case 12:  // the active interval timer
      // The host counts timers from 1 and currentTimer_ from 0, so 3 selects index 2. Zero or less
      // keeps the current timer.
      if (propertyNumber > 0) currentTimer_ = propertyNumber - 1;
      FireCommandListChanged(17);
      Announce({17, 19, 18, 20});
      break;
    case 33:
      if (IsNamed(objectName, "ScanControl") && propertyNumber == 1200) {
        Announce({12});
      } else if (IsNamed(objectName, "ScanMode")) {
        LONG n = 0;
        // The cycle count is only ever lowered: with a maximum of 500, 800 becomes 500 and 300
        // stays.
        const double maximum = CyclesMaximum();
        // An unreadable mode gives no maximum: the cycles stay as they are.
        if (maximum > 0 && Cycles(n) && static_cast<LONG>(maximum) < n) SetCycles(static_cast<LONG>(maximum));
        AnnounceRange(12, 22);
        Announce({57, 58});
      }
      break;
    default: break;
  }
}

void CTimeSeriesCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  // The new value itself is ignored; the change only causes the dependent commands to be
  // announced.
  if (index == 4) Announce({59});
  if (index == 7) Announce({57, 58});
}

}  // namespace frontis
