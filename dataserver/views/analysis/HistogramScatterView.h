#pragma once
// CHistogramScatterView: the scatter pane of the histogram view in scatter
// mode: the two-dimensional histogram of the bar's two source channels as
// 256 x 256 cells (first channel across, second up), an intensity axis per
// channel with the threshold ticks, the frequency legend below, and either
// the regions the user draws into it ("Scatter ROI", region mode) or the
// cross-hair of the two thresholds with the quadrant numbers (quadrant
// mode), which a click or drag moves.
//
// The engine paints the cells from the pane's own display record (a copy
// of the window's display with the scatter paint mode and the source
// channels), counting only the image pixels its image-region plane lets
// through. The pane asks its view for the mask updates (2679, 2681).
//
// Ownership: created by CHistogramView::CreatePanes, a child of that view;
// owns its region overlay, its ink mask (256 x 256, diagram orientation,
// 0x00 inked) and the image-region plane. Threads: the user-interface
// thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/views/base/RecordingView.h"

class CHistogramView;
class CImageDisplay;
class CValueAxis;
class CVectorOverlay;

class CHistogramScatterView : public CRecordingView {
  DECLARE_DYNCREATE(CHistogramScatterView)
 public:
  // The axis ticks (red, 3 pixels) and the cross-hair.
  static constexpr COLORREF kThresholdTick = RGB(255, 0, 0), kCrossHair = RGB(255, 255, 255);

  CHistogramScatterView();
  ~CHistogramScatterView() override;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  CVectorOverlay* GetOverlay() const { return m_overlay; }
  CRowBuffer* GetImageRegionPlane() { return &m_imageRegion; }
  // The ink mask's 65536 bytes (FALSE when it cannot be made); a new mask
  // is all 0xFF (nothing inked).
  BOOL GetInkMask(std::vector<BYTE>* bytes);
  BOOL SetInkMask(const std::vector<BYTE>& bytes);
  // The scatter region as a 256 x 256 plane, 0x00 inside: the ink mask in
  // mask mode, else the overlay's regions.
  BOOL GetScatterRegion(CRowBuffer* plane);
  const RECT& GetDiagramRect() const { return m_diagramRect; }
  // An axis of intensities 0 .. maximum (256 or 4096) as the pane's axes tick it.
  static void SetUpIntensityAxis(CValueAxis* axis, int maximum);
  // Thresholds from a window point over the diagram, each held to 0..1.
  BOOL SetThresholdsFromPoint(int x, int y);

  void SetChannels();
  void SetMaskColors();
  void UpdateDrawingMode();
  void UpdateOverlayStyle();
  void OnMaskModeChanged();
  void OnClearMask();
  void OnSelectionModeChanged();
  void OnDeleteElements();
  // The view took the posted image-mask update.
  void ClearPendingUpdate() { m_updatePosted = FALSE; }
  BOOL IsUpdatePending() const { return m_updatePosted; }
  // After a scan step: the cells drawn again at once.
  void RedrawDiagram();
  void CopyAreaValuesToClipboard();
  // The clipboard text of CopyAreaValuesToClipboard.
  std::string AreaValuesText() const;
  BOOL GetPreferredRect(RECT* rect);
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  // What the two axes' tick labels and titles take around the diagram, in
  // device units: the tallest and widest x and y tick labels, the tick
  // counts, the title heights, and where the last x label's centre lies
  // (as a fraction of the width) with its half width.
  struct AxisMargins {
    int hx = 0, wx = 0, hy = 0, wy = 0, xTicks = 0, yTicks = 0, xTitle = 0, yTitle = 0;
    double lastXAt = 0;
    int lastXHalf = 0;
  };
  // The outer rectangle of a diagram with its axes.
  static RECT LayoutAroundDiagram(const RECT& diagram, const AxisMargins& m);
  // The diagram the margins leave of `available`, kept at its minimum size
  // (the y labels stacked, 1.5 x labels side by side); *outer is `available`,
  // grown by what the minimum needs beyond it.
  static RECT LayoutInsideRect(const RECT& available, const AxisMargins& m, RECT* outer);
  // The whole pane (axes, cells, legend, quadrants) into rect.
  BOOL DrawDiagram(HDC dc, const RECT& rect, double scale, BOOL axes, BOOL fit);

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The scatter diagram's print properties' menu (item 0).
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PrepareDisplay();
  BOOL PaintCells(HDC dc, const RECT& diagram);
  // The axes' margins with the label font of that size; FALSE without store or bar.
  BOOL MeasureAxes(HDC dc, int labelFontSize, double scale, AxisMargins* margins);
  COLORREF ForegroundColor() const;
  void DrawAxes(HDC dc, const RECT& diagram, double scale, int fontSize);
  int DrawFrequencyLegend(HDC dc, const RECT& band, int fontSize, double scale);
  void DrawQuadrants(HDC dc, const RECT& diagram, int fontSize);
  // After an overlay edit: the image mask update, at once for small images,
  // posted (one at a time) for large ones.
  void RequestImageMaskUpdate(BOOL post);
  void RequestQuadrantUpdate(BOOL post);
  void AfterEdit();
  // The bar's flood-fill tool is down.
  BOOL IsFilling() const;
  // Mask mode: the ink mask filled (or cleared) around a window point inside
  // the outlines of the regions; FALSE outside the diagram.
  BOOL FillInkMask(int x, int y);

  CHistogramView* m_owner = nullptr;
  std::unique_ptr<CImageDisplay> m_display;
  CVectorOverlay* m_overlay = nullptr;
  CRowBuffer m_inkMask;
  CRowBuffer m_imageRegion;
  RECT m_diagramRect{};
  COLORREF m_background = RGB(255, 255, 255);
  BOOL m_dragging = FALSE;
  BOOL m_updatePosted = FALSE;
};
