#pragma once
// CFcsView: the view of an FCS document window, one kind each (2
// correlation, 3 fit, 4 coincidence, 5 cut, 6 sample carrier, 7 kinetics,
// 8 diagrams, 9 preview, 10 documentation). Its 3627 timer (its own every
// 200 ms and the frame's every 100 ms; the first tick at the initial
// update) shows the document's first job in the view's status line (status
// text, free text, progress, running) and, while the job asks for it, runs
// the view's measurement update at every tick. The diagrams it shows and the
// selection ranges of its diagram window are kept here for the panes.
//
// Owner: its frame (the framework deletes it with its window). Threads:
// the main thread.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsDataForwarder.h"
#include "fcs/display/ui/FcsAccessLink.h"
#include "platform/afx/View.h"

class CFcsView;
class CFcsViewManager;
class CReportEditor;
class IFcsJobStatus;

// CFcsDocumentAccessor: the end of an access chain: answers from the FCS
// document behind a data link (a view's or the view manager's; 0 or null
// without a document).
class CFcsDocumentAccessor : public CFcsAccessLink {
 public:
  explicit CFcsDocumentAccessor(IFcsData& data) : m_data(data) {}
  BOOL GetCurrentDataSet(int& current, int& second) override;
  IFcsRunParameters* GetDataSetMeasureParameters(int dataSet) override;

 private:
  IFcsData& m_data;
};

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
// Sent from a worker thread: lParam is a std::function<LRESULT()> that the
// view's own thread runs, its result the message's result.
inline constexpr UINT kFcsRunOnViewThreadMessage = WM_APP + 0x234;

// Its data operations go to its document's window set (nothing and 0
// without a document).
class CFcsView : public CView, public CFcsDataForwarder {
  DECLARE_DYNCREATE(CFcsView)
 public:
  CFcsView() = default;

  IFcsData* GetDataTarget() override;

  // The fit limits of the current entry (-1 until one is known); with
  // the use-fit-limits flag the diagrams show only that range.
  virtual void UpdateCurrentEntry();
  // The same for an entry the view draws that need not be the current
  // one (the report's); nothing unless both are not negative.
  void SelectEntry(int record, int repetition);
  int GetFirstFitLimit() const { return m_firstFitLimit; }
  int GetLastFitLimit() const { return m_lastFitLimit; }
  int m_useFitLimits = 0;

  // Curve normalisation: bit 0 of the mode scales the curve to 2.0 at the
  // first marker, bit 1 shifts it to 1.0 at the second. Nothing is done
  // unless both markers lie on the curve; factor and offset are stored
  // only when both pointers are given.
  void NormalizeCurve(double* values, int count, double* factor, double* offset) const;
  // The found normalisation on another curve (a fit curve).
  static void ApplyNormalization(double* values, int count, double factor, double offset);
  int m_normalizationMode = 0;
  // The system print dialog gives a default printer (names and settings)
  // without showing itself.
  static BOOL HasDefaultPrinter();
  // The client rectangle with the window's own scroll bars (each less 1
  // with a border); TRUE when it is larger than both scroll bars.
  BOOL GetClientRectWithScrollBars(RECT& rect) const;
  int m_firstMarker = 1;
  int m_secondMarker = 20;

  void SetKind(int kind) { m_kind = kind; }
  int GetKind() const { return m_kind; }

  // The view manager's calls, in this order. The first three do nothing
  // here: a view of a kind sets up its bars when it is shown.
  virtual void OnEnterDisplayMode() {}
  virtual void OnLeaveDisplayMode() {}
  virtual void OnDisplayModeActivated() {}
  // Enters the display mode again, activates the view and posts its
  // redraw (command 1270).
  virtual void RefreshDisplay();
  virtual void UpdateDisplayMode() {}
  // A running job's progress (none: the run ended). The view of each kind
  // answers for itself; a plain view redraws and answers 1.
  virtual int OnMeasureProgress(IFcsJobStatus* job);
  // (0, 0, width, height) of the client size the view wants: a plain view
  // no width and the bars' height.
  virtual BOOL GetPreferredSize(RECT& size);

  // The view manager of the view's document, taken when the view is made
  // and let go at the frame's destroy command (1147); null before and after.
  CFcsViewManager* GetViewManager() const { return m_manager; }
  void SetViewManager(CFcsViewManager* manager) { m_manager = manager; }
  // The four diagram switches the correlation bar holds; 0 without the bar.
  virtual int SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                                     BOOL pulseDensityHistogram);
  virtual int GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                                     BOOL* pulseDensityHistogram) const;
  BOOL IsDiagramShown(int diagram) const;
  // The ranges the diagram window marks (ten pairs), and the one picked.
  void ShowSelectionRanges(const double* pairs, int count, BOOL enable);
  BOOL IsShowingSelectionRanges() const { return m_showRanges; }
  const double* SelectionRanges() const { return m_ranges; }
  void SetMarkedRange(double start, double end);
  virtual BOOL GetMarkedRange(double& start, double& end) const;

  // The calls a multi-pane view passes to its panes; nothing here.
  // A running measurement's marker colour and time ranges (start, end
  // pairs), or the end of the run.
  virtual void SetMeasureRunning(BOOL running, COLORREF value, const double* ranges, int count) {
    (void)running, (void)value, (void)ranges, (void)count;
  }
  virtual void EnableInput(BOOL enable) { (void)enable; }
  // Whether and how the view draws itself into a picture (a metafile).
  virtual BOOL CanCopyPicture() const { return FALSE; }
  virtual BOOL DrawPicture(HDC dc, int left, int top, int right, int bottom, double scaleX, double scaleY) {
    (void)dc, (void)left, (void)top, (void)right, (void)bottom, (void)scaleX, (void)scaleY;
    return FALSE;
  }
  // A pane of this view took the focus.
  virtual void OnPaneFocus(CFcsView* pane) { (void)pane; }
  // The pane refreshed together with this one (not owned; null clears).
  virtual void SetCompanionPane(CFcsView* pane) { (void)pane; }

  // The view-select bar's buttons enabled and shown for the document's
  // state: the results shown in the table, a running job, a method name.
  // The reserved kinds' buttons are hidden and off.
  void UpdateModeButtons();

  // What the status line shows now.
  const CSafeString& GetStatusLine() const { return m_status; }
  // One tick of the 3627 timer (the timer calls it): the status line, the
  // shown view's mode buttons once the document's job starts or ends, and
  // the document let go of a job that has ended.
  void OnJobTimer();

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  // A pane of a multi-pane view leaves the frame's active view to the view
  // it lies in, where the commands go.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  // 1147 lets go of the window set, 1481 refreshes the view, 1799 has the
  // document correlate its raw photon file again; the view-select bar's
  // mode buttons show their kind's view and "Columns" the table bar; the
  // rest (8502 stops the job, 1374 saves, 1375 exports, 1476 closes) goes
  // on to the document, from a pane only through its multi-pane view.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  // Shows the method details of the document's current data set.
  void ShowMethodInformation();
  // The report document the notes (10) and preview (9) views show.
  void SetReportDocument(CReportEditor* report) { m_report = report; }
  CReportEditor* GetReportDocument() const { return m_report; }
  // The notes view (10) attaches its report document to its window: a
  // failure is shown and answers FALSE, and the view is not to be used.
  // Any other view, or one without a report document, answers TRUE.
  BOOL AttachReportDocument();

  CFcsDocumentAccessor m_accessor{*this};

  // Commands the views answer.
  static constexpr UINT kFrameDestroyCommand = 1147;
  static constexpr UINT kStopJobCommand = 8502;
  static constexpr UINT kWriteToMethodCommand = 1481;
  static constexpr UINT kRedrawCommand = 1270;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The job's state in the window's status bar (none: "Ready"), when
  // this is the window's shown view.
  void ShowJobStatus(IFcsJobStatus* job);
  // The view kind a view-select bar's mode command shows; 0 for another.
  static int ViewKindOfCommand(UINT id);
  // A pane of a multi-pane view (its parent is a view).
  bool IsPane() const;
  // Pages of the preview, rows of the notes.
  void ScrollReport(int code, int position);
  int m_kind = kFcsViewCorrelation;
  int m_firstFitLimit = -1;
  int m_lastFitLimit = -1;
  CFcsViewManager* m_manager = nullptr;
  double m_ranges[20] = {};
  BOOL m_showRanges = FALSE;
  double m_marked[2] = {};
  BOOL m_hasMarked = FALSE;
  CSafeString m_status;
  bool m_jobRunning = false;  // as the last tick of the shown view saw it
  CReportEditor* m_report = nullptr;  // the view manager's
  HDC m_layoutPrinter = nullptr;      // the printer the preview is laid out for
};
