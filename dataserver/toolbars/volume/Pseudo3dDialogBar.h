#pragma once
// CPseudo3dDialogBar ("Pseudo 3D"): how the pseudo-3D display draws the
// intensity of one channel as a surface (profile lines, horizontal grid or
// filled), the source channel, the distance of the profile or grid lines
// (1 to 20) and the palette of the filled surface. The values are plain
// members that the pseudo-3D view sets, and reads back when the bar posts
// a command; nothing is stored in the profile.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// channel names come through the image data pipe.
#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/volume/PaletteRamps.h"
#include "dataserver/toolbars/volume/ToolbarZoomWindow.h"
#include "platform/afx/ComboBox.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCmdPseudo3dProfile = 1305, kCmdPseudo3dGrid = 1304, kCmdPseudo3dFilled = 1303,
  kPseudo3dChannelComboId = 2555, kPseudo3dDistanceSliderId = 1749, kPseudo3dDistanceEditId = 1748,
  kPseudo3dPanelId = 2897,
};

class CPseudo3dDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CPseudo3dDialogBar)
 public:
  CPseudo3dDialogBar() = default;
  ~CPseudo3dDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Refills the channel list with the recording's channel names; 0 when the
  // names cannot be had, the list does not exist, or the selected channel is
  // not below n (then nothing is selected).
  int SetChannelCount(int n);
  void SetDisplayMode(int commandId) { m_mode.PressButton(commandId, TRUE); }
  int GetDisplayMode() const { return m_mode.GetGroupDownId(kCmdPseudo3dProfile); }
  void SetLineDistance(int distance);
  int GetLineDistance() const { return m_lineDistance; }
  void SetPalette(int commandId) { m_palette.PressButton(commandId, TRUE); }
  int GetPalette() const { return m_palette.GetGroupDownId(kCmdPaletteMono); }
  int GetChannelSelection() const { return m_selectedChannel; }

  CKqvToolbarControl m_mode, m_palette;
  CComboBox m_channels;
  CSliderCtrl m_slider;
  CNumericEdit m_edit;
  CToolbarZoomWindow m_panel;
  RECT m_titleRect{}, m_modeRect{}, m_channelLabelRect{}, m_comboRect{}, m_paletteLabelRect{}, m_paletteRect{};
  RECT m_gridLabelRect{}, m_profileLabelRect{}, m_sliderRect{}, m_editRect{}, m_panelRect{};
  int m_selectedChannel = 0;
  int m_lineDistance = 1;
  int m_channelCount = 1;

 protected:
  void OnMode(UINT id);
  void OnPaletteButton(UINT) {}
  void OnChannelChange();
  DECLARE_MESSAGE_MAP()

 private:
  SIZE m_modeSize{}, m_paletteSize{}, m_comboSize{}, m_sliderSize{100, 27}, m_editSize{}, m_panelSize{};
  SIZE m_titleSize{}, m_channelSize{}, m_paletteLabelSize{}, m_gridSize{}, m_profileSize{};
};
