// CDarvoTrack: channel switching with the instrument's limits, and the
// spectral detector's window around the track's centre wavelength.
#include <cmath>
#include <vector>

#include "automation/core/ChannelNames.h"
#include "automation/core/HostMessages.h"
#include "automation/core/ModeNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/KqvDarvo.h"
#include "automation/data/ScanHardwareInfo.h"
#include "automation/data/SpectralGrid.h"
#include "automation/data/TrackUpdates.h"
#include "automation/hardware/KqvKetra.h"

namespace {

constexpr LONG kTypeSpectral = 6;  // eTypeZOV, the spectral detector

}  // namespace

// Selects the detector named by MakePmtName(1) and returns the hardware's own Pmts object, not a
// copy, so the pointer is not the caller's to delete and its answers follow the current selection.
// With requireSpectral false the type is not checked.
CKetraPmts* CDarvoTrack::SelectSpectralDetector(bool requireSpectral) {
  CDarvoSite* site = Site();
  if (!site) return nullptr;
  CKetraPmts& pmts = site->GetHardware().Pmts();
  if (!pmts.Select(kqv::MakePmtName(1))) return nullptr;
  if (requireSpectral && pmts.GetDetectorType() != kTypeSpectral) return nullptr;
  return &pmts;
}

// Checks come first, then wavelength ranges, then the flags, so a refusal leaves the channel
// untouched. The data channel of the same name is given the same acquire state, and colour and bit
// depth are set only when switching on.
BOOL CDarvoTrack::SwitchDetectionChannel(LONG channel, SHORT state, LONG color, LONG bits) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraScancontrol& scan = site->GetHardware().Scancontrol();
  if (scan.IsScanning() || scan.IsBleaching()) {
    ShowErrorMessage("Switching channels not allowed during scan.");
    return FALSE;
  }
  const CString name = kqv::MakeChannelName(channel);
  CDarvoDetectionChannel detection;
  if (name.IsEmpty() || !detection.Attach(owner_, GetDetectionChannelByName(name), this)) return FALSE;
  if (state) {
    LONG total = 0;
    site->GetCurrentRecording().GetActiveChannelTotal(&total);
    // The total matters here only while this track is acquired; for a track that is off,
    // SetAcquire makes the check later. With a limit of 8, a total of 8 already refuses.
    if (total >= site->GetMaxActiveChannels() && GetAcquire()) {
      ShowInformationMessage("Can't add new channels.\nMaximum total number of active channels reached!");
      return FALSE;
    }
    LONG perTrack = 0;
    GetNumberOfActiveChannels(&perTrack);
    if (perTrack >= site->GetMaxActiveChannelsPerTrack()) {
      ShowInformationMessage("Can't enable new channel.\nMaximum number of active channels per track reached!");
      return FALSE;
    }
  }
  // Runs when switching on and when switching off, and its result does not stop the switch.
  if (channel == 9 && SelectSpectralDetector(false)) FitLambdaChannel();
  // Channel numbers 1 to 8 give way to those already acquired, so the range is settled before this
  // channel's own flag is set.
  if (state && channel >= 1 && channel <= 8) ResolveZovOverlap(channel);
  const SHORT acquire = state ? SHORT(-1) : SHORT(0);
  detection.SetAcquire(acquire);
  CDarvoDataChannel data;
  if (DataChannelExists(name)) {
    if (data.Attach(owner_, GetDataChannelByName(name))) data.SetAcquire(acquire);
  } else {
    if (!AddDataChannel(name) || !data.Attach(owner_, GetDataChannelByName(name))) return FALSE;
    data.SetAcquire(acquire);
  }
  // Attaching an existing data channel may have failed without ending the call, so the connection
  // is tested here.
  if (state && data.IsConnected()) {
    // A colour of 1 or more is the caller's choice. Otherwise a colour already stored is kept, and
    // only a stored 0 is replaced by an automatic one, which stays white when no wavelength is
    // found.
    if (color >= 1) {
      data.SetColorRef(color);
    } else if (data.GetColorRef() == 0) {
      LONG automatic = 0xFFFFFF;
      if (channel >= 1 && channel <= 8) {
        const double middle = (detection.GetZovWavelengthStart1() + detection.GetZovWavelengthEnd1()) * 0.5;
        automatic = kqv::WavelengthToColor(static_cast<LONG>(middle));
      } else {
        CKetraFilterSets& wheels = site->GetHardware().FilterSets();
        if (wheels.Select(detection.GetFilterSet1())) {
          const LONG wavelength = wheels.GetFilterWaveLengthFromName(detection.GetFilter1());
          if (wavelength > 0) automatic = kqv::WavelengthToColor(wavelength);
        }
      }
      data.SetColorRef(automatic);
    }
    if (bits > 0) data.ApplyBitsPerSample(bits);
  }
  kqv::UpdateAfterTrackRemoval(owner_);
  return TRUE;
}

// FitLambda works on local copies of the range and the step count, within the centre limits and
// the detector's channel count and bandwidth. The three results are then written back to channel
// 9.
BOOL CDarvoTrack::FitLambdaChannel() {
  CDarvoSite* site = Site();
  CKetraPmts* detector = SelectSpectralDetector(false);
  CDarvoDetectionChannel lambda;
  if (!site || !detector || !lambda.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(9)), this))
    return FALSE;
  const double h = detector->GetSpectralBandwidth();
  if (h <= 0.0) return FALSE;  // no grid to fit to
  kqv::spectral::Range range{lambda.GetZovWavelengthStart1(), lambda.GetZovWavelengthEnd1()};
  LONG steps = lambda.GetZovSpectralScanChannels();
  kqv::spectral::FitLambda(range, steps, GetZovMinCenterWavelength(), GetZovMaxCenterWavelength(),
                           detector->GetSpectralChannels(), h);
  lambda.SetZovWavelengthStart1(range.start);
  lambda.SetZovWavelengthEnd1(range.end);
  lambda.SetZovSpectralScanChannels(steps);
  return TRUE;
}

// A refusal shows a message and returns with the track still off and no event, so a caller that
// needs the outcome has to read GetAcquire. Without a site neither limit is checked.
void CDarvoTrack::SetAcquire(BOOL on) {
  if (!m_bConnected || (on != FALSE) == GetAcquire()) return;
  CDarvoSite* site = Site();
  if (on) {
    if (site) {
      const CString mode = site->GetCurrentRecording().GetScanMode();
      if (mode != kqv::MakeScanModeName(3) && mode != kqv::MakeScanModeName(4) && IsDetectionModeCamera()) {
        ShowInformationMessage(
            "Can't acquire track.\nCamera track only possible in frame modes!\nSwitch to scan mode frame");
        return;
      }
      LONG mine = 0, total = 0;
      GetNumberOfActiveChannels(&mine);
      site->GetCurrentRecording().GetActiveChannelTotal(&total);
      // The track is still off here, so its own channels are added to the total: 3 of its own and
      // 6 elsewhere make 9, more than a limit of 8.
      if (mine + total > site->GetMaxActiveChannels()) {
        ShowInformationMessage(
            "Can't acquire track.\nMaximum total number of active channels reached!\nDisable channel(s) of a other "
            "track");
        return;
      }
    }
    track_.put_Acquire(SHORT(-1));
  } else {
    track_.put_Acquire(SHORT(0));
    kqv::UpdateAfterTrackRemoval(owner_);
  }
  ThrowOwnPropertyEvent("TrackAcquire", 2, on ? SHORT(-1) : SHORT(0));
}

// No flag is stored for this: the track counts as a lambda track while channel 9 is acquired, and
// a missing channel 9 gives FALSE.
BOOL CDarvoTrack::IsLambdaTrack() {
  CDarvoDetectionChannel spectral;
  if (!spectral.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(9)), this)) return FALSE;
  return spectral.GetAcquire() != 0;
}

void CDarvoTrack::SetLambdaTrack(BOOL on) {
  if (!m_bConnected) return;
  {
    // The block ends this object's hold on the channel before SwitchDetectionChannel attaches its
    // own.
    CDarvoDetectionChannel spectral;  // it must exist and bind
    if (!spectral.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(9)), this)) return;
  }
  // Bits 0 leaves the depth alone, and colour 0 brings an automatic colour only if none is stored.
  SwitchDetectionChannel(9, on ? SHORT(-1) : SHORT(0), 0, 0);
  if (on) ResetBeamSplittersForLambda();
}

// On FALSE the count covers only the channels before the one that failed. Types 25 and 26 are left
// out, so a colour camera with 24, 25 and 26 acquired counts as 1.
BOOL CDarvoTrack::GetNumberOfActiveChannels(LONG* count) {
  *count = 0;
  const LONG channels = GetDetectionChannelCount();
  for (LONG index = 0; index < channels; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const LONG type = channel.GetChannelType();
    if (channel.GetAcquire() && type != 25 && type != 26) ++*count;
  }
  return TRUE;
}

BOOL CDarvoTrack::CanSwitchOnChannel(LONG type) {
  if (type < 1 || type > 26) return FALSE;
  if (type == 25 || type == 26) return TRUE;
  CDarvoSite* site = Site();
  LONG active = 0;
  return site && GetNumberOfActiveChannels(&active) && active < site->GetMaxActiveChannelsPerTrack();
}

BOOL CDarvoTrack::HasCamera() {
  CDarvoSite* site = Site();
  LONG cameras = 0;
  return site && kqv::GetNumberCameras(site->GetDarvo(), &cameras) && cameras > 0;
}

double CDarvoTrack::GetZovCenterWavelength() { return m_bConnected ? track_.get_ZovCenterWavelength() : 0.0; }

// The value arrives in metres and is returned in nanometres: 4e-7 becomes 400. Without a site, or
// when the query fails, the answer is 0.
double CDarvoTrack::GetZovMinCenterWavelength() {
  CDarvoSite* site = Site();
  double metres = 0.0;
  return site && kqv::GetZovMinimumCenterWavelength(site->GetDarvo(), &metres) ? metres * 1e9 : 0.0;
}

double CDarvoTrack::GetZovMaxCenterWavelength() {
  CDarvoSite* site = Site();
  double metres = 0.0;
  return site && kqv::GetZovMaximumCenterWavelength(site->GetDarvo(), &metres) ? metres * 1e9 : 0.0;
}

void CDarvoTrack::SetZovCenterWavelength(double nanometres) {
  if (!m_bConnected) return;
  const double highest = GetZovMaxCenterWavelength();
  // The upper limit is applied first and the lower one last, so the lower one wins if the two ever
  // cross.
  if (nanometres > highest) nanometres = highest;
  const double lowest = GetZovMinCenterWavelength();
  if (lowest > nanometres) nanometres = lowest;
  // The old centre is read before the write because ShiftZovChannels needs it to work out the
  // move; the new one it reads back from the track.
  const double previous = GetZovCenterWavelength();
  if (nanometres == previous) return;
  track_.put_ZovCenterWavelength(nanometres);
  ShiftZovChannels(previous);
}

void CDarvoTrack::ShiftZovChannels(double previousCentre) {
  CKetraPmts* detector = SelectSpectralDetector(false);
  if (!detector) return;
  const LONG n = detector->GetSpectralChannels();
  const double h = detector->GetSpectralBandwidth();
  const double centre = GetZovCenterWavelength();
  // Channels are moved whether they are acquired or not, and those that cannot be attached are
  // skipped.
  for (LONG number = 1; number <= 8; ++number) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(number)), this)) continue;
    const kqv::spectral::Range moved = kqv::spectral::Shift(
        {channel.GetZovWavelengthStart1(), channel.GetZovWavelengthEnd1()}, previousCentre, centre, n, h);
    channel.SetZovWavelengthStart1(moved.start);
    channel.SetZovWavelengthEnd1(moved.end);
  }
}

BOOL CDarvoTrack::CheckZovWavelengthRange() {
  CKetraPmts* detector = SelectSpectralDetector(false);
  if (!detector) return FALSE;
  // Half the detector's width on each side: 32 channels of 10 nanometres give 160, so a centre of
  // 550 allows 390 to 710.
  const double window = detector->GetSpectralChannels() * detector->GetSpectralBandwidth() * 0.5;
  const double centre = GetZovCenterWavelength();
  const double lower = centre - window, upper = centre + window;
  for (LONG number = 1; number <= 8; ++number) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(number)), this)) continue;
    // Start and end are each held to both limits, so a range wholly outside shrinks to the nearer
    // one: with a lower limit of 390, 370 to 380 becomes 390 to 390.
    if (channel.GetZovWavelengthStart1() < lower) channel.SetZovWavelengthStart1(lower);
    if (channel.GetZovWavelengthEnd1() < lower) channel.SetZovWavelengthEnd1(lower);
    if (channel.GetZovWavelengthEnd1() > upper) channel.SetZovWavelengthEnd1(upper);
    if (channel.GetZovWavelengthStart1() > upper) channel.SetZovWavelengthStart1(upper);
  }
  return FALSE;
}

// Only channel k is changed; the ranges of the other acquired channels are just collected for the
// comparison. With a detector of another type nothing is adjusted and the answer is TRUE.
BOOL CDarvoTrack::ResolveZovOverlap(LONG k) {
  CDarvoDetectionChannel channel;
  if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(k)), this)) return FALSE;
  CKetraPmts* detector = SelectSpectralDetector(false);
  if (!detector) return FALSE;
  if (detector->GetDetectorType() != kTypeSpectral) return TRUE;
  const double upper = GetZovCenterWavelength() + detector->GetSpectralChannels() * detector->GetSpectralBandwidth() * 0.5;
  std::vector<kqv::spectral::Range> others;
  for (LONG j = 1; j <= 8; ++j) {
    if (j == k) continue;
    const CString name = kqv::MakeChannelName(j);
    if (!DetectionChannelExists(name)) continue;
    CDarvoDetectionChannel other;
    if (!other.Attach(owner_, GetDetectionChannelByName(name), this)) return FALSE;
    // The selection is state of the shared Pmts object, so it is renewed before the type is read
    // again.
    detector = SelectSpectralDetector(false);
    if (!detector) return FALSE;
    if (detector->GetDetectorType() != kTypeSpectral || !other.GetAcquire()) continue;
    others.push_back({other.GetZovWavelengthStart1(), other.GetZovWavelengthEnd1()});
  }
  kqv::spectral::Range range{channel.GetZovWavelengthStart1(), channel.GetZovWavelengthEnd1()};
  if (kqv::spectral::ResolveOverlap(range, others, upper)) {
    channel.SetZovWavelengthStart1(range.start);
    channel.SetZovWavelengthEnd1(range.end);
  }
  return TRUE;
}
