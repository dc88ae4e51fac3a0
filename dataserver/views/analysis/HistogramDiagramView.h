#pragma once
// CHistogramDiagramView: one channel's histogram in the histogram view: the
// shown bins as a curve in the channel's colour over an intensity axis of
// bin numbers, a frequency axis scaled by the view's scaling mode, and two
// text lines with the largest frequency and the range of values found. The
// left button zooms with a rubber band; the right button offers "Reset
// diagram zoom" and "Scaling".
//
// Ownership: created by CHistogramView::CreatePanes, a child of that view;
// owns its diagram, rebuilt whole at every build. Threads: the
// user-interface thread.
#include <memory>

#include "dataserver/views/analysis/HistogramCurve.h"
#include "dataserver/views/base/RecordingView.h"

class CPrintProperties;

class CDiagram;
class CHistogramView;

struct HistogramData {
  BOOL resetZoom = TRUE;
  const DWORD* bins = nullptr;  // null: the pane computes its histogram
  int count = 0;
  int plane = 0, time = 0;
  BOOL silent = TRUE;
  // The largest shown count of all channels when the caller has it; else
  // the pane computes it in the shared scaling mode.
  long long sharedMaximum = -1;
};

class CHistogramDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CHistogramDiagramView)
 public:
  static constexpr UINT kCmdResetZoom = 2019;

  CHistogramDiagramView();
  ~CHistogramDiagramView() override;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  void SetChannel(int index);
  int GetChannel() const { return m_channel; }
  void SetData(BOOL resetZoom, const DWORD* bins, int count, int plane, int time, int channel,
               long long sharedMaximum = -1);
  // The options of the histogram view's bar (step 1 and nothing ignored without one).
  HistogramOptions Options() const;
  void SetScaling(int mode, double maximum) { m_scalingMode = mode, m_scalingMaximum = maximum; }
  int GetScalingMode() const { return m_scalingMode; }
  double GetScalingMaximum() const { return m_scalingMaximum; }
  void SetCurveColor(COLORREF colour);
  COLORREF GetCurveColor() const { return m_curveColor; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  const HistogramCurve& GetCurve() const { return m_curve; }
  BOOL BuildDiagram(const HistogramData& data);
  BOOL GetPreferredRect(RECT* rect);
  // ", Frequency (pos) v" or ", Frequency (from-to) v" over the plot; FALSE elsewhere.
  BOOL StatusTextAt(int x, int y, CSafeString* text);

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // One picture, the diagram at the pane's size (its preferred size at least).
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // The print properties' menu of the diagram (item 0).
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;
  // The histogram diagrams' print properties as the profile holds them.
  CPrintProperties* GetPrintProperties();
  BOOL AppendStatusText(CSafeString* text) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Texts at `scale`, lines at `lineScale` (0: the same).
  BOOL Draw(HDC dc, const RECT& rect, double scale, double lineScale = 0);
  void Rebuild();
  // The histogram view's background (white without one).
  COLORREF Background() const;

  std::unique_ptr<CDiagram> m_diagram;
  std::unique_ptr<CPrintProperties> m_printProperties;
  HistogramCurve m_curve;
  CHistogramView* m_owner = nullptr;
  COLORREF m_curveColor = 255;
  int m_channel = 0;
  int m_scalingMode = 0;
  double m_scalingMaximum = 1000.0;
  BOOL m_zooming = FALSE;
  POINT m_mouse{};
};
