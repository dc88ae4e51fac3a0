#pragma once
// CFcsDiagramView: a pane that shows measured curves as a line diagram with
// a legend strip beneath it. Every refresh rebuilds the diagram from the
// view's own data operations: the curves of all selected entries, or of the
// current entry when nothing is selected. Derived panes choose their data
// and axes (CreateXAxis, CreateYAxis, GetCurveData); the base shows an
// empty white pane. The diagram keeps its zoom, axes and markers across
// rebuilds; the y axis is dropped when the normalisation mode changes so
// that its title follows.
//
// Owner: its parent window (the framework deletes it with its window).
// Threads: the main thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/topography/DiagramBand.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/views/FcsDiagramFlag.h"
#include "fcs/display/ui/FcsView.h"

class CCurveTable;
class CDiagramAxis;
class CFcsCorrelationDialogBar;
class CFcsDiagram;

class CFcsDiagramView : public CFcsView {
  DECLARE_DYNCREATE(CFcsDiagramView)
 public:
  // Palette groups: channel 1, channel 2, cross-correlation, fit curves.
  enum { kGroupChannel1, kGroupChannel2, kGroupCross, kGroupFit };
  // Commands of the context menu and of the panes around it.
  enum : UINT {
    kCmdRestrictToFitLimits = 862,
    kCmdNormalizedView = 864,
    kCmdOnlyFitCurve = 882,
    kCmdNormalizeFirst = 883,
    kCmdNormalizeSecond = 884,
    kCmdNormalizeBoth = 885,
    kCmdNormalizeOff = 886,
    kCmdLetteringChanged = 1383,
    kCmdCurrentEntryChanged = 1387,
    kCmdCopyValues = 1388,
    kCmdExportValues = 1469,
    kCmdResetZoom = 1470,
    kCmdLogX = 9749,
    kCmdLogY = 9750,
  };
  static constexpr const char* kFlagsSection = CFcsDiagramFlag::kSection;
  static constexpr const char* kOnlyFitCurveKey = "OnlyFitCurve";

  // One curve of a rebuild: its entry, repeat (-1: the average), channel
  // and palette group.
  struct CurveEntry {
    int record, repeat, channel, group;
  };

  CFcsDiagramView();
  ~CFcsDiagramView() override;

  virtual BOOL RebuildDiagram(BOOL silent);
  // A new axis (the range is not used), or null: no axis.
  virtual CDiagramAxis* CreateXAxis(double minimum, double maximum);
  virtual CDiagramAxis* CreateYAxis(double minimum, double maximum);
  // New arrays (delete[] by the caller) and the number of points.
  virtual int GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks);
  virtual BOOL HasLegend() { return TRUE; }
  virtual void UpdateMarkers();
  virtual void RefreshDiagram();

  void RefreshView() { RefreshDiagram(); }
  BOOL GetPreferredSize(RECT& size) override;
  // The view manager's and the multi-pane view's refreshes rebuild.
  void OnDisplayModeActivated() override { RefreshDiagram(); }
  void UpdateDisplayMode() override { RefreshDiagram(); }
  // A running measurement's new values are drawn at each progress call.
  int OnMeasureProgress(IFcsJobStatus* job) override {
    (void)job;
    RefreshDiagram();
    return 1;
  }
  BOOL CanCopyPicture() const override { return TRUE; }
  BOOL DrawPicture(HDC dc, int left, int top, int right, int bottom, double scaleX, double scaleY) override;
  void EnableInput(BOOL enable) override { m_inputEnabled = enable; }

  // The colour of the running number n (from 1) in a group; black without
  // a correlation bar.
  COLORREF GetCurveColor(int group, int n) const;
  static COLORREF LightTint(COLORREF colour);

  // The legend texts of the last rebuild, one per curve pair (an entry
  // whose options give nothing is empty and draws no cell).
  const std::vector<std::string>& GetLegendTexts() const { return m_legendTexts; }
  // Lays the legend out in the rectangle: rows and columns, the size it
  // needs and the rectangle left above it; draws it unless dc is null.
  BOOL DrawLegend(HDC dc, const RECT& rect, SIZE* needed, RECT* remaining, double scale);
  int GetLegendColumns() const { return m_legendColumns; }
  int GetLegendRows() const { return m_legendRows; }

  // The values of the visible curves as tab text (header line, a line per
  // point, CR LF ended); FALSE without a value table.
  BOOL GetValuesText(std::string& text);
  BOOL CopyValues();
  // The text and its terminating zero byte as the whole file, replaced
  // only when whole; FALSE (reported) when it cannot be written.
  BOOL ExportValues(const char* path);
  // A chosen context-menu command.
  void OnMenuCommand(UINT id);
  // Builds and tracks the context menu (or resets the zoom) at the point
  // of the client area.
  void ShowContextMenu(POINT client);

  CFcsDiagram* GetDiagram() const { return m_diagram.get(); }
  CFcsCorrelationDialogBar* GetCorrelationBar() const;
  BOOL IsXLogarithmic() const { return m_xLogarithmic; }
  BOOL IsYLogarithmic() const { return m_yLogarithmic; }
  BOOL IsCorrelationKind() const { return m_correlationKind; }
  // Pane pixels per pixel of the diagram's layout in the last painting: 1,
  // or less where a pane too small for the plot got the layout shrunk into it.
  double GetDrawnScale() const { return m_drawnScale; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDraw(CDC* dc) override;
  // Reads a log flag under its key (none: FALSE).
  static BOOL ReadFlag(const char* key, long defaultValue);
  // Appends a context-menu item whose text is the module's string of that
  // number (item is the command, or the submenu with MF_POPUP); FALSE when
  // the text cannot be loaded or the item not added.
  static BOOL AppendMenuText(HMENU menu, UINT flags, UINT_PTR item, UINT textId);
  void Paint(HDC dc, const RECT& client);
  // Buffered at the rectangle's size, with fewer x ticks where the labels
  // need more width; a layout wider than a rectangle too small for its plot
  // shrunk evenly into it.
  void DrawDiagramWithin(HDC dc, const RECT& rect);
  // The configured x tick count back where the screen drawing lowered it.
  void RestoreConfiguredTicks();

  // The visible curve pairs of the last rebuild (the diagram's own series)
  // and the table of their values, made from them on the first request.
  struct ValuePair {
    CDiagramCurve *x, *y;
    int xDecimals, yDecimals;
  };
  std::vector<ValuePair> m_valuePairs;
  std::unique_ptr<CCurveTable> m_valueTable;
  const char* m_xLogKey = nullptr;
  const char* m_yLogKey = nullptr;
  BOOL m_xLogarithmic = FALSE;
  BOOL m_yLogarithmic = FALSE;
  BOOL m_copyAllowed = FALSE;
  BOOL m_exportAllowed = FALSE;
  BOOL m_inputEnabled = TRUE;
  BOOL m_correlationKind = FALSE;
  BOOL m_offersCorrelationCurveItem = FALSE;
  std::unique_ptr<CFcsDiagram> m_diagram;
  // Whether the axes show only the current entry's fit range.
  CFcsDiagramFlag m_fitLimitFlag{"StartWithLowerFitLimit", 0};
  BOOL m_onlyFitCurve = FALSE;
  // The marker channels into the document's shared normalisation, and
  // the document's normalisation into this pane.
  void StoreMarkers();
  void CopyNormalizationFromDocument();
  // Invalidated, erased and painted now.
  void Repaint();
  // The pairs of the value table: each visible x and y series up to count.
  void CollectValuePairs(int count);

 private:
  struct Ranges;
  BOOL BuildValueTable();
  BOOL AddCurve(int record, int repeat, int channel, int group, int n, int& counter, Ranges& ranges);
  // The legend entry of a curve whose entry has the table row (-1: none);
  // FALSE when the parts do not fit into its 255 characters.
  BOOL LegendText(int record, int channel, int row, std::string& text) const;
  void CopyNormalizationToDocument();

  std::vector<std::string> m_legendTexts;
  // A text of the last rebuild did not fit: no legend is drawn.
  BOOL m_legendFailed = FALSE;
  // A rebuild's curves and their (entry, repeat) pairs, kept for the next
  // one: a running measurement rebuilds many times a second.
  std::vector<CurveEntry> m_curves;
  std::vector<std::pair<int, int>> m_curveKeys;
  // The bands of the last rebuild, given out again by the next: a trace
  // brings a band for each cut.
  std::vector<std::unique_ptr<CDiagramBand>> m_spareBands;
  int m_legendColumns = 0, m_legendRows = 0;
  BOOL m_dragging = FALSE;
  double m_drawnScale = 1.0;
  // The x axis's tick count as configured, and the one the screen drawing
  // left it at (fewer where the pane is too narrow for the labels); 0 none.
  int m_configuredTicks = 0, m_screenTicks = 0;
};
