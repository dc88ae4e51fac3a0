#pragma once
// CLoadReductionDialog: "Load with reduction in size" before a recording is
// opened from an image database: every how many pixels, planes and time
// stacks are kept (1, 2, 4, 8 or 16 on the sliders and spins, any value
// from 1 to 16 typed) and whether 12-bit data are read as 8-bit data.
//
// Owner: the caller, for one modal run. The caller reads and writes the
// "LoadReduction" settings around it. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/session/RecordingFileOptions.h"

class CLoadReductionDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3053;
  static constexpr int kPixelEdit = 2186, kPixelSlider = 2187, kPixelSpin = 2188;
  static constexpr int kPlaneEdit = 2190, kPlaneSlider = 2191, kPlaneSpin = 2192;
  static constexpr int kStackEdit = 2182, kStackSlider = 2183, kStackSpin = 2184;
  static constexpr int kForce8BitCheck = 1857;

  explicit CLoadReductionDialog(CWnd* parent);

  CRecordingFileOptions& Options() { return m_options; }
  // The factor a slider or spin position stands for, and back: powers of two.
  static int FactorOfPosition(double position);
  static int PositionOfFactor(double factor);

  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 private:
  CRecordingFileOptions m_options;
};
