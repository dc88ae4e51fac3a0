#pragma once
// CVbFrameWindow: the top-level frame of the data server's recording, image
// database and print windows, which live in the host program's process while
// the host's message loop and modal boxes are in charge. The host's main
// window owns the frame; a click on the frame while it is disabled brings the
// host's modal box forward; keystrokes are translated and dispatched here,
// because the host's loop does not do it for our windows; the view hears
// kCommandFrameDestroy before the window goes.
//
// Ownership: made by the framework's dynamic creation, deleted by the
// framework when its window is destroyed. Main thread only.
#include "dataserver/display/FrameCommands.h"
#include "platform/afx/FrameWnd.h"

class CVbFrameWindow : public CFrameWnd {
  DECLARE_DYNCREATE(CVbFrameWindow)
 public:
  explicit CVbFrameWindow(UINT destroyCommand = kCommandFrameDestroy) : m_destroyCommand(destroyCommand) {}
  ~CVbFrameWindow() override;

  UINT GetDestroyCommand() const { return m_destroyCommand; }

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT OnSetCursorMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  UINT m_destroyCommand;
};
