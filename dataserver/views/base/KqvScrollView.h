#pragma once
// CKqvScrollView: the scroll layer under every image-window view. In place
// of the framework's window scroll bars it lays out up to four scroll-bar
// controls of its own and a corner square inside the client area:
//   4395 / 4396  the view bars, which scroll the zoomed image (virtual size,
//                screen pixels) when it is larger than the client area;
//   4393 / 4394  the magnifier bars, which move the centre of the magnified
//                detail (image pixels) while a magnification is set;
//   4397         the static square where a horizontal and a vertical bar meet.
// A virtual size of 32768 or more is scrolled in units of ceil(size / 32768)
// pixels, so the bars' ranges stay within 16 bits. It keeps the scroll
// state; the subclasses lay out and draw the image (CalcImageLayout,
// UpdateScrollSizes) and take the update lock (BeginUpdate, EndUpdate).
//
// Ownership: a base only; the bars and the square are child windows it owns,
// made and destroyed by LayoutScrollBars and deleted with the view. Threads:
// the user-interface thread; LayoutScrollBars does nothing on any other one.
#include <memory>

#include "platform/afx/ScrollBar.h"
#include "platform/afx/Static.h"
#include "platform/afx/View.h"

class CKqvScrollView : public CView {
  DECLARE_DYNAMIC(CKqvScrollView)
 public:
  static constexpr UINT kHorizontalMagnifierId = 4393, kVerticalMagnifierId = 4394;
  static constexpr UINT kHorizontalViewId = 4395, kVerticalViewId = 4396, kCornerId = 4397;
  // Virtual sizes up to this many pixels scroll one pixel a bar unit.
  static constexpr int kLargestBarRange = 32768;

  CKqvScrollView() = default;
  ~CKqvScrollView() override;

  // ---- what the subclasses do ----
  // Lays the image out in the client area (or area) at the current zoom and
  // keeps its rectangle; FALSE here.
  virtual BOOL CalcImageLayout(BOOL /*update*/, const RECT* /*area*/) { return FALSE; }
  // Sets both pairs' extents from the image layout; nothing here.
  virtual void UpdateScrollSizes() {}
  // The zoom index at which the image fits the screen; -4 here.
  virtual int GetFitZoomIndex() const { return -4; }
  // The lock the drawing threads read the scroll state under.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The magnifier bars moved the magnifier centre; nothing here.
  virtual void OnMagnifierScroll() {}

  // ---- scroll state; each setter lays the bars out again ----
  void SetVirtualSize(int cx, int cy);
  void SetMagnifierImageSize(int cx, int cy);
  void ClearScrollSizes();
  // Image pixels of the middle of the visible part.
  void SetViewCentre(int x, int y);
  POINT GetViewCentre() const { return m_viewCentre; }
  void SetMagnifierCentre(int x, int y);
  POINT GetMagnifierCentre() const { return m_magnifierCentre; }
  // 0 takes all four bars and the square away.
  void EnableScrollBars(BOOL enable);
  // Display zoom 2^exponent; the magnifier bars exist while its exponent is above 0.
  int GetZoomExponent() const { return m_zoomExponent; }
  void SetZoomExponent(int exponent) { m_zoomExponent = exponent; }
  int GetMagnification() const { return m_magnification; }
  void SetMagnificationExponent(int exponent) { m_magnification = exponent; }
  SIZE GetVirtualSize() const { return SIZE{m_virtualWidth, m_virtualHeight}; }
  SIZE GetMagnifierImageSize() const { return SIZE{m_magnifierWidth, m_magnifierHeight}; }
  int GetDivisor(int axis) const { return axis == 0 ? m_divisorX : m_divisorY; }

  // Creates, places, ranges or destroys the bars and the corner square.
  void LayoutScrollBars();
  // The client rectangle less the visible bars; nothing for null.
  void GetImageArea(RECT* out) const;
  // The plain client rectangle; 1.
  int GetViewRect(RECT* out) const;
  // Width of a vertical and height of a horizontal bar as this view lays
  // them out (one less with the border style).
  void GetScrollBarSizes(int* cx, int* cy) const;
  // The view bar's position on that axis (0 horizontal, 1 vertical) in
  // virtual pixels; 0 without the bar.
  int GetScrollOffset(int axis) const;
  // Moves a bar by a scroll code (line step 2^exponent, at least 1); the
  // position stays within minimum .. maximum - page, and the view is
  // invalidated when it moved. The new centre in bar units (position +
  // page / 2); 0 without a bar.
  int TrackScrollBar(int exponent, CScrollBar* bar, int code, int position);
  // The bar control of an id (null when it does not exist).
  CScrollBar* GetScrollBarControl(UINT id) const;
  CStatic* GetCornerSquare() const { return m_corner.get(); }

  // The scrolled offsets of the image (virtual pixels), as the views draw
  // with them; the context is moved by them in OnPrepareDC.
  CPoint GetScrollPosition() const { return CPoint(GetScrollOffset(0), GetScrollOffset(1)); }
  // Scrolls so that the offsets become position (as far as the bars allow).
  void ScrollToPosition(POINT position);
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // WM_HSCROLL and WM_VSCROLL from one of the bars.
  void OnBarScroll(HWND control, int code, int position);

 private:
  int BarWidth() const;
  int BarHeight() const;

  int m_layoutGuard = 0;
  int m_zoomExponent = 0;
  int m_magnification = 0;
  int m_divisorX = 1, m_divisorY = 1;
  BOOL m_barsEnabled = TRUE;
  std::unique_ptr<CScrollBar> m_verticalView, m_horizontalView, m_verticalMagnifier, m_horizontalMagnifier;
  std::unique_ptr<CStatic> m_corner;
  POINT m_viewCentre{}, m_magnifierCentre{};
  int m_virtualWidth = 1, m_virtualHeight = 1;
  int m_magnifierWidth = 1, m_magnifierHeight = 1;
};
