#pragma once
// CAOTFSelectDlg: the laser-line selection window (dialog template 163,
// "Laser Line Selection"), made without a parent: one row per attenuator
// channel of the hardware that can switch between several laser lines,
// with the line it has now; a double click on a row switches that channel
// to its next line.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>
#include <string>
#include <vector>

#include "automation/tools/KqvDialogs.h"

class CKetraLaserLines;

class CAOTFSelectDlg : public CKqvNonModalDialog {
 public:
  CAOTFSelectDlg(CKetraLaserLines* lines, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Reads the channels again.
  void Refresh();
  // The rows shown, and the attenuator index of each.
  const std::vector<std::string>& Rows() const { return rows_; }
  // The channel of a row switched to its next line; FALSE when it cannot be.
  BOOL SwitchRow(int row);

 protected:
  void PostNcDestroy() override;

 private:
  CKetraLaserLines* lines_;
  std::vector<std::string> rows_;
  std::vector<LONG> indexes_;
  std::function<void()> onGone_;
};
