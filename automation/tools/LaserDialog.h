#pragma once
// CLaserDialog: the laser control window (dialog template 145, "Laser
// Control"): the hardware's lasers in a list, and for the one chosen its
// maximum power, wavelength, state, tube current and pump power, the unit
// of its output (mW, W or %) and the output on a slider (percent). It holds
// a recording-laser wrapper of its own for the recording's entry of that
// laser.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/data/DarvoLaser.h"
#include "automation/tools/KqvDialogs.h"

class CKetraLasers;

class CLaserDialog : public CKqvNonModalDialog {
 public:
  // Makes the window at once (hidden); Created() tells whether that worked.
  CLaserDialog(HWND parent, CKetraLasers* lasers, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Reads the lasers again and shows the chosen one's values.
  void Refresh();

 protected:
  void PostNcDestroy() override;

 private:
  void ShowSelected();

  CKetraLasers* lasers_;
  LONG chosen_ = 0;  // the laser the user chose in the list
  CDarvoLaser recordingLaser_;
  std::function<void()> onGone_;
};

// The laser control window of the KALTOR edition's laser module.
class CLaserDialogKaltor : public CLaserDialog {
 public:
  CLaserDialogKaltor(HWND parent, CKetraLasers* lasers, std::function<void()> onGone);
};
