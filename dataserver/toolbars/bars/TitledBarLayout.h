#pragma once
// CTitledBarLayout: the layout rule the image window's bars share. The width
// is the larger of the minimum and the widest element plus 8; every element
// is centred; the title starts 4 pixels below the top and each element a
// given gap below the previous one; the height is the larger of the minimum
// and the last bottom plus 4.
#include <initializer_list>

#include "platform/afx/Size.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WinUser.h"

class CTitledBarLayout {
 public:
  CTitledBarLayout(int minWidth, std::initializer_list<SIZE> elements);

  int Width() const { return m_width; }
  // The title's rectangle: as wide as the widest element, top at 4.
  RECT Title();
  // The next element, centred, `gap` pixels below the previous one.
  RECT Next(SIZE size, int gap);
  // The bar's size.
  CSize Finish(int minHeight) const;

 private:
  int m_widest = 0, m_width = 0, m_titleHeight = 0, m_bottom = 0;
};

// Moves a child control of a bar to its rectangle, shown; an empty
// rectangle hides it.
void PlaceBarControl(CWnd& control, const RECT& rect);
