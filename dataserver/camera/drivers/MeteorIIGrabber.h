#pragma once
// CMeteorIIGrabber: the driver of the Matrox Meteor-II video frame grabber
// through its imaging library. Video formats are its cameras, the board's
// inputs its channels; frames are 8 bits per band, grey or colour as the
// digitizer answers. A live grab alternates two buffers and shows the last
// completed one in the store through line tables, without copying.
//
// Owner: the camera dialog (reference counted). Threads: the dialog's
// calls on the main thread, the grab operations on the job's thread; every
// library call under the driver's lock.
#include "dataserver/camera/FrameGrabberCommon.h"
#include "dataserver/camera/drivers/MilGrabBuffer.h"
#include "dataserver/camera/drivers/MilLibrary.h"

class CMeteorIIGrabber : public CFrameGrabberCommon {
 public:
  CMeteorIIGrabber();

  BOOL Open(const char* camera) override;
  void Close() override;
  BOOL GetName(CSafeString& out) override;
  BOOL SelectChannel(const char* name) override;
  int GetBitsPerSample() override { return 8; }
  BOOL IsColour() override { return m_colourAnswer; }
  int GetMinLevel() override { return m_minLevel; }
  void SetMinLevel(int value) override { m_minLevel = ClampLevel(value); }
  int GetMaxLevel() override { return m_maxLevel; }
  void SetMaxLevel(int value) override { m_maxLevel = ClampLevel(value); }
  double GetHue() override { return m_hue; }
  void SetHue(double value) override;
  double GetSaturation() override { return m_saturation; }
  void SetSaturation(double value) override;
  void SetContrast(double value) override;
  void SetBrightness(double value) override;
  double GetGain() override { return m_gain; }
  void SetGain(double value) override;
  BOOL GetAutoGain() override { return m_autoGain; }
  void SetAutoGain(BOOL on) override;
  BOOL HasHueSaturation() override { return m_colourAnswer; }
  BOOL HasGain() override { return TRUE; }
  BOOL HasAutoGain() override { return TRUE; }
  BOOL StartSingleGrab(CFrameGrabberJob* job) override;
  BOOL StartNextGrab(CFrameGrabberJob* job) override;
  BOOL CopyFrame(CImageDataStore* store, BOOL continuous) override;
  BOOL PrepareGrab(CImageDataStore* store, BOOL continuous) override;
  BOOL EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) override;

  // The MIL reference level of a picture value: 1 for 0, 254 for 1.
  static long ReferenceLevel(double value);
  // The channel word of input `index` (0..3).
  static long ChannelWord(int index);

 protected:
  ~CMeteorIIGrabber() override;
  BOOL BuildCameraTable() override;
  void OnWindowChanged() override;

 private:
  BOOL SetUp();
  void SendWindow();
  void SendPicture();
  void SendGain();
  void FreeBuffers();

  CMilLibrary m_library;
  CMilGrabBuffer m_buffers[2];  // A, B
  CSafeString m_appliedFormat;
  MilId m_digitizer = 0;
  int m_channel = 0, m_appliedChannel = -1;
  int m_minLevel = 0, m_maxLevel = 255;
  double m_hue = 0.5, m_saturation = 0.5, m_gain = 0.5;
  BOOL m_autoGain = FALSE;
  BOOL m_colourAnswer = FALSE;
  BOOL m_zeroCopy = FALSE;
  BOOL m_currentB = FALSE;
  int m_frames = 0;
};
