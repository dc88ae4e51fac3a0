// The PopupList kind (the objective control): a button captioned with its
// command's chosen entry; a click opens the command's list under it, the
// chosen entry checked, and the entry picked there is chosen in the command.
#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

class CPopupListLook : public CControlLook {
 public:
  HWND Create(HWND host, int id, const std::string& caption, int width, int height) override {
    caption_ = caption;
    button_ = CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                              width, height, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    return button_;
  }
  void Show() override {
    if (!Bound()) return;
    // The chosen entry, else the command's text, else the button's own caption.
    LONG chosen = -1;
    std::string label = SUCCEEDED(distributor_->GetLongValue(handle_, &chosen)) ? Entry(chosen) : std::string();
    if (label.empty()) label = StringValue();
    SetWindowTextA(button_, (label.empty() ? caption_ : label).c_str());
  }
  bool OnNotify(UINT message, UINT code) override {
    if (message != WM_COMMAND || code != BN_CLICKED || !Bound()) return false;
    LONG size = 0, chosen = -1;
    distributor_->GetListSize(handle_, &size);
    if (FAILED(distributor_->GetLongValue(handle_, &chosen))) chosen = -1;
    HMENU menu = CreatePopupMenu();
    if (!menu) return true;
    for (LONG i = 0; i < size; ++i)
      AppendMenuA(menu, MF_STRING | (i == chosen ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), Entry(i).c_str());
    RECT button{};
    GetWindowRect(button_, &button);
    const UINT picked = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, button.left, button.bottom, 0,
                       button_, nullptr));
    DestroyMenu(menu);
    if (picked) distributor_->ExecuteListSelection(handle_, static_cast<LONG>(picked) - 1);
    return true;
  }

 private:
  std::string Entry(LONG index) const {
    BSTR text = nullptr;
    std::string entry;
    if (index >= 0 && SUCCEEDED(distributor_->GetListString(handle_, index, &text))) entry = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return entry;
  }
  std::string caption_;
  HWND button_ = nullptr;
};

}  // namespace

std::unique_ptr<CControlLook> MakePopupListLook() { return std::make_unique<CPopupListLook>(); }
