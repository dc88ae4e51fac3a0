// The dropped-down list of a combo box as a user works it: a pop-up window
// below the field, opened by a click or a key, chosen from or left by the
// mouse and the keys. Headless the input is injected as the on-screen peers
// inject it; on a virtual display (the OnXvfb test) it goes through the
// display server, and the screen is grabbed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenShows.h"
#include "WinTestFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace yrel::platform::win;

constexpr UINT_PTR kCombo = 700;
const std::vector<std::string> kKinds = {"Point", "Line", "Frame", "Area", "Stack"};

std::string ListText(HWND combo, int index) {
  char text[64] = {};
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// How many pixels of a picture's row differ from the row as a list draws an
// item's text (the default font, two pixels in, the highlight colours when
// highlighted): the truth a shown item is held to.
int RowDiffers(HBITMAP picture, POINT origin, SIZE row, const std::string& text, bool highlighted) {
  DIBSECTION p{};
  if (GetObjectA(picture, sizeof p, &p) != sizeof p) return -1;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), row.cx, -row.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP truth = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, truth);
  RECT all{0, 0, row.cx, row.cy};
  FillRect(dc, &all, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT textRect{2, 0, row.cx, row.cy};
  DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  int differing = 0;
  for (int y = 0; y < row.cy; ++y)
    for (int x = 0; x < row.cx; ++x) {
      const int px = origin.x + x, py = origin.y + y;
      if (px < 0 || py < 0 || px >= p.dsBm.bmWidth || py >= p.dsBm.bmHeight) {
        ++differing;
        continue;
      }
      DWORD want = static_cast<const DWORD*>(bits)[y * row.cx + x] & 0xFFFFFF;
      DWORD got = static_cast<const DWORD*>(p.dsBm.bmBits)[py * p.dsBm.bmWidth + px] & 0xFFFFFF;
      differing += want != got;
    }
  DeleteObject(truth);
  return differing;
}

class ComboBoxList : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{40, 40, 360, 300});
    DrainQueue();
  }

  HWND MakeCombo(DWORD style, const std::vector<std::string>& texts, RECT r = RECT{20, 20, 170, 220}) {
    HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, top, reinterpret_cast<HMENU>(kCombo), nullptr,
                                 nullptr);
    created_.insert(created_.begin(), combo);
    for (const std::string& t : texts) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    UpdateWindow(top);
    DrainQueue();
    return combo;
  }

  // The combo box's notifications to its parent, in order.
  std::vector<int> Heard() {
    std::vector<int> codes;
    for (auto& m : recorder().Log())
      if (m.hwnd == top && m.message == WM_COMMAND && LOWORD(m.wParam) == kCombo) codes.push_back(HIWORD(m.wParam));
    return codes;
  }

  // Input as the on-screen peers give it; subclasses give it on a desktop.
  virtual void Click(POINT screen) {
    yrel::platform::InjectMouse(WM_MOUSEMOVE, screen, 0);
    yrel::platform::InjectMouse(WM_LBUTTONDOWN, screen, MK_LBUTTON);
    yrel::platform::InjectMouse(WM_LBUTTONUP, screen, 0);
    DrainQueue();
  }
  virtual void Key(int vk, bool alt = false) {
    yrel::platform::InjectKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, nullptr);
    yrel::platform::InjectKey(alt ? WM_SYSKEYUP : WM_KEYUP, vk, nullptr);
    DrainQueue();
  }
  void Hover(POINT screen) {
    yrel::platform::InjectMouse(WM_MOUSEMOVE, screen, 0);
    DrainQueue();
  }
  // What the user sees of a window (the window's picture headless, the
  // screen on a desktop) and where the window's client area lies in it.
  virtual HBITMAP Seen(HWND window, POINT* origin) {
    *origin = POINT{0, 0};
    return CaptureWindow(window);
  }

  // The open pop-up list: the window that holds the mouse, of its own class.
  HWND OpenList() {
    HWND list = GetCapture();
    if (!list) return nullptr;
    char name[32] = {};
    GetClassNameA(list, name, sizeof name);
    return std::string(name) == "ComboLBox" ? list : nullptr;
  }

  // The items' area of an open list (screen) and the height of a row.
  RECT ItemsArea(HWND list) {
    HWND items = FindWindowExA(list, nullptr, WC_LISTBOX, nullptr);
    RECT r{};
    if (items) GetWindowRect(items, &r);
    return r;
  }
  POINT RowCentre(HWND list, HWND combo, int row) {
    const RECT area = ItemsArea(list);
    const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    return POINT{(area.left + area.right) / 2, area.top + row * h + h / 2};
  }

  // The rows the list shows, held to the items' texts from `first` on, the
  // highlighted one in the highlight colours; failures name the row.
  void ExpectRowsShow(HWND list, HWND combo, int first, int highlighted) {
    const RECT area = ItemsArea(list), outer = ScreenRect(list);
    ASSERT_GT(area.right, area.left) << "the list shows its items in a list";
    ASSERT_TRUE(area.left >= outer.left && area.right <= outer.right && area.top >= outer.top && area.bottom <= outer.bottom);
    const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    const int rows = (area.bottom - area.top) / h;
    POINT origin{};
    HBITMAP seen = Seen(list, &origin);
    ASSERT_NE(seen, nullptr);
    for (int row = 0; row < rows; ++row) {
      const int item = first + row;
      const POINT at{origin.x + area.left - outer.left, origin.y + area.top - outer.top + row * h};
      const SIZE size{area.right - area.left, h};
      EXPECT_EQ(0, RowDiffers(seen, at, size, ListText(combo, item), item == highlighted))
          << "row " << row << " does not show \"" << ListText(combo, item) << "\"";
      // A wrong text would not pass for it.
      EXPECT_GT(RowDiffers(seen, at, size, ListText(combo, item == first ? item + 1 : first), item == highlighted), 0)
          << "row " << row;
    }
    DeleteObject(seen);
  }

  HWND top = nullptr;
};

// The button at the field's right shows a triangle pointing down, black,
// grey while the box is disabled, so that the user sees a list to open.
TEST_F(ComboBoxList, TheButtonShowsATrianglePointingDownGreyWhileDisabled) {
  constexpr int kButtonWidth = 16, kEdges = 2;
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, kKinds);
    EnableWindow(combo, enabled);
    UpdateWindow(combo);
    DrainQueue();
    HBITMAP picture = CaptureWindow(combo);
    ASSERT_NE(picture, nullptr);
    DIBSECTION p{};
    ASSERT_EQ(GetObjectA(picture, sizeof p, &p), static_cast<int>(sizeof p));
    const auto pixel = [&](int x, int y) {
      return static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
    };
    RECT client{};
    GetClientRect(combo, &client);
    const DWORD ink = enabled ? 0x000000 : 0x808080;
    const int left = client.right - kButtonWidth + kEdges, right = client.right - kEdges;
    const int centre2 = (client.right - kButtonWidth) + client.right;  // twice the button's centre
    std::vector<int> widths;
    int blacks = 0;
    for (int y = kEdges; y < client.bottom - kEdges; ++y) {
      int first = -1, last = -1;
      for (int x = left; x < right; ++x) {
        blacks += pixel(x, y) == 0;
        if (pixel(x, y) != ink) continue;
        if (first < 0) first = x;
        last = x;
      }
      if (first < 0) continue;
      widths.push_back(last - first + 1);
      EXPECT_LE(std::abs(first + last + 1 - centre2), 2) << "row " << y << " is centred in the button";
    }
    DeleteObject(picture);
    ASSERT_GE(widths.size(), 3u) << "a triangle of several rows";
    EXPECT_GE(widths.front(), 5);
    EXPECT_LE(widths.back(), 2) << "its tip at the bottom";
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_LE(widths[i], widths[i - 1]) << "narrowing downwards";
    if (!enabled) EXPECT_EQ(blacks, 0) << "nothing black while disabled";
    DestroyWindow(combo);
    created_.erase(created_.begin());
  }
}

// A click on the field of a drop-down list, or on the arrow of an editable
// box, opens the list below the field, as wide as the box, the current item
// highlighted; moving over an item highlights it; a click on the third item
// chooses it, as a key would, and shuts the list.
TEST_F(ComboBoxList, AClickOpensTheListBelowTheFieldAndAClickOnAnItemChoosesIt) {
  const struct {
    const char* what;
    DWORD style;
    int x;  // where the field is clicked, from its left (negative: from its right)
    UINT press;
  } cases[] = {{"drop-down list, on its field", CBS_DROPDOWNLIST, 30, WM_LBUTTONDOWN},
               {"drop-down list, on its arrow", CBS_DROPDOWNLIST, -8, WM_LBUTTONDOWN},
               {"editable, on its arrow", CBS_DROPDOWN, -8, WM_LBUTTONDOWN},
               {"drop-down list, the second press of a double click", CBS_DROPDOWNLIST, 30, WM_LBUTTONDBLCLK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND combo = MakeCombo(c.style, kKinds);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    DrainQueue();
    recorder().Clear();
    const RECT field = ScreenRect(combo);
    const POINT at{c.x >= 0 ? field.left + c.x : field.right + c.x, Centre(field).y};
    yrel::platform::InjectMouse(c.press, at, MK_LBUTTON);
    yrel::platform::InjectMouse(WM_LBUTTONUP, at, 0);
    DrainQueue();
    HWND list = OpenList();
    ASSERT_NE(list, nullptr) << "the click opened no pop-up list";
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Heard(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
    const RECT r = ScreenRect(list);
    EXPECT_EQ(r.top, field.bottom) << "below the field";
    EXPECT_EQ(r.left, field.left);
    EXPECT_EQ(r.right - r.left, field.right - field.left) << "as wide as the box";
    EXPECT_EQ(ScreenRect(combo).bottom, field.bottom) << "the box itself stays its field";
    ExpectRowsShow(list, combo, 0, 1);
    Hover(RowCentre(list, combo, 3));
    ExpectRowsShow(list, combo, 0, 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "a highlight is no choice";
    recorder().Clear();
    Click(RowCentre(list, combo, 2));
    EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(WindowTextOf(combo), "Frame");
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(combo);
  }
}

// An owner-drawn box (fixed heights) has its owner give the heights of its
// field and items and draw them: the field with the selected item, the open
// list's rows with theirs, each drawn whole over what was shown before, so
// a new choice shows only itself. The field follows a new height.
TEST_F(ComboBoxList, AnOwnerDrawnBoxHasItsOwnerMeasureAndDrawFieldAndRows) {
  struct Drawn {
    UINT type, id, item, state;
    HWND window;
    RECT rect;
    ULONG_PTR data;
  };
  static std::vector<Drawn> drawn;
  drawn.clear();
  const auto colour = [](ULONG_PTR data) { return static_cast<COLORREF>(0x102030 * (data + 1)) & 0xFFFFFF; };
  recorder().Answer(WM_MEASUREITEM, [](HWND, WPARAM, LPARAM lParam) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure->itemHeight = measure->itemID == static_cast<UINT>(-1) ? 40 : 30;
    return static_cast<LRESULT>(TRUE);
  });
  recorder().Answer(WM_DRAWITEM, [colour](HWND, WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    drawn.push_back({item->CtlType, item->CtlID, item->itemID, item->itemState, item->hwndItem, item->rcItem,
                     item->itemData});
    HBRUSH brush = CreateSolidBrush(colour(item->itemData));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    return static_cast<LRESULT>(TRUE);
  });
  HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {});
  for (int i = 0; i < 3; ++i) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kKinds[size_t(i)].c_str()));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(10 + i));
  }
  EXPECT_EQ(ScreenRect(combo).bottom - ScreenRect(combo).top, 40 + 6) << "the field is as high as its owner said";
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 30);
  // The field: the selected item, for the box (the item's data with it), shown whole.
  const auto fieldShows = [&](ULONG_PTR data) {
    drawn.clear();
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    DrainQueue();
    ASSERT_FALSE(drawn.empty()) << "the owner drew no field";
    const Drawn& d = drawn.back();
    EXPECT_EQ(d.type, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(d.id, kCombo);
    EXPECT_EQ(d.window, combo);
    EXPECT_EQ(d.data, data);
    EXPECT_NE(d.state & ODS_COMBOBOXEDIT, 0u) << "drawn as the field";
    HBITMAP picture = CaptureWindow(combo);
    ASSERT_NE(picture, nullptr);
    DIBSECTION p{};
    ASSERT_EQ(GetObjectA(picture, sizeof p, &p), static_cast<int>(sizeof p));
    int others = 0;
    for (int y = d.rect.top; y < d.rect.bottom; ++y)
      for (int x = d.rect.left; x < d.rect.right; ++x) {
        const DWORD pixel = static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
        const COLORREF want = colour(data);
        others += pixel != ((want & 0xFF) << 16 | (want & 0xFF00) | (want >> 16 & 0xFF));
      }
    EXPECT_EQ(others, 0) << "the field shows the owner's item " << data << " alone";
    DeleteObject(picture);
  };
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  fieldShows(11);
  // The open list: a row per item, for the box, in the list's rows.
  drawn.clear();
  Click(Centre(ScreenRect(combo)));
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  std::vector<UINT> rows;
  for (const Drawn& d : drawn) {
    if (d.state & ODS_COMBOBOXEDIT) continue;
    EXPECT_EQ(d.type, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(d.window, combo);
    EXPECT_EQ(d.rect.bottom - d.rect.top, 30);
    EXPECT_EQ(d.data, 10 + d.item);
    EXPECT_EQ((d.state & ODS_SELECTED) != 0, d.item == 1) << "the highlight is the current item";
    rows.push_back(d.item);
  }
  EXPECT_EQ(rows, (std::vector<UINT>{0, 1, 2}));
  Click(RowCentre(list, combo, 2));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  fieldShows(12);
  // A new field height is the box's.
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 50);
  EXPECT_EQ(ScreenRect(combo).bottom - ScreenRect(combo).top, 50 + 6);
  fieldShows(12);
}

// A click on the edit of an editable box puts the caret there: no list.
TEST_F(ComboBoxList, AClickOnTheEditOfAnEditableBoxOpensNothing) {
  HWND combo = MakeCombo(CBS_DROPDOWN, kKinds);
  recorder().Clear();
  const RECT field = ScreenRect(combo);
  Click(POINT{field.left + 20, Centre(field).y});
  EXPECT_EQ(OpenList(), nullptr);
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_SETFOCUS}));
}

// Escape, a click outside the list, a click on the field again and taking
// the focus away shut the list and leave the selection as it was, however
// far the highlight went.
TEST_F(ComboBoxList, LeavingTheListKeepsTheSelection) {
  HWND other = CreateWindowExA(0, WC_BUTTON, "Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 20, 80, 24, top,
                               reinterpret_cast<HMENU>(701), nullptr, nullptr);
  created_.push_back(other);
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, kKinds);
  const struct {
    const char* what;
    std::function<void()> leave;
  } cases[] = {{"Escape", [&] { Key(VK_ESCAPE); }},
               {"a click outside", [&] { Click(Centre(ScreenRect(other))); }},
               {"a click on the field", [&] { Click(Centre(ScreenRect(combo))); }},
               {"the focus going", [&] { SetFocus(other); DrainQueue(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    Click(Centre(ScreenRect(combo)));
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Hover(RowCentre(list, combo, 4));
    recorder().Clear();
    c.leave();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<int> heard = Heard();
    std::erase(heard, CBN_KILLFOCUS);
    EXPECT_EQ(heard, (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowTextOf(combo), "Line");
    SetFocus(combo);
    DrainQueue();
  }
}

// F4 and Alt+Down open the list; arrows move the highlight; Enter, F4 and
// Alt+Up choose it; closed, the arrows select as before.
TEST_F(ComboBoxList, KeysOpenTheListMoveItsHighlightAndChoose) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, kKinds);
  const struct {
    const char* what;
    int open;
    bool openAlt;
    std::vector<int> moves;
    int choose;
    bool chooseAlt;
    int chosen;
  } cases[] = {{"F4, Down twice, Enter", VK_F4, false, {VK_DOWN, VK_DOWN}, VK_RETURN, false, 3},
               {"Alt+Down, End, Up, F4", VK_DOWN, true, {VK_END, VK_UP}, VK_F4, false, 3},
               {"F4, Home, Alt+Up", VK_F4, false, {VK_HOME}, VK_UP, true, 0},
               {"F4, Up at the top, Enter on the current", VK_F4, false, {VK_HOME, VK_UP, VK_DOWN}, VK_RETURN, false, 1}};
  SetFocus(combo);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    DrainQueue();
    recorder().Clear();
    Key(c.open, c.openAlt);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    for (int vk : c.moves) Key(vk);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "moving the highlight selects nothing yet";
    Key(c.choose, c.chooseAlt);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.chosen);
    EXPECT_EQ(WindowTextOf(combo), kKinds[static_cast<size_t>(c.chosen)]);
    std::vector<int> expected{CBN_DROPDOWN};
    if (c.chosen != 1) expected.push_back(CBN_SELCHANGE);
    expected.insert(expected.end(), {CBN_SELENDOK, CBN_CLOSEUP});
    EXPECT_EQ(Heard(), expected);
  }
  recorder().Clear();
  Key(VK_DOWN);
  EXPECT_EQ(OpenList(), nullptr);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELCHANGE}));
}

// A list longer than the pop-up's rows shows eight of them with a scroll
// bar; the wheel, the bar and the keys scroll it to its last item, which a
// click then chooses.
TEST_F(ComboBoxList, ALongListScrollsToItsLastItem) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 20; ++i) texts.push_back("Channel " + std::to_string(i));
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, texts);
  const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  const struct {
    const char* what;
    std::function<void(HWND list)> step;
  } cases[] = {{"the wheel",
                [&](HWND list) {
                  yrel::platform::InjectMouse(WM_MOUSEWHEEL, Centre(ScreenRect(list)), MAKEWPARAM(0, static_cast<WORD>(-120)));
                  DrainQueue();
                }},
               {"the scroll bar",
                [&](HWND list) {
                  const RECT r = ScreenRect(list), items = ItemsArea(list);
                  Click(POINT{(items.right + r.right) / 2, r.bottom - 4});
                }},
               {"the End key", [&](HWND) { Key(VK_END); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Click(Centre(ScreenRect(combo)));
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    const RECT items = ItemsArea(list), r = ScreenRect(list);
    EXPECT_EQ(items.bottom - items.top, 8 * h) << "eight rows";
    EXPECT_LT(items.right - items.left, r.right - r.left - 8) << "a scroll bar beside the items";
    ExpectRowsShow(list, combo, 0, 0);
    // Each step scrolls on; the last item comes into view within 20 steps.
    int steps = 0;
    const RECT area = ItemsArea(list);
    POINT origin{};
    auto lastRowShowsLastItem = [&] {
      HBITMAP seen = Seen(list, &origin);
      const POINT at{origin.x + area.left - r.left, origin.y + area.top - r.top + 7 * h};
      const bool highlighted = std::string(c.what) == "the End key";
      const bool shown = RowDiffers(seen, at, SIZE{area.right - area.left, h}, texts.back(), highlighted) == 0;
      DeleteObject(seen);
      return shown;
    };
    while (!lastRowShowsLastItem()) {
      ASSERT_LT(++steps, 20) << "the list did not scroll to its last item";
      c.step(list);
    }
    EXPECT_GT(steps, 0);
    ExpectRowsShow(list, combo, 12, c.what == std::string("the End key") ? 19 : 0);
    recorder().Clear();
    Click(RowCentre(list, combo, 7));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 19);
    EXPECT_EQ(WindowTextOf(combo), "Channel 20");
    EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  }
}

// The list opens above the field where the screen has no room below it, and
// never past the screen's right edge; a short list is as high as its items.
TEST_F(ComboBoxList, TheListStaysOnTheScreen) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  POINT origin{0, 0};
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor));
  const RECT screen = monitor.rcMonitor;
  const struct {
    const char* what;
    POINT at;  // the top window's place
    bool above;
    bool clippedRight;
  } cases[] = {{"in the middle", {screen.left + 100, screen.top + 100}, false, false},
               {"near the bottom", {screen.left + 100, screen.bottom - 60}, true, false},
               {"past the right edge", {screen.right - 100, screen.top + 100}, false, true}};
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Point", "Line", "Frame"});
  const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowPos(top, nullptr, c.at.x, c.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DrainQueue();
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    const RECT field = ScreenRect(combo), r = ScreenRect(list);
    const RECT items = ItemsArea(list);
    EXPECT_EQ(items.bottom - items.top, 3 * h) << "three items, three rows";
    if (c.above) EXPECT_EQ(r.bottom, field.top);
    else EXPECT_EQ(r.top, field.bottom);
    EXPECT_EQ(r.left, c.clippedRight ? screen.right - (field.right - field.left) : field.left);
    EXPECT_LE(r.right, screen.right);
    EXPECT_GE(r.top, screen.top);
    EXPECT_LE(r.bottom, screen.bottom);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// A least width given to the box widens its list (never narrowing it below
// the box) and stays on the screen; the box answers the width the list gets.
TEST_F(ComboBoxList, TheListTakesTheLeastWidthTheBoxWasGiven) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"C:\\a very long folder name\\with a project.qvb"});
  const RECT field = ScreenRect(combo);
  const int boxWidth = field.right - field.left;
  const struct {
    int given, listWidth;
  } cases[] = {{0, boxWidth}, {boxWidth / 2, boxWidth}, {boxWidth + 120, boxWidth + 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(c.given), 0), c.listWidth);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), c.listWidth);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    const RECT r = ScreenRect(list);
    EXPECT_EQ(r.right - r.left, c.listWidth);
    EXPECT_EQ(r.left, field.left);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// CB_SHOWDROPDOWN opens and shuts the same list; the owner hears of the drop
// before the list is made (and may fill it then); the box keeps answering
// its dropped-down rectangle as the height it was made with; a box destroyed
// open takes its list with it.
TEST_F(ComboBoxList, ShowDropDownOpensTheListTheOwnerCanFillFirst) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Point"});
  bool listWhenHeard = true;
  recorder().Answer(WM_COMMAND, [&](HWND, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (HIWORD(wParam) == CBN_DROPDOWN) {
      listWhenHeard = OpenList() != nullptr;
      SendMessageA(reinterpret_cast<HWND>(lParam), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Line"));
    }
    return 0;
  });
  const RECT field = ScreenRect(combo);
  recorder().Clear();
  EXPECT_TRUE(SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0));
  DrainQueue();
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(listWhenHeard) << "CBN_DROPDOWN comes before the list";
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);  // open already: nothing more
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_DROPDOWN}));
  const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(ItemsArea(list).bottom - ItemsArea(list).top, 2 * h) << "the item the owner added is in the list";
  ExpectRowsShow(list, combo, 0, -1);
  RECT dropped{};
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  EXPECT_EQ(dropped.top, field.top);
  EXPECT_EQ(dropped.bottom - dropped.top, 200) << "the height it was made with";
  EXPECT_EQ(ScreenRect(combo).bottom, field.bottom);
  recorder().Clear();
  EXPECT_TRUE(SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0));
  EXPECT_FALSE(IsWindow(list));
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  recorder().ClearAnswers();
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  list = OpenList();
  ASSERT_NE(list, nullptr);
  DestroyWindow(combo);
  EXPECT_FALSE(IsWindow(list)) << "the list goes with its box";
  EXPECT_EQ(GetCapture(), nullptr);
}

// The same on a virtual display: real clicks and keys through the display
// server, the list seen in a grab of the screen.
class ComboBoxOnDesktop : public ComboBoxList {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    if (!DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
    top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{40, 40, 360, 300});
    SetForegroundWindow(top);
    DrainQueue();
  }
  void Click(POINT screen) override {
    ASSERT_TRUE(DesktopClick(screen)) << "the display gave the click at " << screen.x << "," << screen.y << " to none of our windows";
    DrainQueue();
  }
  void Key(int vk, bool alt) override {
    ASSERT_TRUE(DesktopKey(vk, false, false, alt)) << "the display gave key " << vk << " to none of our windows";
    DrainQueue();
  }
  HBITMAP Seen(HWND window, POINT* origin) override {
    *origin = POINT{0, 0};
    ClientToScreen(window, origin);
    return GrabScreen();
  }
};

TEST_F(ComboBoxOnDesktop, AClickOpensTheListOnTheScreenAndAClickOnTheThirdItemChoosesIt) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, kKinds);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  DrainQueue();
  recorder().Clear();
  const RECT field = ScreenRect(combo);
  Click(Centre(field));
  HWND list = OpenList();
  ASSERT_NE(list, nullptr) << "the click opened no pop-up list";
  EXPECT_EQ(ScreenRect(list).top, field.bottom);
  ExpectRowsShow(list, combo, 0, 0);  // the items' texts on the screen, below the field
  recorder().Clear();
  Click(RowCentre(list, combo, 2));
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(WindowTextOf(combo), "Frame");
  EXPECT_FALSE(IsWindow(list));
  // The list has left the screen: the top window's picture is what it shows.
  ExpectScreenShows(top, "the window with its new selection");
}

TEST_F(ComboBoxOnDesktop, EscapeLeavesTheSelection) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, kKinds);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  Click(Centre(ScreenRect(combo)));
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  Key(VK_DOWN, false);
  ExpectRowsShow(list, combo, 0, 2);
  recorder().Clear();
  Key(VK_ESCAPE, false);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(Heard(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(WindowTextOf(combo), "Line");
}

TEST_F(ComboBoxOnDesktop, ALongListScrollsByItsBarToItsLastItem) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 20; ++i) texts.push_back("Channel " + std::to_string(i));
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, texts);
  Click(Centre(ScreenRect(combo)));
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  const RECT r = ScreenRect(list), items = ItemsArea(list);
  for (int i = 0; i < 12; ++i) Click(POINT{(items.right + r.right) / 2, r.bottom - 4});
  ExpectRowsShow(list, combo, 12, -1);
  Click(RowCentre(list, combo, 7));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 19);
  EXPECT_EQ(WindowTextOf(combo), "Channel 20");
}

}  // namespace
