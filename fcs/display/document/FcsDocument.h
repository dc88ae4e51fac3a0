#pragma once
// CFcsDocument: one FCS display document: the results of one or more
// measurements (its data container), the jobs that fill or evaluate it, the
// windows that show it and the automation object (IFcsDocument) through
// which a client reaches it. Its option queries go to its automation root's
// options; its data access (IFcsData) goes to its container, made on first
// use. A document made while measuring takes further one-position
// measurements only while it is marked for method development.
//
// The modified mark: a modified document's title ends in " *". A worker
// thread that changes the modified flag never touches a window: the title
// follows when the main thread handles command 1496 posted to the views.
//
// Owner: the automation root's document template lists it; it deletes
// itself when its last window closes (auto-delete). Threads: the main
// thread; jobs use AttachJob, the data interface, SetModifiedFlag and
// PostCommandToViews from theirs.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/app/FcsRangeTarget.h"
#include "fcs/display/app/RichTextDocument.h"
#include "fcs/display/data/FcsDataForwarder.h"
#include "fcs/display/data/FcsOptionQuery.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsRawDataOptions.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "platform/afx/Document.h"

class CFcsData;
class CFcsJob;
class CFcsJobList;
class COleFcsDocument;
class IFcsDocumentHost;
class CPrintInfo;

// Commands of the document's message handling (the views route them here).
enum FcsDocumentCommand : UINT {
  kFcsCommandReuse = 1146,
  kFcsCommandJobDisplay = 1270,
  kFcsCommandFitResults = 1462,
  kFcsCommandCloseWindow = 1476,
  kFcsCommandWriteToMethodFlag = 1481,
  kFcsCommandModifiedFlag = 1496,
  kFcsCommandStopJob = 8502,
  kFcsCommandHideWindows = 8503,  // the document's frames hidden while a job fills it
  kFcsCommandShowWindows = 8504,  // and shown again
};

class CFcsDocument : public CDocument,
                     public IFcsOptionQuery,
                     public IFcsRangeTarget,
                     public IFcsJobSource,
                     public IFcsFrameDocument {
  DECLARE_DYNCREATE(CFcsDocument)
 public:
  CFcsDocument();
  ~CFcsDocument() override;

  int SetAutomationRoot(IFcsDocumentHost* root);
  IFcsDocumentHost* GetAutomationRoot() const { return m_root; }

  // The document's data interface (its container is made on first use).
  IFcsData* GetData() { return &m_dataLink; }
  IFcsData* GetFcsData() override { return &m_dataLink; }
  CFcsViewManager* GetViewManager() override { return &m_windows; }
  // The average of the entry's record is fitted again.
  void OnEntryExcludedChanged(int g, int repeat) override { RouteCommand(kFcsCommandAverageFit, g, repeat); }
  // The container itself (made when missing; null when memory runs out).
  CFcsData* GetContainer();

  // The document's frame (of the host-frame kind) showing the view of the
  // kind (0 means 2), made on the first open; the document becomes the
  // root's current one.
  BOOL OpenWindow(int kind, BOOL activate);
  // Whether the document deletes itself when its last window closes.
  void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }
  CFcsViewManager& WindowSet() { return m_windows; }

  // ---- jobs ----
  BOOL AttachJob(CFcsJob* job);
  CFcsJob* GetFirstJob(BOOL dropFinished);
  // The first job with a reference for the caller to release: a wait that
  // serves messages keeps it while the views' timer drops finished jobs.
  CFcsJob* AcquireFirstJob(BOOL dropFinished);
  BOOL HasJobs() const;
  void RequestStopFirstJob();
  // 1 after stopping a scanning job, else the first job's done flag; 1
  // without a job.
  int StopFirstJob(DWORD timeoutMs);

  // The automation object with a reference for the caller.
  IDispatch* GetAutomationObject();
  // Takes the parameters of the first data set over as the current ones.
  void Reuse();

  void SetModifiedFlag(BOOL modified = TRUE) override;
  void SetTitle(LPCSTR title) override;
  BOOL SaveModified() override;
  void SetSavePromptKind(BOOL changes) { m_savePromptKind = changes; }
  // WM_COMMAND with the id to every view that is still a window.
  void PostCommandToViews(UINT command);
  // Asks, from any thread, for the shown view's measurement update: command
  // 1270 to the first view. A job whose views do not poll it (the
  // measurement) is passed to the update while it runs; otherwise the update
  // has none and shows the results the data hold now.
  void PostMeasurementUpdate() { PostToFirstView(kFcsCommandJobDisplay); }

  // Ten pairs (start, end) shown by the diagram window; other counts are
  // ignored. The pairs kept after normalising come first.
  void SetSelectionRanges(const double* pairs, int count) override;
  void ClearSelectionRanges();
  void ShowSelectionRanges(BOOL enable) override;
  BOOL GetSelectedRange(double& start, double& end) override;
  BOOL AcceptsRanges() const override { return m_viewSettings[3] == 3; }
  const double* SelectionRanges() const { return m_ranges; }

  // Routed to the automation root (none: "Internal program error!\nSession
  // root object not available!" and FALSE).
  BOOL RouteCommand(UINT command, int first = -1, int second = -1);
  BOOL IsWriteToMethodAllowed();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) override;
  void OnChangedViewList() override;

  // ---- the option query chain: the root's options answer ----
  IFcsOptionQuery* GetNext() override;

  // ---- IFcsFrameDocument: what its frames ask ----
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return m_windows.AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return m_windows.GetCurrentView(); }
  // Running jobs stop or pass to the root's job list.
  void ReleaseJobs() override;
  void DetachFrame(CFrameWnd* frame) override;
  void MakeCurrentDocument() override;

  // ---- IFcsJobSource ----
  IFcsJobStatus* AcquireFirstJobStatus() override;
  void ReleaseJobStatus(IFcsJobStatus* job) override;
  void DropFinishedJobs() override { GetFirstJob(TRUE); }

  // ---- made from a raw photon file ----
  // The open job marks a document it makes for a raw photon file (whose
  // path the title shows after its 14-character prefix "Raw Data File ")
  // and, from its thread, keeps the options the file is correlated with.
  void MarkMadeFromRawData(const char* path);
  void SetRawDataOptions(const FcsRawDataOptions& options);
  // The file and its options; FALSE unless the document has both.
  BOOL GetRawDataSource(CSafeString& path, FcsRawDataOptions& options) const;
  int GetOrigin() const override;
  // Routed to the root, which correlates the file again; nothing while a
  // job of the document still works on its data.
  BOOL ReloadRawData() override;
  // Fresh data take the container's place (the caller's reference passes
  // to the document) and the shown view is refreshed. Main thread, with
  // no job attached: a job reaches the data through the document.
  void ReplaceContainer(CFcsData* fresh);

  CRichTextDocument& Documentation() { return m_documentation; }
  // 1 for a document that measured one position or came from files (method
  // development); 0 while a whole measurement fills it.
  BOOL m_methodDevelopment = TRUE;
  LONG m_viewSettings[4] = {0, 1, 20, -1};

 private:
  CFcsJob* FirstJob(BOOL dropFinished, BOOL acquire);
  // The data interface of the document: every operation goes to the container.
  class CDataLink : public CFcsDataForwarder {
   public:
    explicit CDataLink(CFcsDocument& document) : m_document(document) {}
    IFcsData* GetDataTarget() override;

   private:
    CFcsDocument& m_document;
  };

  void UpdateTitle();
  // Command 1270: the progress display and the measurement update.
  void UpdateJobDisplay();
  // The view windows a worker thread posts to, taken on the main thread
  // whenever the views change or a window opens.
  void RememberViewWindows();
  std::vector<HWND> ViewWindows();
  static void PostToWindows(const std::vector<HWND>& windows, UINT command);
  void PostToFirstView(UINT command);

  std::unique_ptr<CFcsJobList> m_jobs;
  CFcsViewManager m_windows;
  IFcsDocumentHost* m_root = nullptr;
  CFcsData* m_container = nullptr;
  CRichTextDocument m_documentation;
  COleFcsDocument* m_automation = nullptr;
  std::unique_ptr<CPrintInfo> m_printState;
  BOOL m_savePromptKind = FALSE;
  double m_ranges[20] = {};
  CDataLink m_dataLink{*this};
  int m_origin = kFcsOriginOther;
  std::string m_rawDataPath;
  FcsRawDataOptions m_rawDataOptions;
  BOOL m_hasRawDataOptions = FALSE;
  // the container, the remembered view windows and the raw data source
  mutable std::mutex m_lock;
  mutable std::mutex m_jobLock;  // the job list (jobs attach from their threads)
  std::vector<HWND> m_viewWindows;
};
