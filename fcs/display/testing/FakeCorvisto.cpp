/*
 * Plays the display server with plain members and fake automation objects, so a client's calls
 * leave state that a test can read back. The constructor hangs handlers on the current measure
 * parameters; they look at controlProgram on each call, so setting or clearing it later changes
 * their answers. Calls by DISPID come in through Invoke, where a failure set by the test answers
 * in place of the member; otherwise the member logs its name, checks its pointers and answers.
 * Stage moves, pinhole adjustment and method storing share the parameters, the database and the
 * per-stage positions. A class factory makes the instances for COM and remembers the newest for
 * Last().
 */
#include "fcs/display/testing/FakeCorvisto.h"

#include <atomic>
#include <string>
#include <vector>

#include "interfaces/fcsdisplay/IFcsDevice.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/MessageBox.h"

namespace yrel::fcs::testing {

namespace {

// Holds no reference: the pointer is good only while someone else keeps the object alive, and the
// destructor clears it.
std::atomic<FakeCorvisto*> g_last{nullptr};

// Lives as a static object, so its reference counts are constants and QueryInterface has no need
// to count the pointer it gives out.
class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    CComObject<FakeCorvisto>* made = nullptr;
    HRESULT hr = CComObject<FakeCorvisto>::CreateInstance(&made);
    if (FAILED(hr)) return hr;
    // CComObject::CreateInstance returns an object with a count of zero. This reference carries it
    // through QueryInterface; the Release below then leaves the client's reference alone, or
    // destroys the object when the interface was refused. In that case g_last keeps its earlier
    // value.
    made->AddRef();
    hr = made->QueryInterface(iid, object);
    if (SUCCEEDED(hr)) g_last = made;
    made->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

namespace {
constexpr DISPID kSetCurrentStage = 84, kIsStage = 85, kGetCurrentStage = 86;  // IFcsMeasureParameters
}  // namespace

FakeCorvisto::FakeCorvisto() : m_parameters(MakeFakeMeasureParameters()) {
  m_device.Attach(FakeFcsObject::Create(yrel::com::DispatchTableOf<IFcsDevice>::Get()));
  // The stage key is the FCS controller's: none without a control program.
  using Arguments = std::vector<CComVariant>;
  // Gives an empty string for a missing or non-string argument. That matches neither stage key, so
  // such a call selects nothing.
  auto text = [](const Arguments& arguments) {
    return arguments.empty() || arguments[0].vt != VT_BSTR ? std::string()
                                                           : yrel::com::BstrToUtf8(arguments[0].bstrVal);
  };
  // An unknown key, or any key without a control program, is taken with S_OK and leaves the
  // selected stage as it was. After "StageP", a call with "Other" still leaves "StageP" selected.
  m_parameters->On(kSetCurrentStage, [this, text](const Arguments& arguments, VARIANT*) {
    const std::string key = text(arguments);
    if (controlProgram && (key == "Stage" || key == "StageP")) m_stageKey = key;
    return S_OK;
  });
  // Without a control program only the answer is blank: m_stageKey keeps its value and shows again
  // once a program is set. Stage moves go by m_stageKey either way.
  m_parameters->On(kGetCurrentStage, [this](const Arguments&, VARIANT* result) {
    if (result) result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(controlProgram ? m_stageKey.c_str() : "");
    return S_OK;
  });
  // The parameters' own beam path takes writes only with a controller; their
  // carrier's name and grid refuse them with one (other writes are taken).
  FakeBeamPathOf(m_parameters)->GuardPuts([this](DISPID) {
    if (controlProgram) return true;
    // The box is modal, so the put comes back only after it is closed; a test that provokes it has
    // to dismiss it from another thread or a hook.
    MessageBoxA(nullptr,
                "Internal program error.\nOn this path the writing of \"Beam path\" properties is not allowed.\n"
                "Use the path: \"MethodDB -> Beampath\" instead.",
                "Corvisto", MB_OK | MB_ICONSTOP);
    return false;
  });
  FakeSampleCarrierOf(m_parameters)->GuardPuts([this](DISPID dispid) {
    // With a control program a put of DISPID 5 is refused and one of DISPID 12 goes through;
    // without one both go through.
    const bool grid = dispid == 1 || (dispid >= 4 && dispid <= 7);  // Name, Rows, Columns, RowGap, ColumnGap
    if (!controlProgram || !grid) return true;
    MessageBoxA(nullptr,
                "Internal program error.\nOn this path the writing of \"Sample carrier\" properties is not allowed.\n"
                "Use the path: \"MethodDB -> SampleCarrier\" instead.",
                "Corvisto", MB_OK | MB_ICONSTOP);
    return false;
  });
  // Asks whether the key names a known stage, not whether that stage is selected: with "Stage"
  // selected, "StageP" still answers -1.
  m_parameters->On(kIsStage, [this, text](const Arguments& arguments, VARIANT* result) {
    const std::string key = text(arguments);
    if (result) result->vt = VT_I2, result->iVal = controlProgram && (key == "Stage" || key == "StageP") ? -1 : 0;
    return S_OK;
  });
}

FakeCorvisto::~FakeCorvisto() {
  // The exchange clears g_last only if it still points here. With A made first and B second,
  // destroying A leaves B as the last one. The call writes to its expected value when the
  // comparison fails, hence the local copy of this.
  FakeCorvisto* self = this;
  g_last.compare_exchange_strong(self, nullptr);
}

// REGCLS_MULTIPLEUSE lets one registration serve any number of creations. The cookie is needed to
// revoke it, and COM must be initialised on the calling thread.
HRESULT FakeCorvisto::RegisterFactory(DWORD* cookie) {
  return CoRegisterClassObject(CLSID_Corvisto, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}

HRESULT FakeCorvisto::RevokeFactory(DWORD cookie) { return CoRevokeClassObject(cookie); }

// Returns a borrowed pointer, or null before the first creation and after the newest object is
// gone.
FakeCorvisto* FakeCorvisto::Last() { return g_last.load(); }

// m_lock guards m_calls only. Calls() copies the list under the same lock, so a test can walk its
// copy while further calls arrive.
void FakeCorvisto::Log(const std::string& call) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back(call);
}

std::vector<std::string> FakeCorvisto::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

STDMETHODIMP FakeCorvisto::get_MoveDuringMeasure(SHORT* value) {
  // Logged before the pointer check, so a call that ends in E_POINTER is in the list too. A put is
  // told from a get by the "=" after the name.
  Log("MoveDuringMeasure");
  if (!value) return E_POINTER;
  *value = moveDuringMeasure;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::put_MoveDuringMeasure(SHORT value) {
  Log("MoveDuringMeasure=");
  moveDuringMeasure = value;
  return S_OK;
}

// Besides keeping the pointer, this switches the handlers set up in the constructor: a program
// makes the stage key visible, opens the beam path to puts and closes the carrier's name and grid;
// null reverses all three.
STDMETHODIMP FakeCorvisto::SetControlProgram(IDispatch* pDispatchPointer) {
  Log(pDispatchPointer ? "SetControlProgram" : "SetControlProgram(null)");
  controlProgram = pDispatchPointer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::SetParentWindowHandle(LONG) {
  Log("SetParentWindowHandle");
  return S_OK;
}

STDMETHODIMP FakeCorvisto::SetEventHandler(IDispatch* pDispatchPointer, SHORT* result) {
  Log(pDispatchPointer ? "SetEventHandler" : "SetEventHandler(null)");
  eventHandler = pDispatchPointer;
  // The result pointer is optional here: null still sets the handler and answers S_OK.
  if (result) *result = -1;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::ReleaseEventHandler() {
  Log("ReleaseEventHandler");
  eventHandler = nullptr;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  // A member set to fail neither runs nor appears in the call list, as logging happens inside the
  // member. The table is keyed by DISPID, so the get and put of one property fail together. Calls
  // made directly through the interface's own methods do not pass here.
  if (auto failure = m_failures.find(member); failure != m_failures.end()) return failure->second;
  return IDispatchImpl<ICorvisto>::Invoke(member, riid, lcid, flags, params, result, excepInfo, argErr);
}

namespace {

// Gives out an object this instance keeps, with one reference added for the caller to release. A
// null object is passed on as null with S_OK.
HRESULT Hand(IDispatch* object, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return S_OK;
}

// Automation's boolean: true is -1, not 1.
SHORT Flag(bool value) { return value ? -1 : 0; }

constexpr DISPID kPinholeX = 7, kPinholeY = 8, kPinholeZ = 9;  // IFcsBeamPath, per detector
constexpr double kPiezoLowest = -80e-6;

}  // namespace

STDMETHODIMP FakeCorvisto::MeasureParameters(IDispatch** parameters) {
  Log("MeasureParameters");
  return Hand(m_parameters, parameters);
}

std::string FakeCorvisto::CurrentStage() { return m_stageKey; }

// Writes only the chosen coordinates, under the channel as index, and answers -1; a channel other
// than 0 or 1 answers 0 and writes nothing. Channel 1 with all three gives X 121, Y 131 and Z 41.
SHORT FakeCorvisto::AdjustPinhole(LONG channel, bool x, bool y, bool z) {
  FakeFcsObject* path = FakeBeamPathOf(m_parameters);
  if (!path || channel < 0 || channel > 1) return 0;
  // Positive coordinates, distinct per channel, as an adjustment finds them.
  if (x) path->Set(kPinholeX, CComVariant(120.0 + channel), channel);
  if (y) path->Set(kPinholeY, CComVariant(130.0 + channel), channel);
  if (z) path->Set(kPinholeZ, CComVariant(40.0 + channel), channel);
  return -1;
}

// The answer tells only whether writing is allowed: it is true without an event handler as well,
// and when the handler's Invoke fails.
bool FakeCorvisto::WriteFitResultToMethod(LONG correlation) {
  if (!m_writeToMethod) return false;
  if (eventHandler) {
    VARIANT args[2];
    VariantInit(&args[0]);
    // DISPPARAMS lists arguments last to first, so the handler receives the event number 16 as its
    // first parameter and the correlation as its second.
    args[0].vt = VT_I4, args[0].lVal = correlation;
    VariantInit(&args[1]);
    args[1].vt = VT_I4, args[1].lVal = 16;
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT ignored;
    VariantInit(&ignored);
    eventHandler->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &ignored, nullptr, nullptr);
    VariantClear(&ignored);
  }
  return true;
}

STDMETHODIMP FakeCorvisto::StopMeasureAndWait(SHORT* result) {
  Log("StopMeasureAndWait");
  if (!result) return E_POINTER;
  *result = stopAnswer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::CloseAllImageWindows(SHORT AskForSaveModified, SHORT* result) {
  Log(AskForSaveModified ? "CloseAllImageWindows(ask)" : "CloseAllImageWindows");
  if (!result) return E_POINTER;
  *result = closeAnswer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::OptionsFcs() {
  Log("OptionsFcs");
  return S_OK;
}

// The members the data server does not call: logged, with zero answers.
#define FAKE_RESULT(type) \
  if (!result) return E_POINTER; \
  *result = type{};
// The parameter list passed in must call its out pointer `result`, and for FAKE_OBJECT `document`,
// since the bodies use these names. The log entry is the member's name made into a string.
#define FAKE_SHORT(name, params)             \
  STDMETHODIMP FakeCorvisto::name params {   \
    Log(#name);                              \
    FAKE_RESULT(SHORT)                       \
    return S_OK;                             \
  }
#define FAKE_OBJECT(name, params)            \
  STDMETHODIMP FakeCorvisto::name params {   \
    Log(#name);                              \
    if (!document) return E_POINTER;         \
    *document = nullptr;                     \
    return S_OK;                             \
  }
#define FAKE_VOID(name, params)              \
  STDMETHODIMP FakeCorvisto::name params {   \
    Log(#name);                              \
    return S_OK;                             \
  }

STDMETHODIMP FakeCorvisto::get_StageSpeedIndex(LONG* value) {
  Log("StageSpeedIndex");
  if (!value) return E_POINTER;
  *value = m_stageSpeed;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::put_StageSpeedIndex(LONG value) {
  Log("StageSpeedIndex=");
  // Only 0, 1 and 2 are taken; any other value is logged, refused and leaves the former index in
  // place.
  if (value < 0 || value > 2) return E_INVALIDARG;
  m_stageSpeed = value;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::MethodDatabase(IDispatch** database) {
  Log("MethodDatabase");
  return Hand(m_database.Object(), database);
}
STDMETHODIMP FakeCorvisto::Device(IDispatch** device) {
  Log("Device");
  return Hand(m_device, device);
}
FAKE_OBJECT(StartMeasure, (IDispatch** document))
FAKE_OBJECT(StartMeasureOnePosition, (LONG, LONG, IDispatch** document))
FAKE_OBJECT(StartMeasureToDocument, (IDispatch*, IDispatch** document))
FAKE_OBJECT(Evaluate, (BSTR, IDispatch** document))
FAKE_SHORT(IsMeasureRunning, (SHORT* result))
STDMETHODIMP FakeCorvisto::GetMeasureTime(DOUBLE* seconds) {
  Log("GetMeasureTime");
  if (!seconds) return E_POINTER;
  *seconds = 0;
  return S_OK;
}
FAKE_VOID(StopMeasure, ())
FAKE_SHORT(__ZScanDialog, (SHORT* result))
FAKE_VOID(CloseAllDialogs, ())
FAKE_SHORT(MoveToMeasurePosition, (LONG, SHORT* result))
FAKE_SHORT(UnlockStageDrives, (SHORT, SHORT* result))
FAKE_SHORT(IsStageOrFocusBusy, (SHORT* result))
FAKE_SHORT(IsStageBusy, (SHORT* result))
FAKE_SHORT(IsFocusBusy, (SHORT* result))
FAKE_SHORT(SwitchCameraMirror, (LONG, SHORT* result))
FAKE_SHORT(HardwareSettingDialog, (SHORT* result))
FAKE_SHORT(AddCurrentKqvImagePosToList, (SHORT* result))
FAKE_SHORT(IsValidKqvImagePositionSelected, (SHORT* result))
FAKE_SHORT(DeleteKqvImagePos, (LONG, SHORT* result))
FAKE_SHORT(TubusSliderDialog, (LONG, SHORT* result))
STDMETHODIMP FakeCorvisto::GetStageStep(DOUBLE* value) {
  Log("GetStageStep");
  if (!value) return E_POINTER;
  *value = m_stageStep;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::SetStageStep(DOUBLE value) {
  Log("SetStageStep");
  // A step outside the range is dropped while the call still answers S_OK, so a client sees it
  // only by reading back: with the default range, 0.005 leaves the step unchanged. Both ends are
  // allowed, and the value is not rounded to the resolution.
  if (value >= stageStepRange[0] && value <= stageStepRange[1]) m_stageStep = value;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::GetStageStepRange(DOUBLE* minimum, DOUBLE* maximum, DOUBLE* resolution) {
  Log("GetStageStepRange");
  if (!minimum || !maximum || !resolution) return E_POINTER;
  *minimum = stageStepRange[0], *maximum = stageStepRange[1], *resolution = stageStepRange[2];
  return S_OK;
}

// ---- state kept in memory ----

#define FAKE_ANSWER(value) \
  if (!result) return E_POINTER; \
  *result = (value);       \
  return S_OK;

STDMETHODIMP FakeCorvisto::__StartAutomaticPinholeAdjustXYZ(LONG channel, SHORT* result) {
  Log("__StartAutomaticPinholeAdjustXYZ");
  // FAKE_ANSWER contains the return statements and evaluates its argument after the null check, so
  // a null result ends in E_POINTER with no pinhole written.
  FAKE_ANSWER(AdjustPinhole(channel, true, true, true))
}
STDMETHODIMP FakeCorvisto::__StartAutomaticPinholeAdjustX(LONG channel, SHORT, SHORT* result) {
  Log("__StartAutomaticPinholeAdjustX");
  FAKE_ANSWER(AdjustPinhole(channel, true, false, false))
}
STDMETHODIMP FakeCorvisto::__StartAutomaticPinholeAdjustY(LONG channel, SHORT, SHORT* result) {
  Log("__StartAutomaticPinholeAdjustY");
  FAKE_ANSWER(AdjustPinhole(channel, false, true, false))
}
STDMETHODIMP FakeCorvisto::__StartAutomaticPinholeAdjustZ(LONG channel, SHORT, SHORT* result) {
  Log("__StartAutomaticPinholeAdjustZ");
  FAKE_ANSWER(AdjustPinhole(channel, false, false, true))
}
STDMETHODIMP FakeCorvisto::__CountRateDisplay(LONG channel, SHORT show, SHORT, SHORT* result) {
  Log("__CountRateDisplay");
  const bool known = channel == 0 || channel == 1;
  // Set ahead of the result check, so the flag changes even when the call then answers E_POINTER.
  if (known) m_countRate[channel] = show != 0;
  FAKE_ANSWER(Flag(known))
}
STDMETHODIMP FakeCorvisto::IsCountRateDisplayChannel(LONG channel, SHORT* result) {
  Log("IsCountRateDisplayChannel");
  // The channel test comes first and keeps the index inside the two-element array; other channels
  // answer 0.
  FAKE_ANSWER(Flag((channel == 0 || channel == 1) && m_countRate[channel]))
}
STDMETHODIMP FakeCorvisto::SaveMeasureParamsToMethodDb(SHORT* result) {
  Log("SaveMeasureParamsToMethodDb");
  // Stores under the name the parameters carry, and answers 0 when the database refuses.
  FAKE_ANSWER(Flag(m_database.StoreMethod(m_parameters)))
}
STDMETHODIMP FakeCorvisto::SetWriteToMethodAllowed(SHORT allowed) {
  Log("SetWriteToMethodAllowed");
  m_writeToMethod = allowed != 0;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::DisableLight(SHORT disable, SHORT* result) {
  // No light state is kept: the log entry alone tells on from off.
  Log(disable ? "DisableLight(on)" : "DisableLight(off)");
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::MoveStageToPosition(DOUBLE x, DOUBLE y, SHORT* result) {
  Log("MoveStageToPosition");
  const std::string stage = CurrentStage();
  const bool piezo = stage == "StageP";
  // The piezo limits hold for both axes, ends included: x = -50e-6 with y = -81e-6 is refused,
  // answers 0 and keeps the old position. "Stage" takes any coordinates. Each stage has its own
  // entry, so changing the stage and back finds the earlier position.
  const bool reachable = !piezo || (x <= 0 && x >= kPiezoLowest && y <= 0 && y >= kPiezoLowest);
  if (reachable) m_stages[stage] = {x, y};
  FAKE_ANSWER(Flag(reachable))
}
STDMETHODIMP FakeCorvisto::GetCurrentStagePosition(DOUBLE* x, DOUBLE* y, SHORT* result) {
  Log("GetCurrentStagePosition");
  if (!x || !y) return E_POINTER;
  // A stage that was never moved gets its entry here, at 0, 0.
  const Position at = m_stages[CurrentStage()];
  *x = at.x, *y = at.y;
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::MoveFocusToPosition(DOUBLE z, SHORT* result) {
  Log("MoveFocusToPosition");
  m_focus = z;
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::GetCurrentFocusPosition(DOUBLE* z, SHORT* result) {
  Log("GetCurrentFocusPosition");
  if (!z) return E_POINTER;
  *z = m_focus;
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::FocusToLoadPosition(SHORT* result) {
  Log("FocusToLoadPosition");
  m_focus = 0;
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::FocusToWorkPosition(SHORT* result) {
  Log("FocusToWorkPosition");
  // Load and work positions share m_focus with MoveFocusToPosition, so GetCurrentFocusPosition
  // reads 0.0005 after this call and 0 after FocusToLoadPosition.
  m_focus = 0.0005;
  FAKE_ANSWER(-1)
}
STDMETHODIMP FakeCorvisto::CheckStageInitialization(SHORT* result) {
  Log("CheckStageInitialization");
  FAKE_ANSWER(-1)
}
FAKE_SHORT(GetHigherLaserPowerBleachMode, (SHORT* result))
FAKE_VOID(SetHigherLaserPowerBleachMode, (SHORT))
STDMETHODIMP FakeCorvisto::get_UsePiezo(SHORT* value) {
  Log("UsePiezo");
  if (!value) return E_POINTER;
  *value = 0;
  return S_OK;
}
FAKE_VOID(put_UsePiezo, (SHORT))

}  // namespace yrel::fcs::testing
