#include "dataserver/camera/FrameGrabberJob.h"

CFrameGrabberJob::CFrameGrabberJob() {
  m_display = TRUE;
  SetName("Grabbing");
}

BOOL CFrameGrabberJob::Start(CRecordingDocument** target, COleRecording* recording, Mode mode) {
  (void)target;
  (void)recording;
  (void)mode;
  // No frame grabber to acquire from.
  RequestStop();
  SetFinished(true);
  return FALSE;
}
