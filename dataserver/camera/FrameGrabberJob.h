#pragma once
// CFrameGrabberJob: the acquisition job of a frame-grabber camera, started
// in mode 2 (single) or 3 (continuous) into a target window. This system
// has no frame grabber: a start always fails, and the job then stops itself
// and reports finished.
//
// Owner: reference counted (CWorkerThread); the session operations keep
// the current camera job. Threads: the main thread.
#include "dataserver/foundation/JobThread.h"

class COleRecording;
class CRecordingDocument;

class CFrameGrabberJob : public CJobThread {
 public:
  enum Mode { kSingle = 2, kContinuous = 3 };
  CFrameGrabberJob();
  // FALSE (finished at once) when the acquisition cannot start.
  BOOL Start(CRecordingDocument** target, COleRecording* recording, Mode mode);
};
