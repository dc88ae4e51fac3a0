#pragma once
// CChannelsDialogBar ("Channels"): chooses the colours of the recording's
// channels with the channel colour selector, or, for a spectral recording,
// which spectral channels are displayed with one check box per channel
// (checked: white, unchecked: black). Both post command 1471 to the frame.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// bar owns its check boxes.
#include <memory>
#include <vector>

#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "platform/afx/Button.h"

class CImageDataStore;

class CChannelsDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CChannelsDialogBar)
 public:
  CChannelsDialogBar() = default;
  ~CChannelsDialogBar() override;

  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  // Rebuilds the check boxes from the recording and sets the selector's count.
  BOOL SetChannelCount(int count);
  // The channel's colour (white for a spectral recording) times the factor (0 to 1).
  COLORREF GetChannelDisplayColor(double factor, int channel);
  int GetCheckBoxCount() const { return static_cast<int>(m_checks.size()); }
  CButton* GetCheckBox(int i) const { return m_checks[i].get(); }

  CChannelColorSelectCtrl m_selector;
  CBarTitle m_title{"Channels"};
  RECT m_selectorRect{}, m_checkRect{}, m_checkColumn{};

 private:
  BOOL RebuildCheckBoxes();
  CImageDataStore* Store();
  bool IsSpectral();

  std::vector<std::unique_ptr<CButton>> m_checks;
};
