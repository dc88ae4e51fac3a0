// The SliceControl kind: the slice of a stack its command is at, picked on
// an upright slider with the slice and the number of slices above it
// ("12 / 40"); the command's range is the stack's.
#include <algorithm>
#include <cmath>
#include <string>

#include "main/controls/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr int kNumberHeight = 20;

class CSliceLook : public CCompoundLook {
 public:
  void Show() override {
    if (!Bound()) return;
    ShowSliderPosition(distributor_, handle_, slider_);
    ShowNumber();
  }

 protected:
  void MakeChildren(const std::string&) override {
    number_ = Child("STATIC", "", SS_CENTER);
    slider_ = Child(TRACKBAR_CLASS, "", WS_TABSTOP | TBS_VERT);
  }
  void Layout(int width, int height) override {
    const int numberHeight = std::min(kNumberHeight, height / 2);
    MoveWindow(number_, 0, 0, width, numberHeight, TRUE);
    MoveWindow(slider_, 0, numberHeight, width, height - numberHeight, TRUE);
  }
  bool OnChild(HWND child, UINT message, UINT request) override {
    if (child != slider_ || message != WM_VSCROLL) return false;
    if (!Bound()) return true;
    if (request == TB_THUMBPOSITION || request == TB_ENDTRACK) {
      distributor_->SetLongValue(handle_, static_cast<LONG>(SendMessageA(slider_, TBM_GETPOS, 0, 0)));
      Show();  // the slice the command took
    } else {
      ShowNumber();  // the slice under the thumb while it moves
    }
    return true;
  }

 private:
  void ShowNumber() {
    const LRESULT at = SendMessageA(slider_, TBM_GETPOS, 0, 0);
    const LRESULT last = SendMessageA(slider_, TBM_GETRANGEMAX, 0, 0);
    const std::string text = std::to_string(at) + " / " + std::to_string(last);
    SetWindowTextA(number_, text.c_str());
  }
  HWND number_ = nullptr, slider_ = nullptr;
};

}  // namespace

std::unique_ptr<CControlLook> MakeSliceLook() { return std::make_unique<CSliceLook>(); }
