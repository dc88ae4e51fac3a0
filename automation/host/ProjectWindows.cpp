// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/ProjectWindows.h"

#include "automation/host/KqvVbaDoc.h"
#include "automation/host/MainFrame.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"
#include "platform/vba/Apc.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CKqvVbaView, CView)

BEGIN_MESSAGE_MAP(CKqvVbaView, CView)
  ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL CChildFrame::EngineAllowsClose() {
  CKqvVbaApp* app = CKqvVbaApp::Get();
  IApcMessageComponent* component = app ? app->GetMessageComponent() : nullptr;
  if (!component) return TRUE;
  VARIANT_BOOL mayClose = VARIANT_TRUE;
  return SUCCEEDED(component->QueryClose(&mayClose)) && mayClose != VARIANT_FALSE;
}

BOOL CChildFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CKqvVbaApp* app = CKqvVbaApp::Get();
  if (!parent && app) parent = app->GetMainFrame();
  CAfxResourceScope ownResources(YREL_THIS_MODULE());  // menu and keys of the host, wherever it is loaded
  return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

LRESULT CChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE && !EngineAllowsClose()) return 0;
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

void CKqvVbaView::OnInitialUpdate() {
  selection_ = nullptr;
  CView::OnInitialUpdate();
}

void CKqvVbaView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  CView::OnActivateView(activate, activated, deactivated);
  auto* doc = DYNAMIC_DOWNCAST(CKqvVbaDoc, GetDocument());
  if (activate && doc && doc->GetEngineProject()) doc->GetEngineProject()->Activate();
}

BOOL CKqvVbaSrvrItem::OnGetExtent(DWORD aspect, SIZE* size) {
  if (!size || aspect != kContentAspect) return FALSE;
  size->cx = 3000;
  size->cy = 3000;
  return TRUE;
}
