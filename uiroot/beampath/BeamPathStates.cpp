// The beam-path group's visible, enabled and checked answers and the
// mapping of command ids to channel numbers.
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/BeamPathHelpers.h"

#include "interfaces/automation/IKetraCameras.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

using namespace beampath;

// Several families of commands address the same channels, each with its own id range: 57, 84, 105,
// 114, 123 and 141 all give channel 1, and 70, 149 and 162 all give channel 52. A result of 0
// means that the id belongs to no channel.
LONG CBeamPathGroup::ChannelOfCommand(LONG id) {
  if (In(id, 57, 64)) return id - 56;
  if (In(id, 84, 91)) return id - 83;
  if (In(id, 105, 112)) return id - 104;
  if (In(id, 114, 121)) return id - 113;
  if (In(id, 123, 130)) return id - 122;
  if (In(id, 141, 148)) return id - 140;
  // Command 135 needs a channel because GetMinimum and GetMaximum pass the result on to Detector.
  if (id == 135 || id == 136) return 1;
  if (id == 65 || id == 113 || id == 122 || In(id, 131, 133) || id == 137 || id == 138) return 9;
  if (In(id, 31, 34)) return id - 21;
  if (In(id, 41, 44)) return id - 31;
  if (In(id, 48, 51)) return id - 38;
  if (In(id, 78, 81)) return id - 68;
  // These ids share no common offset: 35 and 47 both lead to channel 19, while 36 and 45 both lead
  // to channel 20.
  switch (id) {
    case 39: case 40: case 52: case 82: return 18;
    case 35: case 47: case 53: case 83: return 19;
    case 36: case 45: case 54: case 92: return 20;
    case 37: case 46: case 55: case 93: return 21;
    case 38: case 56: case 94: return 22;
    case 66: return 23;
    case 67: return 24;
    default: break;
  }
  if (In(id, 70, 77)) return id - 18;
  if (In(id, 149, 156)) return id - 97;
  if (In(id, 162, 169)) return id - 110;
  return 0;
}

// Inverse of ChannelOfCommand for the acquire commands: channel 3 gives 86, and
// ChannelOfCommand(86) gives 3 again. Keep the offsets of the two in step. Channels without such a
// command, for instance 9, 23 and 24, give 0.
LONG CBeamPathGroup::AcquireCommandOfChannel(LONG channel) {
  if (In(channel, 1, 8)) return channel + 83;
  if (In(channel, 10, 13)) return channel + 68;
  if (channel == 18) return 82;
  if (channel == 19) return 83;
  if (In(channel, 20, 22)) return channel + 72;
  if (In(channel, 52, 59)) return channel + 110;
  return 0;
}

// True when at least one of the first two data channels of the ratio track is acquired. The second
// is fetched only if the first is off, and a missing first channel gives false without a look at
// the second.
bool CBeamPathGroup::IsRatioEnabled() {
  if (!ratioTrack_) return false;
  IDarvoDataChannel* first = DataByIndex(ratioTrack_, 0);
  if (!first) return false;
  bool enabled = Acquired(first);
  first->Release();
  if (!enabled) {
    IDarvoDataChannel* second = DataByIndex(ratioTrack_, 1);
    enabled = Acquired(second);
    ReleaseHeld(second);
  }
  return enabled;
}

// The answer comes from the recording mode, cached flags and lists, hardware queries or the
// presence of a channel. A failed read hides the command, and so does an id without a rule.
int CBeamPathGroup::IsCommandVisible(LONG id) {
  const LONG channel = ChannelOfCommand(id);
  switch (id) {
    case 5: return recordingMode_ == 1;
    case 6: return recordingMode_ == 0 || recordingMode_ == 1 || recordingMode_ == 3;
    case 7: return recordingMode_ == 2 || recordingMode_ == 3;
    case 8: case 160: return SpectralDetectorExists();
    case 10: return ratioEnabled_ && recordingMode_ != 2;
    case 15: return recordingMode_ >= 1 && recordingMode_ <= 3;
    case 23: return recordingMode_ == 0 || recordingMode_ == 1;
    case 24: case 25: case 26: {
      // Starting from true means that the commands show up only after a successful call that
      // answers false.
      VARIANT_BOOL kaltor = VARIANT_TRUE;
      return currentTrack_ && Info() && SUCCEEDED(Info()->IsKaltorLaserModule(&kaltor)) && !kaltor;
    }
    case 133: return 1;
    // These four depend on the cached emission lists, so their answer is as current as the last
    // BuildFilterLists.
    case 35: case 36: case 37: case 38:
      return currentTrack_ && FilterListOf(id) && FilterListOf(id)->GetCount() > 0;
    // 66 and 67 need an acquired channel, unlike 48 to 65 further down, where it is enough that
    // the channel exists.
    case 66: case 67: {
      IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
      const bool visible = Acquired(detection);
      ReleaseHeld(detection);
      return visible;
    }
    case 68: case 69: case 95: case 96: return ratioEnabled_ != 0;
    case 97: {
      VARIANT_BOOL fibre = VARIANT_FALSE;
      return currentTrack_ && Info() && SUCCEEDED(Info()->IsFiberOut(&fibre)) && fibre;
    }
    // The part is named by the track and must also exist in the hardware: 170 is looked up among
    // the shutters, 171 and 172 among the servos.
    case 170: case 171: case 172: {
      if (!currentTrack_) return 0;
      CComBSTR name;
      const HRESULT hr = id == 170 ? currentTrack_->get_CondensorFrontlens(&name)
                         : id == 171 ? currentTrack_->get_FieldStop(&name)
                                     : currentTrack_->get_CondensorAperture(&name);
      if (FAILED(hr)) return 0;
      VARIANT_BOOL exists = VARIANT_FALSE;
      if (id == 170) return shutters_ && SUCCEEDED(shutters_->Exist(name, &exists)) && exists;
      return servos_ && SUCCEEDED(servos_->Exist(name, &exists)) && exists;
    }
    // 175 and 177 ask for one lamp channel, 176 and 178 for the other, so the power command and
    // the on/off command of a lamp appear together.
    case 175: case 176: case 177: case 178: {
      IDarvoIlluminationChannel* lamp = LampChannel(id == 175 || id == 177);
      const bool visible = lamp != nullptr;
      ReleaseHeld(lamp);
      return visible;
    }
    default: break;
  }
  if (In(id, 48, 65) || In(id, 78, 94) || In(id, 141, 148)) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
    const bool visible = detection != nullptr;
    ReleaseHeld(detection);
    return visible;
  }
  if (In(id, 70, 77) || In(id, 149, 156) || In(id, 162, 169)) {
    IDarvoDataChannel* data = Data(currentTrack_, channel);
    bool visible = data != nullptr;
    // Commands 162 to 169 also need a readable colour other than 0; a data channel with colour 0
    // stays hidden here.
    if (visible && In(id, 162, 169)) {
      LONG color = 0;
      visible = SUCCEEDED(data->get_ColorRef(&color)) && color != 0;
    }
    ReleaseHeld(data);
    return visible;
  }
  return 0;
}

// Answers from the cached lists, so the matching Build method has to run first. Commands 35 to 38
// give 0 here because IsCommandVisible tests their lists.
int CBeamPathGroup::IsListCommandVisible(LONG id) {
  if (In(id, 31, 34) || In(id, 39, 47)) {
    FilterList* list = FilterListOf(id);
    return list && list->GetCount() > 0;
  }
  if (id == 173) return condenserList_.GetCount() > 0;
  if (id == 174) return transmissionList_.GetCount() > 0;
  if (id == 179) return tubeLensList_.GetCount() > 0;
  return 0;
}

// Works in two stages: the switch tests the condition of the single command, then a running scan
// disables a whole group of commands. An id without a case passes the first stage.
int CBeamPathGroup::IsCommandEnabled(LONG id) {
  bool condition = true;
  const bool modeFree = recordingMode_ != 2 && recordingMode_ != 3;
  switch (id) {
    case 0: condition = modeFree; break;
    case 9: condition = recordingMode_ != 2; break;
    case 1: condition = modeFree && !PointScan(); break;
    case 2: case 3: {
      // Needs a spectral detector, an existing lambda track and no point scan. The track is
      // fetched just to learn that it exists and is released at once.
      condition = false;
      if (SpectralDetectorExists() && Rec()) {
        SHORT found = 0;
        IDarvoTrack* lambda = nullptr;
        condition = SUCCEEDED(Rec()->TrackObjectLambda(&found, &lambda)) && found && lambda;
        ReleaseHeld(lambda);
        condition = condition && !PointScan();
      }
      break;
    }
    case 19: {
      LONG count = 0, most = 0;
      // Enabled while there is room for one more normal track: with a maximum of 4, counts from 0
      // to 3 pass.
      condition = NormalTrackCount(count) && Constants() && SUCCEEDED(Constants()->get_MaxNormalTracks(&most)) &&
                  count < most;
      break;
    }
    case 20: {
      LONG count = 0;
      condition = NormalTrackCount(count) && count >= 2;
      break;
    }
    case 21: condition = currentOrder_ > 0; break;
    case 22: {
      LONG count = 0;
      // Orders count from 0. With three normal tracks, 22 is off at order 2, just as 21 is off at
      // order 0.
      condition = NormalTrackCount(count) && currentOrder_ < count - 1;
      break;
    }
    case 24: case 25: case 26: {
      LONG type = 0;
      // The value of type plays no part; being able to read it is enough.
      condition = currentTrack_ && SUCCEEDED(currentTrack_->get_MultiplexType(&type));
      break;
    }
    case 27: {
      LONG count = 0;
      VARIANT_BOOL ok = VARIANT_FALSE;
      condition = modeFree && Info() && SUCCEEDED(Info()->NumberOfZOVPmtsInSystem(&count, &ok)) && ok && count > 0;
      break;
    }
    case 29: {
      LONG count = 0;
      VARIANT_BOOL ok = VARIANT_FALSE;
      condition = modeFree && Info() && SUCCEEDED(Info()->NumberOfNDDPmtsInSystem(&count, &ok)) && ok;
      // When the count is 0, channel 19 together with its beam splitter still enables the command.
      // A failed count query does not reach this fallback.
      if (condition && count <= 0) {
        IDarvoDetectionChannel* detection = Detection(currentTrack_, 19);
        IDarvoBeamSplitter* splitter = detection ? Splitter(19) : nullptr;
        condition = detection && splitter;
        ReleaseHeld(splitter);
        ReleaseHeld(detection);
      }
      break;
    }
    case 30: {
      condition = modeFree && IsFrameOrStackScan();
      if (condition) {
        IDispatch* object = nullptr;
        condition = Hardware() && SUCCEEDED(Hardware()->KetraCameras(&object)) && object;
        if (condition) {
          CComPtr<IKetraCameras> cameras;
          LONG count = 0;
          condition = SUCCEEDED(object->QueryInterface(IID_IKetraCameras, reinterpret_cast<void**>(&cameras))) &&
                      SUCCEEDED(cameras->Count(&count)) && count != 0;
        }
        ReleaseHeld(object);
      }
      break;
    }
    default: break;
  }
  if (!condition) return 0;
  if (In(id, 0, 4) || id == 15 || In(id, 19, 30)) {
    // scanning starts as true and the state must be read successfully, so an unknown state
    // disables these commands just as a running scan does.
    bool scanning = true;
    return IsScanning(scanning) && !scanning;
  }
  return 1;
}

// One mode can check several commands: recordingMode_ 1 checks 1, 4 and 6.
int CBeamPathGroup::IsCommandChecked(LONG id) {
  if (In(id, 0, 3)) return recordingMode_ == id;
  if (id == 4 || id == 6) return recordingMode_ == 0 || recordingMode_ == 1;
  if (id == 7) return recordingMode_ == 2 || recordingMode_ == 3;
  if (id == 9) return ratioEnabled_ != 0;
  // A confocalCount_ of 3 checks command 13; a count outside 1 to 4 checks none of the four.
  if (In(id, 11, 14)) return id == confocalCount_ + 10;
  if (In(id, 24, 26)) {
    LONG type = -1;
    if (!currentTrack_ || FAILED(currentTrack_->get_MultiplexType(&type))) return 0;
    // Type 0 checks 24. Type 1 is shared by 25 and 26, which the fast-track switch tells apart; if
    // the switch cannot be read, neither is checked.
    if (id == 24) return type == 0;
    bool fast = false;
    if (type != 1 || !ReadFastTrackSwitch(fast)) return 0;
    return id == 25 ? !fast : fast;
  }
  if (In(id, 27, 30)) {
    LONG mode = 0;
    if (!DetectionMode(mode)) return 0;
    // The mode numbers have a gap, so the id goes through a table: command 29 stands for mode 3
    // and command 30 for mode 6.
    static const LONG kModes[] = {1, 2, 3, 6};
    return mode == kModes[id - 27];
  }
  if (In(id, 78, 94)) {
    const LONG channel = ChannelOfCommand(id);
    IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
    IDarvoDataChannel* data = detection ? Data(currentTrack_, channel) : nullptr;
    // Both the detection channel and the data channel must be acquired, the same rule
    // BuildTrackList applies to its channel names.
    const bool checked = Acquired(detection) && Acquired(data);
    ReleaseHeld(data);
    ReleaseHeld(detection);
    return checked;
  }
  if (id == 95 || id == 96) {
    // 95 and 96 are indexes 0 and 1 on the ratio track, the two channels that IsRatioEnabled looks
    // at.
    IDarvoDataChannel* data = DataByIndex(ratioTrack_, id - 95);
    const bool checked = Acquired(data);
    ReleaseHeld(data);
    return checked;
  }
  if (In(id, 162, 169)) {
    IDarvoDataChannel* data = Data(currentTrack_, ChannelOfCommand(id));
    const bool checked = Acquired(data);
    ReleaseHeld(data);
    return checked;
  }
  if (id == 170) {
    VARIANT_BOOL use = VARIANT_FALSE;
    return currentTrack_ && SUCCEEDED(currentTrack_->get_CondensorFrontlensUse(&use)) && use;
  }
  if (id == 177 || id == 178) {
    IDarvoIlluminationChannel* lamp = LampChannel(id == 177);
    const bool checked = Acquired(lamp);
    ReleaseHeld(lamp);
    return checked;
  }
  return 0;
}

}  // namespace frontis
