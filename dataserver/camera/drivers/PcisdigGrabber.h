#pragma once
// CPcisdigGrabber: the driver of the Matrix Vision PCISDIG digital frame
// grabber with its serially controlled 1280 x 1024 camera (12 bits in
// 16-bit words). The camera's mode, binning and exposure go over the serial
// line; the board takes frames into one or two windows of its frame memory.
// With structured illumination three frames are taken at three positions of
// the pattern and combined into one image.
//
// Owner: the camera dialog (reference counted). Threads: the dialog's calls
// on the main thread, the grab operations on the job's thread; each library
// call under the driver's lock, never a frame wait.
#include <atomic>

#include "dataserver/camera/FrameGrabberCommon.h"
#include "dataserver/camera/GrabLineTable.h"
#include "dataserver/camera/drivers/CioDacOutput.h"
#include "dataserver/camera/drivers/PcisdigLibrary.h"
#include "dataserver/camera/drivers/SimPhaseStack.h"

class CPcisdigGrabber : public CFrameGrabberCommon {
 public:
  CPcisdigGrabber();

  BOOL Open(const char* camera) override;
  void Close() override;
  BOOL GetName(CSafeString& out) override;
  BOOL SelectChannel(const char* name) override { return FindChannel(name, 1) == 0; }
  int GetBitsPerSample() override { return 12; }
  BOOL IsColour() override { return FALSE; }
  int GetExposureTimeCount() override;
  double GetExposureTime(int index) override;
  void SetExposureTime(double seconds) override;
  BOOL StartSingleGrab(CFrameGrabberJob* job) override;
  BOOL StartNextGrab(CFrameGrabberJob* job) override;
  BOOL CopyFrame(CImageDataStore* store, BOOL continuous) override;
  void AbortGrab() override;
  BOOL PrepareGrab(CImageDataStore* store, BOOL continuous) override;
  BOOL EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) override;
  BOOL HasSimMode() override { return TRUE; }
  void SetSimMode(int mode) override;
  int GetSimMode() override { return m_simMode; }
  void SetSimOffset(int value) override { m_simOffset = value; }
  void SetSimLinearity(int value) override { m_simLinearity = value; }
  void SetSimStep(int value) override { m_simStep = value; }
  // TRUE when the board is idle; FALSE when the job's stop was asked for or
  // the polls ran out (the acquisition is then stopped).
  BOOL WaitForFrameEnd(CFrameGrabberJob* job);
  // The polls WaitForFrameEnd makes at most for an exposure.
  static int FrameEndPolls(double exposureSeconds);
  BOOL HasTwoWindows() const { return m_library.twoFrames; }

 protected:
  ~CPcisdigGrabber() override;
  BOOL BuildCameraTable() override;

 private:
  struct Window {
    BYTE* address = nullptr;
    int width = 0, height = 0, pitch = 0;
    CGrabLineTable table;
  };
  BOOL CameraSetUp();
  BOOL SendBinning();
  BOOL SendExposure();
  BOOL IsAcquiring();
  BOOL StartInto(Window& window, int argument);
  BOOL SimPhases(CFrameGrabberJob* job, Window& window, BOOL single);
  GrabFrame FrameOf(const Window& window) const;
  void ReleaseTables();
  static bool StopAsked(CFrameGrabberJob* job);

  CPcisdigLibrary m_library;
  Window m_windows[2];
  CCioDacDevice m_output;
  CSimPhaseStack m_stack;
  CSafeString m_camera;
  double m_exposure = 0.032;  // seconds
  int m_modeSent = -1;
  BOOL m_toggle = FALSE;
  int m_lastWindow = 0;  // the window grabbed into last
  int m_frames = 0;
  std::atomic<int> m_simMode{0}, m_simStep{0}, m_simOffset{0}, m_simLinearity{0};
};
