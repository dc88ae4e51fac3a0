/*
 * Offers the acquired channels of the active recording as a grid of cells and edits the pinhole,
 * gain, ratio, unmix and exposure settings of the one selected. BuildCommands gives each command
 * id a record of handlers, which switch on that id. BuildChannelGrid fills cells_ from the
 * recording; Execute or Reselect then chooses a track and channel, and SelectChannelObjects
 * fetches track_, detection_ and data_ for them, on which the getters and setters work. Which of
 * the last two is held also decides the page: detection_ alone means normal or camera, data_
 * without detection_ ratio, both together unmix. Recording events rebuild the grid first and
 * select again afterwards, because a cell holds positions in the recording and no object.
 */
#include "uiroot/groups/detectors/DetectorCommandGroup.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "automation/core/ChannelNames.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/groups/scan/TrackFacts.h"
#include "uiroot/root/FrontisResource.h"

namespace frontis {

namespace {

// The cells take the ids from 0 up to kCells, and BuildCommands uses each id as the record's
// position too. The numbers 35, 36 and 43 have no name here but are in use: code reaches them
// through the ranges kType1 to kType5 and kConst1 to kConst6, so these runs must stay contiguous.
enum : LONG {
  kPinhole = 20, kPinholeAiry = 21, kPinholeMax = 22, kAiryUnits = 23, kOpticalSlice = 24, kDetectorGain = 25,
  kAmplifierGain = 26, kAmplifierOffset = 27, kPageNormal = 28, kPageCamera = 29, kPageRatio = 30, kPageUnmix = 31,
  kSource1 = 32, kSource2 = 33, kType1 = 34, kType4 = 37, kType5 = 38, kConst1 = 39, kConst2 = 40, kConst3 = 41,
  kConst4 = 42, kConst6 = 44, kUnmixGain = 45, kUnmixOffset = 46, kFirstImages = 47, kUseMinMax = 48,
  kModeMinMax = 49, kModeConst = 50, kRatioMax = 51, kRatioMin = 52, kExposure = 53
};

constexpr LONG kEventActiveRecording = 5, kEventCalculateOptimalPinholes = 1001, kEventDataChanged = 1002;
// OnObjectPropertyChanged compares these with its eventNumber, not with its propertyNumber.
constexpr LONG kPropertyFiltersets = 1, kPropertyObjectives = 2, kPropertyPinholes = 3, kPropertyEndOfAutoBC = 10,
               kPropertyKqv7Vba = 33;
// Type numbers handed to kqv::MakePmtName and kqv::MakeChannelName; the names they return are
// compared with the ones a detection channel reports.
constexpr LONG kMonitorDetector = 18, kCameraChannelFirst = 23, kCameraChannelLast = 26;

// Indexed by id - kPageNormal, so the order must follow the ids from kPageNormal to kPageUnmix.
const char* const kPageNames[4] = {"Detectors.Page.NormalChannel", "Detectors.Page.CameraChannel",
                                   "Detectors.Page.RatioChannel", "Detectors.Page.UnmixChannel"};

// The runs of ids are named by arithmetic before the switch: id 0 gives "Detectors.ChannelA", 37
// gives "Detectors.Ratio.Page.Type4" and 43 gives "Detectors.Ratio.Const5". An id without a case
// falls through to the exposure time's name, so a new command needs its own case to avoid a
// duplicate.
std::string CommandName(LONG id) {
  if (id < CDetectorCommandGroup::kCells) return std::string("Detectors.Channel") + static_cast<char>('A' + id);
  if (id >= kPageNormal && id <= kPageUnmix) return kPageNames[id - kPageNormal];
  if (id >= kType1 && id <= kType5) return "Detectors.Ratio.Page.Type" + std::to_string(id - kType1 + 1);
  if (id >= kConst1 && id <= kConst6) return "Detectors.Ratio.Const" + std::to_string(id - kConst1 + 1);
  switch (id) {
    case kPinhole: return "Detectors.PinholeDiameter";
    case kPinholeAiry: return "Detectors.PinholeDiameterAiry";
    case kPinholeMax: return "Detectors.PinholeDiameterMax";
    case kAiryUnits: return "Detectors.PinholeAiryUnits";
    case kOpticalSlice: return "Detectors.OpticalSlize";
    case kDetectorGain: return "Detectors.DetectorGain";
    case kAmplifierGain: return "Detectors.AmplifierGain";
    case kAmplifierOffset: return "Detectors.AmplifierOffset";
    case kSource1: return "Detectors.Ratio.Source1";
    case kSource2: return "Detectors.Ratio.Source2";
    case kUnmixGain: return "Detectors.Unmix.Gain";
    case kUnmixOffset: return "Detectors.Unmix.Offset";
    case kFirstImages: return "Detectors.Ratio.NumberFirstImages";
    case kUseMinMax: return "Detectors.Ratio.UseMinMax";
    case kModeMinMax: return "Detectors.Ratio.ModeUseMinMax";
    case kModeConst: return "Detectors.Ratio.ModeUseConst";
    case kRatioMax: return "Detectors.Ratio.MaxValue";
    case kRatioMin: return "Detectors.Ratio.MinValue";
    default: return "Detectors.Camera.ExposureTime";
  }
}

// The return value says whether the property could be read, and the flag itself comes back in
// value. On a null track or a failed call value keeps what the caller put there, so the two must
// be tested separately.
bool Flag(IDarvoTrack* track, HRESULT (STDMETHODCALLTYPE IDarvoTrack::*member)(VARIANT_BOOL*), bool& value) {
  VARIANT_BOOL answer = VARIANT_FALSE;
  if (!track || FAILED((track->*member)(&answer))) return false;
  value = answer != VARIANT_FALSE;
  return true;
}

// Same contract as Flag: true means the answer was read, not that the channel is acquired. A
// template because detection and data channels are separate interfaces with a get_Acquire each.
template <class C>
bool Acquired(C* channel, bool& acquired) {
  VARIANT_BOOL value = VARIANT_FALSE;
  if (!channel || FAILED(channel->get_Acquire(&value))) return false;
  acquired = value != VARIANT_FALSE;
  return true;
}

// A null BSTR is COM's empty string, so it is converted as "" and does not count as a failure.
// False means no channel, a failed read or a text that could not be converted or stored.
template <class C>
bool NameOf(C* channel, CCommandText& name) {
  CComBSTR text;
  std::string narrow;
  if (!channel || FAILED(channel->get_Name(&text)) || !BstrToText(text ? text.m_str : CComBSTR("").m_str, narrow))
    return false;
  return name.Assign(narrow.c_str()) != 0;
}

// The text names something: neither empty nor a single blank.
bool Names(BSTR text) { return text && text[0] && !(text[0] == u' ' && !text[1]); }

}  // namespace

// The held interfaces are plain pointers with a counted reference each, so they have to be given
// up by hand. The group detaches from the distributor first, while they are still there.
void CDetectorCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseChannelObjects();
  ReleaseHeld(pinholes_);
  ReleaseHeld(pmts_);
}

// Sorts the ids into families and sets the handlers each family answers to. A command added to the
// enum also needs a branch here, or its record is built with a name and no handlers.
bool CDetectorCommandGroup::BuildCommands() {
  using G = CDetectorCommandGroup;
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (LONG id = 0; id < kCommandCount; ++id) {
    Record* record = BuildRecord(base, static_cast<int>(id), CommandName(id).c_str(), id);
    if (!record) return false;
    // The limits of these are asked for at call time, since the pinhole's and the detector gain's
    // depend on the part the selected channel uses. The amplifier values and ratio constants get
    // fixed limits in the record instead.
    const bool ranged = id == kPinhole || id == kDetectorGain || id == kUnmixGain || id == kUnmixOffset ||
                        id == kFirstImages || id == kRatioMax || id == kRatioMin || id == kExposure;
    if (ranged) {
      record->GetMinimum = &G::GetMinimum;
      record->GetMaximum = &G::GetMaximum;
    }
    // Of the ranged commands only the number of first images is a whole number; it goes to the
    // long handlers further down.
    const bool doubled = ranged && id != kFirstImages;
    if (id < kCells) {
      record->IsVisible = &G::IsVisible;
      record->IsChecked = &G::IsChecked;
      record->GetStringValue = &G::GetStringValue;
      record->GetColor = &G::GetColor;
      record->ExecuteCommand = &G::Execute;
    } else if (doubled || id == kAmplifierGain || id == kAmplifierOffset || (id >= kConst1 && id <= kConst6)) {
      // IsVisible has no case for the ratio constants and would answer false for them, so they are
      // left without that handler.
      if (id < kConst1 || id > kConst6) record->IsVisible = &G::IsVisible;
      record->GetDoubleValue = &G::GetDoubleValue;
      record->SetDoubleValue = &G::PutDouble;
      // The gain reads in whole volts, as the recording's texts give it: the
      // supply's read-back voltage has the steps of its converter.
      if (id == kDetectorGain) record->GetStringValue = &G::GetStringValue;
      if (id == kAmplifierGain) record->Minimum = 1.0, record->Maximum = 3.0;
      if (id == kAmplifierOffset) record->Minimum = -2.0, record->Maximum = 0.1;
      if (id >= kConst1 && id <= kConst6) record->Minimum = -1000000.0, record->Maximum = 1000000.0;
    } else if (id == kFirstImages) {
      record->IsVisible = &G::IsVisible;
      record->GetLongValue = &G::GetLongValue;
      record->SetLongValue = &G::PutLong;
    } else if (id == kPinholeAiry || id == kPinholeMax) {
      record->IsVisible = &G::IsVisible;
      record->ExecuteCommand = &G::Execute;
    } else if (id == kAiryUnits || id == kOpticalSlice || id == kSource1 || id == kSource2) {
      record->IsVisible = &G::IsVisible;
      record->GetStringValue = &G::GetStringValue;
      record->GetColor = &G::GetColor;
    } else if ((id >= kPageNormal && id <= kPageUnmix) || (id >= kUseMinMax && id <= kModeConst)) {
      record->IsChecked = &G::IsChecked;
      record->ExecuteCommand = &G::Execute;
    } else if (id >= kType1 && id <= kType5) {
      record->IsVisible = &G::IsVisible;
      record->IsChecked = &G::IsChecked;
      record->ExecuteCommand = &G::Execute;
    }
  }
  return true;
}

// Takes the new links, fetches the pinhole and detector lists from the hardware, builds the grid
// and selects its first cell. Both lists must be obtainable, but neither needs a selected entry.
// The grid has to stand before the selection, because Execute reads the track and channel from the
// cell.
HRESULT CDetectorCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                    IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                    IDispatch* options) {
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  // Released before the result is tested, so that even a failed call leaves nothing held from the
  // previous links.
  ReleaseHeld(pinholes_);
  ReleaseHeld(pmts_);
  ReleaseChannelObjects();
  if (FAILED(hr) || !Hardware()) return E_FAIL;
  CComPtr<IDispatch> object;
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (FAILED(Hardware()->KetraPinholes(&object)) || !object ||
      FAILED(object->QueryInterface(IID_IKetraPinholes, reinterpret_cast<void**>(&pinholes_))) ||
      FAILED(pinholes_->IsSelected(&selected)))
    return E_FAIL;
  // No selected pinhole is not an error. With the pointer dropped, GetMinimum and GetMaximum
  // answer 0 for the diameter, and the command for the largest pinhole then leaves the channel's
  // diameter alone. The detector list below is treated alike, with 0 as the limits of the gain.
  if (!selected) ReleaseHeld(pinholes_);
  // The smart pointer must be empty before its address is passed on again, otherwise the reference
  // to the pinholes would be overwritten and leak.
  object.Release();
  selected = VARIANT_FALSE;
  if (FAILED(Hardware()->KetraPmts(&object)) || !object ||
      FAILED(object->QueryInterface(IID_IKetraPmts, reinterpret_cast<void**>(&pmts_))) ||
      FAILED(pmts_->IsSelected(&selected)))
    return E_FAIL;
  if (!selected) ReleaseHeld(pmts_);
  if (!BuildChannelGrid()) return E_FAIL;
  Execute(0);
  return hr;
}

// The selected track and channel numbers stay as they are, so the same channel can be fetched
// again afterwards.
void CDetectorCommandGroup::ReleaseChannelObjects() {
  ReleaseHeld(track_);
  ReleaseHeld(detection_);
  ReleaseHeld(data_);
}

// Walks the tracks in multiplex order twice: once for the largest channel count, once to place the
// channels. The old cells are cleared at the start, so a false return can leave the grid empty or
// partly filled; the callers stop there and do not select from it.
bool CDetectorCommandGroup::BuildChannelGrid() {
  for (Cell& cell : cells_) cell = Cell();
  CComPtr<IDarvoRecording> recording;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))))
    return false;
  LONG tracks = 0, activeTracks = 0, mostChannels = 0;
  if (FAILED(recording->TrackCount(&tracks))) return false;
  // The largest channel count decides the layout for every track, so it must be known before the
  // first cell is placed.
  for (LONG t = 0; t < tracks; ++t) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    bool acquired = false;
    if (FAILED(recording->TrackObjectByMultiplexOrder(t, &found, &track)) || !found ||
        !Flag(track, &IDarvoTrack::get_Acquire, acquired))
      return false;
    if (!acquired) continue;
    LONG n = 0;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(track->NumberOfActiveChannels(&n, &ok)) || !ok) return false;
    mostChannels = std::max(mostChannels, n);
  }
  if (FAILED(recording->TrackCount(&tracks)) || FAILED(recording->GetActiveTrackCount(&activeTracks))) return false;
  // Runs on over all tracks, while k below starts again at 0 for each one. Channels put in the
  // ratio row do not advance it.
  int next = 0;
  for (LONG t = 0; t < tracks; ++t) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    bool acquired = false, ratio = false, bleach = false, lambda = false;
    if (FAILED(recording->TrackObjectByMultiplexOrder(t, &found, &track)) || !found ||
        !Flag(track, &IDarvoTrack::get_Acquire, acquired))
      return false;
    if (!acquired) continue;
    if (!Flag(track, &IDarvoTrack::get_IsBleachTrack, bleach) || !Flag(track, &IDarvoTrack::get_IsRatioTrack, ratio) ||
        !Flag(track, &IDarvoTrack::get_IsLambdaTrack, lambda))
      return false;
    // A bleach track gets cells only if it is also a ratio track and not a lambda track; it then
    // goes to the ratio row.
    if (bleach && !(ratio && !lambda)) continue;
    int k = 0;
    // A lambda track, and every track once one has more than four channels,
    // takes the next cells after all placed so far (ratio rows aside): a
    // position counted afresh per track would put it over the cells of the
    // tracks before it.
    auto place = [&](LONG channel, const CCommandText& name, OLE_COLOR color) {
      // A single active track fills the cells from 0, whatever its multiplex order. With two or
      // more, each order has a row of four: the third channel of order 1 goes to 4 * 1 + 2 = 6.
      // Once a track has more than four channels the cells run on, so tracks with five and two
      // channels take 0 to 4 and 5 to 6.
      int at = k;
      if (mostChannels > 4 || lambda) at = next;
      else if (activeTracks >= 2) at = static_cast<int>(4 * t) + k;
      ++k;
      ++next;
      if (at < 0 || at >= kCells) return;  // the grid has no room for it
      cells_[at] = Cell{t, channel, true, name, color};
    };
    // Places the acquired data channels of the current track, in the ratio row from cell 16 or
    // through place. The cell keeps the index i among all data channels, not the position among
    // the acquired ones, since SelectChannelObjects looks the channel up by that index. With
    // channel 0 switched off, the first cell filled therefore holds channel 1.
    auto placeData = [&](bool ratioRow) {
      LONG count = 0;
      if (FAILED(track->DataChannelCount(&count))) return false;
      for (LONG i = 0; i < count; ++i) {
        CComPtr<IDarvoDataChannel> data;
        SHORT got = 0;
        bool on = false;
        LONG color = 0;
        CCommandText name;
        if (FAILED(track->DataChannelObjectByIndex(i, &got, &data)) || !got || !Acquired(data.p, on)) return false;
        if (!on) continue;
        if (!NameOf(data.p, name) || FAILED(data->get_ColorRef(&color))) return false;
        if (ratioRow) {
          const int at = 16 + k++;
          if (at < kCells) cells_[at] = Cell{t, i, true, name, static_cast<OLE_COLOR>(color)};
        } else {
          place(i, name, static_cast<OLE_COLOR>(color));
        }
      }
      return true;
    };
    // A ratio track is shown by its data channels alone; its detection channels get no cells.
    if (ratio && !lambda) {
      if (!placeData(true)) return false;
      continue;
    }
    LONG count = 0;
    if (FAILED(track->DetectionChannelCount(&count))) return false;
    for (LONG i = 0; i < count; ++i) {
      CComPtr<IDarvoDetectionChannel> detection;
      SHORT got = 0;
      bool on = false;
      CCommandText name;
      if (FAILED(track->DetectionChannelObjectByIndex(i, &got, &detection)) || !got || !Acquired(detection.p, on))
        return false;
      if (!on) continue;
      if (!NameOf(detection.p, name)) return false;
      CComPtr<IDarvoDataChannel> data;
      SHORT named = 0;
      bool dataOn = false;
      CComBSTR dataName;
      if (FAILED(detection->get_Name(&dataName))) return false;
      // Each acquired detection channel is paired with the data channel of the same name, which
      // supplies the cell's text and colour. One without such a partner makes the whole build
      // fail.
      if (FAILED(track->DataChannelObjectByName(dataName, &named, &data)) || !named || !data ||
          !Acquired(data.p, dataOn) || !NameOf(data.p, name))
        return false;
      if (lambda && !dataOn) {
        // The track's acquired data channels stand in for its detection channels.
        if (!placeData(false)) return false;
        // placeData has already placed all acquired data channels of the track, so going on would
        // place them again for the next detection channel.
        break;
      }
      LONG ref = 0;
      if (FAILED(data->get_ColorRef(&ref))) return false;
      // A detection channel whose data channel is switched off keeps its cell and can still be
      // selected, but shows the empty colour.
      const OLE_COLOR color = dataOn ? static_cast<OLE_COLOR>(ref) : kEmptyColor;
      // With several active tracks the same channel name can occur twice, so the track is added,
      // counted from 1: "Ch1" on multiplex order 0 becomes "Ch1-T1". A separate text takes the
      // result because name is itself an argument of the formatting.
      if (activeTracks >= 2) {
        CCommandText shown;
        if (!shown.Format("%s-T%d", static_cast<const char*>(name), static_cast<int>(t + 1))) return false;
        name = shown;
      }
      place(i, name, color);
    }
  }
  return true;
}

// Fetches the objects behind the selected numbers afresh. A ratio track yields its data channel,
// any other track that is not a bleach track its detection channel, and a plain bleach track
// leaves only track_ held. On failure nothing stays held, so the getters need no further check
// than for null. A track that is no longer acquired counts as a failure.
bool CDetectorCommandGroup::SelectChannelObjects() {
  ReleaseChannelObjects();
  if (selectedTrack_ < 0 || selectedChannel_ < 0) return false;
  CComPtr<IDarvoRecording> recording;
  SHORT found = 0;
  bool acquired = false, ratio = false, bleach = false, lambda = false;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))) ||
      FAILED(recording->TrackObjectByMultiplexOrder(selectedTrack_, &found, &track_)) || !found ||
      !Flag(track_, &IDarvoTrack::get_Acquire, acquired) || !acquired ||
      !Flag(track_, &IDarvoTrack::get_IsRatioTrack, ratio) || !Flag(track_, &IDarvoTrack::get_IsBleachTrack, bleach) ||
      !Flag(track_, &IDarvoTrack::get_IsLambdaTrack, lambda)) {
    ReleaseChannelObjects();
    return false;
  }
  bool ok = true;
  if (ratio) {
    ok = SUCCEEDED(track_->DataChannelObjectByIndex(selectedChannel_, &found, &data_)) && found;
  } else if (!bleach) {
    const bool byIndex = SUCCEEDED(track_->DetectionChannelObjectByIndex(selectedChannel_, &found, &detection_)) &&
                         found && detection_;
    // The lookup by name below writes to detection_ again, so a pointer left from an unsuccessful
    // lookup has to be released first.
    if (!byIndex) ReleaseHeld(detection_);
    ok = byIndex;
    // The cell of a lambda track can hold a data channel's index. If no detection channel has that
    // index, the data channel's first ratio source names the detection channel to use, and both
    // stay held, which is what makes the unmix page and its commands apply.
    if (!byIndex && lambda) {
      CComBSTR source;
      ok = SUCCEEDED(track_->DataChannelObjectByIndex(selectedChannel_, &found, &data_)) && found && data_ &&
           SUCCEEDED(data_->get_RatioChannel1(&source)) &&
           SUCCEEDED(track_->DetectionChannelObjectByName(source, &found, &detection_)) && found;
    }
  }
  if (!ok) ReleaseChannelObjects();
  return ok;
}

// False also when no data channel is held, as for a normal or camera channel; type is then left
// unchanged.
bool CDetectorCommandGroup::DataType(LONG& type) { return data_ && SUCCEEDED(data_->get_RatioType(&type)); }

// Gives the largest sample value, 255 for 8 bits and 4095 for 12. The depth is taken from the
// first data channel of the track at multiplex order 0, not from the selected channel. The power
// is formed as a double because 32 bits give 4294967295, more than a LONG holds.
bool CDetectorCommandGroup::MaxSample(double& m) {
  CComPtr<IDarvoRecording> recording;
  CComPtr<IDarvoTrack> first;
  CComPtr<IDarvoDataChannel> data;
  SHORT found = 0;
  LONG bits = 0;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))) ||
      FAILED(recording->TrackObjectByMultiplexOrder(0, &found, &first)) || !found ||
      FAILED(first->DataChannelObjectByIndex(0, &found, &data)) || !found || FAILED(data->get_BitsPerSample(&bits)) ||
      bits < 0 || bits > 32)
    return false;
  m = std::ldexp(1.0, static_cast<int>(bits)) - 1;
  return true;
}

// Works the range out backwards from the stored constants: the values that the channel's formula
// puts at sample 0 and at the largest sample m. For types 1, 3 and 5 the sample is c3 * value +
// c4, so m = 255 with c3 = 51 and c4 = -51 gives 1 to 6. Type 2 multiplies by c2 where the others
// divide by c3, and type 4 has c6 as its offset.
bool CDetectorCommandGroup::ComputeRatioRange(double& minimum, double& maximum) {
  double m = 0, c2 = 0, c3 = 0, c4 = 0, c6 = 0;
  LONG type = 0;
  if (!MaxSample(m) || !DataType(type)) return false;
  if (FAILED(data_->get_RatioConstant2(&c2)) || FAILED(data_->get_RatioConstant3(&c3)) ||
      FAILED(data_->get_RatioConstant4(&c4)) || FAILED(data_->get_RatioConstant6(&c6)))
    return false;
  minimum = maximum = 0;
  switch (type) {
    case 1: case 3: case 5:
      // With a factor of 0 there is no range to compute; both ends stay 0 and the call still
      // succeeds, so a new range can be entered from there.
      if (c3 != 0) minimum = -c4 / c3, maximum = (m - c4) / c3;
      return true;
    case 2:
      minimum = -c4 * c2;
      maximum = (m - c4) * c2;
      return true;
    case 4:
      if (c3 != 0) minimum = -c6 / c3, maximum = (m - c6) / c3;
      return true;
    default:
      return false;
  }
}

// The inverse of ComputeRatioRange: finds the factor and offset that spread minimum to maximum
// over the samples 0 to m. For type 1 the range 1 to 6 with m = 255 gives c3 = 255 / 5 = 51 and c4
// = -51. Equal ends are refused, since their difference is a divisor.
bool CDetectorCommandGroup::SetRatioRange(double minimum, double maximum) {
  double m = 0;
  LONG type = 0;
  if (!MaxSample(m) || !DataType(type)) return false;
  const double d = maximum - minimum;
  if ((type == 1 || type == 3 || type == 5) && d != 0) {
    if (FAILED(data_->put_RatioConstant3(m / d)) || FAILED(data_->put_RatioConstant4(-(minimum * m / d))))
      return false;
    FireList({kConst3, kConst4});
    return true;
  }
  // Here the factor is the reciprocal, d / m, while the offset still divides by d, so neither may
  // be zero. The range 51 to 306 with m = 255 gives c2 = 1 and c4 = -51.
  if (type == 2 && m != 0 && std::fabs(d) >= 1e-10) {
    if (FAILED(data_->put_RatioConstant2(d / m)) || FAILED(data_->put_RatioConstant4(-(minimum * m / d))))
      return false;
    FireList({kConst2, kConst4});
    return true;
  }
  if (type == 4 && d != 0) {
    // Type 4 shows constant 3 divided by scale_, so scale_ grows by the same ratio as the stored
    // constant and the number shown stays the same. With scale_ 1, a stored 2 and a new 51, scale_
    // becomes 25.5 and 51 / 25.5 is still 2. It is checked before anything is written and kept
    // only after both constants were stored.
    double old = 0;
    if (FAILED(data_->get_RatioConstant3(&old)) || old == 0) return false;  // no non-finite scale
    const double c3 = m / d;
    const double scale = scale_ / old * c3;
    if (!std::isfinite(scale) || scale == 0) return false;
    if (FAILED(data_->put_RatioConstant3(c3)) || FAILED(data_->put_RatioConstant6(-(minimum * c3)))) return false;
    scale_ = scale;
    FireList({kConst3, kConst6});
    return true;
  }
  return false;
}

// True only if a detection channel is held and its property names a part; an empty text or a
// single blank means it has none. The name is handed back for the callers that select the part in
// a hardware list.
bool CDetectorCommandGroup::NamedPart(HRESULT (STDMETHODCALLTYPE IDarvoDetectionChannel::*member)(BSTR*),
                                      CComBSTR& name) {
  return detection_ && SUCCEEDED((detection_->*member)(&name)) && Names(name);
}

// The point detector is the monitor diode, which has no gain of its own.
bool CDetectorCommandGroup::IsPointDetectorMonitor() {
  // Without a channel or a readable name the answer is true as well, so the gain is then hidden,
  // reads as 0 and is not written.
  CComBSTR name;
  if (!detection_ || FAILED(detection_->get_PointDetector(&name))) return true;
  std::string narrow;
  return !BstrToText(name ? name.m_str : CComBSTR("").m_str, narrow) ||
         narrow == static_cast<const char*>(kqv::MakePmtName(kMonitorDetector));
}

// Returns -1 if no cell shows the pair. Testing valid keeps an empty cell's default numbers from
// matching.
int CDetectorCommandGroup::CellOf(LONG track, LONG channel) const {
  for (int k = 0; k < kCells; ++k)
    if (cells_[k].valid && cells_[k].track == track && cells_[k].channel == channel) return k;
  return -1;
}

int CDetectorCommandGroup::IsVisible(LONG id) {
  if (id >= 0 && id < kCells) return cells_[id].valid;
  CComBSTR name;
  VARIANT_BOOL flag = VARIANT_FALSE;
  switch (id) {
    case kPinhole: case kPinholeAiry: case kPinholeMax: case kAiryUnits: case kOpticalSlice:
      return NamedPart(&IDarvoDetectionChannel::get_pinhole, name);
    case kDetectorGain:
      return NamedPart(&IDarvoDetectionChannel::get_PointDetector, name) && !IsPointDetectorMonitor();
    case kAmplifierGain: case kAmplifierOffset: return detection_ && !data_;
    case kSource1: case kSource2: return data_ != nullptr;
    // Type 4 is not offered for choosing, yet a channel that already has it is still computed and
    // rescaled by the range functions.
    case kType4: return FALSE;
    case kUnmixGain: case kUnmixOffset: return detection_ && data_;
    case kFirstImages: return data_ && SUCCEEDED(data_->get_RatioUseFirstImages2(&flag)) && flag;
    case kRatioMax: case kRatioMin: return minMax_;
    case kExposure: return IsCameraTrack(track_);
    default: return id >= kType1 && id <= kType5;
  }
}

int CDetectorCommandGroup::IsChecked(LONG id) {
  // Compared by track and channel instead of by cell number, so the mark follows the channel when
  // a rebuild moves it to another cell.
  if (id >= 0 && id < kCells) return cells_[id].track == selectedTrack_ && cells_[id].channel == selectedChannel_;
  if (id == kPageNormal || id == kPageCamera) {
    CCommandText name;
    if (!detection_ || data_ || !NameOf(detection_, name)) return FALSE;
    bool camera = false;
    // The channel is a camera's if its name equals one of the camera type names. The normal page
    // is checked exactly when that fails, so one of the two is checked for a channel without
    // data_.
    for (LONG type = kCameraChannelFirst; type <= kCameraChannelLast; ++type)
      camera = camera || std::string(name) == static_cast<const char*>(kqv::MakeChannelName(type));
    return camera == (id == kPageCamera);
  }
  if (id == kPageRatio) return !detection_ && track_;
  if (id == kPageUnmix) return detection_ && data_;
  if (id >= kType1 && id <= kType5) {
    LONG type = 0;
    return DataType(type) && type == id - kType1 + 1;
  }
  if (id == kUseMinMax || id == kModeMinMax) return minMax_;
  if (id == kModeConst) return !minMax_;
  return FALSE;
}

double CDetectorCommandGroup::GetMinimum(LONG id) {
  double value = 0;
  VARIANT_BOOL selected = VARIANT_FALSE;
  CComBSTR name;
  switch (id) {
    case kPinhole:
      // The list is shared, so the channel's own pinhole is selected in it before each reading of
      // a limit. If a step fails the value stays 0. The detector gain below works the same way,
      // with the monitor excluded.
      if (pinholes_ && NamedPart(&IDarvoDetectionChannel::get_pinhole, name) &&
          SUCCEEDED(pinholes_->Select(CComVariant(name), &selected)) && selected)
        pinholes_->MinDiameter(&value);
      return value;
    case kDetectorGain:
      if (pmts_ && NamedPart(&IDarvoDetectionChannel::get_PointDetector, name) && !IsPointDetectorMonitor() &&
          SUCCEEDED(pmts_->Select(CComVariant(name), &selected)) && selected)
        pmts_->MinVoltage(&value);
      return value;
    case kUnmixGain: return 0;
    case kUnmixOffset: return -1;
    case kFirstImages: case kRatioMax: case kRatioMin: return 1;
    // This limit and the 600 in GetMaximum are repeated in PutDouble's clamp, as the image count's
    // 1 and 100000 are in PutLong; they have to be changed together.
    case kExposure: return 0.001;
    default: return 0;
  }
}

double CDetectorCommandGroup::GetMaximum(LONG id) {
  double value = 0;
  VARIANT_BOOL selected = VARIANT_FALSE;
  CComBSTR name;
  switch (id) {
    case kPinhole:
      if (pinholes_ && NamedPart(&IDarvoDetectionChannel::get_pinhole, name) &&
          SUCCEEDED(pinholes_->Select(CComVariant(name), &selected)) && selected)
        pinholes_->MaxDiameter(&value);
      return value;
    case kDetectorGain:
      if (pmts_ && NamedPart(&IDarvoDetectionChannel::get_PointDetector, name) && !IsPointDetectorMonitor() &&
          SUCCEEDED(pmts_->Select(CComVariant(name), &selected)) && selected)
        pmts_->MaxVoltage(&value);
      return value;
    case kUnmixGain: return 10;
    case kUnmixOffset: return 0.5;
    case kFirstImages: return 100000;
    case kRatioMax: case kRatioMin: return 10000;
    case kExposure: return 600;
    default: return 0;
  }
}

double CDetectorCommandGroup::GetDoubleValue(LONG id) {
  double value = 0;
  // A missing object and a failed call both read as 0, so a 0 shown does not prove that a zero is
  // stored.
  auto read = [&](auto* object, auto member) { return object && SUCCEEDED((object->*member)(&value)) ? value : 0.0; };
  switch (id) {
    case kPinhole: return read(detection_, &IDarvoDetectionChannel::get_PinholeDiameter);
    case kDetectorGain:
      return IsPointDetectorMonitor() ? 0 : read(detection_, &IDarvoDetectionChannel::get_DetectorGain);
    case kAmplifierGain: return read(detection_, &IDarvoDetectionChannel::get_AmplifierGain);
    case kAmplifierOffset: return read(detection_, &IDarvoDetectionChannel::get_AmplifierOffset);
    case kConst1: return read(data_, &IDarvoDataChannel::get_RatioConstant1);
    case kConst2: return read(data_, &IDarvoDataChannel::get_RatioConstant2);
    case kConst3: {
      LONG type = 0;
      const double c3 = read(data_, &IDarvoDataChannel::get_RatioConstant3);
      // Takes the type 4 scale out for display, and PutDouble puts it back in: a stored 51 with
      // scale_ 25.5 shows as 2, and entering 4 stores 102.
      return DataType(type) && type == 4 && scale_ != 0 ? c3 / scale_ : c3;
    }
    case kConst4: return read(data_, &IDarvoDataChannel::get_RatioConstant4);
    case kConst4 + 1: return read(data_, &IDarvoDataChannel::get_RatioConstant5);
    case kConst6: return read(data_, &IDarvoDataChannel::get_RatioConstant6);
    case kUnmixGain: return read(data_, &IDarvoDataChannel::get_UnmixGain);
    case kUnmixOffset: return read(data_, &IDarvoDataChannel::get_UnmixOffset);
    // The ends of the range are stored nowhere; they are computed from the ratio constants each
    // time.
    case kRatioMax: case kRatioMin: {
      double minimum = 0, maximum = 0;
      if (!ComputeRatioRange(minimum, maximum)) return 0;
      return id == kRatioMax ? maximum : minimum;
    }
    case kExposure: return read(track_, &IDarvoTrack::get_SampleObservationTime);
    default: return 0;
  }
}

BOOL CDetectorCommandGroup::PutDouble(LONG id, double value) {
  // Captures value by reference, so the scaling and clamping done in the cases below reach the
  // object.
  auto write = [&](auto* object, auto member) { return object && SUCCEEDED((object->*member)(value)); };
  switch (id) {
    case kPinhole:
      if (!write(detection_, &IDarvoDetectionChannel::put_PinholeDiameter)) return FALSE;
      // Both texts are calculated from the diameter, so their controls have to read them again.
      FireList({kOpticalSlice, kAiryUnits});
      return TRUE;
    case kDetectorGain:
      return !IsPointDetectorMonitor() && write(detection_, &IDarvoDetectionChannel::put_DetectorGain);
    case kAmplifierGain: return write(detection_, &IDarvoDetectionChannel::put_AmplifierGain);
    case kAmplifierOffset: return write(detection_, &IDarvoDetectionChannel::put_AmplifierOffset);
    case kConst1: return write(data_, &IDarvoDataChannel::put_RatioConstant1);
    case kConst2: case kConst3: case kConst4: {
      LONG type = 0;
      if (id == kConst3 && DataType(type) && type == 4) value *= scale_;
      const bool done = write(data_, id == kConst2   ? &IDarvoDataChannel::put_RatioConstant2
                                     : id == kConst3 ? &IDarvoDataChannel::put_RatioConstant3
                                                     : &IDarvoDataChannel::put_RatioConstant4);
      if (done) FireList({kRatioMin, kRatioMax});
      return done;
    }
    case kConst4 + 1: return write(data_, &IDarvoDataChannel::put_RatioConstant5);
    case kConst6: return write(data_, &IDarvoDataChannel::put_RatioConstant6);
    case kUnmixGain: return write(data_, &IDarvoDataChannel::put_UnmixGain);
    case kUnmixOffset: return write(data_, &IDarvoDataChannel::put_UnmixOffset);
    case kRatioMax: case kRatioMin: {
      // Changing one end keeps the other as currently computed and rewrites the constants for
      // both. A range of 1 to 6 with its maximum set to 11 and m = 255 becomes c3 = 25.5 and c4 =
      // -25.5 for type 1.
      double minimum = 0, maximum = 0;
      if (!ComputeRatioRange(minimum, maximum)) return FALSE;
      return id == kRatioMax ? SetRatioRange(minimum, value) : SetRatioRange(value, maximum);
    }
    case kExposure:
      value = std::clamp(value, 0.001, 600.0);
      return write(track_, &IDarvoTrack::put_SampleObservationTime);
    default: return FALSE;
  }
}

LONG CDetectorCommandGroup::GetLongValue(LONG id) {
  LONG value = 0;
  return id == kFirstImages && data_ && SUCCEEDED(data_->get_RatioNumberFirstImages2(&value)) ? value : 0;
}

BOOL CDetectorCommandGroup::PutLong(LONG id, LONG value) {
  return id == kFirstImages && data_ &&
         SUCCEEDED(data_->put_RatioNumberFirstImages2(std::clamp<LONG>(value, 1, 100000)));
}

BOOL CDetectorCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  text.Empty();
  if (id >= 0 && id < kCells) {
    text = cells_[id].name;
    return TRUE;
  }
  double value = 0;
  if (id == kDetectorGain) return detection_ && text.Format("%.0lf", GetDoubleValue(id));
  if (id == kAiryUnits)
    return detection_ && SUCCEEDED(detection_->CalculateAiryUnits(&value)) &&
           text.Format("Pinhole Ø = %.2lf Airy Units", value);
  if (id == kOpticalSlice)
    return detection_ && SUCCEEDED(detection_->CalculateZResolution(&value)) &&
           text.Format("Optical slice < %.1lf µm", value);
  if ((id == kSource1 || id == kSource2) && data_) {
    CComBSTR source;
    LONG track = 0;
    VARIANT_BOOL first = VARIANT_FALSE;
    // Only the second source can be the first images of a series, so for the first source the flag
    // stays false and no "1st Image " is put before it.
    const bool read = id == kSource1 ? SUCCEEDED(data_->get_RatioChannel1(&source)) &&
                                           SUCCEEDED(data_->get_RatioTrack1(&track))
                                     : SUCCEEDED(data_->get_RatioChannel2(&source)) &&
                                           SUCCEEDED(data_->get_RatioTrack2(&track)) &&
                                           SUCCEEDED(data_->get_RatioUseFirstImages2(&first));
    if (!read) return FALSE;
    // A source that names nothing is shown by the resource's text for none; only a failed read or
    // conversion returns FALSE.
    if (!Names(source)) {
      char none[64];
      if (LoadStringA(YREL_THIS_MODULE(), IDS_NONE, none, sizeof none) <= 0) return FALSE;
      return text.Assign(none) != 0;
    }
    std::string name;
    if (!BstrToText(source, name)) return FALSE;
    return text.Format("%s%s-T%d", first ? "1st Image " : "", name.c_str(), static_cast<int>(track + 1));
  }
  return FALSE;
}

OLE_COLOR CDetectorCommandGroup::GetColor(LONG id) {
  if (id >= 0 && id < kCells) return cells_[id].color;
  return kButtonFace;
}

void CDetectorCommandGroup::FireList(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// Announces what depends on the held objects. All cells are included because the check mark leaves
// one and moves to another, and the loop from kPageNormal to kConst6 relies on the pages, sources,
// types and constants being numbered without a gap.
void CDetectorCommandGroup::FireSelection() {
  for (LONG id = 0; id < kCells; ++id) FireCommandChanged(id);
  FireList({kDetectorGain, kAmplifierGain, kAmplifierOffset, kPinhole, kOpticalSlice, kAiryUnits, kPinholeMax,
            kPinholeAiry});
  for (LONG id = kPageNormal; id <= kConst6; ++id) FireCommandChanged(id);
  FireList({kFirstImages, kExposure, kUnmixGain, kUnmixOffset});
}

BOOL CDetectorCommandGroup::Execute(LONG id) {
  if (id >= 0 && id < kCells) {
    if (cells_[id].valid) {
      selectedTrack_ = cells_[id].track;
      selectedChannel_ = cells_[id].channel;
    } else {
      // Choosing an empty cell clears the selection; SelectChannelObjects then releases everything
      // and the controls read empty values.
      selectedTrack_ = selectedChannel_ = -1;
    }
    SelectChannelObjects();
    FireSelection();
    // Only a selection with a detection channel is shared, the track in slot 1 and the channel in
    // slot 0. A ratio channel leaves both slots as they were.
    if (track_ && detection_ && GetStore()) {
      GetStore()->SetSharedLong(1, selectedTrack_);
      GetStore()->SetSharedLong(0, selectedChannel_);
    }
    return TRUE;
  }
  if (id == kPinholeAiry || id == kPinholeMax) {
    if (!detection_) return FALSE;
    double diameter = 0;
    if (id == kPinholeAiry) {
      if (FAILED(detection_->CalcPinholeDiameterFromAiry(1.0, &diameter))) return FALSE;
    } else {
      diameter = GetMaximum(kPinhole);
    }
    // A diameter of 0 means that no limit could be read; the pinhole is then left alone and the
    // command still counts as done.
    if (diameter > 0) {
      if (FAILED(detection_->put_PinholeDiameter(diameter))) return FALSE;
      FireList({kPinhole, kOpticalSlice, kAiryUnits});
    }
    return TRUE;
  }
  // The page follows from the kind of the selected channel, so the command is accepted but
  // switches nothing.
  if (id >= kPageNormal && id <= kPageUnmix) return TRUE;
  if (id >= kType1 && id <= kType5) {
    if (!data_ || FAILED(data_->put_RatioType(id - kType1 + 1))) return FALSE;
    FireList({kRatioMin, kRatioMax});
    return TRUE;
  }
  if (id == kUseMinMax) {
    // Toggles, while the two mode commands below set the flag outright. It only chooses between
    // showing the range and showing the constants, and nothing is written to the recording.
    minMax_ = !minMax_;
    FireList({kModeMinMax, kModeConst, kRatioMin, kRatioMax});
    return TRUE;
  }
  if (id == kModeMinMax || id == kModeConst) {
    minMax_ = id == kModeMinMax;
    FireList({kUseMinMax, kRatioMin, kRatioMax});
    return TRUE;
  }
  return FALSE;
}

// Takes the track from the shared store and keeps the selected channel if that track still shows
// it, otherwise the track's first cell. If the track has no cell the channel becomes -1 and
// nothing is held. Unlike Execute it writes nothing back to the store, so answering a shared
// change does not cause another.
void CDetectorCommandGroup::Reselect() {
  ULONG order = 0;
  if (GetStore() && GetStore()->GetSharedLong(1, order)) selectedTrack_ = static_cast<LONG>(order);
  if (CellOf(selectedTrack_, selectedChannel_) < 0) {
    selectedChannel_ = -1;
    for (const Cell& cell : cells_)
      if (cell.valid && cell.track == selectedTrack_) {
        selectedChannel_ = cell.channel;
        break;
      }
  }
  SelectChannelObjects();
  FireSelection();
}

void CDetectorCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if (eventNumber == kEventActiveRecording || eventNumber == kEventDataChanged) {
    if (!BuildChannelGrid()) return;
    const int cell = CellOf(selectedTrack_, selectedChannel_);
    // Goes through Execute even for an unchanged selection, because the held objects must be
    // fetched again. A channel that lost its cell is replaced by the grid's first one.
    Execute(cell < 0 ? 0 : cell);
  } else if (eventNumber == kEventCalculateOptimalPinholes) {
    FireList({kPinhole, kAiryUnits, kOpticalSlice});
  }
}

void CDetectorCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                    const VARIANT&) {
  if (eventNumber == kPropertyFiltersets || eventNumber == kPropertyObjectives || eventNumber == kPropertyPinholes) {
    FireList({kPinhole, kOpticalSlice, kAiryUnits});
    return;
  }
  if (eventNumber == kPropertyEndOfAutoBC) {
    // A zero property number is passed over.
    if (propertyNumber) FireList({kDetectorGain, kAmplifierGain, kAmplifierOffset, kExposure, kUnmixGain, kUnmixOffset});
    return;
  }
  if (eventNumber != kPropertyKqv7Vba || !objectName) return;
  // For this event the object name carries the name of the changed property, compared without
  // regard to case. The tests below do not exclude each other: "RatioChannel1" refreshes the
  // source texts and also rebuilds the grid.
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (strcasecmp(objectName, name) == 0) return true;
    return false;
  };
  if (is({"RatioTrack1", "RatioTrack2", "RatioChannel1", "RatioChannel2"})) FireList({kSource1, kSource2, kFirstImages});
  if (is({"BitsPerSample"})) FireList({kRatioMin, kRatioMax});
  if (is({"DataAcquire", "DataColorRef", "TrackAcquire", "TrackAddNew", "TrackRemove", "MultiplexOrder", "RatioChannel1",
          "RatioChannel2"})) {
    if (!BuildChannelGrid()) return;
    // Stays with the shared track if the selected channel has gone, where OnEvent would fall back
    // to the first cell of the grid.
    Reselect();
  }
  if (is({"PinholeDiameter", "AotfAcquire"})) FireList({kPinhole, kOpticalSlice, kAiryUnits});
  if (is({"ZovWavelength"})) FireList({kOpticalSlice, kAiryUnits});
  if (is({"ABCCorrection"})) FireList({kDetectorGain, kAmplifierGain, kAmplifierOffset});
}

void CDetectorCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  // Only the track's slot matters here; a change of the channel in slot 0 alone does not move the
  // selection.
  if (index == 1) Reselect();
}

}  // namespace frontis
