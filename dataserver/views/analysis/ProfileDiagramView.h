#pragma once
// CProfileDiagramView: the diagram pane of the profile mode: the intensity
// of every channel taking part along the drawn line against the distance
// along it (metres, shown in µm), with the two markers the profile bar
// switches on and drags reading off distances. It samples the line itself,
// as the table does (ProfileSampling).
//
// Ownership: created by the profile view, which hands it copies of the line
// and the slice positions; it owns its diagram, rebuilt whole. Threads: the
// user-interface thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/views/analysis/ProfileSampling.h"
#include "dataserver/views/analysis/StringMatrix.h"
#include "dataserver/views/base/RecordingView.h"

class CDiagram;
class CPrintProperties;
class CProfileDialogBar;

class CProfileDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CProfileDiagramView)
 public:
  enum { kZoom = 0, kMarker1 = 1, kMarker2 = 2 };
  static constexpr UINT kCmdMarkersMoved = 2211;

  CProfileDiagramView();
  ~CProfileDiagramView() override;

  CDiagram* GetDiagram() const { return m_diagram.get(); }
  int GetMouseMode() const { return m_mouseMode; }
  const ProfileLine& GetLine() const { return m_line; }
  // The channels of the y series, in series order.
  const std::vector<int>& GetSeriesChannels() const { return m_channels; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }

  // A copy of the knots; rebuilt at full range, markers kept, redrawn now.
  void SetLine(int type, const CDoublePoint* knots, int count);
  void SetSlicePositions(int plane, int time, int lambda);
  // FALSE (no diagram) without recording, channels, a line or a profile.
  BOOL BuildDiagram(BOOL fullRange, BOOL resetMarkers, BOOL silent);
  // Zoom and markers kept.
  void Rebuild();
  void OnMarker1();
  void OnMarker2();
  void OnZoomMode();
  void OnAutoZoom();
  // Whether markers are shown and the distances (metres) at both.
  BOOL GetMarkers(BOOL* shown1, BOOL* shown2, double* distance1, double* distance2) const;
  BOOL GetPreferredSize(RECT* rect);
  // The marker table's cells: the heading row, the distances in µm, one
  // row per channel of the series with its intensities.
  BOOL FillMarkerCells(CStringMatrix* cells) const;
  // The names and colours of the legend: none with fewer than two channels.
  std::vector<std::pair<std::string, COLORREF>> LegendEntries() const;
  // Marker table (when the markers are shown), diagram and legend into the
  // rectangle, each at its own scale (< 0: the screen).
  BOOL DrawInto(HDC dc, const RECT& rect, double scale = -1.0, double tableScale = -1.0, double legendScale = -1.0);
  // The print look of the diagram (axis fonts, marker table), loaded on first use.
  CPrintProperties* GetPrintProperties();

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // The axis fonts and the marker table enlarged as the print properties say.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // One picture: the pane at its preferred size at least.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item 0: the print properties' menu.
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CProfileDialogBar* Bar() const;
  void ApplyMarkerMode();
  void ApplyChannelStyles();
  void NotifyMarkers();

  std::unique_ptr<CDiagram> m_diagram;
  ProfileLine m_line;
  std::vector<int> m_channels;
  int m_mouseMode = kZoom;
  int m_plane = 0, m_time = 0, m_lambda = 0;
  BOOL m_clicked = FALSE;
  COLORREF m_background = RGB(255, 255, 255);
  std::unique_ptr<CPrintProperties> m_printProperties;
};
