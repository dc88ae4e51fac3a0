#pragma once
// CFcsViewManager: the window set of one FCS document: its one display
// frame (a top-level frame of the host-frame kind, or an MDI child of a
// given MDI frame) with one view per display mode (2 to 10), made on first
// use and shown one at a time, the progress
// display of the document's first job, the diagram window that marks the
// selection ranges, and printing of single results into a PDF file.
//
// Owner: its document (an embedded member). Threads: the main thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsDataForwarder.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsView.h"
#include "platform/afx/FrameWnd.h"

class CDocument;
class CMDIFrameWnd;
class IFcsData;
class IFcsJobStatus;

// Its data operations go to the document's data interface.
class CFcsViewManager : public CFcsDataForwarder {
 public:
  enum FrameKind { kHostFrame, kMdiChild };

  CFcsViewManager() = default;
  ~CFcsViewManager() override;
  CFcsViewManager(const CFcsViewManager&) = delete;
  CFcsViewManager& operator=(const CFcsViewManager&) = delete;

  // The document whose windows these are and its data (for printing).
  void Attach(CDocument* document, IFcsData* data) {
    m_document = document;
    m_data = data;
    SetParentLink(data);
  }

  // The document's frame, showing the view of the mode; "Invalid parameter
  // for create image window!" for another mode, "Can not create the new
  // view window." when the window cannot be made. An MDI child needs its
  // frame.
  BOOL CreateDisplayFrame(int kind, FrameKind frameKind, CWnd* owner = nullptr, CMDIFrameWnd* mdiFrame = nullptr);
  // The frame when it is a window (none or one).
  std::vector<CFrameWnd*> GetFrames() const;
  // A frame being made hands itself over and opens in the mode. Its
  // destruction detaches it: no active view, the view windows destroyed.
  BOOL AttachFrame(CFrameWnd* frame, int mode);
  void DetachFrame(CFrameWnd* frame);
  // Shows the view of the mode, making it first ("Unable to create the
  // window." when that fails). The preview needs a view shown before it;
  // the correlation mode also makes the notes and preview views, hidden.
  BOOL SwitchDisplayMode(int mode, BOOL adjustFrame, BOOL keepFocus);
  int GetCurrentMode() const { return m_mode; }
  // The view of the mode once made; null before.
  CFcsView* GetView(int mode) const;
  CFcsView* GetCurrentView() const { return GetView(m_mode); }

  // The active view's measurement update for the job (none at the end of
  // a run); 0 without an active view.
  int UpdateMeasurement(IFcsJobStatus* job);
  void ShowDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram, BOOL pulseDensityHistogram);
  // A job's progress display begins (the first job shows progress); every
  // view refreshes its status line (command 1270).
  void JobDisplayBegun() { RefreshProgressDisplay(); }
  void RefreshProgressDisplay();

  // The diagram window that marks ranges: the first diagrams view, else the
  // first view; null without windows.
  CFcsView* GetDiagramWindow() const;

  // Printing of single results: open a document into the PDF file, a page
  // per element (the correlation curve of g and repeat), close. Each FALSE
  // when it fails; a second open fails while one is open.
  BOOL BeginPrint(const char* pdfPath);
  BOOL PrintElement(int g, int repeat, int autoPrintMode);
  BOOL EndPrint();
  BOOL IsPrinting() const { return m_printer != nullptr; }

  // Closes every frame (the views go with them).
  void DestroyWindows();

  // The document's notes and report, made on first request (null when
  // memory runs out); the notes and preview views show it.
  CReportEditor* GetReportDocument();

 private:
  CDocument* m_document = nullptr;
  IFcsData* m_data = nullptr;
  CFcsView* MakeView(int mode);

  HWND m_frame = nullptr;
  CFcsView* m_views[9] = {};  // modes 2..10; windows of the frame
  int m_mode = 0;
  HDC m_printer = nullptr;
  int m_pages = 0;
  std::unique_ptr<CReportEditor> m_report;
};
