// CDarvoTrack: the detection modes read from the acquired channels and the
// beam splitters, their setters under the recording's hardware lock, the
// lambda modes and the beam-splitter rules.
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/TrackUpdates.h"
#include "automation/hardware/KqvKetra.h"

namespace {

CString NddText() { return KqvLoadString(IDS_NDD, "NDD"); }
CString MirrorText() { return KqvLoadString(IDS_MIRROR, "Mirror"); }
CString SplitterName(LONG index) { return kqv::MakeBeamSplitterName(index); }
// Compares case-sensitively and only over the length of the prefix, so a filter name may go on
// after it.
bool BeginsWith(const CString& text, const CString& prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The recording's hardware lock for one scope: taken at construction, the
// previous state given back on every way out.
class CHardwareLock {
 public:
  // LockHardware returns the state it replaces. Keeping that state lets locks nest: an inner scope
  // gives back TRUE and leaves the outer lock in force.
  explicit CHardwareLock(CDarvoRecording& recording) : recording_(recording) {
    previous_ = recording_.LockHardware(TRUE);
  }
  ~CHardwareLock() {
    // A destructor must not let an exception out, as that would end the program, all the more
    // while another one is unwinding. The MFC exception is therefore dropped here and its object
    // freed.
    try {
      recording_.LockHardware(previous_);
    } catch (CException* e) {
      e->Delete();
    }
  }

 private:
  // Held by reference, so the recording must outlive the lock.
  CDarvoRecording& recording_;
  BOOL previous_ = FALSE;
};

}  // namespace

// A channel the track does not have counts as not acquired, so the mode tests need no separate
// check for existence.
BOOL CDarvoTrack::ChannelAcquired(LONG channel) {
  CDarvoDetectionChannel detection;
  if (!detection.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(channel)), this)) return FALSE;
  return detection.GetAcquire() != 0;
}

// A negative last stands for a single channel, which is how the calls with one argument work. The
// range includes both ends.
BOOL CDarvoTrack::AnyChannelAcquired(LONG first, LONG last) {
  if (last < 0) last = first;
  for (LONG channel = first; channel <= last; ++channel)
    if (ChannelAcquired(channel)) return TRUE;
  return FALSE;
}

void CDarvoTrack::SwitchOffIfAcquired(LONG channel) {
  if (ChannelAcquired(channel)) SwitchDetectionChannel(channel, 0, 0, 0);
}

// ---- mode tests ----------------------------------------------------------------

BOOL CDarvoTrack::IsDetectionModeNdd() {
  if (AnyChannelAcquired(1, 8) || AnyChannelAcquired(9) || AnyChannelAcquired(10, 17) || AnyChannelAcquired(23, 26))
    return FALSE;
  if (AnyChannelAcquired(20, 22)) return TRUE;
  if (!AnyChannelAcquired(19)) return FALSE;
  CDarvoBeamSplitter nt2;
  return nt2.Attach(owner_, GetBeamSplitterByName(SplitterName(19))) && !kqv::SameText(nt2.GetFilter(), kqv::NothingText());
}

// Asks first that one of channels 1 to 3 exists, then that the channels of the other modes are
// off, and last that splitters 11 and 13 are out of the path. A splitter the track does not have
// counts as out of the path.
BOOL CDarvoTrack::IsDetectionModeZov() {
  LONG first = 0;
  for (LONG channel = 1; channel <= 4 && !first; ++channel)
    if (DetectionChannelExists(kqv::MakeChannelName(channel))) first = channel;
  if (!first || first >= 4) return FALSE;
  if (AnyChannelAcquired(19, 22) || AnyChannelAcquired(10, 13) || AnyChannelAcquired(18) ||
      AnyChannelAcquired(5, 8) || AnyChannelAcquired(9) || AnyChannelAcquired(23, 26))
    return FALSE;
  CDarvoBeamSplitter nt1;
  if (nt1.Attach(owner_, GetBeamSplitterByName(SplitterName(11))) && !kqv::SameText(nt1.GetFilter(), kqv::NothingText())) return FALSE;
  CDarvoBeamSplitter nt3;
  return !nt3.Attach(owner_, GetBeamSplitterByName(SplitterName(13))) || kqv::SameText(nt3.GetFilter(), kqv::NothingText());
}

// The modes do not exclude one another. Channel 1 acquired with splitters 11 and 13 at "None"
// satisfies this test and the Zov test, and channel 19 alone can satisfy this one and the NDD
// test. Code that needs one answer must choose the order in which it asks.
BOOL CDarvoTrack::IsDetectionModeAdvanced() {
  if (AnyChannelAcquired(20, 22) || AnyChannelAcquired(23, 26) || AnyChannelAcquired(9)) return FALSE;
  return AnyChannelAcquired(1, 8) || AnyChannelAcquired(10, 19);
}

// Valid are the monochrome channel alone or all three colours together. Red and green without
// blue, or monochrome with any colour, is no camera mode.
BOOL CDarvoTrack::IsDetectionModeCamera() {
  if (AnyChannelAcquired(1, 8) || AnyChannelAcquired(9) || AnyChannelAcquired(10, 19) || AnyChannelAcquired(20, 22))
    return FALSE;
  const BOOL mono = ChannelAcquired(23);
  const BOOL red = ChannelAcquired(24), green = ChannelAcquired(25), blue = ChannelAcquired(26);
  if (mono) return !red && !green && !blue;
  return red && green && blue;
}

// Channel 9 belongs to every mode and is answered without a test; 19 is shared by two modes.
// Numbers outside 1 to 26 are refused.
BOOL CDarvoTrack::IsChannelInDetectionMode(LONG channel) {
  if (channel < 1 || channel > 26) return FALSE;
  if (channel == 9) return TRUE;
  if (channel <= 18) return IsDetectionModeAdvanced();
  if (channel == 19) return IsDetectionModeAdvanced() || IsDetectionModeNdd();
  if (channel <= 22) return IsDetectionModeNdd();
  if (!IsDetectionModeCamera()) return FALSE;
  // The monochrome camera with none of its colours, a colour with the monochrome one off.
  if (channel == 23) return !AnyChannelAcquired(24, 26);
  return !ChannelAcquired(23);
}

// ---- mode channels and setters -------------------------------------------------

BOOL CDarvoTrack::ApplyDetectionModeChannels(LONG mode) {
  auto off = [&](LONG first, LONG last) {
    for (LONG channel = first; channel <= last; ++channel) SwitchOffIfAcquired(channel);
  };
  // Binding a temporary object tests whether the channel can be reached; the object is gone again
  // before the channel is switched.
  auto bindable = [&](LONG channel) {
    CDarvoDetectionChannel detection;
    return detection.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(channel)), this) != FALSE;
  };
  switch (mode) {
    case 3:
      off(10, 13), off(1, 8), off(9, 9), off(23, 26);
      // With 19 still acquired nothing more is switched on. With 19 to 22 all off, the first
      // existing channel of 20 to 22 is taken.
      if (AnyChannelAcquired(19, 22)) return TRUE;
      for (LONG channel = 20; channel <= 22; ++channel)
        if (DetectionChannelExists(kqv::MakeChannelName(channel))) {
          SwitchDetectionChannel(channel, -1, 0, 0);
          return TRUE;
        }
      return FALSE;
    case 2:
      off(20, 22);
      if (BeamSplitterExists(SplitterName(19))) off(19, 19);
      off(9, 9), off(23, 26);
      if (AnyChannelAcquired(10, 13) || AnyChannelAcquired(1, 8)) return TRUE;
      // Channels 10 to 13 are preferred, and channel 1 is the fallback when none of them can be
      // bound.
      for (LONG channel = 10; channel <= 13; ++channel)
        if (bindable(channel)) {
          SwitchDetectionChannel(channel, -1, 0, 0);
          return TRUE;
        }
      if (bindable(1)) {
        SwitchDetectionChannel(1, -1, 0, 0);
        return TRUE;
      }
      return FALSE;
    case 1:
      off(10, 13), off(18, 18), off(20, 22);
      if (BeamSplitterExists(SplitterName(19))) off(19, 19);
      off(5, 8), off(9, 9), off(23, 26);
      if (AnyChannelAcquired(1, 4)) return TRUE;
      if (!bindable(1)) return FALSE;
      SwitchDetectionChannel(1, -1, 0, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// Does nothing when the track lacks the splitter, and the caller is not told.
void CDarvoTrack::SetFilterLinked(LPCSTR splitter, LPCSTR filter) {
  CDarvoBeamSplitter beam;
  if (beam.Attach(owner_, GetBeamSplitterByName(splitter))) beam.ApplyFilter(filter);
}

template <class Act>
BOOL CDarvoTrack::UnderHardwareLock(Act&& act) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CHardwareLock lock(site->GetCurrentRecording());
  return act(*site);
}

// FW1 to "None", then NDD_NT2 to "None" with the NDD filters after it (the
// advanced and spectral modes); nt also sets NT1 and NT3 to "None".
BOOL CDarvoTrack::SetModeFilterSets(bool nt) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraFilterSets& wheels = site->GetHardware().FilterSets();
  const CString nothing = kqv::NothingText();
  if (wheels.Exist(SplitterName(20)) && BeamSplitterExists(SplitterName(20))) SetFilterLinked(SplitterName(20), nothing);
  if (wheels.Exist(SplitterName(19))) {
    CDarvoBeamSplitter nt2;
    if (!nt2.Attach(owner_, GetBeamSplitterByName(SplitterName(19)))) return FALSE;
    // FilterExist answers for the selected wheel, hence the Select before it. A wheel without a
    // "None" position is left as it is. The NDD filters are matched only after the new filter is
    // applied, because CheckNddBeamSplitters reads it back from the splitter.
    if (wheels.Select(SplitterName(19)) && wheels.FilterExist(nothing)) {
      nt2.ApplyFilter(nothing);
      CheckNddBeamSplitters(FALSE);
    }
  }
  if (!nt) return TRUE;
  for (LONG index : {11L, 13L}) {
    if (!wheels.Exist(SplitterName(index))) continue;
    CDarvoBeamSplitter beam;
    if (!beam.Attach(owner_, GetBeamSplitterByName(SplitterName(index)))) return FALSE;
    if (wheels.Select(SplitterName(index)) && wheels.FilterExist(nothing)) beam.ApplyFilter(nothing);
  }
  return TRUE;
}

// The channels of a non-camera mode under the hardware lock, then the mode's
// own step; the event follows a done switch.
template <class Then>
BOOL CDarvoTrack::SwitchDetectionMode(SHORT mode, Then&& then) {
  const BOOL done = UnderHardwareLock([&](CDarvoSite& site) {
    double seconds = 0.0;
    // The time is fetched before the channels change. Afterwards a track coming from the camera
    // mode would itself count as a non-camera track, and its own camera time could be found and
    // kept.
    GetModeSampleObservationTime(FALSE, &seconds);
    SetSampleObservationTime(seconds);
    ApplyDetectionModeChannels(mode);
    return then(site);
  });
  // Thrown after the lock is given back, so a handler does not run under it. A setter that finds
  // its mode already in force returns earlier and throws no event.
  if (done) ThrowOwnPropertyEvent("DetectionMode", 1, mode);
  return done;
}

BOOL CDarvoTrack::SetDetectionModeNdd() {
  if (IsDetectionModeNdd()) return TRUE;
  return SwitchDetectionMode(3, [&](CDarvoSite& site) -> BOOL {
    // Without channels 20 and 21 the wheel needs no change, and the switch still counts as done.
    if (!DetectionChannelExists(kqv::MakeChannelName(20)) && !DetectionChannelExists(kqv::MakeChannelName(21)))
      return TRUE;
    CKetraFilterSets& wheels = site.GetHardware().FilterSets();
    if (wheels.Exist(SplitterName(20))) {
      CDarvoBeamSplitter fw1;
      if (!fw1.Attach(owner_, GetBeamSplitterByName(SplitterName(20)))) return FALSE;
      // A filter that already begins with the NDD text is kept, so a choice among several such
      // filters survives. Otherwise the first one in the wheel's list is applied; if there is
      // none, the filter stays.
      if (!BeginsWith(fw1.GetFilter(), NddText()) && wheels.Select(SplitterName(20))) {
        const LONG count = wheels.GetFilterCount();
        for (LONG i = 0; i < count; ++i) {
          const CString filter = wheels.GetFilterName(i);
          if (BeginsWith(filter, NddText())) {
            fw1.ApplyFilter(filter);
            break;
          }
        }
      }
    }
    return TRUE;
  });
}

BOOL CDarvoTrack::SetDetectionModeAdvanced() {
  if (IsDetectionModeAdvanced()) return TRUE;
  return SwitchDetectionMode(2, [&](CDarvoSite&) { return SetModeFilterSets(false); });
}

BOOL CDarvoTrack::SetDetectionModeZov() {
  if (IsDetectionModeZov()) return TRUE;
  return SwitchDetectionMode(1, [&](CDarvoSite&) { return SetModeFilterSets(true); });
}

// Has no early return for a track already in camera mode: the steps run again and the event is
// thrown again. A failure on the way throws no event, and what was switched before it stays
// switched.
BOOL CDarvoTrack::SetDetectionModeCamera() {
  const BOOL done = UnderHardwareLock([&](CDarvoSite& site) {
    double seconds = 0.0;
    GetModeSampleObservationTime(TRUE, &seconds);
    SetSampleObservationTime(seconds);
    for (LONG channel = 1; channel <= 22; ++channel) SwitchOffIfAcquired(channel);
    // The camera sees the lamp's light: no laser line lights its picture.
    for (LONG index = 0; index < GetIlluminationChannelCount(); ++index) {
      CDarvoIlluminationChannel line;
      if (!line.Attach(owner_, GetIlluminationChannelByIndex(index))) return FALSE;
      // Lamps have a wavelength below 1 and are left alone here.
      if (line.GetWavelength() >= 1 && line.GetAcquire()) line.SetAcquire(0);
    }
    BOOL colour = FALSE;
    // Decides which channels are needed. It fails when the answer cannot be found, for instance
    // when no acquired red channel tells and this track has neither the monochrome channel nor all
    // three colours.
    if (!GetCameraColorMode(&colour)) return FALSE;
    auto bind = [&](LONG channel, CDarvoDetectionChannel& detection) {
      return detection.Attach(owner_, GetDetectionChannelByName(kqv::MakeChannelName(channel)), this) != FALSE;
    };
    if (colour) {
      if (DetectionChannelExists(kqv::MakeChannelName(23))) {
        CDarvoDetectionChannel mono;
        if (!bind(23, mono)) return FALSE;
        SwitchDetectionChannel(23, 0, 0, 0);
      }
      // Red, green, blue in turn: a missing one ends the switch, those before it stay on.
      const struct {
        // The colour values have red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue,
        // the same as 255 and 16711680 in CheckCameraChannels.
        LONG channel, colour;
      } parts[] = {{24, 0x0000FF}, {25, 0x00FF00}, {26, 0xFF0000}};
      for (const auto& p : parts) {
        CDarvoDetectionChannel part;
        if (!bind(p.channel, part)) return FALSE;
        SwitchDetectionChannel(p.channel, -1, p.colour, 0);
      }
    } else {
      for (LONG channel : {24L, 25L, 26L}) {
        // A missing colour channel is no obstacle here because it only has to be off. The
        // monochrome channel below must be there.
        if (!DetectionChannelExists(kqv::MakeChannelName(channel))) continue;
        CDarvoDetectionChannel part;
        if (!bind(channel, part)) return FALSE;
        SwitchDetectionChannel(channel, 0, 0, 0);
      }
      CDarvoDetectionChannel mono;
      if (!bind(23, mono)) return FALSE;
      SwitchDetectionChannel(23, -1, 0xFFFFFF, 0);
    }
    CKetraFilterSets& wheels = site.GetHardware().FilterSets();
    for (LONG index : {21L, 19L}) {
      if (!wheels.Exist(SplitterName(index))) continue;
      CDarvoBeamSplitter beam;
      if (!beam.Attach(owner_, GetBeamSplitterByName(SplitterName(index)))) return FALSE;
      if (!wheels.Select(SplitterName(index))) continue;
      // By position order: the last filter named a mirror stays.
      const LONG count = wheels.GetFilterCount();
      // Starts at the smallest LONG so that negative positions are found too. Each pass takes the
      // lowest position above the last: filters at positions 3, 1 and 2 are visited as 1, 2, 3,
      // and if those at 1 and 3 are both mirrors, the one at 3 stays.
      LONG lastPosition = LONG(0x80000000);
      for (LONG pass = 0; pass < count; ++pass) {
        LONG next = -1;
        for (LONG i = 0; i < count; ++i) {
          const LONG p = wheels.GetFilterPosition(i);
          if (p > lastPosition && (next < 0 || p < wheels.GetFilterPosition(next))) next = i;
        }
        // Filters sharing a position are visited once, as the next one must lie strictly higher,
        // so the positions can run out before the passes do.
        if (next < 0) break;
        lastPosition = wheels.GetFilterPosition(next);
        const CString filter = wheels.GetFilterName(next);
        if (std::strstr(filter, MirrorText())) beam.SetFilter(filter);
      }
    }
    return TRUE;
  });
  if (done) ThrowOwnPropertyEvent("DetectionMode", 1, SHORT(6));
  return done;
}

// The default is written first, so the caller has a usable time whatever the result: 0.01 s for
// the camera, 4.48 microseconds otherwise. The first track of the recording on the same side,
// camera or not, replaces it with its own.
BOOL CDarvoTrack::GetModeSampleObservationTime(BOOL camera, double* seconds) {
  *seconds = camera ? 0.01 : 4.48e-6;
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack other;
    if (!other.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    // Both sides are reduced to true or false first, since two BOOL values can both mean true and
    // still differ as numbers.
    if ((other.IsDetectionModeCamera() != FALSE) == (camera != FALSE)) {
      *seconds = other.GetSampleObservationTime();
      return TRUE;
    }
  }
  return TRUE;
}

// The result says whether the mode could be told, the parameter what it is. An acquired red
// channel anywhere in the recording gives colour, even if this track has no camera channel.
// Otherwise this track's monochrome channel gives FALSE, and a full set of colours without it
// gives TRUE.
BOOL CDarvoTrack::GetCameraColorMode(BOOL* colour) {
  *colour = FALSE;
  const BOOL hasMono = DetectionChannelExists(kqv::MakeChannelName(23));
  const BOOL hasColour = DetectionChannelExists(kqv::MakeChannelName(24)) &&
                         DetectionChannelExists(kqv::MakeChannelName(25)) &&
                         DetectionChannelExists(kqv::MakeChannelName(26));
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const CString red = kqv::MakeChannelName(24), mono = kqv::MakeChannelName(23);
  // The first acquired camera channel of the recording tells: red the colour
  // camera; the monochrome one leaves the answer to this track's channels.
  const LONG count = recording.GetTrackCount();
  bool told = false;
  for (LONG index = 0; index < count && !told; ++index) {
    CDarvoTrack other;
    if (!other.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    const LONG channels = other.GetDetectionChannelCount();
    for (LONG c = 0; c < channels && !told; ++c) {
      CDarvoDetectionChannel channel;
      if (!channel.Attach(owner_, other.GetDetectionChannelByIndex(c), &other) || !channel.GetAcquire()) continue;
      const CString name = channel.GetName();
      if (kqv::SameText(name, red)) {
        *colour = TRUE;
        return TRUE;
      }
      // Ends both loops, so a red channel acquired in a later track no longer counts. Green and
      // blue tell nothing by themselves.
      told = kqv::SameText(name, mono);
    }
  }
  if (hasMono) return TRUE;
  if (hasColour) {
    *colour = TRUE;
    return TRUE;
  }
  return FALSE;
}

// ---- lambda modes ----------------------------------------------------------------

BOOL CDarvoTrack::SetLambdaDetectionModeStack() {
  const CString name = kqv::MakeChannelName(9);
  CDarvoDetectionChannel spectral;
  CDarvoDataChannel data;
  if (!m_bConnected || !spectral.Attach(owner_, GetDetectionChannelByName(name), this) || !spectral.GetAcquire() ||
      !data.Attach(owner_, GetDataChannelByName(name)))
    return FALSE;
  data.SetAcquire(-1);
  kqv::UpdateAfterTrackRemoval(owner_);
  return TRUE;
}

BOOL CDarvoTrack::SetLambdaDetectionModeUnmixing() {
  const CString name = kqv::MakeChannelName(9);
  CDarvoDetectionChannel spectral;
  CDarvoDataChannel data;
  if (!m_bConnected || !spectral.Attach(owner_, GetDetectionChannelByName(name), this) || !spectral.GetAcquire() ||
      !data.Attach(owner_, GetDataChannelByName(name)))
    return FALSE;
  data.SetAcquire(0);
  return TRUE;
}

// Not the opposite of IsLambdaDetectionModeUnmixing: both are FALSE when channel 9 is missing or
// not acquired, or when the track is not connected.
BOOL CDarvoTrack::IsLambdaDetectionModeStack() {
  const CString name = kqv::MakeChannelName(9);
  CDarvoDetectionChannel spectral;
  CDarvoDataChannel data;
  return m_bConnected && spectral.Attach(owner_, GetDetectionChannelByName(name), this) && spectral.GetAcquire() &&
         data.Attach(owner_, GetDataChannelByName(name)) && data.GetAcquire();
}

BOOL CDarvoTrack::IsLambdaDetectionModeUnmixing() {
  const CString name = kqv::MakeChannelName(9);
  CDarvoDetectionChannel spectral;
  CDarvoDataChannel data;
  return m_bConnected && spectral.Attach(owner_, GetDetectionChannelByName(name), this) && spectral.GetAcquire() &&
         data.Attach(owner_, GetDataChannelByName(name)) && !data.GetAcquire();
}

// ---- beam-splitter rules ------------------------------------------------------------

BOOL CDarvoTrack::CheckBeamSplitters(BOOL nt1Changed) {
  CDarvoSite* site = Site();
  if (IsRatioTrack() || (site && site->GetNoAutoBeamSplitter())) return TRUE;
  if (!site) return FALSE;
  CKetraFilterSets& wheels = site->GetHardware().FilterSets();
  CDarvoBeamSplitter nt1, nt3;
  if (!wheels.Exist(SplitterName(11)) || !wheels.Exist(SplitterName(13)) ||
      !nt1.Attach(owner_, GetBeamSplitterByName(SplitterName(11))) ||
      !nt3.Attach(owner_, GetBeamSplitterByName(SplitterName(13))))
    return FALSE;
  const CString nothing = kqv::NothingText(), plate = "Plate";
  const CString first = nt1.GetFilter(), third = nt3.GetFilter();
  if (kqv::SameText(first, MirrorText())) return TRUE;
  if (nt1Changed) {
    // When 11 leads: a real filter there with "None" on 13 puts "Plate" on 13, and "None" on 11
    // puts "None" on 13. Two real filters stay as they are.
    if (!kqv::SameText(first, nothing) && kqv::SameText(third, nothing)) nt3.ApplyFilter(plate);
    else if (kqv::SameText(first, nothing)) nt3.ApplyFilter(nothing);
  } else {
    // When 13 leads: "None" there clears 11 too, and a filter other than "Plate" moves 11 from
    // "None" to "Plate". "Plate" on 13 leaves 11 unchanged.
    if (kqv::SameText(third, nothing)) nt1.ApplyFilter(nothing);
    else if (!kqv::SameText(third, plate) && kqv::SameText(first, nothing)) nt1.ApplyFilter(plate);
  }
  return TRUE;
}

// Finds the wheel position of the splitter's filter and gives each channel of the pair the filter
// at the same position of its own wheel. If the splitter's filter is at position 2, channels 20
// and 21 each get the filter at position 2 of their wheels, whatever its name.
BOOL CDarvoTrack::CheckNddBeamSplitters(BOOL firstPair) {
  if (IsRatioTrack()) return TRUE;
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  const CString splitter = SplitterName(firstPair ? 21 : 19);
  const LONG channels[2] = {firstPair ? 20 : 19, firstPair ? 21 : 22};
  CKetraFilterSets& wheels = site->GetHardware().FilterSets();
  CDarvoBeamSplitter beam;
  if (!beam.Attach(owner_, GetBeamSplitterByName(splitter)) || !wheels.Select(splitter)) return FALSE;
  const CString current = beam.GetFilter();
  const LONG filters = wheels.GetFilterCount();
  LONG index = -1;
  for (LONG i = 0; i < filters && index < 0; ++i)
    if (kqv::SameText(wheels.GetFilterName(i), current)) index = i;
  if (index < 0) return FALSE;
  // Read before the channel loop, which selects other wheels; after that the index would refer to
  // the wrong one.
  const LONG position = wheels.GetFilterPosition(index);
  if (position == -1) return FALSE;
  for (LONG channel : channels) {
    const CString name = kqv::MakeChannelName(channel);
    if (!DetectionChannelExists(name)) continue;
    CDarvoDetectionChannel detection;
    if (!detection.Attach(owner_, GetDetectionChannelByName(name), this)) return FALSE;
    const CString set = kqv::MakeFilterSetName(channel);
    // The channel must already be bound to the filter set of its own number. If it is not, the
    // method stops, and a filter written for the first channel of the pair stays. A wheel with no
    // filter at that position leaves the channel's filter unchanged.
    if (!kqv::SameText(detection.GetFilterSet1(), set) || !wheels.Select(set)) return FALSE;
    const LONG count = wheels.GetFilterCount();
    for (LONG i = 0; i < count; ++i)
      if (wheels.GetFilterPosition(i) == position) {
        detection.SetFilter1(wheels.GetFilterName(i));
        break;
      }
  }
  return TRUE;
}

// Clears splitters 20, 11 and 13 like SetModeFilterSets(true), but leaves splitter 19 and the NDD
// filters alone. It takes no hardware lock itself.
BOOL CDarvoTrack::ResetBeamSplittersForLambda() {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraFilterSets& wheels = site->GetHardware().FilterSets();
  const CString nothing = kqv::NothingText();
  if (wheels.Exist(SplitterName(20)) && BeamSplitterExists(SplitterName(20))) SetFilterLinked(SplitterName(20), nothing);
  for (LONG index : {11L, 13L}) {
    if (!wheels.Exist(SplitterName(index))) continue;
    CDarvoBeamSplitter beam;
    if (!beam.Attach(owner_, GetBeamSplitterByName(SplitterName(index)))) return FALSE;
    if (wheels.Select(SplitterName(index)) && wheels.FilterExist(nothing)) beam.ApplyFilter(nothing);
  }
  return TRUE;
}
