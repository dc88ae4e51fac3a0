/*
 * Provides a window for editing the macro modules of one project: a list of its items, the text of
 * the selected one, an output pane, an error line and buttons. Show builds the window on first use
 * and fills the list; Fill calls Select, which loads an item's source into the text control. Edits
 * live only in that control until KeepText writes them to the project under the name in selected_.
 * For this reason KeepText has to run before project_ or selected_ changes. The window procedure
 * reaches the object through a window property and turns clicks into calls of its methods.
 */
#include "platform/vba/editor/MacroEditor.h"

#include <algorithm>
#include <vector>

#include "platform/afx/ClearPlace.h"
#include "platform/com/Utf16.h"
#include "platform/vba/basic/BasicError.h"
#include "platform/vba/basic/BasicLexer.h"
#include "platform/vba/basic/BasicParser.h"
#include "platform/vba/engine/ApcProject.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/WinHelp.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::vba::editor {
namespace {

constexpr const char* kClass = "YrelMacroEditor";
// Each id is given to its control in the menu argument of CreateWindowExA and comes back in the
// low word of WM_COMMAND's wParam.
constexpr int kListId = 1, kTextId = 2, kErrorId = 3, kViewId = 4, kSaveId = 5, kInsertId = 6, kImmediateId = 7, kRemoveId = 8;
// The macro language's help, asked for with F1.
constexpr const char* kHelpFile = "Vba.hlp";
// The Immediate pane keeps the last lines printed, no more.
constexpr size_t kImmediateKept = 16 * 1024;

// The class goes with this library: one left in the window table would keep
// a procedure of the unloaded code and fail the next load's registration.
WindowClassRemoval g_classRemoval(kClass);

// The extra character makes room for the terminating zero that GetWindowTextA writes; the resize
// then drops it.
std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// The edit control keeps CR LF line ends; the project keeps LF.
std::string ToControl(const std::string& s) {
  // Each LF gains a CR before it, so "a\nb" becomes "a\r\nb". The input must hold bare LF ends: a
  // CR already there would be doubled.
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
std::string FromControl(const std::string& s) {
  // Drops every CR, not just those before an LF, which undoes ToControl for text with LF ends.
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

CMacroEditor::CMacroEditor(std::string title) : title_(std::move(title)) {}
// The window's property holds a bare pointer to this object, so the window must not outlive it.
CMacroEditor::~CMacroEditor() { Destroy(); }

void CMacroEditor::Show(HWND owner, bool show, engine::CApcProject* project, const char* item) {
  if (show && !window_) {
    // Registration runs once, at the first Show that needs a window, and its result is remembered:
    // after a failure later calls return here without trying again.
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &CMacroEditor::Procedure;
      wc.lpszClassName = kClass;
      const bool registered = RegisterClassA(&wc) != 0;
      g_classRemoval.Registered(registered);
      return registered;
    }();
    if (!registered) return;
    window_ = CreateWindowExA(0, kClass, title_.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 640, 480, owner, nullptr, nullptr,
                              nullptr);
    if (!window_) return;
    // Set only after CreateWindowExA returns, so messages sent during creation find no object and
    // get the default handling.
    SetPropA(window_, "editor", this);
    list_ = CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 0, 0, 160, 420, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    // The module's text as a text editor edits it: Return breaks the line,
    // Tab indents, lines scroll both ways and are not wrapped.
    text_ = CreateWindowExA(0, WC_EDIT, "",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                            164, 0, 460, 420, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), nullptr,
                            nullptr);
    SendMessageA(text_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    error_ = CreateWindowExA(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, 0, 424, 444, 20, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kErrorId)), nullptr, nullptr);
    view_ = CreateWindowExA(0, WC_BUTTON, "View Project", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 448, 424, 92, 20,
                            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)), nullptr, nullptr);
    save_ = CreateWindowExA(0, WC_BUTTON, "Save", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 544, 424, 80, 20, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSaveId)), nullptr, nullptr);
    insert_ = CreateWindowExA(0, WC_BUTTON, "Insert Module", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 424, 100, 20,
                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInsertId)), nullptr, nullptr);
    remove_ = CreateWindowExA(0, WC_BUTTON, "Remove Module", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 424, 100, 20,
                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRemoveId)), nullptr, nullptr);
    // The pane starts with printed_, since lines may have been printed before there was a window.
    immediate_ = CreateWindowExA(0, WC_EDIT, printed_.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                     ES_READONLY,
                                 164, 340, 460, 80, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kImmediateId)),
                                 nullptr, nullptr);
    SendMessageA(immediate_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    RECT client{};
    GetClientRect(window_, &client);
    // The positions given at creation are provisional; the real client size decides here, and
    // again at each WM_SIZE.
    Layout(client.right, client.bottom);
    // It opens where it hides none of the program's windows, where there is room.
    RECT place{}, desktop{};
    GetWindowRect(window_, &place);
    GetClientRect(GetDesktopWindow(), &desktop);
    place = PlaceClearOfOtherWindows(window_, place, desktop);
    SetWindowPos(window_, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!window_) return;
  // The old text is kept while project_ still names its owner. Clearing selected_ then stops the
  // KeepText inside Fill from writing that text into an item of the same name in the new project.
  // A null project leaves the current one in place.
  if (project && project != project_) {
    KeepText();
    project_ = project;
    selected_.clear();
  }
  // Showing refills the list even if the window was already open, and with no item named it goes
  // back to the first one. Hiding only stores the edits.
  if (show) Fill(item);
  else KeepText();
  ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
}

bool CMacroEditor::Visible() const { return window_ && IsWindowVisible(window_); }

void CMacroEditor::Destroy() {
  // The window may already be gone with its owner. Otherwise the text is read while the control
  // exists, and the property is removed before DestroyWindow so that the messages of destruction
  // no longer reach this object.
  if (window_ && IsWindow(window_)) {
    KeepText();
    RemovePropA(window_, "editor");
    DestroyWindow(window_);
  }
  window_ = list_ = text_ = error_ = view_ = save_ = insert_ = remove_ = immediate_ = nullptr;
}

void CMacroEditor::Print(const std::string& line) {
  printed_ += line + "\r\n";
  if (printed_.size() > kImmediateKept) {
    // Cuts at a line end so that the pane begins with a whole line. With 16400 characters the
    // search starts at 16; an LF found at 30 removes 31 characters and leaves 16369. A single line
    // longer than the limit finds only its own ending, and everything goes.
    const size_t cut = printed_.find('\n', printed_.size() - kImmediateKept);
    printed_.erase(0, cut == std::string::npos ? printed_.size() : cut + 1);
  }
  if (!immediate_) return;
  // The last line in view.
  SetWindowTextA(immediate_, printed_.c_str());
  SendMessageA(immediate_, EM_SETSEL, printed_.size(), printed_.size());
}

// Drops the project without KeepText: text not yet stored is discarded. The pointer is only
// compared, not followed, and a project other than the current one changes nothing.
void CMacroEditor::Forget(engine::CApcProject* project) {
  if (project_ != project) return;
  project_ = nullptr;
  selected_.clear();
  if (list_) SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  if (text_) SetWindowTextA(text_, "");
  if (error_) SetWindowTextA(error_, "");
}

// The list on the left, the text filling the rest above the Immediate pane,
// the error line and the buttons along the bottom.
void CMacroEditor::Layout(int width, int height) {
  constexpr int kList = 160, kGap = 4, kBar = 20, kView = 92, kSave = 80, kImmediate = 80;
  // For a client area of 624 by 444, text is 420 and code 336: the list is 372 high, the buttons
  // under it stand at 376 and 400, and the Immediate pane fills 340 to 420. In the bottom row the
  // error line is 444 wide, with the other buttons at 448 and 544.
  const int text = std::max(0, height - kBar - kGap);
  const int code = std::max(0, text - kImmediate - kGap);
  MoveWindow(list_, 0, 0, kList, std::max(0, text - 2 * kBar - 2 * kGap), TRUE);
  MoveWindow(insert_, 0, std::max(0, text - 2 * kBar - kGap), kList, kBar, TRUE);
  MoveWindow(remove_, 0, std::max(0, text - kBar), kList, kBar, TRUE);
  MoveWindow(text_, kList + kGap, 0, std::max(0, width - kList - kGap), code, TRUE);
  MoveWindow(immediate_, kList + kGap, code + kGap, std::max(0, width - kList - kGap), text - code - kGap, TRUE);
  MoveWindow(error_, 0, text + kGap, std::max(0, width - kView - kSave - 2 * kGap), kBar, TRUE);
  MoveWindow(view_, width - kView - kSave - kGap, text + kGap, kView, kBar, TRUE);
  MoveWindow(save_, width - kSave, text + kGap, kSave, kBar, TRUE);
}

void CMacroEditor::Fill(const char* item) {
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  if (!project_) return;
  const auto items = project_->Items();
  // Without a matching name the first item is selected.
  int select = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // The list box has no sorting style, so a row's index equals the item's index in Items().
    // Select relies on this when it takes the index of a clicked row.
    SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].name.c_str()));
    if (item && basic::SameName(items[i].name, item)) select = static_cast<int>(i);
  }
  if (!items.empty()) Select(select);
  ShowErrors();
}

// KeepText comes first because the control still holds the text of the old selected_, and Items()
// is read after it to see the stored source. An index of -1, which LB_GETCURSEL gives for no
// selection, is turned away. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not call itself
// again.
void CMacroEditor::Select(int index) {
  KeepText();
  if (!project_) return;
  const auto items = project_->Items();
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  selected_ = items[static_cast<size_t>(index)].name;
  SetWindowTextA(text_, ToControl(items[static_cast<size_t>(index)].source).c_str());
}

void CMacroEditor::KeepText() {
  // A window gone with its owner holds no text: it must not empty the module.
  if (!project_ || selected_.empty() || !text_ || !IsWindow(text_)) return;
  // Line ends are brought back to LF before the comparison, so an untouched module with LF ends
  // matches its source and is not written again.
  const std::string text = FromControl(WindowText(text_));
  for (const auto& item : project_->Items())
    if (item.name == selected_ && item.source != text) {
      project_->PutSource(yrel::com::Utf8ToUtf16(selected_).c_str(), yrel::com::Utf8ToUtf16(text).c_str());
      ShowErrors();
    }
}

// A new standard module, named Module1, Module2, ... after the first free
// name, selected with its empty text and the focus in it.
void CMacroEditor::InsertModule() {
  if (!project_) return;
  KeepText();
  const auto items = project_->Items();
  std::string name;
  // A clash empties the name, which keeps the loop going. With Module1 and Module3 present, 1
  // clashes and 2 is free, giving Module2.
  for (int n = 1; name.empty(); ++n) {
    name = "Module" + std::to_string(n);
    for (const auto& item : items)
      if (basic::SameName(item.name, name)) name.clear();
  }
  if (FAILED(project_->AddItem(yrel::com::Utf8ToUtf16(name).c_str(), APC_ITEM_MODULE, nullptr))) return;
  // Fill finds the new item by name and loads its text; the focus can then go to the control.
  Fill(name.c_str());
  SetFocus(text_);
}

// The selected standard module removed from the project once the user says
// so; the host's document item is not a module and stays.
void CMacroEditor::RemoveModule() {
  if (!project_ || selected_.empty()) return;
  KeepText();
  bool module = false;
  for (const auto& item : project_->Items()) module |= item.name == selected_ && item.kind == APC_ITEM_MODULE;
  if (!module) {
    MessageBoxA(window_, ("\"" + selected_ + "\" is not a module of the project: it cannot be removed.").c_str(),
                "Remove Module", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (MessageBoxA(window_, ("Remove " + selected_ + " and its macros from the project?").c_str(), "Remove Module",
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The name is copied because selected_ is cleared before the call. While it is empty KeepText
  // does nothing, so the text still in the control is not written back during the removal or the
  // refill.
  const std::string removed = selected_;
  selected_.clear();
  if (project_->RemoveModule(removed) != S_OK) return;
  Fill(nullptr);
}

// The edits go into the project first, so that the save request covers what was just typed.
void CMacroEditor::Save() {
  if (!project_) return;
  KeepText();
  // The line tells how this save went: a refusal, or what it said before.
  if (FAILED(project_->RequestSave())) SetWindowTextA(error_, "The project was not saved.");
  else ShowErrors();
}

void CMacroEditor::ShowErrors() {
  std::string line;
  if (project_)
    for (const auto& item : project_->Items()) {
      try {
        basic::ParseModule(item.name, item.source);
      } catch (const basic::CompileError& e) {
        line = "Compile error in " + item.name + ", line " + std::to_string(e.line) + ": " + e.what();
        break;
      }
    }
  SetWindowTextA(error_, line.c_str());
}

LRESULT CALLBACK CMacroEditor::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null before Show sets the property and after Destroy removes it; each branch tests for this
  // and falls through to the default handling.
  auto* self = static_cast<CMacroEditor*>(GetPropA(hwnd, "editor"));
  if (self && message == WM_COMMAND && LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
    self->Select(static_cast<int>(SendMessageA(self->list_, LB_GETCURSEL, 0, 0)));
    return 0;
  }
  // BN_CLICKED is zero, a value other commands may carry in the high word too, so the ids are
  // checked as well. The last branch serves the view button and needs its own test for a project;
  // the other methods make theirs.
  if (self && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
      (LOWORD(wParam) == kViewId || LOWORD(wParam) == kSaveId || LOWORD(wParam) == kInsertId ||
       LOWORD(wParam) == kRemoveId)) {
    if (LOWORD(wParam) == kSaveId) self->Save();
    else if (LOWORD(wParam) == kInsertId) self->InsertModule();
    else if (LOWORD(wParam) == kRemoveId) self->RemoveModule();
    else if (self->project_) self->project_->RequestShow();
    return 0;
  }
  // F1 pressed in a child control arrives here too, as the default handling of WM_HELP passes it
  // to the parent.
  if (self && message == WM_HELP) {
    WinHelpA(hwnd, kHelpFile, HELP_FINDER, 0);
    return TRUE;
  }
  if (self && message == WM_SIZE && self->text_) {
    self->Layout(LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  // Activating the window gives the focus to the frame, which hands it on so that typing goes into
  // the module.
  if (self && message == WM_SETFOCUS && self->text_) {
    SetFocus(self->text_);
    return 0;
  }
  // Closing only hides the window. The default handling would destroy it and leave the handles
  // held here stale; this way the next Show uses the same window.
  if (self && message == WM_CLOSE) {
    self->KeepText();
    ShowWindow(hwnd, SW_HIDE);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace yrel::vba::editor
