/*
 * Answers COM calls from a tree of FakeDevice records that the test fills. FakeCollection turns a
 * member name into a collection object: signal processors, cameras and video switches have typed
 * classes, and the other kinds share one dispatch-only class driven by DISPID tables. Objects
 * handed out hold names, not record pointers, and look their record up again when called, so
 * changes to the tree reach objects already given out. A device call is typically logged, checked
 * for an injected failure and then answered from text. Nothing here locks, so calls must not
 * overlap.
 */
#include "hardware/testing/doubles/FakeDeviceTree.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "interfaces/hardware/IAOMDriver.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/ICamera.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IObjective.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/IStage.h"
#include "interfaces/hardware/ISwitch.h"
#include "interfaces/hardware/IVideoSwitch.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/CComVariant.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/Bstr.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace yrel::hardware::testing {
namespace {

using yrel::com::DispatchInterface;

// Ties a server member to the interface table that its collection and its devices share. The table
// is reached through a function, so it is fetched only when a collection of that kind is asked
// for.
struct Kind {
  const char* member;
  const DispatchInterface* (*table)();
};

template <class I>
const DispatchInterface* TableOf() {
  return &yrel::com::DispatchTableOf<I>::Get();
}

// A kind has to be listed here or be one of the three that FakeCollection handles itself;
// otherwise asking for it gives E_NOINTERFACE.
const Kind kDispatchKinds[] = {
    {"pFilterSets", TableOf<IFiltersets>},   {"pObjectiveRevolvers", TableOf<IObjRev>},
    {"pCollimators", TableOf<ICollim>},      {"pPinholes", TableOf<IPinhole>},
    {"pServos", TableOf<IServo>},            {"pFocus", TableOf<IFocus>},
    {"pPhotoDetectors", TableOf<IPhotoDetector>}, {"pShutters", TableOf<IShutter>},
    {"pLasers", TableOf<ILaser>},            {"pLaserLines", TableOf<ILaserLines>},
    {"pDACs", TableOf<IDAC>},                {"pSwitches", TableOf<ISwitch>},
    {"pIntegrators", TableOf<IIntegrator>},  {"pScanner", TableOf<IScanner>},
    {"pAmplifiers", TableOf<IAmplifier>},    {"pLamps", TableOf<ILamp>},
    {"pHighResFoc", TableOf<IHighResFoc>},   {"pStage", TableOf<IStage>},
    {"pAOMDrivers", TableOf<IAOMDriver>},
};

// This text goes into the call log and also forms the keys of answers and failures, so a change of
// format breaks keys that tests have written. 0.5 gives "0.5", VARIANT_TRUE gives "-1", and a
// double keeps six significant digits: 1234567.0 becomes "1.23457e+06".
std::string ArgumentText(const VARIANT& v) {
  char text[64];
  switch (v.vt) {
    case VT_BSTR: return v.bstrVal ? yrel::com::BstrToUtf8(v.bstrVal) : std::string();
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    case VT_BOOL: return std::to_string(v.boolVal);
    case VT_R4: std::snprintf(text, sizeof text, "%g", double(v.fltVal)); return text;
    case VT_R8: std::snprintf(text, sizeof text, "%g", v.dblVal); return text;
    case VT_EMPTY: return "";
    default:
      if (v.vt & VT_BYREF) return "&";
      return "?";
  }
}

// The answer text converted to vt (VT_EMPTY when vt is VT_EMPTY).
HRESULT AnswerAs(const std::string& text, VARTYPE vt, VARIANT* out) {
  // Gives the early returns below a valid empty result.
  VariantInit(out);
  if (vt == VT_EMPTY || vt == VT_VOID) return S_OK;
  // A VARIANT result: the text itself, or empty when there is none.
  if (vt == VT_VARIANT) {
    if (text.empty()) return S_OK;
    out->vt = VT_BSTR;
    out->bstrVal = yrel::com::BstrFromUtf8(text);
    return S_OK;
  }
  // The text goes in as a string and the OLE conversion parses it. Text that does not fit the
  // wanted type makes the conversion fail, and Invoke passes that failure to the client.
  CComVariant source(text.c_str());
  // An empty text is not a number, so an unanswered member is converted from 0 instead. Strings
  // keep the empty text.
  if (text.empty() && vt != VT_BSTR) source = CComVariant(LONG(0));
  // Booleans are converted as 16-bit numbers and normalised afterwards, so "1", "-1" and "5" alike
  // come out as VARIANT_TRUE.
  const VARTYPE target = vt == VT_BOOL ? VARTYPE(VT_I2) : vt;
  HRESULT hr = VariantChangeType(out, &source, 0, target);
  if (SUCCEEDED(hr) && vt == VT_BOOL) {
    const SHORT value = out->iVal;
    out->vt = VT_BOOL;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return hr;
}

// Writes a VARIANT into what a by-reference argument points at.
void StoreByRef(const VARIANT& target, const VARIANT& value) {
  CComVariant converted;
  // The flag is masked off to get the type pointed at: VT_BYREF | VT_R8 converts to VT_R8. If the
  // conversion fails, the caller's variable keeps its value.
  if (FAILED(VariantChangeType(&converted, &value, 0, VARTYPE(target.vt & ~VT_BYREF)))) return;
  switch (target.vt & ~VT_BYREF) {
    case VT_I2: *target.piVal = converted.iVal; break;
    case VT_I4: *target.plVal = converted.lVal; break;
    case VT_R4: *target.pfltVal = converted.fltVal; break;
    case VT_R8: *target.pdblVal = converted.dblVal; break;
    case VT_BOOL: *target.pboolVal = converted.boolVal; break;
    case VT_BSTR:
      // The string already there is replaced, so it must be null or a valid BSTR. The new one is a
      // separate copy, because converted frees its own when it goes.
      SysFreeString(*target.pbstrVal);
      *target.pbstrVal = SysAllocString(converted.bstrVal);
      break;
    default: break;
  }
}

// A counted object the double hands out; deleted with its last reference.
template <class Interface>
class Counted : public Interface {
 public:
  explicit Counted(FakeHardwareServer& server) : server_(server) {}
  // Release deletes through this base, so the destructor must be virtual for the derived members
  // to be destroyed.
  virtual ~Counted() = default;
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Held without ownership: the server must outlive the objects it has handed out.
  FakeHardwareServer& server_;

 private:
  // The first reference is the creator's and passes to the client with the out pointer, which is
  // why no AddRef follows a new in the code below. The count is not atomic.
  ULONG references_ = 1;
};

// A dispatch-only device, collection or child item, answering from its
// interface's DISPID table and the device tables. Devices are found again
// by name at every call, so a removed device fails its calls.
class FakeDispatchObject final : public Counted<IDispatch> {
 public:
  // A Collection speaks for the whole kind, a Device for one named record of it, and a Child for
  // an entry in that record's children, found by its key.
  enum class Role { Collection, Device, Child };
  FakeDispatchObject(FakeHardwareServer& server, const DispatchInterface* table, std::string kind, std::string device,
                     Role role, std::string child = {})
      : Counted(server), table_(table), kind_(std::move(kind)), device_(std::move(device)), role_(role),
        child_(std::move(child)) {}

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The interface's own IID is accepted, but what comes back is a plain IDispatch pointer, so
    // members have to be reached through Invoke.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != table_->Iid()) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    return table_->GetIDsOfNames(names, count, dispids);
  }
  STDMETHOD(Invoke)(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                    UINT*) override {
    // The flags take part in the look-up because a property's get and put share a DISPID.
    const yrel::com::DispatchMember* member = table_->Find(dispid, flags);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const UINT count = params ? params->cArgs : 0;
    std::vector<VARIANT> args;
    // DISPPARAMS holds arguments last first, so they are turned round: of three, rgvarg[2] becomes
    // args[0]. These are shallow copies whose strings still belong to the caller, so they must not
    // be cleared.
    for (UINT i = 0; i < count; ++i) args.push_back(params->rgvarg[count - 1 - i]);
    std::string argumentText;
    for (const VARIANT& arg : args) {
      // By-reference arguments are outputs and stay out of the key text, but they keep their place
      // in args: a call with 5 and an out pointer has the key text "5", and its output is number
      // 1.
      if (arg.vt & VT_BYREF) continue;
      // The comma depends on text being there already, so an empty first argument leaves no trace:
      // "" and 3 give "3".
      if (!argumentText.empty()) argumentText += ",";
      argumentText += ArgumentText(arg);
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // The prefix lets a test fail the put of a property without failing its get.
    const std::string name = (put ? "put_" : "") + member->name;
    // Logged ahead of the checks below, so calls that fail by request or for want of a device are
    // in the log too. An unknown DISPID has already returned and is not.
    server_.Log(Label() + "." + name + "(" + argumentText + ")");
    FakeDevice* device = Device();
    if (role_ != Role::Collection && !device) return E_FAIL;  // removed meanwhile
    if (device) {
      // A failure for the member as a whole is found first and wins over one for a single call.
      // Both come before Answer, so a failed put stores nothing.
      auto failure = device->failures.find(name);
      if (failure != device->failures.end()) return failure->second;
      // A failure of one call only: "member(arguments)".
      failure = device->failures.find(name + "(" + argumentText + ")");
      if (failure != device->failures.end()) return failure->second;
    }
    // The return value is the last declared parameter, and its type decides how the answer text is
    // converted. Without one, VT_EMPTY makes AnswerAs give an empty result.
    const VARTYPE resultType = member->HasRetval() ? member->params.back().vt : VARTYPE(VT_EMPTY);
    VARIANT answer;
    VariantInit(&answer);
    HRESULT hr = Answer(*member, device, args, argumentText, put, resultType, &answer);
    if (FAILED(hr)) return hr;
    // The plain copy hands any string or object reference over to the client, so answer must not
    // be cleared afterwards. With no result pointer it must be, or a newly made item would leak.
    if (result) *result = answer;
    else VariantClear(&answer);
    return S_OK;
  }

 private:
  // The prefix of the log line. A child is shown with its device, as in "Wheel/2", so the same
  // position in two filter sets can be told apart.
  std::string Label() const {
    if (role_ == Role::Collection) return kind_;
    if (role_ == Role::Child) return device_ + "/" + child_;
    return device_;
  }
  // Finds the record this object speaks for. Among collections only pLaserLines has one, the first
  // entry of its list, so answers and failures can be set for it. For other collections null is
  // normal; for a device or child it means the record is gone.
  FakeDevice* Device() {
    if (role_ == Role::Collection) {
      if (kind_ != "pLaserLines") return nullptr;
      auto& list = server_.devices[kind_];
      return list.empty() ? nullptr : &list.front();
    }
    FakeDevice* device = server_.FindDevice(kind_, device_);
    if (!device || role_ == Role::Device) return device;
    auto child = device->children.find(child_);
    return child == device->children.end() ? nullptr : &child->second;
  }

  // Sources are tried in a fixed order: collection members, names, members that hand out objects,
  // puts, computed answers, out parameters and last the stored text. The object members must come
  // before the general look-up, because a text cannot be converted into an object.
  HRESULT Answer(const yrel::com::DispatchMember& member, FakeDevice* device, const std::vector<VARIANT>& args,
                 const std::string& argumentText, bool put, VARTYPE resultType, VARIANT* answer) {
    const std::string& name = member.name;
    std::vector<FakeDevice>& list = server_.devices[kind_];
    // pLaserLines is left out and answered like a device. A member of another collection that is
    // not handled in this block goes on to the 0 or empty answer further down.
    if (role_ == Role::Collection && kind_ != "pLaserLines") {
      if (name == "lCount") return AnswerAs(std::to_string(list.size()), resultType, answer);
      if (name == "strName") return AnswerAs(kind_, resultType, answer);
      if (name == "bExists") {
        const bool found = !args.empty() && args[0].vt == VT_BSTR && server_.FindDevice(kind_, ArgumentText(args[0]));
        return AnswerAs(found ? "1" : "0", resultType, answer);
      }
      if (name == "pItem") {
        if (args.empty()) return DISP_E_BADPARAMCOUNT;
        const VARIANT& index = args[0];
        const FakeDevice* found = nullptr;
        if (index.vt == VT_BSTR) found = server_.FindDevice(kind_, ArgumentText(index));
        else if ((index.vt == VT_I4 || index.vt == VT_I2)) {
          const long position = index.vt == VT_I4 ? index.lVal : index.iVal;
          // Positions count from 0 here: with two devices, 0 and 1 find one and 2 is a miss.
          if (position >= 0 && size_t(position) < list.size()) found = &list[size_t(position)];
        }
        // A miss answers no dispatch, as the server does.
        answer->vt = VT_DISPATCH;
        answer->pdispVal = found ? new FakeDispatchObject(server_, table_, kind_, found->name, Role::Device) : nullptr;
        return S_OK;
      }
    }
    if (device && role_ == Role::Device && name == "strName") return AnswerAs(device->name, resultType, answer);
    if (device && role_ == Role::Child && name == "strName") return AnswerAs(device->name, resultType, answer);
    if (device && (name == "pFilterByPosition" || name == "pObjectiveByID" || name == "pObjectiveByPosition" ||
                   name == "pCurrentObjective")) {
      // The current objective: the child named by the device's "pCurrentObjective" answer.
      std::string key = argumentText;
      // The other three members use their argument text as the key, so pFilterByPosition(2) looks
      // for the child "2".
      if (name == "pCurrentObjective") {
        auto current = device->answers.find(name);
        key = current == device->answers.end() ? std::string() : current->second;
      }
      auto child = device->children.find(key);
      answer->vt = VT_DISPATCH;  // a miss: no dispatch, as the server answers
      answer->pdispVal = nullptr;
      // A child without a name counts as missing too, so an entry that was merely created by
      // indexing the map is not handed out.
      if (child != device->children.end() && !child->second.name.empty()) {
        const DispatchInterface* childTable = name == "pFilterByPosition" ? TableOf<IFilter>() : TableOf<IObjective>();
        // The child keeps its parent's kind and name, since it is found again through them on each
        // call.
        answer->pdispVal = new FakeDispatchObject(server_, childTable, kind_, device_, Role::Child, key);
      }
      return S_OK;
    }
    if (device && name == "GetAOMDriver") {
      // A laser's modulator driver: the one of pAOMDrivers its answer names.
      auto named = device->answers.find(name);
      const std::string driver = named == device->answers.end() ? std::string() : named->second;
      answer->vt = VT_DISPATCH;
      answer->pdispVal = nullptr;
      // The driver must also exist as a device of its own; a name alone gives a null dispatch with
      // S_OK. The object returned is an ordinary pAOMDrivers device and answers from that record,
      // not from the laser's.
      if (!driver.empty() && server_.FindDevice("pAOMDrivers", driver))
        answer->pdispVal =
            new FakeDispatchObject(server_, TableOf<IAOMDriver>(), "pAOMDrivers", driver, Role::Device);
      return S_OK;
    }
    if (device && name == "pFindLaser") {
      // The laser of a wavelength: the one of pLasers the answer names.
      auto named = device->answers.find(name + "(" + argumentText + ")");
      const std::string laser = named == device->answers.end() ? std::string() : named->second;
      answer->vt = VT_DISPATCH;
      answer->pdispVal = nullptr;
      if (!laser.empty() && server_.FindDevice("pLasers", laser))
        answer->pdispVal = new FakeDispatchObject(server_, TableOf<ILaser>(), "pLasers", laser, Role::Device);
      return S_OK;
    }
    // Only collections get this far without a record, because Invoke has already failed devices
    // and children that have none.
    if (!device) return AnswerAs("", resultType, answer);
    if (put) {
      // The new value is the last argument, after any indexes. It is stored under the bare name,
      // so an answer the test gave for "member(arguments)" still wins when the property is read
      // with those arguments.
      if (!args.empty()) device->answers[name] = ArgumentText(args.back());
      return S_OK;
    }
    // A computed member returns here, so its out parameters are not filled.
    if (auto computed = device->computed.find(name); computed != device->computed.end())
      return AnswerAs(computed->second(argumentText), resultType, answer);
    // Out parameters.
    for (size_t k = 0; k < args.size(); ++k) {
      // k counts inputs as well: for a call with one input followed by two out pointers, the
      // outputs are "#1" and "#2".
      if (!(args[k].vt & VT_BYREF)) continue;
      const std::string suffix = "#" + std::to_string(k);
      auto it = device->answers.find(name + "(" + argumentText + ")" + suffix);
      if (it == device->answers.end()) it = device->answers.find(name + suffix);
      // An out parameter without an answer keeps what the caller put there.
      if (it == device->answers.end()) continue;
      CComVariant value(it->second.c_str());
      StoreByRef(args[k], value);
    }
    // The more specific key wins: with "member(2)" set to "5" and "member" set to "1", the
    // argument 2 gives 5 and 3 gives 1.
    auto it = device->answers.find(name + "(" + argumentText + ")");
    if (it == device->answers.end()) it = device->answers.find(name);
    return AnswerAs(it == device->answers.end() ? std::string() : it->second, resultType, answer);
  }

  const DispatchInterface* table_;
  std::string kind_, device_;
  Role role_;
  std::string child_;
};

// A device of a dual kind: logs, fails on request, answers from the table.
template <class Interface>
class FakeDualDevice : public Counted<IDispatchImpl<Interface>> {
 public:
  FakeDualDevice(FakeHardwareServer& server, std::string kind, std::string name)
      : Counted<IDispatchImpl<Interface>>(server), kind_(std::move(kind)), name_(std::move(name)) {}

 protected:
  FakeDevice* Device() { return this->server_.FindDevice(kind_, name_); }
  // Logs the call; the injected failure or E_FAIL for a removed device, else S_OK.
  HRESULT Enter(const char* member, const std::string& arguments = {}) {
    this->server_.Log(name_ + "." + member + "(" + arguments + ")");
    FakeDevice* device = Device();
    if (!device) return E_FAIL;
    // Only the bare member name is tried here: "SetLineAverage" works as a failure key, while
    // "SetLineAverage(2,1,0)" has no effect on these typed devices.
    auto failure = device->failures.find(member);
    return failure == device->failures.end() ? S_OK : failure->second;
  }
  // The fallback stands in for a missing device or key. An answer that is present but empty is
  // returned as it is.
  std::string Text(const std::string& key, const std::string& fallback = "0") {
    FakeDevice* device = Device();
    if (!device) return fallback;
    auto it = device->answers.find(key);
    return it == device->answers.end() ? fallback : it->second;
  }
  double Number(const std::string& key, double fallback = 0) {
    // An empty fallback lets a missing answer be told from "0". std::stod reads a leading number,
    // so "12ms" gives 12, and throws on text without one; answers read this way must start with a
    // number.
    const std::string text = Text(key, "");
    return text.empty() ? fallback : std::stod(text);
  }
  std::string kind_, name_;

 public:
  // IYrelObject
  STDMETHOD(strName)(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = yrel::com::BstrFromUtf8(name_);
    return S_OK;
  }
  // These common members bypass Enter: they are not logged, ignore injected failures and still
  // answer after the device was removed.
  STDMETHOD(strStatus)(BSTR* status) override { return Fill(status, "connected"); }
  STDMETHOD(lStatus)(LONG* status) override { return status ? (*status = 1, S_OK) : E_POINTER; }
  STDMETHOD(strSummary)(BSTR* summary) override { return Fill(summary, ""); }
  STDMETHOD(IsSimulation)(VARIANT_BOOL* value) override { return value ? (*value = VARIANT_TRUE, S_OK) : E_POINTER; }
  STDMETHOD(IsThisObjectDummy)(VARIANT_BOOL* value) override {
    return value ? (*value = VARIANT_FALSE, S_OK) : E_POINTER;
  }

 private:
  static HRESULT Fill(BSTR* out, const char* text) {
    if (!out) return E_POINTER;
    *out = yrel::com::BstrFromUtf8(text);
    return S_OK;
  }
};

std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += ",";
    text += part;
  }
  return text;
}
// The same %g form as ArgumentText, so a floating-point argument reads alike in the log whether it
// came through Invoke or a typed method.
std::string N(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
// Integers have overloads of their own because %g keeps only six digits: 1234567 would be logged
// as 1.23457e+06.
std::string N(long value) { return std::to_string(value); }
std::string N(int value) { return std::to_string(value); }

// Turns an interface's member list into overrides that log the call and return what Enter says.
// The kind picks one of the macros below; the DISPID is dropped.
#define YREL_FAKE_DSP_STUB_(kind, dispid, name, params) YREL_FAKE_DSP_STUB_##kind(name, params)
// Such a stub logs no arguments and leaves out pointers alone, so a client may see S_OK with its
// variables unchanged. A member that needs more is overridden in the derived class.
#define YREL_FAKE_DSP_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return Enter(#name); }
#define YREL_FAKE_DSP_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return Enter("get_" #name); }
#define YREL_FAKE_DSP_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return Enter("put_" #name); }
#define YREL_FAKE_DSP_STUB_PROPPUTREF(name, params)
#define YREL_FAKE_DSP_STUB_NAME(name, params)

// The stubs need a class of their own: a member defined by the macro list cannot be defined again
// by hand in the same class, only overridden in one derived from it.
class FakeDspStubs : public FakeDualDevice<IYrelDsp> {
 public:
  using FakeDualDevice::FakeDualDevice;
  IYRELDSP_MEMBERS(YREL_FAKE_DSP_STUB_)
};

// The signal processor: every call recorded with its arguments; the
// answers of the status and calculation members come from its table.
class FakeDsp final : public FakeDspStubs, public IYrelDspGrabBuffers {
 public:
  using FakeDspStubs::FakeDspStubs;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The grab-buffer interface is refused only when the answer "GrabBuffers" is "0", which lets a
    // test play a unit without it. The cast differs by interface because a void pointer cannot be
    // adjusted to the other base later.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelObject) || iid == __uuidof(IYrelDsp))
      *out = static_cast<IYrelDsp*>(this);
    else if (iid == __uuidof(IYrelDspGrabBuffers) && Text("GrabBuffers", "1") != "0")
      *out = static_cast<IYrelDspGrabBuffers*>(this);
    if (!*out) return E_NOINTERFACE;
    FakeDspStubs::AddRef();
    return S_OK;
  }
  // Both interfaces bring their own AddRef and Release. These overrides send them to one count, so
  // a reference taken through either keeps the object alive.
  STDMETHOD_(ULONG, AddRef)() override { return FakeDspStubs::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return FakeDspStubs::Release(); }

  // Like many setters below, this keeps no state: the arguments in declared order become the log
  // text, as in "SetMultiplexer(1,2,3,4,5)" after the device name. Their order is therefore part
  // of what a test can compare.
  STDMETHOD(SetMultiplexer)(LONG t, LONG a, LONG b, LONG c, LONG d) override {
    return Enter("SetMultiplexer", Join({N(t), N(a), N(b), N(c), N(d)}));
  }
  STDMETHOD(SetZovMultiplexer)(LONG t, BOOL a, BOOL b, BOOL c, BOOL d, BOOL e, BOOL f, BOOL g, BOOL h, BOOL i, BOOL j,
                               BOOL k, BOOL l) override {
    return Enter("SetZovMultiplexer", Join({N(t), N(a), N(b), N(c), N(d), N(e), N(f), N(g), N(h), N(i), N(j), N(k),
                                            N(l)}));
  }
  STDMETHOD(SetZovInputDataType)(LONG bits, BOOL mux) override {
    return Enter("SetZovInputDataType", Join({N(bits), N(mux)}));
  }
  STDMETHOD(SetScanField)(LONG w, LONG ox, LONG ppl, LONG rp, LONG db, LONG da, FLOAT sx, LONG h, LONG oy, LONG lpp,
                          LONG rl, LONG dlb, LONG dla, FLOAT sy, LONG d, LONG oz, LONG pps, LONG rpl, FLOAT sz,
                          LONG vpr, LONG rs, LONG oxb, LONG bdy, LONG body, LONG lppb, LONG bq) override {
    return Enter("SetScanField",
                 Join({N(w), N(ox), N(ppl), N(rp), N(db), N(da), N(double(sx)), N(h), N(oy), N(lpp), N(rl), N(dlb),
                       N(dla), N(double(sy)), N(d), N(oz), N(pps), N(rpl), N(double(sz)), N(vpr), N(rs), N(oxb),
                       N(bdy), N(body), N(lppb), N(bq)}));
  }
  STDMETHOD(SetScanAngle)(FLOAT rot, LONG ox, LONG oy, LONG w, LONG h, LONG oxb, LONG oyb, LONG hb) override {
    return Enter("SetScanAngle", Join({N(double(rot)), N(ox), N(oy), N(w), N(h), N(oxb), N(oyb), N(hb)}));
  }
  // A BOOL is logged as the number passed, so TRUE reads as 1 and a client that passes
  // VARIANT_TRUE shows up as -1.
  STDMETHOD(SetBiDirectional)(BOOL on) override { return Enter("SetBiDirectional", N(on)); }
  STDMETHOD(SetBiDirectionalShiftCorrection)(FLOAT x, FLOAT y) override {
    const HRESULT hr = Enter("SetBiDirectionalShiftCorrection", Join({N(double(x)), N(double(y))}));
    // Kept on the server only when the call succeeds, so an injected failure leaves the last
    // accepted correction in place.
    if (SUCCEEDED(hr)) {
      server_.shiftCorrectionX = x;
      server_.shiftCorrectionY = y;
    }
    return hr;
  }
  STDMETHOD(SetAOTFStackBrightnessCorrection)(BOOL e, BOOL s) override {
    return Enter("SetAOTFStackBrightnessCorrection", Join({N(e), N(s)}));
  }
  STDMETHOD(SetLineAverage)(LONG r, LONG l, BOOL s) override { return Enter("SetLineAverage", Join({N(r), N(l), N(s)})); }
  STDMETHOD(SetImageProcessingMode)(LONG b, LONG x, LONG y, BOOL s) override {
    return Enter("SetImageProcessingMode", Join({N(b), N(x), N(y), N(s)}));
  }
  STDMETHOD(SetTrackCount)(LONG c, LONG a, LONG b, LONG d, LONG e) override {
    return Enter("SetTrackCount", Join({N(c), N(a), N(b), N(d), N(e)}));
  }
  STDMETHOD(SetScanFrequency)(DOUBLE f, DOUBLE r) override { return Enter("SetScanFrequency", Join({N(f), N(r)})); }
  STDMETHOD(EnableLineGeneration)(BOOL on) override { return Enter("EnableLineGeneration", N(on)); }
  STDMETHOD(SendScannerPositions)(LONG count, LONG* vector) override {
    std::string text = N(count);
    // The positions follow the count: two positions 10 and 20 are logged as "2,10,20". A null
    // vector logs the count alone.
    for (LONG i = 0; vector && i < count; ++i) text += "," + N(vector[i]);
    return Enter("SendScannerPositions", text);
  }
  STDMETHOD(SetScanInterval)(FLOAT interval) override { return Enter("SetScanInterval", N(double(interval))); }
  STDMETHOD(SetRoiMask)(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG h, LONG i, LONG j, LONG k, LONG l,
                        LONG m, LONG n) override {
    return Enter("SetRoiMask", Join({N(a), N(b), N(c), N(d), N(e), N(f), N(g), N(h), N(i), N(j), N(k), N(l), N(m),
                                     N(n)}));
  }
  STDMETHOD(SetBleachRoiMask)(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG h, LONG i, LONG j, LONG k,
                              LONG l, LONG m, LONG n) override {
    return Enter("SetBleachRoiMask", Join({N(a), N(b), N(c), N(d), N(e), N(f), N(g), N(h), N(i), N(j), N(k), N(l),
                                           N(m), N(n)}));
  }
  STDMETHOD(SetBleachQuantity)(LONG q) override { return Enter("SetBleachQuantity", N(q)); }
  STDMETHOD(ConfigureEvent)(LONG e, LONG a, BOOL on, LONG v, FLOAT s, FLOAT i, LONG t) override {
    return Enter("ConfigureEvent", Join({N(e), N(a), N(on), N(v), N(double(s)), N(double(i)), N(t)}));
  }
  STDMETHOD(SetSoftwareEvent)(LONG a, LONG t) override { return Enter("SetSoftwareEvent", Join({N(a), N(t)})); }
  STDMETHOD(SpotBleachPosition)(BOOL on, LONG x, LONG y) override {
    return Enter("SpotBleachPosition", Join({N(on), N(x), N(y)}));
  }
  STDMETHOD(StartScan)(LONG flags) override {
    const HRESULT hr = Enter("StartScan", N(flags));
    // The test's hook supplies the data of a scan. Its buffers join the back of the queue that
    // WaitForNextGrabBuffer empties, behind any left from an earlier scan. A failed start does not
    // run the hook.
    if (SUCCEEDED(hr) && server_.onStartScan)
      for (std::vector<unsigned char>& buffer : server_.onStartScan(flags)) server_.grabBuffers.push_back(std::move(buffer));
    return hr;
  }
  STDMETHOD(SetScanPause)(BOOL pause) override { return Enter("SetScanPause", N(pause)); }
  STDMETHOD(SetTrackAOTFConstantIllumination)(LONG t, BOOL on) override {
    return Enter("SetTrackAOTFConstantIllumination", Join({N(t), N(on)}));
  }
  // Two names are in play: failures are set under "GetDspTime", the value under "Time". The other
  // status members with a separate value key work the same way.
  STDMETHOD(GetDspTime)(DOUBLE* time) override { return Out("GetDspTime", time, Number("Time")); }
  STDMETHOD(IsGrabbing)(VARIANT_BOOL* v) override { return Flag("IsGrabbing", v); }
  STDMETHOD(IsBleaching)(VARIANT_BOOL* v) override { return Flag("IsBleaching", v); }
  STDMETHOD(IsTimerWait)(VARIANT_BOOL* v) override { return Flag("IsTimerWait", v); }
  STDMETHOD(GetDspTimerAlarm)(DOUBLE* time) override { return Out("GetDspTimerAlarm", time, Number("TimerAlarm")); }
  STDMETHOD(GetDspLoad)(FLOAT* load, FLOAT* in, FLOAT* out) override {
    // The log entry and an injected failure come before the pointer check, so a call with a null
    // pointer is still recorded.
    HRESULT hr = Enter("GetDspLoad");
    if (FAILED(hr)) return hr;
    if (!load || !in || !out) return E_POINTER;
    *load = FLOAT(Number("Load"));
    *in = FLOAT(Number("InputQueue"));
    *out = FLOAT(Number("OutputQueue"));
    return S_OK;
  }
  STDMETHOD(AdjustScanSpeed)(DOUBLE frequency, LONG pixels, DOUBLE* adjusted) override {
    // The request is capped by "MaxScanFrequency": with 500 set, 800 comes back as 500 and 300
    // stays 300. Without an answer the cap is 1e9.
    HRESULT hr = Enter("AdjustScanSpeed", Join({N(frequency), N(pixels)}));
    if (FAILED(hr)) return hr;
    if (!adjusted) return E_POINTER;
    *adjusted = std::min(frequency, Number("MaxScanFrequency", 1e9));
    return S_OK;
  }
  // Pixel time = integration time / ratio, as the unit's settings give it.
  STDMETHOD(PixelTimeFromIntegrationTime)(DOUBLE integration, DOUBLE ratio, DOUBLE* pixel) override {
    // An integration time of 8 with ratio 4 gives 2, and the inverse below turns 2 back into 8. A
    // ratio of zero or less gives 0 instead of a division.
    HRESULT hr = Enter("PixelTimeFromIntegrationTime", Join({N(integration), N(ratio)}));
    if (FAILED(hr)) return hr;
    if (!pixel) return E_POINTER;
    *pixel = ratio > 0 ? integration / ratio : 0;
    return S_OK;
  }
  STDMETHOD(IntegrationTimeFromPixelTime)(DOUBLE pixel, DOUBLE ratio, DOUBLE* integration) override {
    HRESULT hr = Enter("IntegrationTimeFromPixelTime", Join({N(pixel), N(ratio)}));
    if (FAILED(hr)) return hr;
    if (!integration) return E_POINTER;
    *integration = pixel * ratio;
    return S_OK;
  }
  STDMETHOD(IsZovInterfaceBoard)(VARIANT_BOOL* v) override { return Flag("IsZovInterfaceBoard", v); }

  // IYrelDspGrabBuffers
  STDMETHOD(WaitForNextGrabBuffer)(double timeout, long* validBytes, void** buffer, long* timestamps,
                                   long* handle) override {
    HRESULT hr = Enter("WaitForNextGrabBuffer", N(timeout));
    if (FAILED(hr)) return hr;
    // A unit that is not ready is reported before bad arguments, and those before an empty queue.
    if (!server_.dspReady) return E_UNEXPECTED;
    if (!validBytes || !buffer || !handle) return E_INVALIDARG;
    // The timeout is logged but not waited for: an empty queue answers at once, so a client that
    // polls runs at full speed.
    if (server_.grabBuffers.empty()) return E_PENDING;
    // The buffer moves into held_ before its address is taken, and stays there until this object
    // goes. Appending to a deque leaves the earlier elements where they are, so pointers given out
    // before remain good. The handle is the count after the append: 1 for the first buffer, 2 for
    // the second.
    held_.push_back(std::move(server_.grabBuffers.front()));
    server_.grabBuffers.pop_front();
    *validBytes = long(held_.back().size());
    *buffer = held_.back().data();
    if (timestamps) *timestamps = 0;
    *handle = long(held_.size());
    return S_OK;
  }
  STDMETHOD(ReleaseGrabBuffer)(long handle) override {
    HRESULT hr = Enter("ReleaseGrabBuffer", N(handle));
    if (FAILED(hr)) return hr;
    // Releasing only records the handle, for the test to compare with those handed out; the
    // buffer's memory is not freed and the handle is not checked.
    server_.releasedHandles.push_back(handle);
    return S_OK;
  }
  STDMETHOD(GetNumberEvents)(long* number) override { return Out("GetNumberEvents", number, long(Number("Events"))); }
  STDMETHOD(RemoveEvents)(YrelDspEvent* events, long count) override {
    HRESULT hr = Enter("RemoveEvents", N(count));
    if (FAILED(hr)) return hr;
    // Makes as many events as asked for, numbered from 0, whatever "Events" says. The caller's
    // array must have room for count entries; a null array is left alone.
    for (long i = 0; events && i < count; ++i) events[i] = YrelDspEvent{eYrelDspEventTimer, 0, double(i), {}, 0.f};
    return S_OK;
  }
  STDMETHOD(CleanupEventBuffer)() override { return Enter("CleanupEventBuffer"); }
  STDMETHOD(GetNumberTimestamps)(long* number) override {
    return Out("GetNumberTimestamps", number, long(Number("Timestamps")));
  }
  STDMETHOD(RemoveTimestamps)(double* stamps, long count) override {
    HRESULT hr = Enter("RemoveTimestamps", N(count));
    if (FAILED(hr)) return hr;
    // Stamps are simply 0, 1, 2 and so on, starting again at 0 with each call.
    for (long i = 0; stamps && i < count; ++i) stamps[i] = double(i);
    return S_OK;
  }
  STDMETHOD(CleanupTimestampBuffer)() override { return Enter("CleanupTimestampBuffer"); }

 private:
  // Shared path for members with a single result. The value is worked out by the caller
  // beforehand, but it is written only when no failure is injected and the pointer is there.
  template <class T>
  HRESULT Out(const char* member, T* out, T value) {
    HRESULT hr = Enter(member);
    if (FAILED(hr)) return hr;
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  // The member name serves as failure key and answer key at once. Any text but "0" counts as true,
  // an empty one included; with no answer, the fallback "0" makes it false.
  HRESULT Flag(const char* member, VARIANT_BOOL* out) {
    HRESULT hr = Enter(member);
    if (FAILED(hr)) return hr;
    if (!out) return E_POINTER;
    *out = Text(member) != "0" ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Grows with each buffer handed out and is not trimmed, because handles are derived from its
  // size and clients hold pointers into its buffers.
  std::deque<std::vector<unsigned char>> held_;
};

// Reuses the signal processor's stub macros, which rely on nothing but Enter and so fit the other
// typed devices too.
#define YREL_FAKE_CAMERA_STUB_(kind, dispid, name, params) YREL_FAKE_DSP_STUB_##kind(name, params)
class FakeCameraStubs : public FakeDualDevice<ICamera> {
 public:
  using FakeDualDevice::FakeDualDevice;
  ICAMERA_MEMBERS(YREL_FAKE_CAMERA_STUB_)
};

// A camera. Its table: "Exposure" "min,max,step"; "Resolutions" and
// "ColourResolutions" lists of "width x height x mode x binning" separated
// by ";"; "IsColorPossible"; "BinningMode"; "IsGrabbing", "PixelSize",
// "Time" (StopGrab ends a grab: "IsGrabbing" is "0" after it); "Frames"
// (filled grab buffers waiting, 64 bytes each unless the device's grabData
// makes them; "FramesPerGrab" fills that many at each start) and
// "Timestamps"; "GrabBuffers" "0" to refuse the grab-buffer interface.
// The last exposure set is kept as "ExposureTime".
class FakeCamera final : public FakeCameraStubs, public IYrelCameraGrabBuffers {
 public:
  using FakeCameraStubs::FakeCameraStubs;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelObject) || iid == __uuidof(ICamera))
      *out = static_cast<ICamera*>(this);
    else if (iid == __uuidof(IYrelCameraGrabBuffers) && Text("GrabBuffers", "1") != "0")
      *out = static_cast<IYrelCameraGrabBuffers*>(this);
    if (!*out) return E_NOINTERFACE;
    FakeCameraStubs::AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return FakeCameraStubs::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return FakeCameraStubs::Release(); }
  STDMETHOD(SetResolution)(LONG index) override { return Enter("SetResolution", N(index)); }
  STDMETHOD(SetExposureTime)(DOUBLE seconds) override {
    HRESULT hr = Enter("SetExposureTime", N(seconds));
    // Stored as text in the device's table, where the test can read it with six significant
    // digits: 0.0123456789 is kept as "0.0123457". A failed call leaves the earlier value.
    if (FakeDevice* device = Device(); SUCCEEDED(hr) && device) device->answers["ExposureTime"] = N(seconds);
    return hr;
  }
  STDMETHOD(SetFrame)(LONG left, LONG right, LONG top, LONG bottom) override {
    return Enter("SetFrame", Join({N(left), N(right), N(top), N(bottom)}));
  }
  STDMETHOD(StartGrab)(LONG frames) override {
    // "Frames" is a running total compared with frame_, the number already handed out, so a start
    // counts on from frame_. After three buffers, "FramesPerGrab" 2 sets "Frames" to 5: two can be
    // read, however many the earlier grab had left.
    HRESULT hr = Enter("StartGrab", N(frames));
    // "FramesPerGrab": each start fills that many more buffers.
    if (FakeDevice* device = Device(); SUCCEEDED(hr) && device && device->answers.count("FramesPerGrab"))
      device->answers["Frames"] = std::to_string(frame_ + std::stol(device->answers["FramesPerGrab"]));
    return hr;
  }
  STDMETHOD(StopGrab)() override {
    HRESULT hr = Enter("StopGrab");
    if (FakeDevice* device = Device(); SUCCEEDED(hr) && device) device->answers["IsGrabbing"] = "0";
    return hr;
  }
  STDMETHOD(IsGrabbing)(BOOL* grabbing) override {
    HRESULT hr = Enter("IsGrabbing");
    if (SUCCEEDED(hr) && grabbing) *grabbing = Text("IsGrabbing", "0") != "0" ? 1 : 0;
    return hr;
  }
  STDMETHOD(GetPixelSize)(DOUBLE* micrometres) override {
    HRESULT hr = Enter("GetPixelSize");
    if (SUCCEEDED(hr) && micrometres) *micrometres = Number("PixelSize");
    return hr;
  }
  STDMETHOD(CameraTime)(DOUBLE* seconds) override {
    HRESULT hr = Enter("CameraTime");
    if (SUCCEEDED(hr) && seconds) *seconds = Number("Time");
    return hr;
  }
  // IYrelCameraGrabBuffers
  STDMETHOD(WaitForNextGrabBuffer)(double timeout, long* validBytes, void** buffer, long* timestamps,
                                   long* handle) override {
    HRESULT hr = Enter("WaitForNextGrabBuffer", N(timeout));
    if (FAILED(hr)) return hr;
    // Written before the checks, so the caller gets it with E_PENDING as well.
    if (timestamps) *timestamps = 1;
    if (!validBytes || !buffer || !handle) return E_INVALIDARG;
    // frame_ does not go back, so a test that sets "Frames" by hand must give the total since this
    // object was made, not the number waiting.
    if (frame_ >= long(Number("Frames"))) return E_PENDING;
    ++frame_;
    // There is one buffer, refilled in place, so the pointer is good only until the next wait and
    // the handle is the same each time. Without grabData the previous contents stay.
    if (FakeDevice* device = Device(); device && device->grabData) data_ = device->grabData();
    *validBytes = long(data_.size());
    *buffer = data_.data();
    *handle = 1;
    return S_OK;
  }
  STDMETHOD(ReleaseGrabBuffer)(long handle) override { return Enter("ReleaseGrabBuffer", N(handle)); }
  STDMETHOD(GetNumberTimestamps)(long* number) override {
    HRESULT hr = Enter("GetNumberTimestamps");
    if (SUCCEEDED(hr) && number) *number = long(Number("Timestamps"));
    return hr;
  }
  STDMETHOD(RemoveTimestamps)(double* stamps, long count) override {
    HRESULT hr = Enter("RemoveTimestamps", N(count));
    if (FAILED(hr)) return hr;
    for (long i = 0; stamps && i < count; ++i) stamps[i] = double(i);
    return S_OK;
  }
  STDMETHOD(CleanupTimestampBuffer)() override { return Enter("CleanupTimestampBuffer"); }
  STDMETHOD(GetExposureTimeRange)(DOUBLE* minimum, DOUBLE* maximum, DOUBLE* step) override {
    HRESULT hr = Enter("GetExposureTimeRange");
    if (FAILED(hr)) return hr;
    if (!minimum || !maximum || !step) return E_POINTER;
    // Parsed straight into the caller's variables: "0.001,2,0.5" fills the three in order, and
    // with fewer fields the remaining ones keep what they held.
    std::sscanf(Text("Exposure", "0,0,0").c_str(), "%lf,%lf,%lf", minimum, maximum, step);
    return S_OK;
  }
  STDMETHOD(put_ColorMode)(BOOL colour) override {
    HRESULT hr = Enter("put_ColorMode", N(colour));
    if (SUCCEEDED(hr)) colour_ = colour != 0;
    return hr;
  }
  STDMETHOD(get_ColorMode)(BOOL* colour) override {
    HRESULT hr = Enter("get_ColorMode");
    if (SUCCEEDED(hr) && colour) *colour = colour_ ? 1 : 0;
    return hr;
  }
  STDMETHOD(GetResolutionCount)(LONG* count) override {
    HRESULT hr = Enter("GetResolutionCount");
    if (FAILED(hr)) return hr;
    if (!count) return E_INVALIDARG;
    *count = LONG(Resolutions().size());
    return S_OK;
  }
  STDMETHOD(GetResolutionValues)(LONG index, LONG* width, LONG* height, LONG* mode, LONG* binning) override {
    HRESULT hr = Enter("GetResolutionValues", N(index));
    if (FAILED(hr)) return hr;
    const auto list = Resolutions();
    // Indexes count from 0 and refer to the list of the current colour mode, so an index valid in
    // one mode may be refused in the other.
    if (!width || !height || !mode || !binning || index < 0 || size_t(index) >= list.size()) return E_INVALIDARG;
    int w = 0, h = 0, m = 0, b = 0;
    // "1388x1040x1x2" gives width 1388, height 1040, mode 1 and binning 2. Fields that cannot be
    // read stay 0.
    std::sscanf(list[size_t(index)].c_str(), "%dx%dx%dx%d", &w, &h, &m, &b);
    *width = w;
    *height = h;
    *mode = m;
    *binning = b;
    return S_OK;
  }
  STDMETHOD(IsColorPossible)(BOOL* possible) override {
    HRESULT hr = Enter("IsColorPossible");
    if (SUCCEEDED(hr) && possible) *possible = Text("IsColorPossible") != "0" ? 1 : 0;
    return hr;
  }
  STDMETHOD(GetBinningMode)(LONG* mode) override {
    HRESULT hr = Enter("GetBinningMode");
    if (SUCCEEDED(hr) && mode) *mode = LONG(Number("BinningMode"));
    return hr;
  }

 private:
  // Splits the list of the current colour mode at each ";". An empty text gives no entries and a
  // trailing ";" adds none, while ";;" in the middle gives an empty entry. It is read anew at each
  // call, so the test may change the table at any time.
  std::vector<std::string> Resolutions() {
    std::vector<std::string> list;
    std::string text = Text(colour_ ? "ColourResolutions" : "Resolutions", "");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      list.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return list;
  }
  // Colour mode and frame count belong to this object, not to the device record. The collection
  // makes a new object for each item request, so a second one for the same camera starts in
  // monochrome with no frames handed out.
  bool colour_ = false;
  long frame_ = 0;
  std::vector<unsigned char> data_ = std::vector<unsigned char>(64, 0);
};

class FakeVideoSwitchStubs : public FakeDualDevice<IVideoSwitch> {
 public:
  using FakeDualDevice::FakeDualDevice;
  IVIDEOSWITCH_MEMBERS(YREL_FAKE_CAMERA_STUB_)
};
class FakeVideoSwitch final : public FakeVideoSwitchStubs {
 public:
  using FakeVideoSwitchStubs::FakeVideoSwitchStubs;
  STDMETHOD(SetVideoChannel)(LONG track, LONG input, LONG output, BOOL on) override {
    return Enter("SetVideoChannel", Join({N(track), N(input), N(output), N(on)}));
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != __uuidof(IYrelObject) && iid != __uuidof(IVideoSwitch))
      return E_NOINTERFACE;
    *out = static_cast<IVideoSwitch*>(this);
    AddRef();
    return S_OK;
  }
};

// The collection of a dual kind: ItemFromName and the common members.
template <class Collection, class ItemInterface, class Device>
class FakeDualCollection final : public Counted<IDispatchImpl<Collection>> {
 public:
  FakeDualCollection(FakeHardwareServer& server, std::string kind)
      : Counted<IDispatchImpl<Collection>>(server), kind_(std::move(kind)) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != __uuidof(IYrelObjectCollection) &&
        iid != __uuidof(Collection))
      return E_NOINTERFACE;
    *out = static_cast<Collection*>(this);
    this->AddRef();
    return S_OK;
  }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(pItem)(VARIANT index, IDispatch** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // Made by the functions below with one reference, which passes to the client as it is.
    ItemInterface* found = nullptr;
    // Numbers are positions in the collection; any other type finds nothing.
    HRESULT hr = E_NOINTERFACE;
    if (index.vt == VT_BSTR) hr = ItemFromName(index.bstrVal, &found);
    else if (index.vt == VT_I2 || index.vt == VT_I4)
      hr = ItemFromIndex(index.vt == VT_I2 ? index.iVal : index.lVal, &found);
    // A miss is an error here: E_NOINTERFACE for an unknown name, E_INVALIDARG for a position out
    // of range. The dispatch-only collections answer S_OK with a null item instead.
    if (FAILED(hr)) return hr;
    *item = found;
    return S_OK;
  }
  STDMETHOD(bExists)(BSTR name, BOOL* exists) override {
    // Found is reported as -1, the value of VARIANT_TRUE, although the type is BOOL; callers
    // should compare with zero and not with TRUE.
    if (!exists) return E_INVALIDARG;
    *exists = this->server_.FindDevice(kind_, yrel::com::BstrToUtf8(name)) ? -1 : 0;
    return S_OK;
  }
  STDMETHOD(strName)(BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = yrel::com::BstrFromUtf8(kind_);
    return S_OK;
  }
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = LONG(this->server_.devices[kind_].size());
    return S_OK;
  }
  STDMETHOD(ItemFromIndex)(LONG index, ItemInterface** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    auto& list = this->server_.devices[kind_];
    // Positions count from 0, and the upper bound is the list as it stands now, so removing a
    // device shifts those after it.
    if (index < 0 || size_t(index) >= list.size()) return E_INVALIDARG;
    *item = new Device(this->server_, kind_, list[size_t(index)].name);
    return S_OK;
  }
  STDMETHOD(ItemFromName)(BSTR name, ItemInterface** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // COM treats a null BSTR as an empty string, so it is looked up as an empty name.
    const std::string text = name ? yrel::com::BstrToUtf8(name) : std::string();
    this->server_.Log(kind_ + ".ItemFromName(" + text + ")");
    // The key carries the method, as in "pCameras.ItemFromName", which keeps it apart from the
    // bare "pCameras" that fails the getter of the whole collection. It is tested before the
    // look-up, so it applies to known and unknown names alike.
    auto failure = this->server_.getterFailures.find(kind_ + ".ItemFromName");
    if (failure != this->server_.getterFailures.end()) return failure->second;
    if (!this->server_.FindDevice(kind_, text)) return E_NOINTERFACE;
    *item = new Device(this->server_, kind_, text);
    return S_OK;
  }
  STDMETHOD(Item)(VARIANT index, ItemInterface** item) override {
    if (index.vt == VT_BSTR) return ItemFromName(index.bstrVal, item);
    // Unlike pItem, this takes no 16-bit index; such a one finds nothing.
    if (index.vt == VT_I4) return ItemFromIndex(index.lVal, item);
    return E_NOINTERFACE;
  }

 private:
  std::string kind_;
};

}  // namespace

// Each call makes a new collection object with one reference for the client. A kind without
// devices still gets a collection, an empty one, so a test that wants the getter itself to fail
// must enter the member in getterFailures.
HRESULT FakeCollection(FakeHardwareServer& server, const char* member, IDispatch** out) {
  server.Log(member);
  if (!out) return E_POINTER;
  *out = nullptr;
  auto failure = server.getterFailures.find(member);
  if (failure != server.getterFailures.end()) return failure->second;
  const std::string kind = member;
  // The three typed kinds are picked out by name because each needs its own template arguments;
  // the remaining kinds differ only in their table and share the loop below.
  if (kind == "pDsps") {
    *out = new FakeDualCollection<IYrelDsps, IYrelDsp, FakeDsp>(server, kind);
    return S_OK;
  }
  if (kind == "pCameras") {
    *out = new FakeDualCollection<ICameras, ICamera, FakeCamera>(server, kind);
    return S_OK;
  }
  if (kind == "pVideoSwitches") {
    *out = new FakeDualCollection<IVideoSwitches, IVideoSwitch, FakeVideoSwitch>(server, kind);
    return S_OK;
  }
  for (const Kind& entry : kDispatchKinds) {
    if (kind != entry.member) continue;
    *out = new FakeDispatchObject(server, entry.table(), kind, "", FakeDispatchObject::Role::Collection);
    return S_OK;
  }
  return E_NOINTERFACE;
}

// Adding a name that exists returns the present record with its answers, so a test can use this to
// reach a device as well. The reference holds only until the kind's list changes, because a vector
// may move its elements.
FakeDevice& FakeHardwareServer::AddDevice(const std::string& kind, const std::string& name) {
  if (FakeDevice* existing = FindDevice(kind, name)) return *existing;
  devices[kind].push_back(FakeDevice{name, {}, {}, {}});
  return devices[kind].back();
}

FakeDevice* FakeHardwareServer::FindDevice(const std::string& kind, const std::string& name) {
  // find is used instead of indexing so that asking for an unknown kind does not create an empty
  // list. Names must match exactly, and the pointer returned is good only until the list changes.
  auto it = devices.find(kind);
  if (it == devices.end()) return nullptr;
  for (FakeDevice& device : it->second)
    if (device.name == name) return &device;
  return nullptr;
}

bool FakeHardwareServer::RemoveDevice(const std::string& kind, const std::string& name) {
  auto it = devices.find(kind);
  if (it == devices.end()) return false;
  auto& list = it->second;
  const auto before = list.size();
  // Objects already handed out for the device stay alive, but their next look-up by name finds
  // nothing and their calls fail with E_FAIL. Adding the name again brings them back to life with
  // the new record.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const FakeDevice& d) { return d.name == name; }),
             list.end());
  // True only when something was removed, so a misspelt name can be noticed.
  return list.size() != before;
}

}  // namespace yrel::hardware::testing
