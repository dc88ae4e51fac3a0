/*
 * Passes OLE's drag calls for one registered window on to virtual handlers, which by default
 * forward to the window if it is a view. The nested interface wraps the data, converts the point
 * and limits the handler's answer to the effects the source allows. Data object and last effect
 * are kept from call to call, since later calls build on them, until a leave or a drop ends the
 * drag.
 */
#include "platform/afx/OleDropTarget.h"

#include "platform/afx/View.h"
#include "platform/win/DragDrop.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
  INTERFACE_MEMBER(COleDropTarget, IID_IDropTarget, m_xDropTarget)
END_INTERFACE_MAP()

COleDropTarget::~COleDropTarget() {
  // Unregistering comes first, so that OLE no longer calls this target while its data reference
  // goes.
  Revoke();
  if (m_lpDataObject) m_lpDataObject->Release();
}

// One target serves one window at a time: a second Register fails until Revoke. The handle is
// stored only on success, so Revoke undoes only a registration that took place.
BOOL COleDropTarget::Register(CWnd* pWnd) {
  if (!pWnd || !pWnd->m_hWnd || m_hWnd) return FALSE;
  if (FAILED(RegisterDragDrop(pWnd->m_hWnd, GetDropTarget()))) return FALSE;
  m_hWnd = pWnd->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_hWnd) return;
  RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CView* view = DYNAMIC_DOWNCAST(CView, pWnd);
  return view ? view->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CView* view = DYNAMIC_DOWNCAST(CView, pWnd);
  return view ? view->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

// For a window that is no view the answer is -1, which sends Drop on to OnDrop.
DROPEFFECT COleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point) {
  CView* view = DYNAMIC_DOWNCAST(CView, pWnd);
  return view ? view->OnDropEx(pDataObject, dropDefault, dropList, point) : static_cast<DROPEFFECT>(-1);
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CView* view = DYNAMIC_DOWNCAST(CView, pWnd);
  return view ? view->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd) {
  if (CView* view = DYNAMIC_DOWNCAST(CView, pWnd)) view->OnDragLeave();
}

CPoint COleDropTarget::ClientPoint(POINTL screen) const {
  POINT p{screen.x, screen.y};
  ScreenToClient(m_hWnd, &p);
  return CPoint(p.x, p.y);
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  COleDropTarget* t = Outer();
  if (t->m_lpDataObject) t->m_lpDataObject->Release();
  // Kept with a reference because DragOver gets no data argument and has to wrap this one.
  t->m_lpDataObject = data;
  if (data) data->AddRef();
  COleDataObject wrapped;
  wrapped.Attach(data, FALSE);
  // The mask keeps the answer within the source's offer: a handler that returns move when only
  // copy is allowed yields none.
  t->m_lastEffect = t->OnDragEnter(CWnd::FromHandle(t->m_hWnd), &wrapped, keyState, t->ClientPoint(point)) & *effect;
  *effect = t->m_lastEffect;
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  COleDropTarget* t = Outer();
  COleDataObject wrapped;
  wrapped.Attach(t->m_lpDataObject, FALSE);
  t->m_lastEffect = t->OnDragOver(CWnd::FromHandle(t->m_hWnd), &wrapped, keyState, t->ClientPoint(point)) & *effect;
  *effect = t->m_lastEffect;
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave() {
  COleDropTarget* t = Outer();
  t->OnDragLeave(CWnd::FromHandle(t->m_hWnd));
  if (t->m_lpDataObject) t->m_lpDataObject->Release();
  t->m_lpDataObject = nullptr;
  return S_OK;
}

// Settles the effect from the last drag answer, then tries OnDropEx before OnDrop. If the source
// allows copy and move (3) and the last answer was copy (1), OnDropEx gets 1 as the default and 3
// as the list.
HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  COleDropTarget* t = Outer();
  CWnd* wnd = CWnd::FromHandle(t->m_hWnd);
  COleDataObject wrapped;
  wrapped.Attach(data, FALSE);
  const CPoint at = t->ClientPoint(point);
  // The effect the target last chose, within what the source allows.
  const DROPEFFECT chosen = t->m_lastEffect & *effect;
  DROPEFFECT done = DROPEFFECT_NONE;
  if (chosen == DROPEFFECT_NONE) {
    t->OnDragLeave(wnd);  // nothing was accepted: the drag just ends here
  } else {
    done = t->OnDropEx(wnd, &wrapped, chosen, *effect, at);
    // OnDrop only tells whether it took the data, so success reports the chosen effect.
    if (done == static_cast<DROPEFFECT>(-1)) done = t->OnDrop(wnd, &wrapped, chosen, at) ? chosen : DROPEFFECT_NONE;
  }
  // A drop ends the drag without a DragLeave call from OLE, so the reference is given back here
  // too.
  if (t->m_lpDataObject) t->m_lpDataObject->Release();
  t->m_lpDataObject = nullptr;
  *effect = done;
  return S_OK;
}
