// CDarvoTrack: channel switching with the instrument's limits, and the
// spectral detector's window around the track's centre wavelength.
#include <cmath>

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
#include "automation/data/TrackUpdates.h"
#include "automation/hardware/KqvKetra.h"

namespace {

constexpr LONG kTypeSpectral = 6;  // eTypeZOV, the spectral detector

LONG Limited(LONG value, LONG low, LONG high) { return value < low ? low : value > high ? high : value; }

}  // namespace

CKetraPmts* CDarvoTrack::SelectSpectralDetector(bool requireSpectral) {
  CDarvoSite* site = Site();
  if (!site) return nullptr;
  CKetraPmts& pmts = site->GetHardware().Pmts();
  if (!pmts.Select(kqv::MakePmtName(1))) return nullptr;
  if (requireSpectral && pmts.GetDetectorType() != kTypeSpectral) return nullptr;
  return &pmts;
}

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
  if (channel == 9 && SelectSpectralDetector(false)) FitLambdaChannel();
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
  if (state && data.IsConnected()) {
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

BOOL CDarvoTrack::FitLambdaChannel() {
  CDarvoSite* site = Site();
  CKetraPmts* detector = SelectSpectralDetector(false);
  CDarvoDetectionChannel lambda;
  if (!site || !detector || !lambda.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(9)), this))
    return FALSE;
  const LONG channels = detector->GetSpectralChannels();
  const double h = detector->GetSpectralBandwidth();
  if (h <= 0.0) return FALSE;  // no grid to fit to
  const double cMin = GetZovMinCenterWavelength();
  const double cMax = GetZovMaxCenterWavelength();
  const LONG half = channels / 2;
  double s = lambda.GetZovWavelengthStart1();
  double e = lambda.GetZovWavelengthEnd1();
  LONG n = lambda.GetZovSpectralScanChannels();
  if (n < 1) n = 1;  // a step count of 0 would divide by zero
  LONG l = static_cast<LONG>((e - s) / n / h + 0.5);
  if (l < 1) l = 1;
  LONG i = 0;
  while (i <= half && !(cMin - 0.1 < s + i * h && s + i * h < cMax + 0.1)) ++i;
  if (cMin - 0.1 < s + (i - 1) * h) s = cMin - static_cast<LONG>((cMin - s) / h) * h;
  else if (i > half) s = cMin - half * h;
  LONG m = l * n;
  e = s + m * h;
  while (e > cMax + half * h + 0.1 && n >= 2) {
    --n;
    m -= l;
    e = s + m * h;
  }
  lambda.SetZovWavelengthStart1(s);
  lambda.SetZovWavelengthEnd1(e);
  lambda.SetZovSpectralScanChannels(n);
  return TRUE;
}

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

BOOL CDarvoTrack::IsLambdaTrack() {
  CDarvoDetectionChannel spectral;
  if (!spectral.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(9)), this)) return FALSE;
  return spectral.GetAcquire() != 0;
}

void CDarvoTrack::SetLambdaTrack(BOOL on) {
  if (!m_bConnected || !DetectionChannelExists(kqv::MakeChannelName(9))) return;
  SwitchDetectionChannel(9, on ? SHORT(-1) : SHORT(0), 0, 0);
  if (on) ResetBeamSplittersForLambda();
}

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

BOOL CDarvoTrack::HasCamera() {
  CDarvoSite* site = Site();
  LONG cameras = 0;
  return site && kqv::GetNumberCameras(site->GetDarvo(), &cameras) && cameras > 0;
}

double CDarvoTrack::GetZovCenterWavelength() { return m_bConnected ? track_.get_ZovCenterWavelength() : 0.0; }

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
  if (nanometres > highest) nanometres = highest;
  const double lowest = GetZovMinCenterWavelength();
  if (lowest > nanometres) nanometres = lowest;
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
  if (h <= 0.0) return;
  const double centre = GetZovCenterWavelength();
  const LONG half = n / 2;
  for (LONG number = 1; number <= 8; ++number) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(number)), this)) continue;
    const double start = channel.GetZovWavelengthStart1();
    const double end = channel.GetZovWavelengthEnd1();
    const LONG e1 = Limited(static_cast<LONG>(half - (previousCentre - start) / h + 0.5), 0, n);
    const LONG e2 = Limited(static_cast<LONG>((end - previousCentre) / h + half + 0.5), 0, n);
    channel.SetZovWavelengthStart1(centre - (half - e1) * h);
    channel.SetZovWavelengthEnd1(centre + (e2 - half) * h);
  }
}

BOOL CDarvoTrack::CheckZovWavelengthRange() {
  CKetraPmts* detector = SelectSpectralDetector(false);
  if (!detector) return FALSE;
  const double window = detector->GetSpectralChannels() * detector->GetSpectralBandwidth() * 0.5;
  const double centre = GetZovCenterWavelength();
  const double lower = centre - window, upper = centre + window;
  for (LONG number = 1; number <= 8; ++number) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(number)), this)) continue;
    if (channel.GetZovWavelengthStart1() < lower) channel.SetZovWavelengthStart1(lower);
    if (channel.GetZovWavelengthEnd1() < lower) channel.SetZovWavelengthEnd1(lower);
    if (channel.GetZovWavelengthEnd1() > upper) channel.SetZovWavelengthEnd1(upper);
    if (channel.GetZovWavelengthStart1() > upper) channel.SetZovWavelengthStart1(upper);
  }
  return FALSE;
}

BOOL CDarvoTrack::ResolveZovOverlap(LONG k) {
  CDarvoDetectionChannel channel;
  if (!channel.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(k)), this)) return FALSE;
  CKetraPmts* detector = SelectSpectralDetector(false);
  if (!detector) return FALSE;
  if (detector->GetDetectorType() != kTypeSpectral) return TRUE;
  const double upper = GetZovCenterWavelength() + detector->GetSpectralChannels() * detector->GetSpectralBandwidth() * 0.5;
  double s = channel.GetZovWavelengthStart1();
  double e = channel.GetZovWavelengthEnd1();
  BOOL changed = FALSE;
  for (LONG j = 1; j <= 8; ++j) {
    if (j == k) continue;
    const CString name = kqv::MakeChannelName(j);
    if (!DetectionChannelExists(name)) continue;
    CDarvoDetectionChannel other;
    if (!other.Attach(owner_, GetDetectionChannelByName(name), this)) return FALSE;
    detector = SelectSpectralDetector(false);
    if (!detector) return FALSE;
    if (detector->GetDetectorType() != kTypeSpectral || !other.GetAcquire()) continue;
    const double sj = other.GetZovWavelengthStart1();
    const double ej = other.GetZovWavelengthEnd1();
    if (s <= sj && e > sj) {
      if (e <= ej) e = sj;
      else s = ej;
      changed = TRUE;
    }
    if (s >= sj && e <= ej && s < e) {
      s = upper;
      e = upper;
      changed = TRUE;
    }
    if (s < ej && e >= ej) {
      if (s >= sj) s = ej;
      else e = sj;
      changed = TRUE;
    }
  }
  if (changed) {
    if (s == e) s = e = upper;
    channel.SetZovWavelengthStart1(s);
    channel.SetZovWavelengthEnd1(e);
  }
  return TRUE;
}
