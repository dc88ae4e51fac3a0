// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/ProjectWindows.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/host/KqvVbaDoc.h"
#include "automation/host/MainFrame.h"
#include "automation/host/ProjectItems.h"
#include "platform/afx/OleInsertDialog.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"
#include "platform/vba/Apc.h"

// Close requests reach the child frame before the base class sees them, and the macro engine can
// refuse them there. The view looks up its document anew in each handler that needs it and does
// without when there is none. Focus, size, destruction and Esc then go to the embedded object that
// is active in place in this very view. Inserting an object makes it the view's selection, which
// IsSelected answers from.
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CKqvVbaView, CView)

BEGIN_MESSAGE_MAP(CKqvVbaView, CView)
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_COMMAND(ID_OLE_INSERT_NEW, OnInsertObject)
  ON_COMMAND(ID_CANCEL_EDIT_CNTR, OnCancelEditCntr)
  ON_COMMAND(ID_CANCEL_EDIT_SRVR, OnCancelEditSrvr)
  ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL CChildFrame::EngineAllowsClose() {
  CKqvVbaApp* app = CKqvVbaApp::Get();
  IApcMessageComponent* component = app ? app->GetMessageComponent() : nullptr;
  if (!component) return TRUE;
  VARIANT_BOOL mayClose = VARIANT_TRUE;
  // A failing QueryClose counts as a refusal, while an engine that succeeds without writing an
  // answer leaves the initial VARIANT_TRUE and so agrees.
  return SUCCEEDED(component->QueryClose(&mayClose)) && mayClose != VARIANT_FALSE;
}

BOOL CChildFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CKqvVbaApp* app = CKqvVbaApp::Get();
  if (!parent && app) parent = app->GetMainFrame();
  CAfxResourceScope ownResources(YREL_THIS_MODULE());  // menu and keys of the host, wherever it is loaded
  return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

LRESULT CChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 0 here keeps WM_CLOSE from the base class, whose handling would destroy the window.
  if (message == WM_CLOSE && !EngineAllowsClose()) return 0;
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// The test for null comes first, so a null item is not reported as selected while selection_ is
// null too.
BOOL CKqvVbaView::IsSelected(const CObject* item) const { return item && item == selection_; }

CKqvVbaDoc* CKqvVbaView::GetDocument() const { return DYNAMIC_DOWNCAST(CKqvVbaDoc, m_pDocument); }

void CKqvVbaView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  selection_ = nullptr;
  // An active document is always shown.
  if (CKqvVbaDoc* doc = GetDocument()) {
    POSITION at = doc->GetStartPosition();
    // Only the first item is looked at: when it is an embedded object of another kind, the cast
    // gives null and nothing is shown.
    if (auto* item = DYNAMIC_DOWNCAST(COleDocObjectItem, doc->GetNextClientItem(at))) item->DoVerb(OLEIVERB_SHOW, this);
  }
}

void CKqvVbaView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  CView::OnActivateView(activate, activated, deactivated);
  CKqvVbaDoc* doc = GetDocument();
  // Only activation is passed on, so a view that loses activation leaves the engine's active
  // project as it is.
  if (activate && doc && doc->GetEngineProject()) doc->GetEngineProject()->Activate();
}

BOOL CKqvVbaView::OnPreparePrinting(CPrintInfo* info) {
  if (!CView::DoPreparePrinting(info)) return FALSE;
  // This runs after the framework's preparation has succeeded; a cancelled print dialog has
  // already returned FALSE above.
  return COleDocObjectItem::OnPreparePrinting(this, info);
}

void CKqvVbaView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (info && info->m_bDocObject) COleDocObjectItem::OnPrint(this, info, TRUE);
  else CView::OnPrint(dc, info);
}

void CKqvVbaView::OnDestroy() {
  DefWindowProc(WM_DESTROY, 0, 0);
  CKqvVbaDoc* doc = GetDocument();
  COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr;
  // The second test leaves alone an item that is active in another view of the same document.
  if (active && active->GetActiveView() == this) active->Deactivate();
}

void CKqvVbaView::OnSetFocus(CWnd* old) {
  CKqvVbaDoc* doc = GetDocument();
  COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr;
  // An item that is active in place but without its user interface does not take the focus; the
  // view then keeps it through the default handling below.
  if (active && active->GetItemState() == COleClientItem::activeUIState)
    if (CWnd* window = active->GetInPlaceWindow()) {
      window->SetFocus();
      return;
    }
  DefWindowProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr), 0);
}

void CKqvVbaView::OnSize(UINT type, int cx, int cy) {
  DefWindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
  CKqvVbaDoc* doc = GetDocument();
  // Without arguments, SetItemRects has the framework ask the item for its position, so this must
  // follow the default size handling.
  if (COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr) active->SetItemRects();
}

void CKqvVbaView::OnInsertObject() {
  COleInsertDialog dialog(IOF_SELECTCREATENEW, this);
  if (dialog.DoModal() != IDOK) return;
  CKqvVbaDoc* doc = GetDocument();
  if (!doc) return;
  auto* item = new CKqvVbaCntrItem(doc);
  if (!dialog.CreateItem(item)) {
    // Constructing the item already added it to the document, so a failed creation has to take it
    // out again through Delete.
    item->Delete();
    AfxMessageBox(KqvLoadString(IDP_FAILED_TO_CREATE), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  item->DoVerb(OLEIVERB_SHOW, this);
  selection_ = item;
  // The null sender means that no view is left out, this one included.
  doc->UpdateAllViews(nullptr);
}

void CKqvVbaView::OnCancelEditCntr() {
  CKqvVbaDoc* doc = GetDocument();
  if (COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr) active->Close();
}

void CKqvVbaView::OnCancelEditSrvr() {
  if (CKqvVbaDoc* doc = GetDocument()) doc->OnDeactivateUI(FALSE);
}
