// The ButtonList kind: a column of buttons, one per entry of its command's
// list, the chosen entry's pressed in; a click on a button runs the list's
// command for its entry (ExecuteListCommand).
#include <algorithm>
#include <vector>

#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr int kButtonHeight = 24;

class CButtonListLook : public CCompoundLook {
 public:
  void Show() override {
    if (!Bound() || !Window()) return;
    LONG size = 0, chosen = -1;
    distributor_->GetListSize(handle_, &size);
    if (FAILED(distributor_->GetLongValue(handle_, &chosen))) chosen = -1;
    size = std::max<LONG>(size, 0);
    while (buttons_.size() > static_cast<size_t>(size)) {
      DestroyWindow(buttons_.back());
      buttons_.pop_back();
    }
    while (buttons_.size() < static_cast<size_t>(size)) buttons_.push_back(Child("BUTTON", "", WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE));
    for (LONG i = 0; i < size; ++i) {
      BSTR text = nullptr;
      const std::string entry = SUCCEEDED(distributor_->GetListString(handle_, i, &text)) ? yrel::com::BstrToUtf8(text) : "";
      SysFreeString(text);
      SetWindowTextA(buttons_[i], entry.c_str());
      SendMessageA(buttons_[i], BM_SETCHECK, i == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    RECT client{};
    GetClientRect(Window(), &client);
    Layout(client.right, client.bottom);
  }

 protected:
  void MakeChildren(const std::string&) override {}
  void Layout(int width, int height) override {
    // Buttons of one height from the top, shared out when they do not all fit.
    const int count = static_cast<int>(buttons_.size());
    const int each = count ? std::min(kButtonHeight, height / count) : 0;
    for (int i = 0; i < count; ++i) MoveWindow(buttons_[i], 0, i * each, width, each, TRUE);
  }
  bool OnChild(HWND child, UINT message, UINT code) override {
    if (message != WM_COMMAND || code != BN_CLICKED) return false;
    const auto at = std::find(buttons_.begin(), buttons_.end(), child);
    if (at == buttons_.end()) return false;
    if (Bound()) distributor_->ExecuteListCommand(handle_, static_cast<LONG>(at - buttons_.begin()));
    return true;
  }

 private:
  std::vector<HWND> buttons_;
};

}  // namespace

std::unique_ptr<CControlLook> MakeButtonListLook() { return std::make_unique<CButtonListLook>(); }
