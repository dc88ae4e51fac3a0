/*
 * Gives automation clients their documents, which share one system object, one boot mode and one
 * document count. A boot request passes PrepareBoot, which for a nonzero mode swaps in a newly
 * initialised system, and then starts the boot on it. Hardware events come the other way:
 * OnHardwareEvent acts on boot aborts and filter wheel moves itself, then passes what is not held
 * back to the client's handler. The system is retired when a boot replaces it or the last document
 * closes.
 */
#include "hardware/core/KetraDocument.h"

#include <atomic>
#include <mutex>

#include "hardware/core/KetraApp.h"
#include "hardware/core/RegistrySettings.h"
#include "platform/base/WinError.h"
#include "platform/com/Bstr.h"
#include "platform/registry/Registry.h"

namespace yrel::hardware {
namespace {

std::atomic<long> g_documents{0};
// Guards the g_system pointer only, not calls made on the system.
std::mutex g_systemLock;
CComObject<CHardwareSystem>* g_system = nullptr;  // one reference held
// Shared by the documents, so lBootMode also reports a boot that another document started.
std::atomic<long> g_bootMode{0};

// The system goes out of use at once, also while clients still hold it:
// its devices must not live on beside the next system's, nor report into it.
void ReleaseSystem() {
  CComObject<CHardwareSystem>* system = nullptr;
  {
    // Only the swap runs under the lock. Retire and Release follow outside it, so code they reach
    // can call System() without deadlocking on this non-recursive mutex.
    std::lock_guard<std::mutex> guard(g_systemLock);
    std::swap(system, g_system);
  }
  if (!system) return;
  system->Retire();
  system->Release();
}

}  // namespace

CKetraDoc::CKetraDoc() {
  // The main frame must exist before AddDocument, which opens no window side without one.
  KetraApplication::Start();
  KetraApplication::AddDocument(this);
  ++g_documents;
}

CKetraDoc::~CKetraDoc() {
  // Leaving the document list first keeps later event deliveries from finding a half-destroyed
  // document.
  KetraApplication::RemoveDocument(this);
  ReleaseHandler();
  // With two documents open the first to close leaves 1 and the system stays; the second leaves 0
  // and retires it.
  if (--g_documents == 0) ReleaseSystem();
}

std::string CKetraDoc::RegistryDatabasePath() {
  return CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_READ).ReadString("Ketra\\Database", "Path");
}

CHardwareSystem* CKetraDoc::EnsureSystem() {
  if (CHardwareSystem* system = System()) return system;
  return ReplaceSystem(2) ? System() : nullptr;
}

void CKetraDoc::OnHardwareEvent(const HardwareEventRecord& record) {
  if (record.event == eEventBootAbort) {
    // The abort event itself does not reach the handler, and later ones stay suppressed until a
    // boot in mode 1 or 2.
    suppressed_ = true;
    if (CHardwareSystem* system = System()) {
      system->Shutdown();
      g_bootMode = 0;
    }
    return;
  }
  if (record.event == eEventFilterwheel) {
    // The position is converted into a separate variant, so the handler still gets the value in
    // its original type. The sets follow the wheel even when events are suppressed.
    CComVariant position;
    CHardwareSystem* system = System();
    BootCollection* sets = system ? system->FindCollection("Ketra Filtersets") : nullptr;
    if (sets && SUCCEEDED(position.ChangeType(VT_I4, &record.value))) sets->FollowWheel(position.lVal, record.object);
  }
  if (!handler_ || suppressed_) return;
  // Arguments stand last first; a failing handler is ignored.
  CComVariant args[4];
  // Filled in reverse, so the handler sees event, object, property, value.
  args[0] = record.value;
  // Event and property numbers travel as 32-bit integers (VT_I4).
  args[1] = LONG(record.property);
  // The variant takes over the string and frees it when args goes out of scope.
  args[2].vt = VT_BSTR;
  args[2].bstrVal = yrel::com::BstrFromUtf8(record.object);
  args[3] = LONG(record.event);
  DISPPARAMS params{args, nullptr, 4, 0};
  // This extra reference keeps the handler alive if it releases itself from the document during
  // the call.
  CComPtr<IDispatch> handler = handler_;
  handler->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// The pointer carries no added reference; it stays usable only while the system is not replaced or
// released.
CHardwareSystem* CKetraDoc::System() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  return g_system;
}

long CKetraDoc::DocumentCount() { return g_documents; }

bool CKetraDoc::ReplaceSystem(long mode) {
  ReleaseSystem();
  CComObject<CHardwareSystem>* system = nullptr;
  if (FAILED(CComObject<CHardwareSystem>::CreateInstance(&system))) return false;
  // CreateInstance hands back an object with a count of zero; this is the reference ReleaseSystem
  // later gives up.
  system->AddRef();
  // Init comes before publication, so System() does not hand out an uninitialised object.
  system->Init(mode);
  std::lock_guard<std::mutex> guard(g_systemLock);
  g_system = system;
  return true;
}

void CKetraDoc::ReleaseHandler() { handler_.Release(); }

STDMETHODIMP CKetraDoc::get_bShowErrorLog(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  CHardwareSystem* system = System();
  *value = system && system->ErrorHandler() && system->ErrorHandler()->ShowErrorLog() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CKetraDoc::put_bShowErrorLog(VARIANT_BOOL value) {
  CHardwareSystem* system = System();
  if (system && system->ErrorHandler()) system->ErrorHandler()->SetShowErrorLog(value != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP CKetraDoc::strKetraVersion(BSTR* version) {
  if (!version) return E_POINTER;
  *version = yrel::com::BstrFromUtf8(KetraApplication::VersionText());
  return S_OK;
}

STDMETHODIMP CKetraDoc::pHardwareObjects(IDispatch** hardware) {
  if (!hardware) return E_POINTER;
  *hardware = nullptr;
  CHardwareSystem* system = System();
  if (!system) return S_OK;
  IDispatch* dispatch = static_cast<IHardware*>(system);
  dispatch->AddRef();
  *hardware = dispatch;
  return S_OK;
}

// False means the request is finished and *result is already set: true for mode 0, false when no
// new system could be made.
bool CKetraDoc::PrepareBoot(LONG mode, VARIANT_BOOL* result) {
  // Modes 1 and 2 let events through; 0 and 3 hold them back.
  suppressed_ = !(mode == 1 || mode == 2);
  if (mode != 0 && !ReplaceSystem(mode)) {
    g_bootMode = 0;
    suppressed_ = true;
    *result = VARIANT_FALSE;
    return false;
  }
  CHardwareSystem* system = System();
  if (system && (system->BootComplete() || system->Cancelled())) system->Shutdown();
  if (mode == 0) {
    if (system) system->Shutdown();
    g_bootMode = 0;
    *result = VARIANT_TRUE;
    return false;
  }
  if (mode == 1) system->SetDummyBoot(false);
  if (mode == 2) system->SetDummyBoot(true);
  return true;
}

STDMETHODIMP CKetraDoc::bBootAll(LONG mode, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  if (!PrepareBoot(mode, result)) return S_OK;
  CHardwareSystem* system = System();
  const std::string path = RegistryDatabasePath();
  if (mode == 3 && system->OpenDatabaseOnly(path, true)) {
    g_bootMode = 3;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  if (system->BootSynchronous(path)) {
    g_bootMode = mode;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  g_bootMode = 0;
  suppressed_ = true;
  *result = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CKetraDoc::bBootAllWithDatabase(LONG mode, BSTR database, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  if (!PrepareBoot(mode, result)) return S_OK;
  CHardwareSystem* system = System();
  std::string path = yrel::com::BstrToUtf8(database);
  if (path.empty()) path = RegistryDatabasePath();
  const bool registryPath = path.empty();
  if (mode == 3) {
    const bool ok = system->OpenDatabaseOnly(path, registryPath);
    if (ok) g_bootMode = 3;
    *result = ok ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (system->StartBootThread(path, registryPath)) {
    // Records that the thread started, not that the boot succeeded; bIsBootComplete answers that.
    g_bootMode = mode;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  g_bootMode = 0;
  suppressed_ = true;
  *result = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CKetraDoc::bBootAllNew(LONG mode, VARIANT_BOOL* result) {
  BSTR empty = SysAllocString(u"");
  HRESULT hr = bBootAllWithDatabase(mode, empty, result);
  SysFreeString(empty);
  return hr;
}

STDMETHODIMP CKetraDoc::lBootMode(LONG* mode) {
  if (!mode) return E_POINTER;
  *mode = g_bootMode;
  return S_OK;
}

STDMETHODIMP CKetraDoc::bOleSetEventHandler(IDispatch* handler, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  // The old handler goes even when the new one is null, which leaves the document without a
  // handler and answers false.
  ReleaseHandler();
  if (!handler) {
    *result = VARIANT_FALSE;
    return S_OK;
  }
  handler_ = handler;
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CKetraDoc::OleReleaseEventHandler() {
  ReleaseHandler();
  return S_OK;
}

STDMETHODIMP CKetraDoc::bIsBootComplete(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CHardwareSystem* system = System();
  *result = system && system->BootComplete() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CKetraDoc::BootCancel() {
  if (CHardwareSystem* system = System()) {
    // Only sets a flag and does not wait; a threaded boot notices it between steps.
    system->Cancel();
    system->SetDummyBoot(true);
  }
  return S_OK;
}

STDMETHODIMP CKetraDoc::dGetBootPercent(VARIANT* name, DOUBLE* percent) {
  if (!percent) return E_POINTER;
  CHardwareSystem* system = System();
  if (!system) {
    *percent = -1.0;
    return S_OK;
  }
  std::string step;
  *percent = system->GetBootPercent(&step);
  // The step name is written only into a variant passed by reference (VT_BYREF with VT_VARIANT);
  // with another kind the percentage is still answered.
  if (name && (name->vt & VT_BYREF) && (name->vt & ~VT_BYREF) == VT_VARIANT && name->pvarVal) {
    // Frees the caller's previous content before it is overwritten; the new string then belongs to
    // the caller.
    VariantClear(name->pvarVal);
    name->pvarVal->vt = VT_BSTR;
    name->pvarVal->bstrVal = yrel::com::BstrFromUtf8(step);
  }
  return S_OK;
}

}  // namespace yrel::hardware
