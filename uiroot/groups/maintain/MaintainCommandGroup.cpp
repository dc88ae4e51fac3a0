#include "uiroot/groups/maintain/MaintainCommandGroup.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <climits>
#include <cstdio>

#include "interfaces/automation/IKetraScancontrol.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/maintain/MaintainMessages.h"

namespace frontis {

namespace {

constexpr OLE_COLOR kGrey = 0xC0C0C0;
constexpr LONG kTypeError = 1;  // _MessageType eTypeError
constexpr const char* kFavorites = "Favorite Objectives";
constexpr const char* kCustom = "User Defined Objectives";
constexpr const char* kPotential = "Potential Objectives";
constexpr const char* kEmptyPosition = "Empty position";
constexpr const char* kFinished = "Parfocal correction finished. The new parameters are saved.";
constexpr const char* const kUvItems[] = {"no", "full", "364 nm"};
constexpr const char* const kScanItems[] = {"no", "yes"};
constexpr LONG kEventObjectives = 2, kEventPinholes = 3, kEventScanEnd = 8, kEventKqv7Vba = 33, kScanStart = 1200;
constexpr LONG kCandidates = 100;
constexpr LONG kLargestBase = 2147483548;  // the candidates stay within 32 bits

std::string Text(const CComBSTR& text) { return text.m_str ? yrel::com::BstrToUtf8(text) : std::string(); }

bool Same(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The leading decimal digits of an objective ID as a number (0 without digits).
long long IdNumber(const std::string& id) {
  long long value = 0;
  for (char c : id) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
    if (value > LLONG_MAX / 20) break;
  }
  return value;
}

template <class I>
HRESULT Typed(IDispatch* object, REFIID iid, I** out) {
  *out = nullptr;
  if (!object) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(out));
}

// The flag by reference: it is read after the call has written it.
bool Checked(HRESULT hr, const VARIANT_BOOL& flag) { return SUCCEEDED(hr) && flag != VARIANT_FALSE; }

}  // namespace

// ---------------------------------------------------------------- hand-over

void CMaintainCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseDevices();
}

void CMaintainCommandGroup::ReleaseDevices() {
  ReleaseHeld(calibration_);
  ReleaseHeld(focus_);
  ReleaseHeld(collimators_);
  ReleaseHeld(pinholes_);
}

HRESULT CMaintainCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                    IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                    IDispatch* options) {
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  ReleaseDevices();
  if (FAILED(hr) || !Kqv() || !Hardware()) return E_FAIL;
  CComPtr<IDispatch> object;
  if (FAILED(Kqv()->Calibration(&object)) || FAILED(Typed(object.p, IID_IKqvCalibration, &calibration_)))
    return E_FAIL;
  object.Release();
  // The focus is held even while the hardware has not selected one yet (its
  // boot may still run at login); the parfocal procedure selects it when it
  // reads the position.
  if (FAILED(Hardware()->KetraFocus(&object)) || FAILED(Typed(object.p, IID_IKetraFocus, &focus_))) return E_FAIL;
  folders_ = {kFavorites, kCustom, kPotential};
  folder_ = kFavorites;
  object.Release();
  if (FAILED(Hardware()->KetraCollimators(&object)) || FAILED(Typed(object.p, IID_IKetraCollimators, &collimators_)) ||
      !BuildCollimators())
    return E_FAIL;
  object.Release();
  if (FAILED(Hardware()->KetraPinholes(&object)) || FAILED(Typed(object.p, IID_IKetraPinholes, &pinholes_)) ||
      !BuildPinholes())
    return E_FAIL;
  ULONG order = 0;
  if (GetStore() && GetStore()->GetSharedLong(1, order)) currentTrack_ = static_cast<LONG>(order);
  return hr;
}

HRESULT CMaintainCommandGroup::SetMicroscopeController(IMicroscopeController* controller) {
  const HRESULT hr = CMicroscopeLinks::SetMicroscopeController(controller);
  if (FAILED(hr) || !BuildFocusSpeeds()) return E_FAIL;
  return hr;
}

// ---------------------------------------------------------------- helpers

void CMaintainCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

IDarvoRecording* CMaintainCommandGroup::Rec() {
  IDarvoRecording* recording = nullptr;
  if (!Recording() || FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording))))
    return nullptr;
  recording->Release();  // the links hold the object
  return recording;
}

bool CMaintainCommandGroup::FolderCount(const std::string& folder, LONG& count) {
  count = 0;
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m) return false;
  if (folder == kFavorites) return SUCCEEDED(m->get_FavoriteObjectiveCount(&count));
  if (folder == kCustom) return SUCCEEDED(m->get_CustomObjectiveCount(&count));
  if (folder == kPotential) return SUCCEEDED(m->get_PotentialObjectiveCount(&count));
  return false;
}

bool CMaintainCommandGroup::FolderName(const std::string& folder, LONG index, std::string& name) {
  name.clear();
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m) return false;
  CComBSTR text;
  HRESULT hr = E_FAIL;
  if (folder == kFavorites)
    hr = m->get_FavoriteObjectiveName(index, &text);
  else if (folder == kCustom)
    hr = m->get_CustomObjectiveName(index, &text);
  else if (folder == kPotential)
    hr = m->get_PotentialObjectiveName(index, &text);
  if (FAILED(hr)) return false;
  name = Text(text);
  return true;
}

bool CMaintainCommandGroup::ObjectiveSettings(const std::string& name, std::string* id, std::string* producer,
                                              double* magnification, double* refraction, bool* custom) {
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m) return false;
  CComBSTR idText, producerText;
  double mag = 0, aperture = 0, ref = 0, distance = 0;
  ObjectiveUVFitness uv = eUVFitnesNo;
  ObjectiveScanFitness scan = eScanFitnesNo;
  VARIANT_BOOL added = VARIANT_FALSE;
  if (FAILED(m->GetObjectiveSettings(CComBSTR(name), &idText, &producerText, &mag, &aperture, &ref, &distance, &uv,
                                     &scan, &added)))
    return false;
  if (id) *id = Text(idText);
  if (producer) *producer = Text(producerText);
  if (magnification) *magnification = mag;
  if (refraction) *refraction = ref;
  if (custom) *custom = added != VARIANT_FALSE;
  return true;
}

bool CMaintainCommandGroup::RevolverName(LONG position, std::string& name) {
  name.clear();
  CComBSTR text;
  if (!MicroscopeInfo() || FAILED(MicroscopeInfo()->get_ObjectiveName(position, &text))) return false;
  name = Text(text);
  return true;
}

void CMaintainCommandGroup::ShowMessage(UINT resource) {
  char message[256] = {};
  if (LoadStringA(YREL_THIS_MODULE(), resource, message, sizeof message) <= 0) return;
  CComVariant text(message);
  VARIANT result;
  VariantInit(&result);
  LateCall(Tools(), u"DisplayMessage", DISPATCH_METHOD, {Long(kTypeError), text}, &result);
  VariantClear(&result);
}

bool CMaintainCommandGroup::ScanRuns(bool& scanning) {
  CComPtr<IKetraScancontrol> scan;
  if (FAILED(Typed(ScanControl(), IID_IKetraScancontrol, &scan.p))) return false;
  VARIANT_BOOL runs = VARIANT_TRUE;
  if (FAILED(scan->IsScanning(&runs))) return false;
  scanning = runs != VARIANT_FALSE;
  return true;
}

// ---------------------------------------------------------------- states

int CMaintainCommandGroup::Shown(LONG id) {
  if (id >= 6 && id <= 12) {
    LONG count = 0;
    return MicroscopeInfo() && SUCCEEDED(MicroscopeInfo()->get_ObjectiveCount(&count)) && id - 6 < count;
  }
  if (id == 30) {
    VARIANT_BOOL velmoral = VARIANT_TRUE;
    return Info() && SUCCEEDED(Info()->IsVelmoral(&velmoral)) && !velmoral;
  }
  if (id >= 31 && id <= 37) return id - 31 < static_cast<LONG>(focusSpeeds_.size());
  if (id == 38) return mode_ == 1;
  if (id >= 45 && id <= 51) return !collimator_.empty();
  if (id == 52) {
    IKetraCollimators* c = SelectedCollimator();
    VARIANT_BOOL available = VARIANT_TRUE;
    return c && SUCCEEDED(c->AreObjectiveDataAvailable(&available)) && !available;
  }
  if (id == 56 || id == 61) {
    IKetraPinholes* p = SelectedPinhole();
    VARIANT_BOOL exists = VARIANT_FALSE;
    return p && Checked(p->ExistsZ(&exists), exists);
  }
  return TRUE;
}

int CMaintainCommandGroup::Allowed(LONG id) {
  switch (id) {
    case 13:
    case 15: {
      bool custom = false;
      return ObjectiveSettings(objective_, nullptr, nullptr, nullptr, nullptr, &custom) && custom;
    }
    case 14: return TRUE;
    case 16: return editMode_ == 0;
    case 17: return nonMaker_ && editMode_ == 0;
    case 18: return editMode_ == 0;
    case 19: return !nonMaker_ && editMode_ == 0;
    case 29: {
      CtlKind kind = eMicroKindNotAvailable;
      return MicroscopeMaintain() && SUCCEEDED(MicroscopeMaintain()->get_FocusStepKind(&kind)) &&
             kind == eMicroKindControllable;
    }
    case 30: {
      CtlKind kind = eMicroKindNotAvailable;
      return MicroscopeMaintain() && SUCCEEDED(MicroscopeMaintain()->get_ParfocalCorrectionKind(&kind)) &&
             kind == eMicroKindControllable;
    }
    case 38:
      for (const FocusSpeed& speed : focusSpeeds_)
        if (speed.Changed()) return TRUE;
      return FALSE;
    case 39:
    case 44: return !parfocalActive_;
    case 40: {
      CComBSTR inPath;
      return !parfocalObjective_.empty() && MicroscopeCtl() && SUCCEEDED(MicroscopeCtl()->get_Objective(&inPath)) &&
             Same(parfocalObjective_, Text(inPath));
    }
    case 41: return parfocalActive_;
    case 51: {
      IKetraCollimators* c = SelectedCollimator();
      VARIANT_BOOL available = VARIANT_FALSE;
      return c && Checked(c->AreObjectiveDataAvailable(&available), available);
    }
    case 65: {
      bool scanning = true;
      return ScanRuns(scanning) && !scanning;
    }
    default: return TRUE;
  }
}

int CMaintainCommandGroup::Ticked(LONG id) {
  switch (id) {
    case 16: return nonMaker_;
    case 28: return mode_ == 0;
    case 29: return mode_ == 1;
    case 30: return mode_ == 2;
    case 44: {
      VARIANT_BOOL on = VARIANT_FALSE;
      return MicroscopeMaintain() && Checked(MicroscopeMaintain()->get_ParfocalCorrection(&on), on);
    }
    case 66: return fastAdjust_;
    default: return FALSE;
  }
}

// ---------------------------------------------------------------- ranges

double CMaintainCommandGroup::Lowest(LONG id) {
  switch (id) {
    case 20: return 0.5;
    case 21: return 0.01;
    case 22: return 1;
    case 23: return 0.01;
    default: break;
  }
  if (id >= 31 && id <= 37) {
    LONG step = 0;
    if (!MicroscopeMaintain() || FAILED(MicroscopeMaintain()->get_FocusStepMin(&step))) return 0;
    return step == 0 ? 1 : step;
  }
  double real = 0;
  LONG whole = 0;
  if (id == 46 || id == 47) {
    IKetraCollimators* c = SelectedCollimator();
    if (!c) return 0;
    if (id == 46) return SUCCEEDED(c->MinPosition(&real)) ? real : 0;
    return SUCCEEDED(c->MinValue(&whole)) ? whole : 0;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return 0;
  switch (id) {
    case 54: return SUCCEEDED(p->MinPositionX(&real)) ? real : 0;
    case 55: return SUCCEEDED(p->MinPositionY(&real)) ? real : 0;
    case 56: return SUCCEEDED(p->MinPositionZ(&real)) ? real * 0.001 : 0;
    case 57: return SUCCEEDED(p->MinDiameter(&real)) ? real : 0;
    case 59: return SUCCEEDED(p->MinValueX(&whole)) ? whole : 0;
    case 60: return SUCCEEDED(p->MinValueY(&whole)) ? whole : 0;
    case 61: return SUCCEEDED(p->MinValueZ(&whole)) ? whole : 0;
    case 62: return SUCCEEDED(p->MinValue(&whole)) ? whole : 0;
    default: return 0;
  }
}

double CMaintainCommandGroup::Highest(LONG id) {
  switch (id) {
    case 20: return 200;
    case 21: return 2;
    case 22: return 2;
    case 23: return 100;
    default: break;
  }
  if (id >= 31 && id <= 37) {
    LONG step = 0;
    return MicroscopeMaintain() && SUCCEEDED(MicroscopeMaintain()->get_FocusStepMax(&step)) ? step : 0;
  }
  double real = 0;
  LONG whole = 0;
  if (id == 46 || id == 47) {
    IKetraCollimators* c = SelectedCollimator();
    if (!c) return 0;
    if (id == 46) return SUCCEEDED(c->MaxPosition(&real)) ? real : 0;
    return SUCCEEDED(c->MaxValue(&whole)) ? whole : 0;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return 0;
  switch (id) {
    case 54: return SUCCEEDED(p->MaxPositionX(&real)) ? real : 0;
    case 55: return SUCCEEDED(p->MaxPositionY(&real)) ? real : 0;
    case 56: return SUCCEEDED(p->MaxPositionZ(&real)) ? real * 0.001 : 0;
    case 57: return SUCCEEDED(p->MaxDiameter(&real)) ? real : 0;
    case 59: return SUCCEEDED(p->MaxValueX(&whole)) ? whole : 0;
    case 60: return SUCCEEDED(p->MaxValueY(&whole)) ? whole : 0;
    case 61: return SUCCEEDED(p->MaxValueZ(&whole)) ? whole : 0;
    case 62: return SUCCEEDED(p->MaxValue(&whole)) ? whole : 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------- lists

LONG CMaintainCommandGroup::ItemCount(LONG id) {
  LONG count = 0;
  switch (id) {
    case 3: return static_cast<LONG>(folders_.size());
    case 4: return FolderCount(folder_, count) ? count : 0;
    case 24: return 3;
    case 25: return 2;
    case 45: return static_cast<LONG>(collimatorList_.size());
    case 53: return static_cast<LONG>(pinholeList_.size());
    default: return 0;
  }
}

BOOL CMaintainCommandGroup::ItemText(LONG id, LONG index, CCommandText& text) {
  if (index < 0) return FALSE;
  const size_t i = static_cast<size_t>(index);
  switch (id) {
    case 3: return i < folders_.size() && text.Assign(folders_[i].c_str());
    case 4: {
      std::string name;
      return FolderName(folder_, index, name) && text.Assign(name.c_str());
    }
    case 24: return i < 3 && text.Assign(kUvItems[i]);
    case 25: return i < 2 && text.Assign(kScanItems[i]);
    case 45: return i < collimatorList_.size() && text.Assign(collimatorList_[i].name.c_str());
    case 53: return i < pinholeList_.size() && text.Assign(pinholeList_[i].c_str());
    default: return FALSE;
  }
}

BOOL CMaintainCommandGroup::PickItem(LONG id, LONG index) {
  switch (id) {
    case 3:
      if (index < 0 || index >= static_cast<LONG>(folders_.size())) return FALSE;
      folder_ = folders_[static_cast<size_t>(index)];
      FireCommandChanged(3);
      FireCommandListChanged(4);
      Announce({13, 15});
      return TRUE;
    case 4: {
      std::string name;
      if (!FolderName(folder_, index, name)) return FALSE;
      objective_ = name;
      Announce({13, 15});
      return TRUE;
    }
    case 24: uvFitness_ = index; return TRUE;
    case 25: scanFitness_ = index; return TRUE;
    case 45:
      if (index < 0 || index >= static_cast<LONG>(collimatorList_.size())) return FALSE;
      collimator_ = collimatorList_[static_cast<size_t>(index)].name;
      Announce({46, 48});
      return TRUE;
    case 53:
      if (index < 0 || index >= static_cast<LONG>(pinholeList_.size())) return FALSE;
      pinhole_ = pinholeList_[static_cast<size_t>(index)];
      Announce({54, 55, 56, 59, 60, 61, 57, 62, 58});
      return TRUE;
    default: return FALSE;
  }
}

BOOL CMaintainCommandGroup::MountObjective(LONG, LONG) {
  if (!MicroscopeMaintain() || FAILED(MicroscopeMaintain()->ChangeObjective(position_, CComBSTR(objective_))))
    return FALSE;
  FireCommandListChanged(3);
  FireCommandChanged(3);
  FireCommandListChanged(4);
  FireCommandChanged(4);
  return TRUE;
}

// ---------------------------------------------------------------- values

LONG CMaintainCommandGroup::WholeValue(LONG id) {
  switch (id) {
    case 3:
      for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i] == folder_) return static_cast<LONG>(i);
      return -1;
    case 4: {
      LONG count = 0;
      if (!FolderCount(folder_, count)) return -1;
      for (LONG i = 0; i < count; ++i) {
        std::string name;
        if (FolderName(folder_, i, name) && name == objective_) return i;
      }
      return -1;
    }
    case 5: return -1;
    case 24: return uvFitness_;
    case 25: return scanFitness_;
    case 45:
      for (size_t i = 0; i < collimatorList_.size(); ++i)
        if (collimatorList_[i].name == collimator_) return static_cast<LONG>(i);
      return -1;
    case 53:
      for (size_t i = 0; i < pinholeList_.size(); ++i)
        if (pinholeList_[i] == pinhole_) return static_cast<LONG>(i);
      return -1;
    default: break;
  }
  LONG value = 0;
  if (id == 47) {
    IKetraCollimators* c = SelectedCollimator();
    return c && SUCCEEDED(c->get_Value(&value)) ? value : 0;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return 0;
  HRESULT hr = E_FAIL;
  switch (id) {
    case 59: hr = p->get_ValueX(&value); break;
    case 60: hr = p->get_ValueY(&value); break;
    case 61: hr = p->get_ValueZ(&value); break;
    case 62: hr = p->get_Value(&value); break;
    default: break;
  }
  return SUCCEEDED(hr) ? value : 0;
}

BOOL CMaintainCommandGroup::PutWhole(LONG id, LONG value) {
  if (id == 47) {
    IKetraCollimators* c = SelectedCollimator();
    if (!c || FAILED(c->put_Value(value))) return FALSE;
    FireCommandChanged(46);
    return TRUE;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return FALSE;
  HRESULT hr = E_FAIL;
  LONG announce = -1;
  switch (id) {
    case 59: hr = p->put_ValueX(value), announce = 54; break;
    case 60: hr = p->put_ValueY(value), announce = 55; break;
    case 61: hr = p->put_ValueZ(value), announce = 56; break;
    case 62: hr = p->put_Value(value), announce = 57; break;
    default: return FALSE;
  }
  if (FAILED(hr)) return FALSE;
  FireCommandChanged(announce);
  return TRUE;
}

double CMaintainCommandGroup::RealValue(LONG id) {
  switch (id) {
    case 20: return magnification_;
    case 21: return aperture_;
    case 22: return refraction_;
    case 23: return distance_;
    default: break;
  }
  if (id >= 31 && id <= 37) {
    const size_t p = static_cast<size_t>(id - 31);
    return p < focusSpeeds_.size() ? focusSpeeds_[p].now : 0;
  }
  double value = 0;
  if (id == 46) {
    IKetraCollimators* c = SelectedCollimator();
    return c && SUCCEEDED(c->get_Position(&value)) ? value : 0;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return 0;
  switch (id) {
    case 54: return SUCCEEDED(p->get_PositionX(&value)) ? value : 0;
    case 55: return SUCCEEDED(p->get_PositionY(&value)) ? value : 0;
    case 56: return SUCCEEDED(p->get_PositionZ(&value)) ? value * 0.001 : 0;
    case 57: return SUCCEEDED(p->get_Diameter(&value)) ? value : 0;
    default: return 0;
  }
}

BOOL CMaintainCommandGroup::PutReal(LONG id, double value) {
  // The objective's values stay within their records' ranges.
  if (id >= 20 && id <= 23) {
    if (std::isnan(value)) return FALSE;
    value = std::clamp(value, Lowest(id), Highest(id));
  }
  switch (id) {
    case 20: magnification_ = value; return TRUE;
    case 21: aperture_ = value; return TRUE;
    case 22: refraction_ = value; return TRUE;
    case 23: distance_ = value; return TRUE;
    default: break;
  }
  if (id >= 31 && id <= 37) {
    const size_t p = static_cast<size_t>(id - 31);
    if (p >= focusSpeeds_.size()) return FALSE;
    focusSpeeds_[p].now = static_cast<LONG>(value);
    FireCommandChanged(38);
    return TRUE;
  }
  if (id == 46) {
    IKetraCollimators* c = SelectedCollimator();
    if (!c || FAILED(c->put_Position(value))) return FALSE;
    FireCommandChanged(47);
    return TRUE;
  }
  IKetraPinholes* p = SelectedPinhole();
  if (!p) return FALSE;
  switch (id) {
    case 54:
      if (FAILED(p->put_PositionX(value))) return FALSE;
      FireCommandChanged(59);
      return TRUE;
    case 55:
      if (FAILED(p->put_PositionY(value))) return FALSE;
      FireCommandChanged(60);
      return TRUE;
    case 56:
      if (FAILED(p->put_PositionZ(value * 1000))) return FALSE;
      FireCommandChanged(61);
      return TRUE;
    case 57:
      if (FAILED(p->put_Diameter(value)) || !DiameterToTracks(value)) return FALSE;
      FireCommandChanged(62);
      return TRUE;
    default: return FALSE;
  }
}

BOOL CMaintainCommandGroup::TextValue(LONG id, CCommandText& text) {
  switch (id) {
    case 17: return text.Assign(producer_.c_str());
    case 18: return text.Assign(name_.c_str());
    case 19: return text.Assign(id_.c_str());
    case 42: return text.Assign(parfocalObjective_.c_str());
    case 43: return text.Assign(parfocalMessage_.c_str());
    case 48: {
      IKetraCollimators* c = SelectedCollimator();
      CComBSTR summary;
      return c && SUCCEEDED(c->Summary(&summary)) && text.Assign(Text(summary).c_str());
    }
    case 58: {
      IKetraPinholes* p = SelectedPinhole();
      CComBSTR summary;
      return p && SUCCEEDED(p->Summary(&summary)) && text.Assign(Text(summary).c_str());
    }
    default: break;
  }
  if (id >= 6 && id <= 12) {
    std::string name;
    return RevolverName(id - 6, name) && text.Assign(name.c_str());
  }
  return FALSE;
}

BOOL CMaintainCommandGroup::PutTextValue(LONG id, const char* text) {
  const std::string value = text ? text : "";
  switch (id) {
    case 17: producer_ = value; return TRUE;
    case 18: name_ = value; return TRUE;
    case 19: id_ = value; return TRUE;
    default: return FALSE;
  }
}

OLE_COLOR CMaintainCommandGroup::Tint(LONG id) {
  OLE_COLOR color = kGrey;
  if (!MicroscopeInfo() || FAILED(MicroscopeInfo()->get_ObjectiveColor(id - 6, &color))) return kGrey;
  return color;
}

// ---------------------------------------------------------------- execution

BOOL CMaintainCommandGroup::Run(LONG id) {
  switch (id) {
    case 0: {
      CComPtr<IDispatch> darvo;
      if (!Kqv() || FAILED(Kqv()->ExternalDarvoObject(&darvo)) || !darvo) return FALSE;
      return SUCCEEDED(LateCall(darvo, u"DspLoadDisplay", DISPATCH_METHOD, {}, nullptr));
    }
    case 1: {
      VARIANT_BOOL shown = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->ShowScannerCalibDialog(&shown));
    }
    case 2: {
      VARIANT_BOOL passed = VARIANT_FALSE, done = VARIANT_FALSE;
      return Kqv() && Checked(Kqv()->DoPasswordCheckDialog(&passed), passed) && Checked(Kqv()->TestGrid(&done), done);
    }
    case 13: return RemoveObjective();
    case 14:
      ResetEditFields();
      editMode_ = 0;
      Announce({16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
      return TRUE;
    case 15: return EditObjective();
    case 16: return ToggleNonMaker();
    case 26: return AddApply();
    case 27: return EditApply();
    case 28:
    case 29:
    case 30:
      mode_ = id - 28;
      FireCommandChanged(38);
      return TRUE;
    case 38:
      if (!WriteFocusSpeeds() || !BuildFocusSpeeds()) return FALSE;
      Announce({31, 32, 33, 34, 35, 36, 37});
      return TRUE;
    case 39: return StartParfocal();
    case 40: return NextParfocal();
    case 41: return CancelParfocal();
    case 44: {
      IMicroscopeMaintain* m = MicroscopeMaintain();
      VARIANT_BOOL on = VARIANT_FALSE;
      if (!m || FAILED(m->get_ParfocalCorrection(&on))) return FALSE;
      return SUCCEEDED(m->put_ParfocalCorrection(on ? VARIANT_FALSE : VARIANT_TRUE));
    }
    case 49: {
      IKetraCollimators* c = SelectedCollimator();
      VARIANT_BOOL done = VARIANT_FALSE;
      return c && Checked(c->StorePositionAsDefault(&done), done);
    }
    case 50: {
      IKetraCollimators* c = SelectedCollimator();
      VARIANT_BOOL done = VARIANT_FALSE;
      if (!c || !Checked(c->MoveToDefaultPosition(&done), done)) return FALSE;
      FireCommandChanged(46);
      return TRUE;
    }
    case 51: {
      VARIANT_BOOL done = VARIANT_FALSE;
      if (!SelectedCollimator() || !calibration_ ||
          !Checked(calibration_->MoveToOptimalCollimatorPosition(CComBSTR(collimator_), &done), done))
        return FALSE;
      Announce({56, 46});
      return TRUE;
    }
    case 63: {
      IKetraPinholes* p = SelectedPinhole();
      VARIANT_BOOL done = VARIANT_FALSE;
      return p && Checked(p->SavePosition(&done), done);
    }
    case 64: {
      IKetraPinholes* p = SelectedPinhole();
      VARIANT_BOOL done = VARIANT_FALSE;
      if (!p || !Checked(p->MoveToStoredPosition(&done), done)) return FALSE;
      Announce({54, 55, 56});
      return TRUE;
    }
    case 65: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return !pinhole_.empty() && calibration_ &&
             Checked(calibration_->AdjustPinhole(CComBSTR(pinhole_), currentTrack_, fastAdjust_ ? 1 : 0, &done), done);
    }
    case 66: fastAdjust_ = !fastAdjust_; return TRUE;
    default: break;
  }
  if (id >= 6 && id <= 12) {
    position_ = id - 6;
    RevolverName(position_, objective_);
    folder_ = kFavorites;
    FireCommandListChanged(3);
    FireCommandChanged(3);
    // The objective list now shows the favourites: its items change with the folder.
    FireCommandListChanged(4);
    FireCommandChanged(4);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- objectives

void CMaintainCommandGroup::ResetEditFields() {
  nonMaker_ = false;
  producer_ = kMaker;
  name_ = "new objective";
  id_.clear();
  uvFitness_ = 0;
  scanFitness_ = 1;
  magnification_ = 1.0;
  aperture_ = 1.0;
  refraction_ = 1.0;
  distance_ = 0.1;
}

BOOL CMaintainCommandGroup::RemoveObjective() {
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m || FAILED(m->DeleteCustomObjective(CComBSTR(objective_)))) return FALSE;
  LONG count = 0;
  if (FAILED(m->get_CustomObjectiveCount(&count))) return FALSE;
  objective_.clear();
  if (count >= 1 && !FolderName(kCustom, 0, objective_)) return FALSE;
  FireCommandListChanged(3);
  FireCommandChanged(3);
  FireCommandListChanged(4);
  FireCommandChanged(4);
  return TRUE;
}

BOOL CMaintainCommandGroup::EditObjective() {
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m) return FALSE;
  CComBSTR id, producer;
  double magnification = 0, aperture = 0, refraction = 0, distance = 0;
  ObjectiveUVFitness uv = eUVFitnesNo;
  ObjectiveScanFitness scan = eScanFitnesNo;
  VARIANT_BOOL custom = VARIANT_FALSE;
  if (FAILED(m->GetObjectiveSettings(CComBSTR(objective_), &id, &producer, &magnification, &aperture, &refraction,
                                     &distance, &uv, &scan, &custom)))
    return FALSE;
  id_ = Text(id);
  producer_ = Text(producer);
  magnification_ = magnification;
  aperture_ = aperture;
  refraction_ = refraction;
  distance_ = distance;
  uvFitness_ = uv;
  scanFitness_ = scan;
  name_ = objective_;
  nonMaker_ = !Same(producer_, kMaker);
  editMode_ = 1;
  Announce({16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
  return TRUE;
}

BOOL CMaintainCommandGroup::ToggleNonMaker() {
  if (!nonMaker_) {
    std::string id;
    if (!NewObjectiveId(id)) return FALSE;
    nonMaker_ = true;
    producer_ = "producer";
    id_ = id;
  } else {
    nonMaker_ = false;
    producer_ = kMaker;
    id_.clear();
  }
  Announce({19, 17});
  return TRUE;
}

bool CMaintainCommandGroup::PotentialNameTaken(const std::string& name) {
  LONG count = 0;
  if (!FolderCount(kPotential, count)) return true;
  for (LONG i = 0; i < count; ++i) {
    std::string potential;
    if (!FolderName(kPotential, i, potential) || potential == name) return true;
  }
  return false;
}

bool CMaintainCommandGroup::PotentialIdTaken(const std::string& id) {
  LONG count = 0;
  if (!FolderCount(kPotential, count)) return true;
  for (LONG i = 0; i < count; ++i) {
    std::string name, potentialId;
    if (!FolderName(kPotential, i, name) || !ObjectiveSettings(name, &potentialId, nullptr, nullptr, nullptr, nullptr) ||
        potentialId == id)
      return true;
  }
  return false;
}

BOOL CMaintainCommandGroup::AddApply() {
  if (name_.empty()) return ShowMessage(IDS_OBJECTIVE_NAME_INVALID), FALSE;
  if (PotentialNameTaken(name_)) return ShowMessage(IDS_OBJECTIVE_NAME_TAKEN), FALSE;
  if (!nonMaker_) {
    if (id_.empty()) return ShowMessage(IDS_OBJECTIVE_ID_INVALID), FALSE;
    if (PotentialIdTaken(id_)) return ShowMessage(IDS_OBJECTIVE_ID_TAKEN), FALSE;
  }
  if (producer_.empty()) return ShowMessage(IDS_OBJECTIVE_PRODUCER_INVALID), FALSE;
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m || FAILED(m->AddCustomObjective(CComBSTR(name_), CComBSTR(id_), CComBSTR(producer_), magnification_,
                                         aperture_, refraction_, distance_,
                                         static_cast<ObjectiveUVFitness>(uvFitness_),
                                         static_cast<ObjectiveScanFitness>(scanFitness_))))
    return FALSE;
  if (nonMaker_ && !NewObjectiveId(id_)) return FALSE;
  folder_ = kCustom;
  objective_ = name_;
  FireCommandListChanged(3);
  FireCommandChanged(3);
  FireCommandListChanged(4);
  FireCommandChanged(4);
  // The ID field shows the next free ID now.
  if (nonMaker_) FireCommandChanged(19);
  return TRUE;
}

// Writes the six values in their order; when one write fails, the values read
// before are written back, so the objective is left as it was.
BOOL CMaintainCommandGroup::EditApply() {
  IMicroscopeMaintain* m = MicroscopeMaintain();
  if (!m) return FALSE;
  const CComBSTR name(name_);
  CComBSTR id, producer;
  double magnification = 0, aperture = 0, refraction = 0, distance = 0;
  ObjectiveUVFitness uv = eUVFitnesNo;
  ObjectiveScanFitness scan = eScanFitnesNo;
  VARIANT_BOOL custom = VARIANT_FALSE;
  if (FAILED(m->GetObjectiveSettings(name, &id, &producer, &magnification, &aperture, &refraction, &distance, &uv, &scan,
                                     &custom)))
    return FALSE;
  using Write = HRESULT (STDMETHODCALLTYPE IMicroscopeMaintain::*)(BSTR, DOUBLE);
  const struct {
    Write write;
    double wanted, before;
  } steps[] = {{&IMicroscopeMaintain::SetObjectiveMagnification, magnification_, magnification},
               {&IMicroscopeMaintain::SetObjectiveAperture, aperture_, aperture},
               {&IMicroscopeMaintain::SetObjectiveImmersionRefraction, refraction_, refraction},
               {&IMicroscopeMaintain::SetObjectiveMaximumFreeWorkingDistance, distance_, distance},
               {&IMicroscopeMaintain::SetObjectiveUVFitness, double(uvFitness_), double(uv)},
               {&IMicroscopeMaintain::SetObjectiveScanFitness, double(scanFitness_), double(scan)}};
  for (size_t k = 0; k < std::size(steps); ++k) {
    if (SUCCEEDED((m->*steps[k].write)(name, steps[k].wanted))) continue;
    for (size_t back = 0; back < k; ++back) (m->*steps[back].write)(name, steps[back].before);
    return FALSE;
  }
  return TRUE;
}

bool CMaintainCommandGroup::NewObjectiveId(std::string& id) {
  LONG count = 0;
  if (!FolderCount(kPotential, count)) return false;
  long long largest = 0;
  for (LONG i = 0; i < count; ++i) {
    std::string name, potentialId;
    bool custom = false;
    if (!FolderName(kPotential, i, name) || !ObjectiveSettings(name, &potentialId, nullptr, nullptr, nullptr, &custom))
      return false;
    if (!custom && IdNumber(potentialId) > largest) largest = IdNumber(potentialId);
  }
  long long base = 1;
  for (long long m = largest; m >= 2; m /= 10) base *= 10;
  if (base >= kLargestBase) return false;
  std::vector<long long> used;
  if (!FolderCount(kCustom, count)) return false;
  for (LONG i = 0; i < count; ++i) {
    std::string name, customId;
    if (!FolderName(kCustom, i, name) || !ObjectiveSettings(name, &customId, nullptr, nullptr, nullptr, nullptr))
      return false;
    used.push_back(IdNumber(customId));
  }
  for (long long candidate = base; candidate < base + kCandidates; ++candidate) {
    bool taken = false;
    for (long long u : used) taken = taken || u == candidate;
    if (taken) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(candidate));
    id = text;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- focus speeds

bool CMaintainCommandGroup::StepKindControllable() {
  CtlKind kind = eMicroKindNotAvailable;
  return MicroscopeMaintain() && SUCCEEDED(MicroscopeMaintain()->get_FocusStepKind(&kind)) &&
         kind == eMicroKindControllable;
}

bool CMaintainCommandGroup::BuildFocusSpeeds() {
  focusSpeeds_.clear();
  if (!MicroscopeMaintain()) return false;
  CtlKind kind = eMicroKindNotAvailable;
  if (FAILED(MicroscopeMaintain()->get_FocusStepKind(&kind))) return false;
  if (kind != eMicroKindControllable) return true;
  LONG count = 0;
  if (!MicroscopeInfo() || FAILED(MicroscopeInfo()->get_ObjectiveCount(&count))) return false;
  for (LONG p = 0; p < count; ++p) {
    LONG v = 0;
    if (FAILED(MicroscopeMaintain()->get_FocusStep(p, &v))) return false;
    focusSpeeds_.push_back({v == 0 ? 1 : v, v});
  }
  return true;
}

bool CMaintainCommandGroup::WriteFocusSpeeds() {
  if (!StepKindControllable()) return false;
  for (size_t p = 0; p < focusSpeeds_.size(); ++p)
    if (focusSpeeds_[p].Changed() &&
        FAILED(MicroscopeMaintain()->put_FocusStep(static_cast<LONG>(p), focusSpeeds_[p].now)))
      return false;
  return true;
}

// ---------------------------------------------------------------- parfocal correction

bool CMaintainCommandGroup::Precedes(const ParfocalEntry& a, const ParfocalEntry& b) {
  const bool aDry = a.refraction == 1.0, bDry = b.refraction == 1.0;
  if (aDry && b.refraction > 1.0) return true;
  if ((aDry && bDry) || (a.refraction > 1.0 && b.refraction > 1.0)) {
    if (a.magnification != b.magnification) return a.magnification > b.magnification;
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  }
  return false;
}

bool CMaintainCommandGroup::BuildParfocalList() {
  parfocalList_.clear();
  LONG count = 0;
  if (!MicroscopeInfo() || FAILED(MicroscopeInfo()->get_ObjectiveCount(&count))) return false;
  for (LONG p = 0; p < count; ++p) {
    ParfocalEntry entry;
    if (!RevolverName(p, entry.name)) return false;
    if (entry.name.empty() || Same(entry.name, kEmptyPosition)) continue;
    if (!ObjectiveSettings(entry.name, nullptr, nullptr, &entry.magnification, &entry.refraction, nullptr))
      return false;
    auto at = parfocalList_.begin();
    while (at != parfocalList_.end() && !Precedes(entry, *at)) ++at;
    parfocalList_.insert(at, entry);
  }
  return true;
}

bool CMaintainCommandGroup::NextObjective(const std::string& after, std::string& next) {
  next.clear();
  if (after.empty()) {
    if (!BuildParfocalList()) return false;
    if (!parfocalList_.empty()) next = parfocalList_.front().name;
    return true;
  }
  ParfocalEntry named;
  named.name = after;
  if (!ObjectiveSettings(after, nullptr, nullptr, &named.magnification, &named.refraction, nullptr)) return false;
  for (const ParfocalEntry& entry : parfocalList_)
    if (Precedes(named, entry)) {
      next = entry.name;
      break;
    }
  return true;
}

bool CMaintainCommandGroup::StoreFocusPosition() {
  LONG steps = 0;
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (!focus_ || FAILED(focus_->IsSelected(&selected))) return false;
  if (!selected && !Checked(focus_->Select(Long(0), &selected), selected)) return false;
  if (FAILED(focus_->get_StepPosition(&steps))) return false;
  for (ParfocalEntry& entry : parfocalList_)
    if (Same(entry.name, parfocalObjective_)) {
      entry.focusPosition = steps;
      return true;
    }
  return false;
}

// Brings the parfocal objective into the light path, or asks for it; the message says which.
bool CMaintainCommandGroup::PutOnRevolver(const std::string& name) {
  CtlKind kind = eMicroKindNotAvailable;
  if (!MicroscopeInfo() || FAILED(MicroscopeInfo()->get_ObjectiveRevolverKind(&kind))) return false;
  char message[512];
  if (kind == eMicroKindControllable) {
    if (!Rec() || FAILED(Rec()->put_Objective(CComBSTR(name)))) return false;
    std::snprintf(message, sizeof message,
                  "Objective %s will move to the light path. Get in focus with your slide object. Continue with next !",
                  name.c_str());
  } else {
    std::snprintf(message, sizeof message,
                  "Set objective %s to the light path. Get in focus with your slide object. Continue with next !",
                  name.c_str());
  }
  parfocalMessage_ = message;
  return true;
}

bool CMaintainCommandGroup::FinishParfocal() {
  LONG count = 0;
  if (!MicroscopeInfo() || !MicroscopeMaintain() || FAILED(MicroscopeInfo()->get_ObjectiveCount(&count))) return false;
  for (size_t k = 0; k < parfocalList_.size(); ++k) {
    const ParfocalEntry& entry = parfocalList_[k];
    const LONG offset = entry.focusPosition - parfocalList_.front().focusPosition;
    bool placed = false;
    for (LONG p = 0; p < count; ++p) {
      std::string name;
      if (!RevolverName(p, name)) return false;
      if (Same(name, entry.name)) {
        if (FAILED(MicroscopeMaintain()->SetParfocalCorrectionOffset(p, offset))) return false;
        placed = true;
      } else if (k == 0 && (name.empty() || Same(name, kEmptyPosition)) &&
                 FAILED(MicroscopeMaintain()->SetParfocalCorrectionOffset(p, 0))) {
        return false;
      }
    }
    if (!placed) return false;
  }
  return true;
}

BOOL CMaintainCommandGroup::StartParfocal() {
  if (parfocalActive_ || !MicroscopeMaintain()) return FALSE;
  parfocalObjective_.clear();
  if (!NextObjective("", parfocalObjective_)) return FALSE;
  if (!parfocalObjective_.empty()) {
    VARIANT_BOOL on = VARIANT_FALSE;
    if (FAILED(MicroscopeMaintain()->get_ParfocalCorrection(&on))) return FALSE;
    parfocalWasOn_ = on != VARIANT_FALSE;
    if (parfocalWasOn_ && FAILED(MicroscopeMaintain()->put_ParfocalCorrection(VARIANT_FALSE))) return FALSE;
    if (!PutOnRevolver(parfocalObjective_)) return FALSE;
    parfocalActive_ = true;
  } else {
    parfocalMessage_ = kFinished;
    parfocalActive_ = false;
  }
  Announce({43, 42, 40, 41, 44});
  return TRUE;
}

BOOL CMaintainCommandGroup::NextParfocal() {
  if (!StoreFocusPosition()) return FALSE;
  bool done = false;
  std::string next;
  if (NextObjective(parfocalObjective_, next)) {
    parfocalObjective_ = next;
    if (!next.empty()) {
      done = PutOnRevolver(next);
    } else {
      parfocalMessage_ = kFinished;
      if (FinishParfocal() && MicroscopeMaintain() &&
          SUCCEEDED(MicroscopeMaintain()->put_ParfocalCorrection(parfocalWasOn_ ? VARIANT_TRUE : VARIANT_FALSE))) {
        parfocalActive_ = false;
        done = true;
      }
    }
  }
  Announce({43, 42, 39, 41, 44});
  return done;
}

BOOL CMaintainCommandGroup::CancelParfocal() {
  if (!parfocalActive_ || !MicroscopeMaintain() ||
      FAILED(MicroscopeMaintain()->put_ParfocalCorrection(parfocalWasOn_ ? VARIANT_TRUE : VARIANT_FALSE)))
    return FALSE;
  parfocalMessage_.clear();
  parfocalObjective_.clear();
  parfocalActive_ = false;
  Announce({43, 42, 39, 40, 44});
  return TRUE;
}

// ---------------------------------------------------------------- collimators and pinholes

bool CMaintainCommandGroup::BuildCollimators() {
  collimatorList_.clear();
  LONG count = 0;
  if (!collimators_ || FAILED(collimators_->Count(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (!Checked(collimators_->Select(Long(i), &flag), flag)) return false;
    if (FAILED(collimators_->IsKqvCollimator(&flag))) return false;
    if (!flag) continue;
    CComBSTR name, servo;
    if (FAILED(collimators_->Name(&name)) || FAILED(collimators_->ServoName(&servo))) return false;
    collimatorList_.push_back({Text(name), Text(servo)});
    if (collimatorList_.size() == 1) collimator_ = collimatorList_.front().name;
  }
  return true;
}

bool CMaintainCommandGroup::BuildPinholes() {
  pinholeList_.clear();
  LONG count = 0;
  if (!pinholes_ || FAILED(pinholes_->Count(&count))) return false;
  bool changed = false;
  for (LONG i = 0; i < count; ++i) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    CComBSTR text;
    if (!Checked(pinholes_->Select(Long(i), &selected), selected) || FAILED(pinholes_->Name(&text))) return false;
    const std::string name = Text(text);
    bool known = false;
    for (const std::string& listed : pinholeList_) known = known || Same(listed, name);
    if (known) continue;
    if (pinholeList_.empty()) {
      changed = name != pinhole_;
      pinhole_ = name;
    }
    pinholeList_.push_back(name);
  }
  FireCommandListChanged(53);
  if (changed) Announce({53, 54, 55, 56, 57, 58, 59, 60, 61, 62});
  return true;
}

IKetraCollimators* CMaintainCommandGroup::SelectedCollimator() {
  if (!collimators_ || collimator_.empty()) return nullptr;
  VARIANT_BOOL selected = VARIANT_FALSE;
  return Checked(collimators_->Select(CComVariant(collimator_.c_str()), &selected), selected) ? collimators_ : nullptr;
}

IKetraPinholes* CMaintainCommandGroup::SelectedPinhole() {
  if (!pinholes_ || pinhole_.empty()) return nullptr;
  VARIANT_BOOL selected = VARIANT_FALSE;
  return Checked(pinholes_->Select(CComVariant(pinhole_.c_str()), &selected), selected) ? pinholes_ : nullptr;
}

bool CMaintainCommandGroup::CollimatorToTracks(const Collimator& collimator) {
  VARIANT_BOOL selected = VARIANT_FALSE;
  LONG value = 0, count = 0;
  if (!collimators_ || !Checked(collimators_->Select(CComVariant(collimator.name.c_str()), &selected), selected) ||
      FAILED(collimators_->get_Value(&value)) || !Rec() || FAILED(Rec()->TrackCount(&count)))
    return false;
  for (LONG t = 0; t < count; ++t) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    if (FAILED(Rec()->TrackObjectByIndex(t, &found, &track)) || !found || !track) return false;
    CComBSTR first, second;
    if (FAILED(track->get_Collimator1(&first))) return false;
    if (Text(first) == collimator.name && FAILED(track->put_Collimator1Value(value))) return false;
    if (FAILED(track->get_Collimator2(&second))) return false;
    if (Text(second) == collimator.name && FAILED(track->put_Collimator2Value(value))) return false;
  }
  return true;
}

bool CMaintainCommandGroup::DiameterToTracks(double diameter) {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  for (LONG t = 0; t < count; ++t) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    if (FAILED(Rec()->TrackObjectByIndex(t, &found, &track)) || !found || !track) return false;
    VARIANT_BOOL acquire = VARIANT_FALSE, bleach = VARIANT_FALSE;
    if (FAILED(track->get_Acquire(&acquire)) || FAILED(track->get_IsBleachTrack(&bleach))) return false;
    if (!acquire || bleach) continue;
    LONG channels = 0;
    if (FAILED(track->DetectionChannelCount(&channels))) return false;
    for (LONG j = 0; j < channels; ++j) {
      CComPtr<IDarvoDetectionChannel> channel;
      SHORT ok = 0;
      if (FAILED(track->DetectionChannelObjectByIndex(j, &ok, &channel)) || !ok || !channel) return false;
      CComBSTR pinhole;
      if (FAILED(channel->get_pinhole(&pinhole))) return false;
      if (Same(Text(pinhole), pinhole_) && FAILED(channel->put_PinholeDiameter(diameter))) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- events

void CMaintainCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                    const VARIANT&) {
  const std::string object = objectName ? objectName : "";
  switch (eventNumber) {
    case kEventObjectives:
      if (!Same(object, "OBJREV")) return;
      FireCommandListChanged(3);
      FireCommandChanged(3);
      FireCommandListChanged(4);
      Announce({4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 43, 42, 39, 40, 41, 51, 52});
      return;
    case kEventPinholes:
      for (const Collimator& collimator : collimatorList_)
        if (Same(collimator.servo, object)) {
          CollimatorToTracks(collimator);
          FireCommandChanged(46);
          break;
        }
      Announce({57, 54, 55, 56});
      return;
    case kEventScanEnd:
      if (Same(object, "Dsp1")) FireCommandChanged(65);
      return;
    case kEventKqv7Vba:
      if (Same(object, "ScanControl") && propertyNumber == kScanStart)
        FireCommandChanged(65);
      else if (Same(object, "PinholeDiameter"))
        FireCommandChanged(57);
      return;
    default: return;
  }
}

void CMaintainCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  if (index != 1) return;
  ULONG order = 0;
  if (GetStore() && GetStore()->GetSharedLong(1, order)) currentTrack_ = static_cast<LONG>(order);
  BuildPinholes();
}

}  // namespace frontis
