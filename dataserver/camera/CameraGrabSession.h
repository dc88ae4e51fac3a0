#pragma once
// ICameraGrabSession: what a frame-grabber grab job asks of the session it
// runs in. The session's operations object implements it.
//
// Threads: all but PostGrabNotice and PostFrameNotice on the main thread;
// those two may be called from the job's thread.
#include "platform/base/WinTypes.h"

class CRecordingDocument;

class ICameraGrabSession {
 public:
  // The document is one of the session's open documents.
  virtual BOOL IsOpenDocument(CRecordingDocument* document) = 0;
  // A new recording document, or null after reporting.
  virtual CRecordingDocument* CreateGrabDocument() = 0;
  // Of the objective in the beam path; 0 when no hardware answers.
  virtual double GetObjectiveMagnification() = 0;
  // The running document counter, read then incremented.
  virtual LONG TakeDocumentNumber() = 0;
  // The main-thread notification of a job's end (code 8).
  virtual void PostGrabNotice(LONG code) = 0;
  // A new frame reached the store: the main thread lets the display show it.
  virtual void PostFrameNotice() = 0;

 protected:
  ~ICameraGrabSession() = default;
};
