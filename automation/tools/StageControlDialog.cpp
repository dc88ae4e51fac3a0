/*
 * Holds the stage and tile-scan panels and runs the tile scan from the window's timer. The start
 * button toggles between StartTileScan and StopTileScan, and ticks advance the scan through Step.
 * Start, stop and tick all end in TileScanChanged, which brings the timer and the tile panel in
 * line with the scan's real state.
 */
#include "automation/tools/StageControlDialog.h"

#include <strings.h>

#include "automation/VobrinResource.h"
#include "automation/data/DarvoRecording.h"
#include "automation/hardware/KetraStages.h"
#include "automation/tools/StageCldDlg.h"
#include "automation/tools/TilescanCldDlg.h"
#include "platform/win/WinUser.h"

CStageControlDialog::CStageControlDialog(HWND parent, CKetraStages* stages, CDarvoRecording* recording,
                                         CTileScan::Devices devices, std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_STAGECONTROL, parent),
      stages_(stages),
      recording_(recording),
      tileScan_(std::move(devices)),
      onGone_(std::move(onGone)) {
  CreateModeless();
}

BOOL CStageControlDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool stage = stages_ && stages_->IsItemSelected() && strcasecmp(stages_->GetName(), "Stage") == 0;
  // The test of stage_ keeps a repeated initialisation from making a second pair of panels.
  if (stage && !stage_) {
    auto* panel = new CStageCldDlg(m_hWnd, stages_);
    if (panel->Created()) {
      stage_ = panel;
      ::ShowWindow(panel->m_hWnd, SW_SHOW);
      auto* tiles = new CTilescanCldDlg(m_hWnd);
      if (tiles->Created()) {
        tiles_ = tiles;
        // The difference of the screen coordinates is the stage panel's height: top 200 and bottom
        // 500 place the tile panel at y = 300 inside this window.
        RECT above{};
        ::GetWindowRect(panel->m_hWnd, &above);
        ::SetWindowPos(tiles->m_hWnd, nullptr, 0, above.bottom - above.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::ShowWindow(tiles->m_hWnd, SW_SHOW);
      } else {
        delete tiles;
      }
    } else {
      // A panel without a window never gets the message on which it would delete itself, so it is
      // deleted by hand. The tile panel is handled alike.
      delete panel;
    }
  }
  return TRUE;
}

BOOL CStageControlDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TILE_START && HIWORD(wParam) == BN_CLICKED) {
    if (IsTileScanRunning()) StopTileScan();
    else StartTileScan();
    return TRUE;
  }
  return CKqvNonModalDialog::OnCommand(wParam, lParam);
}

BOOL CStageControlDialog::StartTileScan() {
  if (!tiles_ || !recording_ || !recording_->IsConnected() || IsTileScanRunning()) return FALSE;
  // ReadTiles has to come before the getters, so that they answer the panel's present counts.
  tiles_->ReadTiles();
  const LONG x = tiles_->GetTilesX(), y = tiles_->GetTilesY();
  // The limit applies to the whole mosaic in an axis: 4 tiles of 512 samples count as 2048 pixels.
  if (x * recording_->GetSamplesPerLine() > CTilescanCldDlg::kMaxFramePixels ||
      y * recording_->GetLinesPerFrame() > CTilescanCldDlg::kMaxFramePixels)
    return FALSE;
  if (!tileScan_.Start(x, y, recording_->GetFrameWidth(), recording_->GetFrameHeight())) return FALSE;
  ::SetTimer(m_hWnd, kTileTimer, kTileTimerMs, nullptr);
  TileScanChanged();
  return TRUE;
}

void CStageControlDialog::StopTileScan() {
  tileScan_.Stop();
  TileScanChanged();
}

void CStageControlDialog::TileScanChanged() {
  const BOOL running = tileScan_.IsRunning();
  // A scan that finishes by itself inside Step is noticed here, and its timer ends with it.
  // Stopping a timer that is not set does no harm.
  if (!running && m_hWnd) ::KillTimer(m_hWnd, kTileTimer);
  if (tiles_) tiles_->ShowRunning(running);
}

LRESULT CStageControlDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTileTimer) {
    tileScan_.Step();
    TileScanChanged();
    return 0;
  }
  if (message == WM_DESTROY) {
    // Cleared before StopTileScan, so that TileScanChanged stops the timer but no longer calls the
    // tile panel.
    stage_ = nullptr, tiles_ = nullptr;  // the panels go with their windows
    StopTileScan();
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

void CStageControlDialog::PostNcDestroy() {
  if (onGone_) onGone_();
  delete this;
}
