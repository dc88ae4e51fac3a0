/*
 * Plays a script of steps on the program's own windows with real clicks and keys, and logs each
 * step. Start reads the script and arms a timer; on each tick OnTimer gives the current line to
 * Step, which returns true when the step is over and false to be tried again on the next tick.
 * Boxes and dialogs the program asks for arrive in Answer, which uses up the replies that earlier
 * steps have queued. The free functions find a window, control, tab or tree item by its text and
 * give the screen place to click. A failure ends the run by moving next_ past the last line.
 */
#include "configtool/operator/SetarnOperator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "platform/base/Clock.h"
#include "platform/base/FileApi.h"
#include "platform/base/ProcessId.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::setarn {
namespace {

// A tick completes at most one step, so a script of 100 steps takes at least about 5 seconds.
constexpr UINT kTickMs = 50;
// The limit holds for every step that is retried, "wait" included: a wait of 30000 fails instead
// of ending.
constexpr DWORD kLongestWaitMs = 20000;
// A timer callback gets no pointer of the caller's, so OnTimer finds its operator here. One
// operator plays at a time, and it must outlive the timer's ticks.
SetarnOperator* g_playing = nullptr;

// Reads the next word, or the text between two quotes, which may hold spaces but no quote. At the
// end of the line the result is empty. Writing "" skips an argument: click None "" "FCS Head"
// gives a frame without a window.
std::string Argument(std::istringstream& in) {
  in >> std::ws;
  std::string word;
  if (in.peek() == '"') {
    in.get();
    std::getline(in, word, '"');
  } else {
    in >> word;
  }
  return word;
}

// Texts are cut at 1023 characters, so a match on anything further along is not seen.
std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Window class names do not depend on case, so the comparison ignores it.
bool IsClass(HWND window, const char* name) { return strcasecmp(ClassOf(window).c_str(), name) == 0; }

// A caption as the user reads it: an access key's "&" is not shown.
std::string Shown(const std::string& caption) {
  std::string shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    // "Sa&ve" gives "Save" and "A&&B" gives "A&B", since the character after the "&" is copied
    // unseen. A "&" at the very end has nothing to mark and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// A script may write the caption with its "&" or as shown; both match.
bool Named(HWND window, const std::string& caption) {
  const std::string text = Text(window);
  return text == caption || Shown(text) == caption;
}

// This program's visible top-level windows, the topmost first.
std::vector<HWND> TopLevels() {
  std::vector<HWND> windows;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    // Windows of other processes are left out, so an equal caption elsewhere on the desktop is not
    // taken for ours.
    if (IsWindowVisible(w) && process == GetCurrentProcessId()) windows.push_back(w);
  }
  return windows;
}

std::vector<HWND> Windows(const std::string& caption) {
  std::vector<HWND> found;
  for (HWND w : TopLevels())
    if (Named(w, caption)) found.push_back(w);
  return found;
}

// The visible windows below a window, in window order.
void Descendants(HWND parent, std::vector<HWND>& out) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    // A hidden window ends the descent, so controls on a page that is not showing are not found.
    if (!IsWindowVisible(w)) continue;
    out.push_back(w);
    Descendants(w, out);
  }
}

std::vector<HWND> Controls(HWND window) {
  std::vector<HWND> controls;
  Descendants(window, controls);
  return controls;
}

RECT OnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The low four bits of a button's style are a number for its kind, not separate flags, so they are
// masked and compared as a whole.
bool IsGroupBox(HWND w) { return IsClass(w, WC_BUTTON) && (GetWindowLongPtrA(w, GWL_STYLE) & 0x0F) == BS_GROUPBOX; }

// A static control without text, such as a picture or a line, names nothing.
bool IsLabel(HWND w) { return IsClass(w, WC_STATIC) && !Shown(Text(w)).empty(); }

// The item of that text in a tree window, searched depth first; null when none.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM first, const std::string& text) {
  for (HTREEITEM item = first; item;
       item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    char buffer[256] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    // The item is tested before its children and its later siblings, so of several items with
    // equal text the first from the top is returned.
    if (text == buffer) return item;
    // A leaf has no child: the null that comes back makes the recursive loop end at once.
    const auto child = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (HTREEITEM found = FindTreeItem(tree, child, text)) return found;
  }
  return nullptr;
}

// Where a tree window of that window shows the item's text (screen pixels);
// false while no tree shows it.
bool TreeItemOnScreen(const std::string& text, const std::string& window, RECT& place) {
  for (HWND top : Windows(window))
    for (HWND w : Controls(top)) {
      if (!IsClass(w, WC_TREEVIEW)) continue;
      const auto root = reinterpret_cast<HTREEITEM>(SendMessageA(w, TVM_GETNEXTITEM, TVGN_ROOT, 0));
      HTREEITEM item = FindTreeItem(w, root, text);
      if (!item) continue;
      *reinterpret_cast<HTREEITEM*>(&place) = item;
      // The message reads the item's handle from the start of the rectangle it will fill, and TRUE
      // asks for the text part alone. It fails while a parent is collapsed, so the calling step
      // waits until the item shows.
      if (!SendMessageA(w, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&place))) return false;
      // The rectangle is relative to the tree's client area and is moved with its size kept. With
      // that area at 300,200 on the screen, 20,40 to 80,56 becomes 320,240 to 380,256.
      POINT corner{place.left, place.top};
      ClientToScreen(w, &corner);
      place = RECT{corner.x, corner.y, corner.x + place.right - place.left, corner.y + place.bottom - place.top};
      return true;
    }
  return false;
}

// Searches the topmost window first and returns the first tab control with a tab of that title.
// The index is set only when one is found.
HWND FindTabs(int& index, const std::string& tab) {
  for (HWND top : TopLevels())
    for (HWND w : Controls(top)) {
      if (!IsClass(w, WC_TABCONTROL)) continue;
      const int count = static_cast<int>(SendMessageA(w, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[128] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(w, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        if (text == tab) {
          index = i;
          return w;
        }
      }
    }
  return nullptr;
}

RECT TabOnScreen(HWND tabs, int index) {
  RECT r{};
  SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  // A null target means screen coordinates, and the count of 2 converts the rectangle as its two
  // corner points.
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Edges that only touch do not overlap: 0 to 10 and 10 to 20 give false, 0 to 11 and 10 to 20 give
// true.
bool Overlap(LONG a1, LONG a2, LONG b1, LONG b2) { return a1 < b2 && b1 < a2; }

// The window that names a field: the nearest visible control before it on
// its row, or else the nearest above it; a frame whose caption is just above.
// The innermost frame around a control (none: null).
HWND FrameAround(HWND control, const std::vector<HWND>& around) {
  const RECT c = OnScreen(control);
  HWND inner = nullptr;
  LONG area = 0;
  for (HWND w : around) {
    // A frame need not be the parent of what it encloses, so screen rectangles decide. Shared
    // edges count as inside, and the smallest enclosing frame wins.
    if (!IsGroupBox(w) || w == control) continue;
    const RECT r = OnScreen(w);
    const LONG size = (r.right - r.left) * (r.bottom - r.top);
    if (c.left >= r.left && c.right <= r.right && c.top >= r.top && c.bottom <= r.bottom && (!inner || size < area)) {
      inner = w;
      area = size;
    }
  }
  return inner;
}

// The control of that caption in the first window of that caption that has
// one (the topmost: a box over its dialog), or in any window; with a frame
// caption, only inside the innermost frame of that caption ("None" of "FCS Head").
HWND FindControl(const std::string& caption, const std::string& window, const std::string& frame) {
  for (HWND top : TopLevels()) {
    if (!window.empty() && !Named(top, window)) continue;
    const std::vector<HWND> controls = Controls(top);
    for (HWND w : controls) {
      // A label or frame may carry the same caption as the control meant, but it is not what a
      // click is for.
      if (!Named(w, caption) || IsClass(w, WC_STATIC) || IsGroupBox(w)) continue;
      if (frame.empty()) return w;
      if (HWND around = FrameAround(w, controls); around && Named(around, frame)) return w;
    }
  }
  return nullptr;
}

HWND Namer(HWND field, const std::vector<HWND>& around) {
  const RECT f = OnScreen(field);
  const HWND frame = FrameAround(field, around);
  HWND left = nullptr, above = nullptr;
  LONG leftEdge = -100000, aboveEdge = -100000;
  for (HWND w : around) {
    // Only what shares the field's frame names it.
    if (w == field || IsGroupBox(w) || FrameAround(w, around) != frame) continue;
    const RECT r = OnScreen(w);
    // The control whose right edge lies furthest right is the nearest. For a field starting at
    // 100, one ending at 95 beats one ending at 60; an end at 102 still counts as before the
    // field, 103 does not.
    if (Overlap(r.top, r.bottom, f.top, f.bottom) && r.right <= f.left + 2 && r.right > leftEdge) {
      leftEdge = r.right;
      left = w;
    }
    // Above means a gap of less than 40 pixels: for a field with its top at 200, a bottom edge at
    // 161 counts and one at 160 does not.
    if (Overlap(r.left, r.right, f.left, f.right) && r.bottom <= f.top + 2 && f.top - r.bottom < 40 && r.bottom > aboveEdge) {
      aboveEdge = r.bottom;
      above = w;
    }
  }
  // The nearest neighbour itself must be a label. In a row of label, field, field, the second
  // field has the first one before it, so it is not given the distant label and must be named from
  // above.
  if (left && IsLabel(left)) return left;
  if (above && IsLabel(above)) return above;
  // The first row inside a frame, with nothing before it on the row: the frame's caption names it.
  if (frame && !left && !Shown(Text(frame)).empty() && f.top - OnScreen(frame).top < 40) return frame;
  return nullptr;
}

std::string Place(HWND w) {
  const RECT r = OnScreen(w);
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top) + ")";
}

// The share of a screen rectangle's pixels in a colour, per thousand.
int ColourShare(const RECT& r, COLORREF colour, int& count) {
  // Besides the share, count returns the number of matching pixels; 30 of 1200 give 25. Without a
  // screen picture the result is -1 and count stays 0.
  count = 0;
  HBITMAP screen = yrel::platform::win::GrabScreen();
  if (!screen) return -1;
  DIBSECTION dib{};
  GetObjectA(screen, sizeof dib, &dib);
  const auto* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  int all = 0;
  // The ranges are cut to the bitmap, so a rectangle partly off the screen does not read outside
  // its bits.
  for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(dib.dsBm.bmHeight, r.bottom); ++y)
    for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(dib.dsBm.bmWidth, r.right); ++x) {
      const DWORD px = bits[y * dib.dsBm.bmWidth + x] & 0xFFFFFF;
      ++all;
      // The pixel holds red in its high byte and a COLORREF holds it in the low one, so the parts
      // are put in order before comparing: 0xFF0000 in the bitmap is RGB(255, 0, 0).
      count += RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) == colour;
    }
  DeleteObject(screen);
  return all ? count * 1000 / all : 0;
}

}  // namespace

// Without a script in the environment nothing is installed and false is returned. Empty lines and
// lines starting with "#" are dropped here, so they are not counted as steps.
bool SetarnOperator::Start() {
  const char* path = std::getenv("YREL_OPERATOR_SCRIPT");
  if (!path || !*path) return false;
  if (const char* log = std::getenv("YREL_OPERATOR_LOG")) logPath_ = log;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines_.push_back(line);
  g_playing = this;
  // The responder keeps this pointer, so the operator has to live as long as the responder is in
  // place.
  yrel::platform::SetUiResponder([this](const yrel::platform::UiCall& call) { return Answer(call); });
  Log("operator: " + std::to_string(lines_.size()) + " steps from " + path);
  // Without a window the ticks come through this thread's message loop, so steps run on the thread
  // that owns the windows and only while it handles messages.
  return SetTimer(nullptr, 0, kTickMs, &SetarnOperator::OnTimer) != 0;
}

yrel::platform::UiAnswer SetarnOperator::Answer(const yrel::platform::UiCall& call) {
  using yrel::platform::UiKind;
  const char* kind = call.kind == UiKind::Box        ? "Box"
                     : call.kind == UiKind::OpenFile ? "OpenFile"
                     : call.kind == UiKind::SaveFile ? "SaveFile"
                                                     : "Dialog";
  const std::string asked =
      std::string(kind) + " \"" + call.caption + "\" \"" + call.text + "\"" + (call.path.empty() ? "" : " in \"" + call.path + "\"");
  // Recorded whether or not a reply is queued, since the "asked" step searches these texts.
  asked_.push_back(asked);
  yrel::platform::UiAnswer answer;
  // Replies are used once each and in order, so an "answer" or "shown" step must stand before the
  // step that brings up its box.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
    Log("asked: " + asked + (answer.show ? ", shown" : ", answered " + std::to_string(answer.result)));
    return answer;
  }
  // Unanswered: a box's OK, else its No or Cancel; a dialog cancelled.
  const UINT type = call.style & 0x0F;
  // The low bits of the style give the set of buttons. A style of 0x24 leaves 4, a box with Yes
  // and No but no Cancel, so 7 for No is returned; 1 is OK and 2 is Cancel.
  answer.result = call.kind != UiKind::Box ? 0 : type == 0 ? 1 : type == 4 ? 7 : 2;
  Log("asked: " + asked + ", unanswered");
  return answer;
}

void SetarnOperator::Log(const std::string& line) {
  if (logPath_.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  // The file is opened and closed for each line, so what was logged so far is kept if the program
  // stops suddenly. Lines are added after those of earlier runs.
  std::ofstream(logPath_, std::ios::app) << line << '\n';
}

void SetarnOperator::Fail(const std::string& why) {
  Log("operator failed: " + why);
  failed_ = true;
  // A failing step may still return true, after which OnTimer counts next_ one further. The test
  // there is therefore "at or past the end", not "at the end".
  next_ = lines_.size();
}

void CALLBACK SetarnOperator::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  SetarnOperator* self = g_playing;
  // A step that runs a loop of its own (a click's menu) leaves the ticks inside it alone.
  if (!self || self->busy_ || self->next_ >= self->lines_.size()) return;
  self->busy_ = true;
  const std::string line = self->lines_[self->next_];
  // Only the first try of a step logs it and starts its clock; retries come with waiting_ set.
  if (!self->waiting_) {
    self->Log(line);
    self->waitStart_ = GetTickCount();
  }
  const bool done = self->Step(line);
  self->waiting_ = !done && !self->failed_;
  if (done) ++self->next_;
  // Unsigned subtraction stays right when the tick count wraps round to zero between the two
  // readings.
  if (self->waiting_ && GetTickCount() - self->waitStart_ > kLongestWaitMs) {
    self->waiting_ = false;
    self->Fail("waited 20 s: " + line);
  }
  // Written only after the last step has finished without a failure, so this line in the log marks
  // a complete run.
  if (!self->failed_ && self->next_ == self->lines_.size() && done) self->Log("operator done");
  self->busy_ = false;
}

// True means the step is over, also after Fail; false means try again on the next tick. A step
// that acts and then returns false must remember that it has acted, as "menu" does with
// menuAsked_. Arguments the line does not give are empty.
bool SetarnOperator::Step(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  const std::string first = Argument(in);
  const std::string second = Argument(in);
  const std::string third = Argument(in);
  using namespace yrel::platform::win;
  if (verb == "log") {
    // Drops "log " from the front. A bare "log" has three characters, and substr from 4 would
    // throw, hence the minimum.
    Log(line.substr(std::min(line.size(), size_t{4})));
    return true;
  }
  if (verb == "answer") {
    yrel::platform::UiAnswer answer;
    answer.result = std::atoi(first.c_str());
    answer.text = second;
    answers_.push_back(answer);
    return true;
  }
  if (verb == "shown") {
    // The next box or dialog is the desktop's, for the user to work.
    yrel::platform::UiAnswer answer;
    answer.show = true;
    answers_.push_back(answer);
    return true;
  }
  if (verb == "box") {
    yrel::platform::ShownBox box;
    // No box yet means another try, but a box without the wanted button fails at once, since
    // waiting would not add one.
    switch (yrel::platform::ClickShownBox(first, second, box)) {
      case yrel::platform::BoxClick::Waiting: return false;
      // The box is the toolkit's, not a window of ours: its click is seen by what follows.
      case yrel::platform::BoxClick::Clicked: Log("box \"" + box.caption + "\": " + box.text); return true;
      case yrel::platform::BoxClick::NoButton: Fail("the box \"" + box.text + "\" has no button \"" + second + "\""); return true;
    }
    return true;
  }
  if (verb == "asked") {
    for (size_t i = 0; i < asked_.size(); ++i)
      if (asked_[i].find(first) != std::string::npos) {
        // The match and everything before it are removed, so successive steps also check the
        // order. With A, B and C recorded, asking for B leaves only C.
        asked_.erase(asked_.begin(), asked_.begin() + static_cast<long>(i) + 1);
        return true;
      }
    return false;
  }
  // The file counts as soon as it exists, whatever has been written to it by then.
  if (verb == "waitfile") return GetFileAttributesA(first.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (verb == "wait") return GetTickCount() - waitStart_ >= static_cast<DWORD>(std::atoi(first.c_str()));
  if (verb == "waitopen") return !Windows(first).empty();
  // This also holds for a window that has not opened yet, so a "waitopen" belongs before it.
  if (verb == "waitclosed") return Windows(first).empty();
  if (verb == "grab") {
    if (!SaveScreenshot(first.c_str())) Fail("no screen to grab");
    return true;
  }
  if (verb == "tab" || verb == "current" || verb == "tabgrey") {
    int index = -1;
    HWND tabs = FindTabs(index, first);
    if (!tabs) return false;
    // Returns false while another tab is selected, so the step waits for the change of page.
    if (verb == "current") return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index;
    if (verb == "tab") {
      if (!DesktopClick(Centre(TabOnScreen(tabs, index)))) Fail("the click on the tab did not arrive");
      return true;
    }
    RECT title = TabOnScreen(tabs, index);
    // Four pixels are taken off each side so that the tab's border is not counted with its title.
    InflateRect(&title, -4, -4);
    int grey = 0, black = 0;
    ColourShare(title, GetSysColor(COLOR_GRAYTEXT), grey);
    ColourShare(title, GetSysColor(COLOR_BTNTEXT), black);
    // Greyed needs more than 10 pixels of the grey text colour and not one of the normal colour:
    // 40 and 0 is greyed, 40 and 1 is not.
    const bool greyed = grey > 10 && black == 0;
    Log("tab \"" + first + "\": " + std::to_string(grey) + " grey and " + std::to_string(black) + " black pixels");
    if (greyed != (second == "yes")) Fail("the tab \"" + first + "\" is " + (greyed ? "" : "not ") + "drawn greyed");
    return true;
  }
  if (verb == "click" || verb == "field") {
    HWND target = nullptr;
    if (verb == "click") {
      target = FindControl(first, second, third);
    } else {
      // A field is found by whatever Namer says names it, not by its own text, which is its
      // content. The first match from the topmost window is kept.
      for (HWND top : TopLevels()) {
        if (!second.empty() && !Named(top, second)) continue;
        const std::vector<HWND> controls = Controls(top);
        for (HWND w : controls)
          if (!target && !IsClass(w, WC_STATIC) && !IsGroupBox(w) && Namer(w, controls) &&
              Named(Namer(w, controls), first))
            target = w;
      }
    }
    // A modal dialog disables the window beneath it, so the root window is tested as well as the
    // control. The step then waits instead of clicking on something that would not react.
    if (!target || !IsWindowEnabled(target) || !IsWindowEnabled(GetAncestor(target, GA_ROOT))) return false;
    const RECT r = OnScreen(target);
    // A check box or an option is clicked on its box, the rest in the middle.
    const LONG kind = GetWindowLongPtrA(target, GWL_STYLE) & 0x0F;
    POINT at = Centre(r);
    // For a check box with its left edge at 100 the click goes to 107, at half its height.
    if (IsClass(target, WC_BUTTON) && kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) at.x = r.left + 7;
    if (!DesktopClick(at)) Fail("the click on \"" + first + "\" did not arrive");
    return true;
  }
  if (verb == "beside") {
    HWND target = nullptr;
    for (HWND top : TopLevels()) {
      if (target || !Named(top, third)) continue;
      const std::vector<HWND> controls = Controls(top);
      for (HWND label : controls) {
        if (target || !IsClass(label, WC_STATIC) || !Named(label, first)) continue;
        const RECT l = OnScreen(label);
        // Collects what stands to the right of the label on its row; sorting then puts it in order
        // from left to right, whatever the window order.
        std::vector<std::pair<LONG, HWND>> row;
        for (HWND w : controls) {
          const RECT r = OnScreen(w);
          if (w != label && !IsClass(w, WC_STATIC) && r.left >= l.right - 2 && Overlap(r.top, r.bottom, l.top, l.bottom))
            row.emplace_back(r.left, w);
        }
        std::sort(row.begin(), row.end());
        // The number counts from 1: with controls starting at 210, 150 and 300, 2 picks the one at
        // 210. Zero, a word or a number past the row finds nothing, and the step waits.
        const size_t n = static_cast<size_t>(std::atoi(second.c_str()));
        if (n >= 1 && n <= row.size()) target = row[n - 1].second;
      }
    }
    if (!target || !IsWindowEnabled(target) || !IsWindowEnabled(GetAncestor(target, GA_ROOT))) return false;
    const RECT r = OnScreen(target);
    const LONG kind = GetWindowLongPtrA(target, GWL_STYLE) & 0x0F;
    POINT at = Centre(r);
    if (IsClass(target, WC_BUTTON) && kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) at.x = r.left + 7;
    if (!DesktopClick(at)) Fail("the click beside \"" + first + "\" did not arrive");
    return true;
  }
  if (verb == "expand" || verb == "node") {
    // The expand box lies left of the item's text, the text is clicked in its middle.
    RECT place{};
    // The item has no place on the screen until its parents are expanded, so the step is tried
    // again.
    if (!TreeItemOnScreen(first, second, place)) return false;
    const POINT at = verb == "node" ? Centre(place) : POINT{place.left - 8, (place.top + place.bottom) / 2};
    if (!DesktopClick(at)) Fail("the click on \"" + first + "\" did not arrive");
    return true;
  }
  if (verb == "type") {
    // No control is given, so the keys go to whatever has the focus; an earlier step has to put it
    // there.
    if (!DesktopType(first.c_str())) Fail("the keys of \"" + first + "\" did not arrive");
    return true;
  }
  if (verb == "key") {
    // "shift+tab" strikes Tab with Shift held.
    const bool shift = first.rfind("shift+", 0) == 0;
    const std::string name = shift ? first.substr(6) : first;
    // Any name other than enter, tab and escape strikes Backspace.
    const int key = name == "enter" ? VK_RETURN : name == "tab" ? VK_TAB : name == "escape" ? VK_ESCAPE : VK_BACK;
    if (!DesktopKey(key, false, shift)) Fail("the key " + first + " did not arrive");
    return true;
  }
  if (verb == "menu") {
    // The pop-up's window, once open: its entry is clicked.
    for (HWND top : TopLevels()) {
      // "#32768" is the class name Windows gives to pop-up menu windows.
      if (!IsClass(top, "#32768")) continue;
      HMENU menu = MenuOfWindow(top);
      for (int row = 0; row < GetMenuItemCount(menu); ++row) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(row), text, sizeof text, MF_BYPOSITION);
        if (Shown(text) == second) {
          // Cleared once the entry is found, so that the next "menu" step strikes its own key.
          menuAsked_ = false;
          if (!DesktopClick(Centre(MenuRowOnScreen(top, row)))) Fail("the click on \"" + second + "\" did not arrive");
          return true;
        }
      }
      return false;
    }
    if (!menuAsked_) {
      // The menu's access key, as the user opens it with Alt.
      const std::string::size_type amp = first.find('&');
      // The letter after "&" is used, or the first one without it: "&File" gives F, "E&xit" gives
      // X. Upper case is needed because the virtual key codes of letters are their capital
      // characters.
      const char key = static_cast<char>(
          std::toupper(amp != std::string::npos && amp + 1 < first.size() ? first[amp + 1] : first[0]));
      // Lets the following tries wait for the pop-up to open without striking the key again.
      menuAsked_ = true;
      if (!DesktopKey(key, false, false, true)) Fail("the menu's key did not arrive");
    }
    return false;
  }
  if (verb == "expect") {
    for (HWND top : Windows(first))
      for (HWND w : Controls(top))
        if (Text(w).find(second) != std::string::npos) return true;
    return false;
  }
  if (verb == "texts") {
    // Only reports: with no window of that caption it logs nothing more and the step is still
    // over.
    for (HWND top : Windows(first)) {
      Log("window \"" + Text(top) + "\" " + Place(top));
      for (HWND w : Controls(top)) {
        std::string state;
        const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
        if (!IsWindowEnabled(w)) state += " disabled";
        if (IsClass(w, WC_BUTTON) && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED) state += " checked";
        if (IsClass(w, WC_EDIT) && (style & ES_PASSWORD)) state += " masked";
        if (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) state += " edged";
        Log("  " + ClassOf(w) + " \"" + Text(w) + "\" " + Place(w) + state);
      }
    }
    return true;
  }
  if (verb == "captions") {
    const std::vector<HWND> windows = Windows(first);
    // Waits for the window to open, so that the check does not pass for lack of anything to look
    // at.
    if (windows.empty()) return false;
    for (HWND top : windows)
      if (!Captions(top)) return true;
    return true;
  }
  Fail("unknown step: " + line);
  return true;
}

// Every visible control that takes clicks is named: a button by its own
// caption (a check box or option by a label before it too), a field by a
// label before or above it or by the frame it begins; each tab by its title.
bool SetarnOperator::Captions(HWND window) {
  const std::vector<HWND> controls = Controls(window);
  int missing = 0;
  for (HWND w : controls) {
    std::string why;
    if (IsClass(w, WC_BUTTON)) {
      const LONG kind = GetWindowLongPtrA(w, GWL_STYLE) & 0x0F;
      if (kind == BS_GROUPBOX) continue;
      const bool box = kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON;
      // Namer may also return a frame, but the test below accepts only a label, so a frame's
      // caption does not name a check box. A caption of spaces alone counts as none.
      HWND namer = box ? Namer(w, controls) : nullptr;
      if (Shown(Text(w)).find_first_not_of(' ') == std::string::npos && !(namer && IsLabel(namer)))
        why = box ? "a check box or option without a caption" : "a button without a caption";
    } else if (IsClass(w, WC_EDIT) || IsClass(w, WC_COMBOBOX) || IsClass(w, WC_LISTBOX) || IsClass(w, WC_TREEVIEW)) {
      // A read-only edit field takes no input and needs no label.
      if (IsClass(w, WC_EDIT) && (GetWindowLongPtrA(w, GWL_STYLE) & ES_READONLY)) continue;
      // The edit field of a combo box is named with its box.
      if (IsClass(w, WC_EDIT) && IsClass(GetParent(w), WC_COMBOBOX)) continue;
      if (!Namer(w, controls)) why = "a field without a label";
    } else if (IsClass(w, WC_TABCONTROL)) {
      const int count = static_cast<int>(SendMessageA(w, TCM_GETITEMCOUNT, 0, 0));
      // However many tabs lack a title, the tab control adds only one to the missing count.
      for (int i = 0; i < count; ++i) {
        char text[128] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(w, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        if (!text[0]) why = "a tab without a title";
      }
    }
    if (why.empty()) continue;
    ++missing;
    Log("caption missing: " + why + ": " + ClassOf(w) + " \"" + Text(w) + "\" " + Place(w) + " in \"" + Text(window) + "\"");
  }
  Log("captions of \"" + Text(window) + "\": " + std::to_string(controls.size()) + " controls, " +
      std::to_string(missing) + " without a caption");
  // Comes after the loop, so one run logs every unnamed control before the script ends.
  if (missing) Fail(std::to_string(missing) + " controls without a caption in \"" + Text(window) + "\"");
  return missing == 0;
}

}  // namespace yrel::setarn
