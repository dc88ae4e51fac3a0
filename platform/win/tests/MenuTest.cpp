// Menus as data, set on windows, and pop-up menus answered by the UI service.
#include <gtest/gtest.h>

#include "platform/win/Menus.h"
#include "platform/win/UiService.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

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
  ASSERT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION, 99, "&New"));
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 99u);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a pop-up item";
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  char text[16];
  EXPECT_EQ(GetMenuStringA(bar, 101, text, sizeof(text), MF_BYCOMMAND), 5) << "found through the sub-menu";
  EXPECT_STREQ(text, "&Save");
  EXPECT_EQ(EnableMenuItem(bar, 101, MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(file, 100, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_TRUE(GetMenuState(file, 100, MF_BYCOMMAND) & MF_CHECKED);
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
  EXPECT_FALSE(IsMenu(bar));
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
  yrel::platform::SetUiScript({copy, paste, copy});
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 10);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 0) << "a grayed item cannot be chosen";
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 5, 5, 0, owner, nullptr));
  DrainQueue();
  bool commanded = false;
  for (const auto& m : recorder().Log())
    if (m.hwnd == owner && m.message == WM_COMMAND && m.wParam == MAKEWPARAM(10, 0)) commanded = true;
  EXPECT_TRUE(commanded) << "the choice was sent to the owner";
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
  EXPECT_EQ(calls[0].text, "Copy=10|Paste=11");
  DestroyMenu(popup);
}

}  // namespace
