#pragma once
// CDatabaseDialogBar: the command bar of a database window, docked at the
// frame's right edge: view mode radio buttons, load, subset, reuse,
// refresh, copy, paste, the filter dialog and its on/off toggle, delete.
// Its buttons' commands reach the document through the frame (the bar's
// command forwarding); the bar itself only keeps the buttons' states.
// Owner: the database document (deleted by it); main thread only.
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : UINT {
  kCmdDatabaseForm = 1636,
  kCmdDatabaseGallery = 1643,
  kCmdDatabaseTable = 1647,
  kCmdDatabaseLoad = 1641,
  kCmdDatabaseSubset = 1620,
  kCmdDatabaseReuse = 1646,
  kCmdDatabaseRefresh = 1645,
  kCmdDatabaseCopy = 1619,
  kCmdDatabasePaste = 1644,
  kCmdDatabaseFilter = 1621,
  kCmdDatabaseFilterToggle = 1648,
  kCmdDatabaseDelete = 1637,
  // The same view modes from the window's menu.
  kCmdMenuForm = 3190,
  kCmdMenuGallery = 3192,
  kCmdMenuTable = 3199,
};

class CDatabaseDialogBar : public CExtendedDialogBar {
  DECLARE_DYNCREATE(CDatabaseDialogBar)
 public:
  static constexpr UINT kBarId = 0xE811;

  CDatabaseDialogBar() = default;
  ~CDatabaseDialogBar() override;

  // A visible bar at the frame's right edge; FALSE (nothing left behind to
  // show) when a button or the window cannot be made.
  BOOL CreateBar(CWnd* frame);
  void SetButtonEnabled(UINT commandId, BOOL enabled) { m_toolbar.EnableButton(static_cast<int>(commandId), enabled); }
  BOOL IsButtonEnabled(UINT commandId) const { return m_toolbar.IsButtonEnabled(static_cast<int>(commandId)); }
  // 0 Form, 1 Table, 2 Gallery.
  void PressViewButton(int mode);
  int GetPressedViewButton() const { return m_toolbar.GetGroupDownId(kCmdDatabaseForm); }
  void EnableFilterToggle(BOOL enabled) { SetButtonEnabled(kCmdDatabaseFilterToggle, enabled); }
  void PressFilterToggle(BOOL pressed) { m_toolbar.PressButton(kCmdDatabaseFilterToggle, pressed); }
  // The toggle exists, is pressed and is enabled.
  BOOL IsFilterOn() const;

  CSize CalcLayout(int width, int height) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CKqvToolbarControl m_toolbar;

 private:
  RECT m_toolbarRect{};
};
