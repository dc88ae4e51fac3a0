/*
 * Keeps two tile counts in step with their edit fields. Both counts pass through SetTiles, which
 * limits them and writes them back, so a field read by ReadTiles then shows the value in use.
 */
#include "automation/tools/TilescanCldDlg.h"

#include "automation/VobrinResource.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

namespace {

// Limits a count to the panel's range: 0 gives 1, 40 gives 15.
LONG Tiles(LONG value) { return value < 1 ? 1 : value > CTilescanCldDlg::kMaxTiles ? CTilescanCldDlg::kMaxTiles : value; }

}  // namespace

CTilescanCldDlg::CTilescanCldDlg(HWND parent) : CKqvChildDialog(IDD_TILESCANPANEL, parent) { CreateModeless(); }

BOOL CTilescanCldDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // UDM_SETRANGE takes the upper limit in the low word, hence the maximum first.
  for (int spin : {IDC_TILES_X_SPIN, IDC_TILES_Y_SPIN})
    ::SendDlgItemMessageA(m_hWnd, spin, UDM_SETRANGE, 0, MAKELPARAM(kMaxTiles, 1));
  ::SetDlgItemTextA(m_hWnd, IDC_TILE_SIZE, "");
  ::SetDlgItemTextA(m_hWnd, IDC_FRAME_SIZE, "");
  SetTiles(1, 1);
  return TRUE;
}

void CTilescanCldDlg::SetTiles(LONG x, LONG y) {
  tilesX_ = Tiles(x);
  tilesY_ = Tiles(y);
  // Without a window the counts are still kept.
  if (!m_hWnd) return;
  ::SetDlgItemInt(m_hWnd, IDC_TILES_X, static_cast<UINT>(tilesX_), FALSE);
  ::SetDlgItemInt(m_hWnd, IDC_TILES_Y, static_cast<UINT>(tilesY_), FALSE);
}

void CTilescanCldDlg::ReadTiles() {
  if (!m_hWnd) return;
  // Text that is no number reads as 0, so it becomes 1.
  SetTiles(static_cast<LONG>(::GetDlgItemInt(m_hWnd, IDC_TILES_X, nullptr, FALSE)),
           static_cast<LONG>(::GetDlgItemInt(m_hWnd, IDC_TILES_Y, nullptr, FALSE)));
}

void CTilescanCldDlg::ShowRunning(BOOL running) {
  if (m_hWnd) ::SetDlgItemTextA(m_hWnd, IDC_TILE_START, running ? "Stop" : "Start");
}

BOOL CTilescanCldDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TILE_START && HIWORD(wParam) == BN_CLICKED) {
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CKqvChildDialog::OnCommand(wParam, lParam);
}
