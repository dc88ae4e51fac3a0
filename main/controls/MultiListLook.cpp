// The MultiList kind: a list in which several entries are chosen at once.
// It shows its command's list strings, each entry chosen whose flag (the
// entry's long value) is set; a click on an entry chooses it in the command
// (ExecuteListSelection) and sets its flag the other way, as a check box
// bound to such a list does.
#include <utility>
#include <vector>

#include "main/controls/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

class CMultiListLook : public CControlLook {
 public:
  HWND Create(HWND host, int id, const std::string&, int width, int height) override {
    list_ = CreateWindowExA(0, "LISTBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL,
                            0, 0, width, height, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                            nullptr);
    return list_;
  }
  void Show() override {
    if (!Bound()) return;
    FillList(distributor_, handle_, list_, false);
    const LRESULT count = SendMessageA(list_, LB_GETCOUNT, 0, 0);
    chosen_.assign(count > 0 ? static_cast<size_t>(count) : 0, false);
    for (size_t i = 0; i < chosen_.size(); ++i) {
      LONG flag = 0;
      chosen_[i] = distributor_->GetListLongValue(handle_, static_cast<LONG>(i), &flag) == S_OK && flag;
      SendMessageA(list_, LB_SETSEL, chosen_[i] ? TRUE : FALSE, static_cast<LPARAM>(i));
    }
  }
  bool OnNotify(UINT message, UINT code) override {
    if (message != WM_COMMAND || !Bound()) return false;
    if (code == LBN_DBLCLK) {
      const LRESULT index = SendMessageA(list_, LB_GETCURSEL, 0, 0);  // the entry clicked last
      if (index >= 0) distributor_->ExecuteListCommand(handle_, static_cast<LONG>(index));
      return true;
    }
    if (code != LBN_SELCHANGE) return false;
    // The changes first: the command's answers refill the list.
    std::vector<std::pair<LONG, bool>> changed;
    for (size_t i = 0; i < chosen_.size(); ++i)
      if (const bool now = SendMessageA(list_, LB_GETSEL, i, 0) > 0; now != chosen_[i])
        changed.emplace_back(static_cast<LONG>(i), now);
    for (const auto& [index, now] : changed) {
      distributor_->ExecuteListSelection(handle_, index);
      distributor_->SetLongValue(handle_, now ? 1 : 0);
    }
    Show();  // the choice the command holds
    return true;
  }

 private:
  HWND list_ = nullptr;
  std::vector<bool> chosen_;
};

}  // namespace

std::unique_ptr<CControlLook> MakeMultiListLook() { return std::make_unique<CMultiListLook>(); }
