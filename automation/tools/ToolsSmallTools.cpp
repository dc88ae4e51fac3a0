// The scan-end wait, the optimal pinholes and the small tools.
#include <cmath>

#include "automation/core/ModeNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/SecondsSplit.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/KqvDarvo.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/data/PinholeSearch.h"
#include "automation/tools/StageControlDialog.h"
#include "automation/tools/Tools.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/base/Clock.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

// Ends or awaits a scan, works out pinhole diameters and offers small helpers for times, colours,
// files and a slider dialog. The pinhole methods hand a search function a calculation on a
// detection channel and a wanted value; CalculateOptimalPinholes runs that for the acquired
// channels of the recording. Waiting with stop set also halts a tile scan of the stage dialog
// first, and without hardware it reports 1 at once, as there is nothing to wait for.
LONG CTools::WaitForScanEnd(BOOL stop, LONG seconds) {
  if (stop && stageDialog_) stageDialog_->StopTileScan();
  if (!hardware_) return 1;
  return hardware_->Scancontrol().StopScanAndWait(stop ? SHORT(1) : SHORT(0), seconds) ? 1 : 0;
}

void CTools::SetOptimalPinhole(CDarvoDetectionChannel& channel, double thickness) {
  // A spectral channel's section is that of the acquired middles of its
  // group, and the diameter goes to all eight: one pinhole serves them.
  const double d = kqv::SearchPinholeDiameter(
      [&](double diameter) { return channel.CalculateTrackZResolution(diameter); }, thickness, false);
  channel.ApplyPinholeDiameterToGroup(d);
}

// Searches for the diameter whose Airy units match the wanted number; without a channel to
// calculate with, the smallest pinhole is the answer.
double CTools::CalcPinholeDiameterFromAiry(CDarvoDetectionChannel* channel, double airy) {
  if (!channel) return kqv::kSmallestPinhole;
  return kqv::SearchPinholeDiameter([&](double diameter) { return channel->CalculateAiryUnits(diameter); }, airy, true);
}

void CTools::CalculateOptimalPinholes() {
  if (!recording_ || !recording_->IsConnected()) return;
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  // The wanted section thickness is twice the distance between frames, so a spacing of 0.5 asks
  // for 1.0 and neighbouring sections overlap by half.
  const double wanted = 2.0 * recording_->GetFrameSpacing();
  CKqvInterface* owner = recording_->GetOwner();
  const LONG tracks = recording_->GetTrackCount();
  for (LONG t = 0; t < tracks; ++t) {
    CDarvoTrack track;
    if (!track.Attach(owner, recording_->GetTrackByIndex(t))) continue;
    if (!track.GetAcquire() || track.IsBleachTrack() || track.IsRatioTrack()) continue;
    const LONG channels = track.GetDetectionChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      CDarvoDetectionChannel channel;
      if (!channel.Attach(owner, track.GetDetectionChannelByIndex(c), &track) || !channel.GetAcquire()) continue;
      SetOptimalPinhole(channel, wanted);
      // Gives other threads a turn between two searches.
      Sleep(0);
    }
  }
  SetOwnEventsEnabled(events);
  // One event after the whole run stands for all the changes made while own events were off.
  ThrowOwnEvent(kqv7vba::eEventCalculateOptimalPinholes);
}

void CTools::ConvertSeconds(double x, SHORT* hours, SHORT* minutes, SHORT* secs, SHORT* milliseconds,
                            SHORT* microseconds) {
  kqv::SplitSeconds(x, hours, minutes, secs, milliseconds, microseconds);
}

LONG CTools::ColorFromWavelength(LONG nanometres) { return kqv::WavelengthToColor(nanometres); }

// Asks more than existence: the file must also open. Mode 1 wants write access as well, so a
// read-only file gives FALSE, as does a file another handle holds open for writing, since only
// reading is shared. OPEN_EXISTING makes sure the test creates nothing; directories and empty
// names are turned down beforehand.
BOOL CTools::IsFileExist(LPCSTR name, SHORT mode) {
  if (!name || !*name) return FALSE;
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const DWORD access = mode == 1 ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
  HANDLE file = CreateFileA(name, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

BOOL CTools::ShowTubusSliderDialog(LONG position) {
  if (!darvo_) return FALSE;
  return darvo_->Document().TubusSliderDialog(position) != 0;
}
