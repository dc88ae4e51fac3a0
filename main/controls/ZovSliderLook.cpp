// The ZovSlider kind: the slider kind with its value written beside it.
#include <algorithm>

#include "main/controls/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Room for a value such as "1250" or "12.5 %" right of the slider.
constexpr int kValueWidth = 52;

class CZovSliderLook : public CCompoundLook {
 public:
  void Show() override {
    if (!Bound()) return;
    ShowSliderPosition(distributor_, handle_, slider_);
    SetWindowTextA(value_, StringValue().c_str());
  }

 protected:
  void MakeChildren(const std::string&) override {
    slider_ = Child(TRACKBAR_CLASS, "", WS_TABSTOP);
    value_ = Child("STATIC", "", SS_RIGHT);
  }
  void Layout(int width, int height) override {
    const int valueWidth = std::min(kValueWidth, width / 2);
    MoveWindow(slider_, 0, 0, width - valueWidth, height, TRUE);
    MoveWindow(value_, width - valueWidth, 0, valueWidth, height, TRUE);
  }
  bool OnChild(HWND child, UINT message, UINT request) override {
    if (child != slider_ || message != WM_HSCROLL) return false;
    if (!Bound() || (request != TB_THUMBPOSITION && request != TB_ENDTRACK)) return true;
    distributor_->SetLongValue(handle_, static_cast<LONG>(SendMessageA(slider_, TBM_GETPOS, 0, 0)));
    // The value the command took (a refused one gives way to its own).
    Show();
    return true;
  }

 private:
  HWND slider_ = nullptr, value_ = nullptr;
};

}  // namespace

std::unique_ptr<CControlLook> MakeZovSliderLook() { return std::make_unique<CZovSliderLook>(); }
