#pragma once
// The windows of a macro project's template: the child frame, which closes
// only when the macro engine agrees (a running macro keeps it open), and
// the view, which draws nothing itself: the project is shown by its first
// embedded object, an active document (ProjectItems.h). The view keeps its
// selected item, inserts new objects (the insert-object dialog), ends
// in-place editing on Esc (as container, and as server when the project is
// itself active in place in another program), keeps an active object's
// focus and place as the view's change, makes its document's engine project
// the active one when it becomes active and prints through the framework or
// through its active document.
//
// Owner: the framework (made by the template, deleted with their windows).
// Threads: the host's main thread.
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/View.h"

class CKqvVbaCntrItem;
class CKqvVbaDoc;

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // In the host's own main frame: another library's application may be the framework's.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  // Whether the macro engine lets the frame close (TRUE without an engine).
  static BOOL EngineAllowsClose();
};

class CKqvVbaView : public CView {
  DECLARE_DYNCREATE(CKqvVbaView)
 public:
  CKqvVbaDoc* GetDocument() const;
  void OnDraw(CDC*) override {}
  // Clears the selection and shows the document's first item when it is an active document.
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC*, CPrintInfo*) override {}
  void OnEndPrinting(CDC*, CPrintInfo*) override {}
  // An active document prints itself; other printing is the framework's.
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  BOOL IsSelected(const CObject* item) const;

 protected:
  void OnDestroy();
  void OnSetFocus(CWnd* old);
  void OnSize(UINT type, int cx, int cy);
  // "Insert New Object...": the insert-object dialog, then a new item of the chosen class.
  void OnInsertObject();
  // Esc as container: the document's item active in place in this view closes.
  void OnCancelEditCntr();
  // Esc as server: the document leaves its in-place user interface.
  void OnCancelEditSrvr();

 private:
  CKqvVbaCntrItem* selection_ = nullptr;
  DECLARE_MESSAGE_MAP()
};
