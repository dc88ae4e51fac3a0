#pragma once
// CTopographyDiagramView: the base of the diagram panes of the topography
// view (profile, height and gradient histograms, bearing ratio). It owns one
// diagram that the subclass builds from the height map when needed, paints
// it through an off-screen bitmap with an optional read-out box below it,
// zooms with the mouse or drags the two cursors ("Marker 1", "Marker 2"),
// tells its parent when the cursors moved (WM_COMMAND 2211, lParam the
// pane) and answers the print items 0 (the diagram) and 1 (the read-out).
//
// Ownership: a child window of CTopographyView; owns its diagram, replaced
// by every build and dropped by DiscardDiagram. UI thread only.
#include <memory>

#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/topography/views/TopographyPane.h"

class CDiagram;
class CPrintProperties;
class CTopographyDialogBar;
class CZThresholdDialog;

class CTopographyDiagramView : public CTopographyPane {
  DECLARE_DYNAMIC(CTopographyDiagramView)
 public:
  static constexpr UINT kCmdCursorsChanged = 2211, kCmdMarker1 = 2963;
  static constexpr COLORREF kDarkForeground = 0xCFCFCF;
  static constexpr int kDefaultWidth = 300, kDefaultHeight = 180;

  CTopographyDiagramView();
  ~CTopographyDiagramView() override;

  // ---- the subclass's part ----
  // (Re)creates the diagram; FALSE (no diagram) in the base.
  virtual BOOL BuildDiagram(BOOL resetZoom, BOOL resetCursors);
  // The cursor table above the diagram; TRUE, rect unchanged, in the base.
  virtual BOOL DrawCursorTable(HDC dc, RECT* rect, BOOL measureOnly, double fontScale, BOOL silent);
  virtual void UpdateCurveColor() {}
  virtual BOOL DrawDiagram(HDC dc, const RECT& rect);
  virtual BOOL DrawDiagramDirect(HDC dc, const RECT& rect);
  // The read-out box below the diagram (fontScale < 0: screen fonts);
  // FALSE (none) in the base.
  virtual BOOL DrawReadout(RECT* rect, HDC dc, BOOL measureOnly, double fontScale);
  // Whether a button of the floating measurement toolbar is down; the base
  // has no buttons (every answer FALSE), the profile pane fills it.
  BOOL IsToolButtonDown(UINT id) const { return m_toolbar.IsButtonDown(static_cast<int>(id)); }
  CKqvToolbarControl& Toolbar() { return m_toolbar; }

  CDiagram* GetDiagram() const { return m_diagram.get(); }
  // The subclass hands the diagram it built (null drops it).
  void SetDiagram(std::unique_ptr<CDiagram> diagram);
  // A built diagram takes the cursor lines of the cursor mode, is set and,
  // in cursor mode, the cursors are announced; FALSE (no diagram) for null.
  BOOL InstallDiagram(std::unique_ptr<CDiagram> diagram);
  CTopographyDialogBar* Bar() const;
  CZThresholdDialog* HeightThresholds() const;
  // The height map the topography view shows; null before its first run.
  CImageDataStore* HeightMap() const;
  COLORREF GetBackgroundColour() const { return m_background; }
  void SetBackgroundColour(COLORREF colour) { m_background = colour; }

  // ---- what the topography view calls ----
  BOOL GetPreferredSize(RECT* rect) const override;
  BOOL GetPreferredSizeWithReadout(RECT* rect);
  void SetProfileLine(int index, int count, const TopographyProfileLine& line) override;
  void Refresh();
  void RebuildAndRedraw();
  void DiscardDiagram();
  BOOL IsCursorModeOn() const { return IsToolButtonDown(kCmdMarker1); }
  BOOL GetCursorValues(BOOL* cursor1Shown, BOOL* cursor2Shown, double* x1, double* x2);
  void PostCursorsChanged();
  // 0 zoom, 1 drag cursor 1, 2 drag cursor 2.
  void SetMouseMode(int mode);
  int GetMouseMode() const { return m_mouseMode; }
  // The diagram's mouse mode for the pane's.
  void ApplyMouseMode();

  // ---- painting and print items ----
  void OnDraw(CDC* dc) override;
  // The painting into a given context and rectangle; TRUE only when the
  // off-screen copy succeeded (else the rectangle has the background).
  BOOL DrawIntoRect(HDC dc, const RECT& rect);
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The pictures of a copy: 0 the diagram at ten units a pixel (at least
  // its preferred size), 1 the read-out when the pane has one.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item 0's menu of print properties on the print sheet.
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;
  // The printed diagram's properties as last stored; null when they cannot be made.
  CPrintProperties* GetPrintProperties();

 protected:
  // The section and entries of the print properties: the diagram's one
  // font enlargement.
  virtual void InitPrintProperties(CPrintProperties& properties) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws diagram and read-out laid out in `area` into dc (screen scales).
  BOOL PaintArea(HDC dc, const RECT& area, const RECT& target);
  BOOL EnsureDiagram();

 private:
  BOOL LayoutForPrint(const RECT& page, RECT* area, RECT* readout) const;

  std::unique_ptr<CDiagram> m_diagram;
  std::unique_ptr<CPrintProperties> m_printProperties;
  CKqvToolbarControl m_toolbar;
  int m_mouseMode = 0;
  COLORREF m_background = RGB(255, 255, 255);
};
