// IYrelDialogCollection: the selected control's position and size, as the
// property controls edit them, with its change notifications.
#include "main/configuration/ConfigurationManager.h"
#include "platform/com/PropertyNotifySink.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

CSelectionPoints::CSelectionPoints(CConfigurationManager* owner)
    : m_owner(owner),
      m_point([](void* points) { return static_cast<IConnectionPointContainer*>(static_cast<CSelectionPoints*>(points)); },
              this, __uuidof(IPropertyNotifySink)) {}

STDMETHODIMP CSelectionPoints::QueryInterface(REFIID iid, void** object) {
  return m_owner->QueryInterface(iid, object);
}
STDMETHODIMP_(ULONG) CSelectionPoints::AddRef() { return m_owner->AddRef(); }
STDMETHODIMP_(ULONG) CSelectionPoints::Release() { return m_owner->Release(); }

STDMETHODIMP CSelectionPoints::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CSelectionPoints::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != __uuidof(IPropertyNotifySink)) return CONNECT_E_NOCONNECTION;
  *point = &m_point;
  m_point.AddRef();
  return S_OK;
}

void CSelectionPoints::FireChanged(DISPID dispid) {
  for (IUnknown* sink : m_point.Sinks()) {
    static_cast<IPropertyNotifySink*>(sink)->OnChanged(dispid);
    sink->Release();
  }
}

namespace {

// Moves the control window to a rectangle in its parent's client coordinates.
bool MoveControl(HWND control, const RECT& place) {
  return control && IsWindow(control) &&
         MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void RedrawParent(HWND control) {
  if (HWND parent = GetParent(control)) RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace

STDMETHODIMP CConfigurationManager::get_Left(LONG* value) {
  if (!value) return E_FAIL;
  *value = m_selectionRect.left;
  return S_OK;
}

STDMETHODIMP CConfigurationManager::get_Top(LONG* value) {
  if (!value) return E_FAIL;
  *value = m_selectionRect.top;
  return S_OK;
}

STDMETHODIMP CConfigurationManager::get_Width(LONG* value) {
  if (!value) return E_FAIL;
  *value = m_selectionRect.right - m_selectionRect.left;
  return S_OK;
}

STDMETHODIMP CConfigurationManager::get_Height(LONG* value) {
  if (!value) return E_FAIL;
  *value = m_selectionRect.bottom - m_selectionRect.top;
  return S_OK;
}

// Left and Top move the control, keeping its size.
STDMETHODIMP CConfigurationManager::put_Left(LONG value) {
  if (value == m_selectionRect.left) return S_OK;
  RECT place = m_selectionRect;
  OffsetRect(&place, value - place.left, 0);
  return MoveSelection(place, 1);
}

STDMETHODIMP CConfigurationManager::put_Top(LONG value) {
  if (value == m_selectionRect.top) return S_OK;
  RECT place = m_selectionRect;
  OffsetRect(&place, 0, value - place.top);
  return MoveSelection(place, 2);
}

HRESULT CConfigurationManager::MoveSelection(const RECT& place, DISPID dispid) {
  if (!MoveControl(m_selectedControl, place)) return E_FAIL;
  m_selectionRect = place;
  RedrawWindow(m_selectedControl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  RedrawParent(m_selectedControl);
  m_points.FireChanged(dispid);
  return S_OK;
}

// Width and Height size it, at least 1 pixel; the refresh announces them.
STDMETHODIMP CConfigurationManager::put_Width(LONG value) {
  if (value == m_selectionRect.right - m_selectionRect.left) return S_OK;
  RECT place = m_selectionRect;
  place.right = place.left + (value < 1 ? 1 : value);
  return SizeSelection(place);
}

STDMETHODIMP CConfigurationManager::put_Height(LONG value) {
  if (value == m_selectionRect.bottom - m_selectionRect.top) return S_OK;
  RECT place = m_selectionRect;
  place.bottom = place.top + (value < 1 ? 1 : value);
  return SizeSelection(place);
}

HRESULT CConfigurationManager::SizeSelection(const RECT& place) {
  if (!MoveControl(m_selectedControl, place)) return E_FAIL;
  RedrawParent(m_selectedControl);
  UpdateSelectionRect();
  return S_OK;
}
