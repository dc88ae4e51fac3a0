#include "diagram/table/YrelTable.h"

#include <new>
#include <optional>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/module/ModuleLock.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Enumerators.h"

HRESULT CYrelTable::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  CYrelTable* created = new (std::nothrow) CYrelTable;
  if (!created) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

CYrelTable::CYrelTable() : m_events(&Container, this, IID__IYrelTableEvents), m_relay(m_events) {
  ModuleLock();
  m_view.SetEventSink(&m_relay);
}

CYrelTable::~CYrelTable() {
  m_view.SetEventSink(nullptr);
  m_view.DestroyHandle();
  ModuleUnlock();
}

IConnectionPointContainer* CYrelTable::Container(void* owner) { return static_cast<CYrelTable*>(owner); }

STDMETHODIMP CYrelTable::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IYrelTable || riid == IID_IYrelTableWindow) {
    *object = static_cast<IYrelTableWindow*>(this);
  } else if (riid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else if (riid == IID_IErrorSource) {
    return CErrorSourceTearOff::Create(static_cast<IYrelTableWindow*>(this), riid, object);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CYrelTable::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CYrelTable::Release() {
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CYrelTable::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  return yrel::com::CreateConnectionPointEnum({&m_events}, points);
}

STDMETHODIMP CYrelTable::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != IID__IYrelTableEvents) return CONNECT_E_NOCONNECTION;
  *point = &m_events;
  m_events.AddRef();
  return S_OK;
}

STDMETHODIMP CYrelTable::CEventRelay::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IPlotwerkEventSink) return E_NOINTERFACE;
  *object = static_cast<IPlotwerkEventSink*>(this);
  return S_OK;
}

STDMETHODIMP CYrelTable::CEventRelay::OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) {
  return m_source.Fire(eventNumber, argumentCount, arguments);
}

bool CYrelTable::OnWindowThread() {
  HWND hwnd = m_view.GetHwnd();
  return !hwnd || GetWindowThreadProcessId(hwnd, nullptr) == yrel::platform::CurrentQueueThreadId();
}

STDMETHODIMP CYrelTable::Create(LONG ParentWindowHandle) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(ParentWindowHandle)));
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return RecordOsError(kPlotwerkErrOsError);
  }
  if (HRESULT hr = m_view.SetParentWindow(parent); FAILED(hr)) return hr;
  return m_view.CreateHandle();
}

STDMETHODIMP CYrelTable::GetWindowHandle(LONG* Handle) {
  CSharedLockGuard hold(m_view.Lock());
  if (!Handle) return RecordError(E_INVALIDARG);
  *Handle = static_cast<LONG>(reinterpret_cast<uintptr_t>(m_view.GetHwnd()));
  return S_OK;
}

STDMETHODIMP CYrelTable::Move(LONG Left, LONG Top, LONG Width, LONG Height) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  if (Left == m_view.GetLeft() && Top == m_view.GetTop() && Width == m_view.GetWidth() &&
      Height == m_view.GetHeight())
    return S_OK;
  return m_view.Reposition(Left, Top, Left + Width, Top + Height);
}

STDMETHODIMP CYrelTable::Show(VARIANT_BOOL Show) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  return m_view.SetVisible((static_cast<LONG>(Show) & 0xFFFF) != 0);
}
