#pragma once
// CImageToolDialog: the base of the modeless tool windows of an image window
// (3D rendering, render series, topography series). The window is visible
// exactly while three conditions hold: the user asked for it, the owning
// view is enabled and the image window is active. It places itself beside
// the owner window and tells the owner of changes with posted commands.
//
// Owned by the image window, which creates the window on the first show
// request and destroys it with itself; UI thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

class CImageToolDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CImageToolDialog)
 public:
  CImageToolDialog() = default;

  // The modeless window from the template, a child of the owner's desktop;
  // FALSE when the window exists already or no owner is given.
  BOOL CreateTool(UINT templateId, CWnd* owner);
  // Each stores its condition; with a window, shows, hides or raises it
  // as the three conditions say. FALSE without a window.
  virtual BOOL SetUserVisible(BOOL visible);
  virtual BOOL SetViewEnabled(BOOL enabled);
  virtual BOOL SetFrameActive(BOOL active);
  BOOL ShouldBeVisible() const { return m_userVisible && m_viewEnabled && m_frameActive; }
  // Beside the owner on the side with more screen room, top at the owner's
  // top plus the vertical offset, kept on the screen.
  void PlaceBesideOwner();
  // Where that is for an owner rectangle, the window's rectangle and the
  // screen.
  static RECT PlaceBeside(const RECT& owner, const RECT& window, const RECT& screen, int verticalOffset);
  // Posts WM_COMMAND (code as the id, no parameter) to the owner.
  void PostToOwner(int code);
  // Posted to the owner whenever the window is activated or deactivated.
  static constexpr int kActivatedCommand = 1003;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CWnd* m_owner = nullptr;
  BOOL m_userVisible = FALSE, m_viewEnabled = FALSE, m_frameActive = FALSE;
  int m_verticalOffset = 0;

 protected:
  BOOL ApplyConditions();
};
