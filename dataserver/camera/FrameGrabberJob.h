#pragma once
// CFrameGrabberJob: one frame-grabber acquisition into a recording document,
// a single frame (mode 2) or a live stream (mode 3). Prepare, on the main
// thread, picks the target (re-used or new), fits the camera's grey or
// colour channels into its store beside the channels it holds, describes
// the camera image in its recording parameters and starts the thread. The
// thread asks the driver for frames and has each completed one copied into
// the store; a continuous grab copies, after each start, the frame completed
// before it.
//
// Owner: reference counted (CWorkerThread): the operations object, the
// document's job list and the running thread each hold one. The job holds a
// reference on its driver and on the target store, so a job abandoned past
// its stop wait keeps both alive until it ends. Threads: Prepare on the main
// thread, Run on the job's thread.
#include <atomic>

#include "dataserver/foundation/JobThread.h"

class CFrameGrabber;
class COleRecording;
class CImageDataStore;
class CRecordingDocument;
class ICameraGrabSession;

class CFrameGrabberJob : public CJobThread {
 public:
  enum Mode { kSingle = 2, kContinuous = 3 };
  CFrameGrabberJob();

  // document: the candidate target (may be null), then the target used.
  // FALSE after reporting; the job is then finished at once.
  BOOL StartSingle(ICameraGrabSession* session, CRecordingDocument** document, COleRecording* sessionRecording,
                   CFrameGrabber* driver);
  BOOL StartContinuous(ICameraGrabSession* session, CRecordingDocument** document,
                       COleRecording* sessionRecording, CFrameGrabber* driver);
  BOOL Prepare(ICameraGrabSession* session, CRecordingDocument** document, COleRecording* sessionRecording,
               CFrameGrabber* driver);
  // The reuse conditions, all decided before a laser scan is stopped.
  static BOOL CanReuseDocument(ICameraGrabSession* session, CRecordingDocument* document, CFrameGrabber* driver);

  // The drivers poll it without waiting.
  BOOL IsStopRequested() { return WaitForStopRequest(0); }
  Mode GetMode() const { return m_mode; }
  CRecordingDocument* GetDocument() const { return m_document; }
  LONG GetFrameCount() const { return m_frames.load(); }
  BOOL TakeNewData() override { return m_newData.exchange(false) ? TRUE : FALSE; }

 protected:
  ~CFrameGrabberJob() override;
  DWORD Run() override;

 private:
  BOOL Start(ICameraGrabSession* session, CRecordingDocument** document, COleRecording* sessionRecording,
             CFrameGrabber* driver, Mode mode);
  // Fits the camera's channels into the store; refresh tells whether the
  // display must rebuild its channel layout.
  BOOL ShapeStore(CImageDataStore* store, int bands, int type, int lines, int samples, bool changed[3],
                  bool& refresh);
  DWORD Finish(DWORD result, BOOL abort);

  ICameraGrabSession* m_session = nullptr;
  CRecordingDocument* m_document = nullptr;
  CFrameGrabber* m_driver = nullptr;  // counted
  CImageDataStore* m_store = nullptr;  // counted
  Mode m_mode = kSingle;
  std::atomic<LONG> m_frames{0};
  std::atomic<bool> m_newData{false};
};
