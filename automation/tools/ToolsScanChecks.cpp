// The tool functions' checks before a scan start and the scan messages after it.
#include "automation/core/HostMessages.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/ToolConstants.h"
#include "automation/tools/Tools.h"

namespace {

using namespace kqv::tools;

// The power-changeability flags of a hardware laser.
constexpr LONG kLaserOn = 1;

// The power a recording's laser takes from the selected hardware laser.
double HardwarePower(CKetraLasers& lasers) {
  // Reads the laser currently selected in lasers, so the caller must select first. The flags are
  // tested in order, direct power before percent: 25 percent of a maximum of 20 gives 5. A laser
  // with none of the flags counts with its maximum.
  const LONG flags = lasers.GetPowerChangeableFlags();
  if (flags & kPowerInMilliwatt) return lasers.GetPowerWatt();
  if (flags & kPowerInPercent) return lasers.GetPowerPercent() * lasers.GetMaximumPower() * 0.01;
  if (flags & kPumpPowerInMilliwatt) return lasers.GetPowerWatt();
  return lasers.GetMaximumPower();
}

}  // namespace

// Goes through the acquired tracks first and stops at the first one that fails, then brings the
// recording's lasers into line with the hardware's. Remarks that do not prevent a scan are
// gathered and shown at the end, with a result of TRUE.
BOOL CTools::CheckActiveTracks() {
  Record("CheckActiveTracks");
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  CDarvoRecording& recording = *recording_;
  const LONG count = recording.GetTrackCount();
  if (count < 1) {
    ShowErrorMessage("No tracks exists.\n");
    return FALSE;
  }
  CString text;
  LONG active = 0;
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (!track.Attach(recording.GetOwner(), recording.GetTrackByIndex(index))) continue;
    // Ratio tracks do not count as active, so a recording with nothing else acquired is turned
    // down below.
    if (!track.GetAcquire() || track.IsRatioTrack()) continue;
    ++active;
    if (!CheckTrackChannels(track, text)) {
      ShowErrorMessage(text);
      return FALSE;
    }
  }
  if (active == 0) {
    ShowErrorMessage("No active tracks exists.\n");
    return FALSE;
  }
  if (hardware_) {
    CKetraLasers& lasers = hardware_->Lasers();
    for (LONG index = 0;; ++index) {
      // The loop has no count; it ends when there is no laser at the index.
      if (!lasers.SelectByIndex(index)) break;
      const CString name = lasers.GetName();
      if (!recording.LaserExists(name)) {
        AddLaser(recording, name);
        // Selected again so that the state and power below are read from this laser, whatever
        // AddLaser did to the selection.
        if (!lasers.Select(name)) break;
      }
      CDarvoLaser laser;
      if (!laser.Attach(recording.GetOwner(), recording.GetLaserByName(name))) continue;
      // The hardware decides: a laser that is on is acquired with its present power, one in
      // another state is switched off in the recording with power 0.
      if (lasers.GetState() == kLaserOn) {
        laser.SetAcquire(1);
        laser.SetPower(HardwarePower(lasers));
      } else {
        laser.SetAcquire(0);
        laser.SetPower(0.0);
      }
    }
  }
  if (!text.IsEmpty()) ShowInfoDialog(text);
  return TRUE;
}

// Knows two grades of trouble. A track without active channels makes the result FALSE, while a
// laser that is off only adds a line to text and leaves the result alone. A bleach track may do
// without channels.
BOOL CTools::CheckTrackChannels(CDarvoTrack& track, CString& text) {
  BOOL result = TRUE;
  LONG channels = 0;
  track.GetNumberOfActiveChannels(&channels);
  if (channels == 0 && !track.IsBleachTrack()) {
    CString line;
    line.Format("Track: '%s' has no active channels.\n", static_cast<LPCSTR>(track.GetName()));
    text += line;
    result = FALSE;
  }
  // With this laser module the lasers are not checked, but a missing channel still counts.
  if (hardware_ && hardware_->System().IsKaltorLaserModule()) return result;
  const LONG count = track.GetIlluminationChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoIlluminationChannel light;
    if (!light.Attach(track.GetOwner(), track.GetIlluminationChannelByIndex(index))) {
      text += "Error get illumination channel.\n";
      return FALSE;
    }
    if (!light.GetAcquire()) continue;
    const LONG wavelength = light.GetWavelength();
    // Without hardware no laser can be shown to be on, so each acquired light with a wavelength
    // gets its remark. A wavelength of 0 or less asks for no laser.
    if (wavelength > 0 && !(hardware_ && hardware_->LaserLines().IsLaserOn(wavelength))) {
      CString line;
      line.Format("Track '%s': \tLaser for wavelength: %ld nm is not on.\n", static_cast<LPCSTR>(track.GetName()),
                  wavelength);
      text += line;
    }
  }
  return result;
}

BOOL CTools::ShowScanMessages() {
  Record("ShowScanMessages");
  if (!hardware_) return TRUE;
  LONG error = 0, any = 0;
  const CString text = hardware_->Scancontrol().GetErrorMessages(&error, &any);
  // The second output decides whether there is something to show; the return value is TRUE either
  // way.
  if (any) ShowInfoDialog(text);
  return TRUE;
}
