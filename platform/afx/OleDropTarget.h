#pragma once
// Makes a window a drop target: drags over it arrive as OnDragEnter,
// OnDragOver, OnDragLeave and OnDrop with the data wrapped in a
// COleDataObject and the point in the window's client coordinates. The base
// passes them to the window's handlers when the window is a view (CView).
//
// Ownership: usually a member of the window it serves; Register takes one
// reference that Revoke (also called on destruction) gives back.
// Threads: the window thread.
#include "platform/afx/OleDataObject.h"
#include "platform/afx/Point.h"
#include "platform/afx/UnknownPart.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget() : m_xDropTarget(this) {}
  ~COleDropTarget() override;

  BOOL Register(CWnd* pWnd);
  void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  // (DROPEFFECT)-1 lets OnDrop handle the drop.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);

  LPDROPTARGET GetDropTarget() { return &m_xDropTarget; }
  HWND m_hWnd = nullptr;

  DECLARE_INTERFACE_MAP()

 private:
  struct XDropTarget : AfxNestedInterface<IDropTarget> {
    using AfxNestedInterface::AfxNestedInterface;
    COleDropTarget* Outer() { return static_cast<COleDropTarget*>(m_pOuter); }
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  } m_xDropTarget;
  CPoint ClientPoint(POINTL screen) const;
  LPDATAOBJECT m_lpDataObject = nullptr;  // of the drag under way, one reference
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
