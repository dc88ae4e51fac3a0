#pragma once
// The shutdown warning about lasers still running or cooling (dialog 165,
// "Warning"): the warning text, then one row per listed laser with its name
// and two buttons of the outside control library inside a frame; the rows
// beyond the listed lasers are hidden and the dialog shrinks by them. The
// off button of a row switches its laser off and disables the row's first
// button; a laser that must cool changes the text to the cooling warning.
// It shows the warning icon beside the text and the server's window icon,
// on a background tiled with the server's pattern.
//
// Owner: the shutdown check runs it modally; the lasers stay the caller's.
// Threads: the main thread.
#include <string>
#include <vector>

#include "hardware/light/LaserColl.h"
#include "platform/afx/Dialog.h"

namespace yrel::hardware {

class CLaserWarningDialog final : public CDialog {
 public:
  static constexpr int kTemplate = 165, kText = 1000, kIcon = 1001, kFrame = 1012, kRows = 7;
  static constexpr int kWarningIcon = 167, kWindowIcon = 151, kBackground = 150;
  struct Row {
    int label, first, off;
  };
  static const Row kRowIds[kRows];

  // The listed lasers (the first seven get rows) and the warning text.
  CLaserWarningDialog(std::vector<CLaserColl*> lasers, std::string text, CWnd* parent);
  ~CLaserWarningDialog() override;
  // False when the dialog could not be made (its controls missing).
  bool Show();

  BOOL OnInitDialog() override;
  const std::string& Text() const { return text_; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnOff(int row);
  void OnOff0() { OnOff(0); }
  void OnOff1() { OnOff(1); }
  void OnOff2() { OnOff(2); }
  void OnOff3() { OnOff(3); }
  void OnOff4() { OnOff(4); }
  void OnOff5() { OnOff(5); }
  void OnOff6() { OnOff(6); }
  DECLARE_EVENTSINK_MAP()
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CLaserColl*> lasers_;
  std::string text_;
  HBRUSH background_ = nullptr;
};

}  // namespace yrel::hardware
