// CDarvoTrack: a stored track brought into line with the hardware installed
// now: what the hardware lacks is removed or blanked, what the track lacks
// is added, filters no longer on their wheels replaced, and a report line
// appended for each finding the user must know of. A value that already
// fits is not written again, so a second check writes nothing.
#include <cstdio>
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/HostMessages.h"
#include "automation/core/KqvStrings.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/LaserLineNames.h"
#include "automation/hardware/KqvKetra.h"

namespace {

// A stored name counts when it is longer than one character.
bool IsSetName(const CString& text) { return std::strlen(text) > 1; }

}  // namespace

// Both overloads fill the format with the track's name first and the finding second, so a format
// passed here needs one %s for the name and another for this text. The cast is needed because
// Format takes variable arguments, where a CString is not turned into a character pointer by
// itself.
void CDarvoTrack::Append(CString& report, const char* format, const char* what) {
  CString line;
  line.Format(format, static_cast<LPCSTR>(GetName()), what);
  report += line;
}

// The numeric form: the second place in the format must be %ld, as in the line about a laser that
// is not on.
void CDarvoTrack::Append(CString& report, const char* format, LONG what) {
  CString line;
  line.Format(format, static_cast<LPCSTR>(GetName()), what);
  report += line;
}

// The stage checks add and remove channels, so they run before the checks that walk those
// channels. FALSE means that the track is not connected, has no site, or that a step could not
// reach an entry it needs. A reported finding alone does not make the check fail, and changes made
// before a failure stay.
BOOL CDarvoTrack::CheckTrack(CString& report) {
  CDarvoSite* site = Site();
  if (!m_bConnected || !site) return FALSE;
  if (GetSamplingMode() == 1) {
    const LONG n = GetSamplingNumber();
    // Rounds down to a power of two between 1 and 16, for all tracks and not just this one: 40
    // becomes 16, 12 becomes 8, 3 becomes 2, and zero or less becomes 1.
    SetSamplingNumberForAllTracks(n >= 16 ? 16 : n >= 8 ? 8 : n >= 4 ? 4 : n >= 2 ? 2 : 1);
  }
  if (IsRatioTrack()) return TRUE;
  // A bleach track kept from another installation bleaches with the lines
  // installed now: those gone are dropped, those added are offered.
  if (IsBleachTrack()) return CheckIlluminationChannels(report);
  if (!CheckBeamSplitterStages(report) || !CheckDetectionStages(report) || !CheckCollimators()) return FALSE;
  if (!CheckIlluminationChannels(report)) return FALSE;
  if (!CheckEmissionFilters()) return FALSE;
  // Amplifiers are dealt out after CheckDetectionStages because a channel added or removed there
  // would shift the numbering. The results of this call and of the splitter rules below are not
  // evaluated, so a rule that finds its wheel missing does not fail the whole check.
  AssignAmplifiers();
  CheckBeamSplitters(TRUE);
  // In this mode the emission filters follow the position of their splitter. This has to come
  // after CheckEmissionFilters, since a match by position replaces the filter chosen there.
  if (IsDetectionModeNdd()) {
    CheckNddBeamSplitters(TRUE);
    CheckNddBeamSplitters(FALSE);
  }
  CKetraTriggers& triggers = site->GetHardware().Triggers();
  // An unset name and a name the hardware does not know end the same way, as the text for
  // "nothing". The second trigger is treated alike.
  if (!IsSetName(GetTriggerIn()) || !triggers.TriggerInExists(GetTriggerIn())) SetTriggerIn(kqv::NothingText());
  if (!IsSetName(GetTriggerOut()) || !triggers.TriggerOutExists(GetTriggerOut())) SetTriggerOut(kqv::NothingText());
  SetZovCenterWavelength(GetZovCenterWavelength());
  CheckZovWavelengthRange();
  return CheckCameraChannels();
}

// The first pass clears out splitters whose wheel is gone, the second goes through the 23 possible
// wheel names and brings in those installed. In that order a surplus entry is removed before new
// ones are added.
BOOL CDarvoTrack::CheckBeamSplitterStages(CString& report) {
  CKetraFilterSets& wheels = Site()->GetHardware().FilterSets();
  for (LONG index = 0; index < GetBeamSplitterCount(); ++index) {
    CDarvoBeamSplitter beam;
    if (!beam.Attach(owner_, GetBeamSplitterByIndex(index))) return FALSE;
    const CString wheel = beam.GetFilterSet();
    if (!IsSetName(wheel) || wheels.Exist(wheel)) continue;
    // Only entries beyond the 23 possible names are removed, the others are blanked and keep their
    // place. With 25 splitters and three missing wheels, the count falls to 24 and 23 as two are
    // removed, and the third is blanked without a report line.
    if (GetBeamSplitterCount() > 23) {
      Append(report, "Track '%s': \tBeamSplitter :%s not exist.\n", wheel);
      beam.Detach();
      RemoveBeamSplitter(index);
      // Removal moves the later entries down, so the walk starts over: the loop's increment turns
      // -1 into 0. Nothing is reported twice, because the reported entry is gone and a blanked one
      // no longer has a set name.
      index = -1;
      continue;
    }
    beam.SetFilterSet("");
    beam.SetFilter("");
  }
  for (LONG index = 1; index <= 23; ++index) {
    const CString name = kqv::MakeBeamSplitterName(index);
    if (name.IsEmpty() || !wheels.Exist(name)) continue;
    if (!BeamSplitterExists(name)) {
      AddBeamSplitterByName(name);
      continue;
    }
    CDarvoBeamSplitter beam;
    if (!beam.Attach(owner_, GetBeamSplitterByName(name))) return FALSE;
    // Select makes this wheel the one that FilterExist and GetPositionName answer for, so it must
    // succeed before either is asked. If it fails, the splitter is blanked instead of being
    // compared with another wheel's filters.
    if (!wheels.Select(name)) {
      beam.SetFilterSet("");
      beam.SetFilter("");
      continue;
    }
    // A splitter bound to a different wheel takes this one together with the filter now in the
    // light path. Its old filter name belonged to the other wheel, so it is neither looked up nor
    // reported.
    if (!kqv::SameText(beam.GetFilterSet(), name)) {
      beam.SetFilterSet(name);
      beam.SetFilter(wheels.GetPositionName());
      continue;
    }
    const CString filter = beam.GetFilter();
    if (wheels.FilterExist(filter)) continue;
    // Splitter 20 falls back to "None", while the others take the filter at the wheel's current
    // position. The report names the stored filter, which was read before it was overwritten.
    if (index == 20) {
      beam.SetFilter(kqv::NothingText());
      if (!beam.GetFilter().IsEmpty())
        Append(report, "Track '%s': \tBeamSplitter: FW1 Filter '%s' not exist, use \"None\".\n", filter);
    } else {
      beam.SetFilter(wheels.GetPositionName());
      CString line;
      line.Format("Track '%s': \tBeamSplitter: %s Filter '%s' not exist, use current.\n",
                  static_cast<LPCSTR>(GetName()), static_cast<LPCSTR>(name), static_cast<LPCSTR>(filter));
      report += line;
    }
  }
  return TRUE;
}

// Works in a fixed order: drop channels whose detector is gone, give each remaining one its data
// channel, add channels for installed detectors, then set the pinholes. The pinhole passes take a
// fresh count because channels may have been added just before.
BOOL CDarvoTrack::CheckDetectionStages(CString& report) {
  CKqvKetra& hardware = Site()->GetHardware();
  CKetraPmts& pmts = hardware.Pmts();
  for (LONG index = 0; index < GetDetectionChannelCount(); ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const CString detector = channel.GetPointDetector();
    // A channel with no detector name is kept, since there is nothing to look up. Of those
    // removed, only an acquired one is reported: the loss of an unused channel does not change
    // what the user records.
    if (!IsSetName(detector) || pmts.Exist(detector)) continue;
    if (channel.GetAcquire()) Append(report, "Track '%s': \tPointDetector: %s not exist.\n", detector);
    channel.Detach();
    RemoveDetectionChannel(index);
    index = -1;
  }
  const LONG detections = GetDetectionChannelCount();
  for (LONG index = 0; index < detections; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const CString name = channel.GetName();
    CDarvoDataChannel data;
    // Detection and data channels are paired by name. After adding a missing data channel the
    // lookup is repeated, so an add that reports success but leaves nothing to bind still fails
    // the check.
    if (data.Attach(owner_, GetDataChannelByName(name))) continue;
    if (!AddDataChannel(name) || !data.Attach(owner_, GetDataChannelByName(name))) return FALSE;
  }
  for (LONG number = 1; number <= 26; ++number) {
    // Channels 23 to 26 belong to the camera and count as installed when there is one, even
    // without a detector of that number.
    const bool installed = pmts.Exist(kqv::MakePmtName(number)) || (number >= 23 && HasCamera());
    const CString name = kqv::MakeChannelName(number);
    if (installed && !DetectionChannelExists(name)) AddDetectionAndDataChannel(name);
  }
  if (IsLambdaTrack()) {
    // A lambda track also needs the eight ratio data channels 52 to 59. They have no detection
    // channel of their own, so the pairing loop above does not create them.
    for (LONG number = 52; number <= 59; ++number) {
      const CString name = kqv::MakeRatioChannelName(number);
      CDarvoDataChannel data;
      if (data.Attach(owner_, GetDataChannelByName(name))) continue;
      if (!AddDataChannel(name) || !data.Attach(owner_, GetDataChannelByName(name))) return FALSE;
    }
  }
  CKetraPinholes& pinholes = hardware.Pinholes();
  const LONG count = GetDetectionChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const CString pinhole = channel.GetPinhole();
    if (!IsSetName(pinhole) || pinholes.Exist(pinhole)) continue;
    if (channel.GetAcquire()) Append(report, "Track '%s': \tPinhole: %s not exist.\n", pinhole);
    channel.SetPinhole("");
    channel.SetPinholeDiameter(0.0);
  }
  for (LONG index = 0; index < count; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    const CString name = kqv::MakePinholeName(channel.GetChannelType());
    // Select stands last so that the hardware's selection changes only when the pinhole exists and
    // the channel does not have it yet. GetDiameter then reads the pinhole just selected.
    if (!pinholes.Exist(name) || kqv::SameText(channel.GetPinhole(), name) || !pinholes.Select(name)) continue;
    channel.SetPinhole(name);
    channel.SetPinholeDiameter(pinholes.GetDiameter());
  }
  return TRUE;
}

// A slot that already has a name is kept or blanked; only an empty slot is filled, with the first
// scan collimator the other slot does not use. With A and B installed and both slots empty, the
// first takes A, and the second passes over A and takes B.
BOOL CDarvoTrack::CheckCollimators() {
  CKetraCollimators& collimators = Site()->GetHardware().Collimators();
  auto check = [&](bool first) {
    const CString current = first ? GetCollimator1() : GetCollimator2();
    const CString other = first ? GetCollimator2() : GetCollimator1();
    // Name and value are written together, so a slot does not keep the value of a collimator it no
    // longer names.
    auto write = [&](LPCSTR name, LONG value) {
      if (first) SetCollimator1(name), SetCollimator1Value(value);
      else SetCollimator2(name), SetCollimator2Value(value);
    };
    if (IsSetName(current)) {
      if (!collimators.Exist(current)) write("", 0);
      return TRUE;
    }
    const LONG count = collimators.GetCount();
    for (LONG index = 0; index < count; ++index) {
      if (!collimators.SelectByIndex(index)) return FALSE;
      const CString name = collimators.GetName();
      if (kqv::IsScanCollimator(name) && !kqv::SameText(name, other)) {
        write(name, collimators.GetValue());
        break;
      }
    }
    return TRUE;
  };
  // The second slot is checked after the first because it compares against what the first has just
  // stored. If the first fails, the second is not tried.
  return check(true) && check(false);
}

// Each channel's first filter set is finished before the second is selected, because FilterExist
// and GetPositionName refer to the wheel selected last. A set that cannot be selected is blanked
// with its filter, while a filter missing from a selected wheel is replaced by the one in
// position.
BOOL CDarvoTrack::CheckEmissionFilters() {
  CKetraFilterSets& wheels = Site()->GetHardware().FilterSets();
  const LONG count = GetDetectionChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByIndex(index), this)) return FALSE;
    if (wheels.Select(channel.GetFilterSet1())) {
      if (!wheels.FilterExist(channel.GetFilter1())) channel.SetFilter1(wheels.GetPositionName());
    } else {
      channel.SetFilterSet1("");
      channel.SetFilter1("");
    }
    if (wheels.Select(channel.GetFilterSet2())) {
      if (!wheels.FilterExist(channel.GetFilter2())) channel.SetFilter2(wheels.GetPositionName());
    } else {
      channel.SetFilterSet2("");
      channel.SetFilter2("");
    }
    // The first range onto the spectral detector's grid (only what is off it is written).
    const double start = channel.GetZovWavelengthStart1(), end = channel.GetZovWavelengthEnd1();
    if (channel.SnapToSpectralGrid(start) != start) channel.SetZovWavelengthStart1(start);
    if (channel.SnapToSpectralGrid(end) != end) channel.SetZovWavelengthEnd1(end);
  }
  return TRUE;
}

// Moves acquisition to the channels that fit the camera's colour mode, and only if the channel of
// the other kind is acquired. With a colour camera and 23 acquired, 23 goes off and 24, 25 and 26
// come on in red, green and blue; otherwise the three go off and 23 comes on in white.
BOOL CDarvoTrack::CheckCameraChannels() {
  BOOL colour = FALSE;
  GetCameraColorMode(&colour);
  const CString mono = kqv::MakeChannelName(23), red = kqv::MakeChannelName(24);
  if (colour) {
    if (!DetectionChannelExists(mono)) return TRUE;
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(mono), this)) return FALSE;
    if (!channel.GetAcquire()) return TRUE;
    SwitchDetectionChannel(23, 0, 0, 0);
    if (DetectionChannelExists(red)) {
      SwitchDetectionChannel(24, -1, 255, 0);
      SwitchDetectionChannel(25, -1, 65280, 0);
      SwitchDetectionChannel(26, -1, 16711680, 0);
    }
  } else {
    if (!DetectionChannelExists(red)) return TRUE;
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(red), this)) return FALSE;
    if (!channel.GetAcquire()) return TRUE;
    SwitchDetectionChannel(24, 0, 0, 0);
    SwitchDetectionChannel(25, 0, 0, 0);
    SwitchDetectionChannel(26, 0, 0, 0);
    if (DetectionChannelExists(mono)) SwitchDetectionChannel(23, -1, 16777215, 0);
  }
  return TRUE;
}

// An entry with a wavelength below 1 is looked up among the lamps by name, any other among the
// laser lines by wavelength. The site is tested again here, so the method does not rely on its
// caller for that.
BOOL CDarvoTrack::CheckIlluminationChannels(CString& report) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKqvKetra& hardware = site->GetHardware();
  CKetraLaserLines& lines = hardware.LaserLines();
  const BOOL kaltor = hardware.System().IsKaltorLaserModule() != 0;
  for (LONG index = 0; index < GetIlluminationChannelCount(); ++index) {
    CDarvoIlluminationChannel channel;
    if (!channel.Attach(owner_, GetIlluminationChannelByIndex(index))) return FALSE;
    const LONG wavelength = channel.GetWavelength();
    CString line;
    if (wavelength < 1) {
      const CString name = channel.GetName();
      if (hardware.Lamps().Exist(name)) continue;
      line.Format("Track '%s': \tIlluminationChannel: %s not exist.\n", static_cast<LPCSTR>(GetName()),
                  static_cast<LPCSTR>(name));
    } else if (lines.Exists(wavelength)) {
      if (lines.IsWavelengthTunable(wavelength))
        channel.SetName(kqv::MakeTunableName(wavelength, lines.GetTunableWavelengthMinimum(wavelength),
                                             lines.GetTunableWavelengthMaximum(wavelength)));
      // A laser that is off is only reported, its entry stays. The test is left out when the
      // system reports this laser module.
      if (!kaltor && channel.GetAcquire() && !lines.IsLaserOn(wavelength))
        Append(report, "Track '%s': \tLaser for wavelength: %ld is not on.\n", wavelength);
      continue;
    } else {
      line.Format("Track '%s': \tIlluminationChannel: %ld not exist.\n", static_cast<LPCSTR>(GetName()), wavelength);
    }
    // An entry that is not acquired is removed without a word; an acquired one is reported and
    // also shown at once in a dialog.
    if (channel.GetAcquire()) {
      report += line;
      ShowInfoDialog(line);
    }
    channel.Detach();
    // Go on with the entry that moved into its place: the entries before it
    // were checked, and walking them again would report them again.
    RemoveIlluminationChannel(index);
    --index;
  }
  return AddMissingIlluminationChannels(true);
}

// Adds an entry for each laser line, and on request each lamp, that the track does not have by
// name. Existing entries are not touched, so repeated calls add no duplicates.
BOOL CDarvoTrack::AddMissingIlluminationChannels(bool lamps) {
  CKqvKetra& hardware = Site()->GetHardware();
  CKetraLaserLines& lines = hardware.LaserLines();
  // New entries on a bleach track are added with -1, automation's value for true, and on other
  // tracks with 0.
  const SHORT bleach = IsBleachTrack() ? SHORT(-1) : SHORT(0);
  const LONG count = lines.GetCount();
  for (LONG n = 1; n <= count; ++n) {
    const CString name = kqv::MakeIlluminationChannelName(lines, n);
    IDispatch* found = name.IsEmpty() ? nullptr : GetIlluminationChannelByName(name);
    // The lookup hands back a reference. Only its existence matters here, so it is released at
    // once; without that each check would leak one per line.
    if (found) found->Release();
    else if (!name.IsEmpty()) AddLaserLineIlluminationChannel(n - 1, bleach);
  }
  if (!lamps) return TRUE;
  CKetraLamps& lampSet = hardware.Lamps();
  const LONG lampCount = lampSet.GetCount();
  for (LONG index = 0; index < lampCount; ++index) {
    if (!lampSet.SelectByIndex(index)) continue;
    IDispatch* found = GetIlluminationChannelByName(lampSet.GetName());
    if (found) found->Release();
    else AddLampIlluminationChannel(index, bleach);
  }
  return TRUE;
}

BOOL CDarvoTrack::UpdateIlluminationChannels() {
  if (IsRatioTrack()) return TRUE;
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraLaserLines& lines = site->GetHardware().LaserLines();
  for (LONG index = 0; index < GetIlluminationChannelCount(); ++index) {
    CDarvoIlluminationChannel channel;
    if (!channel.Attach(owner_, GetIlluminationChannelByIndex(index))) return FALSE;
    const LONG wavelength = channel.GetWavelength();
    if (wavelength >= 1 && lines.Exists(wavelength)) {
      if (lines.IsWavelengthTunable(wavelength))
        channel.SetName(kqv::MakeTunableName(wavelength, lines.GetTunableWavelengthMinimum(wavelength),
                                             lines.GetTunableWavelengthMaximum(wavelength)));
      continue;
    }
    int stored = 0, lowest = 0, highest = 0;
    bool matched = false;
    // The name of a tunable line carries its range: "800 (700-900)" is read as 800, 700 and 900.
    // All three numbers must be read for the entry to be compared with the installed lines.
    if (std::sscanf(channel.GetName(), "%d (%d-%d)", &stored, &lowest, &highest) == 3) {
      const LONG count = lines.GetCount();
      for (LONG line = 0; line < count && !matched; ++line) {
        LONG lineWavelength = 0;
        if (!lines.GetLineInfo(line, &lineWavelength, nullptr, nullptr, nullptr)) continue;
        if (!lines.IsWavelengthTunable(lineWavelength)) continue;
        if (lines.GetTunableWavelengthMinimum(wavelength) != lowest ||
            lines.GetTunableWavelengthMaximum(wavelength) != highest)
          continue;
        channel.SetName(kqv::MakeTunableName(lineWavelength, lowest, highest));
        channel.SetWavelength(lineWavelength);
        matched = true;
      }
    }
    if (matched) continue;
    channel.Detach();
    RemoveIlluminationChannel(index);
    // Starting over is harmless here, unlike in CheckIlluminationChannels, because this walk
    // writes no report lines that could come twice.
    index = -1;
  }
  return AddMissingIlluminationChannels(false);
}

// A ratio track needs data channels 50 and 51. A track that already has two data channels is
// accepted by count, whatever their names; otherwise each of the two is added if it is missing.
BOOL CDarvoTrack::EnsureRatioDataChannels() {
  if (!IsRatioTrack() || GetDataChannelCount() == 2) return TRUE;
  for (LONG number : {50L, 51L}) {
    const CString name = kqv::MakeRatioChannelName(number);
    if (!DataChannelExists(name) && !AddDataChannel(name)) return FALSE;
  }
  return TRUE;
}

// Goes by channel number and not by list order, so the result does not depend on the order in
// which channels were added. With two amplifiers and channels 1, 3 and 5 acquired, 1 and 3 get one
// each, and the name of 5 is emptied.
BOOL CDarvoTrack::AssignAmplifiers() {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  const LONG amplifiers = site->GetHardware().Amplifiers().GetCount();
  LONG handedOut = 0;
  for (LONG number = 1; number <= 26; ++number) {
    const CString name = kqv::MakeChannelName(number);
    if (!DetectionChannelExists(name)) continue;
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner_, GetDetectionChannelByName(name), this)) return FALSE;
    // The k-th acquired channel gets the k-th amplifier ("Amplifier1" ...).
    CString amplifier;
    // The counter advances only when an amplifier is given out: channels that are not acquired use
    // none up. They get an empty name, which also takes away one stored earlier.
    if (channel.GetAcquire() && handedOut < amplifiers) amplifier = kqv::MakeAmplifierName(9 + ++handedOut);
    if (!kqv::SameText(channel.GetAmplifier(), amplifier)) channel.SetAmplifier(amplifier);
  }
  return TRUE;
}
