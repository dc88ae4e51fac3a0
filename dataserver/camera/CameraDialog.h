#pragma once
// CCameraDialog: the modeless "Camera" dialog of frame-grabber acquisition.
// It owns one driver per board, selects the current driver, camera and
// channel, binds the current camera configuration to its controls and hands
// every change to the driver at once, starts and stops grabs through its
// owner, and shows the frame window on the sensor in a preview where it can
// be dragged. Its choices are kept in the settings section "Camera".
//
// Owner: the session operations' modeless-dialog list (deleted when its
// owner removes it). Threads: the main thread. The grab stops before the
// dialog changes a driver's set-up, closes or releases a driver.
#include <vector>

#include "dataserver/camera/CameraConfiguration.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class CFrameGrabber;
class CRecordingDocument;

// What the camera dialog asks of the session's operations object.
class ICameraDialogOperations {
 public:
  virtual CRecordingDocument* StartCameraSingle(CFrameGrabber* driver) = 0;
  virtual CRecordingDocument* StartCameraContinuous(CFrameGrabber* driver) = 0;
  virtual int StopCameraJob() = 0;
  virtual int NewCameraDocument() = 0;
  virtual BOOL RemoveDialog(CDialog* dialog) = 0;

 protected:
  ~ICameraDialogOperations() = default;
};

class CCameraDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CCameraDialog)
 public:
  static constexpr UINT kTemplate = 3039;
  enum Control {
    kExposureEdit = 1792, kExposureSlider = 1793, kExposureSpin = 1794,
    kGainEdit = 2071, kGainSlider = 2072, kGainSpin = 2073,
    kBrightnessEdit = 1450, kBrightnessSlider = 1459, kBrightnessSpin = 1460,
    kContrastEdit = 1538, kContrastSlider = 1548, kContrastSpin = 1549,
    kHueEdit = 2029, kHueSlider = 2030, kHueSpin = 2031,
    kSaturationEdit = 2630, kSaturationSlider = 2631, kSaturationSpin = 2632,
    kRedBrightnessEdit = 1455, kRedContrastEdit = 1544, kGreenBrightnessEdit = 1451, kGreenContrastEdit = 1539,
    kBlueBrightnessEdit = 1446, kBlueContrastEdit = 1534,
    kMinLevelEdit = 2276, kMinLevelSlider = 2277, kMinLevelSpin = 2278,
    kMaxLevelEdit = 2214, kMaxLevelSlider = 2215, kMaxLevelSpin = 2216,
    kWidthEdit = 2720, kWidthSpin = 2721, kHeightEdit = 2723, kHeightSpin = 2724,
    kOffsetXEdit = 2326, kOffsetXSlider = 2327, kOffsetXSpin = 2328,
    kOffsetYEdit = 2330, kOffsetYSlider = 2331, kOffsetYSpin = 2332,
    kBinningEdit = 1439, kBinningSlider = 1440, kBinningSpin = 1441,
    kSimStepEdit = 2706, kSimStepSlider = 2707, kSimStepSpin = 2708,
    kSimOffsetEdit = 2702, kSimOffsetSlider = 2703, kSimOffsetSpin = 2704,
    kSimLinearityEdit = 2698, kSimLinearitySlider = 2699, kSimLinearitySpin = 2700,
    kAutoGain = 1392, kNormal = 2281, kSim = 2282, kSimIntensity = 2283, kModeLabel = 2285,
    kSetup = 1464, kConfig = 1463, kSize1 = 1774, kSize2 = 1776, kSize4 = 1777, kSensor1 = 3006, kSensor2 = 3007,
    kSensor4 = 3008, kClose = 8, kNew = 2295, kSingle = 2005, kStop = 2006, kContinuous = 2003,
    kDark = 1791, kWhite = 1797, kPreview = 2324, kGroup = 2010,
  };

  CCameraDialog();
  ~CCameraDialog() override;

  BOOL ShowModeless(ICameraDialogOperations* owner);
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Drivers, for the setup dialog.
  int GetDriverCount() const { return static_cast<int>(m_drivers.size()); }
  BOOL GetDriverName(CSafeString& out, int index);
  CFrameGrabber* FindDriver(const char* name);
  BOOL GetCameraName(CSafeString& out, const char* grabberName, int index);
  BOOL GetChannelName(CSafeString& out, const char* grabberName, const char* cameraName, int index);

  BOOL SelectDriver();
  BOOL UpdateFromDriver(CFrameGrabber* driver);
  BOOL LayoutControls(CFrameGrabber* driver);
  BOOL ApplyToDriver(CFrameGrabber* driver);

  CFrameGrabber* GetCurrentDriver() const { return m_driver; }
  CCameraConfiguration& Configuration() { return m_configuration; }
  CSafeString m_cameraName, m_grabberName, m_channelName;
  // The frame window's rectangle in the preview area (client pixels).
  RECT PreviewWindowRect();

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  BOOL CreateDrivers();
  void ReadSettings();
  void WriteSettings();
  BOOL BindControls();
  void AfterNewSelection();
  void SetFrameSize(int width, int height);
  void OnWidthOrHeight(bool width);
  void PaintPreview();
  void SetModeButtons();
  int ExposurePosition(double seconds);

  CCameraConfiguration m_configuration;
  ICameraDialogOperations* m_owner = nullptr;
  CFrameGrabber* m_driver = nullptr;
  std::vector<CFrameGrabber*> m_drivers;  // owned: one reference each
  int m_anchorX = 0, m_anchorY = 0;
  int m_simStep = 4000, m_simOffset = 0, m_simLinearity = 0;
  std::vector<RECT> m_rowRects;  // the rows' places in the template
};
