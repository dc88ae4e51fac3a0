// Menus as data, set on windows, and pop-up menus answered by the UI service.
#include <gtest/gtest.h>

#include "platform/win/InputState.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/UiService.h"
#include "platform/win/tests/MenuKeyCases.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

// Builds menus directly, from resource scripts and on windows, and checks their items, their
// lifetime and what choosing from them does. Pop-ups tracked by TrackPopupMenu take their choice
// from a script of answers, while the menu bar tests post key messages through PostStroke and pump
// them after each stroke. The script and the record of UI calls are reached through free functions
// and not through the fixture, so TearDown empties both before the base class cleans up; otherwise
// answers left over could reach the next test.
class MenuTest : public WinTest {
 protected:
  void TearDown() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    WinTest::TearDown();
  }
};

TEST_F(MenuTest, ItemsByPositionAndByCommandThroughSubMenus) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 100, "&Open"));
  ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "&Save"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
  // Inserting at position 0 moves the others down: New 0, Open 1, separator 2, Save 3. The
  // position checks below rely on this order.
  ASSERT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION, 99, "&New"));
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 99u);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a pop-up item";
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  char text[16];
  // The returned length counts the ampersand but not the terminating zero, so "&Save" gives 5.
  EXPECT_EQ(GetMenuStringA(bar, 101, text, sizeof(text), MF_BYCOMMAND), 5) << "found through the sub-menu";
  EXPECT_STREQ(text, "&Save");
  // The return value is the state before the call: Save was grey until now. CheckMenuItem below
  // reports the earlier state in the same way.
  EXPECT_EQ(EnableMenuItem(bar, 101, MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(file, 100, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_TRUE(GetMenuState(file, 100, MF_BYCOMMAND) & MF_CHECKED);
  // No item has the id 555, which is told apart from any earlier state by -1.
  EXPECT_EQ(EnableMenuItem(file, 555, MF_GRAYED), static_cast<DWORD>(-1));
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file)) << "deleting a pop-up item destroys its menu";
  DestroyMenu(bar);
}

TEST_F(MenuTest, WindowsKeepTheirMenuUntilTheyEnd) {
  HWND window = Make();
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 7, "Go");
  ASSERT_TRUE(SetMenu(window, bar));
  EXPECT_EQ(GetMenu(window), bar);
  DestroyWindow(window);
  // The window destroyed the menu set on it, so the test must not destroy it again.
  EXPECT_FALSE(IsMenu(bar));
}

// The window menu holds the window commands; one the program greys there
// is refused, the others still run; a revert brings the whole menu back.
TEST_F(MenuTest, TheWindowMenuRefusesTheCommandsGreyedInIt) {
  HWND window = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220});
  HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(GetSystemMenu(window, FALSE), menu) << "the same menu at each ask";
  // The 0 stands for the separator before Close, as GetMenuItemID gives 0 for a separator.
  const UINT commands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(menu, i), commands[i]) << i;
  // Position 4 is SC_MAXIMIZE in the list above.
  EnableMenuItem(menu, 4, MF_BYPOSITION | MF_GRAYED);
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(IsZoomed(window));
  SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window)) << "an item left enabled";
  // Leaves the minimized state, so the maximize after the revert starts from a normal window.
  SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  // With TRUE the call discards the changed menu and returns null. The old handle is dead from
  // here on, so the menu has to be fetched again with FALSE.
  EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(window)) << "reverted";
  menu = GetSystemMenu(window, FALSE);
  EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(menu)) << "the menu goes with its window";
}

TEST_F(MenuTest, PopupChoiceComesFromTheScriptAndDisabledItemsAreRefused) {
  HWND owner = Make();
  recorder().Clear();
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 10, "Copy");
  AppendMenuA(popup, MF_STRING | MF_GRAYED, 11, "Paste");
  yrel::platform::UiAnswer copy, paste;
  copy.result = 10;
  paste.result = 11;
  // The answers are used up in order, one for each TrackPopupMenu call below.
  yrel::platform::SetUiScript({copy, paste, copy});
  // With TPM_RETURNCMD the result is the chosen id, or 0 for no choice. Without the flag, as in
  // the third call, the result only tells success and the id reaches the owner as WM_COMMAND.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 10);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 0) << "a grayed item cannot be chosen";
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 5, 5, 0, owner, nullptr));
  // Empties the queue first, so the command is in the log whether it was posted or sent.
  DrainQueue();
  bool commanded = false;
  for (const auto& m : recorder().Log())
    if (m.hwnd == owner && m.message == WM_COMMAND && m.wParam == MAKEWPARAM(10, 0)) commanded = true;
  EXPECT_TRUE(commanded) << "the choice was sent to the owner";
  auto calls = yrel::platform::TakeUiCalls();
  // The refused choice is recorded as a call too, hence three.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
  EXPECT_EQ(calls[0].text, "Copy=10|Paste=11");
  DestroyMenu(popup);
}

// A stroke as the key messages a user's stroke makes, posted to the window.
void PostStroke(HWND window, const menukeys::Stroke& s) {
  using yrel::platform::InjectKey;
  // Alt on its own, F10 and keys struck with Alt held travel as WM_SYSKEY messages, the rest as
  // plain key messages.
  const bool system = s.alt || s.vk == VK_MENU || s.vk == VK_F10;
  // Modifiers go down before the key and come up after it. Alt+F becomes Alt down, F down, F up,
  // Alt up, so the key is always seen with its modifier held.
  if (s.ctrl) InjectKey(WM_KEYDOWN, VK_CONTROL, window, true);
  if (s.alt) InjectKey(WM_SYSKEYDOWN, VK_MENU, window, true);
  InjectKey(system ? WM_SYSKEYDOWN : WM_KEYDOWN, s.vk, window, true);
  InjectKey(system ? WM_SYSKEYUP : WM_KEYUP, s.vk, window, true);
  if (s.alt) InjectKey(WM_KEYUP, VK_MENU, window, true);
  if (s.ctrl) InjectKey(WM_KEYUP, VK_CONTROL, window, true);
}

// Through key messages: Alt, F10 and Alt with a letter select the bar and
// open its pop-ups, the arrows, Enter, Escape and the letters work them.
TEST_F(MenuTest, KeyMessagesWorkTheMenuBarAndItsPopups) {
  // Answers a letter that no item has with MNC_CLOSE in the high word, which closes the menu. The
  // Alt+G case depends on it, as it expects no highlighted bar item afterwards.
  recorder().Answer(WM_MENUCHAR, [](HWND, WPARAM, LPARAM) { return MAKELRESULT(0, MNC_CLOSE); });
  menukeys::RunCases(
      [&](HMENU bar) {
        HWND window = Make();
        SetMenu(window, bar);
        SetFocus(window);
        return window;
      },
      PostStroke);
}

// The bar hears WM_INITMENU when it is entered and each pop-up its
// WM_INITMENUPOPUP (with its place in the menu above) before it opens, so
// the window can set its items' state; the pop-up shows that state.
TEST_F(MenuTest, PopupsAreAnnouncedBeforeTheyOpenAndShowTheStateTheWindowGaveThem) {
  menukeys::Bar b = menukeys::MakeBar();
  HWND window = Make();
  SetMenu(window, b.bar);
  SetFocus(window);
  recorder().Answer(WM_INITMENUPOPUP, [&](HWND, WPARAM menu, LPARAM) {
    // The window greys Paste before Edit opens.
    if (reinterpret_cast<HMENU>(menu) == b.edit) EnableMenuItem(b.edit, menukeys::kPaste, MF_GRAYED);
    return LRESULT{0};
  });
  DrainQueue();
  // Drops the messages of the setup, so the log holds only what the strokes cause.
  recorder().Clear();
  HACCEL accelerators = menukeys::MakeAccelerators();
  // Each stroke is pumped before the next is posted, so every key meets the menu state that the
  // one before it left.
  for (const auto& s : menukeys::Strokes("Alt+E Down Right")) {
    PostStroke(window, s);
    menukeys::Pump(window, accelerators);
  }
  std::vector<std::pair<UINT, WPARAM>> heard;
  for (const auto& m : recorder().Log())
    if (m.hwnd == window && (m.message == WM_INITMENU || m.message == WM_INITMENUPOPUP)) {
      heard.push_back({m.message, m.wParam});
      EXPECT_EQ(HIWORD(m.lParam), 0) << "not the system menu";
    }
  // Comparing the whole list checks the order as well, and that no pop-up is announced twice.
  const std::vector<std::pair<UINT, WPARAM>> want = {{WM_INITMENU, reinterpret_cast<WPARAM>(b.bar)},
                                                     {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(b.edit)},
                                                     {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(b.insert)}};
  EXPECT_EQ(heard, want);
  for (const auto& m : recorder().Log())
    if (m.message == WM_INITMENUPOPUP && m.wParam == reinterpret_cast<WPARAM>(b.insert))
      EXPECT_EQ(LOWORD(m.lParam), 2) << "Insert is Edit's third item";
  // Down went past the grey Paste to Insert, whose sub-menu Right opened.
  EXPECT_EQ(menukeys::Lit(b.edit), 2);
  EXPECT_EQ(menukeys::Lit(b.insert), 0);
  // The pictures of the pop-ups: Edit's highlighted row is Insert's, Insert's its first.
  HWND editWindow = nullptr, insertWindow = nullptr;
  // The conditional picks the variable to assign: Edit's window goes to editWindow, any other to
  // insertWindow. The check of insertWindow's menu below confirms the second choice.
  for (HWND w : menukeys::MenuWindows())
    (yrel::platform::win::MenuOfWindow(w) == b.edit ? editWindow : insertWindow) = w;
  ASSERT_TRUE(editWindow && insertWindow);
  EXPECT_EQ(yrel::platform::win::MenuOfWindow(insertWindow), b.insert);
  for (auto [w, row] : {std::pair{editWindow, 2}, std::pair{insertWindow, 0}}) {
    HBITMAP picture = yrel::platform::win::CaptureWindow(w);
    ASSERT_NE(picture, nullptr);
    // The band found by colour must match the row's top and bottom exactly, so a highlight on the
    // wrong row or over part of it fails.
    EXPECT_EQ(menukeys::LitBand(picture), menukeys::RowBand(w, row));
    DeleteObject(picture);
  }
  // The sub-menu opens beside its item.
  const RECT insertRow = yrel::platform::win::MenuRowOnScreen(editWindow, 2);
  RECT sub{};
  GetWindowRect(insertWindow, &sub);
  EXPECT_EQ(sub.top, insertRow.top);
  // Allows the sub-menu to overlap the right edge of its item by up to 4 pixels.
  EXPECT_GE(sub.left, insertRow.right - 4);
  DestroyAcceleratorTable(accelerators);
}

}  // namespace

// ---- menus and cursors from a module's resources ----

#include <vector>

#include "platform/base/Resources.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A 16 x 16 monochrome .cur: ink on the diagonal, transparent beside it.
std::vector<unsigned char> DiagonalCursor(int hotX, int hotY) {
  std::vector<unsigned char> file;
  // Appends the lowest bytes of the value, low byte first, as the file format needs: put(22, 4)
  // writes 16 00 00 00 in hex.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  // A row of 16 one-bit pixels takes 2 bytes and is padded to 4, as bitmap rows end on a 4-byte
  // boundary.
  const int size = 16, stride = 4;
  // The bitmap header takes 40 bytes, the two palette entries 8, and the colour and mask images 4
  // * 16 each: 40 + 8 + 128 = 176.
  const uint32_t dibBytes = 40 + 8 + 2 * stride * size;
  put(0, 2), put(2, 2), put(1, 2);                                      // header
  // The directory entry: width, height, colour count, a zero byte, the hot spot, the data size and
  // the data's offset. The offset 22 is the 6-byte header plus this 16-byte entry.
  put(size, 1), put(size, 1), put(2, 1), put(0, 1), put(hotX, 2), put(hotY, 2), put(dibBytes, 4), put(22, 4);
  // The height is given as 32, twice the real one, because it covers the colour image and the mask
  // together.
  put(40, 4), put(size, 4), put(2 * size, 4), put(1, 2), put(1, 2), put(0, 4), put(0, 4), put(0, 4), put(0, 4),
      put(0, 4), put(0, 4);
  put(0x000000, 4), put(0x00FF00, 4);                                   // black, green
  for (int row = size - 1; row >= 0; --row) {                           // colour: bottom-up
    // The highest bit is the leftmost pixel, so row 4 has 0x08000000. The byte swap cancels the
    // low-byte-first order of put, and the file gets 08 00 00 00.
    uint32_t bits = 0x80000000u >> row;
    put(__builtin_bswap32(bits), 4);
  }
  // The mask is the inverse of the ink: a 0 bit on the diagonal is opaque, the 1 bits beside it
  // are transparent.
  for (int row = size - 1; row >= 0; --row) put(__builtin_bswap32(~(0x80000000u >> row)), 4);  // mask
  return file;
}

// Two quotes inside a quoted text stand for one, so the last item must read Say "2" once loaded.
const char kMenuScript[] =
    "152 MENU DISCARDABLE\nBEGIN\n    POPUP \"Filter\"\n    BEGIN\n        MENUITEM \"Cancel\", 32771\n"
    "        MENUITEM SEPARATOR\n        MENUITEM \"1\", 32772, GRAYED\n        MENUITEM \"Say \"\"2\"\"\", 32773\n"
    "    END\nEND\n";

TEST_F(MenuTest, MenusAndCursorsComeFromTheModulesResources) {
  // The entries below point into these bytes, so the vectors have to outlive the registration.
  static const std::vector<unsigned char> cursor = DiagonalCursor(3, 5), other = DiagonalCursor(0, 0);
  // Cuts the file inside the bitmap header: after the 22 bytes before it, only 38 of its 40 bytes
  // are left.
  const std::vector<unsigned char> bad(cursor.begin(), cursor.begin() + 60);
  const char brokenMenu[] = "7 MENU BEGIN MENUITEM \"x\", IDM_NAMED END";
  // Type 4 is a menu and type 1 a cursor. The script sizes leave out the terminating zero.
  const yrel::platform::ResourceEntry entries[] = {
      {4, nullptr, 152, nullptr, reinterpret_cast<const unsigned char*>(kMenuScript), sizeof kMenuScript - 1},
      {4, nullptr, 7, nullptr, reinterpret_cast<const unsigned char*>(brokenMenu), sizeof brokenMenu - 1},
      {1, nullptr, 153, nullptr, cursor.data(), static_cast<DWORD>(cursor.size())},
      {1, nullptr, 154, nullptr, other.data(), static_cast<DWORD>(other.size())},
      {1, nullptr, 155, nullptr, bad.data(), static_cast<DWORD>(bad.size())},
  };
  // No module is loaded here; the number only serves as the handle under which the entries are
  // registered and looked up.
  HMODULE module = reinterpret_cast<HMODULE>(0x5150000);
  yrel::platform::ResourceRegistration registration(module, entries, sizeof entries / sizeof entries[0]);

  HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(152));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  const struct {
    int position;
    UINT id;
    const char* text;
  } items[] = {{0, 32771, "Cancel"}, {1, 0, ""}, {2, 32772, "1"}, {3, 32773, "Say \"2\""}};
  for (const auto& item : items) {
    char text[32] = {};
    GetMenuStringA(popup, item.position, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemID(popup, item.position), item.id) << item.position;
    EXPECT_STREQ(text, item.text) << item.position;
  }
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(popup, 32772, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(popup, 32773, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(menu);
  // Destroying a menu destroys the pop-ups in it as well.
  EXPECT_FALSE(IsMenu(popup));
  EXPECT_EQ(LoadMenuA(module, MAKEINTRESOURCEA(7)), nullptr) << "a command that is not a number";
  // Read right after the failed load, before another call can change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(LoadMenuA(module, MAKEINTRESOURCEA(99)), nullptr);

  HCURSOR own = LoadCursorA(module, MAKEINTRESOURCEA(153));
  HCURSOR second = LoadCursorA(module, MAKEINTRESOURCEA(154));
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, arrow);
  EXPECT_NE(own, second);
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(153)), own) << "one handle per resource";
  // A menu that cannot be read gives null, but a cursor falls back to the arrow, both for damaged
  // data and for a missing id.
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(155)), arrow) << "an unreadable cursor gives the arrow";
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(99)), arrow);
  EXPECT_TRUE(DestroyCursor(own));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(own, &info)) << "a resource cursor is shared and outlives DestroyCursor";
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 5u);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmColor);
  // The file stores the bottom row first. If the rows were not turned over, the ink of row 4 would
  // appear in row 11.
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0)) << "the ink, top row first";
  EXPECT_EQ(GetPixel(dc, 5, 4), RGB(0, 0, 0));
  SelectObject(dc, info.hbmMask);
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 0, 0)) << "opaque";
  EXPECT_EQ(GetPixel(dc, 5, 4), RGB(255, 255, 255)) << "transparent";
  // The info bitmaps must be out of the device context before they are deleted. GetIconInfo made
  // them for the caller, so the test has to free both.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

}  // namespace
