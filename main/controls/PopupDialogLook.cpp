// The PopupDialog kind: a button that opens its dialog, its command (a
// dialog's "Dialog.Show"), and stays pressed in while the command is
// checked, the dialog open. It is captioned with the command's text, else
// with its own caption.
#include "main/controls/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

class CPopupDialogLook : public CControlLook {
 public:
  HWND Create(HWND host, int id, const std::string& caption, int width, int height) override {
    caption_ = caption;
    button_ = CreateWindowExA(0, "BUTTON", caption.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE, 0, 0, width, height, host,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    return button_;
  }
  void Show() override {
    if (!Bound()) return;
    const std::string text = StringValue();
    SetWindowTextA(button_, (text.empty() ? caption_ : text).c_str());
    VARIANT_BOOL open = VARIANT_FALSE;
    distributor_->IsChecked(handle_, &open);
    SendMessageA(button_, BM_SETCHECK, open ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  bool OnNotify(UINT message, UINT code) override {
    if (message != WM_COMMAND || code != BN_CLICKED || !Bound()) return false;
    distributor_->ExecuteCommand(handle_);
    return true;
  }

 private:
  std::string caption_;
  HWND button_ = nullptr;
};

}  // namespace

std::unique_ptr<CControlLook> MakePopupDialogLook() { return std::make_unique<CPopupDialogLook>(); }
