#pragma once
// CTilescanCldDlg: the tile-scan panel of the stage control window (dialog
// template 226): the number of tiles in X and in Y (1 to 15 each, 1 at the
// start) with their spin buttons, the tile and frame sizes (empty at the
// start), two options and the button that starts and stops the stage
// control window's tile scan (its clicks go to that window). A whole frame
// holds at most 4096 pixels per axis. It keeps a recording wrapper of its own.
//
// Owner: itself (deletes itself when its window goes). Threads: the host's
// main thread.
#include "automation/data/DarvoRecording.h"
#include "automation/tools/KqvDialogs.h"

class CTilescanCldDlg : public CKqvChildDialog {
 public:
  static constexpr LONG kMaxTiles = 15;
  static constexpr LONG kMaxFramePixels = 4096;

  explicit CTilescanCldDlg(HWND parent);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;
  LONG GetTilesX() const { return tilesX_; }
  LONG GetTilesY() const { return tilesY_; }
  // A tile count kept within 1 to kMaxTiles, shown in its field.
  void SetTiles(LONG x, LONG y);
  // The counts as the fields hold them now (kept within the limits).
  void ReadTiles();
  // The button's caption for a running or a stopped tile scan.
  void ShowRunning(BOOL running);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  LONG tilesX_ = 1;
  LONG tilesY_ = 1;
  CDarvoRecording recording_;
};
