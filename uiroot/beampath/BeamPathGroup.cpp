// The beam-path group's hand-over, its track selection and its reach into
// the host (tracks, channels, detectors, tool functions).
#include "uiroot/beampath/BeamPathGroup.h"

#include <strings.h>

#include "uiroot/beampath/DyeSpectraSource.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

namespace {

template <class I>
I* QueryFrom(IUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// A hardware collection by its getter, as its own interface; null when missing.
template <class I>
I* HardwareObject(IKqvHardware* hardware, HRESULT (STDMETHODCALLTYPE IKqvHardware::*get)(IDispatch**),
                  const IID& iid) {
  if (!hardware) return nullptr;
  IDispatch* object = nullptr;
  if (FAILED((hardware->*get)(&object)) || !object) return nullptr;
  I* out = QueryFrom<I>(object, iid);
  object->Release();
  return out;
}

template <class I>
bool Selected(I* object) {
  VARIANT_BOOL selected = VARIANT_FALSE;
  return object && SUCCEEDED(object->IsSelected(&selected)) && selected;
}

}  // namespace

CBeamPathGroup::CBeamPathGroup() {
  spectraSource_ = CDyeSpectraSource::Create(this);
  Rebuild();
}

CBeamPathGroup::~CBeamPathGroup() {
  delete spectraSource_;
  spectraSource_ = nullptr;
}

void CBeamPathGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseHeld(shutters_);
  ReleaseHeld(servos_);
  ReleaseHeld(detectors_);
  ReleaseHeld(channelColors_);
  ReleaseHeld(filterSets_);
  ReleaseHeld(ratioTrack_);
  ReleaseHeld(currentTrack_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
  ReleaseHeld(dyeDatabase_);
}

HRESULT CBeamPathGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                             IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  ReleaseHeld(recording_);
  ReleaseHeld(scan_);
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  if (FAILED(hr)) return E_FAIL;
  recording_ = QueryFrom<IDarvoRecording>(Recording(), IID_IDarvoRecording);
  scan_ = QueryFrom<IKetraScancontrol>(ScanControl(), IID_IKetraScancontrol);
  ReleaseHeld(detectors_);
  detectors_ = HardwareObject<IKetraPmts>(Hardware(), &IKqvHardware::KetraPmts, IID_IKetraPmts);
  if (!Selected(detectors_)) return E_FAIL;
  ReleaseHeld(servos_);
  servos_ = HardwareObject<IKetraServos>(Hardware(), &IKqvHardware::KetraServos, IID_IKetraServos);
  if (!Selected(servos_)) return E_FAIL;
  ReleaseHeld(shutters_);
  shutters_ = HardwareObject<IKetraShutters>(Hardware(), &IKqvHardware::KetraShutters, IID_IKetraShutters);
  if (!Selected(shutters_)) return E_FAIL;
  ReleaseHeld(channelColors_);
  IDispatch* colors = nullptr;
  if (!Kqv() || FAILED(Kqv()->ChannelColors(&colors)) || !colors) return E_FAIL;
  channelColors_ = QueryFrom<IDarvoChannelColors>(colors, IID_IDarvoChannelColors);
  colors->Release();
  if (!channelColors_) return E_FAIL;
  ReleaseHeld(filterSets_);
  filterSets_ = HardwareObject<IKetraFilterSets>(Hardware(), &IKqvHardware::KetraFilterSets, IID_IKetraFilterSets);
  if (!filterSets_) return E_FAIL;

  currentOrder_ = -1;
  LONG first = -1;
  if (!FindFirstAcquiredTrack(first)) first = -1;
  if (!SelectTrack(first)) return E_FAIL;
  CountConfocalChannels();
  BuildTrackList();
  BuildFilterLists();
  BuildChannelColorList();
  BuildCondenserFilterList();
  BuildTransmissionList();
  BuildTubeLensList();
  BuildLampList();
  CheckFastTrackSwitch();
  ratioEnabled_ = IsRatioEnabled() ? 1 : 0;
  LONG mode = 0;
  const bool detected = DetectRecordingMode(mode);
  recordingMode_ = mode;
  if (!detected) return E_FAIL;
  PublishRecordingMode();
  BuildImageList();
  BuildSpectralStepList();
  return hr;
}

HRESULT CBeamPathGroup::SetDyeDatabase(IDyeDatabase* database) {
  KeepHeld(dyeDatabase_, database);
  if (!BuildDyeFolderList()) return E_FAIL;
  dyeFolder_ = "Favorite";
  BuildDyeList();
  BuildUnknownDyeList();
  BuildTrackDyeList();
  BuildDataChannelDyeList();
  return S_OK;
}

int CBeamPathGroup::SelectTrack(LONG order) {
  ReleaseHeld(currentTrack_);
  ReleaseHeld(ratioTrack_);
  int result = 0;
  if (order == -1) {
    currentOrder_ = -1;
    result = 1;
  } else if (Rec()) {
    SHORT found = 0;
    IDarvoTrack* track = nullptr;
    const HRESULT hr = Rec()->TrackObjectByMultiplexOrder(order, &found, &track);
    if (SUCCEEDED(hr) && found && !track) {
      // success without a track: nothing else changes
    } else if (SUCCEEDED(hr) && found && track) {
      currentTrack_ = track;
      track = nullptr;
      SHORT ratioFound = 0;
      VARIANT_BOOL lambda = VARIANT_FALSE;
      if (SUCCEEDED(Rec()->TrackObjectRatio(&ratioFound, &ratioTrack_)) && ratioFound && ratioTrack_ &&
          SUCCEEDED(currentTrack_->get_IsLambdaTrack(&lambda))) {
        result = 1;
        if (!lambda) currentOrder_ = order;
      } else {
        ReleaseHeld(currentTrack_);
        ReleaseHeld(ratioTrack_);
        currentOrder_ = -1;
      }
    } else {
      ReleaseHeld(track);
      currentOrder_ = -1;
    }
  }
  if (!Kqv() || FAILED(Kqv()->SetSpectraDialogDisplayTrack(order))) return 0;
  if (GetStore()) GetStore()->SetSharedLong(1, order);
  return result;
}

int CBeamPathGroup::FindFirstAcquiredTrack(LONG& order) {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return 0;
  for (LONG i = 0; i < count; ++i) {
    IDarvoTrack* track = TrackAt(i);
    if (!track) return 0;
    bool bleach = false, ratio = false, acquire = false;
    const bool read = TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) &&
                      TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) &&
                      TrackFlag(track, &IDarvoTrack::get_Acquire, acquire);
    track->Release();
    if (!read) return 0;
    if (!bleach && !ratio && acquire) {
      order = i;
      return 1;
    }
  }
  return 0;
}

int CBeamPathGroup::CheckFastTrackSwitch() {
  VARIANT_BOOL kaltor = VARIANT_FALSE;
  if (!Info() || FAILED(Info()->IsKaltorLaserModule(&kaltor))) return 0;
  if (!kaltor) return 1;
  bool fast = false;
  if (!ReadFastTrackSwitch(fast)) return 0;
  if (!fast) return 1;
  if (!currentTrack_ || !WriteFastTrackSwitch(false)) return 0;
  return SUCCEEDED(currentTrack_->put_MultiplexType(1)) ? 1 : 0;
}

int CBeamPathGroup::CountConfocalChannels() {
  confocalCount_ = 0;
  if (!currentTrack_) return 0;
  for (LONG channel = 13; channel >= 10; --channel) {
    SHORT found = 0;
    IDarvoDetectionChannel* object = nullptr;
    if (FAILED(currentTrack_->DetectionChannelObjectByChannel(channel, &found, &object))) return 0;
    const bool exists = found && object;
    ReleaseHeld(object);
    if (exists) {
      confocalCount_ = channel - 9;
      break;
    }
  }
  return 1;
}

// ---------------------------------------------------------------- host reach

IDarvoTrack* CBeamPathGroup::TrackAt(LONG order) {
  if (!Rec()) return nullptr;
  SHORT found = 0;
  IDarvoTrack* track = nullptr;
  if (FAILED(Rec()->TrackObjectByMultiplexOrder(order, &found, &track)) || !found) {
    ReleaseHeld(track);
    return nullptr;
  }
  return track;
}

IDarvoDetectionChannel* CBeamPathGroup::Detection(IDarvoTrack* track, LONG channel) {
  if (!track) return nullptr;
  SHORT found = 0;
  IDarvoDetectionChannel* object = nullptr;
  if (FAILED(track->DetectionChannelObjectByChannel(channel, &found, &object)) || !found) ReleaseHeld(object);
  return object;
}

IDarvoDataChannel* CBeamPathGroup::Data(IDarvoTrack* track, LONG channel) {
  if (!track) return nullptr;
  SHORT found = 0;
  IDarvoDataChannel* object = nullptr;
  if (FAILED(track->DataChannelObjectByChannel(channel, &found, &object)) || !found) ReleaseHeld(object);
  return object;
}

IDarvoDataChannel* CBeamPathGroup::DataByIndex(IDarvoTrack* track, LONG index) {
  if (!track) return nullptr;
  SHORT found = 0;
  IDarvoDataChannel* object = nullptr;
  if (FAILED(track->DataChannelObjectByIndex(index, &found, &object)) || !found) ReleaseHeld(object);
  return object;
}

IDarvoBeamSplitter* CBeamPathGroup::Splitter(LONG channel) {
  if (!currentTrack_) return nullptr;
  SHORT found = 0;
  IDarvoBeamSplitter* object = nullptr;
  if (FAILED(currentTrack_->BeamSplitterObjectByChannel(channel, &found, &object)) || !found) ReleaseHeld(object);
  return object;
}

IDarvoIlluminationChannel* CBeamPathGroup::LampChannel(bool reflected) {
  if (!currentTrack_) return nullptr;
  for (int i = 0; i < lampList_.GetCount(); ++i) {
    const LampEntry& lamp = lampList_.GetAt(i);
    if ((lamp.reflected != 0) != reflected) continue;
    CComBSTR name(lamp.name.c_str());
    SHORT found = 0;
    IDarvoIlluminationChannel* object = nullptr;
    if (FAILED(currentTrack_->IlluminationObjectByName(name, &found, &object)) || !found) ReleaseHeld(object);
    return object;
  }
  return nullptr;
}

bool CBeamPathGroup::TrackFlag(IDarvoTrack* track, HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*),
                               bool& value) {
  VARIANT_BOOL flag = VARIANT_FALSE;
  if (!track || FAILED((track->*get)(&flag))) return false;
  value = flag != VARIANT_FALSE;
  return true;
}

bool CBeamPathGroup::IsNormalTrack(IDarvoTrack* track, bool& normal) {
  bool bleach = false, ratio = false, lambda = false;
  if (!TrackFlag(track, &IDarvoTrack::get_IsBleachTrack, bleach) ||
      !TrackFlag(track, &IDarvoTrack::get_IsRatioTrack, ratio) ||
      !TrackFlag(track, &IDarvoTrack::get_IsLambdaTrack, lambda))
    return false;
  normal = !bleach && !ratio && !lambda;
  return true;
}

bool CBeamPathGroup::NormalTrackCount(LONG& count) {
  count = 0;
  return Rec() && SUCCEEDED(Rec()->GetNormalTrackCount(&count));
}

bool CBeamPathGroup::TrackNameTaken(const std::string& name) {
  for (int i = 0; i < trackList_.GetCount(); ++i)
    if (strcasecmp(trackList_.GetAt(i).name.c_str(), name.c_str()) == 0) return true;
  return false;
}

bool CBeamPathGroup::IsScanning(bool& scanning) {
  VARIANT_BOOL running = VARIANT_FALSE;
  if (!scan_ || FAILED(scan_->IsScanning(&running))) return false;
  scanning = running != VARIANT_FALSE;
  return true;
}

bool CBeamPathGroup::SpectralDetectorExists() {
  std::u16string name;
  if (!detectors_ || !PmtName(9, name)) return false;
  CComBSTR text(static_cast<int>(name.size()), name.c_str());
  VARIANT_BOOL exists = VARIANT_FALSE;
  return SUCCEEDED(detectors_->Exist(text, &exists)) && exists;
}

bool CBeamPathGroup::PointScan() {
  CComBSTR mode;
  if (!Rec() || FAILED(Rec()->get_ScanMode(&mode))) return false;
  std::u16string point;
  ModeName(Tools(), u"MakeScanModeName", 0, point);
  return WideText(mode) == point;
}

bool CBeamPathGroup::IsFrameOrStackScan() {
  CComBSTR mode;
  if (!Rec() || FAILED(Rec()->get_ScanMode(&mode))) return false;
  const std::u16string text = WideText(mode);
  std::u16string frame, stack;
  ModeName(Tools(), u"MakeScanModeName", 3, frame);
  ModeName(Tools(), u"MakeScanModeName", 4, stack);
  return text == frame || text == stack;
}

bool CBeamPathGroup::Detector(LONG channel, LONG& channels, double& bandwidth) {
  std::u16string name;
  if (!detectors_ || !PmtName(channel, name)) return false;
  CComBSTR text(static_cast<int>(name.size()), name.c_str());
  VARIANT_BOOL exists = VARIANT_FALSE;
  if (FAILED(detectors_->Exist(text, &exists)) || !exists) return false;
  CComVariant which(text);
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (FAILED(detectors_->Select(which, &selected)) || !selected) return false;
  return SUCCEEDED(detectors_->SpectralChannels(&channels)) && SUCCEEDED(detectors_->SpectralBandwidth(&bandwidth));
}

bool CBeamPathGroup::DetectionMode(LONG& mode) {
  if (detectionModeCache_) {
    mode = detectionModeCache_;
    return true;
  }
  VARIANT_BOOL ok = VARIANT_FALSE;
  return currentTrack_ && SUCCEEDED(currentTrack_->GetDetectionMode(&mode, &ok)) && ok;
}

void CBeamPathGroup::PublishRecordingMode() {
  if (GetStore()) GetStore()->SetSharedLong(8, recordingMode_);
}

bool CBeamPathGroup::PmtName(LONG channel, std::u16string& name) {
  name.clear();
  CComVariant result;
  if (FAILED(LateCall(Tools(), u"MakePmtName", DISPATCH_METHOD, {Long(channel)}, &result)) || result.vt != VT_BSTR)
    return false;
  name = WideText(result.bstrVal);
  return true;
}

bool CBeamPathGroup::ReadFastTrackSwitch(bool& on) {
  CComVariant result;
  return SUCCEEDED(LateCall(Tools(), u"FastTrackSwitch", DISPATCH_PROPERTYGET, {}, &result)) &&
         ResultBool(result, on);
}

bool CBeamPathGroup::WriteFastTrackSwitch(bool on) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  return SUCCEEDED(LateCall(Tools(), u"FastTrackSwitch", DISPATCH_PROPERTYPUT, {value}, nullptr));
}

OLE_COLOR CBeamPathGroup::ColorOfWavelength(LONG nanometres) {
  CComVariant result;
  LONG color = 0;
  if (FAILED(LateCall(Tools(), u"ColorFromWavelength", DISPATCH_METHOD, {Long(nanometres)}, &result)) ||
      !ResultLong(result, color))
    return kNoColor;
  return static_cast<OLE_COLOR>(color);
}

}  // namespace frontis
