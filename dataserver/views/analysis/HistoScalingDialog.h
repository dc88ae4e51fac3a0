#pragma once
// CHistoScalingDialog ("Scaling", template 3067): how the histogram
// diagrams scale their frequency axis - 1376 "Auto" (mode 0), 2213
// "Maximum for all channels" (1), 1850 "Fixed" (2) with the maximum in edit
// 1851 and spin 1852 (1 to 1,000,000), shown and enabled in mode 2 only.
//
// Owner: its caller, for one modal run; window thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

class CHistoScalingDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3067;
  static constexpr int kAuto = 1376, kShared = 2213, kFixed = 1850, kMaximumEdit = 1851, kMaximumSpin = 1852;

  explicit CHistoScalingDialog(CWnd* parent = nullptr);

  int mode = 0;
  double maximum = 1000.0;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowMaximum();
};
