#pragma once
// CFrameGrabberCommon: what the three drivers share: the frame window on the
// sensor (pixels of the full camera frame) with its clamping rules, binning,
// the picture values that default to 0.5 and do nothing, the levels, one
// exposure time of 0.04 s, the 1 um pixel, and the driver's own lock.
//
// Frame window: W x H sensor, w x h window, ox, oy its displacement from the
// centred position; the grabbed image is w / bx by h / by samples.
#include <mutex>

#include "dataserver/camera/FrameGrabber.h"
#include "dataserver/camera/MultiDimStringArray.h"

class CFrameGrabberCommon : public CFrameGrabber {
 public:
  int GetSensorWidth() override { return m_sensorWidth; }
  int GetSensorHeight() override { return m_sensorHeight; }
  int GetCameraCount() override { return m_cameraCount; }
  // Row 1 of the name table.
  BOOL GetCameraName(int index, CSafeString& out) override;
  // "Channel %ld" with index + 1, below the driver's channel count.
  BOOL GetChannelName(int index, const char* camera, CSafeString& out) override;
  BOOL SelectCamera(const char* name) override;
  int GetExposureTimeCount() override { return 1; }
  double GetExposureTime(int) override { return 0.04; }
  void SetExposureTime(double) override {}
  int GetMinOffsetX() override { return -((m_sensorWidth - m_frameWidth) / 2); }
  int GetMaxOffsetX() override { return (m_sensorWidth - m_frameWidth) - (m_sensorWidth - m_frameWidth) / 2; }
  int GetMinOffsetY() override { return -((m_sensorHeight - m_frameHeight) / 2); }
  int GetMaxOffsetY() override { return (m_sensorHeight - m_frameHeight) - (m_sensorHeight - m_frameHeight) / 2; }
  int GetOffsetX() override { return m_offsetX; }
  void SetOffsetX(int value) override;
  int GetOffsetY() override { return m_offsetY; }
  void SetOffsetY(int value) override;
  int GetFrameWidth() override { return m_frameWidth; }
  void SetFrameWidth(int value) override;
  int GetFrameHeight() override { return m_frameHeight; }
  void SetFrameHeight(int value) override;
  int GetBinningX() override { return m_binningX; }
  int SetBinningX(int value) override;
  int GetBinningY() override { return m_binningY; }
  int SetBinningY(int value) override;
  int GetMinLevel() override { return 0; }
  void SetMinLevel(int) override {}
  int GetMaxLevel() override { return 255; }
  void SetMaxLevel(int) override {}
  double GetRedContrast() override { return 0.5; }
  void SetRedContrast(double) override {}
  double GetRedBrightness() override { return 0.5; }
  void SetRedBrightness(double) override {}
  double GetGreenContrast() override { return 0.5; }
  void SetGreenContrast(double) override {}
  double GetGreenBrightness() override { return 0.5; }
  void SetGreenBrightness(double) override {}
  double GetBlueContrast() override { return 0.5; }
  void SetBlueContrast(double) override {}
  double GetBlueBrightness() override { return 0.5; }
  void SetBlueBrightness(double) override {}
  double GetHue() override { return 0.5; }
  void SetHue(double) override {}
  double GetSaturation() override { return 0.5; }
  void SetSaturation(double) override {}
  double GetContrast() override { return m_contrast; }
  void SetContrast(double value) override { m_contrast = ClampUnit(value); }
  double GetBrightness() override { return m_brightness; }
  void SetBrightness(double value) override { m_brightness = ClampUnit(value); }
  double GetGain() override { return 0.5; }
  void SetGain(double) override {}
  BOOL GetAutoGain() override { return FALSE; }
  void SetAutoGain(BOOL) override {}
  void AbortGrab() override {}
  double GetPixelWidth() override { return 1e-6; }
  double GetPixelHeight() override { return 1e-6; }
  BOOL HasBrightnessContrast() override { return TRUE; }
  BOOL HasColourBalance() override { return FALSE; }
  BOOL HasHueSaturation() override { return FALSE; }
  BOOL HasLevels() override { return FALSE; }
  BOOL HasBinning() override { return TRUE; }
  BOOL HasGain() override { return FALSE; }
  BOOL HasAutoGain() override { return FALSE; }
  BOOL HasSimMode() override { return FALSE; }
  void SetSimMode(int) override {}
  int GetSimMode() override { return 0; }
  void SetSimOffset(int) override {}
  void SetSimLinearity(int) override {}
  void SetSimStep(int) override {}

  static double ClampUnit(double value);
  // A level into 0..255: anything above 255 as an unsigned number is 255.
  static int ClampLevel(int value);

 protected:
  // cameras: the driver's camera count; channels: its input channel count.
  CFrameGrabberCommon(int cameras, int channels) : m_cameraCount(cameras), m_channelCount(channels) {}
  // Fills the name table: pairs of vendor name and shown name, one per camera.
  virtual BOOL BuildCameraTable() = 0;
  BOOL EnsureCameraTable();
  // The channel index (from 0) whose "Channel %ld" text is name; -1.
  int FindChannel(const char* name, int count) const;
  // The window cut down to the sensor and the offsets clamped again.
  void FitWindowToSensor();
  // The window's first column and line on the sensor.
  int WindowLeft() const { return m_offsetX + (m_sensorWidth - m_frameWidth) / 2; }
  int WindowTop() const { return m_offsetY + (m_sensorHeight - m_frameHeight) / 2; }
  // Called after the window changed (the Meteor-II sends it at once).
  virtual void OnWindowChanged() {}

  CMultiDimStringArray m_cameraNames;
  CSafeString m_format;  // row-0 name of the current camera
  const int m_cameraCount;
  const int m_channelCount;
  int m_sensorWidth = 0, m_sensorHeight = 0;
  int m_frameWidth = 2048, m_frameHeight = 2048;
  int m_offsetX = 0, m_offsetY = 0;
  int m_binningX = 1, m_binningY = 1;
  double m_contrast = 0.5, m_brightness = 0.5;
  // Serialises the driver's library and serial calls, one call at a time.
  std::recursive_mutex m_lock;
};
