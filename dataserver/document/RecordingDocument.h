#pragma once
// CRecordingDocument: the framework document of one recording (one image
// window). It owns up to six image data stores (the main image and slots 2
// to 6, each holding one use of its store), the view manager (its views and
// current display mode) and, on first request, its automation object. It knows the session root, to which
// it passes saving, exports and region copies.
//
// Ownership: made by the session root's recording-document template by
// dynamic creation; it ends as framework documents do (with its last view,
// or OnCloseDocument). Its destructor unbinds the automation object, so
// scripts that still hold it get "No access to image data!" answers.
// Threads: the main thread; the stores guard their samples themselves.
#include <atomic>
#include <memory>

#include "dataserver/document/RecordingDocumentParts.h"
#include "dataserver/document/RecordingScanArea.h"
#include "dataserver/document/RecordingViewManager.h"
#include "interfaces/dataserver/IRecordingDocument.h"
#include "platform/afx/Document.h"

class CGalleryExtractParameters;
class CSpectralDcvParameters;
class CSpectralRoiParameters;
class CTopographySeries;
struct CByteListRecord;
struct CExtractChannelsRecord;
struct RegionMask;
class CImageDataStore;
class CImageDisplay;
class COleRecordingDocument;
class CJobList;
class IRecordingSession;
class IBackgroundJob;
struct IRenderSeries;
struct RenderSeriesSettings;

// Image kinds of a store (CImageDataStore::GetImageKind).
enum RecordingImageKind : int {
  kImageKindFrame = 0,
  kImageKindZScan = 1,
  kImageKindLineScan = 2,
  kImageKindPointScan = 3,
  kImageKindFrameTimeSeries = 4,
  kImageKindLineTimeSeries = 5,
  kImageKindStackTimeSeries = 6,
  kImageKindMeanOfRoi = 7,
  kImageKind8 = 8,
  kImageKind9 = 9,
  kImageKind10 = 10,
};

// Data types of a store (CImageDataStore::GetDataKind).
enum RecordingDataKind : int {
  kDataKindOriginal = 0,
  kDataKindCalculated = 1,
  kDataKindAnimation = 2,
  kDataKindTopography = 3,
};

class CRecordingDocument : public CDocument {
  DECLARE_DYNCREATE(CRecordingDocument)
 public:
  static constexpr int kStoreSlots = 6;  // slot 1 is the main image
  // Posted to the first view by a save whose file was not written.
  static constexpr UINT kCmdSaveNotWritten = 1799;
  // What a save's job leaves for its window (BeginSave): the file written,
  // or not, and then whether the new record it had made went again.
  enum SaveOutcome : int { kSaveWritten = 0, kSaveNotWritten = 1, kSaveNotWrittenRecordDeleted = 2 };

  CRecordingDocument();
  ~CRecordingDocument() override;

  // Set once by the session root after creation.
  void SetSession(IRecordingSession* session) { m_pSession = session; }
  // The session root makes a new recording of the subset; FALSE without a session.
  BOOL CreateSubsetRecording(const CGalleryExtractParameters* subset);
  // The session's run of a render series over this recording: the new
  // recording's window, or null without such a service.
  CRecordingDocument* RunRenderSeries(IRenderSeries* series, const RenderSeriesSettings& settings);
  // The session's run of a topography series: the new recording's window,
  // or null without such a service or a series.
  CRecordingDocument* RunTopographySeries(std::shared_ptr<CTopographySeries> series);
  // The session makes a new recording of the region's sub-stack (the masked
  // bounding rectangle over every plane and time point); FALSE without a
  // session, an empty mask or when it cannot be made.
  BOOL CreateRegionSubStack(const RegionMask& region);
  // One channel per spectral region of this recording (image operation 16)
  // in a new recording; null without a session or after reporting.
  CRecordingDocument* ExtractChannels(const CSpectralRoiParameters& regions);
  // The recording unmixed with the set (image operation 22) in a new window.
  CRecordingDocument* LinearUnmixing(const CSpectralDcvParameters& set);
  // The session's spectra database (a reference for the caller), or null.
  IUnknown* QuerySpectraDatabase();
  // The histogram view's extractions through the session; null without one.
  CRecordingDocument* ExtractUnmaskedPixels(const CByteListRecord& mask);
  CRecordingDocument* ExtractUnmaskedScatterPixels(const CExtractChannelsRecord& record);
  IRecordingSession* GetSession() const { return m_pSession; }

  // ---- framework ----
  // The shown title follows the modified flag: " *" while modified.
  void SetTitle(LPCSTR title) override;
  // Counts a save whose file was not written (TakeSaveOutcome) first.
  BOOL IsModified() override {
    TakeSaveOutcome();
    return m_bModified;
  }
  // A save of the window starts: its job sets the outcome (SaveOutcome) when
  // the file is not written. The outcome of an earlier save no longer counts.
  std::shared_ptr<std::atomic<int>> BeginSave();
  // The latest save did not write its file: the window is modified again,
  // and its recording belongs to no record when the save's record went.
  void TakeSaveOutcome();
  void SetModifiedFlag(BOOL modified = TRUE) override;
  // The save question of a modified document (see the source for the rules).
  BOOL SaveModified() override;

  // ---- store slots ----
  // The main store, made when absent; 1 when available. *store carries no use.
  int GetMainStore(CImageDataStore** store);
  // Slot 2..6; made only when create is non-zero; 1 when available.
  int GetStore(int slot, CImageDataStore** store, BOOL create);
  // Slot 2, 3 or 6: drops the document's use and empties the slot; 1.
  int ReleaseStore(int slot);
  // Slot 2's store goes, the main store moves into slot 2 and the main slot
  // empties (the next GetMainStore makes a fresh one); 1.
  int RetireMainStore();
  // The main store when one exists, without making one.
  CImageDataStore* PeekMainStore() const { return m_stores[0]; }

  // ---- queries of the main store (0 without one) ----
  BOOL IsZScan() const { return KindIs(kImageKindZScan); }
  BOOL IsLineScan() const { return KindIs(kImageKindLineScan); }
  BOOL IsPointScan() const { return KindIs(kImageKindPointScan); }
  BOOL IsFrameTimeSeries() const { return KindIs(kImageKindFrameTimeSeries); }
  BOOL IsLineTimeSeries() const { return KindIs(kImageKindLineTimeSeries); }
  BOOL IsStackTimeSeries() const { return KindIs(kImageKindStackTimeSeries); }
  BOOL IsMeanOfRoiScan() const { return KindIs(kImageKindMeanOfRoi); }
  BOOL IsKind8() const { return KindIs(kImageKind8); }
  BOOL IsKind9() const { return KindIs(kImageKind9); }
  BOOL IsKind10() const { return KindIs(kImageKind10); }
  BOOL IsSpectral() const;
  BOOL IsAnimation() const { return DataIs(kDataKindAnimation); }
  BOOL IsTopography() const { return DataIs(kDataKindTopography); }
  void SetKindZScan() { SetKind(kImageKindZScan); }
  void SetKindLineScan() { SetKind(kImageKindLineScan); }
  // True with a view and a recording whose scan mode is "LineSelect".
  BOOL IsLineSelectScan();
  // TRUE while an image operation is changing the recording.
  BOOL IsImageBeingModified() const { return m_bImageBeingModified; }
  void SetImageBeingModified(BOOL modifying) { m_bImageBeingModified = modifying ? TRUE : FALSE; }
  // A preview recording shows an operation dialog's live result; the
  // dialogs never offer it as a source or destination.
  BOOL IsPreviewRecording() const { return m_bPreview; }
  void SetPreviewRecording(BOOL preview) { m_bPreview = preview ? TRUE : FALSE; }

  // ---- checked ids ----
  // The document's 32-bit id in the process-wide handle table, entered on
  // first request and removed when the document ends; 0 when the table is full.
  DWORD GetHandleId();
  // The live document behind an id; null for 0, a stale or a foreign id.
  static CRecordingDocument* FromHandleId(DWORD id);

  // ---- display ----
  // Switches the view manager to a display mode (enumDisplayMode; 0: the
  // default for the data); 0 and a report without session root. kSwitchKeep
  // passes the manager's keep flag; kSwitchHidden leaves a window the switch
  // opens hidden (a client's invisible scan or image).
  static constexpr DWORD kSwitchKeep = 1;
  static constexpr DWORD kSwitchHidden = 2;
  int SwitchDisplayMode(int mode, DWORD flags);
  // The same by a mode of the image window's display part (kViewMode...:
  // 2 the single image, 20 the line, 29 the point selection).
  int SwitchViewMode(int viewMode, DWORD flags);
  int GetViewMode() const { return m_viewManager.GetMode(); }
  // XY display, except for point and line scans (0).
  int SwitchToImageDisplay();
  // The view manager's current mode as an enumDisplayMode value.
  int GetDisplayMode() const { return m_viewManager.GetDisplayModeEnum(); }
  CRecordingViewManager& ViewManager() { return m_viewManager; }
  void SetScanned(BOOL scanned) { m_bScanned = scanned; }
  BOOL GetScanned() const { return m_bScanned; }
  void SetPrinting(BOOL printing) { m_bPrinting = printing; }
  BOOL GetPrinting() const { return m_bPrinting; }
  void NotifySession();
  void SetMayScanInto(BOOL may) { m_bMayScanInto = may; }
  BOOL GetMayScanInto() const { return m_bMayScanInto; }
  LONG GetKeptValue() const { return m_keptValue; }
  void SetKeptValue(LONG value) { m_keptValue = value; }

  // Readies the views when a live scan starts: modes that cannot follow a
  // scan go to XY (lambda-mean to the gallery), the others refresh; then the
  // image window tells its client the display switched (event 205).
  void PrepareDisplayForScan();

  // ---- scan jobs ----
  // Takes a use of the job; 0 when the list cannot be made.
  int AddScanJob(IBackgroundJob* job);
  // The first unfinished job (no use added), or null.
  IBackgroundJob* GetCurrentScanJob();
  BOOL IsLiveScanRunning();
  // 1 without job; a scanning job is stopped (1); else the job's finished answer.
  int StopScanningJob(DWORD timeout);
  // Also command 1002, the image window's "Stop".
  void RequestStopFirstJob();
  // Whether the document ends with its last view; the old setting.
  BOOL SetAutoDelete(BOOL on) {
    const BOOL old = m_bAutoDelete;
    m_bAutoDelete = on;
    return old;
  }
  // The image window became the active one.
  void NotifyActivated() { NotifySession(); }
  // Ends the jobs: those that may be cut short are stopped, the others go
  // to the session's list.
  void HandOverScanJobs();

  // ---- session forwards (0 and report 3399 without session root) ----
  // A view's request to the session root; null for numbers that are none.
  void* ViewRequest(int request, void* argument);
  // 0 without session root, silently, like SaveToDatabase.
  LONG Record(void* argument);
  LONG SaveToDatabase(const char* database, const char* record);
  BOOL CopySubregion(const LONG destination[9], CRecordingDocument* source, const LONG sourceRegion[9],
                     const LONG sizes[4]);
  BOOL Export(LONG format, const char* file, BOOL series, BOOL windowImage, LONG plane, LONG time, BOOL mono,
              LONG red, LONG green, LONG blue);

  // ---- thumbnails, drawn like the current view's display ----
  // A 24-bit bitmap file image (malloc block, the caller frees it) of at
  // most width x height showing the middle plane; null without a main
  // image, planes or current view.
  BYTE* RenderThumbnail(int width, int height);
  // The same as a device-dependent bitmap; mean-of-regions images draw as
  // their diagram.
  HBITMAP CreateThumbnailBitmap(int width, int height);
  // Passes a view's bitmap to the session (the caller keeps and deletes
  // it); FALSE for a null bitmap or without session.
  BOOL TakeBitmap(HBITMAP bitmap);

  // The automation object, made and bound on first request; one reference added.
  IDispatch* GetAutomationObject();

  // The link-interface parts (RecordingDocumentParts.h). The stores the
  // document makes pass their database-owner requests to its part.
  CRecordingImageDataPart m_xImageDataLink{*this};
  CRecordingOptionsPart m_xOptionsLink{*this};
  CRecordingCommandPart m_xCommandLink{*this};
  CRecordingChannelColorPart m_xChannelColorLink;
  CRecordingCurrentRecordingPart m_xCurrentRecordingLink;
  CRecordingInterfaceLookupPart m_xInterfaceLookupLink;
  CRecordingDatabaseOwnerPart m_xDatabaseOwnerLink;
  CRecordingEventPart m_xEventLink;
  CRecordingGenericPart m_xGenericLink;
  CRecordingScanParameterPart m_xScanParameterLink;
  CRecordingLineScanPart m_xLineScanLink{*this};
  CRecordingRangeSelectionPart m_xRangeSelectionLink{*this};
  CRecordingPointSelectionPart m_xPointSelectionLink{*this};
  CRecordingLineSelectionPart m_xLineSelectionLink{*this};
  CRecordingFcsPositionPart m_xFcsPositionLink;
  CRecordingRoiEditorPart m_xRoiEditorLink;
  CRecordingMeasurementPart m_xMeasurementLink;
  CRecordingScanAreaPart m_xScanAreaLink{*this};

 protected:
  void OnDisplayOrthogonalSections() { SwitchDisplayMode(eDisplayModeOrthoSections, 0); }
  void OnDisplaySections() { SwitchDisplayMode(eDisplayModeCut, 0); }
  void OnDisplayHistogram() { SwitchDisplayMode(eDisplayModeHistogram, 0); }
  void OnDisplayPseudo3d() { SwitchDisplayMode(eDisplayModePseudo3d, 0); }
  void OnDisplayLineScanDiagram() { SwitchDisplayMode(eDisplayModeLinescan, 0); }
  void OnFilePrintPreview() { SwitchDisplayMode(eDisplayModePrintPreview, 0); }
  void OnFilePrint();
  void OnScanJobsChanged() { m_viewManager.OnCommand1771(); }
  void OnSaveNotWritten() { TakeSaveOutcome(); }
  void OnViewCommand1003() { m_viewManager.OnCommand1003(); }
  void OnSaveToDatabase();
  void OnSaveToNewRecord();
  // Makes the main image's scan parameters the current ones, when the
  // session accepts every feature they use.
  void OnReuseScanParameters();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL KindIs(int kind) const;
  BOOL DataIs(int type) const;
  void SetKind(int kind);
  // The default display mode for the main store's data.
  int DefaultDisplayMode() const;
  CImageDataStore* NewStore();
  // Drops the use of a slot's store and empties the slot.
  void DropSlot(int index);
  void ReleaseHandleId();
  // Lets the first view refresh after a live job ended (command 1771).
  void PostScanJobsChanged();

  CImageDataStore* m_stores[kStoreSlots] = {};
  IRecordingSession* m_pSession = nullptr;
  COleRecordingDocument* m_pAutomation = nullptr;  // one reference held
  std::shared_ptr<std::atomic<int>> m_saveOutcome;  // the latest save's (BeginSave)
  CJobList* m_pScanJobs = nullptr;             // made on the first AddScanJob
  BOOL m_bScanned = 0;
  LONG m_keptValue = 0;  // kept for other subsystems
  BOOL m_bMayScanInto = 1;
  BOOL m_bPrinting = 0;
  BOOL m_bImageBeingModified = 0;
  BOOL m_bPreview = 0;
  DWORD m_handleId = 0;  // 0 until GetHandleId
  CRecordingViewManager m_viewManager{*this};
};
