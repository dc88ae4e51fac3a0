#pragma once
// CExtendedDialogView: the base of the data server's views that hold
// controls. Its helper (owner: the view) binds numbers and forwards the
// commands of the controls it created; the view's font is "MS Sans Serif"
// 8 pt, which its controls and measurements use.
//
// Made by its frame from the document template; deletes itself with its
// window (CView); lives on the frame's window thread.
#include "dataserver/dialogs/DialogBarControlHelper.h"
#include "platform/afx/View.h"

class CExtendedDialogView : public CView {
  DECLARE_DYNCREATE(CExtendedDialogView)
 public:
  CExtendedDialogView();
  ~CExtendedDialogView() override;

  void OnDraw(CDC*) override {}  // the controls paint themselves
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CDialogBarControlHelper m_helper;
};
