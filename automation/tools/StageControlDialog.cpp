#include "automation/tools/StageControlDialog.h"

#include <strings.h>

#include "automation/VobrinResource.h"
#include "automation/hardware/KetraStages.h"
#include "automation/tools/StageCldDlg.h"
#include "automation/tools/TilescanCldDlg.h"
#include "platform/win/WinUser.h"

CStageControlDialog::CStageControlDialog(HWND parent, CKetraStages* stages, std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_STAGECONTROL, parent), stages_(stages), onGone_(std::move(onGone)) {
  CreateModeless();
}

BOOL CStageControlDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool stage = stages_ && stages_->IsItemSelected() && strcasecmp(stages_->GetName(), "Stage") == 0;
  if (stage && !stage_) {
    auto* panel = new CStageCldDlg(m_hWnd);
    if (panel->Created()) {
      stage_ = panel;
      ::ShowWindow(panel->m_hWnd, SW_SHOW);
      auto* tiles = new CTilescanCldDlg(m_hWnd);
      if (tiles->Created()) {
        tiles_ = tiles;
        RECT above{};
        ::GetWindowRect(panel->m_hWnd, &above);
        ::SetWindowPos(tiles->m_hWnd, nullptr, 0, above.bottom - above.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::ShowWindow(tiles->m_hWnd, SW_SHOW);
      } else {
        delete tiles;
      }
    } else {
      delete panel;
    }
  }
  return TRUE;
}

LRESULT CStageControlDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) stage_ = nullptr, tiles_ = nullptr;  // the panels go with their windows
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

void CStageControlDialog::PostNcDestroy() {
  if (onGone_) onGone_();
  delete this;
}
