#pragma once
// CFcsView: the view of an FCS document window, one kind each (2
// correlation, 3 fit, 4 coincidence, 5 cut, 6 sample carrier, 7 kinetics,
// 8 diagrams, 9 preview, 10 documentation). Its 3627 timer (every 200 ms)
// shows the document's first job in the view's status line (status text,
// free text, progress, running) and, while the job asks for it, runs the
// view's measurement update at every tick. The diagrams it shows and the
// selection ranges of its diagram window are kept here for the panes.
//
// Owner: its frame (the framework deletes it with its window). Threads:
// the main thread.
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/View.h"

class IFcsJobStatus;

enum FcsViewKind {
  kFcsViewNone = 0,
  kFcsViewCorrelation = 2,
  kFcsViewFit = 3,
  kFcsViewCoincidence = 4,
  kFcsViewCut = 5,
  kFcsViewSampleCarrier = 6,
  kFcsViewKinetics = 7,
  kFcsViewDiagrams = 8,
  kFcsViewPreview = 9,
  kFcsViewDocumentation = 10,
};

inline constexpr UINT_PTR kFcsViewTimer = 3627;
inline constexpr UINT kFcsViewTimerPeriodMs = 200;

class CFcsView : public CView {
  DECLARE_DYNCREATE(CFcsView)
 public:
  CFcsView() = default;

  void SetKind(int kind) { m_kind = kind; }
  int GetKind() const { return m_kind; }

  // The measurement update for a job (none: the run ended). The view of
  // each kind answers for itself; a plain view redraws and answers 1.
  virtual int UpdateMeasurement(IFcsJobStatus* job);
  // The four diagrams of a correlation view.
  void ShowDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram, BOOL pulseDensityHistogram);
  BOOL IsDiagramShown(int diagram) const { return diagram >= 0 && diagram < 4 && m_diagrams[diagram]; }
  // The ranges the diagram window marks (ten pairs), and the one picked.
  void ShowSelectionRanges(const double* pairs, int count, BOOL enable);
  BOOL IsShowingSelectionRanges() const { return m_showRanges; }
  const double* SelectionRanges() const { return m_ranges; }
  void SetMarkedRange(double start, double end);
  BOOL GetMarkedRange(double& start, double& end) const;

  // What the status line shows now.
  const CSafeString& GetStatusLine() const { return m_status; }
  // One tick of the 3627 timer (the timer calls it).
  void OnJobTimer();

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int m_kind = kFcsViewCorrelation;
  BOOL m_diagrams[4] = {TRUE, TRUE, FALSE, FALSE};
  double m_ranges[20] = {};
  BOOL m_showRanges = FALSE;
  double m_marked[2] = {};
  BOOL m_hasMarked = FALSE;
  CSafeString m_status;
};
