// The tool functions' check of the current recording against the hardware:
// lasers, objective, markers, timers, tracks, attenuator lines, triggers and
// scan speed repaired where they can be, the tracks coupled at the end.
#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/HostMessages.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/TrackUpdates.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/ToolConstants.h"
#include "automation/tools/Tools.h"
#include "platform/afx/Exception.h"

namespace {

using namespace kqv::tools;


// One wavelength the tracks ask for.
struct RequestedLine {
  LONG wavelength = 0;
  // Set once a channel delivers the wavelength, at the start or after a switch; the passes that
  // switch and tune skip such a line.
  BOOL found = FALSE;
  LONG channel = 0;  // attenuator index + 1
  // TRUE when the light's name carries a tuning span. Such a line is served by tuning a channel,
  // the others by switching one.
  BOOL range = FALSE;
};

bool IsRangeName(const CString& name) {
  // Three numbers must be read for a range: "800 (700-1000)" gives 3 and counts, a plain "488"
  // gives 1 and does not. The values themselves are dropped.
  long wavelength = 0, lowest = 0, highest = 0;
  return std::sscanf(name, "%ld (%ld-%ld)", &wavelength, &lowest, &highest) == 3;
}

// The recording's hardware lock for a scope.
class CHardwareLock {
 public:
  // Keeps what LockHardware returned, so that a lock taken inside another one hands back the outer
  // state instead of unlocking.
  explicit CHardwareLock(CDarvoRecording& recording) : recording_(recording), previous_(recording.LockHardware(TRUE)) {}
  ~CHardwareLock() {
    // A destructor must not let an exception out, since that would end the program; a CException
    // from the unlock is therefore dropped here.
    try {
      recording_.LockHardware(previous_);
    } catch (CException* e) {
      e->Delete();
    }
  }

 private:
  CDarvoRecording& recording_;
  BOOL previous_;
};

}  // namespace

// Runs the repair under the hardware lock, collects its remarks in one text and shows them
// together. An exception from the repair counts as a failed check. FALSE also comes back after an
// empty recording was reset, so the caller does not go on with the data it had.
BOOL CTools::CheckRecordData() {
  Record("CheckRecordData");
  if (!recording_ || !recording_->IsConnected() || !hardware_) return FALSE;
  CDarvoRecording& recording = *recording_;
  if (recording.GetTrackCount() == 0) {
    ShowErrorMessage("Recording has no data.\nReset all data to default.");
    ResetRecordData();
    return FALSE;
  }
  CString text;
  BOOL passed = FALSE;
  {
    // Lives to the end of the block, so the message boxes and the calls that apply the track data
    // still run with the hardware locked, and the early return gives the lock back too.
    CHardwareLock lock(recording);
    try {
      passed = RepairRecording(recording, text);
    } catch (CException* e) {
      e->Delete();
      passed = FALSE;
    }
    if (!passed) {
      ShowErrorMessage(" CheckRecording failed!");
      return FALSE;
    }
    if (!text.IsEmpty()) ShowInfoDialog(text);
    ApplyTrackDataForAll(-1);
    ApplyFastTrackSwitch();
    UpdateChannelAcquire();  // detection channels follow their data channels, ratio sources, amplifiers
  }
  return TRUE;
}

// Repairs in an order where later steps build on earlier ones: lasers before their powers, tracks
// before the laser lines and the checks of the single tracks. Changes are made directly in the
// recording, so a FALSE part way leaves the earlier repairs in place. Remarks for the user are
// appended to text.
BOOL CTools::RepairRecording(CDarvoRecording& recording, CString& text) {
  CKqvInterface* owner = recording.GetOwner();
  RenumberMultiplexOrder(&recording);

  // The objective.
  CKetraObjectives& revolvers = hardware_->Objectives();
  const CString objective = recording.GetObjective();
  if (objective.IsEmpty()) {
    if (revolvers.GetCount() != 0) {
      text += "No Objective exist: use current\n";
      // GetPositionName speaks for the selected position, so an index has to be selected first.
      revolvers.SelectByIndex(0);
      recording.SetObjective(revolvers.GetPositionName());
    }
  } else {
    if (!revolvers.SelectByIndex(0)) recording.SetObjective("");
    // Tests the name read at the start, not the recording's present one, which the line above may
    // have emptied.
    if (!revolvers.ExistObjective(objective)) {
      text += "Objective: " + objective.str() + " not exist, use current.\n";
      recording.SetObjective(revolvers.GetPositionName());
    }
  }

  // Lasers the hardware lacks go; missing ones are added.
  CKetraLasers& lasers = hardware_->Lasers();
  // A removal shifts the indexes behind it, so the walk starts again from 0 after each one. With
  // lasers A, X, B and X unknown to the hardware, the first round removes index 1 and the second
  // finds nothing and ends the loop.
  for (BOOL removed = TRUE; removed;) {
    removed = FALSE;
    const LONG count = recording.GetLaserCount();
    for (LONG index = 0; index < count; ++index) {
      CDarvoLaser laser;
      if (!laser.Attach(owner, recording.GetLaserByIndex(index))) return FALSE;
      const CString name = laser.GetName();
      if (lasers.Exist(name)) continue;
      // Only a laser the recording was using is worth a remark; an unused one goes silently.
      if (laser.GetAcquire()) text += "Laser: " + name.str() + " not exist.\n";
      if (!recording.RemoveLaser(index)) return FALSE;
      removed = TRUE;
      break;
    }
  }
  const LONG hardwareLasers = lasers.GetCount();
  for (LONG index = 0; index < hardwareLasers; ++index) {
    if (!lasers.SelectByIndex(index)) return FALSE;
    const CString name = lasers.GetName();
    if (!recording.LaserExists(name)) AddLaser(recording, name);
  }

  // The recording's laser powers to the hardware.
  if (!hardware_->System().IsKaltorLaserModule()) {
    const LONG count = recording.GetLaserCount();
    for (LONG index = 0; index < count; ++index) {
      CDarvoLaser laser;
      if (!laser.Attach(owner, recording.GetLaserByIndex(index))) return FALSE;
      if (!laser.GetAcquire()) continue;
      const CString name = laser.GetName();
      if (!lasers.Exist(name) || !lasers.Select(name)) continue;
      // The flags say in which unit this laser can be set. Percent is tried first, so a laser with
      // both flags is set in percent.
      const LONG flags = lasers.GetPowerChangeableFlags();
      if (flags & kPowerInPercent) {
        const double maximum = lasers.GetMaximumPower();
        if (maximum > 0.0) {  // a laser without a maximum keeps its power
          // With a maximum of 20, a power of 5 gives 25 percent, and 30 gives 150, cut to 100. The
          // laser's minimum is applied last and so wins: at a minimum of 10, a power of 1 gives 5
          // percent and is raised to 10.
          double percent = std::min(laser.GetPower() / maximum * 100.0, 100.0);
          percent = std::max(percent, lasers.GetMinimumPowerPercent());
          lasers.SetPowerPercent(percent);
        }
      } else if (flags & kPowerInMilliwatt) {
        lasers.SetPowerWatt(laser.GetPower());
      }
    }
  }

  // Markers, timers and tracks every recording needs.
  if (recording.GetMarkersCount() == 0)
    for (LONG index = 0; index < 7; ++index)
      if (!AddMarker(recording, index)) return FALSE;
  if (recording.GetTimerCount() == 0)
    for (LONG index = 0; index < 6; ++index)
      if (!AddTimer(recording, index)) return FALSE;
  if (recording.GetTrackCount() == 0) {
    text += "No Tracks exist: create default\n";
    AddNormalTrack(recording);
  } else if (recording.GetNormalTrackCount() == 0) {
    // Tracks exist but none is a normal one; one is added without a remark.
    AddNormalTrack(recording);
  }
  // The lambda track depends on the hardware: it is added only if the PMT named for type 9 exists.
  if (hardware_->Pmts().Exist(kqv::MakePmtName(9)) && recording.GetLambdaTrackCount() == 0) AddLambdaTrack(recording);

  // Comes after the tracks are added, because the wavelengths are collected from the tracks'
  // illumination channels.
  CheckLaserLines(recording);

  // Every track's own check, the bleach and ratio tracks'.
  for (LONG index = 0; index < recording.GetTrackCount(); ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner, recording.GetTrackByIndex(index)) || !track.CheckTrack(text)) return FALSE;
  }
  // A bleach track's own check is its track check above.
  if (recording.GetBleachTrackCount() == 0 && !AddBleachTrack(recording)) {
    return FALSE;
  }
  if (recording.GetRatioTrackCount() > 0) {
    for (LONG index = 0; index < recording.GetTrackCount(); ++index) {
      CDarvoTrack track;
      if (!track.Attach(owner, recording.GetTrackByIndex(index))) return FALSE;
      // Existing ratio tracks are completed with their data channels; a recording without a ratio
      // track gets one in the other branch.
      if (track.IsRatioTrack() && !track.EnsureRatioDataChannels()) return FALSE;
    }
  } else if (!AddRatioTrack(recording)) {
    return FALSE;
  }

  // Trigger names the hardware does not have.
  CKetraTriggers& triggers = hardware_->Triggers();
  const CString none = KqvLoadString(IDS_NOTHING_SELECTED, "None");
  // Takes a getter and setter pair, so the four trigger names share one rule: a name of at most
  // one character, or one the hardware does not know, becomes the "None" text.
  auto fix = [&](CString (CDarvoRecording::*get)(), void (CDarvoRecording::*set)(LPCSTR)) {
    const CString name = (recording.*get)();
    if (name.GetLength() <= 1 || !triggers.TriggerInExists(name)) (recording.*set)(none);
  };
  fix(&CDarvoRecording::GetStartScanTriggerIn, &CDarvoRecording::SetStartScanTriggerIn);
  fix(&CDarvoRecording::GetStopScanTriggerIn, &CDarvoRecording::SetStopScanTriggerIn);
  fix(&CDarvoRecording::GetStartScanTriggerOut, &CDarvoRecording::SetStartScanTriggerOut);
  fix(&CDarvoRecording::GetStopScanTriggerOut, &CDarvoRecording::SetStopScanTriggerOut);

  // The scan speed of the first track.
  BOOL found = FALSE;
  CDarvoTrack first;
  IDispatch* entry = recording.GetTrackByMultiplexOrder(0, &found);
  if (!found || !first.Attach(owner, entry)) {
    // Attach is not reached when found is FALSE, so an entry handed out all the same is still held
    // here and has to be released.
    if (!found && entry) entry->Release();
    return FALSE;
  }
  CKetraScancontrol& scan = hardware_->Scancontrol();
  const LONG speed = scan.GetScanSpeed(first.GetSampleObservationTime(), 0);
  const LONG maximum = scan.GetMaxSpeed();
  // Speed follows from the observation time, so the limit is applied by setting the time that
  // belongs to the maximum speed. A speed of 15 against a maximum of 13 gets the time for 13;
  // slower tracks stay as they are.
  if (speed > maximum) first.SetSampleObservationTime(scan.GetSampleObservationTime(maximum, 0));
  return TRUE;
}

// Works in three passes: collect the distinct wavelengths of the acquired lights, mark those a
// channel already delivers, then switch channels for fixed lines and tune channels for range
// lines. TRUE means the passes ran through, not that each wavelength found a channel.
BOOL CTools::CheckLaserLines(CDarvoRecording& recording) {
  if (!hardware_) return FALSE;
  CKqvInterface* owner = recording.GetOwner();
  std::vector<RequestedLine> requested;
  for (LONG index = 0; index < recording.GetTrackCount(); ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner, recording.GetTrackByIndex(index))) return FALSE;
    for (LONG c = 0; c < track.GetIlluminationChannelCount(); ++c) {
      CDarvoIlluminationChannel light;
      if (!light.Attach(owner, track.GetIlluminationChannelByIndex(c))) return FALSE;
      if (!light.GetAcquire()) continue;
      const LONG wavelength = light.GetWavelength();
      const bool known = std::any_of(requested.begin(), requested.end(),
                                     [&](const RequestedLine& line) { return line.wavelength == wavelength; });
      // A wavelength is listed once, and the first light that asks for it decides whether it
      // counts as a range.
      if (!known) requested.push_back({wavelength, FALSE, 0, IsRangeName(light.GetName())});
    }
  }
  CKetraLaserLines& lines = hardware_->LaserLines();
  const LONG channels = lines.GetCount();
  for (RequestedLine& line : requested)
    for (LONG j = 0; j < channels; ++j)
      if (lines.GetWavelengthFromIndex(j) == line.wavelength) line.found = TRUE, line.channel = j + 1;
  auto wantedFixed = [&](LONG wavelength) {
    return std::any_of(requested.begin(), requested.end(),
                       [&](const RequestedLine& l) { return !l.range && l.wavelength == wavelength; });
  };
  auto wantedRange = [&](LONG wavelength) {
    return std::any_of(requested.begin(), requested.end(),
                       [&](const RequestedLine& l) { return l.range && l.wavelength == wavelength; });
  };
  CKetraScancontrol& scan = hardware_->Scancontrol();
  bool switched = false;
  for (RequestedLine& line : requested) {
    if (line.found || line.range) continue;
    for (LONG j = 0; j < channels && !line.found; ++j) {
      if (strcasecmp(lines.GetChannelStatusFromIndex(j), "switchable") != 0) continue;
      // A channel whose present line another fixed request needs is left alone. The wavelength is
      // read anew for each request, so a channel that now reports the line it was just switched to
      // is passed over as well.
      if (wantedFixed(lines.GetWavelengthFromIndex(j))) continue;
      const LONG choices = lines.GetWavelengthsPerIndex(j);
      for (LONG k = 0; k < choices; ++k) {
        if (lines.GetWavelengthFromIndexIndex(j, k) != line.wavelength) continue;
        // Suppose 458 is missing and a switchable channel stands at 514 with 458 among its
        // choices: it is switched unless 514 is requested too. If the switch is refused, the
        // search goes on with the next channel.
        if (lines.SwitchWavelengthFromIndex(j, line.wavelength)) {
          line.found = TRUE, line.channel = j + 1;
          switched = true;
        }
        break;
      }
    }
  }
  // Done once after all switches, with a running scan stopped before the data is stored.
  if (switched) {
    if (scan.IsScanning()) scan.StopScan();
    lines.StoreAOMData();
  }
  for (RequestedLine& line : requested) {
    if (line.found || !line.range) continue;
    for (LONG j = 0; j < channels; ++j) {
      const LONG current = lines.GetWavelengthFromIndex(j);
      if (!lines.IsWavelengthTunable(current) || wantedRange(current)) continue;
      // Both limits belong to the span: for 700 to 1000, a request for 1000 is tuned and one for
      // 1001 is not.
      if (line.wavelength < lines.GetTunableWavelengthMinimum(current) ||
          line.wavelength > lines.GetTunableWavelengthMaximum(current))
        continue;
      if (scan.IsScanning()) scan.StopScan();
      lines.TuneWavelength(current, line.wavelength);
    }
  }
  return TRUE;
}

// Keeps own events off while the tracks are checked and throws a single data-changed event after a
// success. The previous setting is restored on failure and after an exception too, and before the
// throw, so that the event runs under the caller's setting.
BOOL CTools::CheckTracks() {
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  BOOL result = FALSE;
  try {
    result = CheckTracksIllumination();
  } catch (CException* e) {
    e->Delete();
    result = FALSE;
  }
  SetOwnEventsEnabled(events);
  if (result) ThrowOwnEvent(kEventDataChanged);
  return result;
}

BOOL CTools::CheckTracksIllumination() {
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  if (recording_->GetTrackCount() == 0) {
    ShowErrorMessage("Recording has no data.\nReset all data to default.");
    ResetRecordData();
    return FALSE;
  }
  for (LONG index = 0; index < recording_->GetTrackCount(); ++index) {
    CDarvoTrack track;
    // CheckIlluminationChannels wants a text to report into; it is not shown here, and only the
    // result counts.
    CString report;
    if (!track.Attach(recording_->GetOwner(), recording_->GetTrackByIndex(index)) ||
        !track.CheckIlluminationChannels(report))
      return FALSE;
  }
  return TRUE;
}
