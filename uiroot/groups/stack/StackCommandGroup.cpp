// The stack group's hand-over, its reads of the recording and the hardware,
// and its state, range, value and text callbacks.
#include "uiroot/groups/stack/StackCommandGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/com/Bstr.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/TrackFacts.h"
#include "uiroot/groups/stack/StackMessages.h"

namespace frontis {

namespace {

// Returns a reference the caller owns, or null for a null object or an unsupported interface. The
// members filled from it are given up through ReleaseHeld.
template <class I>
I* QueryFrom(IUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

constexpr OLE_COLOR kNoColour = 0xC0C0C0;
constexpr LONG kMessageOkCancel = 3;
constexpr LONG kAnswerOk = 1;

// A single space counts as no pinhole, just like an empty name.
bool HasPinholeName(BSTR name) {
  const std::string text = yrel::com::BstrToUtf8(name);
  return !text.empty() && text != " ";
}

}  // namespace

void CStackCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  // The undo was built on recording_, so it goes before that interface is released.
  undo_.reset();
  ReleaseHeld(zfin_);
  ReleaseHeld(focus_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
}

// Replaces all links to the host and its hardware, then rebuilds what depends on them: slice list,
// marks and undo. Missing hardware does not stop the set-up; the remaining parts are still
// connected and E_FAIL is returned at the end.
HRESULT CStackCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                 IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                 IDispatch* options) {
  // The old undo and interfaces go first, the undo ahead of the recording it was built on.
  undo_.reset();
  ReleaseHeld(zfin_);
  ReleaseHeld(focus_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  // Must follow the base class call, which receives the new objects that these getters are read
  // for.
  recording_ = QueryFrom<IDarvoRecording>(Recording(), IID_IDarvoRecording);
  scan_ = QueryFrom<IKetraScancontrol>(ScanControl(), IID_IKetraScancontrol);
  bool ok = SUCCEEDED(hr);
  if (Hardware()) {
    IDispatch* object = nullptr;
    if (SUCCEEDED(Hardware()->KetraFocus(&object)) && object) focus_ = QueryFrom<IKetraFocus>(object, IID_IKetraFocus);
    ReleaseHeld(object);
    VARIANT_BOOL selected = VARIANT_FALSE;
    // The earlier result stands last in the chain, so the focus position is read even if the base
    // class call failed.
    ok = focus_ && SUCCEEDED(focus_->IsSelected(&selected)) && selected &&
         SUCCEEDED(focus_->get_Position(&focusPosition_)) && ok;
    if (SUCCEEDED(Hardware()->KetraZfin(&object)) && object) zfin_ = QueryFrom<IKetraZfin>(object, IID_IKetraZfin);
    ReleaseHeld(object);
    CComVariant first(0L);
    CComBSTR name;
    // Index 0 picks the first drive. Its name is remembered, because ZDriveSelected later selects
    // the drive by name.
    if (zfin_ && SUCCEEDED(zfin_->Select(first, &selected)) && SUCCEEDED(zfin_->IsSelected(&selected)) && selected &&
        SUCCEEDED(zfin_->Name(&name)))
      zfinName_ = yrel::com::BstrToUtf8(name);
    else
      ok = false;
  } else {
    ok = false;
  }
  // The rebuild stands before ok so that short-circuiting cannot skip it after an earlier failure.
  ok = RebuildSliceList() && ok;
  RecomputeMarks();
  undo_ = std::make_unique<CZResolutionUndo>(recording_);
  if (GetStore()) GetStore()->SetSharedLong(3, mode_);
  // On success the base class's own code is passed on; any failure noted above becomes E_FAIL.
  return ok ? hr : E_FAIL;
}

// ---------------------------------------------------------------- reads

bool CStackCommandGroup::ReadStack(LONG& n, double& s, double& z) {
  // Reads count, interval and offset of the focus above the first slice, stopping at the first
  // failure. The outputs may then be partly filled, so callers use them after true.
  return Rec() && SUCCEEDED(Rec()->get_FramesPerStack(&n)) && SUCCEEDED(Rec()->get_FrameSpacing(&s)) &&
         SUCCEEDED(Rec()->get_Sample0Z(&z));
}

// The recording holds the mode as text, so the number is turned into a name first and the texts
// are compared.
bool CStackCommandGroup::IsSpecial(LONG mode) {
  std::u16string name;
  ModeName(Tools(), u"MakeSpecialScanModeName", mode, name);
  CComBSTR present;
  return Rec() && SUCCEEDED(Rec()->get_SpecialScanMode(&present)) && WideText(present) == name;
}

bool CStackCommandGroup::IsScanModeOf(std::initializer_list<LONG> modes) {
  CComBSTR present;
  if (!Rec() || FAILED(Rec()->get_ScanMode(&present))) return false;
  // The recording's text is read once and compared with the name of each mode in turn; an empty
  // list gives false.
  for (LONG mode : modes) {
    std::u16string name;
    ModeName(Tools(), u"MakeScanModeName", mode, name);
    if (WideText(present) == name) return true;
  }
  return false;
}

bool CStackCommandGroup::WriteSpecial(LONG mode) {
  std::u16string name;
  ModeName(Tools(), u"MakeSpecialScanModeName", mode, name);
  CComBSTR text(static_cast<int>(name.size()), name.c_str());
  return Rec() && SUCCEEDED(Rec()->put_SpecialScanMode(text));
}

// An unknown state counts as scanning: without a scan interface, or when the query fails, the
// answer is false and the commands that depend on it are disabled.
bool CStackCommandGroup::NotScanning() {
  VARIANT_BOOL scanning = VARIANT_TRUE;
  return scan_ && SUCCEEDED(scan_->IsScanning(&scanning)) && !scanning;
}

// This is more than a query: it selects the remembered drive and then asks whether that worked.
// Both calls write the same flag, and the answer of IsSelected is the one that counts. Code that
// uses the drive calls this first.
bool CStackCommandGroup::ZDriveSelected() {
  if (!zfin_) return false;
  CComVariant name(zfinName_.c_str());
  VARIANT_BOOL selected = VARIANT_FALSE;
  return SUCCEEDED(zfin_->Select(name, &selected)) && SUCCEEDED(zfin_->IsSelected(&selected)) && selected;
}

bool CStackCommandGroup::ZDriveUsable() {
  if (!ZDriveSelected()) return false;
  LONG type = 0;
  if (FAILED(zfin_->ZfinType(&type))) return false;
  if (type != 3) return true;  // only a piezo objective depends on the objective in use
  LONG position = 0;
  CComBSTR mounted, used;
  // The drive's position counts from 1 and the objective list from 0, so position 1 asks for entry
  // 0. The drive is usable when the objective mounted there is the one the recording uses.
  return MicroscopeInfo() && SUCCEEDED(zfin_->GetObjectivePosition(&position)) &&
         SUCCEEDED(MicroscopeInfo()->get_ObjectiveName(position - 1, &mounted)) && Rec() &&
         SUCCEEDED(Rec()->get_Objective(&used)) && WideText(mounted) == WideText(used);
}

// Looks for an acquired track that does not detect with a camera. Tracks that cannot be read are
// passed over, where ChannelThicknesses would give up.
bool CStackCommandGroup::ScanningTrackExists() {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track || !IsAcquired(track)) continue;
    LONG mode = -1;
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Lambda detection is enough by itself; otherwise the detection mode must be readable and
    // differ from 6, the value of kCameraDetectionMode.
    if (HasLambdaDetection(track) || (SUCCEEDED(track->GetDetectionMode(&mode, &ok)) && ok && mode != 6)) return true;
  }
  return false;
}

bool CStackCommandGroup::UseBcCorrection() {
  VARIANT_BOOL use = VARIANT_FALSE;
  return Rec() && SUCCEEDED(Rec()->get_UseBCCorrection(&use)) && use;
}

// Gives the limits of the interval for the current mode. With the Z drive the maximum is its whole
// travel, so positions from -50 to 200 give 250; the other modes use a fixed 200 and the focus
// drive's smallest step.
bool CStackCommandGroup::IntervalRange(double& minimum, double& maximum) {
  if (mode_ == kZDrive) {
    double top = 0, bottom = 0;
    if (!ZDriveSelected() || FAILED(zfin_->GetMaxPosition(&top)) || FAILED(zfin_->GetMinPosition(&bottom)))
      return false;
    minimum = 0.005;
    maximum = top - bottom;
    return true;
  }
  maximum = 200;
  return focus_ && SUCCEEDED(focus_->MinStackStep(&minimum));
}

// Collects the optical slice thickness of the acquired channels that have a pinhole. One
// unreadable track or channel makes the whole call fail, possibly with a partly filled list.
// Callers that need thicknesses alone pass named as false and skip the name and colour lookups.
bool CStackCommandGroup::ChannelThicknesses(std::vector<SliceItem>& items, bool named) {
  items.clear();
  LONG tracks = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&tracks))) return false;
  for (LONG order = 0; order < tracks; ++order) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    // Tracks are taken in multiplex order, and that position is what item.track and later the
    // selection hold, not the plain track index.
    if (FAILED(Rec()->TrackObjectByMultiplexOrder(order, &found, &track)) || !found || !track) return false;
    VARIANT_BOOL bleach = VARIANT_FALSE, ratio = VARIANT_FALSE;
    if (FAILED(track->get_IsBleachTrack(&bleach)) || FAILED(track->get_IsRatioTrack(&ratio))) return false;
    // Bleach and ratio tracks are left out even when they are acquired.
    if (!IsAcquired(track) || bleach || ratio) continue;
    LONG channels = 0;
    if (FAILED(track->DetectionChannelCount(&channels))) return false;
    for (LONG index = 0; index < channels; ++index) {
      CComPtr<IDarvoDetectionChannel> channel;
      CComBSTR pinhole, name;
      VARIANT_BOOL acquire = VARIANT_FALSE;
      if (FAILED(track->DetectionChannelObjectByIndex(index, &found, &channel)) || !found || !channel ||
          FAILED(channel->get_Acquire(&acquire)) || FAILED(channel->get_pinhole(&pinhole)))
        return false;
      if (!acquire || !HasPinholeName(pinhole)) continue;
      SliceItem item;
      item.channel = index;
      item.track = order;
      if (FAILED(channel->CalculateZResolution(&item.thickness))) return false;
      if (named) {
        if (FAILED(channel->get_Name(&name))) return false;
        item.name = yrel::com::BstrToUtf8(name);
        // The track suffix appears from four tracks on and counts from 1: order 0 gives "-T1".
        if (tracks > 3) item.name += "-T" + std::to_string(order + 1);
        item.colour = kNoColour;
        CComPtr<IDarvoDataChannel> data;
        VARIANT_BOOL dataAcquire = VARIANT_FALSE;
        LONG colour = 0;
        // The colour comes from the data channel of the same name if that one is acquired;
        // otherwise the grey set above stays.
        if (SUCCEEDED(track->DataChannelObjectByName(name, &found, &data)) && found && data &&
            SUCCEEDED(data->get_Acquire(&dataAcquire)) && dataAcquire && SUCCEEDED(data->get_ColorRef(&colour)))
          item.colour = static_cast<OLE_COLOR>(colour);
      }
      items.push_back(item);
    }
  }
  return true;
}

bool CStackCommandGroup::RebuildSliceList() { return ChannelThicknesses(slices_, true); }

LONG CStackCommandGroup::CurrentSlice() {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return 0;
  // The reverse of SetCurrentSlice, rounded to the nearest slice: z 4 at interval 2 gives 3.5, cut
  // to 3. A zero interval counts as slice 1, and 0 is returned when the stack cannot be read.
  return s == 0 ? 1 : static_cast<LONG>(z / s + 1.5);
}

// Tells whether the focus may move this far. Within the objective's working distance the answer is
// yes; beyond it the user is asked. Unreadable settings, a failed message or an answer other than
// OK count as no.
bool CStackCommandGroup::WorkingDistanceAllows(double move) {
  CComBSTR objective, id, producer;
  double magnification = 0, aperture = 0, refraction = 0, distance = 0;
  ObjectiveUVFitness uv{};
  ObjectiveScanFitness fitness{};
  VARIANT_BOOL custom = VARIANT_FALSE;
  if (!Rec() || !MicroscopeMaintain() || FAILED(Rec()->get_Objective(&objective)) ||
      FAILED(MicroscopeMaintain()->GetObjectiveSettings(objective, &id, &producer, &magnification, &aperture,
                                                         &refraction, &distance, &uv, &fitness, &custom)))
    return false;
  // The sign of the move does not matter. The distance is scaled by 1000 to the units of the move,
  // so 0.5 allows up to 500 either way.
  if (std::fabs(move) <= distance * 1000) return true;
  char text[256] = {};
  if (LoadStringA(YREL_THIS_MODULE(), IDS_STACK_WORKING_DISTANCE, text, sizeof text) <= 0) return false;
  VARIANT type, message;
  VariantInit(&type);
  type.vt = VT_I4;
  type.lVal = kMessageOkCancel;
  CComBSTR body(std::string_view(static_cast<const char*>(text)));
  VariantInit(&message);
  message.vt = VT_BSTR;
  // The variant borrows the string that body owns, so it must not be cleared, or the string would
  // be freed twice.
  message.bstrVal = body;
  CComVariant answer;
  LONG value = 0;
  return SUCCEEDED(LateCall(Tools(), u"DisplayMessage", DISPATCH_METHOD, {type, message}, &answer)) &&
         ResultLong(answer, value) && value == kAnswerOk;
}

// Sends the position to the drive and leaves focusPosition_ unchanged; updating that is a separate
// step, as MoveToSlice does through FocusMovedTo.
bool CStackCommandGroup::MoveFocusTo(double position) { return focus_ && SUCCEEDED(focus_->put_Position(position)); }

// ---------------------------------------------------------------- state callbacks

int CStackCommandGroup::IsVisibleStack(LONG id) {
  switch (id) {
    case 1: case 2: return mode_ == kMarks;
    // Needs scan mode 5 and one of the two special modes that EqualResolution switches between.
    case 17: return IsScanModeOf({5}) && (IsSpecial(1) || IsSpecial(2));
    case 27: return ScanningTrackExists();
    case 28: case 29: case 30: case 31: case 32: return ScanningTrackExists() && UseBcCorrection();
    default: return TRUE;
  }
}

int CStackCommandGroup::IsEnabledStack(LONG id) {
  switch (id) {
    case 13: return ZDriveUsable() && NotScanning();
    // Needs a valid snapshot from before the change, which is the one Undo restores.
    case 23: return undo_ && undo_->before.IsValid() && NotScanning();
    case 0: case 3: case 4: case 5: case 11: case 12: case 17: case 21: case 22: return NotScanning();
    default: return TRUE;
  }
}

int CStackCommandGroup::IsCheckedStack(LONG id) {
  switch (id) {
    // Commands 8 and 9 are the two sides of one flag, so one of them at most is checked.
    case 8: return keepInterval_ == 1;
    case 9: return keepInterval_ == 0;
    case 11: return mode_ == kMarks;
    case 12: return mode_ == kZSectioning;
    case 13: return mode_ == kZDrive;
    case 17: return IsSpecial(2);
    case 27: return UseBcCorrection();
    case 32: return abcTest_ != 0;
    default: return FALSE;
  }
}

double CStackCommandGroup::GetMinimumStack(LONG id) {
  double minimum = 0, maximum = 0;
  switch (id) {
    case 0: case 4: return 1;
    // The limits follow the mode, and 0 stands for limits that cannot be read.
    case 3: return IntervalRange(minimum, maximum) ? minimum : 0;
    default: return 0;
  }
}

double CStackCommandGroup::GetMaximumStack(LONG id) {
  double minimum = 0, maximum = 0;
  switch (id) {
    case 0: return kMaxSlices;
    case 3: return IntervalRange(minimum, maximum) ? maximum : 0;
    // The current slice can go up to the present count, so this limit moves with every change of
    // the slices.
    case 4: {
      LONG n = 0;
      return Rec() && SUCCEEDED(Rec()->get_FramesPerStack(&n)) ? n : 0;
    }
    case 25: {
      std::vector<SliceItem> items;
      double s = 0;
      // Rec() needs no test of its own here, because ChannelThicknesses has already failed without
      // a recording.
      if (!ChannelThicknesses(items, false) || items.empty() || FAILED(Rec()->get_FrameSpacing(&s))) return 0;
      double t = 0;
      for (const SliceItem& item : items) t = std::max(t, item.thickness);
      // The larger of 2t and t + s, with half as much again on top, t being the thickest slice.
      // Thickness 2 at interval 1 gives 6, and so does thickness 1 at interval 3.
      return 1.5 * (t > s ? 2 * t : t + s);
    }
    default: return 0;
  }
}

double CStackCommandGroup::GetDoubleStack(LONG id) {
  double value = 0;
  LONG n = 0;
  switch (id) {
    case 0: return Rec() && SUCCEEDED(Rec()->get_FramesPerStack(&n)) ? n : 0;
    // Both ids show the interval; id 25 differs by its maximum, which grows with the thickest
    // slice.
    case 3: case 25: return Rec() && SUCCEEDED(Rec()->get_FrameSpacing(&value)) ? value : 0;
    case 4: return CurrentSlice();
    case 6: {
      VARIANT_BOOL selected = VARIANT_FALSE;
      if (!focus_ || FAILED(focus_->IsSelected(&selected)) || !selected) return 0;
      return SUCCEEDED(focus_->get_RefractionCorrection(&value)) ? value : 0;
    }
    default: return 0;
  }
}

BOOL CStackCommandGroup::SetDoubleStack(LONG id, double value) {
  switch (id) {
    case 0: return SetSlices(value);
    case 3: return SetInterval(value);
    case 4: return SetCurrentSlice(value);
    case 6: {
      VARIANT_BOOL selected = VARIANT_FALSE;
      double s = 0;
      // After the new refraction correction the interval is read and set again, which makes
      // SetInterval recompute the offset, marks and range lines.
      if (!focus_ || FAILED(focus_->IsSelected(&selected)) || !selected ||
          FAILED(focus_->put_RefractionCorrection(value)) || !Rec() || FAILED(Rec()->get_FrameSpacing(&s)) ||
          !SetInterval(s))
        return FALSE;
      Announce({3});
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL CStackCommandGroup::GetStringStack(LONG id, CCommandText& text) {
  LONG n = 0;
  double s = 0, z = 0, reference = 0;
  switch (id) {
    // Five slices have four gaps, so 5 slices at 2 µm show as 8.00 µm.
    case 7: return ReadStack(n, s, z) && text.Format("%.2lf µm", (n - 1) * s);
    case 10: return ReadStack(n, s, z) && text.Format("%.2lf µm", s);
    case 14: return text.Format("%.2lf µm", firstMark_);
    case 15: return text.Format("%.2lf µm", lastMark_);
    case 26: return text.Format("%.2lf µm", GetMaximumStack(25));
    // The focus position less the stored one, which is the very target that command 30 moves to;
    // id 29 pairs with command 31 in the same way.
    case 28: return Rec() && SUCCEEDED(Rec()->get_FocusPosABC1(&reference)) &&
                    text.Format("%.2lf µm", focusPosition_ - reference);
    case 29: return Rec() && SUCCEEDED(Rec()->get_FocusPosABC2(&reference)) &&
                    text.Format("%.2lf µm", focusPosition_ - reference);
    case 21: {
      std::vector<SliceItem> items;
      if (!ChannelThicknesses(items, false) || items.empty()) return FALSE;
      double t = items.front().thickness;
      for (const SliceItem& item : items) t = std::min(t, item.thickness);
      // Half the thinnest slice, the value OptimalInterval starts from: thickness 0.8 shows as
      // 0.40.
      return text.Format("Optimal Interval: %.2lf µm", t * 0.5);
    }
    case 24: {
      // A pinhole, wavelength or objective set without an event to this
      // group would leave the list's thickness behind the channel's own:
      // the text is the channel's thickness now, as the Detectors show it.
      RebuildSliceList();
      // Looked up after the rebuild, since the new list may have other entries and an older index
      // could point past its end.
      const LONG index = GetLongStack(24);
      if (index < 0) return FALSE;
      return text.Format("%.2lf µm", slices_[static_cast<size_t>(index)].thickness);
    }
    default: return FALSE;
  }
}

LONG CStackCommandGroup::GetListSizeStack(LONG) { return static_cast<LONG>(slices_.size()); }

BOOL CStackCommandGroup::GetListStringStack(LONG, LONG index, CCommandText& text) {
  // The index comes from the caller and may belong to a longer, earlier list, so it is checked
  // before use here and in the list callbacks below.
  if (index < 0 || index >= static_cast<LONG>(slices_.size())) return FALSE;
  return text.Assign(slices_[static_cast<size_t>(index)].name.c_str()) != 0;
}

OLE_COLOR CStackCommandGroup::GetListColorStack(LONG, LONG index) {
  if (index < 0 || index >= static_cast<LONG>(slices_.size())) return kNoColour;
  return slices_[static_cast<size_t>(index)].colour;
}

double CStackCommandGroup::GetListDoubleStack(LONG, LONG index) {
  if (index < 0 || index >= static_cast<LONG>(slices_.size())) return 0;
  return slices_[static_cast<size_t>(index)].thickness;
}

// Finds the list position of the selected track and channel. The result is -1 when that channel is
// not listed, for instance because it is no longer acquired, so callers must test it before
// indexing.
LONG CStackCommandGroup::GetLongStack(LONG) {
  for (size_t i = 0; i < slices_.size(); ++i)
    if (slices_[i].track == selectedTrack_ && slices_[i].channel == selectedChannel_) return static_cast<LONG>(i);
  return -1;
}

// The user's choice of the channel whose optical slice the dialog shows; it
// holds until the Detectors select another channel (shared values 0 and 1).
BOOL CStackCommandGroup::SelectSliceChannel(LONG, LONG index) {
  if (index < 0 || index >= static_cast<LONG>(slices_.size())) return FALSE;
  // Track and channel are stored instead of the index, so the choice survives a rebuild that
  // shifts the entries.
  selectedTrack_ = slices_[static_cast<size_t>(index)].track;
  selectedChannel_ = slices_[static_cast<size_t>(index)].channel;
  Announce({24});
  return TRUE;
}

// Fires once per id in the given order; an id listed twice is announced twice.
void CStackCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// Both ends are included: 28 to 32 announces five commands.
void CStackCommandGroup::AnnounceRange(LONG first, LONG last) {
  for (LONG id = first; id <= last; ++id) FireCommandChanged(id);
}

}  // namespace frontis
