/*
 * Writes the settings of one detection channel and computes optical values from them. Plain
 * setters touch this channel, the Apply methods choose between the channel's group and all
 * ordinary tracks by the site's fast-track switch, and ForGroup and ForAllTracks do the spreading
 * through temporary wrappers. The calculations combine the channel's wavelengths with the hardware
 * objects reached through the site; those work on a selected part, so Select has to come before
 * their getters. Much of this needs the track pointer given to Attach or SetHardwareDefaults,
 * which is borrowed and must outlive its use here. A static flag keeps a spreading pinhole
 * diameter from spreading again.
 */
#include "automation/data/DarvoDetectionChannel.h"

#include <cmath>
#include <cstring>

#include "automation/core/ChannelNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/PinholeSearch.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"

namespace {

// Diameters closer than this (µm) are one diameter: the server keeps what
// it is given only up to its own rounding.
constexpr double kDiameterRounding = 1e-6;

// Set while a pinhole diameter spreads through a track; a write that
// arrives meanwhile changes only its own channel.
bool g_spreadingPinhole = false;

// Types 1 to 8 are the group that ForGroup writes together. Type 9 shares their wavelength grid
// and emission range but is written alone, hence the two tests.
bool IsSpectral(LONG type) { return type >= 1 && type <= 8; }
bool IsSpectralOrSpectra(LONG type) { return type >= 1 && type <= 9; }

}  // namespace

void CDarvoDetectionChannel::Initialize() {
  CDarvoObject::Initialize();
  track_ = nullptr;
}

// The track is kept as a bare pointer and not owned, so it has to live as long as this wrapper
// uses it. ForAllTracks meets this by declaring the track before the channel, which is then
// destroyed first.
BOOL CDarvoDetectionChannel::Attach(CKqvInterface* owner, IDispatch* channel, CDarvoTrack* track) {
  if (!owner || !channel) return FALSE;
  if (!track) {
    channel->Release();  // taken over: a channel without its track is of no use
    return FALSE;
  }
  track_ = track;
  return CDarvoObject::Attach(owner, channel);
}

// The type is not stored but worked out from the name on each call, so a renamed channel may at
// once fall under other rules.
LONG CDarvoDetectionChannel::GetChannelType() { return kqv::GetChannelTypeFromName(GetName()); }

// ---- plain writes -----------------------------------------------------------

#define KQV_CHANGE_TEXT(Name, Server)                                                                           \
  void CDarvoDetectionChannel::Set##Name(LPCSTR value) {                                                        \
    ChangeText(value, [](auto& o) { return o.get_##Server(); }, [](auto& o, LPCSTR v) { o.put_##Server(v); }); \
  }
#define KQV_CHANGE_VALUE(T, Name, Server)                                                                          \
  void CDarvoDetectionChannel::Set##Name(T value) {                                                                \
    ChangeValue(value, [](auto& o) { return static_cast<T>(o.get_##Server()); }, [](auto& o, T v) { o.put_##Server(v); }); \
  }
// The server's numbering is one behind for the second wheel: FilterSet2 is its
// IDAvailableFilterSet1, while FilterSet1 is the one without a number. The same holds for the two
// filters below.
KQV_CHANGE_TEXT(Name, Name)
KQV_CHANGE_TEXT(PointDetector, IdAvailablePointDetector)
KQV_CHANGE_VALUE(double, AmplifierGainFirstImage, AmplifierGainFirstImage)
KQV_CHANGE_VALUE(double, AmplifierGainLastImage, AmplifierGainLastImage)
KQV_CHANGE_VALUE(double, AmplifierOffsetFirstImage, AmplifierOffsetFirstImage)
KQV_CHANGE_VALUE(double, AmplifierOffsetLastImage, AmplifierOffsetLastImage)
KQV_CHANGE_TEXT(Pinhole, IdAvailablePinhole)
KQV_CHANGE_TEXT(FilterSet1, IdAvailableFilterSet)
KQV_CHANGE_TEXT(FilterSet2, IDAvailableFilterSet1)
KQV_CHANGE_TEXT(Integrator, IDAvailableIntegrator)
KQV_CHANGE_VALUE(double, CountingTrigger, CountingTrigger)
KQV_CHANGE_VALUE(LONG, IntegratorMode, IntegratorMode)
KQV_CHANGE_VALUE(LONG, SpecialMode, SpecialMode)
KQV_CHANGE_VALUE(double, DetectorGainABC1, DetectorGainABC1)
KQV_CHANGE_VALUE(double, DetectorGainABC2, DetectorGainABC2)
KQV_CHANGE_VALUE(double, AmplifierGainABC1, AmplifierGainABC1)
KQV_CHANGE_VALUE(double, AmplifierGainABC2, AmplifierGainABC2)
KQV_CHANGE_VALUE(double, AmplifierOffsetABC1, AmplifierOffsetABC1)
KQV_CHANGE_VALUE(double, AmplifierOffsetABC2, AmplifierOffsetABC2)
KQV_CHANGE_VALUE(LONG, ZovSpectralScanChannels, ZovSpectralScanChannels)
#undef KQV_CHANGE_TEXT
#undef KQV_CHANGE_VALUE

void CDarvoDetectionChannel::SetFilter1(LPCSTR name) {
  if (ChangeText(name, [](auto& o) { return o.get_IdPotentialFilter(); },
                 [](auto& o, LPCSTR v) { o.put_IdPotentialFilter(v); }))
    ThrowOwnPropertyEvent("DetectionFilter", 1, name ? name : "");
}
void CDarvoDetectionChannel::SetFilter2(LPCSTR name) {
  // Raises the same event name and number as the first filter, so a listener cannot tell from
  // these two which wheel was changed.
  if (ChangeText(name, [](auto& o) { return o.get_IDPotentialFilter1(); },
                 [](auto& o, LPCSTR v) { o.put_IDPotentialFilter1(v); }))
    ThrowOwnPropertyEvent("DetectionFilter", 1, name ? name : "");
}
void CDarvoDetectionChannel::SetDyeName(LPCSTR name) {
  if (ChangeText(name, [](auto& o) { return o.get_DyeName(); }, [](auto& o, LPCSTR v) { o.put_DyeName(v); }))
    ThrowOwnPropertyEvent("Dye", 1, name ? name : "");
}
void CDarvoDetectionChannel::SetDyeFolder(LPCSTR name) {
  if (ChangeText(name, [](auto& o) { return o.get_DyeFolder(); }, [](auto& o, LPCSTR v) { o.put_DyeFolder(v); }))
    ThrowOwnPropertyEvent("Dye", 2, name ? name : "");
}

// Written without comparing, as are the four setters after it: a repeated value reaches the server
// again, and no own event is raised here.
void CDarvoDetectionChannel::SetAmplifier(LPCSTR name) {
  Always([&](auto& o) { o.put_IdAvailableAmplifier(name ? name : ""); });
}
void CDarvoDetectionChannel::SetAcquire(SHORT acquire) {
  Always([&](auto& o) { o.put_Acquire(acquire); });
}
// Writes the same server value as SetAmplifierGainFirstImage, which in contrast skips an unchanged
// one. SetAmplifierOffset stands in the same relation to its first-image setter.
void CDarvoDetectionChannel::SetAmplifierGain(double value) {
  Always([&](auto& o) { o.put_AmplifierGainFirstImage(value); });
}
void CDarvoDetectionChannel::SetAmplifierOffset(double value) {
  Always([&](auto& o) { o.put_AmplifierOffsetFirstImage(value); });
}
void CDarvoDetectionChannel::SetDetectorGainFirstImage(double value) {
  Always([&](auto& o) { o.put_DetectorGainFirstImage(value); });
}

// ---- spectral ranges ----------------------------------------------------------

double CDarvoDetectionChannel::SnapToSpectralGrid(double value) {
  // The value comes back unchanged whenever no grid can be found: for another channel type,
  // without a track or site, or when the detector cannot be selected.
  const LONG type = GetChannelType();
  if (!IsSpectralOrSpectra(type) || !track_) return value;
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return value;
  CKetraPmts& detectors = site->GetHardware().Pmts();
  // The channel count and bandwidth read next are those of the selected detector, so the selection
  // must succeed first.
  if (!detectors.Select(kqv::MakePmtName(type))) return value;
  return SnapToGrid(value, detectors.GetSpectralChannels(), detectors.GetSpectralBandwidth(),
                    track_->GetZovCenterWavelength());
}

// Moves a wavelength to the nearest point c + k * w, with k held between -h and h. With n = 32, w
// = 10 and c = 550, a value of 563 gives k = 1 and 560, while 900 gives k = 35, which is cut to 16
// and yields 710.
double CDarvoDetectionChannel::SnapToGrid(double value, LONG n, double w, double c) {
  if (w == 0.0) return value;
  const LONG h = n / 2;
  // Adding n * w keeps the quotient positive near the centre, because trunc cuts towards zero and
  // would round wrongly below it. With the numbers above, 536 gives 31.1, so k = 31 - 32 = -1 and
  // 540; without the shift, -0.9 would be cut to 0 and give 550.
  LONG k = static_cast<LONG>(std::trunc((n * w + value - c) / w + 0.5)) - n;
  if (k < -h) k = -h;
  if (k > h) k = h;
  return c + k * w;
}

// The event goes out before the write and without a comparison, unlike the filter and dye events.
// It carries the snapped value, which is the one written, not the one asked for.
void CDarvoDetectionChannel::SetZovWavelengthStart1(double nanometres) {
  if (!m_bConnected) return;
  const double snapped = SnapToSpectralGrid(nanometres);
  ThrowOwnPropertyEvent("ZovWavelength", 1, snapped);
  object_.put_ZovWavelengthStart1(snapped);
}
void CDarvoDetectionChannel::SetZovWavelengthEnd1(double nanometres) {
  if (!m_bConnected) return;
  const double snapped = SnapToSpectralGrid(nanometres);
  ThrowOwnPropertyEvent("ZovWavelength", 2, snapped);
  object_.put_ZovWavelengthEnd1(snapped);
}
// The second range is not snapped; both of its ends go out and are announced exactly as given.
void CDarvoDetectionChannel::SetZovWavelengthStart2(double nanometres) {
  if (!m_bConnected) return;
  ThrowOwnPropertyEvent("ZovWavelength", 3, nanometres);
  object_.put_ZovWavelengthStart2(nanometres);
}
void CDarvoDetectionChannel::SetZovWavelengthEnd2(double nanometres) {
  if (!m_bConnected) return;
  ThrowOwnPropertyEvent("ZovWavelength", 4, nanometres);
  object_.put_ZovWavelengthEnd2(nanometres);
}

// ---- pinhole ---------------------------------------------------------------------

void CDarvoDetectionChannel::SetPinholeDiameter(double micrometres) {
  if (!m_bConnected) return;
  // A stored 50.0000004 counts as the requested 50.0, so a value that differs only by the server's
  // rounding causes neither a write nor an event.
  if (std::fabs(object_.get_PinholeDiameter() - micrometres) <= kDiameterRounding) return;
  object_.put_PinholeDiameter(micrometres);
  ThrowOwnPropertyEvent("PinholeDiameter", 1, micrometres);
  CDarvoSite* site = CDarvoSite::Of(owner_);
  // The flag is shared by all instances because the spread reaches the other channels through
  // other wrappers. A nested call still writes its own channel and raises its event, then stops
  // here.
  if (g_spreadingPinhole || !track_ || !site || !site->IsKaltor()) return;
  g_spreadingPinhole = true;
  try {
    track_->SetAllPinholeDiameter(micrometres);
  } catch (...) {
    // Without this reset an exception would leave the flag set, and no later diameter would spread
    // to its track.
    g_spreadingPinhole = false;
    throw;
  }
  g_spreadingPinhole = false;
}

// ---- spreading to the group and the tracks -------------------------------------

BOOL CDarvoDetectionChannel::AttachSibling(CDarvoDetectionChannel& wrapper, CDarvoTrack& track, LPCSTR name) {
  // The pointer from the track goes straight to Attach, which takes it over, so it is not released
  // here.
  IDispatch* channel = track.GetDetectionChannelByName(name);
  if (!channel) return FALSE;
  return wrapper.Attach(owner_, channel, &track);
}

template <class Each>
BOOL CDarvoDetectionChannel::ForGroup(Each&& each) {
  // A channel outside types 1 to 8, or one without its track, is handled alone through this
  // wrapper. Otherwise all eight are looked up by name, this channel among them, so its own write
  // goes through a second wrapper too.
  if (!IsSpectral(GetChannelType()) || !track_) {
    each(*this);
    return TRUE;
  }
  for (LONG type = 1; type <= 8; ++type) {
    CDarvoDetectionChannel sibling;
    // One missing channel ends the run; those with a lower type have already been changed and stay
    // so.
    if (!AttachSibling(sibling, *track_, kqv::MakeChannelName(type))) return FALSE;
    each(sibling);
  }
  return TRUE;
}

template <class Each>
BOOL CDarvoDetectionChannel::ForAllTracks(Each&& each) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return FALSE;
  // The name is what identifies the matching channel in the other tracks, so it is read once
  // before the loop.
  const CString name = GetName();
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    // Bleach, ratio and lambda tracks keep their own settings when a value is shared among the
    // tracks.
    if (track.IsBleachTrack() || track.IsRatioTrack() || track.IsLambdaTrack()) continue;
    CDarvoDetectionChannel channel;
    // A track without a channel of this name is passed over and the result stays TRUE; only a
    // track that cannot be attached gives FALSE.
    if (AttachSibling(channel, track, name)) each(channel);
  }
  return TRUE;
}

BOOL CDarvoDetectionChannel::ApplyDetectorGain(double gain) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  // Type 9 never goes out to the other tracks. It takes the group path, which for it means this
  // channel alone.
  if (site && site->GetFastTrackSwitch() && GetChannelType() != 9) return ApplyDetectorGainToAllTracks(gain);
  return ApplyDetectorGainToGroup(gain);
}
BOOL CDarvoDetectionChannel::ApplyDetectorGainToGroup(double gain) {
  if (!m_bConnected) return FALSE;
  return ForGroup([&](CDarvoDetectionChannel& c) { c.SetDetectorGainFirstImage(gain); });
}
BOOL CDarvoDetectionChannel::ApplyDetectorGainToAllTracks(double gain) {
  if (!m_bConnected) return FALSE;
  // Each track's channel spreads the gain to its own group in turn: a type 3 channel in a
  // recording with four ordinary tracks leads to 4 * 8 = 32 writes. The answers of the inner calls
  // are not passed on.
  return ForAllTracks([&](CDarvoDetectionChannel& c) { c.ApplyDetectorGainToGroup(gain); });
}

BOOL CDarvoDetectionChannel::ApplyPinholeDiameter(double micrometres) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (site && site->GetFastTrackSwitch() && GetChannelType() != 9) return ApplyPinholeDiameterToAllTracks(micrometres);
  return ApplyPinholeDiameterToGroup(micrometres);
}
BOOL CDarvoDetectionChannel::ApplyPinholeDiameterToGroup(double micrometres) {
  if (!m_bConnected) return FALSE;
  // Goes through the comparing setter, so siblings that already have this diameter are left alone
  // and raise no event.
  return ForGroup([&](CDarvoDetectionChannel& c) { c.SetPinholeDiameter(micrometres); });
}
BOOL CDarvoDetectionChannel::ApplyPinholeDiameterToAllTracks(double micrometres) {
  if (!m_bConnected) return FALSE;
  return ForAllTracks([&](CDarvoDetectionChannel& c) { c.ApplyPinholeDiameterToGroup(micrometres); });
}

BOOL CDarvoDetectionChannel::ApplyFilter1(LPCSTR filter) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (site && site->GetFastTrackSwitch() && GetChannelType() != 9) return ApplyFilter1ToAllTracks(filter);
  // Unlike gain and pinhole, a filter is not shared with the group: without the switch it goes to
  // this channel only, and with it to the channel of the same name in each ordinary track.
  SetFilter1(filter);
  return TRUE;
}
BOOL CDarvoDetectionChannel::ApplyFilter1ToAllTracks(LPCSTR filter) {
  if (!m_bConnected) return FALSE;
  return ForAllTracks([&](CDarvoDetectionChannel& c) { c.SetFilter1(filter); });
}

// ---- hardware defaults ---------------------------------------------------------

void CDarvoDetectionChannel::SetFilterSetAndFilter(int wheel, LPCSTR filterSet) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  CKetraFilterSets* wheels = site ? &site->GetHardware().FilterSets() : nullptr;
  CString set, filter;
  // The filter is the one at the wheel's present position, which is known only after the
  // selection. When the name is empty or the wheel is not there, both texts stay empty and the
  // calls below clear the channel's old wheel and filter.
  if (wheels && filterSet && *filterSet && wheels->Exist(filterSet) && wheels->Select(filterSet)) {
    set = filterSet;
    filter = wheels->GetPositionName();
  }
  if (wheel == 1) {
    SetFilterSet1(set);
    SetFilter1(filter);
  } else {
    SetFilterSet2(set);
    SetFilter2(filter);
  }
}

BOOL CDarvoDetectionChannel::SetHardwareDefaults(CDarvoTrack* track) {
  if (!m_bConnected || !track) return FALSE;
  // Set before any value is written, because the wavelength and pinhole setters below look at the
  // track.
  track_ = track;
  const CString name = GetName();
  if (name.IsEmpty()) return FALSE;
  const LONG type = kqv::GetChannelTypeFromName(name);
  // A name that is empty or has no known type is turned away before the first write, so such a
  // channel keeps its values.
  if (type == 0) return FALSE;
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return FALSE;
  CKqvKetra& hardware = site->GetHardware();

  SetAcquire(0);
  const CString pmt = kqv::MakePmtName(type);
  CKetraPmts& detectors = hardware.Pmts();
  // The cast gives both branches of the conditional the same type, a plain text pointer.
  SetPointDetector(detectors.Exist(pmt) ? static_cast<LPCSTR>(pmt) : "");
  // The supply's voltage in whole volts, as the Detectors show and take a
  // gain: its converter's step would store 199.939 V for the 200 V shown.
  SetDetectorGainFirstImage(detectors.Select(pmt) ? std::round(detectors.GetVoltage()) : 0.0);
  SetDetectorGainABC1(0.0);
  SetDetectorGainABC2(0.0);

  SetAmplifier("");
  SetAmplifierGain(1.0);
  SetAmplifierGainABC1(1.0);
  SetAmplifierGainABC2(1.0);
  SetAmplifierOffset(0.1);
  SetAmplifierOffsetABC1(0.1);
  SetAmplifierOffsetABC2(0.1);

  if (IsSpectralOrSpectra(type)) {
    // A failure here returns after the gains and offsets have been written; pinhole, integrator
    // and filters are then not reached.
    if (!detectors.Select(pmt)) return FALSE;
    const LONG h = detectors.GetSpectralChannels() / 2;
    const double w = detectors.GetSpectralBandwidth();
    const double c = track->GetZovCenterWavelength();
    // The full range of the detector around the track's centre: 32 channels of 10 nm at 550 give h
    // = 16 and a range of 390 to 710. Both ends are grid points, so the snapping in the setters
    // leaves them as they are.
    SetZovWavelengthStart1(c - h * w);
    SetZovWavelengthEnd1(c + h * w);
    // Twice the halved count, so an odd number is rounded down to even: 33 channels give 32, in
    // step with the range just written.
    SetZovSpectralScanChannels(2 * h);
  }

  const CString pinholeName = kqv::MakePinholeName(type);
  CKetraPinholes& pinholes = hardware.Pinholes();
  if (!pinholeName.IsEmpty() && pinholes.Exist(pinholeName)) {
    pinholes.Select(pinholeName);
    SetPinhole(pinholeName);
    // Reads the diameter of the pinhole selected above. This is the ordinary setter, so the
    // default can also spread through the track when the site is a Kaltor.
    SetPinholeDiameter(pinholes.GetDiameter());
  } else {
    SetPinhole("");
    SetPinholeDiameter(0.0);
  }

  const CString integrator = kqv::MakeIntegratorName(type);
  SetIntegrator(!integrator.IsEmpty() && hardware.Integrators().Exist(integrator) ? static_cast<LPCSTR>(integrator)
                                                                                   : "");
  SetIntegratorMode(0);
  SetCountingTrigger(5.0);
  SetSpecialMode(0);

  // Types 14 to 17 get no wheel at all, type 18 gets two monitor wheels, and any other type gets
  // one wheel by its own name with the second cleared. Clearing matters because the channel may
  // still carry names from earlier settings.
  if (type >= 14 && type <= 17) {
    SetFilterSet1("");
    SetFilter1("");
    SetFilterSet2("");
    SetFilter2("");
  } else if (type == 18) {
    SetFilterSetAndFilter(1, kqv::MakeMonitorFilterSetName(0));
    SetFilterSetAndFilter(2, kqv::MakeMonitorFilterSetName(1));
  } else {
    SetFilterSetAndFilter(1, kqv::MakeFilterSetName(type));
    SetFilterSet2("");
    SetFilter2("");
  }
  return TRUE;
}

// ---- wavelengths and optics ----------------------------------------------------

LONG CDarvoDetectionChannel::GetFilter1Wavelength() {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site || !m_bConnected) return 0;
  CKetraFilterSets& wheels = site->GetHardware().FilterSets();
  // The filter name is looked up on the selected wheel. A result of 0 means that no wavelength is
  // known, and the callers then turn to the excitation.
  if (!wheels.Select(GetFilterSet1())) return 0;
  return wheels.GetFilterWaveLengthFromName(GetFilter1());
}

LONG CDarvoDetectionChannel::GetMeanExcitationWavelength(CDarvoTrack* track) {
  if (!track) return 0;
  const LONG count = track->GetIlluminationChannelCount();
  LONG sum = 0, counted = 0;
  for (LONG index = 0; index < count; ++index) {
    CDarvoIlluminationChannel light;
    if (!light.Attach(owner_, track->GetIlluminationChannelByIndex(index)) || !light.GetAcquire()) continue;
    // A lamp (the stand's transmitted light) is lit without a wavelength: no
    // line of the excitation, it would pull the mean down (and a channel's
    // Airy unit up by as much).
    const LONG wavelength = light.GetWavelength();
    if (wavelength < 1) continue;
    sum += wavelength;
    ++counted;
  }
  // Whole-number division drops the fraction: lines of 488 and 561 give 1049 / 2 = 524. With no
  // lit line the result is 0, which also avoids dividing by zero.
  return counted ? sum / counted : 0;
}

// For types 1 to 9 this is the middle of the first wavelength range, so 500 to 560 gives 530; for
// other types it is the wavelength of the first filter, or 0 when that is unknown.
double CDarvoDetectionChannel::EmissionWavelength() {
  if (IsSpectralOrSpectra(GetChannelType())) {
    const double start = GetZovWavelengthStart1();
    return start + (GetZovWavelengthEnd1() - start) * 0.5;
  }
  return static_cast<double>(GetFilter1Wavelength());
}

double CDarvoDetectionChannel::CalculateAiryUnits(double micrometres) {
  if (!track_ || !m_bConnected) return 0.0;
  double wavelength = EmissionWavelength();
  // Only a filter channel falls back to the mean excitation; types 1 to 9 keep the middle of their
  // range.
  if (!IsSpectralOrSpectra(GetChannelType()) && wavelength < 1.0)
    wavelength = GetMeanExcitationWavelength(track_);
  // A diameter of 0.0 stands for the one the channel has now.
  if (micrometres == 0.0) micrometres = GetPinholeDiameter();
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return 0.0;
  CKetraPinholes& pinholes = site->GetHardware().Pinholes();
  if (!pinholes.Select(GetPinhole())) return 0.0;
  return pinholes.GetAiryUnits(wavelength, micrometres);
}

namespace {

double ZResolution(CDarvoDetectionChannel& channel, CDarvoSite* site, double excitation, double emission,
                   double micrometres) {
  // Here any diameter up to 1.0 is replaced by the channel's own, not just 0.0 as in
  // CalculateAiryUnits.
  if (micrometres <= 1.0) micrometres = channel.GetPinholeDiameter();
  // When both wavelengths are known only the emission is handed on: 488 and 530 become 0 and 530.
  // The excitation counts only when the emission is 0, as with 488 and 0.
  if (excitation > 0 && emission > 0) excitation = 0;
  if (!site) return 0.0;
  CKetraPinholes& pinholes = site->GetHardware().Pinholes();
  if (!pinholes.Select(channel.GetPinhole())) return 0.0;
  return pinholes.GetZResolution(excitation, emission, micrometres);
}

}  // namespace

double CDarvoDetectionChannel::CalculateZResolution(double micrometres) {
  if (!track_ || !m_bConnected) return 0.0;
  const double emission = EmissionWavelength();
  const double excitation = GetMeanExcitationWavelength(track_);
  return ZResolution(*this, CDarvoSite::Of(owner_), excitation, emission, micrometres);
}

// For types 1 to 8 the emission is the mean over the acquiring channels of the group, not this
// channel's own. Ranges of 500 to 520 and 540 to 580 have middles 510 and 560 and give 535.
double CDarvoDetectionChannel::CalculateTrackZResolution(double micrometres) {
  if (!track_ || !m_bConnected) return 0.0;
  double emission = 0.0;
  if (IsSpectral(GetChannelType())) {
    double sum = 0.0;
    int counted = 0;
    for (LONG type = 1; type <= 8; ++type) {
      CDarvoDetectionChannel sibling;
      // All eight channels must be present, even those not acquiring; otherwise the result is 0.0.
      if (!AttachSibling(sibling, *track_, kqv::MakeChannelName(type))) return 0.0;
      if (!sibling.GetAcquire()) continue;
      const double start = sibling.GetZovWavelengthStart1();
      sum += start + (sibling.GetZovWavelengthEnd1() - start) * 0.5;
      ++counted;
    }
    // With no channel acquiring the emission is 0, which leaves the mean excitation in force for
    // the resolution.
    emission = counted ? sum / counted : 0.0;
  } else {
    emission = EmissionWavelength();
  }
  const double excitation = GetMeanExcitationWavelength(track_);
  return ZResolution(*this, CDarvoSite::Of(owner_), excitation, emission, micrometres);
}

LONG CDarvoDetectionChannel::CalculateOptimalXYResolution(double zoom) {
  if (!track_ || !m_bConnected) return 0;
  const double emission = EmissionWavelength();
  const double wavelength = emission > 0 ? emission : static_cast<double>(GetMeanExcitationWavelength(track_));
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return 0;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const CString objective = recording.GetObjective();
  CKetraObjectives& revolver = site->GetHardware().Objectives();
  // Positions on the revolver count from 1, so 0 can mean not found. The loop stops at the first
  // objective whose name equals the recording's exactly, including upper and lower case.
  LONG position = 0;
  const LONG count = revolver.GetObjectiveCount();
  for (LONG p = 1; p <= count && position == 0; ++p)
    if (std::strcmp(revolver.GetObjectiveName(p), objective) == 0) position = p;
  if (position == 0) return 0;
  // A zoom other than 0 is taken for both axes. With 0 the recording's two zooms are used and the
  // larger pixel count wins, so 512 and 1024 give 1024 and neither axis falls short.
  if (zoom != 0.0) return revolver.CalcOptimalNoOfPixels(position, zoom, wavelength);
  const LONG x = revolver.CalcOptimalNoOfPixels(position, recording.GetZoomX(), wavelength);
  const LONG y = revolver.CalcOptimalNoOfPixels(position, recording.GetZoomY(), wavelength);
  return x > y ? x : y;
}

double CDarvoDetectionChannel::CalcPinholeDiameterFromAiry(double airy) {
  if (!track_) return 0.0;
  // Inverts CalculateAiryUnits by trying diameters, since the forward conversion is left to the
  // hardware's pinholes object. Each trial works out the wavelength and selects the pinhole anew;
  // the channel's own diameter is not written.
  return kqv::SearchPinholeDiameter([&](double diameter) { return CalculateAiryUnits(diameter); }, airy, true);
}
