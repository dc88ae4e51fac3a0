/*
 * Checks the parsing of shortcut texts, then drives a dialog menu against a real window, a
 * distributor and scripted command servers. Rows of items are put into the menu, the distributor
 * binds them to their commands, and the resulting Windows menu bar is read back as one line of
 * text. Fill comes first in a fixture test, since it attaches the distributor and builds the bar;
 * the tests then change a server or the menu and read the bar again.
 */
#include "main/dialogs/DialogMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"
#include "platform/win/InputState.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

using yrel::com::BstrFromUtf8;

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::ScriptedCommandServer;

// An empty key list means the text must yield no shortcut at all.
struct ShortcutCase {
  const char* text;
  std::vector<ShortcutKey> keys;
};

TEST(ShortcutText, TokensNameOneKeyEach) {
  // With FVIRTKEY set the key is a virtual key code. For digits and capital letters that code
  // equals the character, so 'S' and '1' can stand beside VK_F5.
  const BYTE V = FVIRTKEY;
  // The rows without keys mark the limits: a lone digit or letter needs a modifier, a small letter
  // is refused, F13 is no key, and a modifier needs a key after it. A blank parts two shortcuts,
  // which come out in the order of the text.
  const ShortcutCase cases[] = {
      {"Ctrl+F12", {{BYTE(V | FCONTROL), VK_F12}}},
      {"F1", {{V, VK_F1}}},
      {"F12", {{V, VK_F12}}},
      {"Shift+F10", {{BYTE(V | FSHIFT), VK_F10}}},
      {"Shift+Del Ctrl+S", {{BYTE(V | FSHIFT), VK_DELETE}, {BYTE(V | FCONTROL), 'S'}}},
      {"Ctrl+Del", {{BYTE(V | FCONTROL), VK_DELETE}}},
      {"Ctrl+Ins", {{BYTE(V | FCONTROL), VK_INSERT}}},
      {"Shift+Ins", {{BYTE(V | FSHIFT), VK_INSERT}}},
      {"Del", {{V, VK_DELETE}}},
      {"Alt+Bksp", {{BYTE(V | FALT), VK_BACK}}},
      {"Ctrl+Shift+F5", {{BYTE(V | FCONTROL | FSHIFT), VK_F5}}},
      {"Ctrl+1", {{BYTE(V | FCONTROL), '1'}}},
      {"Ctrl+Shift+0", {{BYTE(V | FCONTROL | FSHIFT), '0'}}},
      {"2", {}},
      {"Ctrl+s", {}},
      {"S", {}},
      {"F13", {}},
      {"Ctrl+", {}},
      {"", {}},
  };
  // Whole lists are compared, so a surplus key or a changed order fails too.
  for (const auto& c : cases) EXPECT_EQ(c.keys, ParseShortcutText(c.text)) << c.text;
  EXPECT_TRUE(ParseShortcutText(nullptr).empty());
}

// The reference counts are constants, so Release never deletes the object and it can live as a
// plain member of the fixture. The window is top-level because a child window cannot carry a menu
// bar.
class TestMenu : public CDialogMenu {
 public:
  TestMenu() {
    window = CreateWindowEx(0, "STATIC", "Menu owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                            nullptr);
  }
  ~TestMenu() override { DestroyWindow(window); }
  HWND GetMenuWindow() const override { return window; }
  STDMETHOD(QueryInterface)(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  HWND window;
};

struct Item {
  LONG level;
  const char* text;
  const char* command;
  const char* shortcut = "";
  bool separator = false;
};

class DialogMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both servers are enabled and differ in their visibility, so an item missing from the bar can
    // be traced to that.
    for (auto* s : {&shown, &hidden}) s->enabled = VARIANT_TRUE;
    shown.visible = VARIANT_TRUE;
    hidden.visible = VARIANT_FALSE;
    shown.stringValue = "12";
    shown.acceptsLong = true;
    Serve("Shown", shown);
    // A second name for the same server gives a test two distinct commands whose calls are counted
    // in one place.
    Serve("Also", shown);
    Serve("Hidden", hidden);
  }
  // Detaches while the window, the servers and the distributor all still exist; the menu is the
  // first member to be destroyed.
  void TearDown() override { menu.SetCommandDistributor(nullptr); }
  void Serve(const char* name, ScriptedCommandServer& server) {
    LONG h = 0;
    BSTR b = BstrFromUtf8(name);
    d.RegisterCommandServer(b, &server, 0, &h);
    SysFreeString(b);
  }
  void Fill(const std::vector<Item>& items) {
    for (const auto& item : items) {
      LONG n = 0;
      menu.GetCount(&n);
      // Inserting at the current count appends, so the first row becomes item 0, the index later
      // calls use.
      ASSERT_EQ(S_OK, menu.InsertItem(n));
      CDialogMenuItem* it = menu.GetItem(n);
      it->level = item.level;
      it->text.Assign(item.text);
      it->command.Assign(item.command);
      it->shortcut.Assign(item.shortcut);
      it->separator = item.separator;
    }
    ASSERT_EQ(S_OK, menu.SetCommandDistributor(&d));
    ASSERT_EQ(S_OK, menu.Rebuild());
  }
  // The bar as text: items by caption, popups in brackets, separators as "-".
  static std::string Describe(HMENU m) {
    // Tells a window without a menu from one whose menu is empty, which would give an empty text.
    if (!m) return "(none)";
    std::string text;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      if (i) text += "|";
      char caption[128] = {};
      GetMenuString(m, i, caption, sizeof caption, MF_BYPOSITION);
      const UINT state = GetMenuState(m, i, MF_BYPOSITION);
      // Popups recurse, so a File popup with two items reads File[Open|Close]. Greying is marked
      // on plain items only.
      if (state & MF_SEPARATOR) text += "-";
      else if (HMENU sub = GetSubMenu(m, i)) text += std::string(caption) + "[" + Describe(sub) + "]";
      else text += std::string(caption) + ((state & MF_GRAYED) ? "(grey)" : "");
    }
    return text;
  }
  std::string Bar() { return Describe(GetMenu(menu.window)); }

  CountedDistributor d;
  ScriptedCommandServer shown, hidden;
  TestMenu menu;
};

TEST_F(DialogMenu, LevelsMakePopupsAndTheBarHidesShortcuts) {
  Fill({{0, "File", ""},
        {1, "Open", "Shown", "Ctrl+O"},
        {1, "Close", "Shown"},
        {0, "View", ""},
        {1, "Zoom", "Shown", "F5"},
        {0, "Run", "Shown", "F9"}});
  // A level 1 row joins the popup of the level 0 row above it. Inside a popup the shortcut follows
  // a tab; Run stands on the bar itself, so its F9 is left out.
  EXPECT_EQ("File[Open\tCtrl+O|Close]|View[Zoom\tF5]|Run", Bar());
}

TEST_F(DialogMenu, DeeperItemsJoinThePopupAndHiddenCommandsHideTheirPopup) {
  Fill({{0, "Tools", ""}, {2, "Deep", "Shown"}, {0, "Secret", "Hidden"}, {1, "Inside", "Shown"}, {0, "End", "Shown"}});
  // Deep skips level 1 and still lands directly in the Tools popup. Inside has a visible command
  // but goes with Secret, its hidden parent.
  EXPECT_EQ("Tools[Deep]|End", Bar());
}

TEST_F(DialogMenu, SeparatorsAreDroppedAtTheEndsAndOnlyOneStandsBetween) {
  Fill({{0, "Edit", ""},
        {1, "", "", "", true},
        {1, "A", "Shown"},
        {1, "", "", "", true},
        {1, "", "", "", true},
        {1, "B", "Hidden"},
        {1, "C", "Shown"},
        {1, "", "", "", true}});
  // The two separators after A count as one, and hiding B does not add another. The first and last
  // have nothing to part and are dropped.
  EXPECT_EQ("Edit[A|-|C]", Bar());
}

TEST_F(DialogMenu, StringValuesFillTheCaptionAndUnlockedShowsEverything) {
  Fill({{0, "<string> images", "Shown"}, {0, "<string> left", "Nothing.Served"}, {0, "Gone", "Hidden"}});
  // The placeholder takes the command's string value, 12 from SetUp. While the menu is locked,
  // items whose command is unserved or invisible are left out.
  EXPECT_EQ("12 images", Bar());
  ASSERT_EQ(S_OK, menu.SetLocked(VARIANT_FALSE));
  // Without a server the placeholder becomes empty, which leaves the blank before "left", and the
  // item is grey.
  EXPECT_EQ("12 images| left(grey)|Gone", Bar());
}

TEST_F(DialogMenu, MenuIdsAndShortcutsExecuteTheCommandOnce) {
  Fill({{0, "Run", "Shown", "Ctrl+Del"}, {0, "Run too", "Shown"}, {0, "Other", "Also"}});
  HMENU bar = GetMenu(menu.window);
  const UINT id = GetMenuItemID(bar, 0);
  EXPECT_GE(id, CDialogMenu::kFirstMenuId);
  EXPECT_EQ(id, GetMenuItemID(bar, 1));  // one command, one id
  EXPECT_NE(id, GetMenuItemID(bar, 2));
  EXPECT_TRUE(menu.ExecuteMenuCommand(id));
  // Two items share this command, yet choosing their id reaches the server once.
  EXPECT_EQ(1, shown.counts["ExecuteCommand"]);
  EXPECT_FALSE(menu.ExecuteMenuCommand(0));
  EXPECT_FALSE(menu.ExecuteMenuCommand(2));
  // Ctrl+Del is Ctrl+Delete only.
  ACCEL entries[4] = {};
  // There is room for four entries so that a surplus one would show in the count.
  ASSERT_EQ(1, CopyAcceleratorTable(menu.GetAcceleratorTable(), entries, 4));
  EXPECT_EQ(VK_DELETE, entries[0].key);
  EXPECT_EQ(BYTE(FVIRTKEY | FCONTROL), entries[0].fVirt);
  EXPECT_EQ(id, entries[0].cmd);
}

TEST_F(DialogMenu, AShortcutTranslatesIntoTheWindowsCommand) {
  Fill({{0, "Run", "Shown", "Ctrl+F5"}});
  MSG plain = {menu.window, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_FALSE(menu.TranslateAccelerator(&plain));  // Ctrl is not held
  // The message names F5 alone; whether Ctrl is down comes from the key state, so the same message
  // matches only after this.
  yrel::platform::InjectKey(WM_KEYDOWN, VK_CONTROL, menu.window);
  MSG drained;
  while (PeekMessage(&drained, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_TRUE(menu.TranslateAccelerator(&plain));
  // Key state outlasts the test, so Ctrl is let go again for those that follow.
  yrel::platform::InjectKey(WM_KEYUP, VK_CONTROL, menu.window);
  while (PeekMessage(&drained, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(DialogMenu, CommandsRebindAndLeaveWithTheDistributor) {
  Fill({{0, "Run", "Shown"}});
  const LONG first = menu.GetItem(0)->clientHandle;
  EXPECT_NE(0, first);
  BSTR other = BstrFromUtf8("Also");
  EXPECT_EQ(S_OK, menu.SetCommand(0, other));
  SysFreeString(other);
  EXPECT_NE(first, menu.GetItem(0)->clientHandle);
  // A change of the bound command rebuilds the bar at once.
  shown.visible = VARIANT_FALSE;
  // The handle is read anew because rebinding replaced the first one. The server behind "Also" is
  // the one just hidden, and with its single item gone the window has no bar at all.
  d.FireChanged(menu.GetItem(0)->clientHandle);
  EXPECT_EQ("(none)", Bar());
  EXPECT_EQ(S_OK, menu.SetCommandDistributor(nullptr));
  EXPECT_EQ(0, menu.GetItem(0)->clientHandle);
  // Registering needs a distributor, while Rebuild succeeds without one and leaves neither bar nor
  // accelerator table.
  EXPECT_EQ(E_UNEXPECTED, menu.RegisterClients());
  EXPECT_EQ(S_OK, menu.Rebuild());
  EXPECT_EQ("(none)", Bar());
  EXPECT_EQ(nullptr, menu.GetAcceleratorTable());
}

struct EditCase {
  const char* name;
  std::function<HRESULT(CDialogMenu&)> call;
  HRESULT expected;
};

TEST_F(DialogMenu, EditorCallsCheckTheirArguments) {
  Fill({{0, "One", ""}});
  // With one item, index 0 is the only one the item calls accept; inserting would also take 1, the
  // end, but not 2.
  const EditCase cases[] = {
      {"insert past the end", [](auto& m) { return m.InsertItem(2); }, E_INVALIDARG},
      {"remove outside", [](auto& m) { return m.RemoveItem(1); }, E_INVALIDARG},
      {"null count", [](auto& m) { return m.GetCount(nullptr); }, E_INVALIDARG},
      {"negative level", [](auto& m) { return m.SetLevel(0, -1); }, E_INVALIDARG},
      {"text of a missing item", [](auto& m) { BSTR b; return m.GetText(3, &b); }, E_INVALIDARG},
      {"null text out", [](auto& m) { return m.GetShortcut(0, nullptr); }, E_INVALIDARG},
      {"separator", [](auto& m) { return m.SetSeparator(0, VARIANT_TRUE); }, S_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.call(menu)) << c.name;
  // Relies on the last row of the table, which has just made item 0 a separator.
  VARIANT_BOOL separator = 0;
  EXPECT_EQ(S_OK, menu.GetSeparator(0, &separator));
  EXPECT_EQ(VARIANT_TRUE, separator);
  BSTR text = nullptr;
  // A null text is stored as an empty one, and the string read back is the caller's to free.
  EXPECT_EQ(S_OK, menu.SetText(0, nullptr));
  EXPECT_EQ(S_OK, menu.GetText(0, &text));
  EXPECT_EQ(0u, SysStringLen(text));
  SysFreeString(text);
}

}  // namespace
