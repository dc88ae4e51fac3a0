#pragma once
// CPhotometricsDialog: the modeless "Camera" dialog: exposure time, image
// size, binning, output levels and TV adaptor magnification of the camera,
// the dark and light reference toggles, named configurations kept as ".ziz"
// files, and the Grab, Grab New and Focus acquisitions, which its owner runs.
//
// Owner: the session operations' dialog list. Threads: the main thread.
#include <vector>

#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/calc/ImageOperationDialog.h"

inline constexpr UINT kPhotometricsTemplate = 3123;

// What the dialog asks of its owner.
class ICameraDialogOwner {
 public:
  virtual void GrabCameraImage(const DezirevSettings& settings, BOOL focus) = 0;
  virtual void GrabCameraImageNew(const DezirevSettings& settings, BOOL focus) = 0;
  virtual void ExposeLight(const DezirevSettings& settings) = 0;
  // Takes a closing dialog off the owner's list, destroys and deletes it.
  virtual BOOL RemoveDialog(CDialog* dialog) = 0;

 protected:
  ~ICameraDialogOwner() = default;
};

class CPhotometricsDialog : public CImageOperationDialog {
  DECLARE_DYNAMIC(CPhotometricsDialog)
 public:
  static constexpr int kExposureEdit = 1788, kExposureSlider = 1789, kExposureSpin = 1790;
  static constexpr int kSizeXEdit = 2714, kSizeXSlider = 2715, kSizeXSpin = 2716;
  static constexpr int kSizeYEdit = 2717, kSizeYSlider = 2718, kSizeYSpin = 2719;
  static constexpr int kBinningEdit = 1437, kBinningSlider = 1436, kBinningSpin = 1438;
  static constexpr int kMinimumEdit = 2167, kMinimumSlider = 2168, kMinimumSpin = 2169;
  static constexpr int kMaximumEdit = 2164, kMaximumSlider = 2165, kMaximumSpin = 2166;
  static constexpr int kAdaptorEdit = 1331, kConfigurations = 1517;
  static constexpr int kStore = 1520, kApply = 1519, kDelete = 1518, kClose = 8;
  static constexpr int kGrab = 2002, kGrabNew = 2004, kFocus = 1853, kDark = 1796, kLight = 1797;
  static constexpr int kExposureSteps = 22;

  CPhotometricsDialog();

  // Shows the open window, or creates it modeless.
  BOOL Show(ICameraDialogOwner* owner);
  BOOL ReloadConfigurations();
  // The slider position of a time and the time of a position.
  static int ExposurePosition(int time);
  static int ExposureTime(int position);

  DezirevSettings& Settings() { return m_settings; }
  const std::vector<DezirevSettings>& Configurations() const { return m_configurations; }

  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnBoundValueChanged(int editId) override;
  void RefreshAll();
  // Closes the window; its owner deletes this object, which nothing may touch afterwards.
  void Close();
  void OnStore();
  void OnApply();
  void OnDelete();
  BOOL TypedName(CSafeString& name);
  DezirevSettings* FindConfiguration(const char* name);

  ICameraDialogOwner* m_owner = nullptr;
  // Declared first, destroyed last: the dialog's adaptor value is the one
  // left in the profile.
  DezirevSettings m_settings;
  std::vector<DezirevSettings> m_configurations;
};
