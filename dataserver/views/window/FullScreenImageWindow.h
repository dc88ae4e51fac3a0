#pragma once
// CFullScreenImageWindow: one view's image alone on the first monitor, in a
// borderless pop-up that holds the mouse capture. The first mouse button
// release, a key pressed and released inside it, or the loss of application
// activation closes it; it then tells its view (command 1866).
//
// Ownership: made with new by Open; deletes itself after its window is
// destroyed (deleting it destroys the window). Threads: the user-interface
// thread.
#include "platform/afx/FrameWnd.h"

class CRecordingView;

class CFullScreenImageWindow : public CMiniFrameWnd {
 public:
  CFullScreenImageWindow() = default;
  ~CFullScreenImageWindow() override;

  // Shows the view's image full screen, closing its previous full-screen
  // window first; null when the window cannot be made.
  static CFullScreenImageWindow* Open(CRecordingView* view);
  BOOL Create(CRecordingView* owner, UINT id);
  CRecordingView* GetOwnerView() const { return m_owner; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void Paint();

  CRecordingView* m_owner = nullptr;
  BOOL m_keyPressed = FALSE;
  bool m_deleting = false;
};
