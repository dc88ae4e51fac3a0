#pragma once
// The pane views of the FCS document windows, as the views of each display
// kind build on them: the correlation, fit and coincidence views and the
// diagrams, tables and parameter panes inside them. Each pane is a view of
// its parent's kind; the table view keeps a check box per row.
//
// Owner: their frame. Threads: the main thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/ui/CheckBoxColumn.h"
#include "fcs/display/ui/FcsCoincidenceImage.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsView.h"

class CFcsResultTable;
class CReportTable;
class IFcsData;

class CFcsTableView;

// Shown: the display and correlation bars, the table bar while "Columns"
// is down, no print bar; at least 400 x 300 and the bars' height. The
// lower half of the view is the result table, filled as results come.
class CFcsCorrelationView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCorrelationView)
 public:
  CFcsCorrelationView() { SetKind(kFcsViewCorrelation); }
  void OnEnterDisplayMode() override;
  void OnLeaveDisplayMode() override;
  BOOL GetPreferredSize(RECT& size) override;
  void OnInitialUpdate() override;
  int OnMeasureProgress(IFcsJobStatus* job) override;
  void UpdateDisplayMode() override;
  // The result table pane (diagram panes do not make one); null before the
  // initial update.
  CFcsTableView* GetTablePane() const { return m_table; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceTable();
  CFcsTableView* m_table = nullptr;  // a child window
};

// Shown: the display bar and the table bar while "Columns" is down.
class CFcsFitView : public CFcsView {
  DECLARE_DYNCREATE(CFcsFitView)
 public:
  CFcsFitView() { SetKind(kFcsViewFit); }
  void OnEnterDisplayMode() override;
  BOOL GetPreferredSize(RECT& size) override;
};

class CFcsCoincidenceView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCoincidenceView)
 public:
  CFcsCoincidenceView() { SetKind(kFcsViewCoincidence); }
};

// A diagram of a correlation view: 0 count rate, 1 correlation curve,
// 2 count-rate histogram, 3 pulse-density histogram.
class CFcsDiagramPaneView : public CFcsCorrelationView {
  DECLARE_DYNCREATE(CFcsDiagramPaneView)
 public:
  void SetConfiguration(int configuration) { m_configuration = configuration < 0 || configuration > 3 ? 0 : configuration; }
  // A pane: no table of its own.
  void OnInitialUpdate() override { CFcsView::OnInitialUpdate(); }
  int GetConfiguration() const { return m_configuration; }

 private:
  int m_configuration = 0;
};

// The coincidence diagram: the frequency image of the two channels' count
// rates (CFcsCoincidenceImage) stretched into a square with its axes and a
// colour legend beside it.
class CFcsCoincidenceDiagramView : public CFcsCoincidenceView {
  DECLARE_DYNCREATE(CFcsCoincidenceDiagramView)
 public:
  static constexpr UINT kBuildCommand = 1387;
  ~CFcsCoincidenceDiagramView() override;
  // From the document's data; FALSE leaves the view without an image.
  BOOL BuildImage(IFcsData& data, int g, int repeat);
  BOOL IsReady() const { return m_bitmap != nullptr && m_image.IsReady() && m_axes[0] && m_axes[1]; }
  // The axis of the first (0) or second (1) channel's rates, or null.
  CDiagramAxis* GetAxis(int axis) const { return axis == 0 || axis == 1 ? m_axes[axis].get() : nullptr; }
  const CFcsCoincidenceImage& Image() const { return m_image; }
  HBITMAP GetBitmap() const { return m_bitmap; }
  // Diagram, axes and legend in the rectangle (a negative scale: screen
  // fonts at scale 1); FALSE leaves the rectangle white.
  BOOL Draw(HDC dc, const RECT& target, double scale);
  // The square the image is stretched into by the last Draw.
  const RECT& GetImageRect() const { return m_square; }
  static RECT PreferredRect() { return RECT{0, 0, 240, 180}; }
  // The window's drawing: Draw into the client area with screen fonts.
  void OnDraw(CDC* dc) override;

 private:
  void FreeBitmap();
  CFcsCoincidenceImage m_image;
  HBITMAP m_bitmap = nullptr;
  std::unique_ptr<CDiagramAxis> m_axes[2];  // counts per second, shown in kHz
  RECT m_square{};
};
