#pragma once
// CDarvoSessionRoot: the object behind "Darvo.Document", one per COM
// instance: the session's user options, its session recording, the
// recording-document template of its image windows, the recent-file lists,
// and every member of IDarvo. Members whose work other parts of the data
// server do later (hardware, scans, files, calculations, dialogs) answer
// their failure value: FALSE, 0 or null.
//
// Owner: the client's COM references; it is a document of the module's
// session template without frame or view and closes itself when the last
// reference goes. While it lives the application is locked.
// Threads: the main thread; workers reach it only through the module's
// posting services (DarvoSessionApp.h).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "dataserver/databases/SessionDatabases.h"
#include "dataserver/databases/SessionDyeDatabase.h"
#include "dataserver/document/RecentFileLists.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/JobList.h"
#include "dataserver/session/MainFrameSession.h"
#include "dataserver/session/MaskTransfer.h"
#include "dataserver/session/FcsPositionAccess.h"
#include "dataserver/session/FcsPositionMarkers.h"
#include "dataserver/session/ScanFieldGeometry.h"
#include "dataserver/foundation/SessionEventSink.h"
#include "dataserver/session/SessionLinks.h"
#include "dataserver/session/SessionOptionsPart.h"
#include "dataserver/session/SessionScanField.h"
#include "dataserver/session/UserOptions.h"
#include "dataserver/toolbars/StatusDialog.h"
#include "dataserver/toolbars/tools/RoiEditorOwner.h"
#include "dataserver/toolbars/tools/StatusOwner.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/afx/Document.h"
#include "platform/afx/InterfacePart.h"

class CMultiDocTemplate;
class CDatabaseDocument;
class CSessionDatabaseHost;
class IDatabaseDocumentHost;
class COleMruList;
class COleOptions;
class CPredefinedChannelColorList;
class CSessionUnmixingServices;
class IUnmixingServices;
class COleRecording;
class CRecordingDocument;
class CRecordingDocuments;
class CSessionOperations;
class CCalculationDialog;
class CFcsPositionMarkers;
class CSessionCommands;

class CDarvoSessionRoot : public CDocument,
                          public AfxInterfacePart<CDarvoSessionRoot, IDarvo>,
                          public IRecordingSession,
                          public IRoiEditorOwner,
                          public IStatusOwner,
                          public IMainFrameSession,
                          public IEventSinkTarget {
  DECLARE_DYNCREATE(CDarvoSessionRoot)
 public:
  CDarvoSessionRoot();
  ~CDarvoSessionRoot() override;

  // ---- session ----
  // Right after creation through COM (hostFrames TRUE). FALSE after
  // reporting when an object cannot be made; what was made stays.
  BOOL InitializeSession(BOOL hostFrames);
  BOOL Login();
  // FALSE when the user cancels the save question of a modified recording.
  BOOL Logout();
  COleRecording* EnsureSessionRecording();
  COleRecording* GetSessionRecording() const { return m_pRecording; }
  CUserOptions& Options() { return m_options; }
  // The predefined channel colours, loaded on first use.
  CPredefinedChannelColorList& ChannelColors();
  // The hand-over buffer of planes and masks between windows and dialogs.
  CMaskTransfer& MaskTransfer() { return m_maskTransfer; }
  CSessionDyeDatabase& DyeDatabase() { return m_dyeDatabase; }
  // The dye database and channel colours as the unmixing dialog asks for them.
  IUnmixingServices& UnmixingServices();

  // ---- hardware (DarvoSessionHardware.cpp) ----
  enum BootStep { kBootAndFinish = 1, kBootStart = 2, kBootFinish = 3 };
  // Connects to the hardware server and the scan controller and boots:
  // real hardware or, with dummy, the simulation; a database path (may be
  // empty) for a started boot. FALSE after releasing everything.
  BOOL ConnectAndBoot(BOOL dummy, BootStep step, const char* database);
  // Drops the hardware; the hardware objects are deleted unless the
  // connection failed before any boot call.
  void ReleaseHardware(BOOL deleteObjects = TRUE);
  // Drops the pointer to the FCS display server once that server's library
  // has ended with the process, so nothing calls its freed objects.
  void ForgetEndedDisplayServer();
  BOOL IsScanHardwareReady() const { return m_scanHardwareReady; }
  // TRUE while the hardware server runs the off-line (dummy) system.
  BOOL IsHardwareOffline() const;
  // The hardware server's objects; null before a boot.
  struct IHardware* Hardware() const;
  // The magnification of the objective in the beam path ("OBJREV"), read from
  // the hardware server; 0 when any link of the chain cannot be read.
  double ReadObjectiveMagnification() const;
  // The FCS display server, made when missing; null when it cannot be.
  struct ICorvisto* EnsureCorvisto();
  // The FCS position markers, made on first use over the current document.
  CFcsPositionMarkers* EnsureFcsMarkers();
  // Null before the first FCS member call.
  CFcsPositionMarkers* GetFcsMarkers() const { return m_pFcsMarkers.get(); }
  CFcsPositionForwarder& FcsPositionAccess() { return m_fcsPositionAccess; }
  // Asks the FCS display server, when there is one, to stop measuring; TRUE
  // without one.
  BOOL StopFcsMeasurement();

  // ---- scans (DarvoSessionRootScans.cpp) ----
  // The operations object, made on first need; null after reporting.
  CSessionOperations* EnsureOperations();
  CSessionOperations* Operations() const { return m_pOperations.get(); }
  // The window whose selection a selection scan fills; null for none.
  void SetSelectionDestination(CRecordingDocument* document);
  CRecordingDocument* GetSelectionDestination() const { return m_pLastScanDestination; }
  // The number of the next scan's window title (from 1).
  LONG NextScanNumber() { return ++m_scanCounter; }
  // The number the next scan takes, left for it.
  LONG PeekScanNumber() const { return m_scanCounter + 1; }
  // A scan job runs, a scan-end notice is pending or the recording scans.
  BOOL IsSessionScanning();
  // The current window's scan field and point selection follow the session
  // recording's scan geometry, and with `toRunningScan` the running scan's
  // window takes it too. Every change of the recording's frame asks for the
  // first (its change notification) unless held.
  BOOL PublishScanGeometry(bool toRunningScan = true);
  // While one lives, changes of the session recording publish nothing: a
  // batch of changes publishes once, when it is complete.
  class CScanGeometryHold {
   public:
    explicit CScanGeometryHold(CDarvoSessionRoot& root) : m_root(root) { ++m_root.m_geometryHolds; }
    ~CScanGeometryHold() { --m_root.m_geometryHolds; }
    CScanGeometryHold(const CScanGeometryHold&) = delete;
    CScanGeometryHold& operator=(const CScanGeometryHold&) = delete;

   private:
    CDarvoSessionRoot& m_root;
  };
  bool IsScanGeometryHeld() const { return m_geometryHolds > 0; }
  // The session recording's scan origin and, when its acquired track has
  // one, its point position to the current window's point selection.
  void PublishPointSelection();
  // The session's selected range and horizontal line to the current
  // window's range and line selection (after their scans).
  void PublishRangeSelection();
  void PublishLineSelection();
  void HandRangeBoundToWindow(int bound);
  // The current window's line-scan line as the session recording's scan
  // field (its centre, angle and, through the zoom, its length); event 8.
  BOOL TakeLineFromDocument();
  // count (x, y) pairs in metres as the scanner's path of a new read-back
  // scan of the current window; a scan that takes no new path while it
  // runs is halted first.
  BOOL SetScannerPositions(const double* points, long count);

  // ---- recording documents ----
  // TRUE when the recording template lists the document.
  BOOL IsValidRecordingDocument(const CRecordingDocument* document) const;
  // The document when valid; with null the current one. Otherwise null,
  // reported unless quiet.
  CRecordingDocument* GetRecordingDocument(CRecordingDocument* document, BOOL quiet);
  void SetCurrentDocument(CRecordingDocument* document);
  CRecordingDocument* GetCurrentDocument() const { return m_pCurrentDocument; }
  BOOL AddRecordingDocument(CRecordingDocument* document);
  // An empty recording document of the session; null after reporting.
  CRecordingDocument* NewRecordingDocument();
  BOOL HasRecordingDocuments() const;
  // The recording documents in order; null before the template exists.
  const std::vector<CDocument*>* GetRecordingDocumentList() const;

  // Enters an opened or imported file at the top of the recent recordings.
  void AddRecentRecording(const char* path);
  // The recently used image databases; null before the session's lists are read.
  const CRecentFileList* RecentDatabases() const;
  void AddRecentDatabase(const char* path);
  // The image database opened last in this session (empty before).
  void SetCurrentImageDatabase(const char* path) { m_currentImageDatabase = path ? path : ""; }
  const std::string& GetCurrentImageDatabase() const { return m_currentImageDatabase; }

  // ---- database windows ----
  // The template of image database documents; null before InitializeSession.
  CMultiDocTemplate* GetDatabaseTemplate() const { return m_pDatabaseTemplate; }
  // The template of print sheets; null before InitializeSession.
  CMultiDocTemplate* GetPrintTemplate() const { return m_pPrintTemplate; }
  // Closes every print sheet of the session (nothing of a sheet is kept).
  void CloseAllPrintWindows();
  // What the database documents are attached to.
  IDatabaseDocumentHost* DatabaseHost();
  // Null once that window closed.
  CDatabaseDocument* GetCurrentDatabaseDocument() const;
  void SetCurrentDatabaseDocument(CDatabaseDocument* document) { m_pCurrentDatabaseDocument = document; }
  // Every database window showing that file (every one for null) reads its
  // records again, or closes its record set until the next reload.
  void RefreshDatabaseWindows(const char* path);
  void ReleaseDatabaseWindows(const char* path);
  // Closes every database window without asking; TRUE.
  BOOL CloseAllDatabaseWindows() override;
  // With ask: the save question for each modified document (FALSE when the
  // user cancels, nothing closed then); then every document closes.
  BOOL CloseAllImageWindows(BOOL ask) override;

  // ---- the main frame's session (DarvoSessionRootFrame.cpp) ----
  // The recording document whose frame is n-th from the top of the window
  // order (n from 1); documents without a frame are skipped; null.
  CRecordingDocument* NthTopmostDocument(int n) const;
  // Makes the top-most recording document current (the current one stays
  // while no document has a frame and it is still open), lets the dialogs
  // follow and fires event 206.
  void RefreshCurrentDocument();
  HWND GetImageWindowFrame(int n, std::string* title) override;
  void RunOptionsDialog() override;
  void RunSpectraDatabaseDialog() override;
  BOOL OpenRecentFile(UINT command) override;
  void UpdateRecentFileCommand(CCmdUI* ui) override;
  ISessionCommands& SessionCommands();
  // The module's main frame serves this session from login to its end.
  void AttachToMainFrame();
  void DetachFromMainFrame();
  // Open windows lay out again for changed options (full: and redraw); the
  // session recording takes the time-interval option again.
  void RefreshAllImageWindows(BOOL full);
  // The FCS display server's "move during measure" option; TRUE without one.
  BOOL IsFcsMoveDuringMeasure();
  // The clipboard's bitmap as a new window (SessionClipboardBitmap.cpp):
  // three 8-bit channels coloured red, green and blue; null, and nothing
  // made, when the clipboard holds no bitmap or the window cannot be made.
  static BOOL CanPasteClipboardBitmap();
  CRecordingDocument* PasteClipboardBitmap();

  // ---- events and time ----
  // Hands an event to the client's handler on the calling thread; FALSE
  // without one.
  BOOL ThrowEvent(LONG event, LONG parameter);
  BOOL ThrowEventVariant(LONG event, const VARIANT* parameter) override;
  // From a worker the event is posted to the main thread (TRUE when
  // posted); there it goes to the client's handler (FALSE without one).
  BOOL ThrowObjectPropertyChanged(LONG event, const char* objectName, LONG property, const VARIANT* parameter) override;
  // Counted before posting; the main thread's OnScanEndNotice counts down.
  BOOL PostScanEndNotice(LONG value);
  void OnScanEndNotice(LONG value);
  LONG PendingScanEndNotices() const { return m_pendingScanEnds.load(); }
  // From the scan job's thread: its window's views are told on the main
  // thread that it progressed (or ended). FALSE when it cannot be posted.
  BOOL PostJobProgressNotice();
  void OnJobProgressNotice();
  // Start time plus the time elapsed on the monotonic clock, as OLE date.
  DATE SessionTime() const;
  // The scan and system information window; null until first needed.
  const CStatusDialog* StatusDialog() const { return m_pStatusDialog.get(); }
  const scanfield::RangeSelection& RangeSelection() const { return m_range; }
  scanfield::RangeSelection& SelectedRange() { return m_range; }
  // The selected horizontal line, metres.
  void SetSelectedLine(double x, double y) { m_lineX = x, m_lineY = y; }

  // ---- IRoiEditorOwner, IStatusOwner ----
  COleRecording* GetScanRecording() override { return m_pRecording; }
  IOverlayEditPipe* GetOverlayEditPipe() override { return &m_xOverlayEditLink; }
  void FireDataServerEvent(LONG event, LONG parameter) override { ThrowEvent(event, parameter); }
  // Null until the region editor was first opened.
  class CRoiEditorDialog* RoiEditor() const { return m_pRoiEditor.get(); }

  // ---- IRecordingSession ----
  int GetSavePrompt() override;
  DWORD GetDisplayOption() override { return 0; }
  CDocTemplate* GetRecordingTemplate() override;
  BOOL SaveDocumentToDatabase(CRecordingDocument* document) override;
  BOOL SaveDocumentToNewRecord(CRecordingDocument* document) override;
  LONG SaveDocumentToNamedDatabase(CRecordingDocument* document, const char* database, const char* record) override;
  // Image operation 9 from the source's region into this one's (CopySubregion).
  BOOL CopyDocumentRegion(CRecordingDocument* document, const LONG* destination, CRecordingDocument* source,
                          const LONG* sourceRegion, const LONG* sizes) override;
  BOOL ExportDocument(CRecordingDocument* document, LONG format, const char* file, BOOL series, BOOL windowImage,
                      LONG plane, LONG time, BOOL mono, LONG red, LONG green, LONG blue) override;
  CJobList* GetJobList() override { return &m_jobs; }
  BOOL AcceptsReuseRequest() override;
  BOOL AcceptsReusedFeature(ReusedFeature) override { return TRUE; }
  void ApplyScanParameters(COleRecording* recording) override;
  void* OnViewRequest(CRecordingDocument*, int, void*) override { return nullptr; }
  LONG RecordDocument(CRecordingDocument*, void*) override { return 0; }
  // A copy of a view's bitmap goes onto the clipboard, from where the
  // session's paste and other programs take it.
  BOOL TakeBitmap(CRecordingDocument* document, HBITMAP bitmap) override;
  void OnDisplayChanged() override {}
  // A new window with the chosen part of the document's image.
  BOOL CreateSubsetRecording(CRecordingDocument* document, const CGalleryExtractParameters& subset) override;
  CRecordingDocument* ExtractDocumentChannels(CRecordingDocument* document,
                                              const CSpectralRoiParameters& regions) override;
  CRecordingDocument* UnmixDocumentChannels(CRecordingDocument* document, const CSpectralDcvParameters& set) override;
  IUnknown* GetSpectraDatabase() override;
  CRecordingDocument* ExtractUnmaskedDocumentPixels(CRecordingDocument* document, const CByteListRecord& mask) override;
  CRecordingDocument* ExtractUnmaskedScatterDocumentPixels(CRecordingDocument* document,
                                                           const CExtractChannelsRecord& record) override;
  CRecordingDocument* RunRenderSeries(CRecordingDocument* document, IRenderSeries* series,
                                      const RenderSeriesSettings& settings) override;
  CRecordingDocument* RunTopographySeries(CRecordingDocument* document,
                                          std::shared_ptr<CTopographySeries> series) override;
  BOOL CreateRegionSubStack(CRecordingDocument* document, const RegionMask& region) override;
  // A document whose window became the active one is the current document.
  void OnDocumentChanged(CRecordingDocument* document) override;
  IScanFieldAccess* GetScanFieldAccess() override { return &m_xScanFieldLink; }
  // Where the recording documents' current-recording parts end.
  ICurrentRecordingLink* GetCurrentRecordingLink() { return &m_xCurrentRecordingLink; }

  // Copies the source's parameters into the session recording; FALSE after
  // reporting without one or while it scans.
  BOOL ReuseParameters(COleRecording* source);

  // ---- framework ----
  void OnFinalRelease() override;

  // ---- IDarvo ----
  YREL_DISP_OVERRIDES(IDARVO_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // The current document becomes another; the region editor moves with it.
  void MoveCurrentDocument(CRecordingDocument* document);
  // The answer of a member that some other part of the data server fills
  // in: FALSE, null or nothing.
  static HRESULT NotAvailable(SHORT* result);
  static HRESULT NotAvailable(IDispatch** result);
  static HRESULT NotAvailable();
  // The automation object of a valid document, with a reference; null.
  IDispatch* DocumentObject(CRecordingDocument* document);
  using ScanStart = std::function<CRecordingDocument*(CSessionOperations&, CRecordingDocument*, COleRecording*)>;
  // Switches the light path, starts through the operations object into the
  // current window and answers the destination's automation object.
  HRESULT AnswerScan(IDispatch** result, BOOL alwaysScanning, const ScanStart& start);
  void SwitchLightPathForScan(BOOL alwaysScanning);
  // The calculation members: a modal dialog's result window, a modeless
  // dialog's success, a window command's result (DarvoSessionRootCalculations.cpp).
  HRESULT AnswerCalculation(IDispatch** result, std::function<CCalculationDialog*()> make, int operands);
  HRESULT AnswerCalculationDialog(SHORT* result, std::function<CCalculationDialog*()> make, int operands);
  HRESULT AnswerWindowCommand(IDispatch** result, int code);
  // What the session does on the scan controller's events 8, 10 and 12.
  void OnScanPropertyEvent(LONG event);
  void CloseRecordingDocuments();

  CUserOptions m_options;
  CSessionDatabases m_databases;
  CSessionDyeDatabase m_dyeDatabase;
  std::unique_ptr<CSessionUnmixingServices> m_unmixingServices;
  CSessionEventPart m_xEventLink{*this};
  CSessionCurrentRecordingPart m_xCurrentRecordingLink{*this};
  CSessionOverlayEditPart m_xOverlayEditLink{*this};
  CSessionDatabaseOwnerPart m_xDatabaseOwnerLink;
  CSessionLookupPart m_xLookupLink{*this};
  CSessionScanFieldPart m_xScanFieldLink{*this};

 public:
  // The point selection that recording documents report drags to.
  CSessionPointSelectionPart m_xPointSelectionLink{*this};
  // Where recording documents' image windows send their events.
  CSessionImageWindowEvents m_imageWindowEvents{*this};
  // The predefined colours recording documents' colour controls offer.
  CSessionChannelColorPart m_xChannelColorLink{*this};
  // The line, range and line-scan selections that recording documents report to.
  CSessionLineSelectionPart m_xLineSelectionLink{*this};
  CSessionRangeSelectionPart m_xRangeSelectionLink{*this};
  CSessionLineScanPart m_xLineScanLink{*this};
  // Where recording documents pass the FCS markers' notices.
  CSessionFcsPositionPart m_xFcsPositionLink{*this};

 private:

 public:
  // The options link that recording documents and their views reach.
  CSessionOptionsPart m_xOptionsLink{m_options};

 private:
  CMaskTransfer m_maskTransfer;
  CFcsPositionForwarder m_fcsPositionAccess{m_xFcsPositionLink};
  std::unique_ptr<CFcsPositionMarkers> m_pFcsMarkers;
  COleRecording* m_pRecording = nullptr;
  bool m_publishingGeometry = false;  // what the views do with the field may change the recording
  int m_geometryHolds = 0;
  CMultiDocTemplate* m_pRecordingTemplate = nullptr;
  CMultiDocTemplate* m_pDatabaseTemplate = nullptr;
  CMultiDocTemplate* m_pPrintTemplate = nullptr;
  std::unique_ptr<CSessionDatabaseHost> m_pDatabaseHost;
  CDatabaseDocument* m_pCurrentDatabaseDocument = nullptr;
  CRecordingDocuments* m_pDocuments = nullptr;
  std::unique_ptr<CRecentFileLists> m_pRecentFiles;
  COleMruList* m_pMruDatabases = nullptr;
  std::string m_currentImageDatabase;
  COleOptions* m_pOleOptions = nullptr;  // made on first request, detached at the end
  std::unique_ptr<CPredefinedChannelColorList> m_pChannelColors;
  CRecordingDocument* m_pCurrentDocument = nullptr;
  CRecordingDocument* m_pLastScanDestination = nullptr;
  IDispatch* m_pEventHandler = nullptr;  // counted
  IDispatch* m_pKetra = nullptr;     // the hardware server's document, counted
  IUnknown* m_pRastrion = nullptr;   // the scan controller, counted
  IDispatch* m_pHardware = nullptr;  // IHardware of the hardware objects, counted
  struct ICorvisto* m_pCorvisto = nullptr;  // the FCS display server, counted; kept to the end
  // Dropped, not deleted: a server thread may still be handing an event in.
  std::unique_ptr<CSessionEventSink, CSessionEventSink::Drop> m_pScanSink, m_pHardwareSink;
  std::unique_ptr<CStatusDialog> m_pStatusDialog;
  class COleRoiFiles* m_pRoiFiles = nullptr;  // made on the first request, kept for the session
  std::unique_ptr<class CRoiEditorDialog> m_pRoiEditor;  // made at the first open, kept for the session
  std::unique_ptr<class CDspLoadDialog> m_pDspLoadDialog;  // the same
  BOOL ShowRoiEditor(BOOL bleach, LONG bleachIndex);
  CJobList m_jobs;  // the jobs closed windows left running
  std::unique_ptr<CSessionOperations> m_pOperations;
  std::unique_ptr<CSessionCommands> m_pCommands;
  LONG m_scanCounter = 0;
  BOOL m_closing = FALSE;  // set while the root is being destroyed
  BOOL m_hostFrames = FALSE;
  BOOL m_scanHardwareReady = FALSE;
  double m_lineX = 0, m_lineY = 0;  // selected horizontal line, metres
  scanfield::RangeSelection m_range;
  uint64_t m_startMs;  // monotonic clock at creation
  DATE m_startTime;    // local time at creation
  std::atomic<LONG> m_pendingScanEnds{0};
};
