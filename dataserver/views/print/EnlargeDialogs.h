#pragma once
// The font and line-width enlargement dialogs: one factor from 0.2 to 5.0
// in an edit field and on a logarithmic trackbar (position p stands for
// 5^(p / 10) / 10, so 1.0 is near the middle of positions 4 to 24).
//
// Owner: their caller, for one modal run; window thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

class CEnlargeDialog : public CExtendedDialog {
 public:
  double value = 1.0;

  BOOL OnInitDialog() override;
  // The trackbar's conversion: units (10 per unit of value) to positions and back.
  static double UnitsToPosition(double units);
  static double PositionToUnits(double position);

 protected:
  CEnlargeDialog(UINT templateId, int editId, int sliderId, CWnd* parent);

 private:
  int m_editId, m_sliderId;
};

class CFontEnlargeDialog : public CEnlargeDialog {
 public:
  static constexpr UINT kTemplate = 3059;
  static constexpr int kEdit = 1855, kSlider = 1856;
  explicit CFontEnlargeDialog(CWnd* parent = nullptr);
};

class CLineEnlargeDialog : public CEnlargeDialog {
 public:
  static constexpr UINT kTemplate = 3070;
  static constexpr int kEdit = 2179, kSlider = 2180;
  explicit CLineEnlargeDialog(CWnd* parent = nullptr);
};
