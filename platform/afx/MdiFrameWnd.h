#pragma once
// The main frame of a multiple-document program: an MDI client fills the
// part its bars leave, and child frames inside it show the documents.
// Commands go to the active child frame first (its view, document, itself
// and the application), then to this frame.
#include "platform/afx/FrameWnd.h"
#include "platform/win/Mdi.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  HWND m_hWndMDIClient = nullptr;

  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  BOOL CreateClient(LPCREATESTRUCTA cs, HMENU windowMenu);
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDICascade();
  void MDITile(int how = MDITILE_VERTICAL);
  void MDINext();
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
