#pragma once
// CCameraGrabJob: one camera acquisition into a recording window, a single
// image or continuous images (Focus). Prepare, on the main thread, shapes
// the window's image for the camera (one 12-bit channel of the binned size,
// the spacing from the camera pixel, adaptor and objective) and starts the
// job; its thread has the camera expose into the job's own frame buffer and
// copies each delivered image into the window every 200 ms. A stopped job
// cancels the camera before its buffer goes, so the library never writes
// into freed memory.
//
// Owner: reference counted (CWorkerThread); the window's job list holds it
// with one use. Threads: Prepare on the main thread, Run on the
// job's thread.
#include <atomic>
#include <vector>

#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/foundation/JobThread.h"

class CDarvoSessionRoot;
class COleRecording;
class CPhotometricsCamera;
class CRecordingDocument;

class CCameraGrabJob : public CJobThread {
 public:
  CCameraGrabJob();

  // document: the window to reuse (may be null); on success the window
  // grabbed into. FALSE after reporting (the job is then finished).
  BOOL Prepare(CDarvoSessionRoot* root, CRecordingDocument** document, COleRecording* sessionRecording,
               CPhotometricsCamera* camera, const DezirevSettings* settings, BOOL focus,
               double objectiveMagnification);
  // Camera pixels per image pixel and its spacing in micrometres.
  static double PixelSpacing(const DezirevSettings& settings, double objectiveMagnification);

  BOOL TakeNewData() override { return m_newData.exchange(false) ? TRUE : FALSE; }
  BOOL GetScanProgress(ScanProgressReport* report) override;
  CRecordingDocument* GetDestination() const { return m_document; }
  BOOL IsFocus() const { return m_focus; }
  LONG GetImages() const { return m_images.load(); }

 protected:
  ~CCameraGrabJob() override;
  DWORD Run() override;

 private:
  BOOL CanReuse(CDarvoSessionRoot* root, CRecordingDocument* document) const;
  BOOL ShapeImage(CRecordingDocument* document, BOOL hadView, double objectiveMagnification,
                  COleRecording* sessionRecording);
  // The first track "TV" with its detection and data channel "Ch1" (white,
  // 12 bits) and the session's objective.
  static BOOL DescribeCameraTrack(COleRecording* recording, COleRecording* sessionRecording);
  void CopyIntoWindow();
  void Refresh();

  CDarvoSessionRoot* m_root = nullptr;
  CRecordingDocument* m_document = nullptr;
  CPhotometricsCamera* m_camera = nullptr;
  DezirevSettings m_settings;
  BOOL m_focus = FALSE;
  int m_width = 0, m_height = 0;
  std::vector<uint16_t> m_frame;  // the camera writes here
  std::atomic<LONG> m_images{0};
  std::atomic<bool> m_newData{false};
};
