#pragma once
// CRecordingMdiChildWindow: the image window inside the data server's own
// multiple-document frame.
//
// Ownership: made by CreateImageWindow or the framework, deleted with its
// window. Threads: the user-interface thread.
#include "dataserver/display/MdiChildFrameWnd.h"
#include "dataserver/views/window/ImageWindowFrame.h"

class CRecordingMdiChildWindow : public CMDIChildFrameWnd {
  DECLARE_DYNCREATE(CRecordingMdiChildWindow)
 public:
  CRecordingMdiChildWindow() = default;
  CImageWindowFrame& Hooks() { return m_hooks; }
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CImageWindowFrame m_hooks{*this};
};
