#include "diagram/table/YrelTable.h"

#include <optional>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/module/PlotwerkErrors.h"

STDMETHODIMP CYrelTable::QueryInterface(REFIID riid, void** object) {
  if (HRESULT hr = QueryBase(riid, object); hr != E_NOINTERFACE) return hr;
  if (riid == IID_IErrorSource) return CErrorSourceTearOff::Create(static_cast<IYrelTableWindow*>(this), riid, object);
  return E_NOINTERFACE;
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
