#pragma once
// CDt3152Grabber: the driver of the Data Translation DT3152 monochrome
// frame grabber: two video formats (RS170, CCIR), four inputs, 8-bit grey
// frames in two built-in frames of the board. A single grab acquires into
// frame A; a live grab acquires into the frames in turn and shows the one
// completed last in the store through its line table.
//
// Owner: the camera dialog (reference counted). Threads: the dialog's calls
// on the main thread, the grab operations on the job's thread; every library
// call under the driver's lock.
#include "dataserver/camera/FrameGrabberCommon.h"
#include "dataserver/camera/drivers/DtGrabFrame.h"
#include "dataserver/camera/drivers/DtLibrary.h"

class CDt3152Grabber : public CFrameGrabberCommon {
 public:
  CDt3152Grabber();

  BOOL Open(const char* camera) override;
  void Close() override;
  BOOL GetName(CSafeString& out) override;
  BOOL SelectChannel(const char* name) override;
  int GetBitsPerSample() override { return 8; }
  BOOL IsColour() override { return FALSE; }
  BOOL StartSingleGrab(CFrameGrabberJob* job) override;
  BOOL StartNextGrab(CFrameGrabberJob* job) override;
  BOOL CopyFrame(CImageDataStore* store, BOOL continuous) override;
  BOOL PrepareGrab(CImageDataStore* store, BOOL continuous) override;
  BOOL EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) override;

 protected:
  ~CDt3152Grabber() override;
  BOOL BuildCameraTable() override;

 private:
  BOOL SetUp();
  void ReleaseTables();
  BOOL WaitForPendingJob();

  CDtLibrary m_library;
  CDtGrabFrame m_frames[2];  // A, B
  CSafeString m_appliedFormat;
  int m_channel = 0, m_appliedChannel = -1;
  double m_appliedBrightness = -1.0, m_appliedContrast = -1.0;
  DtJob m_pendingJob = 0;
  BOOL m_currentB = FALSE;
  int m_framesStarted = 0;
};
