// The beam-path group's cached lists: tracks, ratio-source images, filter
// wheels and beam splitters, condenser and tube lens, transmission
// products, lamps, channel colours and spectral steps.
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/BeamPathHelpers.h"

#include <cstdio>

#include "interfaces/automation/IKetraLamps.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/root/FrontisResource.h"

namespace frontis {

using namespace beampath;

namespace {

// Joins items with ", " and writes no separator before the first one, so "a" followed by "b" gives
// "a, b".
void Append(std::string& text, const std::string& item) {
  if (!text.empty()) text += ", ";
  text += item;
}

}  // namespace

// Returns 1 on success and 0 at the first failed read. Entries added before a failure stay in the
// list, so after a 0 the list may be incomplete. Bleach, ratio and lambda tracks are read but get
// no entry.
int CBeamPathGroup::BuildTrackList() {
  // This test stands before SetSize, so in the other recording modes the call reports success and
  // leaves the entries of the last build in place.
  if (recordingMode_ != 0 && recordingMode_ != 1) return 1;
  trackList_.SetSize(0);
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return 0;
  for (LONG order = 0; order < count; ++order) {
    // The reference from TrackAt is released at the foot of the loop, so the code in between
    // reports errors through ok instead of returning early.
    IDarvoTrack* track = TrackAt(order);
    if (!track) return 0;
    bool bleach = false, ratio = false, lambda = false, acquire = false;
    CComBSTR name;
    LONG mode = -1;
    VARIANT_BOOL modeRead = VARIANT_FALSE;
    bool ok = TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
              TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
              TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda) && SUCCEEDED(track->get_Name(&name)) &&
              TrackFlag(track, &IDarvoTrack::get_Acquire, acquire) &&
              SUCCEEDED(track->GetDetectionMode(&mode, &modeRead));
    // -1 stands for a mode that was not delivered. It differs from 6, so such a track lists its
    // lines by wavelength.
    if (ok && !modeRead) mode = -1;
    if (ok && !bleach && !ratio && !lambda) {
      TrackEntry entry;
      entry.name = Narrow(name);
      entry.acquire = acquire ? 1 : 0;
      entry.order = order;
      LONG channels = 0;
      ok = SUCCEEDED(track->DetectionChannelCount(&channels));
      for (LONG i = 0; ok && i < channels; ++i) {
        SHORT found = 0;
        IDarvoDetectionChannel* detection = nullptr;
        ok = SUCCEEDED(track->DetectionChannelObjectByIndex(i, &found, &detection)) && found && detection;
        // A name is listed when the detection channel and the data channel of the same name are
        // both acquired. An acquired detection channel without such a data channel fails the whole
        // build.
        if (ok && Acquired(detection)) {
          CComBSTR channelName;
          IDarvoDataChannel* data = nullptr;
          SHORT dataFound = 0;
          ok = SUCCEEDED(detection->get_Name(&channelName)) &&
               SUCCEEDED(track->DataChannelObjectByName(channelName, &dataFound, &data)) && dataFound && data;
          if (ok && Acquired(data)) Append(entry.channels, Narrow(channelName));
          ReleaseHeld(data);
        }
        ReleaseHeld(detection);
      }
      LONG lines = 0;
      ok = ok && SUCCEEDED(track->IlluminationChannelCount(&lines));
      for (LONG i = 0; ok && i < lines; ++i) {
        SHORT found = 0;
        IDarvoIlluminationChannel* line = nullptr;
        ok = SUCCEEDED(track->IlluminationObjectByIndex(i, &found, &line)) && found && line;
        if (ok && Acquired(line)) {
          LONG wavelength = 0;
          ok = SUCCEEDED(line->get_WaveLength(&wavelength));
          if (ok && wavelength > 0 && mode != 6) {
            Append(entry.laserLines, std::to_string(wavelength));
          } else if (ok && wavelength == 0 && mode == 6) {
            CComBSTR lineName;
            ok = SUCCEEDED(line->get_Name(&lineName));
            if (ok) Append(entry.laserLines, Narrow(lineName));
          }
        }
        ReleaseHeld(line);
      }
      // The entry is added after both loops, so a track with a failed read is not stored half
      // filled.
      if (ok) ok = trackList_.Add(entry) != 0;
    }
    track->Release();
    if (!ok) return 0;
  }
  return 1;
}

// Each row holds a display text, a track order and a channel name. Mode 2 yields an empty list and
// success, mode 3 takes data channels from the acquired tracks, and the remaining modes take
// detection channels from the normal tracks.
int CBeamPathGroup::BuildImageList() {
  imageList_.SetSize(0);
  if (recordingMode_ == 2) return 1;
  if (!Rec()) return 0;
  if (recordingMode_ == 3) {
    LONG count = 0;
    if (FAILED(Rec()->TrackCount(&count))) return 0;
    for (LONG order = 0; order < count; ++order) {
      IDarvoTrack* track = TrackAt(order);
      if (!track) return 0;
      bool ok = true;
      if (Acquired(track)) {
        // A missing data channel is skipped, while an unreadable name ends the build with 0. The
        // name serves as display text too, without a track suffix.
        for (LONG channel = 52; ok && channel <= 59; ++channel) {
          IDarvoDataChannel* data = Data(track, channel);
          if (!data) continue;
          CComBSTR name;
          ok = SUCCEEDED(data->get_Name(&name)) && imageList_.Add({Narrow(name), order, Narrow(name)});
          data->Release();
        }
      }
      track->Release();
      if (!ok) return 0;
    }
    return 1;
  }
  // TrackAt is asked for orders 0 up to the normal count, so this relies on the normal tracks
  // holding the lowest order numbers.
  LONG count = 0;
  if (FAILED(Rec()->GetNormalTrackCount(&count))) return 0;
  for (LONG order = 0; order < count; ++order) {
    IDarvoTrack* track = TrackAt(order);
    if (!track) return 0;
    bool bleach = false, ratio = false, acquire = false;
    LONG mode = -1;
    VARIANT_BOOL modeRead = VARIANT_FALSE;
    bool ok = TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
              TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
              TrackFlag(track, &IDarvoTrack::get_Acquire, acquire) &&
              SUCCEEDED(track->GetDetectionMode(&mode, &modeRead));
    if (ok && !modeRead) mode = -1;
    if (ok && !bleach && !ratio && acquire) {
      // The range 0 to -1 is empty, so a track whose mode is not 6, 2 or 3, or was not delivered,
      // adds no image.
      LONG first = 0, last = -1;
      if (mode == 6) first = 23, last = 26;
      else if (mode == 2) first = 1, last = 19;
      else if (mode == 3) first = 19, last = 22;
      for (LONG channel = first; ok && channel <= last; ++channel) {
        IDarvoDetectionChannel* detection = Detection(track, channel);
        if (!detection) continue;
        // In mode 6 a channel must be acquired to be listed; in modes 2 and 3 it is enough that it
        // exists on the acquired track.
        if (mode != 6 || Acquired(detection)) {
          CComBSTR name;
          ok = SUCCEEDED(detection->get_Name(&name));
          if (ok) {
            char text[256];
            // The suffix counts tracks from 1: channel "Ch2" on order 0 becomes "Ch2-T1". snprintf
            // cuts an overlong text to the buffer, while the third field keeps the full name.
            std::snprintf(text, sizeof(text), "%s-T%d", Narrow(name).c_str(), static_cast<int>(order + 1));
            ok = imageList_.Add({text, order, Narrow(name)}) != 0;
          }
        }
        detection->Release();
      }
    }
    track->Release();
    if (!ok) return 0;
  }
  // The closing row has order -1 and so belongs to no track. Its name is the IDS_NONE text, or
  // "none" when that resource cannot be loaded.
  CCommandText none;
  if (!none.LoadString(IDS_NONE)) none.Assign("none");
  return imageList_.Add({"1st Images", -1, static_cast<const char*>(none)}) ? 1 : 0;
}

// A blank name means that no wheel is fitted: the list ends up empty, the call succeeds and kind
// keeps its old value. Pass null for kind when it is not needed. If a read in the loop fails, the
// filters read so far remain in the list.
int CBeamPathGroup::FillFilterWheel(BSTR name, FilterList& list, LONG* kind) {
  list.SetSize(0);
  if (Blank(name)) return 1;
  if (!filterSets_) return 0;
  CComVariant which(name);
  VARIANT_BOOL selected = VARIANT_FALSE;
  // The calls below take no set name and refer to the set selected here. The other builders use
  // the same filterSets_ object, so each lookup has to select its own set first.
  if (FAILED(filterSets_->Select(which, &selected)) || !selected) return 0;
  LONG wheelKind = 0, count = 0;
  if (FAILED(filterSets_->get_FilterSetKind(&wheelKind))) return 0;
  if (kind) *kind = wheelKind;
  if (FAILED(filterSets_->FilterSetFilterCount(&count))) return 0;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR filter;
    LONG wavelength = 0;
    if (FAILED(filterSets_->FilterName(i, &filter)) || FAILED(filterSets_->FilterWaveLengthFromName(filter, &wavelength)))
      return 0;
    // A wavelength of 0 is not turned into a colour; the filter gets kNoColor instead.
    const OLE_COLOR color = wavelength == 0 ? kNoColor : ColorOfWavelength(wavelength);
    if (!list.Add({Narrow(filter), color})) return 0;
  }
  return 1;
}

// The splitter is held just long enough to read its set name. kind is written once that set has
// been selected and its kind read, so it is unchanged for a blank name.
int CBeamPathGroup::BuildSplitterFilterList(LONG channel, FilterList& list, LONG& kind) {
  list.SetSize(0);
  IDarvoBeamSplitter* splitter = Splitter(channel);
  if (!splitter) return 0;
  CComBSTR set;
  const bool read = SUCCEEDED(splitter->get_FilterSet(&set));
  splitter->Release();
  return read ? FillFilterWheel(set, list, &kind) : 0;
}

// Takes the same path as the splitter lists, but the set name comes from the first filter set of a
// detection channel on the current track.
int CBeamPathGroup::BuildEmissionFilterList(LONG channel, FilterList& list, LONG& kind) {
  list.SetSize(0);
  IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
  if (!detection) return 0;
  CComBSTR set;
  const bool read = SUCCEEDED(detection->get_FilterSet1(&set));
  detection->Release();
  return read ? FillFilterWheel(set, list, &kind) : 0;
}

// Serves a channel with two wheels, one list for each filter set. Both lists are cleared before
// the first read, and a blank second set counts as success with second left empty.
int CBeamPathGroup::BuildMonitorFilterLists(LONG channel, FilterList& first, FilterList& second) {
  first.SetSize(0);
  second.SetSize(0);
  IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
  if (!detection) return 0;
  CComBSTR set1, set2;
  const bool read = SUCCEEDED(detection->get_FilterSet1(&set1)) && SUCCEEDED(detection->get_FilterSet2(&set2));
  detection->Release();
  if (!read || !FillFilterWheel(set1, first, nullptr)) return 0;
  if (Blank(set2)) return 1;
  CComVariant which(set2);
  VARIANT_BOOL selected = VARIANT_FALSE;
  LONG kind = 0;
  if (FAILED(filterSets_->Select(which, &selected)) || !selected || FAILED(filterSets_->get_FilterSetKind(&kind)))
    return 0;
  // The second wheel is listed for set kinds 2 and 3 alone. Another kind fails the call, although
  // first is already filled by then.
  if (kind != 2 && kind != 3) return 0;
  return FillFilterWheel(set2, second, nullptr);
}

// The slots follow the command ids that FilterListOf and KindOf use: splitter slot k is command 41
// + k, emission slots 0 to 3 are commands 31 to 34 and slots 4 to 7 are commands 35 to 38. Change
// the three methods together. The results of the single builders are ignored: an absent part
// leaves its cleared list empty and the call still returns 1.
int CBeamPathGroup::BuildFilterLists() {
  static const LONG kSplitters[7] = {41, 42, 43, 44, 45, 46, 47};
  for (int k = 0; k < 7; ++k)
    BuildSplitterFilterList(ChannelOfCommand(kSplitters[k]), splitterLists_[k], splitterKinds_[k]);
  for (int k = 0; k < 4; ++k) BuildEmissionFilterList(ChannelOfCommand(31 + k), emissionLists_[k], emissionKinds_[k]);
  // Channel 18 has two wheels, and its two lists serve commands 39 and 40.
  BuildMonitorFilterLists(18, monitorLists_[0], monitorLists_[1]);
  for (int k = 0; k < 4; ++k)
    BuildEmissionFilterList(ChannelOfCommand(35 + k), emissionLists_[4 + k], emissionKinds_[4 + k]);
  return 1;
}

// Returns a pointer into the group's own members, which the caller must not free, or null for an
// id without a list. Command 36 leads to emissionLists_[5] and command 47 to splitterLists_[6].
CBeamPathGroup::FilterList* CBeamPathGroup::FilterListOf(LONG id) {
  if (id >= 31 && id <= 38) return &emissionLists_[id - 31];
  if (id == 39 || id == 40) return &monitorLists_[id - 39];
  if (id >= 41 && id <= 47) return &splitterLists_[id - 41];
  if (id == 173) return &condenserList_;
  if (id == 179) return &tubeLensList_;
  return nullptr;
}

// 0 is also the answer for commands that have a list but no kind here, namely 39, 40, 173 and 179.
LONG CBeamPathGroup::KindOf(LONG id) {
  if (id >= 31 && id <= 38) return emissionKinds_[id - 31];
  if (id >= 41 && id <= 47) return splitterKinds_[id - 41];
  return 0;
}

// A missing current track is a failure, while a blank revolver name is a success with an empty
// list; in both cases condenserKind_ keeps its value. Entries carry kNoColor because no filter
// wavelength is read.
int CBeamPathGroup::BuildCondenserFilterList() {
  condenserList_.SetSize(0);
  CComBSTR name;
  if (!currentTrack_ || FAILED(currentTrack_->get_CondensorRevolver(&name))) return 0;
  if (Blank(name)) return 1;
  CComVariant which(name);
  VARIANT_BOOL selected = VARIANT_FALSE;
  LONG count = 0;
  // The order of the tests matters: the set must be selected before its kind and filter count are
  // read.
  if (!filterSets_ || FAILED(filterSets_->Select(which, &selected)) || !selected ||
      FAILED(filterSets_->get_FilterSetKind(&condenserKind_)) || FAILED(filterSets_->FilterSetFilterCount(&count)))
    return 0;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR filter;
    if (FAILED(filterSets_->FilterName(i, &filter)) || !condenserList_.Add({Narrow(filter), kNoColor})) return 0;
  }
  return 1;
}

// Repeats the condenser steps for the tube lens revolver, with its own list and tubeLensKind_. A
// change to one of the two builders usually belongs in the other as well.
int CBeamPathGroup::BuildTubeLensList() {
  tubeLensList_.SetSize(0);
  CComBSTR name;
  if (!currentTrack_ || FAILED(currentTrack_->get_TubeLensRevolver(&name))) return 0;
  if (Blank(name)) return 1;
  CComVariant which(name);
  VARIANT_BOOL selected = VARIANT_FALSE;
  LONG count = 0;
  if (!filterSets_ || FAILED(filterSets_->Select(which, &selected)) || !selected ||
      FAILED(filterSets_->get_FilterSetKind(&tubeLensKind_)) || FAILED(filterSets_->FilterSetFilterCount(&count)))
    return 0;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR filter;
    if (FAILED(filterSets_->FilterName(i, &filter)) || !tubeLensList_.Add({Narrow(filter), kNoColor})) return 0;
  }
  return 1;
}

void CBeamPathGroup::OfferTransmission(double t1, double t2) {
  const double product = t1 * t2;
  for (int i = 0; i < transmissionList_.GetCount(); ++i) {
    const double at = transmissionList_.GetAt(i).product;
    if (at == product) return;
    if (at > product) {
      transmissionList_.InsertAt(i, {t1, t2, product});
      return;
    }
  }
  transmissionList_.Add({t1, t2, product});
}

// Wheels with 2 and 3 filters offer 6 pairs, of which OfferTransmission keeps the distinct
// products. With neither wheel named the list is empty and the call succeeds.
int CBeamPathGroup::BuildTransmissionList() {
  transmissionList_.SetSize(0);
  CComBSTR wheel1, wheel2;
  if (!currentTrack_ || FAILED(currentTrack_->get_TransmissionFilter1(&wheel1)) ||
      FAILED(currentTrack_->get_TransmissionFilter2(&wheel2)))
    return 0;
  const bool has1 = !Blank(wheel1), has2 = !Blank(wheel2);
  if (!has1 && !has2) return 1;
  if (!filterSets_) return 0;
  auto count = [&](BSTR wheel, LONG& n) {
    CComVariant which(wheel);
    VARIANT_BOOL selected = VARIANT_FALSE;
    return SUCCEEDED(filterSets_->Select(which, &selected)) && selected &&
           SUCCEEDED(filterSets_->FilterSetFilterCount(&n));
  };
  // Selects the wheel anew on each call, because the pair loop alternates between two wheels on
  // the one filterSets_ object.
  auto transmission = [&](BSTR wheel, LONG i, double& t) {
    CComVariant which(wheel);
    VARIANT_BOOL selected = VARIANT_FALSE;
    return SUCCEEDED(filterSets_->Select(which, &selected)) && selected &&
           SUCCEEDED(filterSets_->FilterTransmission(i, &t));
  };
  LONG n1 = 0, n2 = 0;
  if ((has1 && !count(wheel1, n1)) || (has2 && !count(wheel2, n2))) return 0;
  if (has1 && has2) {
    for (LONG i = 0; i < n1; ++i)
      for (LONG j = 0; j < n2; ++j) {
        double t1 = 0, t2 = 0;
        if (!transmission(wheel1, i, t1) || !transmission(wheel2, j, t2)) return 0;
        OfferTransmission(t1, t2);
      }
  } else {
    BSTR wheel = has1 ? wheel1 : wheel2;
    for (LONG i = 0; i < (has1 ? n1 : n2); ++i) {
      double t = 0;
      if (!transmission(wheel, i, t)) return 0;
      // The absent wheel counts as 1.0, so the product is the transmission of the wheel that is
      // present. The order of the pair matters later: t1 is written to filter 1 and t2 to filter
      // 2.
      if (has1) OfferTransmission(t, 1.0);
      else OfferTransmission(1.0, t);
    }
  }
  return 1;
}

// The lamps are the illumination lines of wavelength 0 on the current track. A lamps object that
// is missing or not selected is a failure, while a ratio track gives an empty list and success.
int CBeamPathGroup::BuildLampList() {
  lampList_.SetSize(0);
  IDispatch* object = nullptr;
  if (!Hardware() || FAILED(Hardware()->KetraLamps(&object)) || !object) return 0;
  CComPtr<IKetraLamps> lamps;
  // The outcome of the query is judged by the null test on lamps below. CComPtr holds its own
  // reference, so object can be released at once.
  object->QueryInterface(IID_IKetraLamps, reinterpret_cast<void**>(&lamps));
  object->Release();
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (!lamps || FAILED(lamps->IsSelected(&selected)) || !selected) return 0;
  bool ratio = false;
  if (!TrackFlag(currentTrack_, &IDarvoTrack::get_IsRatioTrack, ratio)) return 0;
  if (ratio) return 1;
  LONG count = 0;
  if (FAILED(currentTrack_->IlluminationChannelCount(&count))) return 0;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    IDarvoIlluminationChannel* line = nullptr;
    if (FAILED(currentTrack_->IlluminationObjectByIndex(i, &found, &line)) || !found || !line) {
      ReleaseHeld(line);
      return 0;
    }
    LONG wavelength = 0;
    CComBSTR name;
    bool ok = SUCCEEDED(line->get_WaveLength(&wavelength)) && SUCCEEDED(line->get_Name(&name));
    line->Release();
    if (ok && wavelength == 0) {
      // The line name selects the lamp, and IsReflectedLight then answers for it. The stored i is
      // the index among all lines of the track, not among the lamps.
      CComVariant which(name);
      VARIANT_BOOL reflected = VARIANT_FALSE;
      VARIANT_BOOL lampSelected = VARIANT_FALSE;
      ok = SUCCEEDED(lamps->Select(which, &lampSelected)) && lampSelected &&
           SUCCEEDED(lamps->IsReflectedLight(&reflected)) &&
           lampList_.Add({Narrow(name), reflected ? 1 : 0, i});
    }
    if (!ok) return 0;
  }
  return 1;
}

// Colours are copied in order, so after a successful build an index in colorList_ is the same
// index in channelColors_.
int CBeamPathGroup::BuildChannelColorList() {
  colorList_.SetSize(0);
  LONG count = 0;
  if (!channelColors_ || FAILED(channelColors_->Count(&count))) return 0;
  for (LONG i = 0; i < count; ++i) {
    LONG color = 0;
    if (FAILED(channelColors_->get_Value(i, &color)) || !colorList_.Add(color)) return 0;
  }
  return 1;
}

// Offers the first four multiples of the detector bandwidth: a bandwidth of 10 gives 10, 20, 30
// and 40. If the detector data for channel 9 cannot be had, the list stays empty and the call
// still succeeds. selectedStep_ returns to 0 because an old index need not fit the new list.
int CBeamPathGroup::BuildSpectralStepList() {
  stepList_.SetSize(0);
  selectedStep_ = 0;
  LONG channels = 0;
  double bandwidth = 0;
  if (!Detector(9, channels, bandwidth)) return 1;
  for (int k = 1; k <= 4; ++k) stepList_.Add(bandwidth * k);
  return 1;
}

}  // namespace frontis
