#pragma once
// CLaserDialog: the laser control window (dialog template 145, "Laser
// Control"): the hardware's lasers in a list, and for the one chosen its
// maximum power, wavelength, state, tube current and pump power, the unit
// of its output (mW, W or %) and the output on a slider (percent of the
// maximum power). It holds a recording-laser wrapper of its own, bound to
// the current recording's entry of the chosen laser: the slider sets that
// entry's power in the unit the radio buttons choose (the maximum's share
// in mW or W, or the percentage itself), and choosing another unit writes
// the same output in it. Without such an entry the slider shows the
// hardware laser's output and sets nothing.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/data/DarvoLaser.h"
#include "automation/tools/KqvDialogs.h"

class CDarvoRecording;
class CKetraLasers;

class CLaserDialog : public CKqvNonModalDialog {
 public:
  // Makes the window at once (hidden); Created() tells whether that worked.
  CLaserDialog(HWND parent, CKetraLasers* lasers, CDarvoRecording* recording, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Reads the lasers again and shows the chosen one's values.
  void Refresh();
  // The power the output of `percent` of the chosen laser's maximum has in
  // the unit of the radio button `unit`, and back.
  static double PowerInUnit(int unit, double percent, double maximum);
  static double PercentOfPower(int unit, double power, double maximum);

 protected:
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSelected();
  // The chosen unit's radio button.
  int Unit() const;
  // The slider's output written to the recording's entry.
  void ApplyOutput();

  CKetraLasers* lasers_;
  CDarvoRecording* recording_;
  LONG chosen_ = 0;  // the laser the user chose in the list
  double maximum_ = 0;  // the chosen laser's maximum power (mW)
  CDarvoLaser recordingLaser_;
  std::function<void()> onGone_;
};

// The laser control window of the KALTOR edition's laser module.
class CLaserDialogKaltor : public CLaserDialog {
 public:
  CLaserDialogKaltor(HWND parent, CKetraLasers* lasers, CDarvoRecording* recording, std::function<void()> onGone);
};
