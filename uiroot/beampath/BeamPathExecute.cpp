// The beam-path group's execute handler and the recording-mode algorithms.
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/BeamPathHelpers.h"

#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/root/FrontisResource.h"

namespace frontis {

using namespace beampath;

namespace {

template <class I>
bool ReadAcquire(I* object, bool& acquire) {
  VARIANT_BOOL flag = VARIANT_FALSE;
  if (!object || FAILED(object->get_Acquire(&flag))) return false;
  acquire = flag != VARIANT_FALSE;
  return true;
}

template <class I>
bool WriteAcquire(I* object, bool acquire) {
  return object && SUCCEEDED(object->put_Acquire(acquire ? VARIANT_TRUE : VARIANT_FALSE));
}

}  // namespace

bool CBeamPathGroup::DetectRecordingMode(LONG& mode) {
  mode = 0;
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  LONG normal = 0, lambda = 0, lambdaMode = 0;
  bool ok = true;
  for (LONG i = 0; i < count && ok; ++i) {
    IDarvoTrack* track = TrackAt(i);
    bool bleach = false, ratio = false, isLambda = false, acquire = false;
    ok = track && TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
         TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
         TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, isLambda) &&
         TrackFlag(track, &IDarvoTrack::get_Acquire, acquire);
    if (ok && !bleach && !ratio && acquire) {
      if (isLambda) {
        ++lambda;
        LONG m = 0;
        VARIANT_BOOL read = VARIANT_FALSE;
        if (SUCCEEDED(track->GetLambdaDetectionMode(&m, &read)) && read) lambdaMode = m;
      } else {
        ++normal;
      }
    }
    ReleaseHeld(track);
  }
  mode = normal < 2 ? 0 : 1;
  if (lambda > 0 && lambdaMode == 4) mode = 2;
  if (lambda > 0 && lambdaMode == 5) mode = 3;
  return ok;
}

bool CBeamPathGroup::ApplyRecordingMode(LONG mode) {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  // Pass 1: tracks off.
  for (LONG i = 0; i < count; ++i) {
    IDarvoTrack* track = TrackAt(i);
    bool bleach = false, ratio = false, lambda = false, acquire = false;
    bool ok = track && TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
              TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
              TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda) &&
              TrackFlag(track, &IDarvoTrack::get_Acquire, acquire);
    const bool normal = !bleach && !ratio && !lambda;
    bool off = false;
    if (ok && acquire) {
      if (mode == 0) off = lambda || (normal && i != currentOrder_);
      else if (mode == 2 || mode == 3) off = normal;
      else if (mode == 1) off = lambda;
      else if (mode == 4) off = !bleach && !ratio && lambda;
    }
    if (ok && off) ok = WriteAcquire(track, false);
    ReleaseHeld(track);
    if (!ok) return false;
  }
  // Pass 2: tracks on; in the lambda modes every lambda track is switched
  // on first and then each gets its detection mode.
  for (LONG i = 0; i < count; ++i) {
    IDarvoTrack* track = TrackAt(i);
    bool bleach = false, ratio = false, lambda = false, acquire = false;
    bool ok = track && TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
              TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
              TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda) &&
              TrackFlag(track, &IDarvoTrack::get_Acquire, acquire);
    const bool normal = !bleach && !ratio && !lambda;
    if (ok && !acquire) {
      if ((mode == 0 || mode == 1) && normal && i == currentOrder_) {
        ok = WriteAcquire(track, true);
      } else if ((mode == 2 || mode == 3) && lambda && !bleach && !ratio) {
        ok = WriteAcquire(track, true);
      } else if (mode == 4 && normal) {
        for (int k = 0; k < trackList_.GetCount(); ++k)
          if (trackList_.GetAt(k).order == i && trackList_.GetAt(k).acquire == 1) {
            ok = WriteAcquire(track, true);
            break;
          }
      }
    }
    ReleaseHeld(track);
    if (!ok) return false;
  }
  for (LONG i = 0; (mode == 2 || mode == 3) && i < count; ++i) {
    IDarvoTrack* track = TrackAt(i);
    bool lambda = false;
    bool ok = track && TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda);
    VARIANT_BOOL set = VARIANT_FALSE;
    if (ok && lambda) ok = SUCCEEDED(track->SetLambdaDetectionMode(mode == 2 ? 4 : 5, &set)) && set;
    ReleaseHeld(track);
    if (!ok) return false;
  }
  if (mode == 4) {
    LONG normal = 0;
    if (!NormalTrackCount(normal)) return false;
    if (normal == 1) recordingMode_ = 0;
    else if (normal > 1) recordingMode_ = 1;
    else return false;
  } else {
    recordingMode_ = mode;
  }
  PublishRecordingMode();
  return true;
}

bool CBeamPathGroup::MoveRatioSources(LONG first, LONG second) {
  IDarvoTrack* a = TrackAt(first);
  IDarvoTrack* b = TrackAt(second);
  bool ok = a && b && ratioTrack_;
  for (LONG k = 0; ok && k < 2; ++k) {
    IDarvoDataChannel* channel = DataByIndex(ratioTrack_, k);
    bool acquire = false;
    if (channel && ReadAcquire(channel, acquire) && acquire) {
      bool bleachA = false, bleachB = false;
      ok = TrackFlag(a, &IDarvoTrack::get_IsBleachTrack, bleachA) && TrackFlag(b, &IDarvoTrack::get_IsBleachTrack, bleachB);
      using Get = HRESULT (STDMETHODCALLTYPE IDarvoDataChannel::*)(LONG*);
      using Put = HRESULT (STDMETHODCALLTYPE IDarvoDataChannel::*)(LONG);
      const Get gets[2] = {&IDarvoDataChannel::get_RatioTrack1, &IDarvoDataChannel::get_RatioTrack2};
      const Put puts[2] = {&IDarvoDataChannel::put_RatioTrack1, &IDarvoDataChannel::put_RatioTrack2};
      for (int s = 0; ok && s < 2; ++s) {
        LONG source = -1;
        ok = SUCCEEDED((channel->*gets[s])(&source));
        if (!ok) break;
        if (source == first && !bleachA) ok = SUCCEEDED((channel->*puts[s])(second));
        else if (source == second && !bleachB) ok = SUCCEEDED((channel->*puts[s])(first));
      }
    }
    ReleaseHeld(channel);
  }
  ReleaseHeld(a);
  ReleaseHeld(b);
  return ok;
}

void CBeamPathGroup::FollowAcquiredTracks() {
  if (recordingMode_ != 0) return;
  LONG mode = 0;
  if (!DetectRecordingMode(mode) || mode != 1) return;
  recordingMode_ = mode;
  PublishRecordingMode();
  FireRange(0, 8);
}

void CBeamPathGroup::AfterTrackChange() {
  FollowAcquiredTracks();
  BuildTrackList();
  BuildImageList();
  BuildTrackDyeList();
  FireList({100, 101, 102, 103, 16, 17, 18});
  FireRange(16, 22);
  FireTrackCommandsChanged();
}

BOOL CBeamPathGroup::ExecuteCommandById(LONG id) {
  if (In(id, 0, 4)) {
    LONG target = currentOrder_;
    if (id == 0) {
      LONG normal = 0;
      if (!NormalTrackCount(normal)) return FALSE;
      if (normal == 0 && !ExecuteCommandById(19)) return FALSE;
      target = currentOrder_;
    }
    if (id == 0 || id == 1 || id == 4) {
      if (currentOrder_ == -1) {
        IDarvoTrack* track = TrackAt(0);
        if (track) {
          bool lambda = false;
          const bool read = TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda);
          track->Release();
          if (!read) return FALSE;
          if (!lambda) currentOrder_ = 0;
        }
      }
      target = currentOrder_;
    } else {
      SHORT found = 0;
      IDarvoTrack* lambda = nullptr;
      if (!Rec() || FAILED(Rec()->TrackObjectLambda(&found, &lambda)) || !found || !lambda) {
        ReleaseHeld(lambda);
        return FALSE;
      }
      const bool read = SUCCEEDED(lambda->get_MultiplexOrder(&target));
      lambda->Release();
      if (!read) return FALSE;
    }
    SelectTrack(target);
    if (!ApplyRecordingMode(id)) return FALSE;
    BuildImageList();
    BuildTrackList();
    FireList({100, 101, 102, 103});
    Fire({0, 1, 2, 3, 4, 5, 6, 7, 9, 10});
    FireRange(27, 64);
    FireRange(66, 96);
    FireRange(100, 103);
    FireRange(105, 122);
    Fire({135, 137});
    FireRange(139, 156);
    FireRange(162, 169);
    Fire({15, 21, 22, 23});
    FireRange(170, 179);
    BuildTrackDyeList();
    BuildDataChannelDyeList();
    return TRUE;
  }
  switch (id) {
    case 9: {
      const bool wasOn = ratioEnabled_ != 0;
      ratioEnabled_ = wasOn ? 0 : 1;
      if (wasOn) {
        for (LONG k = 0; k < 2; ++k) {
          IDarvoDataChannel* channel = DataByIndex(ratioTrack_, k);
          const bool ok = WriteAcquire(channel, false);
          ReleaseHeld(channel);
          if (!ok) return FALSE;
        }
      }
      Fire({68, 69, 95, 96, 10});
      return TRUE;
    }
    case 11: case 12: case 13: case 14:
      confocalCount_ = id - 10;
      return TRUE;
    case 6: case 7: case 67:
      return TRUE;
    case 15: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return Rec() && SUCCEEDED(Rec()->LoadSaveConfiguration(&done)) && done;
    }
    case 23: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return currentTrack_ && SUCCEEDED(currentTrack_->LoadSaveConfiguration(&done)) && done;
    }
    case 19: {
      CCommandText base;
      if (!base.LoadString(IDS_TRACK)) base.Assign("Track");
      // A track of its own name: "Track", else "Track2", "Track3", ... the
      // first that no track of the list has.
      std::string name = static_cast<const char*>(base);
      for (int n = 2; TrackNameTaken(name); ++n) name = static_cast<const char*>(base) + std::to_string(n);
      CComBSTR text(name.c_str());
      VARIANT_BOOL added = VARIANT_FALSE;
      if (!Rec() || FAILED(Rec()->TrackAddNew(text, &added)) || !added) return FALSE;
      LONG normal = 0;
      if (!NormalTrackCount(normal)) return FALSE;
      SelectTrack(normal - 1);
      AfterTrackChange();
      return TRUE;
    }
    case 20: {
      bool bleach = true, ratio = true;
      if (!TrackFlag(currentTrack_, &IDarvoTrack::get_IsBleachTrack, bleach) ||
          !TrackFlag(currentTrack_, &IDarvoTrack::get_IsRatioTrack, ratio) || bleach || ratio)
        return FALSE;
      VARIANT_BOOL removed = VARIANT_FALSE;
      if (FAILED(Rec()->TrackRemoveByMultiplexOrder(currentOrder_, &removed)) || !removed) return FALSE;
      IDarvoTrack* first = TrackAt(0);
      bool lambda = true;
      const bool selectable = first && TrackFlag(first, &IDarvoTrack::get_IsLambdaTrack, lambda) && !lambda;
      ReleaseHeld(first);
      SelectTrack(selectable ? 0 : -1);
      detectionModeCache_ = 0;
      AfterTrackChange();
      return TRUE;
    }
    case 21: case 22: {
      bool bleach = true, ratio = true;
      if (!TrackFlag(currentTrack_, &IDarvoTrack::get_IsBleachTrack, bleach) ||
          !TrackFlag(currentTrack_, &IDarvoTrack::get_IsRatioTrack, ratio) || bleach || ratio)
        return FALSE;
      const LONG o = currentOrder_;
      const LONG other = o + (id == 21 ? -1 : 1);
      IDarvoTrack* neighbour = TrackAt(other);
      // The special tracks stay behind the normal ones: only a normal neighbour changes places.
      bool normal = false;
      if (!neighbour || !IsNormalTrack(neighbour, normal) || !normal) {
        ReleaseHeld(neighbour);
        return FALSE;
      }
      const bool moved = SUCCEEDED(currentTrack_->put_MultiplexOrder(other)) &&
                         SUCCEEDED(neighbour->put_MultiplexOrder(o));
      neighbour->Release();
      if (!moved) return FALSE;
      MoveRatioSources(o, other);
      SelectTrack(other);
      BuildTrackList();
      FireList({16, 17, 18});
      Fire({16, 17, 18, 21, 22});
      return TRUE;
    }
    case 24: case 25: case 26: {
      if (!currentTrack_) return FALSE;
      LONG type = 1;
      if (id == 25) {
        // Frame switching takes the slow switch whatever it was.
        if (!WriteFastTrackSwitch(false)) return FALSE;
      } else {
        bool fast = false;
        if (!ReadFastTrackSwitch(fast)) return FALSE;
        if (id == 24) {
          if (!fast && (!WriteFastTrackSwitch(true) || !ReadFastTrackSwitch(fast))) return FALSE;
          type = fast ? 0 : 1;
        } else if (!fast && !WriteFastTrackSwitch(true)) {
          return FALSE;
        }
      }
      return SUCCEEDED(currentTrack_->put_MultiplexType(type));
    }
    case 27: case 28: case 29: case 30: {
      if (!currentTrack_ || recordingMode_ == 2 || recordingMode_ == 3) return FALSE;
      LONG mode = 0;
      VARIANT_BOOL read = VARIANT_FALSE;
      // A track whose mode cannot be told (no channel acquired) is left alone.
      if (FAILED(currentTrack_->GetDetectionMode(&mode, &read)) || !read) return FALSE;
      static const LONG kModes[] = {1, 2, 3, 6};
      const LONG wanted = kModes[id - 27];
      if (!((id == 27 || id == 30) && mode == wanted)) {
        VARIANT_BOOL set = VARIANT_FALSE;
        if (FAILED(currentTrack_->SetDetectionMode(wanted, &set)) || !set) return FALSE;
        detectionModeCache_ = wanted;
      }
      Fire({27, 28, 29, 30});
      return TRUE;
    }
    case 68: case 69:
      currentChannel_ = id - 68;
      dyeTarget_ = 1;
      Fire({98});
      return TRUE;
    case 95: case 96: {
      IDarvoDataChannel* channel = DataByIndex(ratioTrack_, id - 95);
      bool before = false, after = false;
      bool ok = ReadAcquire(channel, before);
      // A ratio channel is switched on only with a source to take: without one nothing is written.
      if (ok && !before && imageList_.GetCount() == 0) ok = false;
      ok = ok && WriteAcquire(channel, !before) && ReadAcquire(channel, after) && after != before;
      if (ok && after) {
        LONG color = 0, type = 0;
        ok = SUCCEEDED(channel->get_ColorRef(&color)) && (color != 0 || SUCCEEDED(channel->put_ColorRef(0xFFFFFF)));
        ok = ok && SUCCEEDED(channel->get_RatioType(&type)) && (type != 0 || SUCCEEDED(channel->put_RatioType(1)));
        // A blank source takes the first source entry: its channel and its track.
        const ImageEntry& first = imageList_.GetAt(0);
        CComBSTR name(first.channel.c_str());
        using GetText = HRESULT (STDMETHODCALLTYPE IDarvoDataChannel::*)(BSTR*);
        using PutText = HRESULT (STDMETHODCALLTYPE IDarvoDataChannel::*)(BSTR);
        using PutLong = HRESULT (STDMETHODCALLTYPE IDarvoDataChannel::*)(LONG);
        const GetText gets[2] = {&IDarvoDataChannel::get_RatioChannel1, &IDarvoDataChannel::get_RatioChannel2};
        const PutText puts[2] = {&IDarvoDataChannel::put_RatioChannel1, &IDarvoDataChannel::put_RatioChannel2};
        const PutLong tracks[2] = {&IDarvoDataChannel::put_RatioTrack1, &IDarvoDataChannel::put_RatioTrack2};
        for (int s = 0; ok && s < 2; ++s) {
          CComBSTR source;
          ok = SUCCEEDED((channel->*gets[s])(&source));
          if (!ok || !Blank(source)) continue;
          ok = SUCCEEDED((channel->*puts[s])(name)) && SUCCEEDED((channel->*tracks[s])(first.order));
        }
      }
      ReleaseHeld(channel);
      if (!ok) return FALSE;
      if (recordingMode_ == 3) Fire({140});
      return TRUE;
    }
    case 99:
      if (!channelColors_ || FAILED(channelColors_->ColorDialogBox())) return FALSE;
      BuildChannelColorList();
      FireList({98});
      return TRUE;
    case 104: {
      if (!currentTrack_ || !Kqv()) return FALSE;
      // The host answers whether the window was shown before: a first
      // opening answers false and still takes the current track.
      VARIANT_BOOL shown = VARIANT_FALSE;
      LONG order = 0;
      if (FAILED(Kqv()->ShowSpectraDialog(VARIANT_TRUE, &shown)) || FAILED(currentTrack_->get_MultiplexOrder(&order)))
        return FALSE;
      return SUCCEEDED(Kqv()->SetSpectraDialogDisplayTrack(order));
    }
    case 160: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->DyeDatabaseDialog(&done));
    }
    case 170: {
      VARIANT_BOOL use = VARIANT_FALSE;
      if (!currentTrack_ || FAILED(currentTrack_->get_CondensorFrontlensUse(&use))) return FALSE;
      return SUCCEEDED(currentTrack_->put_CondensorFrontlensUse(use == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE));
    }
    case 177: case 178: {
      IDarvoIlluminationChannel* lamp = LampChannel(id == 177);
      bool acquire = false;
      const bool ok = ReadAcquire(lamp, acquire) && WriteAcquire(lamp, !acquire);
      ReleaseHeld(lamp);
      return ok;
    }
    default: break;
  }
  if (In(id, 48, 64) || id == 66 || In(id, 70, 77)) {
    const LONG channel = ChannelOfCommand(id);
    const bool data = In(id, 70, 77);
    if (!dyeDatabase_) return FALSE;
    currentChannel_ = channel;
    dyeTarget_ = data ? 1 : 0;
    CComBSTR folder, dye;
    bool read = false;
    if (data) {
      IDarvoDataChannel* object = Data(currentTrack_, channel);
      read = object && SUCCEEDED(object->get_DyeFolderName(&folder)) && SUCCEEDED(object->get_DyeName(&dye));
      ReleaseHeld(object);
    } else {
      IDarvoDetectionChannel* object = Detection(currentTrack_, channel);
      read = object && SUCCEEDED(object->get_DyeFolderName(&folder)) && SUCCEEDED(object->get_DyeName(&dye));
      ReleaseHeld(object);
    }
    if (!read) return FALSE;
    std::string folderText, dyeText;
    BstrToText(folder, folderText);
    BstrToText(dye, dyeText);
    bool exists = false;
    if (!DyeExists(folderText, dyeText, exists)) return FALSE;
    dyeFolder_ = exists ? folderText : std::string();
    dyeName_ = exists ? dyeText : std::string("Unknown");
    Fire({98});
    FireRange(data ? 149 : 141, data ? 156 : 148);
    Fire({161, 157, 159, 158});
    return TRUE;
  }
  if (In(id, 78, 94)) {
    const LONG channel = ChannelOfCommand(id);
    IDarvoDetectionChannel* detection = Detection(currentTrack_, channel);
    IDarvoDataChannel* data = detection ? Data(currentTrack_, channel) : nullptr;
    bool a = false, b = false;
    const bool read = ReadAcquire(detection, a) && ReadAcquire(data, b);
    ReleaseHeld(data);
    ReleaseHeld(detection);
    if (!read) return FALSE;
    VARIANT_BOOL switched = VARIANT_FALSE;
    if (FAILED(currentTrack_->SwitchDetectionChannelNoColor(channel, (a && b) ? 0 : 1, &switched)) || !switched)
      return FALSE;
    BuildTrackList();
    FireList({16, 17, 18});
    if (In(id, 84, 91)) Fire({id + 21, id + 30});
    FireRange(141, 148);
    return TRUE;
  }
  if (In(id, 162, 169)) {
    IDarvoDataChannel* data = Data(currentTrack_, ChannelOfCommand(id));
    bool acquire = false;
    bool ok = ReadAcquire(data, acquire) && WriteAcquire(data, !acquire);
    if (ok && !acquire) {
      LONG color = 0;
      ok = SUCCEEDED(data->get_ColorRef(&color)) && (color != 0 || SUCCEEDED(data->put_ColorRef(0xFFFFFF)));
    }
    ReleaseHeld(data);
    if (!ok) return FALSE;
    FireRange(149, 156);
    return TRUE;
  }
  return FALSE;
}

}  // namespace frontis
