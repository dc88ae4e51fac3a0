#pragma once
// CRecordingViewOrthogonalSections: a stack as three sections through one
// crossing point: XY (the plane at its z), XZ (above it, the vertical
// section at its y) and YZ (right of it, at its x). Each picture shows in
// the other sections' colours where they cut it (XY blue, XZ green, YZ
// red) and is framed in its own. Dragging a line (or both where they cross)
// moves the crossing point; a press away from the lines makes it jump. The
// distance from a marked start point is told in micrometres. The
// orthogonal-sections bar shows the crossing point (1-based) and moves it:
// its X, Y and Z ranges are the stack's, its fields and sliders follow every
// move. The mouse works the sections only in the section mouse mode (3),
// which the view takes when it is shown; its cursor tells what a press
// would do: drag a line (1561 the vertical, 1562 the horizontal), both at
// the crossing (1559), or make the point jump (1560).
//
// Ownership and threads: as CRecordingView.
#include "dataserver/views/base/RecordingViewWithZoom.h"

class COrthoDialogBar;

class CRecordingViewOrthogonalSections : public CRecordingViewWithZoom {
  DECLARE_DYNCREATE(CRecordingViewOrthogonalSections)
 public:
  enum Picture { kNone = 0, kXY = 1, kXZ = 2, kYZ = 3 };
  enum Drag { kNoLine = 0, kVerticalLine = 1, kHorizontalLine = 2, kBothLines = 3 };
  static constexpr int kSectionMouseMode = 3, kZoomMouseMode = 2;
  // The module's cursors.
  static constexpr WORD kCrossingCursor = 1559, kJumpCursor = 1560, kVerticalLineCursor = 1561,
                        kHorizontalLineCursor = 1562, kZoomCursor = 1565;
  static constexpr COLORREF kBlue = 0xFF0000, kGreen = 0x00FF00, kRed = 0x0000FF, kYellow = 0x00FFFF;

  CRecordingViewOrthogonalSections() = default;

  // The three pictures laid out in the window; FALSE without data.
  BOOL CalcImageLayout();
  // The three extents at the zoom, the image rectangle in the client (or
  // in area) and the pictures in it; FALSE, reported, when an extent
  // cannot be had (silently while the window updates itself).
  BOOL CalcImageLayout(BOOL update, const RECT* area) override;
  RECT GetPicture(int picture) const;
  RECT GetEmptyCorner() const { return m_corner; }
  BOOL GetContentExtent(SIZE* out) const override;
  // The three sections and their margins at the current zoom; FALSE while
  // they are fitted to the window, which then has no size of its own.
  BOOL GetImageExtent(RECT* out) override;
  // The three sections and their margins at zoom index 0.
  BOOL GetUnzoomedImageExtent(SIZE* out) override;
  // Item 0: the sections as the window shows them (their metafile picture).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;

  void GetCrossingPoint(int* x, int* y, int* z) const { *x = m_x, *y = m_y, *z = m_z; }
  // Limited to the stack.
  void SetCrossingPoint(int x, int y, int z);
  // The picture under pt and what a press there would drag.
  int HitTestSectionLines(POINT pt, int* picture);
  // The mouse, in the section mouse mode only: a press near a line starts
  // its drag, else the point jumps.
  void PressAt(POINT pt);
  void MoveTo(POINT pt);
  void Release();
  int GetDragKind() const { return m_dragKind; }

  void MarkDistanceStart();
  // Micrometres from the start point; 0 before one is marked.
  double GetDistanceToStartPoint() const;

  // Sample, line and plane under pt, starting from the crossing point.
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // The hot spot set from outside (a macro) moves the crossing point too.
  int SetHotSpot(int channel, int time, int z, int y, int x) override;
  // ", Intensity (x,y,z)" and each shown channel's value under the cursor.
  BOOL AppendStatusText(CSafeString* text) override;
  BOOL GetDisplayZoom(double* zoom) override;
  using CRecordingView::GetDisplayZoom;
  // The visible part of the three pictures as the window shows them, from
  // the layout's corner on; null when no part is visible, and null, reported
  // as no valid image data, when a picture cannot be painted.
  HBITMAP RenderToBitmap(BOOL dib) override;
  // The three pictures fitted into rect (the full-screen window).
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Item 0, the clipboard's and the print sheet's picture: the sections
  // unzoomed whatever the window's zoom, each with its lines and frame.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // The time slider: the sections of that time point.
  void OnSlicePositions(int plane, int time, int lambda) override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // The crossing point kept within the stack (a new recording may be
  // smaller) and shown in the bar with its ranges.
  void ResetDisplay() override;
  // Takes the section mouse mode unless the mouse zooms or a region tool
  // has it.
  void ResetModeAndDisplay() override;
  // The sections' own bars: the orthogonal-sections bar, no overlay and
  // nothing to animate or crop; the slice bar for a time series only, its
  // plane slider shown but left to the crossing point.
  void UpdateControlBarButtons() override;
  // The FCS markers read the crossing point: their tool needs no mouse
  // mode of its own here, so the section mode stays.
  BOOL ActivateRegionTool(int mouseMode) override;
  // The bar's X, Y and Z fields and sliders move the crossing point.
  BOOL OnBarCommand(UINT command) override;
  // The window's orthogonal-sections bar; null without one.
  COrthoDialogBar* GetOrthoBar() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints a picture's section of the recording into r (context
  // coordinates) under the update lock; the display is set to the picture's
  // orientation. TRUE when painted.
  virtual BOOL DrawSectionImage(HDC hdc, int picture, const RECT& r);
  void SelectOrientation(int picture);
  // The cursor for the mouse at the cursor position; FALSE leaves it to
  // default processing.
  BOOL OnSetCursor();

 private:
  BOOL SectionExtent(int picture, RECT* out, double zoom);
  // The extents of the three pictures at zoom 1.
  BOOL UnzoomedExtents(RECT* xy, RECT* xz, RECT* yz);
  // The client point of the crossing point (or another voxel) in a picture.
  POINT MapVoxel(int picture, int x, int y, int z) const;
  // The voxel under pt in a picture; the coordinate across it keeps its value.
  void MapPoint(int picture, POINT pt, int* x, int* y, int* z) const;
  void GetCounts(int* samples, int* lines, int* planes) const;
  // Paints a picture moved by offset (the scroll position on the window).
  BOOL PaintPicture(HDC hdc, int picture, COLORREF vertical, COLORREF horizontal, COLORREF frame, POINT offset);
  BOOL PaintAllPictures(HDC hdc, POINT offset);
  // The pictures placed in L, fitted to it or at the zoom's extents.
  void LayoutPictures(const RECT& L, BOOL fit, const RECT& xy, const RECT& xz, const RECT& yz);
  // Hands the crossing point to the FCS positions, as the base's hot spot.
  void ReportCrossingPoint();
  BOOL IsDistanceModeOn() const;
  // The bar's ranges, the crossing point and the distance.
  void ShowInBar();

  int m_x = 0, m_y = 0, m_z = 0;
  int m_startX = 0, m_startY = 0, m_startZ = 0;
  BOOL m_startSet = FALSE;
  RECT m_pictures[4] = {};
  // The empty corner above YZ and right of XZ, painted with the background.
  RECT m_corner{};
  BOOL m_started = FALSE;  // the first update has placed the crossing point
  SIZE m_content{};
  int m_dragPicture = kNone, m_dragKind = kNoLine;
};
