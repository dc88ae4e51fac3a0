#pragma once
// CIntensityProfileDiagramView: the slice diagram of the intensity profile
// view: the chosen channel's intensity over time at one spot of the line
// (spot slice), or along the line at one time point (time slice).
//
// Ownership: created by CIntensityProfileView, a child of that view; owns
// its diagram, made anew by every build. Threads: the user-interface thread.
#include <memory>

#include "dataserver/views/base/RecordingView.h"

class CDiagram;
class CIntensityProfileView;

class CIntensityProfileDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CIntensityProfileDiagramView)
 public:
  CIntensityProfileDiagramView();
  ~CIntensityProfileDiagramView() override;

  void SetOwner(CIntensityProfileView* owner) { m_owner = owner; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  // A new diagram of the bar's slice; FALSE (no axes, no series) for an
  // empty range, without bar or data, or without memory (reported,
  // silently when asked).
  BOOL BuildDiagram(BOOL silent);
  void Rebuild();
  void ApplyChannelColor();
  BOOL DrawInto(HDC dc, const RECT& rect);
  BOOL GetPreferredSize(RECT* rect);

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The view's background, the text colour that reads on it and the channel's colour.
  void ApplyViewColors();

  std::unique_ptr<CDiagram> m_diagram;
  CIntensityProfileView* m_owner = nullptr;
  BOOL m_zooming = FALSE;
};
