#pragma once
// CSessionOperations: the work behind the session root's scan members (the
// scan manager): it starts scan jobs into the session's current window with
// the session recording, keeps the current job and the last destination,
// answers whether the session scans and runs the post-scan steps when the
// scan-end notice arrives. It also creates empty image windows for clients.
//
// It is also the launcher of every image calculation (SessionCalculations.cpp):
// modeless and modal dialogs and dialog-less starts all end in one runner,
// which checks the sources, prepares the destination window and starts the
// calculation as a background job of that window.
//
// Owner: the session root, which makes it on the first operation that needs
// it and deletes it at logout and at its own end. Threads: the main thread;
// the jobs run on their own threads and are only followed by their finished
// flags.
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/camera/CameraDialog.h"
#include "dataserver/camera/CameraGrabSession.h"
#include "dataserver/camera/PhotometricsCamera.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/session/PhotometricsDialog.h"
#include "platform/base/WinTypes.h"

struct CByteListRecord;
struct CExtractChannelsRecord;
class CCalculationDialog;
class CDialog;
class CImageDataStore;
class CRecordingFileJob;
class CFrameGrabber;
class CFrameGrabberJob;
struct CRuntimeClass;
class CDarvoSessionRoot;
class COleRecording;
class CRecordingDocument;
class CScanJob;
class CTopographySeries;
class CSpectralRoiParameters;
class CGalleryExtractParameters;
class CRegionMaskRecord;
struct IRenderSeries;
struct RenderSeriesSettings;

class CSessionOperations : public ICameraDialogOwner, public ICameraGrabSession, public ICameraDialogOperations,
                           public CCalculationOperations {
 public:
  explicit CSessionOperations(CDarvoSessionRoot* root) : m_root(root) {}
  ~CSessionOperations();
  CSessionOperations(const CSessionOperations&) = delete;
  CSessionOperations& operator=(const CSessionOperations&) = delete;

  // Scan starts: the destination window or null. A start while the
  // recording still scans answers null and keeps the current job, so that
  // the running scan's end is still handled.
  CRecordingDocument* StartScan(CRecordingDocument* window, COleRecording* recording, BOOL visible);
  CRecordingDocument* StartContinuousScan(CRecordingDocument* window, COleRecording* recording, BOOL visible);
  CRecordingDocument* StartAutoBC(CRecordingDocument* window, COleRecording* recording, LONG trackMultiplexOrder);
  CRecordingDocument* StartFastScan(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* ScanPlaneAndSelectHorizontal(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* ScanPlaneAndSelectPoint(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* ScanVerticalPlaneAndSelectRange(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* StartScanMeanOfRois(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* StartReadBackScan(CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* NewScanWindow(COleRecording* recording, LONG displayMode);
  CRecordingDocument* MakeNewImageDocument(LONG x, LONG y, LONG z, LONG t, LONG channels, LONG dataType,
                                           LONG displayMode, BOOL visible);
  // One line per plane, shown in mode 19, its store a line store.
  CRecordingDocument* MakeNewLinescanImageDocument(LONG x, LONG z, LONG t, LONG channels, LONG dataType,
                                                   BOOL visible);
  // 0 when no scan runs (no message); 1 when the marker was placed.
  int SetMarker(COleRecording* recording, LONG markerNumber);

  // A current job exists and has not finished.
  BOOL IsScanning() const;
  // The last destination while it is a live window of the session.
  CRecordingDocument* GetLastScanDestination() const;
  CScanJob* GetCurrentScanJob() const { return m_pScanJob; }
  // Waits up to 5 s, serving the main thread's messages, for the current
  // scan into the window, once it has every value in, to end and its end to
  // be handled (a save of its image waits so); FALSE when no such scan runs
  // or it did not end in time.
  BOOL AwaitGrabbedScanEnd(CRecordingDocument* window);
  // The post-scan steps of the current job; 1 without one.
  int OnScanEndEvent(COleRecording* recording);
  int ApplyScanResult(COleRecording* recording);
  // FALSE after the internal error when the session root is missing.
  BOOL CheckSession() const;
  BOOL IsLiveWindow(CRecordingDocument* window) const;
  // Asks the camera job to stop, waits for it up to 5 s serving the main
  // thread's messages, and releases it; 0 without one.
  int StopCameraJob() override;
  // Frame-grabber acquisitions through the driver into the current window
  // (mode 2 or 3): the target window, null when the job cannot start.
  CRecordingDocument* StartCameraSingle(CFrameGrabber* driver) override;
  CRecordingDocument* StartCameraContinuous(CFrameGrabber* driver) override;
  // The camera dialog's "New": nothing; 0.
  int NewCameraDocument() override { return 0; }
  CFrameGrabberJob* GetCameraJob() const { return m_pCameraJob; }

  // ---- the grab job's session ----
  BOOL IsOpenDocument(CRecordingDocument* document) override { return IsLiveWindow(document); }
  CRecordingDocument* CreateGrabDocument() override;
  double GetObjectiveMagnification() override;
  LONG TakeDocumentNumber() override;
  void PostGrabNotice(LONG code) override;
  void PostFrameNotice() override;
  // Opens the frame-grabber camera dialog, or brings the open one to the top; 1.
  int CameraDialog();
  // Opens the camera control dialog, loading the camera library first;
  // brings an open one to the top. 0 after reporting.
  int CameraControl();
  // The camera control dialog's acquisitions: into the current window, or
  // into a new one; the window grabbed into, or null.
  void GrabCameraImage(const DezirevSettings& settings, BOOL focus) override;
  void GrabCameraImageNew(const DezirevSettings& settings, BOOL focus) override;
  void ExposeLight(const DezirevSettings& settings) override;
  CRecordingDocument* GrabCamera(const DezirevSettings& settings, BOOL focus, BOOL newWindow);
  CPhotometricsCamera* GetCamera() const { return m_camera.get(); }

  // ---- calculations (SessionCalculations.cpp) ----
  // Engine operation codes.
  enum CalculationCode {
    kCodeDepthCoding = 0, kCodeProjection = 1, kCodeStereoImage = 2, kCodeRatio = 3, kCodeAdd = 4,
    kCodeSubtract = 5, kCodeMultiply = 6, kCodeDivide = 7, kCodeChannelCopy = 8, kCodeRegionCopy = 9,
    kCodeDuplicate = 10, kCodeCurrentBandC = 11, kCodeFilter = 12, kCodePixelShift = 13, kCodeInterpolation = 14,
    kCodeStackReduction = 15, kCodeChannelExtraction = 16, kCodeRegionExtraction = 17, kCodeRenderSeries = 18,
    kCodeTopographySeries = 19, kCodeTopography = 20, kCodeDeconvolution = 21,
    kCodeLinearUnmixing = 22, kCodeColocalisationExtraction = 23, kCodeHistogramExtraction = 24,
    kCodeIonConcentration = 25, kCodePaste = 26,
  };
  using DialogFactory = std::function<CCalculationDialog*()>;
  // Modeless: 1 when the dialog opened or one of its class was brought to
  // the top; 0 after reporting. The windows are the dialog's destination,
  // first and second source.
  int OpenCalculationDialog(DialogFactory make, CRecordingDocument* a, CRecordingDocument* b, CRecordingDocument* c);
  // Modal: the result window, or null (cancelled or reported).
  CRecordingDocument* CalculateWithDialog(DialogFactory make, CRecordingDocument* a, CRecordingDocument* b,
                                          CRecordingDocument* c);
  // A prepared description and set: the result window or null.
  template <class Set>
  CRecordingDocument* CalculateWithoutDialog(const CCalculationDescriptor& description, const Set* set, int code);
  // The window commands (codes 10, 11, 15 to 19, 22 to 24) on one window.
  CRecordingDocument* CalculateFromWindow(CRecordingDocument* window, int code);
  // Topography of a source channel into the destination or a new window.
  CRecordingDocument* CalculateTopography(CRecordingDocument* destination, CRecordingDocument* source,
                                          LONG sourceChannel, double thresholdLow, double thresholdHigh);
  // The runner: the result window, or null after reporting.
  CRecordingDocument* RunCalculation(CImageCalculation* job);
  // A strided region of the source window into channel destination[0] of the
  // destination window (words: channel, start x, y, z, t, stride x, y, z, t;
  // sizes x, y, z, t, negative for the whole source): TRUE when the copy runs.
  BOOL CopySubregion(CRecordingDocument* destination, const LONG destinationRegion[9], CRecordingDocument* source,
                     const LONG sourceRegion[9], const LONG sizes[4]);
  // Image operation 16 on the window: one channel per spectral region, in a
  // new window; null after reporting.
  CRecordingDocument* ExtractChannels(CRecordingDocument* window, const CSpectralRoiParameters& regions);
  // Linear unmixing of the window's recording with the set (operation 22).
  CRecordingDocument* UnmixChannels(CRecordingDocument* window, const CSpectralDcvParameters& set);
  // Image operation 15 on the window: the chosen time points, planes and
  // channels, in a new window; null after reporting.
  CRecordingDocument* ExtractSlices(CRecordingDocument* window, const CGalleryExtractParameters& choice);
  // Image operation 17 on the window: the masked pixels of the region's
  // rectangle over every plane and time point, in a new window; null after
  // reporting.
  CRecordingDocument* ExtractRegion(CRecordingDocument* window, const CRegionMaskRecord& region);
  // Image operation 24 on the window: the pixels the histogram mask keeps
  // (its non-zero bytes clear theirs) in every plane, in a new window; image
  // operation 23: the two channels' pixels whose pair the scatter table
  // keeps. Null after reporting.
  CRecordingDocument* ExtractUnmaskedPixels(CRecordingDocument* window, const CByteListRecord& mask);
  CRecordingDocument* ExtractUnmaskedScatterPixels(CRecordingDocument* window, const CExtractChannelsRecord& record);
  // A render series over the source window's recording into a new window,
  // as a job of that window: the new window, or null after reporting.
  CRecordingDocument* RunRenderSeries(CRecordingDocument* source, IRenderSeries* series,
                                      const RenderSeriesSettings& settings);
  // The topography series (operation 19) into a new 8-bit colour window, as
  // a job of that window: the new window, or null after reporting.
  CRecordingDocument* RunTopographySeries(CRecordingDocument* source, std::shared_ptr<CTopographySeries> series);
  // The destination mode of a new window for the window's data: 2 when its
  // largest data type is the 12-bit one, else 1.
  static int NewWindowMode(CRecordingDocument* window);

  // ---- the image operation dialogs' face ----
  const std::vector<CDocument*>* GetDocumentList() override;
  BOOL IsOpenRecording(const CRecordingDocument* document) override;
  CRecordingDocument* NewRecording() override;
  BOOL ShowRecording(CRecordingDocument* recording) override;
  CRecordingDocument* StartRatio(const CCalculationDescriptor& d, const CRatioParameters& set) override;
  CRecordingDocument* StartAdd(const CCalculationDescriptor& d, const CArithParameters& set) override;
  CRecordingDocument* StartSubtract(const CCalculationDescriptor& d, const CArithParameters& set) override;
  CRecordingDocument* StartMultiply(const CCalculationDescriptor& d, const CArithParameters& set) override;
  CRecordingDocument* StartDivide(const CCalculationDescriptor& d, const CArithParameters& set) override;
  CRecordingDocument* StartCopy(const CCalculationDescriptor& d) override;
  CRecordingDocument* StartFilter(const CCalculationDescriptor& d, const CFilterParameters& set) override;
  CRecordingDocument* StartProjection(const CCalculationDescriptor& d, const CProjectionParameters& set) override;
  CRecordingDocument* StartDepthCoding(const CCalculationDescriptor& d, const CDepthCodingParameters& set) override;
  CRecordingDocument* StartStereoImage(const CCalculationDescriptor& d, const CStereoImageParameters& set) override;
  CRecordingDocument* StartChannelShift(const CCalculationDescriptor& d, const CPixelShiftParameters& set) override;
  CRecordingDocument* StartInterpolation(const CCalculationDescriptor& d,
                                         const CInterpolateCbParameters& set) override;
  CRecordingDocument* StartLinearUnmixing(const CCalculationDescriptor& d,
                                          const CSpectralDcvParameters& set) override;
  CRecordingDocument* StartDeconvolution(const CCalculationDescriptor& d,
                                         const CDeconvolutionParameters& set) override;
  CRecordingDocument* StartIonConcentration(const CCalculationDescriptor& d,
                                            const CIonConcentrationParameters& set) override;

  // ---- recording files (RecordingFileOperations.cpp) ----
  // Each prepares a window, fills a recording file job, attaches the job to
  // the window, which keeps it while it runs, and drops its own reference.
  // A new window for the recording of a database record; null after reporting.
  CRecordingDocument* OpenRecording(const char* databasePath, LONG recordId, BOOL withReduction);
  // A new window for an imported file; null after reporting.
  CRecordingDocument* ImportRecording(const char* path);
  // 1 when the write was started.
  int SaveRecording(CRecordingDocument* window) { return Save(window, FALSE); }
  int SaveRecordingAs(CRecordingDocument* window) { return Save(window, TRUE); }
  // The new record's id, 0 on failure.
  LONG SaveToDatabase(CRecordingDocument* window, const char* databasePath, const char* recordingName);
  // The export dialog's choices for the window; 1 when the export was started.
  int ExportRecording(CRecordingDocument* window);
  // 1 when the export was started. windowImage 0 raw data, 1 window
  // contents, 2 and more full-resolution window pictures.
  int ExportRecordingTo(CRecordingDocument* window, LONG format, const char* fileName, BOOL series, LONG windowImage,
                        LONG indexZ, LONG indexT, BOOL mono, LONG red, LONG green, LONG blue);

  // ---- modeless dialogs this object opened and owns ----
  BOOL AddDialog(CDialog* dialog);
  // Destroys the dialog's window and deletes it; FALSE when it is not listed.
  BOOL RemoveDialog(CDialog* dialog) override;
  // Every listed image operation dialog updates itself, in list order.
  void UpdateDialogs();
  // The first listed dialog of that class with a window, brought to the top; null.
  CDialog* ActivateDialogOfClass(const CRuntimeClass* runtimeClass);
  void CloseAllDialogs();
  int GetDialogCount() const { return static_cast<int>(m_dialogs.size()); }

 private:
  enum Entry { kSingle, kContinuous, kAutoBC, kFast, kSelectHorizontal, kSelectPoint, kSelectRange, kMeanOfRois, kReadBack };
  CRecordingDocument* Start(Entry entry, CRecordingDocument* window, COleRecording* recording, BOOL visible,
                            LONG order);

  int Save(CRecordingDocument* window, BOOL saveAs);
  CRecordingDocument* StartReadIntoNewWindow(CRecordingFileJob* job, CRecordingDocument* window, BOOL withSecond);
  int StartFileJob(CRecordingFileJob* job, CRecordingDocument* window, CImageDataStore* const stores[3]);
  // A file job that saves the window: once it started, the window holds
  // stored data and is unmodified; a run that does not write the file marks
  // it modified again.
  int StartSaveJob(CRecordingFileJob* job, CRecordingDocument* window, CImageDataStore* const stores[3]);
  // The job's export settings name file and format: the window's stores are exported.
  int StartExportJob(CRecordingFileJob* job, CRecordingDocument* window);
  // The record and the image file of a save; 1 when the write started.
  int WriteToDatabase(CRecordingFileJob* job, CRecordingDocument* window, BOOL newRecord);
  // The save dialog's run: IDOK with the options filled, else IDCANCEL.
  int RunSaveDialog(CRecordingDocument* window, CRecordingFileJob* job, BOOL saveAs);

  // Every open database window of the saved job's database reads its records again.
  void TellDatabaseWindows(CRecordingFileJob* job);
  CDarvoSessionRoot* m_root;
  CRecordingDocument* m_pLastScanDestination = nullptr;
  CRecordingDocument* StartCamera(CFrameGrabber* driver, int mode);
  CRecordingDocument* Launch(CImageCalculation* job);

  CScanJob* m_pScanJob = nullptr;  // counted
  CFrameGrabberJob* m_pCameraJob = nullptr;  // counted
  std::unique_ptr<CPhotometricsCamera> m_camera;
  std::vector<CDialog*> m_dialogs;  // owned
};

template <class Set>
CRecordingDocument* CSessionOperations::CalculateWithoutDialog(const CCalculationDescriptor& description,
                                                               const Set* set, int code) {
  CImageCalculation* job = NewImageCalculation(code);
  if (!job) {
    ReportMessage(kMsgLowOnMemory);
    return nullptr;
  }
  job->Description() = description;
  if (set) job->SetParameters(*set);
  return Launch(job);
}
