#pragma once
// CRoiColorPopup: the region colour palette: "Auto" (-1) and 19 colours in
// five columns of 50 x 30 cells. The owner reads GetChosenColor when the
// popup's command arrives.
//
// Owned by the button's owner, which replaces it at each press; UI thread.
#include "dataserver/toolbars/controls/ColorPalette.h"

class CRoiColorPopup : public CColorPalette {
  DECLARE_DYNAMIC(CRoiColorPopup)
 public:
  static const COLORREF kRoiColors[kColorCount];

  CRoiColorPopup();
  // Stores the current colour and opens beside the button (screen coordinates).
  BOOL Open(CWnd* owner, UINT commandId, COLORREF current, const RECT& button);

  void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) override;
  void CloseWithChoice() override;
};
