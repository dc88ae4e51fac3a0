#pragma once
// CTestFrameGrabber: a frame-grabber double with a board of known picture:
// sample (x, y) of frame k is TestFrameGrabber::Picture(x, y, k) on the full
// sensor, cut to the frame window and binned by taking the window's sample
// at each bin's first pixel. It counts its grab calls and fails on request;
// a stalled start blocks until Unstall, ignoring the job's stop.
//
// Owner: reference counted like every driver. Threads: any.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "dataserver/camera/FrameGrabberCommon.h"

class CTestFrameGrabber : public CFrameGrabberCommon {
 public:
  CTestFrameGrabber(int width, int height, BOOL colour, int bits);
  static int Picture(int x, int y, int frame, int band, int bits);

  BOOL Open(const char* camera) override;
  void Close() override {}
  BOOL GetName(CSafeString& out) override { return out.Assign("Test Grabber") ? TRUE : FALSE; }
  BOOL SelectChannel(const char* name) override { return FindChannel(name, 1) == 0; }
  int GetBitsPerSample() override { return m_bits; }
  BOOL IsColour() override { return m_colour; }
  BOOL StartSingleGrab(CFrameGrabberJob* job) override;
  BOOL StartNextGrab(CFrameGrabberJob* job) override;
  BOOL CopyFrame(CImageDataStore* store, BOOL continuous) override;
  void AbortGrab() override { ++aborts; }
  BOOL PrepareGrab(CImageDataStore* store, BOOL continuous) override;
  BOOL EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) override;

  void Unstall();

  std::atomic<int> prepares{0}, starts{0}, copies{0}, aborts{0}, ends{0};
  std::atomic<int> copiedFrame{-1};  // the frame number the last copy held
  std::atomic<bool> failPrepare{false}, failStart{false}, stallStart{false};
  // A stalled start has begun.
  std::atomic<bool> stalled{false};

 protected:
  ~CTestFrameGrabber() override = default;
  BOOL BuildCameraTable() override;

 private:
  BOOL Start();
  BOOL m_colour;
  int m_bits;
  int m_acquired = -1;  // frame number of the completed acquisition
  int m_pending = -1;   // frame number of the running one
  std::mutex m_stallLock;
  std::condition_variable m_unstalled;
  bool m_released = false;
};
