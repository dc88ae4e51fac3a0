#pragma once
// CDisplayDialogBar ("Display"): one radio button per display mode and the
// "Info" check button after a separator. A click posts the mode's command
// to the image window's frame; the views show, enable and press the
// buttons as the recording and the display mode change.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

// Command ids of the display modes, in the bar's order.
enum : int {
  kCmdModeXy = 1747, kCmdModeXt = 1746, kCmdModeTx = 1745, kCmdModeSplitXy = 1741, kCmdModeSplitXt = 1743,
  kCmdModeSplitTx = 1742, kCmdModeLambdaCoded = 1727, kCmdModeLambdaMax = 1728, kCmdModeLambdaMean = 1729,
  kCmdModeOrtho = 1734, kCmdModeCut = 1722, kCmdModeGallery = 1723, kCmdModePointScan = 1735,
  kCmdModeLineScan = 1730, kCmdModeLineSelect = 1731, kCmdModeIntensityProfile = 1726, kCmdModeHistogram = 1724,
  kCmdModeProfile = 1737, kCmdModeMeanOfRoi = 1733, kCmdModeMeanOfLine = 1732, kCmdModeScanMeanOfRoi = 1740,
  kCmdModePseudo3d = 1738, kCmdModeRender3d = 1739, kCmdModeTopography = 1744, kCmdModePrintPreview = 1736,
  kCmdShowInfoBar = 1725,
};

#define YREL_DISPLAY_BAR_BUTTON(Key, id)                                          \
  BOOL Enable##Key(BOOL on) { return m_toolbar.EnableButton(id, on); }           \
  BOOL Show##Key(BOOL show) { return m_toolbar.ShowButton(id, show, FALSE); }

class CDisplayDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CDisplayDialogBar)
 public:
  CDisplayDialogBar() = default;
  ~CDisplayDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  YREL_DISPLAY_BAR_BUTTON(Xy, kCmdModeXy)
  YREL_DISPLAY_BAR_BUTTON(Xt, kCmdModeXt)
  YREL_DISPLAY_BAR_BUTTON(Tx, kCmdModeTx)
  YREL_DISPLAY_BAR_BUTTON(SplitXy, kCmdModeSplitXy)
  YREL_DISPLAY_BAR_BUTTON(SplitXt, kCmdModeSplitXt)
  YREL_DISPLAY_BAR_BUTTON(SplitTx, kCmdModeSplitTx)
  YREL_DISPLAY_BAR_BUTTON(LambdaCoded, kCmdModeLambdaCoded)
  YREL_DISPLAY_BAR_BUTTON(LambdaMax, kCmdModeLambdaMax)
  YREL_DISPLAY_BAR_BUTTON(LambdaMean, kCmdModeLambdaMean)
  YREL_DISPLAY_BAR_BUTTON(Ortho, kCmdModeOrtho)
  YREL_DISPLAY_BAR_BUTTON(Cut, kCmdModeCut)
  YREL_DISPLAY_BAR_BUTTON(Gallery, kCmdModeGallery)
  YREL_DISPLAY_BAR_BUTTON(PointScan, kCmdModePointScan)
  YREL_DISPLAY_BAR_BUTTON(LineScan, kCmdModeLineScan)
  YREL_DISPLAY_BAR_BUTTON(LineSelect, kCmdModeLineSelect)
  YREL_DISPLAY_BAR_BUTTON(IntensityProfile, kCmdModeIntensityProfile)
  YREL_DISPLAY_BAR_BUTTON(Histogram, kCmdModeHistogram)
  YREL_DISPLAY_BAR_BUTTON(Profile, kCmdModeProfile)
  YREL_DISPLAY_BAR_BUTTON(MeanOfRoi, kCmdModeMeanOfRoi)
  YREL_DISPLAY_BAR_BUTTON(MeanOfLine, kCmdModeMeanOfLine)
  YREL_DISPLAY_BAR_BUTTON(ScanMeanOfRoi, kCmdModeScanMeanOfRoi)
  YREL_DISPLAY_BAR_BUTTON(Pseudo3d, kCmdModePseudo3d)
  YREL_DISPLAY_BAR_BUTTON(Render3d, kCmdModeRender3d)
  YREL_DISPLAY_BAR_BUTTON(Topography, kCmdModeTopography)
  YREL_DISPLAY_BAR_BUTTON(PrintPreview, kCmdModePrintPreview)
  YREL_DISPLAY_BAR_BUTTON(Info, kCmdShowInfoBar)

  // TRUE: the first six captions name x-z sections ("XZ", "z-t" ...).
  BOOL SetZSectionCaptions(BOOL xz);
  BOOL SetInfoDown(BOOL down) { return m_toolbar.PressButton(kCmdShowInfoBar, down); }
  BOOL IsInfoDown() const { return m_toolbar.IsButtonDown(kCmdShowInfoBar); }

  CKqvToolbarControl m_toolbar;
  CBarTitle m_title{"Display"};
  RECT m_toolbarRect{};
  SIZE m_toolbarSize{};
};

#undef YREL_DISPLAY_BAR_BUTTON
