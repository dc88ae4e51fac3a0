#pragma once
// CFcsViewManager: the window set of one FCS document: its one display
// frame (a top-level frame of the host-frame kind, or an MDI child of a
// given MDI frame) with one view per display mode (2 to 10), made on first
// use and shown one at a time; the frame's status bar and four dialog bars;
// the result table the views share; the placement of the frame on the
// screen; the diagram window that marks the selection ranges, and the
// automatic print run of a measurement through the preview.
//
// Owner: its document (an embedded member). Threads: the main thread; the
// print run also from the fit job's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsDataForwarder.h"
#include "fcs/display/data/FcsOptionQuery.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsView.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/PrintInfo.h"

class CDocument;
class CFcsCorrelationDialogBar;
class CFcsDialogBarWithPipes;
class CFcsPreviewView;
class CFcsPrintDialogBar;
class CFcsResultTable;
class CFcsStatusBar;
class CFcsTableDialogBar;
class CFcsViewSelectDialogBar;
class CMDIFrameWnd;
class IFcsData;
class IFcsJobStatus;

// Its data operations go to the document's data interface.
class CFcsViewManager : public CFcsDataForwarder {
 public:
  enum FrameKind { kHostFrame, kMdiChild };

  CFcsViewManager();
  ~CFcsViewManager() override;
  CFcsViewManager(const CFcsViewManager&) = delete;
  CFcsViewManager& operator=(const CFcsViewManager&) = delete;

  // The document whose windows these are and its data (for printing).
  void Attach(CDocument* document, IFcsData* data);

  // The document's frame, showing the view of the mode; "Invalid parameter
  // for create image window!" for another mode, "Can not create the new
  // view window." when the window cannot be made. An MDI child needs its
  // frame.
  BOOL CreateDisplayFrame(int kind, FrameKind frameKind, CWnd* owner = nullptr, CMDIFrameWnd* mdiFrame = nullptr);
  // The frame when it is a window (none or one).
  std::vector<CFrameWnd*> GetFrames() const;
  // A frame being made hands itself over and opens in the mode: the bars
  // are made and linked, the status bar built, the mode shown and the
  // frame placed. Its destruction detaches it: no active view, the view
  // windows destroyed, the bars let go of it.
  BOOL AttachFrame(CFrameWnd* frame, int mode);
  void DetachFrame(CFrameWnd* frame);
  // Shows the view of the mode, making it first ("Unable to create the
  // window." when that fails). The preview needs a view shown before it;
  // the correlation mode also makes the notes and preview views, hidden.
  // With adjustFrame the frame grows to the view's preferred size and is
  // placed (a new window from the stored geometry).
  BOOL SwitchDisplayMode(int mode, BOOL adjustFrame, BOOL keepFocus);
  int GetCurrentMode() const { return m_mode; }
  // The view of the mode once made; null before.
  CFcsView* GetView(int mode) const;
  CFcsView* GetCurrentView() const { return GetView(m_mode); }

  // Shows or hides a dialog bar (making its window first); the frame
  // changes its size so that the view area keeps its own.
  BOOL ShowBar(CFcsDialogBarWithPipes* bar, BOOL show);
  // The tallest height the four dialog bars ask for, given to all of them.
  int UpdateBarHeights();
  // The height last applied, computed now when there is none.
  int GetBarHeight();
  // The rectangle the frame is placed in and the window whose client
  // coordinates it has: the MDI client, or a monitor cell of the desktop
  // (on the first placement the second monitor). Null without a frame.
  HWND GetPlacementArea(RECT& area);

  CFcsStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  CFcsViewSelectDialogBar* GetViewSelectBar() const { return m_viewSelectBar.get(); }
  CFcsCorrelationDialogBar* GetCorrelationBar() const { return m_correlationBar.get(); }
  CFcsTableDialogBar* GetTableBar() const { return m_tableBar.get(); }
  CFcsPrintDialogBar* GetPrintBar() const { return m_printBar.get(); }
  // Made on the first mode switch.
  CFcsResultTable* GetResultTable() const { return m_resultTable.get(); }
  // The curve normalisation all correlation diagrams of the document
  // share: mode (0 off, bit 0 first marker, bit 1 second) and channels.
  struct Normalization {
    int mode = 0, firstMarker = 1, secondMarker = 20;
  };
  Normalization& GetNormalization() { return m_normalization; }
  // The links the bars and the table continue to.
  IFcsOptionQuery& Settings() { return m_settings; }
  CFcsAccessLink& Access() { return m_access; }

  // Switches to the correlation mode unless there, and has its view apply
  // its display mode again.
  void ShowNewResults();
  void RefreshCurrentView();
  // The current view's progress display of the job (none at the end of a
  // run); 0 without a current view.
  int NotifyMeasureProgress(IFcsJobStatus* job);
  // The correlation view's four diagram switches; 0 without that view.
  int SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram, BOOL pulseDensityHistogram);
  int GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                             BOOL* pulseDensityHistogram);
  // A job's progress display begins (the first job shows progress); every
  // view refreshes its status line (command 1270).
  void JobDisplayBegun() { RefreshProgressDisplay(); }
  void RefreshProgressDisplay();
  // The preview's report run; 0 without a preview view.
  int BeginReport();
  int AddReportPages(int first, int last, int mode);
  int EndReport();

  // The diagram window that marks ranges: the first diagrams view, else the
  // first view; null without windows.
  CFcsView* GetDiagramWindow() const;

  // The automatic print run of a measurement, through the preview's report:
  // open empties the report and sends its pages to the PDF file (later runs
  // of pages beside it, "-N.pdf"); each element appends its
  // entry in the auto-print mode (1 full, 2 standard, 3 compressed) and
  // prints the pages it finished; close prints the rest. Each FALSE without
  // a preview or when printing fails; a second open fails while one is open.
  // Callable from any thread: the report runs on the preview's own thread.
  BOOL BeginPrint(const char* pdfPath);
  BOOL PrintElement(int g, int repeat, int autoPrintMode);
  BOOL EndPrint();
  BOOL IsPrinting() const { return m_printing; }

  // Closes every frame (the views go with them).
  void DestroyWindows();

  // The document's notes and report, made on first request (null when
  // memory runs out); the notes and preview views show it.
  CReportEditor* GetReportEditor();
  // The document's print information, made on first request.
  CPrintInfo* GetPrintInfo();

 private:
  CFcsView* MakeView(int mode);
  CFrameWnd* Frame() const;
  CFcsPreviewView* Preview() const;
  // Runs the call on the thread that owns the preview; FALSE without one.
  BOOL OnPreviewThread(const std::function<BOOL(CFcsPreviewView&)>& call);
  BOOL MakeBars();
  // Grows and places the frame around the new view (old: the view shown
  // before, its rectangle in the frame's client coordinates).
  void PlaceFrame(CFcsView& view, const RECT& preferred, const RECT* oldView, SIZE oldBorder, const RECT& viewBefore);
  // The union of the frame's pane windows (ids from AFX_IDW_PANE_FIRST on).
  RECT ViewArea() const;

  CDocument* m_document = nullptr;
  IFcsData* m_data = nullptr;
  IFcsOptionQuery m_settings;
  CFcsDocumentAccessor m_access{*this};
  int m_barHeight = 0;
  HWND m_frame = nullptr;
  CFcsView* m_views[9] = {};  // modes 2..10; windows of the frame
  std::unique_ptr<CFcsStatusBar> m_statusBar;
  std::unique_ptr<CFcsViewSelectDialogBar> m_viewSelectBar;
  std::unique_ptr<CFcsCorrelationDialogBar> m_correlationBar;
  std::unique_ptr<CFcsTableDialogBar> m_tableBar;
  std::unique_ptr<CFcsPrintDialogBar> m_printBar;
  std::unique_ptr<CFcsResultTable> m_resultTable;
  int m_mode = 0;
  Normalization m_normalization;
  bool m_firstPlacement = true;
  std::atomic<bool> m_printing{false};
  std::unique_ptr<CReportEditor> m_report;
  std::unique_ptr<CPrintInfo> m_printInfo;
};
