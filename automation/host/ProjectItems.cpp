// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/ProjectItems.h"

#include "automation/VobrinResource.h"
#include "automation/host/KqvVbaDoc.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Dc.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"

// Serial creation builds the item without arguments, which is why the constructor's container
// defaults to null. The in-place frame can also be created from its runtime class, while the
// server item has only type information and is constructed with its document.
IMPLEMENT_SERIAL(CKqvVbaCntrItem, COleDocObjectItem, 0)
IMPLEMENT_DYNCREATE(CInPlaceFrame, COleIPFrameWnd)
IMPLEMENT_DYNAMIC(CKqvVbaSrvrItem, COleServerItem)

BEGIN_MESSAGE_MAP(CInPlaceFrame, COleIPFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// ---- CKqvVbaCntrItem ----

CKqvVbaCntrItem::CKqvVbaCntrItem(CKqvVbaDoc* container) : COleDocObjectItem(container) {}

// Null when no document is attached or it is of another class, so callers test the result.
CKqvVbaDoc* CKqvVbaCntrItem::GetDocument() const { return DYNAMIC_DOWNCAST(CKqvVbaDoc, m_pDocument); }

void CKqvVbaCntrItem::OnChange(OLE_NOTIFICATION code, DWORD param) {
  COleDocObjectItem::OnChange(code, param);
  if (CKqvVbaDoc* doc = GetDocument()) doc->UpdateAllViews(nullptr);
}

BOOL CKqvVbaCntrItem::OnChangeItemPosition(const CRect& position) {
  return COleDocObjectItem::OnChangeItemPosition(position);
}

void CKqvVbaCntrItem::OnDeactivateUI(BOOL undoable) {
  COleDocObjectItem::OnDeactivateUI(undoable);
  DWORD status = 0;
  // An inside-out object can stay visible in its own window after losing its user interface, so it
  // is hidden explicitly. Without an object, or when the status query fails, nothing is hidden.
  if (m_lpObject && SUCCEEDED(m_lpObject->GetMiscStatus(GetDrawAspect(), &status)) && (status & OLEMISC_INSIDEOUT))
    DoVerb(OLEIVERB_HIDE, nullptr);
}

BOOL CKqvVbaCntrItem::CanActivate() {
  CKqvVbaDoc* doc = GetDocument();
  if (doc && doc->IsInPlaceActive()) return FALSE;
  return COleDocObjectItem::CanActivate();
}

void CKqvVbaCntrItem::Serialize(CArchive& archive) { COleDocObjectItem::Serialize(archive); }

// ---- CInPlaceFrame ----

BOOL CInPlaceFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // Has to be in force before the base call, which looks up the frame's resources; the former
  // setting returns when the scope ends.
  CAfxResourceScope ownResources(YREL_THIS_MODULE());
  return COleIPFrameWnd::LoadFrame(resourceId, style, parent, context);
}

int CInPlaceFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (COleIPFrameWnd::OnCreate(cs) == -1) return -1;
  // Returning -1 abandons the window, so a frame without its resize bar is never shown.
  if (!m_wndResizeBar.Create(this)) return -1;
  // Drops on the frame stop here instead of falling through to the container.
  m_dropTarget.Register(this);
  return 0;
}

BOOL CInPlaceFrame::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*) {
  if (!pWndFrame) return FALSE;
  CAfxResourceScope ownResources(YREL_THIS_MODULE());
  // The toolbar's parent is the container's frame, so without this owner its commands would go
  // there instead of to this frame.
  m_wndToolBar.SetOwner(this);
  if (!m_wndToolBar.CreateEx(pWndFrame, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
      !m_wndToolBar.LoadToolBar(IDR_SRVR_INPLACE))
    return FALSE;
  // Both the bar and the frame must allow docking before DockControlBar is called.
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  pWndFrame->EnableDocking(CBRS_ALIGN_ANY);
  pWndFrame->DockControlBar(&m_wndToolBar);
  return TRUE;
}

// ---- CKqvVbaSrvrItem ----

CKqvVbaSrvrItem::CKqvVbaSrvrItem(CKqvVbaDoc* container) : COleServerItem(container, TRUE) {}

CKqvVbaDoc* CKqvVbaSrvrItem::GetDocument() const { return DYNAMIC_DOWNCAST(CKqvVbaDoc, m_pDocument); }

BOOL CKqvVbaSrvrItem::OnGetExtent(DVASPECT aspect, CSize& size) {
  if (aspect != kContentAspect) return COleServerItem::OnGetExtent(aspect, size);
  // In units of 0.01 mm this is a square of 30 mm.
  size = CSize(3000, 3000);
  return TRUE;
}

BOOL CKqvVbaSrvrItem::OnDraw(CDC* dc, CSize&) {
  if (!dc) return FALSE;
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowOrg(0, 0);
  // Matches the extent reported by OnGetExtent, so drawing is in the same units and scales to
  // whatever area the caller provides.
  dc->SetWindowExt(3000, 3000);
  CKqvVbaDoc* doc = GetDocument();
  POSITION at = doc ? doc->GetStartPosition() : nullptr;
  // A project with no embedded object, or whose first one is of another class, draws nothing and
  // still succeeds.
  if (auto* item = doc ? DYNAMIC_DOWNCAST(CKqvVbaCntrItem, doc->GetNextClientItem(at)) : nullptr) {
    // A square of 1000 units, a third of the extent each way: in an area 300 pixels wide it takes
    // 100.
    CRect place(10, 10, 1010, 1010);
    item->Draw(dc, &place);
  }
  return TRUE;
}

void CKqvVbaSrvrItem::Serialize(CArchive& archive) {
  // The item has no data of its own; the document's Serialize handles both directions, and a
  // linked item leaves the archive untouched.
  if (CKqvVbaDoc* doc = GetDocument(); doc && !IsLinkedItem()) doc->Serialize(archive);
}
