#pragma once
// CFcsViewManager: the window set of one FCS document: its display frames
// (a top-level frame of the host-frame kind, or an MDI child of a given MDI
// frame), each with a view of one display kind (2 to 10), the progress
// display of the document's first job, the diagram window that marks the
// selection ranges, and printing of single results into a PDF file.
//
// Owner: its document (an embedded member). Threads: the main thread.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/ui/FcsView.h"
#include "platform/afx/FrameWnd.h"

class CDocument;
class CMDIFrameWnd;
class IFcsData;
class IFcsJobStatus;

class CFcsViewManager {
 public:
  enum FrameKind { kHostFrame, kMdiChild };

  CFcsViewManager() = default;
  ~CFcsViewManager();
  CFcsViewManager(const CFcsViewManager&) = delete;
  CFcsViewManager& operator=(const CFcsViewManager&) = delete;

  // The document whose windows these are and its data (for printing).
  void Attach(CDocument* document, IFcsData* data) {
    m_document = document;
    m_data = data;
  }

  // A new display frame with a view of the kind; "Invalid parameter for
  // create image window!" for another kind, "Can not create the new view
  // window." when the window cannot be made. An MDI child needs its frame.
  BOOL CreateDisplayFrame(int kind, FrameKind frameKind, CWnd* owner = nullptr, CMDIFrameWnd* mdiFrame = nullptr);
  // The frames that are still windows, first made first.
  std::vector<CFrameWnd*> GetFrames() const;
  CFcsView* GetFirstView() const;
  // A frame being made hands itself over: the view of the mode is made in
  // it. The frame's destruction detaches it: its active view goes and the
  // view windows are destroyed.
  BOOL AttachFrame(CFrameWnd* frame, int mode);
  void DetachFrame(CFrameWnd* frame);
  // The view of the active (else the first) frame whose window exists.
  CFcsView* GetActiveView() const;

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

 private:
  CDocument* m_document = nullptr;
  IFcsData* m_data = nullptr;
  std::vector<HWND> m_frames;
  HDC m_printer = nullptr;
  int m_pages = 0;
};
