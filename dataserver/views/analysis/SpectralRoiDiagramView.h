#pragma once
// CSpectralRoiDiagramView: one spectrum diagram of the spectral-region
// view: the emission wavelength (nm) across, the mean intensity of each
// band up, one curve per enabled element it shows (all of them, or the
// element of its index in one-per-region mode), switched-off bands left
// out. Options "SpectralScan" / "SplineDiagram" and "NormalizeDiagram" (the
// context menu writes them). The extraction strip's channel ranges are
// vertical markers and the lambda position a line; both can be dragged.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view; owns its diagram, rebuilt from the view's jobs. Threads: the
// user-interface thread.
#include <memory>
#include <vector>

#include "dataserver/views/base/RecordingView.h"

class CDiagram;
class CSpectralRoiView;

class CSpectralRoiDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CSpectralRoiDiagramView)
 public:
  static constexpr char kSection[] = "SpectralScan";
  static constexpr UINT kMenuSpline = 1766, kMenuNormalize = 4400;
  static constexpr int kDefaultWidth = 240, kDefaultHeight = 180, kMaximumWidth = 400;
  // Dragged marker: none, the lambda line, then 2c + 1 and 2c + 2 for the
  // start and end of channel c.
  static constexpr int kNoMarker = -1, kLambdaLine = 0;

  CSpectralRoiDiagramView();
  ~CSpectralRoiDiagramView() override;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  void SetDiagramIndex(int index) { m_index = index; }
  int GetDiagramIndex() const { return m_index; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  // The element each y series shows, in series order.
  const std::vector<int>& GetSeriesElements() const { return m_seriesElements; }
  BOOL IsSpline() const { return m_spline; }
  BOOL IsNormalized() const { return m_normalize; }

  // The diagram made anew from the view's jobs; FALSE (no diagram) without
  // its prerequisites, with the part built when memory ran out (3357,
  // silently when asked).
  BOOL BuildDiagram(BOOL silent);
  void Rebuild();
  void RestyleSeries();
  COLORREF GetSeriesColor(int element) const;
  int GetSeriesSymbol(int element) const;
  int GetSeriesWidth(int element) const;
  // Measures (legend given) or draws the legend at the bottom of rect; the
  // diagram rectangle is what stays above it. scale < 0: the screen's font.
  BOOL DrawLegend(HDC dc, const RECT& rect, RECT* legend, RECT* diagram, double scale);
  BOOL DrawChannelMarkers(HDC dc, const RECT& plot, const RECT& diagram);
  BOOL GetPreferredRect(RECT* rect);

  // The extraction strip's channels (boundaries in bands, 0 .. band count).
  void SetChannelCount(int n);
  int GetChannelCount() const { return static_cast<int>(m_starts.size()); }
  void SetChannelColor(int c, COLORREF colour);
  void SetChannelStart(int c, int boundary);
  void SetChannelEnd(int c, int boundary);
  int GetChannelStart(int c) const;
  int GetChannelEnd(int c) const;
  void SetPlotLeft(int x) { m_plotLeft = x; }
  void SetPlotRight(int x) { m_plotRight = x; }
  int GetPlotLeft() const { return m_plotLeft; }
  int GetPlotRight() const { return m_plotRight; }
  // The pixel of a band boundary and of the lambda line (integer arithmetic).
  int BoundaryX(int boundary) const;
  int LambdaX() const;
  int GetDraggedMarker() const { return m_dragged; }
  const RECT& GetDiagramArea() const { return m_diagramArea; }

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Screen drawing into rect: background, legend, diagram, markers.
  BOOL DrawScreen(HDC dc, const RECT& rect, BOOL fixPlot);
  void PrepareDiagram(double scale);
  int LambdaCount() const;
  BOOL IsSingleImageChosen() const;
  int PickMarker(int x, int y, int tolerance) const;
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x);
  void OnContextMenu(int x, int y);

  std::unique_ptr<CDiagram> m_diagram;
  std::vector<int> m_seriesElements;
  CSpectralRoiView* m_owner = nullptr;
  int m_index = 0;
  int m_plotLeft = 0, m_plotRight = 0;
  RECT m_diagramArea{};
  int m_dragged = kNoMarker;
  BOOL m_spline = TRUE, m_normalize = FALSE;
  std::vector<COLORREF> m_colours;
  std::vector<int> m_starts, m_ends;
};
