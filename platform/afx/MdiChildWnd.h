#pragma once
// A child frame inside an MDI frame's client, around one view of a document.
// It deletes itself when its window is destroyed (as frames do). The menu of
// its resource number is the MDI frame's menu while the child is active; the
// frame's own menu comes back when no child is.
#include "platform/afx/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  // The parent is the MDI frame (the application's main window when null).
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
              CCreateContext* context = nullptr);
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnClose();
  void OnDestroy();
  // Puts this child's menu (own) or the frame's own menu on the MDI frame.
  void ShowMenuOnFrame(BOOL own);
  // The MDI client's activation: the active view learns that it became active or lost it.
  LRESULT OnMdiActivate(WPARAM deactivated, LPARAM activated);
  DECLARE_MESSAGE_MAP()
};
