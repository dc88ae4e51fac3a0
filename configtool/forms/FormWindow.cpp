#include "configtool/forms/FormWindow.h"

#include <algorithm>
#include <strings.h>

#include "configtool/forms/ModalDialog.h"
#include "configtool/forms/ModelessForm.h"
#include "configtool/forms/TreeView.h"
#include "platform/afx/Exception.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::setarn::forms {
namespace {

constexpr const char* kClassName = "SetarnForm";
constexpr int kFirstId = 1000;
// The flow of the controls: rows of the form's columns, a frame's members
// inside its edges under its caption, the tabs' pages above the rest.
constexpr int kRowHeight = 26, kTreeRows = 12, kMargin = 8, kTabStrip = 20, kFrameCaption = 20, kFrameInset = 10,
              kFrameBelow = 10, kGap = 10, kLabelDrop = 4;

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
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&windowClass);
  registered = true;
}

// A control a label before it names: a field, or a box without a caption.
bool NamedByLabel(const Control& control) {
  if (dynamic_cast<const TextBox*>(&control) || dynamic_cast<const ComboBox*>(&control) ||
      dynamic_cast<const TreeView*>(&control))
    return true;
  return (dynamic_cast<const CheckBox*>(&control) || dynamic_cast<const OptionButton*>(&control)) &&
         control.Caption().empty();
}

bool IsFrame(const Control& control) {
  const auto* label = dynamic_cast<const Label*>(&control);
  return label && label->IsFrame();
}

}  // namespace

FormWindow::FormWindow(Form& form, std::function<bool()> close, HWND owner) : form_(form), close_(std::move(close)) {
  RegisterFormClass(&FormWindow::Procedure);
  // A dialog and a window shown beside the main one have a fixed frame; the
  // main window can be minimised.
  const bool fixed = dynamic_cast<ModalDialog*>(&form_) || dynamic_cast<ModelessForm*>(&form_);
  DWORD frame = fixed ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU
                                                   : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!form_.ControlBox()) frame &= ~static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX);
  const DWORD frameEx = form_.ToolWindow() ? WS_EX_TOOLWINDOW : 0;
  window_ = CreateWindowExA(frameEx, kClassName, form_.Caption().c_str(), frame, CW_USEDEFAULT, CW_USEDEFAULT, 400,
                            300, owner, nullptr, nullptr, nullptr);
  SetPropA(window_, "FormWindow", reinterpret_cast<HANDLE>(this));
  // Children take clicks top first, and the first made lies on top: the
  // controls first, then the frames around them, then the tabs' page under all.
  int id = kFirstId;
  const auto make = [this, &id](const std::string& name, const char* className, DWORD style, DWORD exStyle,
                                const std::string& text) {
    HWND child = CreateWindowExA(exStyle, className, text.c_str(), style, 0, 0, 10, 10, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ids_[id++] = name;
    windows_[name] = child;
    return child;
  };
  // The menu bar: one pop-up per menu, its entries in layout order.
  HMENU bar = nullptr;
  std::map<std::string, HMENU> popups;
  for (const std::string& name : form_.Order()) {
    auto* button = dynamic_cast<CommandButton*>(&form_.Get<Control>(name));
    if (!button || button->Menu().empty()) continue;
    if (!bar) bar = CreateMenu();
    HMENU& popup = popups[button->Menu()];
    if (!popup) {
      popup = CreatePopupMenu();
      AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), button->Menu().c_str());
    }
    AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(id), button->Caption().c_str());
    ids_[id] = name;
    menuItems_[name] = {popup, id++};
  }
  if (bar) SetMenu(window_, bar);
  const auto addTabs = [](HWND strip, const TabControl& tabs) {
    for (int i = 0; i < tabs.Tabs(); ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      std::string caption = tabs.TabCaption(i);
      item.pszText = caption.data();
      SendMessageA(strip, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
  };
  for (const std::string& name : form_.Order()) {
    Control& control = form_.Get<Control>(name);
    // A tab control on a page is a strip in the page's flow over the pages it holds.
    if (auto* inner = dynamic_cast<TabControl*>(&control); inner && inner->Page() >= 0) {
      HWND strip = make(name, WC_TABCONTROL, WS_CHILD | WS_TABSTOP, 0, "");
      addTabs(strip, *inner);
      innerTabs_[strip] = name;
      continue;
    }
    if (dynamic_cast<TabControl*>(&control) || IsFrame(control) || menuItems_.count(name)) continue;
    const char* className = WC_STATIC;
    DWORD style = WS_CHILD | SS_LEFT;
    DWORD exStyle = 0;
    // A control without a caption shows none (its name is the program's, not the user's).
    std::string text = control.Caption();
    if (dynamic_cast<CommandButton*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    } else if (dynamic_cast<CheckBox*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | WS_TABSTOP | BS_CHECKBOX;
    } else if (dynamic_cast<OptionButton*>(&control)) {
      className = WC_BUTTON;
      style = WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON;
    } else if (auto* box = dynamic_cast<TextBox*>(&control)) {
      className = WC_EDIT;
      // A borderless box is a line of text the program writes, not a field;
      // one higher than a row wraps its text at words to stay inside the window.
      const bool wrapped = box->Borderless() && control.Lines() > 1;
      style = WS_CHILD | (wrapped ? ES_MULTILINE : ES_AUTOHSCROLL) | (box->PasswordChar() ? ES_PASSWORD : 0) |
              (box->Borderless() ? ES_READONLY : WS_TABSTOP);
      exStyle = box->Borderless() ? 0 : WS_EX_CLIENTEDGE;
      text = box->Text();
    } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
      className = WC_COMBOBOX;
      style = WS_CHILD | WS_TABSTOP | WS_VSCROLL |
              (combo->GetStyle() == ComboBox::Style::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
      exStyle = WS_EX_CLIENTEDGE;
      text.clear();
    } else if (dynamic_cast<TreeView*>(&control)) {
      className = WC_TREEVIEW;
      style = WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS;
      exStyle = WS_EX_CLIENTEDGE;
      text.clear();
    }
    auto* label = dynamic_cast<Label*>(&control);
    if (label && label->Centred()) style = WS_CHILD | SS_CENTER;
    if (label && label->ShowsIcon()) style = WS_CHILD | SS_ICON;
    if (control.Bordered() && className == WC_STATIC) style |= WS_BORDER;
    HWND child = make(name, className, style, exStyle, text);
    // The tool has no icon of its own: the system's application icon.
    if (label && label->ShowsIcon())
      SendMessageA(child, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_APPLICATION)), 0);
    if (control.Bold()) {
      if (!boldFont_) {
        LOGFONTA font{};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        font.lfWeight = FW_BOLD;
        boldFont_ = CreateFontIndirectA(&font);
      }
      SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    }
  }
  for (const std::string& name : form_.Order())
    if (IsFrame(form_.Get<Control>(name))) make(name, WC_BUTTON, WS_CHILD | BS_GROUPBOX, 0, form_.Get<Control>(name).Caption());
  for (const std::string& name : form_.Order()) {
    auto* tabs = dynamic_cast<TabControl*>(&form_.Get<Control>(name));
    if (!tabs || tabs->Page() >= 0) continue;
    tabs_ = make(name, WC_TABCONTROL, WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, 0, "");
    addTabs(tabs_, *tabs);
    tabName_ = name;
    break;
  }
  // The window is as large as its largest page, with any of the pages of
  // the tab controls on it, needs, and stays so.
  int height = 0;
  const int pages = tabName_.empty() ? 1 : form_.Get<TabControl>(tabName_).Tabs();
  const auto everyInnerPage = [this](const std::function<void()>& measure) {
    measure();
    for (const auto& [strip, name] : innerTabs_) {
      for (int i = 0; i < form_.Get<TabControl>(name).Tabs(); ++i) {
        measuring_[name] = i;
        measure();
      }
      measuring_.erase(name);
    }
  };
  for (int page = 0; page < pages; ++page)
    everyInnerPage([&] { pageHeight_ = std::max(pageHeight_, PageHeight(page)); });
  for (int page = 0; page < pages; ++page) everyInnerPage([&] { height = std::max(height, Layout(page, false)); });
  RECT outer{0, 0, form_.Columns() * form_.ColumnWidth() + 2 * kMargin, height};
  AdjustWindowRectEx(&outer, frame, bar != nullptr, frameEx);
  const int width = outer.right - outer.left, high = outer.bottom - outer.top;
  if (fixed) {
    // A dialog opens in the middle of the screen, over the window it came from.
    SetWindowPos(window_, nullptr, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                 std::max(0, (GetSystemMetrics(SM_CYSCREEN) - high) / 3), width, high, SWP_NOZORDER);
  } else {
    SetWindowPos(window_, nullptr, 0, 0, width, high, SWP_NOMOVE | SWP_NOZORDER);
  }
  Refresh();
}

FormWindow::~FormWindow() {
  if (window_ && IsWindow(window_)) {
    RemovePropA(window_, "FormWindow");
    DestroyWindow(window_);
  }
  if (boldFont_) DeleteObject(boldFont_);
}

HWND FormWindow::ControlWindow(const std::string& name) const {
  const auto found = windows_.find(name);
  return found == windows_.end() ? nullptr : found->second;
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FormWindow*>(GetPropA(hwnd, "FormWindow"));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    return self->Handle(message, wParam, lParam);
  } catch (CException* e) {
    // A handler's failure (a database error) is reported; the program goes on.
    e->ReportError(MB_OK | MB_ICONEXCLAMATION);
    e->Delete();
    self->Refresh();
    return 0;
  }
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (!refreshing_) Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (refreshing_ || !header) return 0;
      const auto inner = innerTabs_.find(header->hwndFrom);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        form_.Get<TabControl>(tabName_).Choose(static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)));
        Refresh();
      } else if (inner != innerTabs_.end()) {
        if (header->code == TCN_SELCHANGE) {
          form_.Get<TabControl>(inner->second).Choose(static_cast<int>(SendMessageA(inner->first, TCM_GETCURSEL, 0, 0)));
          Refresh();
        }
      } else if (header->hwndFrom) {
        TreeNotify(header->hwndFrom, header->code, lParam);
      }
      return 0;
    }
    case WM_DRAWITEM: {
      // A tab's title, greyed when the tab cannot be chosen.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item || item->CtlType != ODT_TAB || item->hwndItem != tabs_) return FALSE;
      const TabControl& tabs = form_.Get<TabControl>(tabName_);
      const int index = static_cast<int>(item->itemID);
      if (index < 0 || index >= tabs.Tabs()) return FALSE;
      RECT place = item->rcItem;
      SetBkMode(item->hDC, TRANSPARENT);
      SetTextColor(item->hDC, GetSysColor(tabs.TabEnabled(index) && tabs.Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      DrawTextA(item->hDC, tabs.TabCaption(index).c_str(), -1, &place, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      // A control's own text colour; a line of text the program writes lies on the window's face.
      const auto found = ids_.find(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      if (found == ids_.end()) return 0;
      const Control& control = form_.Get<Control>(found->second);
      const auto* box = dynamic_cast<const TextBox*>(&control);
      if (control.ForeColor() < 0 && !(box && box->Borderless())) return 0;
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (control.ForeColor() >= 0) SetTextColor(dc, static_cast<COLORREF>(control.ForeColor()));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
      if (close_ && close_()) {
        PostQuitMessage(0);
      } else if (dynamic_cast<ModelessForm*>(&form_)) {
        Refresh();  // its close box hid it
      }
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

bool FormWindow::Shown(const Control& control, int page) const {
  if (!control.Visible() || (control.Page() >= 0 && control.Page() != page)) return false;
  const std::string& tabs = control.InnerTabs();
  if (tabs.empty() || !form_.Has(tabs)) return true;
  const auto measured = measuring_.find(tabs);
  const int chosen = measured != measuring_.end() ? measured->second : form_.Get<TabControl>(tabs).Tab();
  return chosen == control.InnerPage() && Shown(form_.Get<Control>(tabs), page);
}

// The shown controls of a page (or, outside: those outside the tabs) in
// layout order; the blocks of frames placed by height (a frame moved above
// another) take each other's places.
std::vector<const Control*> FormWindow::Flowing(int page, bool outside) const {
  std::vector<const Control*> shown;
  for (const std::string& name : form_.Order()) {
    const Control& control = form_.Get<Control>(name);
    if (name == tabName_ || IsFrame(control) || !Shown(control, page)) continue;
    if ((control.Page() < 0) == outside || tabName_.empty()) shown.push_back(&control);
  }
  struct Block {
    size_t begin, end;
    int top;
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < shown.size();) {
    size_t j = i;
    while (j < shown.size() && shown[j]->Frame() == shown[i]->Frame()) ++j;
    const std::string& frame = shown[i]->Frame();
    const int top = !frame.empty() && form_.Has(frame) ? form_.Get<Control>(frame).Top() : 0;
    if (top > 0) blocks.push_back({i, j, top});
    i = j;
  }
  std::vector<Block> sorted = blocks;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.top < b.top; });
  bool moved = false;
  for (size_t k = 0; k < blocks.size(); ++k) moved = moved || sorted[k].begin != blocks[k].begin;
  if (!moved) return shown;
  std::vector<const Control*> result;
  size_t next = 0, block = 0;
  while (next < shown.size()) {
    if (block < blocks.size() && blocks[block].begin == next) {
      for (size_t i = sorted[block].begin; i < sorted[block].end; ++i) result.push_back(shown[i]);
      next = blocks[block++].end;
    } else {
      result.push_back(shown[next++]);
    }
  }
  return result;
}

// The frame a control is drawn in ("": none).
std::string FormWindow::FrameOf(const Control& control) const {
  const std::string& frame = control.Frame();
  return !frame.empty() && form_.Has(frame) && IsFrame(form_.Get<Control>(frame)) ? frame : std::string();
}

// Places controls in rows of the columns from `first` on, `count` wide,
// from the top y down and `inset` in from the columns' edges; the y below
// the last row.
int FormWindow::Cells(const std::vector<const Control*>& controls, int first, int count, int inset, int y, bool apply) {
  const int cell = (count * form_.ColumnWidth() - 2 * inset) / count;
  const int left = kMargin + first * form_.ColumnWidth() + inset;
  int column = 0, lines = 1;
  const auto endRow = [&] {
    if (column == 0) return;
    y += lines * kRowHeight;
    column = 0;
    lines = 1;
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& control = *controls[i];
    const bool tree = dynamic_cast<const TreeView*>(&control) != nullptr;
    const int wanted = control.Span() > 0 ? control.Span() : form_.UsualSpan();
    const int span = tree || wanted > count ? count : wanted;
    const int high = tree ? kTreeRows : std::max(1, control.Lines());
    if (tree || control.NewRow() || column + span > count) endRow();
    // A label stays with the field after it: at the row's end it begins the next row.
    if (dynamic_cast<const Label*>(&control) && column > 0 && column + span == count && i + 1 < controls.size() &&
        NamedByLabel(*controls[i + 1]) && !controls[i + 1]->NewRow())
      endRow();
    if (apply) {
      HWND child = windows_[control.Name()];
      // A label's text stands on the line of the fields' texts beside it.
      const int drop = dynamic_cast<const Label*>(&control) ? kLabelDrop : 0;
      MoveWindow(child, left + column * cell, y + drop, span * cell - kGap, high * kRowHeight - 4 - drop, FALSE);
      ShowWindow(child, SW_SHOW);
    }
    column += span;
    lines = std::max(lines, high);
    if (tree) endRow();
  }
  endRow();
  return y;
}

// Places the controls from the top y down (moving their windows when apply
// is set): those outside frames in rows across the window, each frame's
// inside its edges, frames of fewer columns side by side; the y below the last.
int FormWindow::Flow(const std::vector<const Control*>& controls, int y, bool apply) {
  const int columns = form_.Columns();
  int rowTop = y, rowBottom = y, used = 0;
  for (size_t i = 0; i < controls.size();) {
    const std::string frame = FrameOf(*controls[i]);
    size_t j = i;
    while (j < controls.size() && FrameOf(*controls[j]) == frame) ++j;
    const std::vector<const Control*> block(controls.begin() + static_cast<long>(i), controls.begin() + static_cast<long>(j));
    i = j;
    if (frame.empty()) {
      rowTop = rowBottom = Cells(block, 0, columns, 0, rowBottom, apply);
      used = 0;
      continue;
    }
    const int span = form_.Get<Control>(frame).Span();
    const int wide = span <= 0 || span > columns ? columns : span;  // a frame takes the row unless told
    if (used + wide > columns) {
      rowTop = rowBottom;
      used = 0;
    }
    const int end = Cells(block, used, wide, kFrameInset, rowTop + kFrameCaption, apply);
    if (apply) {
      HWND box = windows_[frame];
      MoveWindow(box, kMargin + used * form_.ColumnWidth(), rowTop, wide * form_.ColumnWidth() - kGap / 2,
                 end - rowTop + kFrameBelow / 2, FALSE);
      ShowWindow(box, SW_SHOW);
      framesShown_.insert(frame);
    }
    rowBottom = std::max(rowBottom, end + kFrameBelow);
    used += wide;
  }
  return rowBottom;
}

int FormWindow::PageHeight(int page) {
  const int top = kMargin + kTabStrip + kMargin;
  return Flow(Flowing(page, false), top, false) - kMargin + 4;
}

int FormWindow::Layout(int page, bool apply) {
  if (apply) {
    framesShown_.clear();
    for (const auto& [name, child] : windows_)
      if (name != tabName_ && !Shown(form_.Get<Control>(name), page)) ShowWindow(child, SW_HIDE);
  }
  int y = kMargin;
  if (!tabName_.empty()) {
    Flow(Flowing(page, false), y + kTabStrip + kMargin, apply);
    if (apply) MoveWindow(tabs_, kMargin, y, form_.Columns() * form_.ColumnWidth(), pageHeight_, FALSE);
    y += pageHeight_ + kMargin;
  }
  y = Flow(Flowing(page, true), y, apply);
  if (apply)
    for (const auto& [name, child] : windows_)
      if (IsFrame(form_.Get<Control>(name)) && !framesShown_.count(name)) ShowWindow(child, SW_HIDE);
  return y + kMargin;
}

void FormWindow::Refresh() {
  // A window beside the main one goes once its form hides, as by its Apply.
  if (auto* modeless = dynamic_cast<ModelessForm*>(&form_); modeless && !modeless->Visible()) {
    ShowWindow(window_, SW_HIDE);
    return;
  }
  refreshing_ = true;
  SetWindowTextA(window_, form_.Caption().c_str());
  EnableWindow(window_, form_.Enabled());
  for (const auto& [name, item] : menuItems_)
    EnableMenuItem(item.first, static_cast<UINT>(item.second),
                   MF_BYCOMMAND | (form_.Get<Control>(name).Enabled() ? MF_ENABLED : MF_GRAYED));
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
      // A selection the program chose: the field shows it and takes the keys.
      if (text->SelectionChoices() != selections_[name]) {
        selections_[name] = text->SelectionChoices();
        SendMessageA(child, EM_SETSEL, static_cast<WPARAM>(text->SelectionStart()),
                     static_cast<LPARAM>(text->SelectionStart() + text->SelectionLength()));
        SetFocus(child);
      }
    } else if (auto* combo = dynamic_cast<const ComboBox*>(&control)) {
      SendMessageA(child, CB_RESETCONTENT, 0, 0);
      for (int i = 0; i < combo->ListCount(); ++i)
        SendMessageA(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(combo->List(i).c_str()));
      SendMessageA(child, CB_SETCURSEL, combo->ListIndex(), 0);
      if (combo->GetStyle() == ComboBox::Style::DropDownCombo) SetWindowTextA(child, combo->Text().c_str());
    } else if (auto* tree = dynamic_cast<const TreeView*>(&control)) {
      ShowTree(child, *tree);
      if (tree->FocusRequests() != focusRequests_[name]) {
        focusRequests_[name] = tree->FocusRequests();
        SetFocus(child);
      }
    } else if (!dynamic_cast<const TabControl*>(&control)) {
      SetWindowTextA(child, control.Caption().c_str());
    }
  }
  Layout(tabName_.empty() ? 0 : form_.Get<TabControl>(tabName_).Tab(), true);
  if (tabs_) {
    // The tabs are drawn again when one became available or unavailable.
    const auto& tabs = form_.Get<TabControl>(tabName_);
    std::string availability(tabs.Enabled() ? "+" : "-");
    for (int i = 0; i < tabs.Tabs(); ++i) availability += tabs.TabEnabled(i) ? '1' : '0';
    if (availability != tabAvailability_) InvalidateRect(tabs_, nullptr, TRUE);
    tabAvailability_ = availability;
  }
  InvalidateRect(window_, nullptr, TRUE);
  refreshing_ = false;
}

bool FormWindow::TakeTabKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !msg.hwnd) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  if (!root || !GetPropA(root, "FormWindow")) return false;
  HWND next = GetNextDlgTabItem(root, GetFocus(), GetKeyState(VK_SHIFT) < 0);
  if (!next) return true;
  SetFocus(next);
  // A field reached by Tab has its text selected, as in a dialog.
  char className[32] = {};
  GetClassNameA(next, className, sizeof className);
  if (strcasecmp(className, WC_EDIT) == 0) SendMessageA(next, EM_SETSEL, 0, -1);
  return true;
}

int FormWindow::Run() {
  ShowWindow(window_, SW_SHOW);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (TakeTabKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace yrel::setarn::forms
