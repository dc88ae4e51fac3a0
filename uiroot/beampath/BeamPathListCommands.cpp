// The beam-path group's list commands (tracks, filters, splitters, ratio
// sources, steps, colours, condenser, transmission, tube lens) and the dye
// folder, dye and channel-dye lists it builds from the dye database.
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/BeamPathHelpers.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "uiroot/framework/HeldInterface.h"

namespace frontis {

using namespace beampath;

namespace {

// Leaves out 45, whose list depends on splitterKinds_[4], and 173 and 179, which read from the
// track; callers that want those test for them separately.
bool IsFilterCommand(LONG id) { return In(id, 31, 34) || In(id, 39, 44) || id == 46 || id == 47; }

}  // namespace

// Returns the first row whose name matches without regard to case, or -1. When two rows share a
// name, the later one cannot be found by its text.
int CBeamPathGroup::FindListText(FilterList& list, const std::string& text) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (strcasecmp(list.GetAt(i).name.c_str(), text.c_str()) == 0) return i;
  return -1;
}

// The hardware's current filter of a filter or splitter command.
bool CBeamPathGroup::CurrentFilterName(LONG id, std::string& name) {
  // The name comes from one of three places: the beam splitter for 41 to 47, the current track for
  // 173 and 179, and the detection channel for the rest, where 40 reads the second filter. On
  // failure the caller's name is left untouched. Held objects are released before the result is
  // tested, so the early returns leak no reference.
  CComBSTR text;
  const LONG channel = ChannelOfCommand(id);
  if (In(id, 41, 47) || id == 45) {
    IDarvoBeamSplitter* splitter = Splitter(channel);
    const bool read = splitter && SUCCEEDED(splitter->get_Filter(&text));
    ReleaseHeld(splitter);
    if (!read) return false;
  } else if (id == 173 || id == 179) {
    if (!currentTrack_) return false;
    if (FAILED(id == 173 ? currentTrack_->get_CondensorFilter(&text) : currentTrack_->get_TubeLensPosition(&text)))
      return false;
  } else {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
    const bool read = detection && SUCCEEDED(id == 40 ? detection->get_Filter2(&text) : detection->get_Filter1(&text));
    ReleaseHeld(detection);
    if (!read) return false;
  }
  name = Narrow(text);
  return true;
}

// The size also serves as the upper bound in ExecuteListSelectionById, so an id without a list
// gives 0 and every selection on it is refused there.
LONG CBeamPathGroup::GetListSize(LONG id) {
  if (In(id, 16, 18)) return trackList_.GetCount();
  if (IsFilterCommand(id)) return FilterListOf(id)->GetCount();
  // Without a list of its own (any kind but 2) the command still shows one row, whose text and
  // colour are worked out on request.
  if (id == 45) return splitterKinds_[4] == 2 ? splitterLists_[4].GetCount() : 1;
  if (id == 98) return colorList_.GetCount();
  // Commands 100 and 102 hide the last image entry, while 101 and 103 show them all. With five
  // entries the sizes are 4 and 5, so row 4 can be chosen for the second source but not for the
  // first.
  if (id == 100 || id == 102) return imageList_.GetCount() > 0 ? imageList_.GetCount() - 1 : 0;
  if (id == 101 || id == 103) return imageList_.GetCount();
  if (id == 132) return stepList_.GetCount();
  if (id == 157) return folderList_.GetCount();
  if (id == 158) return dyeList_.GetCount();
  if (id == 159) return unknownDyeList_.GetCount();
  if (id == 173) return condenserList_.GetCount();
  if (id == 174) return transmissionList_.GetCount();
  if (id == 179) return tubeLensList_.GetCount();
  return 0;
}

// Each branch checks the index against its own list, because this can be called without going
// through GetListSize. FALSE means there is no such row or the text could not be read.
BOOL CBeamPathGroup::GetListString(LONG id, LONG index, CCommandText& text) {
  if (index < 0) return FALSE;
  if (In(id, 16, 18)) {
    if (index >= trackList_.GetCount()) return FALSE;
    const TrackEntry& entry = trackList_.GetAt(index);
    return text.Assign((id == 16 ? entry.name : id == 17 ? entry.channels : entry.laserLines).c_str());
  }
  if (IsFilterCommand(id) || id == 173 || id == 179) {
    FilterList* list = FilterListOf(id);
    if (index >= list->GetCount()) return FALSE;
    return text.Assign(list->GetAt(index).name.c_str());
  }
  if (id == 45) {
    // Kind 0 gives an empty text and kind 2 a row of the list. The other kinds read the reflector
    // turret's present filter from the microscope, so there the index plays no part and the text
    // follows the hardware.
    const LONG kind = splitterKinds_[4];
    if (kind == 0) return text.Assign("");
    if (kind == 2) {
      if (index >= splitterLists_[4].GetCount()) return FALSE;
      return text.Assign(splitterLists_[4].GetAt(index).name.c_str());
    }
    CComBSTR filter;
    if (!MicroscopeCtl() || FAILED(MicroscopeCtl()->get_ReflectorTurretFilter(&filter))) return FALSE;
    return text.Assign(Narrow(filter).c_str());
  }
  if (In(id, 100, 103)) {
    if (index >= imageList_.GetCount()) return FALSE;
    return text.Assign(imageList_.GetAt(index).text.c_str());
  }
  if (id == 132) {
    if (index >= stepList_.GetCount()) return FALSE;
    return text.Format("%.2lf", stepList_.GetAt(index));
  }
  if (id == 157 || id == 158 || id == 159) {
    // A pair keeps the folder in second and the dye in first, so the folder list shows second and
    // both dye lists show first.
    CGrowArray<DyePair>& list = id == 157 ? folderList_ : id == 158 ? dyeList_ : unknownDyeList_;
    if (index >= list.GetCount()) return FALSE;
    return text.Assign((id == 157 ? list.GetAt(index).second : list.GetAt(index).first).c_str());
  }
  if (id == 174) {
    if (index >= transmissionList_.GetCount()) return FALSE;
    // The product is a fraction and is shown as a percentage: attenuations 0.5 and 0.1 give 0.05,
    // shown as "5.000".
    return text.Format("%.3f", transmissionList_.GetAt(index).product * 100.0);
  }
  return FALSE;
}

// kNoColor is the answer for a bad index, a failed read and a command without colours, so callers
// need no separate error path.
OLE_COLOR CBeamPathGroup::GetListColor(LONG id, LONG index) {
  if (IsFilterCommand(id)) {
    FilterList* list = FilterListOf(id);
    return index >= 0 && index < list->GetCount() ? list->GetAt(index).color : kNoColor;
  }
  if (id == 45) {
    const LONG kind = splitterKinds_[4];
    if (kind == 2)
      return index >= 0 && index < splitterLists_[4].GetCount() ? splitterLists_[4].GetAt(index).color : kNoColor;
    // For these kinds the turret position is not known by index, so the current filter's name is
    // looked up among the turret's filters and the colour of the first match is taken. This
    // comparison is exact, unlike the one in FindListText. One unreadable name ends the search
    // with kNoColor.
    if (kind != 1 && kind != 3) return kNoColor;
    CComBSTR current;
    LONG count = 0;
    if (!MicroscopeCtl() || !MicroscopeInfo() || FAILED(MicroscopeCtl()->get_ReflectorTurretFilter(&current)) ||
        FAILED(MicroscopeInfo()->get_ReflectorTurretFilterCount(&count)))
      return kNoColor;
    for (LONG i = 0; i < count; ++i) {
      CComBSTR name;
      if (FAILED(MicroscopeInfo()->get_ReflectorTurretFilterName(i, &name))) return kNoColor;
      if (WideText(name) == WideText(current)) {
        OLE_COLOR color = kNoColor;
        return SUCCEEDED(MicroscopeInfo()->get_ReflectorTurretFilterColor(i, &color)) ? color : kNoColor;
      }
    }
    return kNoColor;
  }
  if (id == 98) return index >= 0 && index < colorList_.GetCount() ? colorList_.GetAt(index) : kNoColor;
  return kNoColor;
}

// Gives 1 when the stored value is exactly 1, and 0 for any other value, a bad index or another
// command.
LONG CBeamPathGroup::GetTrackAcquire(LONG id, LONG index) {
  return id == 16 && index >= 0 && index < trackList_.GetCount() && trackList_.GetAt(index).acquire == 1;
}

double CBeamPathGroup::GetTransmissionValue(LONG id, LONG index) {
  if (id != 174 || index < 0 || index >= transmissionList_.GetCount()) return 0;
  return transmissionList_.GetAt(index).product * 100.0;
}

// The fallback differs by command. Most give row 0 when the value cannot be read or matched, while
// a splitter of kind 0 and the folder and dye lists give -1 for no selection. Use GetSelectionText
// where a failed match must be told apart from row 0.
LONG CBeamPathGroup::GetSelectionIndex(LONG id) {
  // The track order doubles as the row number here, just as ExecuteListSelectionById passes the
  // row to TrackAt as an order. With no current track (-1) the first row is given.
  if (In(id, 16, 18)) return currentOrder_ < 0 ? 0 : currentOrder_;
  if (In(id, 31, 34) || id == 39 || id == 40 || id == 173 || id == 179) {
    std::string name;
    if (!CurrentFilterName(id, name)) return 0;
    const int found = FindListText(*FilterListOf(id), name);
    return found < 0 ? 0 : found;
  }
  if (In(id, 41, 44) || id == 46 || id == 47) {
    // Kind 0 is answered before the hardware is asked, so -1 here is distinct from the 0 given for
    // a filter that is not in the list.
    if (KindOf(id) == 0) return -1;
    std::string name;
    if (!CurrentFilterName(id, name)) return 0;
    const int found = FindListText(*FilterListOf(id), name);
    return found < 0 ? 0 : found;
  }
  if (id == 45) {
    if (splitterKinds_[4] != 2) return 0;
    std::string name;
    if (!CurrentFilterName(id, name)) return 0;
    const int found = FindListText(splitterLists_[4], name);
    return found < 0 ? 0 : found;
  }
  if (id == 98) {
    // currentChannel_ has two meanings. With dyeTarget_ set and a value outside 52 to 59 it is an
    // index into the ratio track's data channels; otherwise it is a channel number of the current
    // track. The colour write in ExecuteListSelectionById makes the same choice, and the two must
    // stay alike.
    IDarvoDataChannel* data = (dyeTarget_ && !In(currentChannel_, 52, 59)) ? DataByIndex(ratioTrack_, currentChannel_)
                                                                           : Data(currentTrack_, currentChannel_);
    LONG color = 0;
    const bool read = data && SUCCEEDED(data->get_ColorRef(&color));
    ReleaseHeld(data);
    if (!read) return 0;
    for (int i = 0; i < colorList_.GetCount(); ++i)
      if (colorList_.GetAt(i) == color) return i;
    return 0;
  }
  if (In(id, 100, 103)) {
    // The id encodes two things: 100 and 101 belong to the ratio track's data channel 0, 102 and
    // 103 to channel 1; the odd ids address the second source. So 103 reads source 2 of data
    // channel 1.
    IDarvoDataChannel* data = DataByIndex(ratioTrack_, id < 102 ? 0 : 1);
    if (!data) return 0;
    const bool second = id == 101 || id == 103;
    VARIANT_BOOL first = VARIANT_FALSE;
    LONG track = 0;
    CComBSTR channel;
    const bool read = SUCCEEDED(second ? data->get_RatioUseFirstImages2(&first) : data->get_RatioUseFirstImages1(&first)) &&
                      SUCCEEDED(second ? data->get_RatioTrack2(&track) : data->get_RatioTrack1(&track)) &&
                      SUCCEEDED(second ? data->get_RatioChannel2(&channel) : data->get_RatioChannel1(&channel));
    data->Release();
    if (!read) return 0;
    const std::string name = Narrow(channel);
    for (int i = 0; i < imageList_.GetCount(); ++i) {
      const ImageEntry& entry = imageList_.GetAt(i);
      // When the source uses the first images, its track and channel are ignored and the special
      // entry (order -1, channel "none") is matched. Otherwise both track and channel must agree,
      // since a channel name alone can occur on several tracks.
      if (first ? (entry.order == -1 && entry.channel == "none") : (entry.order == track && entry.channel == name))
        return i;
    }
    return 0;
  }
  if (id == 132) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, 9);
    LONG n = 0;
    double start = 0, end = 0;
    const bool read = detection && SUCCEEDED(detection->get_ZovSpectralScanChannels(&n)) &&
                      SUCCEEDED(detection->get_ZovWavelengthStart1(&start)) &&
                      SUCCEEDED(detection->get_ZovWavelengthEnd1(&end));
    ReleaseHeld(detection);
    if (!read) return 0;
    // With no channels set there is no step width to compute, and dividing by n must be avoided,
    // so the last chosen row stands in.
    if (n == 0) return selectedStep_;
    // Takes the first step that is at most 0.5 below the width in use. For a range of 500 to 600
    // in 10 channels the width is 10; with steps 5, 10 and 20, 5.5 is too small and 10.5 fits,
    // giving row 1. The first match is the nearest step above only if the list ascends.
    for (int i = 0; i < stepList_.GetCount(); ++i)
      if (stepList_.GetAt(i) + 0.5 >= (end - start) / n) return i;
    return 0;
  }
  if (id == 157) {
    // Folder and dye names are compared exactly, case included, because dyeFolder_ and dyeName_
    // are copied from these same lists.
    for (int i = 0; i < folderList_.GetCount(); ++i)
      if (folderList_.GetAt(i).second == dyeFolder_) return i;
    return -1;
  }
  if (id == 158 || id == 159) {
    CGrowArray<DyePair>& list = id == 158 ? dyeList_ : unknownDyeList_;
    for (int i = 0; i < list.GetCount(); ++i)
      if (list.GetAt(i).first == dyeName_) return i;
    return -1;
  }
  if (id == 174) {
    double a1 = 0, a2 = 0;
    if (!currentTrack_ || FAILED(currentTrack_->get_TransmissionFilter1Attenuation(&a1)) ||
        FAILED(currentTrack_->get_TransmissionFilter2Attenuation(&a2)))
      return 0;
    // The settings are matched by their product, so 0.5 with 0.1 and 0.1 with 0.5 select the same
    // row. The tolerance absorbs rounding in the multiplication.
    for (int i = 0; i < transmissionList_.GetCount(); ++i)
      if (std::fabs(transmissionList_.GetAt(i).product - a1 * a2) < 1e-6) return i;
    return 0;
  }
  return 0;
}

// Unlike GetSelectionIndex, this returns FALSE when the current value has no row, rather than
// falling back to the first one.
BOOL CBeamPathGroup::GetSelectionText(LONG id, CCommandText& text) {
  if (id == 16) {
    if (currentOrder_ < 0) return text.Assign("");
    for (int i = 0; i < trackList_.GetCount(); ++i)
      if (trackList_.GetAt(i).order == currentOrder_) return text.Assign(trackList_.GetAt(i).name.c_str());
    return FALSE;
  }
  if (IsFilterCommand(id) || id == 173 || id == 179) {
    // Set beforehand so that the text reads "invalide" when the function returns FALSE. The text
    // given on success is the hardware's spelling, which may differ in case from the list's.
    text.Assign("invalide");
    std::string name;
    if (!CurrentFilterName(id, name) || FindListText(*FilterListOf(id), name) < 0) return FALSE;
    return text.Assign(name.c_str());
  }
  if (id == 45) return GetListString(45, GetSelectionIndex(45), text);
  if (id == 132) {
    text.Assign("");
    IDarvoDetectionChannel* detection = Detection(currentTrack_, 9);
    LONG n = 0;
    double start = 0, end = 0;
    const bool read = detection && SUCCEEDED(detection->get_ZovSpectralScanChannels(&n)) &&
                      SUCCEEDED(detection->get_ZovWavelengthStart1(&start)) &&
                      SUCCEEDED(detection->get_ZovWavelengthEnd1(&end));
    ReleaseHeld(detection);
    if (!read) return FALSE;
    // Same rule as the index of command 132, so text and row agree: the computed width decides
    // when channels are set, selectedStep_ when n is 0. Change both places together.
    for (int i = 0; i < stepList_.GetCount(); ++i)
      if (n != 0 ? stepList_.GetAt(i) + 0.5 >= (end - start) / n : i == selectedStep_)
        return text.Format("%.2lf", stepList_.GetAt(i));
    return FALSE;
  }
  if (id == 174) {
    text.Assign("invalide");
    double a1 = 0, a2 = 0;
    if (!currentTrack_ || FAILED(currentTrack_->get_TransmissionFilter1Attenuation(&a1)) ||
        FAILED(currentTrack_->get_TransmissionFilter2Attenuation(&a2)))
      return FALSE;
    for (int i = 0; i < transmissionList_.GetCount(); ++i)
      if (std::fabs(transmissionList_.GetAt(i).product - a1 * a2) < 1e-6)
        return text.Format("%.3f", transmissionList_.GetAt(i).product * 100.0);
    return FALSE;
  }
  return FALSE;
}

// A filter that cannot be read or is not in the list gives kNoColor, although GetSelectionIndex
// reports row 0 for it. The colour therefore does not claim a filter that is not in place.
OLE_COLOR CBeamPathGroup::GetSelectionColor(LONG id) {
  if (In(id, 31, 34) || In(id, 39, 44) || id == 46 || id == 47) {
    std::string name;
    if (!CurrentFilterName(id, name)) return kNoColor;
    FilterList& list = *FilterListOf(id);
    const int found = FindListText(list, name);
    return found < 0 ? kNoColor : list.GetAt(found).color;
  }
  if (id == 45) return GetListColor(45, GetSelectionIndex(45));
  // The colour list itself shows its colours entry by entry; its face stays grey.
  return kNoColor;
}

BOOL CBeamPathGroup::ExecuteListSelectionById(LONG id, LONG index) {
  // The GetAt calls below rely on this check, as they do not test the index again.
  if (index < 0 || index >= GetListSize(id)) return FALSE;
  if (In(id, 16, 18)) {
    // Choosing the current track again succeeds at once and spares the rebuild and the
    // notifications.
    if (index == currentOrder_) return TRUE;
    IDarvoTrack* track = TrackAt(index);
    // A lambda track cannot be made current from the list, and one whose flag cannot be read is
    // refused as well.
    bool lambda = true;
    const bool selectable = track && TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda) && !lambda;
    ReleaseHeld(track);
    if (!selectable) return FALSE;
    SelectTrack(index);
    // The cached detection mode belonged to the previous track, so it is cleared before the
    // notifications make listeners ask again. The dye lists follow SelectTrack because they are
    // built from currentTrack_.
    detectionModeCache_ = 0;
    FireTrackCommandsChanged();
    BuildTrackDyeList();
    BuildDataChannelDyeList();
    Fire({139, 21, 22});
    return TRUE;
  }
  if (In(id, 31, 34) || id == 39 || id == 40) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, ChannelOfCommand(id));
    // The hardware takes the filter by name, not by position, so the row is translated through the
    // list the dialog shows.
    CComBSTR name(FilterListOf(id)->GetAt(index).name.c_str());
    const bool ok = detection && SUCCEEDED(id == 40 ? detection->put_Filter2(name) : detection->put_Filter1(name));
    ReleaseHeld(detection);
    return ok;
  }
  if (In(id, 41, 44) || id == 46 || id == 47 || id == 45) {
    // With another kind the single row merely displays the turret's filter and cannot be chosen.
    if (id == 45 && splitterKinds_[4] != 2) return FALSE;
    IDarvoBeamSplitter* splitter = Splitter(ChannelOfCommand(id));
    CComBSTR name(FilterListOf(id)->GetAt(index).name.c_str());
    bool ok = splitter && SUCCEEDED(splitter->put_Filter(name));
    ReleaseHeld(splitter);
    VARIANT_BOOL checked = VARIANT_FALSE;
    // These four splitters need a check by the track after the new filter is set: 42 and 44
    // through CheckBeamSplitters, 46 and 47 through CheckNDDBeamSplitters, with 1 for 42 and 46
    // and 0 for 44 and 47. A failed check makes the command return FALSE, but the filter already
    // written stays.
    if (ok && id == 42) ok = SUCCEEDED(currentTrack_->CheckBeamSplitters(1, &checked));
    if (ok && id == 44) ok = SUCCEEDED(currentTrack_->CheckBeamSplitters(0, &checked));
    if (ok && id == 46) ok = SUCCEEDED(currentTrack_->CheckNDDBeamSplitters(1, &checked));
    if (ok && id == 47) ok = SUCCEEDED(currentTrack_->CheckNDDBeamSplitters(0, &checked));
    return ok;
  }
  if (id == 98) {
    IDarvoDataChannel* data = (dyeTarget_ && !In(currentChannel_, 52, 59)) ? DataByIndex(ratioTrack_, currentChannel_)
                                                                           : Data(currentTrack_, currentChannel_);
    const LONG color = colorList_.GetAt(index);
    // Read before the colour is written, so that the comparison below uses the state from before
    // this command.
    const bool acquired = Acquired(data);
    const bool ok = data && SUCCEEDED(data->put_ColorRef(color));
    ReleaseHeld(data);
    if (!ok) return FALSE;
    // Colour 0 goes with a channel that is not acquired. When colour and state disagree, that is
    // black on an acquiring channel or a colour on an idle one, the channel's acquire command is
    // run. A mapping of 0 means the channel has no such command.
    if ((color == 0 && acquired) || (color != 0 && !acquired)) {
      const LONG command = AcquireCommandOfChannel(currentChannel_);
      if (command) ExecuteCommandById(command);
    }
    FireRange(48, 64);
    FireRange(66, 77);
    FireRange(139, 156);
    FireRange(162, 169);
    return TRUE;
  }
  if (In(id, 100, 103)) {
    IDarvoDataChannel* data = DataByIndex(ratioTrack_, id < 102 ? 0 : 1);
    if (!data) return FALSE;
    const ImageEntry entry = imageList_.GetAt(index);
    const bool source1 = id == 100 || id == 102;
    VARIANT_BOOL ok = VARIANT_FALSE;
    bool done = true;
    // Three kinds of entry are told apart. The text "none" removes the source. Order -1 with
    // channel "none" means the first images. Anything else is a real track and channel. The text
    // must be tested first, as it decides regardless of the entry's channel.
    if (strcasecmp(entry.text.c_str(), "none") == 0) {
      CComBSTR empty("");
      done = SUCCEEDED(source1 ? data->put_RatioUseFirstImages1(VARIANT_FALSE)
                               : data->put_RatioUseFirstImages2(VARIANT_FALSE)) &&
             SUCCEEDED(source1 ? data->SetRatioSource1(entry.order, empty, &ok)
                               : data->SetRatioSource2(entry.order, empty, &ok));
    } else if (entry.order == -1 && entry.channel == "none") {
      // A source that uses the first images takes over the track and channel of the other source.
      // For command 100 with source 2 on track 1, source 1 is also set to track 1 and the same
      // channel, and its flag marks the difference.
      LONG track = 0;
      CComBSTR channel;
      done = SUCCEEDED(source1 ? data->put_RatioUseFirstImages1(VARIANT_TRUE)
                               : data->put_RatioUseFirstImages2(VARIANT_TRUE)) &&
             SUCCEEDED(source1 ? data->get_RatioTrack2(&track) : data->get_RatioTrack1(&track)) &&
             SUCCEEDED(source1 ? data->get_RatioChannel2(&channel) : data->get_RatioChannel1(&channel)) &&
             SUCCEEDED(source1 ? data->SetRatioSource1(track, channel, &ok) : data->SetRatioSource2(track, channel, &ok));
    } else {
      CComBSTR channel(entry.channel.c_str());
      // Keeps the same rule from the other side: if the opposite source uses the first images, it
      // has to follow this source to its new track and channel, or the two would refer to
      // different channels.
      VARIANT_BOOL otherFirst = VARIANT_FALSE;
      done = SUCCEEDED(source1 ? data->put_RatioUseFirstImages1(VARIANT_FALSE)
                               : data->put_RatioUseFirstImages2(VARIANT_FALSE)) &&
             SUCCEEDED(source1 ? data->SetRatioSource1(entry.order, channel, &ok)
                               : data->SetRatioSource2(entry.order, channel, &ok)) &&
             SUCCEEDED(source1 ? data->get_RatioUseFirstImages2(&otherFirst)
                               : data->get_RatioUseFirstImages1(&otherFirst));
      if (done && otherFirst)
        done = SUCCEEDED(source1 ? data->SetRatioSource2(entry.order, channel, &ok)
                                 : data->SetRatioSource1(entry.order, channel, &ok));
    }
    data->Release();
    if (!done) return FALSE;
    // The ratio sources decide which data channels BuildDataChannelDyeList marks, so in mode 3
    // that list is out of date after a change of source.
    if (recordingMode_ == 3) {
      BuildDataChannelDyeList();
      Fire({140});
    }
    return TRUE;
  }
  if (id == 132) {
    // Stored before the hardware is touched, since it is the row reported while the channel count
    // is 0.
    selectedStep_ = index;
    IDarvoDetectionChannel* detection = Detection(currentTrack_, 9);
    const double w = stepList_.GetAt(index);
    double s = 0, e = 0;
    bool ok = detection && w > 0 && SUCCEEDED(detection->get_ZovWavelengthStart1(&s)) &&
              SUCCEEDED(detection->get_ZovWavelengthEnd1(&e));
    if (ok) {
      // Rounds the range to the nearest whole number of steps. From 500 to 607 with a step of 10
      // gives 11, ending at 610. If the maximum is 605, the loop drops to 10 and the end becomes
      // 600. The 0.001 keeps rounding from costing a step that just fits.
      LONG n = static_cast<LONG>((e - s) / w + 0.5);
      const double most = GetMaximum(122);
      while (n > 0 && most + 0.001 < s + n * w) --n;
      // KeepWholeSteps comes last because it reads back the range the channel accepted, which may
      // be shorter than the one written, and fits the count to it.
      ok = SUCCEEDED(detection->put_ZovSpectralScanChannels(n)) && SUCCEEDED(detection->put_ZovWavelengthEnd1(s + n * w)) &&
           KeepWholeSteps(detection, w);
    }
    ReleaseHeld(detection);
    if (!ok) return FALSE;
    Fire({134, 133, 122});
    return TRUE;
  }
  if (id == 157) {
    // Choosing a folder changes which dyes are shown; no channel's dye is written until a row of
    // 158 or 159 is chosen.
    dyeFolder_ = folderList_.GetAt(index).second;
    BuildDyeList();
    Fire({157});
    FireList({158});
    return TRUE;
  }
  if (id == 158 || id == 159) {
    dyeName_ = (id == 158 ? dyeList_ : unknownDyeList_).GetAt(index).first;
    return ExecuteListCommandById(id, index);
  }
  if (id == 173 || id == 179) {
    if (!currentTrack_) return FALSE;
    CComBSTR name(FilterListOf(id)->GetAt(index).name.c_str());
    return SUCCEEDED(id == 173 ? currentTrack_->put_CondensorFilter(name) : currentTrack_->put_TubeLensPosition(name));
  }
  if (id == 174) {
    // Both attenuations are stored in the row because the product shown does not tell how it is
    // split between the two filters.
    const TransmissionEntry entry = transmissionList_.GetAt(index);
    return currentTrack_ && SUCCEEDED(currentTrack_->put_TransmissionFilter1Attenuation(entry.t1)) &&
           SUCCEEDED(currentTrack_->put_TransmissionFilter2Attenuation(entry.t2));
  }
  return FALSE;
}

BOOL CBeamPathGroup::ExecuteListCommandById(LONG id, LONG index) {
  // Accepted without any action; the filter itself is changed through ExecuteListSelectionById.
  if (id == 45) return TRUE;
  if (id != 158 && id != 159) return FALSE;
  DyePair pair;
  if (id == 158) {
    if (index < 0 || index >= dyeList_.GetCount()) return FALSE;
    pair = dyeList_.GetAt(index);
  } else {
    // The index is not used here. Writing an empty dye and folder takes the assignment off the
    // channel, so the text "Unknown" from the list does not reach the hardware.
    pair = DyePair{};  // the unknown dye's default entry: no dye, no folder
  }
  // The pair holds dye then folder, while ApplyDye takes folder then dye, hence the swapped order.
  if (!ApplyDye(pair.second, pair.first)) return FALSE;
  // Rebuilds the list for the kind of channel just written, before the notifications cause it to
  // be read.
  if (dyeTarget_) BuildDataChannelDyeList();
  else BuildTrackDyeList();
  Fire({157});
  FireList({158, 139});
  Fire({140});
  return TRUE;
}

// Renames the current track, not a given row. A null text becomes an empty name. The list holds
// copies of the names, so it is rebuilt before the commands are announced.
BOOL CBeamPathGroup::SetTrackName(LONG id, const char* text) {
  if (id != 16 || !currentTrack_) return FALSE;
  CComBSTR name(text ? text : "");
  if (FAILED(currentTrack_->put_Name(name))) return FALSE;
  BuildTrackList();
  FireList({16, 17, 18});
  return TRUE;
}

BOOL CBeamPathGroup::SetTrackAcquire(LONG id, LONG value) {
  if (id != 16 || !currentTrack_) return FALSE;
  if (FAILED(currentTrack_->put_Acquire(value ? VARIANT_TRUE : VARIANT_FALSE))) return FALSE;
  // Runs before the rebuild and the notifications because a second acquiring track can turn a
  // single-track recording into a multi-track one.
  FollowAcquiredTracks();
  BuildTrackList();
  FireList({16, 17, 18});
  return TRUE;
}

// ---------------------------------------------------------------- dyes

bool CBeamPathGroup::DyeExists(const std::string& folder, const std::string& dye, bool& exists) {
  // The return value says whether the database could be asked, and exists carries its answer. A
  // dye that is not there is therefore no error, which the two channel-dye lists rely on.
  exists = false;
  if (!dyeDatabase_) return false;
  CComBSTR f(folder.c_str()), d(dye.c_str());
  VARIANT_BOOL found = VARIANT_FALSE;
  if (FAILED(dyeDatabase_->DyeExists(f, d, &found))) return false;
  exists = found != VARIANT_FALSE;
  return true;
}

// Writes folder and dye to the data or detection channel that dyeTarget_ selects. The choice is
// recorded in the database once both writes have succeeded, so a refused dye is not recorded.
bool CBeamPathGroup::ApplyDye(const std::string& folder, const std::string& dye) {
  if (!dyeDatabase_) return false;
  CComBSTR f(folder.c_str()), d(dye.c_str());
  bool ok = false;
  if (dyeTarget_) {
    IDarvoDataChannel* data = Data(currentTrack_, currentChannel_);
    ok = data && SUCCEEDED(data->put_DyeFolderName(f)) && SUCCEEDED(data->put_DyeName(d));
    ReleaseHeld(data);
  } else {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, currentChannel_);
    ok = detection && SUCCEEDED(detection->put_DyeFolderName(f)) && SUCCEEDED(detection->put_DyeName(d));
    ReleaseHeld(detection);
  }
  return ok && SUCCEEDED(dyeDatabase_->RecordChoice(f, d));
}

bool CBeamPathGroup::BuildDyeFolderList() {
  folderList_.SetSize(0);
  // "Favorite" is a fixed first row and stays in the list even when the database is absent and the
  // function returns false. BuildDyeList compares against this exact text.
  if (!folderList_.Add({std::string(), "Favorite"})) return false;
  LONG count = 0;
  if (!dyeDatabase_ || FAILED(dyeDatabase_->GetFolderCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR folder;
    if (FAILED(dyeDatabase_->GetFolderName(i, &folder)) || !folderList_.Add({std::string(), Narrow(folder)}))
      return false;
  }
  return true;
}

bool CBeamPathGroup::BuildDyeList() {
  dyeList_.SetSize(0);
  if (!dyeDatabase_) return false;
  LONG count = 0;
  // Favourites come from several folders, so each row keeps its own folder; ApplyDye then writes
  // the real folder, not "Favorite". In an ordinary folder all rows share dyeFolder_.
  if (dyeFolder_ == "Favorite") {
    if (FAILED(dyeDatabase_->GetFavoriteCount(&count))) return false;
    for (LONG i = 0; i < count; ++i) {
      CComBSTR folder, dye;
      if (FAILED(dyeDatabase_->GetFavorite(i, &folder, &dye)) || !dyeList_.Add({Narrow(dye), Narrow(folder)}))
        return false;
    }
    return true;
  }
  CComBSTR folder(dyeFolder_.c_str());
  if (FAILED(dyeDatabase_->GetDyeCount(folder, &count))) return false;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR dye;
    LONG unused = 0;
    if (FAILED(dyeDatabase_->GetDyeName(folder, i, &dye, &unused)) || !dyeList_.Add({Narrow(dye), dyeFolder_}))
      return false;
  }
  return true;
}

// A single fixed row that needs no database. Its empty folder matches the empty pair that
// ExecuteListCommandById applies.
bool CBeamPathGroup::BuildUnknownDyeList() {
  unknownDyeList_.SetSize(0);
  return unknownDyeList_.Add({"Unknown", std::string()}) != 0;
}

// Lists a channel when both its detection and data channel acquire and the database knows its dye.
// An unknown dye is skipped, but a failed read ends the build with false and leaves the rows added
// so far.
bool CBeamPathGroup::BuildTrackDyeList() {
  trackDyes_.SetSize(0);
  if (!currentTrack_) return false;
  for (LONG channel = 1; channel <= 8; ++channel) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
    IDarvoDataChannel* data = detection ? Data(currentTrack_, channel) : nullptr;
    bool ok = true;
    if (Acquired(detection) && Acquired(data)) {
      CComBSTR dye, folder;
      bool exists = false;
      ok = SUCCEEDED(detection->get_DyeName(&dye)) && SUCCEEDED(detection->get_DyeFolderName(&folder)) &&
           DyeExists(Narrow(folder), Narrow(dye), exists);
      if (ok && exists) ok = trackDyes_.Add({channel, Narrow(folder), Narrow(dye)}) != 0;
    }
    ReleaseHeld(data);
    ReleaseHeld(detection);
    if (!ok) return false;
  }
  return true;
}

bool CBeamPathGroup::BuildDataChannelDyeList() {
  dataChannelDyes_.SetSize(0);
  if (!currentTrack_) return false;
  // Index i stands for row i of the image list and also for data channel 52 + i. This pairing
  // holds as long as the first eight image rows follow the order of channels 52 to 59.
  bool marked[8] = {};
  // No count is asked for: the loop ends at the first index without a data channel, and does not
  // start without a ratio track.
  for (LONG k = 0; ratioTrack_; ++k) {
    IDarvoDataChannel* ratio = DataByIndex(ratioTrack_, k);
    if (!ratio) break;
    if (Acquired(ratio)) {
      CComBSTR sources[2];
      ratio->get_RatioChannel1(&sources[0]);
      ratio->get_RatioChannel2(&sources[1]);
      for (const CComBSTR& source : sources) {
        const std::string name = Narrow(source);
        for (int i = 0; i < imageList_.GetCount() && i < 8; ++i)
          if (imageList_.GetAt(i).channel == name) {
            marked[i] = true;
            break;
          }
      }
    }
    ratio->Release();
  }
  for (LONG channel = 52; channel <= 59; ++channel) {
    IDarvoDataChannel* data = Data(currentTrack_, channel);
    bool ok = true;
    // A channel that is not acquired is still listed when a ratio uses it as a source. A source
    // found in image row 2 marks channel 54, whose dye then appears even with its own acquire off.
    if (data && (Acquired(data) || marked[channel - 52])) {
      CComBSTR dye, folder;
      bool exists = false;
      ok = SUCCEEDED(data->get_DyeName(&dye)) && SUCCEEDED(data->get_DyeFolderName(&folder)) &&
           DyeExists(Narrow(folder), Narrow(dye), exists);
      if (ok && exists) ok = dataChannelDyes_.Add({channel, Narrow(folder), Narrow(dye)}) != 0;
    }
    ReleaseHeld(data);
    if (!ok) return false;
  }
  return true;
}

}  // namespace frontis
