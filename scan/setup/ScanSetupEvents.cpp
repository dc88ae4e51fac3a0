// Events, time series, bleach settings and region masks of CScanSetup on
// the electronics unit.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/hardware/YrelDspTypes.h"
#include "scan/destinations/LineInterpolator.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanRegionLineTable.h"
#include "scan/setup/ScanSetup.h"
#include "scan/setup/SetupRules.h"

namespace q = yrel::scan::queries;
using yrel::scan::rules::ObjectiveOf;
using yrel::scan::DeviceGuard;

namespace {

constexpr int kBleachTrack = 4;  // after the four scan tracks
// One mask entry carries twelve counts, which is six gap and run pairs. The arrays of twelve in
// SendRegionMask depend on this number and have to change with it.
constexpr int kPairsPerEntry = 6;


// The given regions, cropped to the frame placed at the offsets and moved
// to its origin, merged over a frame of pixelsX x lines; false when none
// has a pixel inside.
bool FrameOf(const std::vector<const CRegionMask*>& regions, long offsetX, long offsetY, long pixelsX, long lines,
             CRegionMask& frame) {
  // Stays false until a region leaves pixels inside the frame, so with no such region the caller's
  // frame is not touched at all.
  bool any = false;
  for (const CRegionMask* region : regions) {
    if (!region || region->IsEmpty()) continue;
    CRegionMask part;
    // The crop runs in image coordinates, so it has to come before the move. With offsetX 100, a
    // region starting at column 120 survives the crop and then starts at column 20 of the frame.
    if (!part.CopyFrom(*region) || !part.Crop({int(offsetX), int(offsetY), int(pixelsX), int(lines)})) continue;
    if (part.IsEmpty()) continue;
    part.Move(-int(offsetX), -int(offsetY));
    // The empty frame is created on the first region that contributes. Later regions must not
    // reset it, or the ones merged before would be lost.
    if (!any && !frame.SetEmpty(0, 0, int(pixelsX), int(lines), 0, INT_MAX)) return false;
    any = true;
    // The union is built in a separate mask and copied back, because frame is one of its two
    // inputs.
    CRegionMask merged;
    if (!merged.Union(frame, part, -1) || !frame.CopyFrom(merged)) return false;
  }
  return any;
}

}  // namespace

void CScanSetup::ClearShutterState() {
  if (shutters_) shutters_->ClearShutterState();
}

// Input n is kept in bit n - 1 of the mask, so input 3 tests the value 4. The range test comes
// first, which keeps the shift count between 0 and 3; other inputs read as not enabled.
int CScanSetup::IsTriggerInReportEnabled(int input) const {
  return input >= 1 && input <= 4 && (triggerReportMask_ & (1 << (input - 1))) ? 1 : 0;
}

// Changes the report bit and then rebuilds the whole event table through ApplyEvents. That call
// takes the same lock again while it is held here, so the lock must be re-entrant for one thread.
int CScanSetup::EnableTriggerInReport(int input, bool on) {
  if (input < 1 || input > 4 || !lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (on)
    triggerReportMask_ |= 1 << (input - 1);
  else
    triggerReportMask_ &= ~(1 << (input - 1));
  // The bit keeps its new value even when this fails, so the next ApplyEvents works from it.
  return ApplyEvents() ? 1 : 0;
}

// Brings the unit's events in line with the running set. TimeSeriesLocked and BleachLocked call it
// last, because EventsLocked reads the values they have just copied there.
bool CScanSetup::ApplyEvents() {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks()) return false;
  if (DeviceGuard([&] { return EventsLocked(); })) return true;
  // A failure can come after some entries have already been sent, so the known hardware state is
  // dropped instead of being trusted for the next comparison.
  ForgetHardware();
  return false;
}

// Works in two stages: it collects the wanted actions of every event in a table, then sends just
// the differences from sentEvents_. It reads running_, not edit_, so a requested value has no
// effect here until it has been copied over. An input number above 4 fails the call before
// anything is sent.
int CScanSetup::EventsLocked() {
  const CScanParameterSet& cur = running_;
  const bool hardware = !q::IsSoftwareTimedSeries(&cur, model_);
  std::array<CDspEventEntry, kEventEntries> table{};
  // Entries follow the event numbers, so trigger input n is found at index n - 1 and the volume
  // event at its distance from the first trigger event.
  for (int i = 0; i < kEventEntries; ++i) table[size_t(i)].event = eYrelDspEventTriggerIn0 + i;
  CDspEventEntry& volume = table[eYrelDspEventVolumneNumber - eYrelDspEventTriggerIn0];
  // -1 stands for no volume number. Zero would not do, since a bleach may start at number 0, and
  // the sending loop tests for volume >= 0.
  volume.volume = -1;
  // Adds a trigger output to an entry: output 3 sets bit 2, the value 4. Outputs outside 1 to 31
  // are ignored, and a software-timed series gets none. The action bit and the output bit are set
  // together, which the comparison further down relies on.
  const auto output = [&](CDspEventEntry& entry, int out) {
    if (!hardware || out <= 0 || out > 31) return;
    entry.actions |= eYrelDspActionTriggerOut;
    entry.triggerOut |= 1L << (out - 1);
  };
  // A trigger input of 1-4 gets the action (a report in software series).
  const auto trigger = [&](int input, long action, int out) {
    // Zero or less means that no trigger input is chosen, which is not an error.
    if (input <= 0) return true;
    if (input > 4) return false;
    CDspEventEntry& entry = table[size_t(input - 1)];
    // Actions are combined with OR, because the same input may serve the series start, the stage
    // end, a bleach, a timer and a marker at once.
    entry.actions |= hardware ? action : long(eYrelDspActionReport);
    output(entry, out);
    return true;
  };
  if (!trigger(cur.GetTimeSeriesStartTriggerIn(), eYrelDspActionScanGo, cur.GetTimeSeriesStartTriggerOut()) ||
      !trigger(cur.GetTimeStageTriggerIn(0), eYrelDspActionScanHalt, cur.GetTimeStageTriggerOut(0)) ||
      !trigger(cur.GetBleachTriggerIn(0), eYrelDspActionBleachGo, cur.GetBleachTriggerOut(0)))
    return 0;
  // A bleach that starts at a series number is tied to the volume event instead of a trigger
  // input. This and the triggers above look at stage 0 and bleach 0.
  if (hardware && cur.GetBleachCount() > 0 && cur.GetBleachStartEvent(0) == eTimeSeriesNumber) {
    CScanParameterSet& set = running_;
    const int number = q::GetStageBleachStartNumber(&set, 0);
    // A negative number means no start is known; the volume entry then stays without an action.
    if (number >= 0) {
      volume.actions |= eYrelDspActionBleachGo;
      volume.volume = number;
      // For this event the start field carries the repeat count, with negative counts raised to 0.
      volume.start = float(std::max(0, q::GetStageBleachRepeat(&set, 0)));
      output(volume, cur.GetBleachTriggerOut(0));
    }
  }
  // The first timer on an input wins and the break skips the rest: if timers 0 and 2 both use
  // input 2, the interval of timer 0 is used. Timers with an input outside 1 to 4 match nothing
  // and are passed over.
  for (int input = 1; input <= 4; ++input)
    for (int i = 0; i < cur.GetTimerCount(); ++i) {
      if (cur.GetTimerTriggerIn(i) != input) continue;
      CDspEventEntry& entry = table[size_t(input - 1)];
      if (hardware) {
        entry.actions |= eYrelDspActionScanInterval;
        entry.interval = float(cur.GetTimerTimeInterval(i));
      } else {
        entry.actions |= eYrelDspActionReport;
      }
      output(entry, cur.GetTimerTriggerOut(i));
      break;
    }
  // Markers ask for a report in both kinds of series, and their output is added just in a
  // hardware-timed one. An input below 1 leaves the marker without a trigger.
  for (int m = 0; m < cur.GetMarkerCount(); ++m) {
    const int input = cur.GetMarkerTriggerIn(m);
    if (input > 4) return 0;
    if (input < 1) continue;
    table[size_t(input - 1)].actions |= eYrelDspActionReport;
    output(table[size_t(input - 1)], cur.GetMarkerTriggerOut(m));
  }
  // Reports switched on through EnableTriggerInReport are added last, on top of whatever the
  // parameters ask for.
  for (int input = 1; input <= 4; ++input)
    if (IsTriggerInReportEnabled(input)) table[size_t(input - 1)].actions |= eYrelDspActionReport;

  for (int i = 0; i < kEventEntries; ++i) {
    const CDspEventEntry& wanted = table[size_t(i)];
    CDspEventEntry& sent = sentEvents_[size_t(i)];
    if (wanted == sent) continue;
    // Example with bits: wanted 0110 against sent 0011 gives added 0100 here and removed 0001
    // below, while the shared bit 0010 is not sent again.
    long added = wanted.actions & ~sent.actions;
    // An action that is already active is sent again when its interval has moved by at least
    // 0.0001, since the action bits alone would show no change.
    if ((wanted.actions & eYrelDspActionScanInterval) && std::fabs(wanted.interval - sent.interval) >= 0.0001f)
      added |= eYrelDspActionScanInterval;
    // A change to no outputs at all needs nothing here: the action bit is then gone as well, and
    // the removal below switches it off.
    if (wanted.triggerOut != sent.triggerOut && wanted.triggerOut != 0) added |= eYrelDspActionTriggerOut;
    // A new start value or volume number has no action bit of its own, so it can cause a call with
    // added equal to 0.
    if ((added || wanted.start != sent.start || (wanted.volume != sent.volume && wanted.volume >= 0)) &&
        !access_->DspConfigureEvent(wanted.event, added, TRUE, wanted.volume, wanted.start, wanted.interval,
                                    wanted.triggerOut))
      return 0;
    // Removals go out after the additions, as a separate call with FALSE.
    const long removed = sent.actions & ~wanted.actions;
    if (removed && !access_->DspConfigureEvent(wanted.event, removed, FALSE, wanted.volume, 0, 0, 0)) return 0;
    // Recorded once both calls have succeeded. After a failure the entry still differs from the
    // wanted one.
    sent = wanted;
  }
  return 1;
}

bool CScanSetup::ApplyTimeSeries() {
  return Apply([&] {
    // A locked time series is left as it is and counts as success.
    if (locks_.IsLocked(EScanLock::kTimeSeries)) return 1;
    return TimeSeriesLocked();
  });
}

// Copies the requested time series into the running set, sending the interval of the stage in use
// on the way, and ends with ApplyEvents, which turns the copied triggers into events.
int CScanSetup::TimeSeriesLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  cur.SetTimeSeriesStartEvent(req.GetTimeSeriesStartEvent());
  cur.SetTimeSeriesStartTime(req.GetTimeSeriesStartTime());
  cur.SetTimeSeriesStartClockTime(req.GetTimeSeriesStartClockTime());
  cur.SetTimeSeriesStartTriggerIn(req.GetTimeSeriesStartTriggerIn());
  cur.SetTimeSeriesStartTriggerOut(req.GetTimeSeriesStartTriggerOut());
  // The stage count is matched before the loop, so that each index written below exists in the
  // running set.
  if (cur.GetTimeStageCount() != req.GetTimeStageCount() && !cur.SetTimeStageCount(req.GetTimeStageCount(), true))
    return 0;
  // With the scan size fixed, the requested scan mode is not the one in force, so the running mode
  // decides. Point mode runs with an interval of 0 in every stage.
  const CScanParameterSet& modeSet = locks_.IsScanSizeFixed() ? cur : req;
  const bool point = IsPointMode(modeSet.GetScanScanMode()) != 0;
  for (int s = 0; s < req.GetTimeStageCount(); ++s) {
    const double interval = point ? 0.0 : req.GetTimeStageTimeInterval(s);
    // The unit holds the interval of one stage, the one in currentStageInterval_. Other stages are
    // just recorded here and sent by SelectTimeStageInterval. The send comes before the copy, so
    // after a refusal the running set still differs and the next call tries again.
    if (s == currentStageInterval_ && interval != cur.GetTimeStageTimeInterval(s) &&
        !access_->DspSetInterval(interval))
      return 0;
    cur.SetTimeStageTimeInterval(s, interval);
    cur.SetTimeStageUsed(s, req.GetTimeStageUsed(s));
    cur.SetTimeStageEndEvent(s, req.GetTimeStageEndEvent(s));
    cur.SetTimeStageDuration(s, req.GetTimeStageDuration(s));
    cur.SetTimeStageClockTime(s, req.GetTimeStageClockTime(s));
    cur.SetTimeStageTimeCycles(s, req.GetTimeStageTimeCycles(s));
    cur.SetTimeStageTriggerIn(s, req.GetTimeStageTriggerIn(s));
    cur.SetTimeStageTriggerOut(s, req.GetTimeStageTriggerOut(s));
    cur.SetTimeStageBleachIndex(s, req.GetTimeStageBleachIndex(s));
  }
  if (!cur.SetTimerCount(req.GetTimerCount(), false)) return 0;
  for (int i = 0; i < req.GetTimerCount(); ++i) {
    cur.SetTimerTriggerIn(i, req.GetTimerTriggerIn(i));
    cur.SetTimerTriggerOut(i, req.GetTimerTriggerOut(i));
    cur.SetTimerTimeInterval(i, req.GetTimerTimeInterval(i));
  }
  if (!cur.SetMarkerCount(req.GetMarkerCount(), false)) return 0;
  for (int m = 0; m < req.GetMarkerCount(); ++m) {
    cur.SetMarkerTriggerIn(m, req.GetMarkerTriggerIn(m));
    cur.SetMarkerTriggerOut(m, req.GetMarkerTriggerOut(m));
  }
  // Has to follow all the copying above, because the event table is built from the running set.
  return ApplyEvents() ? 1 : 0;
}

// Loads the interval of another stage into the unit. Asking for the stage already loaded succeeds
// at once, before the hardware links or the range are looked at.
int CScanSetup::SelectTimeStageInterval(int stage) {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (stage == currentStageInterval_) return 1;
  if (!HasHardwareLinks() || stage < 0 || stage >= edit_.GetTimeStageCount()) return 0;
  return DeviceGuard([&] {
    if (!access_->DspSetInterval(edit_.GetTimeStageTimeInterval(stage))) return 0;
    // Set after the unit has accepted the interval, so a failed call can be repeated and is not
    // taken for the stage already loaded.
    currentStageInterval_ = stage;
    return 1;
  });
}

bool CScanSetup::ApplyBleach() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kBleach)) return 1;
    return BleachLocked();
  });
}

// Copies the requested bleaches into the running set and sends spot positions, cycle counts and
// attenuators that changed. Region masks are compared here but not copied; ApplyBleachRegionMask
// does that after sending them.
int CScanSetup::BleachLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  if (cur.GetBleachCount() != req.GetBleachCount() && !cur.SetBleachCount(req.GetBleachCount(), true)) return 0;
  // A locked objective cannot follow the request, so the spot is then worked out for the objective
  // in the running set.
  const std::string objective = locks_.IsLocked(EScanLock::kObjective) ? ObjectiveOf(cur) : ObjectiveOf(req);
  bool regionsEqual = true;
  // The unit holds one quantity, the last one sent: once any bleach's count
  // changes every count goes out in order, so the unit ends on the last one's.
  bool cyclesChanged = false;
  // Found before the main loop, because that loop overwrites the running counts one by one.
  // Changing 5, 10 to 8, 10 sends 8 and then 10.
  for (int b = 0; b < req.GetBleachCount(); ++b) cyclesChanged |= req.GetBleachCycles(b) != cur.GetBleachCycles(b);
  for (int b = 0; b < req.GetBleachCount(); ++b) {
    if (cyclesChanged && !access_->DspSetBleachQuantity(req.GetBleachCycles(b))) return 0;
    const int spot = req.GetBleachSpot(b);
    // The same spot position means other DAC values under another objective, hence the comparison
    // with spotObjective_. A position that moves while the spot is off is neither sent nor copied;
    // it goes out when the spot is switched on.
    if (spot != cur.GetBleachSpot(b) || objective != spotObjective_ ||
        (spot != 0 && (req.GetBleachSpotX(b) != cur.GetBleachSpotX(b) || req.GetBleachSpotY(b) != cur.GetBleachSpotY(b)))) {
      CSafeString revolver;
      if (!model_->GetObjectiveRevolverName(revolver)) return 0;
      const char* name = objective.empty() ? nullptr : objective.c_str();
      const double angleX = model_->GetScannerMaximumAngle(0), angleY = model_->GetScannerMaximumAngle(1);
      // The result is the distance that one step of the offset DAC covers, by which the position
      // is divided below.
      const double stepX = access_->TranslateObjectiveScanAngleToDistance(revolver, name, angleX) / 4095;
      const double stepY =
          angleX == angleY ? stepX : access_->TranslateObjectiveScanAngleToDistance(revolver, name, angleY) / 4095;
      long dac[2];
      const double position[2] = {req.GetBleachSpotX(b), req.GetBleachSpotY(b)};
      const double step[2] = {stepX, stepY};
      for (int axis = 0; axis < 2; ++axis) {
        const long least = model_->GetOffsetDacMinimum(axis), most = model_->GetOffsetDacMaximum(axis);
        const double middle = (most + least + 1) * 0.5;
        // With a DAC range of 0 to 999 the middle is 500, and a position of 10 at 0.5 per step
        // gives 520. A step of practically zero would make the division useless, so the middle is
        // taken instead.
        dac[axis] = long(step[axis] > 1e-20 ? middle + position[axis] / step[axis] : middle);
        // Keeps the value off the ends of the range; for 0 to 999 the limits are 1 and 997.
        dac[axis] = std::min(std::max(dac[axis], least + 1), most - 2);
      }
      if (!access_->SpotBleachPosition(spot != 0, dac[0], dac[1])) return 0;
      cur.SetBleachSpot(b, spot);
      cur.SetBleachSpotX(b, req.GetBleachSpotX(b));
      cur.SetBleachSpotY(b, req.GetBleachSpotY(b));
      spotObjective_ = objective;
    }
    cur.SetBleachCycles(b, req.GetBleachCycles(b));
    cur.SetBleachStartEvent(b, req.GetBleachStartEvent(b));
    cur.SetBleachEndEvent(b, req.GetBleachEndEvent(b));
    cur.SetBleachStartTime(b, req.GetBleachStartTime(b));
    cur.SetBleachStartNumber(b, req.GetBleachStartNumber(b));
    cur.SetBleachDuration(b, req.GetBleachDuration(b));
    cur.SetBleachRepeat(b, req.GetBleachRepeat(b));
    cur.SetBleachPositionZ(b, req.GetBleachPositionZ(b));
    cur.SetBleachTriggerIn(b, req.GetBleachTriggerIn(b));
    cur.SetBleachTriggerOut(b, req.GetBleachTriggerOut(b));
    const int attenuators = req.GetBleachAttenuatorCount(b);
    if (cur.GetBleachAttenuatorCount(b) != attenuators && !cur.SetBleachAttenuatorCount(b, attenuators, true))
      return 0;
    for (int a = 0; a < attenuators; ++a) {
      const int on = req.GetBleachAttenuatorOn(b, a);
      const double transmission = req.GetBleachAttenuatorTransmission(b, a);
      // Attenuators that already match are skipped. The running values are copies of earlier
      // requests, so an exact comparison of the doubles is enough.
      if (on == cur.GetBleachAttenuatorOn(b, a) && transmission == cur.GetBleachAttenuatorTransmission(b, a)) continue;
      if (!access_->ControlAttenuator(kBleachTrack, model_->GetAttenuatorWavelength(a), transmission, 0, transmission,
                                      on != 0))
        return 0;
      cur.SetBleachAttenuatorOn(b, a, on);
      cur.SetBleachAttenuatorTransmission(b, a, transmission);
    }
    const CRegionMask* wanted = req.GetBleachRoiMask(b);
    const CRegionMask* held = cur.GetBleachRoiMask(b);
    if (!wanted || !held) return 0;
    if (!wanted->Equals(*held)) regionsEqual = false;
  }
  // Events and shutters come after the loop, when the starts, triggers and attenuators of all
  // bleaches are in the running set.
  if (!ApplyEvents() || !shutters_->UpdateShutters()) return 0;
  // With the scan size fixed the mask stays unsent. The running mask is not updated either, so the
  // difference is found again on the next call.
  if (regionsEqual || locks_.IsScanSizeFixed()) return 1;
  // No real frame has -1 lines, so the running set can no longer match the requested scan size.
  running_.SetScanDimensionY(-1);
  // Inside the scan step the outer run sends the bleach mask itself.
  if (InsideScanApply()) return 1;
  return ApplyScanParameters() ? 1 : 0;
}

// Sends a mask as numbered entries, each with a repeat count and up to six gap and run pairs, and
// closes it with an empty entry. A null frame sends the closing entry alone. The same path serves
// scan and bleach masks; the flag picks the call.
int CScanSetup::SendRegionMask(const CRegionMask* frame, bool bleach, long pixelsX, long lines, long interpolationY,
                               long oversampling) {
  const auto send = [&](long number, long repeat, const long counts[12]) {
    return bleach ? access_->DspSetBleachRoiMask(number, repeat, counts) : access_->DspSetRoiMask(number, repeat, counts);
  };
  long number = 0;
  if (frame) {
    CScanRegionLineTable table;
    if (interpolationY >= 2) {
      // A scanned line is masked in wherever a region's image line is
      // interpolated from it, as the scan field and the job map them.
      CLineInterpolator tables;
      if (!tables.BuildTables(int(lines), int(interpolationY)) || !tables.MapMaskToSourceLines(table, *frame)) return 0;
    } else if (!table.CopyFrom(*frame)) {
      return 0;
    }
    // The whole table is made before anything is sent, so a refused
    // bleach mask leaves the unit's mask as it was.
    using Merging = CScanRegionLineTable::Merging;
    if (!table.Build(int(pixelsX), bleach ? Merging::kRefused : Merging::kAllowed)) return 0;
    // Moves on by whole groups of equal rows. A repeat below 1 is refused, since the loop would
    // otherwise not advance.
    for (int row = 0; row < table.Height();) {
      const CScanRegionLineTable::Segment* segments = nullptr;
      int count = 0, repeat = 0;
      if (!table.GetRowSegments(row, &segments, &count, &repeat) || repeat < 1) return 0;
      const auto entry = [&](int from, long times) {
        // Unused pairs stay zero, and a row without segments becomes an entry of zeros. A gap of
        // 10 and a run of 5 with oversampling 2 are sent as 20 and 10.
        long counts[12] = {};
        for (int k = 0; k < kPairsPerEntry && from + k < count; ++k) {
          counts[2 * k] = segments[from + k].gap * oversampling;
          counts[2 * k + 1] = segments[from + k].run * oversampling;
        }
        return send(number++, times, counts);
      };
      // Rows that fit into one entry are sent once, with the number of rows as the repeat count.
      if (count <= kPairsPerEntry) {
        if (!entry(0, repeat)) return 0;
      } else {
        // A longer row needs several entries, and a repeat count covers one entry, not a group, so
        // each row is written out. Eight segments over three rows give six entries: six pairs and
        // then two, three times.
        for (int line = 0; line < repeat; ++line)
          for (int from = 0; from < count; from += kPairsPerEntry)
            if (!entry(from, 1)) return 0;
      }
      row += repeat;
    }
  }
  // A repeat of 0 with all counts zero ends the mask, under the number after the last entry.
  const long end[12] = {};
  return send(number, 0, end) ? 1 : 0;
}

int CScanSetup::ApplyScanRegionMask(long offsetX, long offsetY, long pixelsX, long lines, long interpolationY,
                                    long oversampling, int plane) {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks()) return 0;
  return DeviceGuard([&] {
    CScanRoiList* wanted = edit_.GetScanRoiList();
    CScanRoiList* mine = running_.GetScanRoiList();
    if (!wanted || !mine) return 0;
    std::vector<const CRegionMask*> regions;
    // With scan regions switched off the list stays empty, and the closing entry alone is sent.
    if (edit_.GetScanUseScanRois())
      for (int i = 0; i < wanted->GetSize(); ++i) {
        const CRegionMask* region = wanted->GetAt(i);
        // A negative plane takes the regions of all planes.
        if (plane < 0 || region->CoversPlane(plane)) regions.push_back(region);
      }
    CRegionMask frame;
    const bool any = FrameOf(regions, offsetX, offsetY, pixelsX, lines, frame);
    if (!SendRegionMask(any ? &frame : nullptr, false, pixelsX, lines, interpolationY, oversampling)) return 0;
    // The running set is changed after the mask has been sent. It takes the full requested
    // regions, not the cropped and moved frame, so it can be compared with later requests.
    running_.SetScanUseScanRois(edit_.GetScanUseScanRois());
    return mine->CopyMasks(*wanted) ? 1 : 0;
  });
}

// Sends the region of bleach 0 by the same steps as the scan regions. Copying it to the running
// set at the end is what lets BleachLocked find the masks equal next time.
int CScanSetup::ApplyBleachRegionMask(long offsetX, long offsetY, long pixelsX, long lines, long interpolationY,
                                      long oversampling) {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks()) return 0;
  return DeviceGuard([&] {
    const CRegionMask* wanted = edit_.GetBleachRoiMask(0);
    CRegionMask* mine = running_.GetBleachRoiMask(0);
    if (!wanted || !mine) return 0;
    CRegionMask frame;
    const bool any = FrameOf({wanted}, offsetX, offsetY, pixelsX, lines, frame);
    if (!SendRegionMask(any ? &frame : nullptr, true, pixelsX, lines, interpolationY, oversampling)) return 0;
    return mine->CopyFrom(*wanted) ? 1 : 0;
  });
}
