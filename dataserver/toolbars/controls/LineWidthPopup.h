#pragma once
// CLineWidthPopup: the line-width palette: widths 1 to 6 in three columns
// of 50 x 20 cells, each showing a line of its width. The owner reads
// GetLineWidth when the popup's command arrives (0 until a choice).
//
// Owned by the button's owner, which replaces it at each press; UI thread.
#include "dataserver/toolbars/controls/PopupPalette.h"

class CLineWidthPopup : public CPopupPalette {
  DECLARE_DYNAMIC(CLineWidthPopup)
 public:
  static constexpr int kWidthCount = 6;
  // The module's pictures of the widths 1 to 6, in order.
  static constexpr UINT kFirstWidthPicture = 1159;

  CLineWidthPopup();
  // Stores the current width and opens beside the button (screen coordinates).
  BOOL Open(CWnd* owner, UINT commandId, int current, const RECT& button);
  int GetLineWidth() const { return m_lineWidth; }

  void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) override;
  void CloseWithChoice() override;

 private:
  int m_lineWidth = 0;
};
