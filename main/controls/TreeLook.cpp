// The TreeControl kind: its command's list as a tree, each entry a path of
// parts separated by backslashes ("Project A\Image 1" lies under "Project
// A"), every branch open and the chosen entry selected. Selecting an entry
// chooses it (ExecuteListSelection), a double click runs the list's command
// for it (ExecuteListCommand); the branches made from the paths choose nothing.
#include <map>
#include <string>

#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

class CTreeLook : public CCompoundLook {
 public:
  void Show() override {
    if (!Bound() || !tree_) return;
    filling_ = true;
    SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    LONG size = 0, chosen = -1;
    distributor_->GetListSize(handle_, &size);
    if (FAILED(distributor_->GetLongValue(handle_, &chosen))) chosen = -1;
    std::map<std::string, HTREEITEM> nodes;  // by path
    HTREEITEM selected = nullptr;
    for (LONG i = 0; i < size; ++i) {
      BSTR text = nullptr;
      const std::string path = SUCCEEDED(distributor_->GetListString(handle_, i, &text)) ? yrel::com::BstrToUtf8(text) : "";
      SysFreeString(text);
      HTREEITEM parent = TVI_ROOT, node = nullptr;
      for (size_t from = 0;;) {
        const size_t to = path.find('\\', from);
        const std::string prefix = path.substr(0, to);
        auto known = nodes.find(prefix);
        node = known != nodes.end() ? known->second : Insert(parent, path.substr(from, to == std::string::npos ? to : to - from));
        nodes[prefix] = node;
        if (to == std::string::npos) break;
        parent = node;
        from = to + 1;
      }
      // The entry's own node carries its index (a branch named as an entry becomes that entry).
      TVITEMA item{};
      item.mask = TVIF_HANDLE | TVIF_PARAM;
      item.hItem = node;
      item.lParam = i + 1;
      SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      if (i == chosen) selected = node;
    }
    for (const auto& [path, node] : nodes) SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
    SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    filling_ = false;
  }

 protected:
  void MakeChildren(const std::string&) override {
    tree_ = Child(WC_TREEVIEW, "", WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  }
  void Layout(int width, int height) override { MoveWindow(tree_, 0, 0, width, height, TRUE); }
  bool OnChildNotify(const NMHDR& header) override {
    if (header.hwndFrom != tree_) return false;
    if (filling_ || !Bound()) return true;
    if (header.code == TVN_SELCHANGED) {
      const LPARAM entry = reinterpret_cast<const NMTREEVIEWA&>(header).itemNew.lParam;
      if (entry > 0) distributor_->ExecuteListSelection(handle_, static_cast<LONG>(entry - 1));
    } else if (header.code == static_cast<UINT>(NM_DBLCLK)) {
      TVITEMA item{};
      item.mask = TVIF_HANDLE | TVIF_PARAM;
      item.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
      if (item.hItem && SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam > 0)
        distributor_->ExecuteListCommand(handle_, static_cast<LONG>(item.lParam - 1));
    }
    return true;
  }

 private:
  HTREEITEM Insert(HTREEITEM parent, const std::string& name) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(name.c_str());
    insert.item.lParam = 0;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HWND tree_ = nullptr;
  bool filling_ = false;
};

}  // namespace

std::unique_ptr<CControlLook> MakeTreeLook() { return std::make_unique<CTreeLook>(); }
