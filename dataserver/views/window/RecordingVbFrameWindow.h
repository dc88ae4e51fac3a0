#pragma once
// CRecordingVbFrameWindow: the top-level image window, used when another
// program hosts the data server.
//
// Ownership: made by CreateImageWindow or the framework, deleted with its
// window. Threads: the user-interface thread.
#include "dataserver/display/VbFrameWindow.h"
#include "dataserver/views/window/ImageWindowFrame.h"

class CRecordingVbFrameWindow : public CVbFrameWindow {
  DECLARE_DYNCREATE(CRecordingVbFrameWindow)
 public:
  CRecordingVbFrameWindow() = default;
  CImageWindowFrame& Hooks() { return m_hooks; }
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CImageWindowFrame m_hooks{*this};
};
