#pragma once
// CColorSelectCtrl: a button that shows a colour swatch above a caption; a
// press opens the popup of the session's predefined colours on it. After a
// choice (or a close without one) it posts WM_COMMAND (control id, code 0,
// its window) to its parent, which reads the colour.
//
// Owned by the bar that creates it; the bar sets m_color and m_caption and
// connects the predefined-colours end to its own. UI thread only. The
// control owns its popup (a new one per press).
#include <memory>
#include <string>

#include "dataserver/toolbars/controls/PredefinedColorPopup.h"
#include "interfaces/dataserver/links/ChannelColorLink.h"
#include "platform/afx/Wnd.h"

class CColorSelectCtrl : public CWnd {
  DECLARE_DYNCREATE(CColorSelectCtrl)
 public:
  CColorSelectCtrl() = default;
  ~CColorSelectCtrl() override;

  BOOL Create(CWnd* parent, const RECT* rect, UINT id);
  void ConnectPredefinedColors(IChannelColorLink* partner) { m_colors.m_linkA = partner; }
  // The caption in "MS Sans Serif" 8 point: max(width, 25) + 8 wide, swatch
  // height + caption height + 8 high.
  BOOL CalcSize(RECT* out) const;
  HWND GetPopupWindow() const { return m_popup && ::IsWindow(m_popup->m_hWnd) ? m_popup->m_hWnd : nullptr; }
  CPredefinedColorPopup* GetPopup() const { return m_popup.get(); }
  void PaintInto(HDC dc);

  COLORREF m_color = 0;
  std::string m_caption;
  int m_swatchHeight = 20;
  BOOL m_pressed = FALSE;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct ColorsEnd : IChannelColorLink {};
  void Post();

  ColorsEnd m_colors;
  std::unique_ptr<CPredefinedColorPopup> m_popup;
};
