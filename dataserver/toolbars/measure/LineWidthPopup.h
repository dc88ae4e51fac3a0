#pragma once
// CLineWidthPopup: the popup palette of the six line widths (1 to 6 pixels),
// 3 columns of 50 x 20 cells. After a choice the owner reads the width.
//
// Owned by the bar that opened it (a new one per press); UI thread only.
#include "dataserver/toolbars/controls/PopupPalette.h"

class CLineWidthPopup : public CPopupPalette {
  DECLARE_DYNAMIC(CLineWidthPopup)
 public:
  CLineWidthPopup();

  // Opens beside the anchor (screen coordinates) with the current width.
  BOOL Open(CWnd* owner, UINT commandId, int width, const RECT& anchor);
  int GetWidth() const { return m_width; }

  void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) override;
  void CloseWithChoice() override;

 private:
  int m_width = 0;
};
