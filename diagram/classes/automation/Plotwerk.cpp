/*
 * Implements the window class's own members as thin calls into the view, adding the locking, the
 * handle conversion and the argument checks. Create, Move and Show take the object lock only if
 * OnWindowThread allows it; the size and drawing calls take it on any thread.
 */
#include "diagram/classes/automation/Plotwerk.h"

#include <optional>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {
// The platform's window ids are 32-bit; a stale or foreign one is refused.
HWND WindowFromId(LONG id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(id))); }
}  // namespace

STDMETHODIMP CPlotwerk::QueryInterface(REFIID riid, void** object) {
  // A null object pointer comes back from here as E_POINTER; only an unknown interface goes on to
  // the error source, which is a separate object created for the query.
  if (HRESULT hr = QueryBase(riid, object); hr != E_NOINTERFACE) return hr;
  if (riid == IID_IErrorSource) return CErrorSourceTearOff::Create(static_cast<IPlotwerkWindow*>(this), riid, object);
  return E_NOINTERFACE;
}

bool CPlotwerk::OnWindowThread() {
  HWND hwnd = m_view.GetHwnd();
  // Without a window there is no other thread to wait for, so the first Create runs under the
  // lock.
  return !hwnd || GetWindowThreadProcessId(hwnd, nullptr) == yrel::platform::CurrentQueueThreadId();
}

STDMETHODIMP CPlotwerk::Create(LONG ParentWindowHandle) {
  // Stays empty on a foreign thread. When filled, it is released only after the return expression
  // has run, so the view's window calls are covered too.
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  HWND parent = WindowFromId(ParentWindowHandle);
  // A handle of 0 skips the test and reaches the view as a null parent.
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
  // Reposition takes edges, not sizes: Left 10 and Width 200 give a right edge of 210.
  return m_view.Reposition(Left, Top, Left + Width, Top + Height);
}

STDMETHODIMP CPlotwerk::Show(BOOL Show) {
  std::optional<CExclusiveLockGuard> hold;
  if (OnWindowThread()) hold.emplace(m_view.Lock());
  // Only the low 16 bits count, the width of a VARIANT_BOOL: 0xFFFF shows the window, 0x00010000
  // hides it.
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
  // Widened through ULONG to avoid sign extension: in a 64-bit build 0x80000001 becomes
  // 0x0000000080000001, not 0xFFFFFFFF80000001.
  HANDLE target = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(static_cast<ULONG>(Destination)));
  return m_view.DrawToDevice(target, Left, Top, Width, Height, TextFactor, LineFactor, MarkerTextFactor,
                             (Fill & 0xFFFF) != 0);
}
