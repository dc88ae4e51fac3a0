/*
 * Edits deconvolution parameters in a modal dialog on a private copy, so that Cancel or a failed
 * setup changes nothing for the caller. Run copies the set in, and OnInitDialog binds the controls
 * through m_pages, which works on the same copy. Edits go into that copy at once, and Run writes
 * it back only after IDOK.
 */
#include "dataserver/operations/DeconvolutionChannelDialog.h"

#include <algorithm>

#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CDeconvolutionChannelDialog, CExtendedDialog)

namespace {

const char kMain[] = R"(3077 DIALOGEX 0, 0, 250, 190
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "2D Deconvolution"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "", 3440, "SysTabControl32", WS_TABSTOP, 7, 7, 236, 155
    DEFPUSHBUTTON "&Ok", 1, 130, 170, 50, 14
    PUSHBUTTON "&Cancel", 2, 193, 170, 50, 14
END
)";

// Runs as an argument of the base constructor, so the page and main templates are registered
// before the base class receives the id.
UINT MainTemplate() {
  CDeconvolutionPages::RegisterTemplates();
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kMain);
  (void)added;
  return CDeconvolutionChannelDialog::kTemplate;
}

}  // namespace

CDeconvolutionChannelDialog::CDeconvolutionChannelDialog(CWnd* parent) : CExtendedDialog(MainTemplate(), parent) {
  // Nearest neighbour needs a stack: never offered for the views' planes.
  m_pages.m_noNearestNeighbour = TRUE;
  CDeconvolutionPages::InstallRatioScale(m_helper);
}

int CDeconvolutionChannelDialog::Run(CDeconvolutionParameters* set, BOOL psfEditable) {
  if (!set) return 0;
  m_helper.Reset(kTemplate);
  if (!AddTabPage(kTab, kMethodPage) || !AddTabPage(kTab, kPsfPage)) return 0;
  m_parameters.CopyFrom(*set);
  m_psfEditable = psfEditable;
  if (DoModal() != IDOK) return 0;
  set->CopyFrom(m_parameters);
  return 1;
}

BOOL CDeconvolutionChannelDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  CDeconvolutionParameters& p = m_parameters;
  if (p.GetCount() == 0) {
    EndDialog(-1);
    return FALSE;
  }
  // The count is at least 1 here, which clamp needs. m_channel survives between runs: 3 kept from
  // an earlier set becomes 1 when the new one has two channels.
  m_channel = std::clamp(m_channel, 0, p.GetCount() - 1);
  if (!m_pages.Bind(m_channel)) {
    EndDialog(-1);
    return FALSE;
  }
  CDialogControlHelper::SetComboSel(m_hWnd, kChannelCombo, m_channel);
  UpdateTabControls();
  OnChannelChanged();
  return TRUE;
}

void CDeconvolutionChannelDialog::UpdateTabControls() {
  m_pages.UpdateControls(m_psfEditable, m_parameters.GetCount() > 1);
}

void CDeconvolutionChannelDialog::OnChannelChanged() {
  m_channel = m_pages.ChosenChannel();
  m_pages.SelectChannel(m_channel);
}

void CDeconvolutionChannelDialog::OnBoundValueChanged(int) { m_pages.StoreChannelValues(); }

BOOL CDeconvolutionChannelDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (m_pages.OnCommand(LOWORD(wParam), HIWORD(wParam))) {
    case CDeconvolutionPages::kNone:
      return CExtendedDialog::OnCommand(wParam, lParam);
    case CDeconvolutionPages::kMethod:
    case CDeconvolutionPages::kAutoDetect:
      UpdateTabControls();
      return TRUE;
    case CDeconvolutionPages::kChannel:
      OnChannelChanged();
      return TRUE;
    // Settings, NLO and auto stop are already stored by m_pages and change no other control's
    // state.
    default:
      return TRUE;
  }
}
