#include "configtool/forms/FormWindow.h"

#include "configtool/forms/TreeView.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace yrel::setarn::forms {
namespace {

constexpr const char* kClassName = "SetarnForm";
constexpr int kFirstId = 1000;
constexpr int kColumnWidth = 250, kRowHeight = 26, kTop = 34, kColumns = 4, kTreeRows = 12;

std::string WindowText(HWND hwnd) {
  char text[1024] = {};
  GetWindowTextA(hwnd, text, sizeof(text));
  return text;
}

void RegisterFormClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  registered = true;
}

}  // namespace

FormWindow::FormWindow(Form& form, std::function<bool()> close) : form_(form), close_(std::move(close)) {
  RegisterFormClass(&FormWindow::Procedure);
  window_ = CreateWindowExA(0, kClassName, form_.Caption().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, kColumns * kColumnWidth + 20, 760, nullptr, nullptr, nullptr, nullptr);
  SetPropA(window_, "FormWindow", reinterpret_cast<HANDLE>(this));
  int id = kFirstId;
  for (const std::string& name : form_.Order()) {
    Control& control = form_.Get<Control>(name);
    const char* className = WC_STATIC;
    DWORD style = WS_CHILD | SS_LEFT;
    // A control without a caption shows none (its name is the program's, not the user's).
    std::string text = control.Caption();
    if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
      tabs_ = CreateWindowExA(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 0, 0, kColumns * kColumnWidth, 28, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
      for (int i = 0; i < tabs->Tabs(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        std::string caption = tabs->TabCaption(i);
        item.pszText = caption.data();
        SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
      }
      tabName_ = name;
      ids_[id++] = name;
      windows_[name] = tabs_;
      continue;
    }
    if (dynamic_cast<CommandButton*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | BS_PUSHBUTTON;
    } else if (dynamic_cast<CheckBox*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | BS_CHECKBOX;
    } else if (dynamic_cast<OptionButton*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | BS_RADIOBUTTON;
    } else if (dynamic_cast<TextBox*>(&control)) {
      className = WC_EDIT;
      style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL;
      text = dynamic_cast<TextBox&>(control).Text();
    } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
      className = WC_COMBOBOX;
      style = WS_CHILD | WS_VSCROLL |
              (combo->GetStyle() == ComboBox::Style::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
      text.clear();
    } else if (dynamic_cast<TreeView*>(&control)) {
      className = WC_TREEVIEW;
      style = WS_CHILD | WS_BORDER | TVS_HASBUTTONS;
      text.clear();
    }
    HWND child = CreateWindowExA(0, className, text.c_str(), style, 0, 0, kColumnWidth - 10, kRowHeight - 4, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ids_[id++] = name;
    windows_[name] = child;
  }
  Refresh();
}

FormWindow::~FormWindow() {
  if (window_ && IsWindow(window_)) {
    RemovePropA(window_, "FormWindow");
    DestroyWindow(window_);
  }
}

HWND FormWindow::ControlWindow(const std::string& name) const {
  const auto found = windows_.find(name);
  return found == windows_.end() ? nullptr : found->second;
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FormWindow*>(GetPropA(hwnd, "FormWindow"));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (!refreshing_) Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (refreshing_ || !header) return 0;
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        form_.Get<TabControl>(tabName_).Choose(static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)));
        Refresh();
      } else if (header->hwndFrom) {
        TreeNotify(header->hwndFrom, header->code, lParam);
      }
      return 0;
    }
    case WM_CLOSE:
      if (close_ && close_()) PostQuitMessage(0);
      return 0;
    case kBringToFront:
      ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
      SetForegroundWindow(window_);
      if (broughtToFront_) broughtToFront_();
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

void FormWindow::Command(int id, int code) {
  const auto found = ids_.find(id);
  if (found == ids_.end()) return;
  Control& control = form_.Get<Control>(found->second);
  if (code == BN_CLICKED) {
    if (auto* button = dynamic_cast<CommandButton*>(&control)) button->Press();
    if (auto* box = dynamic_cast<CheckBox*>(&control)) box->Press();
    if (auto* option = dynamic_cast<OptionButton*>(&control)) option->Press();
  } else if (code == CBN_SELCHANGE) {
    if (auto* combo = dynamic_cast<ComboBox*>(&control))
      combo->SetListIndex(static_cast<int>(SendMessageA(windows_[found->second], CB_GETCURSEL, 0, 0)));
  } else if (code == EN_CHANGE || code == CBN_EDITCHANGE) {
    const std::string text = WindowText(windows_[found->second]);
    if (auto* box = dynamic_cast<TextBox*>(&control)) box->SetText(text);
    if (auto* combo = dynamic_cast<ComboBox*>(&control)) combo->SetText(text);
  } else {
    return;
  }
  // A form that unloaded itself (Exit) ends the window's loop at once, as its
  // close box would.
  if (form_.Unloaded()) {
    ShowWindow(window_, SW_HIDE);
    PostQuitMessage(0);
    return;
  }
  Refresh();
}

// The user's clicks, double clicks and expansions in a tree window reach
// its tree view.
void FormWindow::TreeNotify(HWND from, UINT code, LPARAM lParam) {
  const int id = GetDlgCtrlID(from);
  const auto found = ids_.find(id);
  if (found == ids_.end()) return;
  auto* tree = dynamic_cast<TreeView*>(&form_.Get<Control>(found->second));
  if (!tree) return;
  const auto* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
  const auto node = [tree](const TVITEMA& item) {
    const int index = static_cast<int>(item.lParam);
    return item.hItem && index >= 0 && index < tree->Count() ? index : -1;
  };
  if (code == TVN_SELCHANGEDA && change->action != TVC_UNKNOWN) {
    if (const int index = node(change->itemNew); index >= 0) tree->ClickNode(index);
  } else if (code == TVN_ITEMEXPANDEDA) {
    // Only nodes with children open and close.
    if (const int index = node(change->itemNew); index >= 0 && !tree->Children(index).empty())
      tree->SetExpanded(index, change->action == TVE_EXPAND);
  } else if (code == NM_DBLCLK) {
    tree->DoubleClick();
  } else {
    return;
  }
  Refresh();
}

// A tree window shows its tree view's nodes again when they changed, and
// its selection.
void FormWindow::ShowTree(HWND window, const TreeView& tree) {
  std::string shape;
  for (int i = 0; i < tree.Count(); ++i) {
    const TreeView::Node& node = tree.At(i);
    shape += std::to_string(node.parent) + (node.expanded ? "+" : "-") + node.text + '\n';
  }
  std::vector<HTREEITEM>& items = treeItems_[window];
  if (shape != treeShapes_[window]) {
    treeShapes_[window] = shape;
    SendMessageA(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    items.assign(static_cast<size_t>(tree.Count()), nullptr);
    for (int i = 0; i < tree.Count(); ++i) {
      const TreeView::Node& node = tree.At(i);
      std::string text = node.text;
      TVINSERTSTRUCTA insert{};
      insert.hParent = node.parent >= 0 && node.parent < i ? items[static_cast<size_t>(node.parent)] : TVI_ROOT;
      insert.hInsertAfter = TVI_LAST;
      insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
      insert.item.pszText = text.data();
      insert.item.lParam = i;
      insert.item.state = node.expanded ? TVIS_EXPANDED : 0;
      insert.item.stateMask = TVIS_EXPANDED;
      items[static_cast<size_t>(i)] =
          reinterpret_cast<HTREEITEM>(SendMessageA(window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    }
  }
  const int selected = tree.Selected();
  SendMessageA(window, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(selected >= 0 && selected < static_cast<int>(items.size())
                                            ? items[static_cast<size_t>(selected)]
                                            : nullptr));
}

void FormWindow::Layout() {
  const int tab = tabName_.empty() ? -1 : form_.Get<TabControl>(tabName_).Tab();
  int slot = 0;
  for (const std::string& name : form_.Order()) {
    if (name == tabName_) continue;
    const Control& control = form_.Get<Control>(name);
    const bool shown = control.Visible() && (control.Page() < 0 || control.Page() == tab);
    HWND child = windows_[name];
    ShowWindow(child, shown ? SW_SHOW : SW_HIDE);
    if (!shown) continue;
    if (dynamic_cast<const TreeView*>(&control)) {
      // A tree takes whole rows of its own, as wide as the window.
      slot = (slot + kColumns - 1) / kColumns * kColumns;
      MoveWindow(child, 5, kTop + (slot / kColumns) * kRowHeight, kColumns * kColumnWidth - 10,
                 kTreeRows * kRowHeight - 4, FALSE);
      slot += kTreeRows * kColumns;
      continue;
    }
    MoveWindow(child, 5 + (slot % kColumns) * kColumnWidth, kTop + (slot / kColumns) * kRowHeight, kColumnWidth - 10,
               kRowHeight - 4, FALSE);
    ++slot;
  }
}

void FormWindow::Refresh() {
  refreshing_ = true;
  SetWindowTextA(window_, form_.Caption().c_str());
  EnableWindow(window_, form_.Enabled());
  for (const auto& [name, child] : windows_) {
    const Control& control = form_.Get<Control>(name);
    EnableWindow(child, control.Enabled());
    if (auto* tabs = dynamic_cast<const TabControl*>(&control)) {
      SendMessageA(child, TCM_SETCURSEL, tabs->Tab(), 0);
    } else if (auto* box = dynamic_cast<const CheckBox*>(&control)) {
      SendMessageA(child, BM_SETCHECK, box->Value(), 0);
      SetWindowTextA(child, box->Caption().c_str());
    } else if (auto* option = dynamic_cast<const OptionButton*>(&control)) {
      SendMessageA(child, BM_SETCHECK, option->Value() ? BST_CHECKED : BST_UNCHECKED, 0);
      SetWindowTextA(child, option->Caption().c_str());
    } else if (auto* text = dynamic_cast<const TextBox*>(&control)) {
      if (WindowText(child) != text->Text()) SetWindowTextA(child, text->Text().c_str());
    } else if (auto* combo = dynamic_cast<const ComboBox*>(&control)) {
      SendMessageA(child, CB_RESETCONTENT, 0, 0);
      for (int i = 0; i < combo->ListCount(); ++i)
        SendMessageA(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(combo->List(i).c_str()));
      SendMessageA(child, CB_SETCURSEL, combo->ListIndex(), 0);
      if (combo->GetStyle() == ComboBox::Style::DropDownCombo) SetWindowTextA(child, combo->Text().c_str());
    } else if (auto* tree = dynamic_cast<const TreeView*>(&control)) {
      ShowTree(child, *tree);
    } else {
      SetWindowTextA(child, control.Caption().c_str());
    }
  }
  Layout();
  refreshing_ = false;
}

int FormWindow::Run() {
  ShowWindow(window_, SW_SHOW);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace yrel::setarn::forms
