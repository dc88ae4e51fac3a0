#pragma once
// CImageToolDialog: the base of the modeless tool windows of an image window
// (animation, brightness and contrast, palette, 3D rendering, thresholds,
// filter, series). The window is visible exactly while the owner has set
// all three attachments. It places itself beside the owner window and tells
// the owner of its activation and its changes with posted commands.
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
  // Each stores its attachment (opaque here; the owner decides what it is);
  // with a window, shows or raises it while all three are set and hides it
  // otherwise. FALSE without a window.
  virtual BOOL SetAttachment1(void* value);
  virtual BOOL SetAttachment2(void* value);
  virtual BOOL SetAttachment3(void* value);
  BOOL ShouldBeVisible() const { return m_attachment1 && m_attachment2 && m_attachment3 ? TRUE : FALSE; }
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
  // Attachment 1 is cleared by Close; the image window's bar set gives
  // itself for the user's request (1), the mode's enabling (2) and the
  // window's activation (3).
  void* m_attachment1 = nullptr;
  void* m_attachment2 = nullptr;
  void* m_attachment3 = nullptr;
  int m_verticalOffset = 0;

 protected:
  BOOL ApplyConditions();
};
