#pragma once
// CPredefinedColorPopup: the popup of the colour buttons and the channel
// colour selector: a grid of swatch buttons with the session's predefined
// colours (asked through the owner's predefined-colours pipe). A choice
// becomes the current colour; closing, with or without a choice, sends
// WM_COMMAND 1471 (its window) to the owner control.
//
// Owned by the control that opened it (a new one per press); UI thread only.
#include "dataserver/toolbars/controls/PopupPalette.h"
#include "interfaces/dataserver/links/ChannelColorLink.h"

inline constexpr int kColorPopupCommand = 1471;

class CPredefinedColorPopup : public CPopupPalette {
  DECLARE_DYNAMIC(CPredefinedColorPopup)
 public:
  explicit CPredefinedColorPopup(BOOL showOff = FALSE) : m_showOff(showOff) {}

  // Opens beside the anchor (screen coordinates) with the owner's current
  // colour; FALSE (no window) when the source offers fewer than 2 colours.
  BOOL Open(CWnd* owner, COLORREF current, IChannelColorLink* source, const RECT& anchor);
  COLORREF GetCurrentColor() const { return m_current; }
  int GetCount() const { return m_itemCount; }
  RECT GetCellRect(int index) const {
    RECT r{};
    GetItemRect(index, &r);
    return r;
  }
  COLORREF ColorAt(int index);

  void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) override;
  void CloseWithChoice() override;

 private:
  struct Source : IChannelColorLink {};
  Source m_source;
  COLORREF m_current = static_cast<COLORREF>(-1);
  BOOL m_showOff;
};
