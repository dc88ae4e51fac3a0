#include "diagram/classes/automation/Plotwerk.h"

#include <new>
#include <optional>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/module/ModuleLock.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Enumerators.h"

namespace {
// The platform's window ids are 32-bit; a stale or foreign one is refused.
HWND WindowFromId(LONG id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(id))); }
}  // namespace

HRESULT CPlotwerk::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  CPlotwerk* created = new (std::nothrow) CPlotwerk;
  if (!created) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

CPlotwerk::CPlotwerk() : m_events(&Container, this, IID__IPlotwerkEvents), m_relay(m_events) {
  ModuleLock();
  m_view.SetEventSink(&m_relay);
}

CPlotwerk::~CPlotwerk() {
  m_view.SetEventSink(nullptr);
  m_view.DestroyHandle();
  ModuleUnlock();
}

IConnectionPointContainer* CPlotwerk::Container(void* owner) { return static_cast<CPlotwerk*>(owner); }

STDMETHODIMP CPlotwerk::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IPlotwerk || riid == IID_IPlotwerkWindow) {
    *object = static_cast<IPlotwerkWindow*>(this);
  } else if (riid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else if (riid == IID_IErrorSource) {
    return CErrorSourceTearOff::Create(static_cast<IPlotwerkWindow*>(this), riid, object);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CPlotwerk::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CPlotwerk::Release() {
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CPlotwerk::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  return yrel::com::CreateConnectionPointEnum({&m_events}, points);
}

STDMETHODIMP CPlotwerk::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != IID__IPlotwerkEvents) return CONNECT_E_NOCONNECTION;
  *point = &m_events;
  m_events.AddRef();
  return S_OK;
}

STDMETHODIMP CPlotwerk::CEventRelay::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IPlotwerkEventSink) return E_NOINTERFACE;
  *object = static_cast<IPlotwerkEventSink*>(this);
  return S_OK;
}

STDMETHODIMP CPlotwerk::CEventRelay::OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) {
  return m_source.Fire(eventNumber, argumentCount, arguments);
}

bool CPlotwerk::OnWindowThread() {
  HWND hwnd = m_view.GetHwnd();
  return !hwnd || GetWindowThreadProcessId(hwnd, nullptr) == yrel::platform::CurrentQueueThreadId();
}

STDMETHODIMP CPlotwerk::Create(LONG ParentWindowHandle) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  HWND parent = WindowFromId(ParentWindowHandle);
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return RecordOsError(kPlotwerkErrOsError);
  }
  if (HRESULT hr = m_view.SetParentWindow(parent); FAILED(hr)) return hr;
  return m_view.CreateHandle();
}

STDMETHODIMP CPlotwerk::GetWindowHandle(LONG* Handle) {
  CSharedLockGuard hold(m_view.Lock());
  if (!Handle) return RecordError(E_INVALIDARG);
  *Handle = static_cast<LONG>(reinterpret_cast<uintptr_t>(m_view.GetHwnd()));
  return S_OK;
}

STDMETHODIMP CPlotwerk::Move(LONG Left, LONG Top, LONG Width, LONG Height) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  if (Left == m_view.GetLeft() && Top == m_view.GetTop() && Width == m_view.GetWidth() &&
      Height == m_view.GetHeight())
    return S_OK;
  return m_view.Reposition(Left, Top, Left + Width, Top + Height);
}

STDMETHODIMP CPlotwerk::Show(BOOL Show) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  return m_view.SetVisible((Show & 0xFFFF) != 0);
}

STDMETHODIMP CPlotwerk::CalculateRequiredSize(LONG* Width, LONG* Height, DOUBLE TextFactor, DOUBLE LineFactor,
                                              DOUBLE MarkerTextFactor) {
  CExclusiveLockGuard hold(m_view.Lock());
  return m_view.CalculateRequiredSize(Width, Height, TextFactor, LineFactor, MarkerTextFactor);
}

STDMETHODIMP CPlotwerk::DrawToDevice(LONG Destination, LONG Left, LONG Top, LONG Width, LONG Height,
                                     DOUBLE TextFactor, DOUBLE LineFactor, DOUBLE MarkerTextFactor, BOOL Fill) {
  CExclusiveLockGuard hold(m_view.Lock());
  HANDLE target = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(static_cast<ULONG>(Destination)));
  return m_view.DrawToDevice(target, Left, Top, Width, Height, TextFactor, LineFactor, MarkerTextFactor,
                             (Fill & 0xFFFF) != 0);
}
