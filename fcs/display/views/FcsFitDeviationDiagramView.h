#pragma once
// CFcsFitDeviationDiagramView: the pane below the fit pane. It plots, over
// the design range, the measured correlation curve of the current entry
// less the model of its design fit, in green. The y axis spans at least the
// scaling ratio times the value range of the correlation curve, so that
// small deviations are not blown up; the ratio ("FcsDiagramFlags",
// "ScalingRatio", 0.01 to 1.0) is chosen in CFitDeviationScalinRatioDialog,
// opened from the pane's own context menu (1478 through the parent).
// Every rebuild starts unzoomed; no legend strip.
//
// Owner: the fit view (framework-deleted window). Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"

// The scaling ratio in percent (template 4122, edit 2178).
class CFitDeviationScalinRatioDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 4122;
  static constexpr int kRatioEdit = 2178;
  CFitDeviationScalinRatioDialog();
  BOOL OnInitDialog() override;
  void OnOK() override;
  double m_ratio = 1.0;
};

class CFcsFitDeviationDiagramView : public CFcsCorrelationDiagramView {
  DECLARE_DYNCREATE(CFcsFitDeviationDiagramView)
 public:
  enum : UINT { kCmdScaling = 1478, kCmdDesignFitRecomputed = 1455 };
  static constexpr const char* kScalingRatioKey = "ScalingRatio";

  CFcsFitDeviationDiagramView();
  BOOL RebuildDiagram(BOOL silent) override;
  BOOL HasLegend() override { return FALSE; }
  // The correlation view's axis titled "G ( t ) - Fit deviation".
  CDiagramAxis* CreateYAxis(double minimum, double maximum) override;

  double GetScalingRatio() const { return m_ratio; }
  // The dialog with the pane's ratio; on OK the ratio is kept, stored and
  // the pane rebuilt (reported when that fails).
  void RunScalingDialog();
  // Reset zoom, scaling, copy and export; only with a diagram.
  void ShowDeviationMenu(POINT client);
  void OnDeviationMenuCommand(UINT id);

  // The fit view routes its commands to its panes: scaling posted from the
  // menu comes back this way.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  double m_ratio = 0.1;
};
