#pragma once
// A bar of command buttons whose images are cut from one bitmap resource,
// left to right, one per button in order (separators take none). A click
// (button down and up on the same enabled button) sends WM_COMMAND with the
// button's id to the frame; a check box button toggles on the click. In
// idle time update handlers enable, disable and check the buttons; a
// button without any handler is disabled.
//
// Ownership: the frame's member; it owns its bitmap.
#include <vector>

#include "platform/afx/ControlBar.h"

#define AFX_IDW_TOOLBAR 0xE800
#define TBSTYLE_FLAT 0x0800
#define TBBS_BUTTON 0x0000u
#define TBBS_SEPARATOR 0x0001u
#define TBBS_CHECKBOX 0x0002u
#define TBBS_CHECKED 0x0100u
#define TBBS_PRESSED 0x0200u
#define TBBS_DISABLED 0x0400u
#define TBBS_INDETERMINATE 0x1000u

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  ~CToolBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // With the toolbar control's own style (TBSTYLE_FLAT) in the window's style.
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
  // The buttons of a TOOLBAR resource and the images of the bitmap of the same name.
  BOOL LoadToolBar(LPCSTR resourceName);
  BOOL LoadToolBar(UINT resourceId) { return LoadToolBar(MAKEINTRESOURCE(resourceId)); }
  // Button and image sizes; a button is the image plus a border.
  void SetSizes(SIZE button, SIZE image);
  BOOL LoadBitmap(LPCSTR resourceName);
  BOOL LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCE(resourceId)); }
  // ID_SEPARATOR (0) entries become separators.
  BOOL SetButtons(const UINT* ids, int count);

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Button {
    UINT id;
    UINT style;
    int image;  // index into the bitmap, -1 for a separator
  };
  int HitTest(CPoint point) const;
  std::vector<Button> m_buttons;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  HBITMAP m_hbmImages = nullptr;
  int m_nPressed = -1;
};
