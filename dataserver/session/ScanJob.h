#pragma once
// CScanJob: one acquisition of the session's scan parameters into a
// recording window. On the main thread an entry prepares the window and its
// stores, binds an image data bridge of the store as the scan controller's
// destination 0 and starts the scan through the session recording; the
// job's thread then follows the scan (progress, events, read-back warnings)
// until the grab ends or the job is stopped, and posts the scan-end notice
// (8, or 10 after an automatic brightness/contrast run) to the main thread.
// Each progress step, and the end, posts a job-progress notice through the
// session root, one at a time, so the window's views redraw what was grabbed.
//
// Owner: reference counted (CWorkerThread): the session operations hold the
// current job, the window's job list one use, the running thread its own. A job past its stop time-out is left to
// end by itself; the bridge and the progress store it holds live until then.
// Threads: entries, scan end and markers on the main thread; Run on the
// job's thread; the progress members are read by the window's views.
#include <atomic>

#include "dataserver/foundation/JobThread.h"
#include "platform/com/VarType.h"

class CDarvoSessionRoot;
class CImageDataBridge;
class CImageDataStore;
class COleRecording;
class CRecordingDocument;
struct IOldRastrion;
struct IYrelRastrion;

class CScanJob : public CJobThread {
 public:
  // The job types; each chooses the window's display mode and layout.
  enum Type {
    kSingle = 0,
    kContinuous = 1,
    kAutoBrightnessContrast = 2,
    kPlaneSelectHorizontal = 3,
    kVerticalPlaneSelectRange = 4,
    kMeanOfRois = 5,
    kReadBack = 7,
    kPlaneSelectPoint = 8,
  };

  CScanJob();

  // Entries: the destination window (null after reporting, or silently when
  // the recording still scans). `window` is reused when it can be.
  CRecordingDocument* StartSingle(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                                  BOOL visible);
  CRecordingDocument* StartContinuous(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                                      BOOL visible);
  CRecordingDocument* StartFast(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording);
  CRecordingDocument* StartAutoBrightnessContrast(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                  COleRecording* recording, LONG trackMultiplexOrder);
  CRecordingDocument* StartPlaneSelectHorizontal(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                 COleRecording* recording);
  CRecordingDocument* StartPlaneSelectPoint(CDarvoSessionRoot* root, CRecordingDocument* window,
                                            COleRecording* recording);
  CRecordingDocument* StartVerticalPlaneSelectRange(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                    COleRecording* recording);
  // The regions' mean intensities ("MeanOfRoi", "StackMeanOfRoi" from a
  // stack) into a table window; the scan mode is restored after the start.
  CRecordingDocument* StartMeanOfRois(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording);
  // The scanner's read-back of its curve into the window's read-back store.
  CRecordingDocument* StartReadBack(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording);

  // A new empty window shaped for the recording; null after reporting.
  static CRecordingDocument* CreateScanWindow(CDarvoSessionRoot* root, COleRecording* recording, LONG displayMode,
                                              BOOL visible);
  // A new window with an empty store of that geometry; null after reporting.
  static CRecordingDocument* MakeImageDocument(CDarvoSessionRoot* root, LONG samples, LONG lines, LONG planes,
                                               LONG times, LONG channels, LONG dataType, LONG displayMode,
                                               BOOL visible);
  // Adds marker n of the recording to the window's events; 0 on failure.
  static int PlaceMarker(CRecordingDocument* window, COleRecording* recording, LONG marker);
  // Post-scan steps on the main thread (the window must be live).
  int OnScanEndEvent(CRecordingDocument* window, COleRecording* recording);
  static int ApplyScanResult(CRecordingDocument* window, COleRecording* recording);

  Type GetType() const { return m_type; }
  BOOL IsContinuous() const { return m_continuous; }
  LONG GetRepetitions() const { return m_repetitions; }
  // The read-back warning's string id; 0 for none.
  LONG GetMessageId() const { return m_messageId.load(); }
  // 1 when the grab ended by itself; 0 when stopped or failed.
  DWORD GetResult() const { return m_result.load(); }
  CRecordingDocument* GetDestination() const { return m_destination; }
  // A scan that ends by itself has every value in while the controller
  // still winds down: its window shows the finished image, the job runs on.
  BOOL HasGrabbedAll();
  // Main thread, on a job-progress notice: the next step may post again.
  void TakeProgressNotice() { m_progressNoticePosted = false; }

  // What the window's views see of the job.
  using CJobThread::GetProgressText;
  UINT GetAlertMessage() override { return static_cast<UINT>(GetMessageId()); }
  BOOL TakeNewData() override;
  BOOL GetScanProgress(ScanProgressReport* report) override;

  // Whether a visible scan of the recording would go into the window (it
  // stops a window's finished or "Scanning" job as the start would).
  static BOOL CanReuse(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording, BOOL visible);
  // The same question asked without stopping anything.
  static BOOL WouldReuse(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording, BOOL visible);
  // Whether a visible scan would scan over an image the user has not saved:
  // a finished, modified image in a window the scan would reuse (a single
  // scan with every value in counts as finished while the controller winds
  // down). A window whose scan still runs shows a live image, which the next
  // scan follows. Nothing is stopped.
  static BOOL WouldDropUnsavedImage(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording);

  // The display mode a new window of the recording gets for the job type.
  static int NewWindowMode(Type type, COleRecording* recording);
  // The image kind of the main store for the recording's scan mode.
  static int MainStoreKind(COleRecording* recording);

 protected:
  ~CScanJob() override;
  DWORD Run() override;
  void OnRunEnd() override;

 private:
  // A single or continuous scan: a stack or z-scan marks the recording's
  // work flags first.
  CRecordingDocument* StartScanning(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                                    Type type, BOOL visible, BOOL continuous);
  // The common start of the scanning entries.
  CRecordingDocument* StartJob(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                               Type type, BOOL visible, BOOL continuous, BOOL autoBC, LONG order);
  BOOL BindAndStart(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording, BOOL continuous,
                    BOOL autoBC, LONG order);
  void ClearDestinations(COleRecording* recording);
  void FinishFailedStart();
  // Posts a job-progress notice unless one is still queued (or always).
  void PostProgressNotice(bool always);

  Type m_type = kSingle;
  BOOL m_continuous = FALSE;
  BOOL m_autoBC = FALSE;
  BOOL m_cycleMode = FALSE;
  BOOL m_postScanCopy = TRUE;
  BOOL m_fast = FALSE;  // started by StartFast: its image was sampled once
  LONG m_repetitions = 1;
  LONG m_timeCount = 1;  // time points of the progress store
  // The lines, planes and time points of one pass over the progress store.
  LONG m_passLines = 0, m_passPlanes = 1, m_passTimes = 1;
  std::atomic<LONG> m_messageId{0};
  std::atomic<DWORD> m_result{0};
  std::atomic<LONG> m_y{0}, m_z{0}, m_time{0}, m_cycle{0};
  std::atomic<LONG> m_reports{0};
  // The session time (an OLE date) at which the frame the window now holds
  // began: the scan's start, then each new pass of a continuous scan.
  std::atomic<DATE> m_frameStartTime{0};
  std::atomic<bool> m_runEnded{false};  // progress reports not yet taken by a view
  std::atomic<bool> m_progressNoticePosted{false};
  CRecordingDocument* m_destination = nullptr;
  CDarvoSessionRoot* m_root = nullptr;
  // Held from the start to the end of the run (counted).
  CImageDataStore* m_progressStore = nullptr;
  CImageDataBridge* m_bridge = nullptr;
  // A regions' scan showing its live image: that image and its bridge.
  CImageDataStore* m_liveImage = nullptr;
  CImageDataBridge* m_imageBridge = nullptr;
  COleRecording* m_recording = nullptr;
  IYrelRastrion* m_rastrion = nullptr;
  IOldRastrion* m_oldRastrion = nullptr;
};
