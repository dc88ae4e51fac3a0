#include "fcs/display/testing/FakeCorvisto.h"

#include <atomic>

#include "platform/com/ClassObjects.h"

namespace yrel::fcs::testing {

namespace {

std::atomic<FakeCorvisto*> g_last{nullptr};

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

FakeCorvisto::~FakeCorvisto() {
  FakeCorvisto* self = this;
  g_last.compare_exchange_strong(self, nullptr);
}

HRESULT FakeCorvisto::RegisterFactory(DWORD* cookie) {
  return CoRegisterClassObject(CLSID_Corvisto, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}

HRESULT FakeCorvisto::RevokeFactory(DWORD cookie) { return CoRevokeClassObject(cookie); }

FakeCorvisto* FakeCorvisto::Last() { return g_last.load(); }

void FakeCorvisto::Log(const std::string& call) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back(call);
}

std::vector<std::string> FakeCorvisto::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

STDMETHODIMP FakeCorvisto::get_MoveDuringMeasure(SHORT* value) {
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
  if (result) *result = -1;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::ReleaseEventHandler() {
  Log("ReleaseEventHandler");
  eventHandler = nullptr;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::MeasureParameters(IDispatch** parameters) {
  Log("MeasureParameters");
  if (!parameters) return E_POINTER;
  *parameters = nullptr;
  return S_OK;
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
  *value = 0;
  return S_OK;
}
FAKE_VOID(put_StageSpeedIndex, (LONG))
STDMETHODIMP FakeCorvisto::MethodDatabase(IDispatch** database) {
  Log("MethodDatabase");
  if (!database) return E_POINTER;
  *database = nullptr;
  return S_OK;
}
STDMETHODIMP FakeCorvisto::Device(IDispatch** device) {
  Log("Device");
  if (!device) return E_POINTER;
  *device = nullptr;
  return S_OK;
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
FAKE_SHORT(__StartAutomaticPinholeAdjustXYZ, (LONG, SHORT* result))
FAKE_SHORT(__StartAutomaticPinholeAdjustX, (LONG, SHORT, SHORT* result))
FAKE_SHORT(__StartAutomaticPinholeAdjustY, (LONG, SHORT, SHORT* result))
FAKE_SHORT(__StartAutomaticPinholeAdjustZ, (LONG, SHORT, SHORT* result))
FAKE_SHORT(__ZScanDialog, (SHORT* result))
FAKE_SHORT(__CountRateDisplay, (LONG, SHORT, SHORT, SHORT* result))
FAKE_SHORT(IsCountRateDisplayChannel, (LONG, SHORT* result))
FAKE_VOID(CloseAllDialogs, ())
FAKE_SHORT(SaveMeasureParamsToMethodDb, (SHORT* result))
FAKE_VOID(SetWriteToMethodAllowed, (SHORT))
FAKE_SHORT(DisableLight, (SHORT, SHORT* result))
FAKE_SHORT(MoveToMeasurePosition, (LONG, SHORT* result))
FAKE_SHORT(MoveStageToPosition, (DOUBLE, DOUBLE, SHORT* result))
FAKE_SHORT(MoveFocusToPosition, (DOUBLE, SHORT* result))
FAKE_SHORT(FocusToLoadPosition, (SHORT* result))
FAKE_SHORT(FocusToWorkPosition, (SHORT* result))
FAKE_SHORT(GetCurrentStagePosition, (DOUBLE*, DOUBLE*, SHORT* result))
FAKE_SHORT(GetCurrentFocusPosition, (DOUBLE*, SHORT* result))
FAKE_SHORT(UnlockStageDrives, (SHORT, SHORT* result))
FAKE_SHORT(CheckStageInitialization, (SHORT* result))
FAKE_SHORT(IsStageOrFocusBusy, (SHORT* result))
FAKE_SHORT(IsStageBusy, (SHORT* result))
FAKE_SHORT(IsFocusBusy, (SHORT* result))
FAKE_SHORT(SwitchCameraMirror, (LONG, SHORT* result))
FAKE_SHORT(HardwareSettingDialog, (SHORT* result))
FAKE_SHORT(AddCurrentKqvImagePosToList, (SHORT* result))
FAKE_SHORT(IsValidKqvImagePositionSelected, (SHORT* result))
FAKE_SHORT(DeleteKqvImagePos, (LONG, SHORT* result))
FAKE_SHORT(TubusSliderDialog, (LONG, SHORT* result))
FAKE_VOID(GetStageStepRange, (DOUBLE*, DOUBLE*, DOUBLE*))
STDMETHODIMP FakeCorvisto::GetStageStep(DOUBLE* value) {
  Log("GetStageStep");
  if (!value) return E_POINTER;
  *value = 0;
  return S_OK;
}
FAKE_VOID(SetStageStep, (DOUBLE))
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
