#pragma once
// A form shown as a window of the platform's window system: one child
// control per form control, laid out in layout order, those of the
// current tab page and those outside the tabs. A user's click, selection
// or typing reaches the form control (Press, SetListIndex, SetText; in a
// tree: ClickNode, SetExpanded, DoubleClick); after
// each the window shows the form's state again. The close box asks the
// form through the close function; a form that unloads itself (its Exit)
// ends the loop too. Owned by its creator; UI thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "configtool/forms/Form.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn::forms {

class TreeView;

class FormWindow {
 public:
  // close: true when the form may close (it then ends the message loop).
  // An owner keeps the window above it (a window shown beside the main one).
  FormWindow(Form& form, std::function<bool()> close, HWND owner = nullptr);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Posted from any thread: shows the window in front and runs the
  // handler given to OnBroughtToFront.
  static constexpr UINT kBringToFront = WM_APP + 1;
  void OnBroughtToFront(std::function<void()> handler) { broughtToFront_ = std::move(handler); }

  HWND Window() const { return window_; }
  HWND ControlWindow(const std::string& name) const;
  // Shows the form's present state.
  void Refresh();
  // Runs the message loop until the form closes; the exit code.
  int Run();
  // Tab and Shift+Tab within a form's window move the focus to the next or
  // the previous control (a field's text selected), as on a dialog, rather
  // than reaching the field as a character. True when the message was such
  // a key and is taken.
  static bool TakeTabKey(const MSG& msg);

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(int id, int code);
  void TreeNotify(HWND from, UINT code, LPARAM lParam);
  void ShowTree(HWND window, const TreeView& tree);
  bool Shown(const Control& control, int page) const;
  std::vector<const Control*> Flowing(int page, bool outside) const;
  std::string FrameOf(const Control& control) const;
  int Cells(const std::vector<const Control*>& controls, int first, int count, int inset, int y, bool apply);
  int Flow(const std::vector<const Control*>& controls, int y, bool apply);
  int PageHeight(int page);
  // Places the page's controls and the rest (moving the windows when apply
  // is set); the height of the client area they need.
  int Layout(int page, bool apply);

  Form& form_;
  std::function<bool()> close_;
  std::function<void()> broughtToFront_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  // The usual font in bold, for the controls that ask for it; made once.
  HFONT boldFont_ = nullptr;
  std::string tabName_;
  // The strips of the tab controls on pages, and while the window's size is
  // found, the page each is taken to show.
  std::map<HWND, std::string> innerTabs_;
  std::map<std::string, int> measuring_;
  std::map<int, std::string> ids_;
  std::map<std::string, HWND> windows_;
  // The menu entries: their pop-up and command id by control name.
  std::map<std::string, std::pair<HMENU, int>> menuItems_;
  // Per tree window: the nodes' shape last shown and their items by node index.
  std::map<HWND, std::string> treeShapes_;
  std::map<HWND, std::vector<HTREEITEM>> treeItems_;
  bool refreshing_ = false;
  int pageHeight_ = 0;
  std::set<std::string> framesShown_;
  std::string tabAvailability_;
  std::map<std::string, int> selections_;
  std::map<std::string, int> focusRequests_;
};

}  // namespace yrel::setarn::forms
