#pragma once
// CMagnifierScrollBars: the two scroll-bar controls (horizontal 4393 along
// the bottom, vertical 4394 along the right) that move the centre of the
// magnified detail. They exist while a magnification is set; each spans the
// image's pixels with a page of what the magnified detail shows.
//
// Ownership: a member of its view; the controls are child windows of the
// view, destroyed with it or when the magnification goes back to 0.
// Threads: the user-interface thread.
#include <memory>

#include "platform/afx/ScrollBar.h"

class CMagnifierScrollBars {
 public:
  static constexpr UINT kHorizontalId = 4393, kVerticalId = 4394;

  // Creates, places and ranges the bars for an image of `image` pixels at
  // 2^magnification around centre, or destroys them at magnification 0.
  void Layout(HWND view, SIZE image, int magnification, POINT centre);
  // The client area less the bars.
  RECT GetImageArea(HWND view) const;
  // A scroll message from one of the bars (control: its window): the new
  // centre coordinate along that bar; FALSE for other windows.
  BOOL Track(HWND control, int code, int position, int magnification, int* centre);
  BOOL IsShown() const { return m_horizontal != nullptr; }
  CScrollBar* GetBar(BOOL vertical) const { return vertical ? m_vertical.get() : m_horizontal.get(); }

  // The bar's page and first position for an image span at 2^magnification.
  static int Page(int span, int magnification);
  static int Position(int span, int page, int centre);

 private:
  std::unique_ptr<CScrollBar> m_horizontal, m_vertical;
};
