/*
 * Stands between a container's frame window and an object active in place in it, as the frame
 * interface that the object calls. The object registers itself as active, negotiates border space
 * and merges its menus through that interface, and the hook passes accelerator keys and border
 * changes back to the object. OnUIDeactivated undoes all of this: menu, borders, object reference
 * and the frame's link to the hook. It may run more than once, as the destructor calls it again.
 */
#include "platform/afx/OleFrameHook.h"

#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/afx/OleClientItem.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Menus.h"

// The three interfaces derive from one another, so one nested object answers for all of them.
BEGIN_INTERFACE_MAP(COleFrameHook, CCmdTarget)
  INTERFACE_MEMBER(COleFrameHook, IID_IOleInPlaceFrame, m_xOleInPlaceFrame)
  INTERFACE_MEMBER(COleFrameHook, IID_IOleInPlaceUIWindow, m_xOleInPlaceFrame)
  INTERFACE_MEMBER(COleFrameHook, IID_IOleWindow, m_xOleInPlaceFrame)
END_INTERFACE_MAP()

namespace {

// Null at any step, be it item, document or template, gives null, and the hook then works without
// in-place menu and accelerators.
CDocTemplate* TemplateOf(COleClientItem* item) {
  COleDocument* doc = item ? item->GetDocument() : nullptr;
  return doc ? doc->GetDocTemplate() : nullptr;
}

}  // namespace

// A frame without WS_CHILD counts as top level, which ResizeBorder later tells the object. The
// accelerator table stays the template's; only its handle is copied.
COleFrameHook::COleFrameHook(CFrameWnd* frame, COleClientItem* item)
    : m_pFrameWnd(frame), m_pActiveItem(item), m_bTopLevel(frame && !(frame->GetStyle() & WS_CHILD)) {
  if (CDocTemplate* docTemplate = TemplateOf(item)) m_hAccelTable = docTemplate->m_hAccelInPlace;
}

COleFrameHook::~COleFrameHook() {
  OnUIDeactivated();
  if (m_pFrameWnd && m_pFrameWnd->m_pNotifyHook == this) m_pFrameWnd->m_pNotifyHook = nullptr;
}

// The caller receives a reference of its own and must release it.
IOleInPlaceFrame* COleFrameHook::GetInterface() {
  m_xOleInPlaceFrame.AddRef();
  return &m_xOleInPlaceFrame;
}

// The active object gets each key first. The container's table is tried only while the item is
// active in place, and TRUE means the message is used up.
BOOL COleFrameHook::OnPreTranslateMessage(MSG* message) {
  if (m_lpActiveObject && m_lpActiveObject->TranslateAccelerator(message) == S_OK) return TRUE;
  if (!m_hAccelTable || !m_pActiveItem || !m_pActiveItem->IsInPlaceActive() || !m_pFrameWnd) return FALSE;
  return ::TranslateAccelerator(m_pFrameWnd->m_hWnd, m_hAccelTable, message) ? TRUE : FALSE;
}

void COleFrameHook::OnResizeBorder() {
  if (!m_lpActiveObject || !m_pFrameWnd) return;
  CRect border;
  m_pFrameWnd->NegotiateBorderSpace(CFrameWnd::borderGet, &border);
  IOleInPlaceActiveObject* object = m_lpActiveObject;
  // The object may replace or clear the active object during ResizeBorder; this reference keeps it
  // alive until the call returns.
  object->AddRef();
  object->ResizeBorder(&border, &m_xOleInPlaceFrame, m_bTopLevel);
  object->Release();
}

// The menu goes back first, while the frame is still known; SetMenu with null also clears
// m_hMenuShared, so a second run skips this step.
void COleFrameHook::OnUIDeactivated() {
  if (m_hMenuShared) m_xOleInPlaceFrame.SetMenu(nullptr, nullptr, nullptr);
  if (m_pFrameWnd && m_pFrameWnd->m_hWnd) m_pFrameWnd->NegotiateBorderSpace(CFrameWnd::borderSet, nullptr);
  if (m_lpActiveObject) {
    IOleInPlaceActiveObject* object = m_lpActiveObject;
    // The field is cleared before the release, so code that runs during the release no longer
    // finds the object here.
    m_lpActiveObject = nullptr;
    object->Release();
  }
  // Only the hook's own link is cut: by now the frame may point to another hook.
  if (m_pFrameWnd && m_pFrameWnd->m_pNotifyHook == this) m_pFrameWnd->m_pNotifyHook = nullptr;
}

STDMETHODIMP COleFrameHook::XOleInPlaceFrame::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = Outer()->m_pFrameWnd ? Outer()->m_pFrameWnd->m_hWnd : nullptr;
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP COleFrameHook::XOleInPlaceFrame::GetBorder(LPRECT border) {
  if (!border) return E_POINTER;
  CFrameWnd* frame = Outer()->m_pFrameWnd;
  return frame && frame->NegotiateBorderSpace(CFrameWnd::borderGet, border) ? S_OK : INPLACE_E_NOTOOLSPACE;
}

// Only asks whether the space could be had; SetBorderSpace is what takes it. Null widths ask for
// no space.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::RequestBorderSpace(LPCBORDERWIDTHS widths) {
  CFrameWnd* frame = Outer()->m_pFrameWnd;
  CRect asked = widths ? CRect(*widths) : CRect();
  return frame && frame->NegotiateBorderSpace(CFrameWnd::borderRequest, &asked) ? S_OK : INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP COleFrameHook::XOleInPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
  CFrameWnd* frame = Outer()->m_pFrameWnd;
  if (!frame) return E_FAIL;
  CRect taken = widths ? CRect(*widths) : CRect();
  // Null is passed on as null instead of as four zero widths, so the frame can tell the two apart.
  return frame->NegotiateBorderSpace(CFrameWnd::borderSet, widths ? &taken : nullptr) ? S_OK : INPLACE_E_NOTOOLSPACE;
}

// Adding the new reference first keeps an object alive that is set again while already active.
// Null just drops the current one.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
  COleFrameHook* hook = Outer();
  if (object) object->AddRef();
  if (hook->m_lpActiveObject) hook->m_lpActiveObject->Release();
  hook->m_lpActiveObject = object;
  return S_OK;
}

// Fills the container's share of the menu that the object is building. The container owns groups
// 0, 2 and 4 of the widths; the others belong to the object and are not touched.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) {
  if (!shared || !widths) return E_INVALIDARG;
  COleFrameHook* hook = Outer();
  CDocTemplate* docTemplate = TemplateOf(hook->m_pActiveItem);
  HMENU source = docTemplate ? docTemplate->m_hMenuInPlace : nullptr;
  widths->width[0] = widths->width[2] = widths->width[4] = 0;
  const int count = source ? GetMenuItemCount(source) : 0;
  // The container's in-place menu: its File group, and its last popup, the Window group.
  auto insert = [&](int from, UINT at) {
    char text[256] = {};
    GetMenuStringA(source, static_cast<UINT>(from), text, sizeof text, MF_BYPOSITION);
    HMENU popup = GetSubMenu(source, from);
    if (!popup || !InsertMenuA(shared, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text)) return;
    // Remembered so that RemoveMenus can find these popups again after the object has added its
    // own and shifted the positions.
    hook->m_inserted.push_back(popup);
  };
  // With three popups, the first two form the File group (width 2) and the third the Window group
  // (width 1). A single popup counts as File group, and the Window group stays empty.
  const int fileGroup = count > 1 ? count - 1 : count;
  for (int i = 0; i < fileGroup; ++i) insert(i, static_cast<UINT>(i));
  widths->width[0] = fileGroup;
  if (count > 1) {
    // Position -1 appends at the end.
    insert(count - 1, static_cast<UINT>(-1));
    widths->width[4] = 1;
  }
  return S_OK;
}

// A menu handle installs the merged menu; null restores the frame's own, but only if a merged one
// was installed. The bar is redrawn either way, since a changed menu does not show by itself.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::SetMenu(HMENU shared, HOLEMENU, HWND) {
  COleFrameHook* hook = Outer();
  CFrameWnd* frame = hook->m_pFrameWnd;
  if (!frame || !frame->m_hWnd) return E_FAIL;
  if (shared) {
    hook->m_hMenuShared = shared;
    ::SetMenu(frame->m_hWnd, shared);
  } else if (hook->m_hMenuShared) {
    hook->m_hMenuShared = nullptr;
    // The frame's own menu again: the active child's in an MDI frame.
    HMENU own = frame->m_hMenuDefault;
    if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame))
      if (CMDIChildWnd* child = mdi->MDIGetActive())
        if (child->m_hMenuDefault) own = child->m_hMenuDefault;
    ::SetMenu(frame->m_hWnd, own);
  }
  ::DrawMenuBar(frame->m_hWnd);
  return S_OK;
}

// Finds the popups by handle, not by position, as the object's menus may lie between them.
// RemoveMenu detaches a popup without destroying it, so the template's in-place menu can go on
// using it.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::RemoveMenus(HMENU shared) {
  if (!shared) return E_INVALIDARG;
  COleFrameHook* hook = Outer();
  for (HMENU popup : hook->m_inserted)
    for (int p = GetMenuItemCount(shared) - 1; p >= 0; --p)
      if (GetSubMenu(shared, p) == popup) {
        RemoveMenu(shared, static_cast<UINT>(p), MF_BYPOSITION);
        break;
      }
  hook->m_inserted.clear();
  return S_OK;
}

// Here the object offers the container a key it did not use itself. S_FALSE tells it that the
// container has no use for the key either.
STDMETHODIMP COleFrameHook::XOleInPlaceFrame::TranslateAccelerator(MSG* message, WORD) {
  COleFrameHook* hook = Outer();
  if (!message || !hook->m_hAccelTable || !hook->m_pFrameWnd) return S_FALSE;
  return ::TranslateAccelerator(hook->m_pFrameWnd->m_hWnd, hook->m_hAccelTable, message) ? S_OK : S_FALSE;
}
