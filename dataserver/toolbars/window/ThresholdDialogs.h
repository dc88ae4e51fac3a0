#pragma once
// The threshold and filter tool windows of an image window: the two-channel
// intensity thresholds of the colocalisation analysis (template 3140,
// profile "Scatter"), the intensity range (3136) and the height range in 256
// levels (3137) of the topography views, and the topography views' frequency
// filter (3134, profile "Topography"). Each binds its values to edit, slider
// and spin, writes them to the profile where it has keys and tells its owner
// with a posted WM_COMMAND; the owner reads the values back.
//
// Owned by the image window's bar set; UI thread only.
#include <string>

#include "dataserver/dialogs/ImageToolDialog.h"

// A tool window from a dialog script of its own.
class CScriptedToolDialog : public CImageToolDialog {
 public:
  // FALSE when the window exists or no owner is given.
  BOOL Create(CWnd* owner);

 protected:
  CScriptedToolDialog(UINT templateId, std::string (*script)()) : m_template(templateId), m_script(script) {}
  // Reports "Unable to initialize the dialog box." and destroys the window.
  BOOL InitFailed();
  // "&Close" clears attachment 1, which hides the window.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_template;
  std::string (*m_script)();
};

class CScatterThresholdDialog : public CScriptedToolDialog {
 public:
  static constexpr UINT kNotifyCommand = 4272;
  CScatterThresholdDialog();

  // Channel 0 or 1; with bIntensity the value is an intensity of the range.
  void SetLowerThreshold(int channel, BOOL bIntensity, double value);
  // Channel 0 or 1, range at least 2.
  void SetRange(int channel, int range);
  void SetChannelName(int channel, const char* name);
  void NotifyOwner();
  // Intensity from a fraction of the channel's range, and back.
  double Intensity(int channel, double fraction) const { return (m_range[channel] - 1) * fraction + 1; }

  double m_lower[2], m_upper[2];           // fractions 0..1
  double m_lowerValue[2], m_upperValue[2];  // intensities
  int m_range[2] = {4096, 4096};
  std::string m_name[2];

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;

 private:
  void Recompute();
};

class CTopographyThresholdDialog : public CScriptedToolDialog {
 public:
  static constexpr UINT kNotifyCommand = 2979;
  CTopographyThresholdDialog();

  void SetRange(int range);
  void SetLowerThreshold(double fraction);
  void SetUpperThreshold(double fraction);
  void NotifyOwner();

  double m_lower, m_upper;            // fractions
  double m_lowerValue = 1, m_upperValue = 1;  // intensities
  int m_range = 4096;

 protected:
  BOOL OnInitDialog() override;
  void OnBoundValueChanged(int editId) override;

 private:
  void Recompute();
};

class CZThresholdDialog : public CScriptedToolDialog {
 public:
  static constexpr UINT kNotifyCommand = 2980;
  CZThresholdDialog();

  void SetHeightRange(double metres);
  void SetLowerLevel(int level);
  void SetUpperLevel(int level);
  void NotifyOwner();

  int m_lower = 0, m_upper = 255;
  double m_heightRange = 0.0001;  // metres

 protected:
  BOOL OnInitDialog() override;
  void OnBoundValueChanged(int editId) override;
};

class CFftFilterDialog : public CScriptedToolDialog {
 public:
  static constexpr UINT kNotifyCommand = 2940;
  CFftFilterDialog();

  void SetMaximumCutoff(double metres);
  void SetCutoff(double metres);
  void SetDegree(int degree);
  void SetHighpass(int flag);
  void SetButterworth(int flag);
  void NotifyOwner();
  // The combo entry of the type: 2 x Butterworth + high-pass.
  int GetTypeIndex() const { return 2 * m_butterworth + m_highpass; }
  void SelectType(int index);
  // The logarithmic slider of the cut-off in the shown unit (micrometres).
  static double CutoffAt(double position);
  static double CutoffPosition(double shown);

  int m_degree;
  double m_cutoff;                  // metres
  double m_maximumCutoff = 0.001;   // metres
  int m_highpass, m_butterworth;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  void OnHScroll(UINT code, UINT position, CWnd* control) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceCutoffSlider();
};
