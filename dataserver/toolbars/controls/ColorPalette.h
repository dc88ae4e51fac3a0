#pragma once
// CColorPalette: a popup palette of 20 fixed colours; the chosen colour is
// read by the owner when the palette's command arrives.
#include "dataserver/toolbars/controls/PopupPalette.h"

class CColorPalette : public CPopupPalette {
  DECLARE_DYNAMIC(CColorPalette)
 public:
  static constexpr int kColorCount = 20;
  static const COLORREF kColors[kColorCount];

  CColorPalette() { m_itemCount = kColorCount; }
  COLORREF GetChosenColor() const { return m_chosenColor; }
  void SetChosenColor(COLORREF color) { m_chosenColor = color; }

  void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) override;
  void CloseWithChoice() override;

 private:
  COLORREF m_chosenColor = static_cast<COLORREF>(-1);
};
