#pragma once
// The windows of a macro project's template: the child frame, which closes
// only when the macro engine agrees (a running macro keeps it open), the
// view, which draws nothing itself, keeps its selected item and makes its
// document's engine project the active one when it becomes active and prints
// through the framework (print, print direct, preview), and the
// server item with its extent. This platform embeds no outside objects in
// documents and has no in-place activation: no container item and no
// in-place frame are made, and the insert-object command stays disabled.
//
// Owner: the framework (made by the template, deleted with their windows).
// Threads: the host's main thread.
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/View.h"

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
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  BOOL IsSelected(const CObject* item) const { return item && item == selection_; }

 private:
  CObject* selection_ = nullptr;
  DECLARE_MESSAGE_MAP()
};

// The server item: the document's extent for the content aspect.
class CKqvVbaSrvrItem {
 public:
  static constexpr DWORD kContentAspect = 1;
  // TRUE and 3000 x 3000 (0.01 mm) for the content aspect; FALSE otherwise.
  static BOOL OnGetExtent(DWORD aspect, SIZE* size);
};
