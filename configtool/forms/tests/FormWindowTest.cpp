#include <gtest/gtest.h>

#include "configtool/forms/FormWindow.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"

namespace {

using namespace yrel::setarn::forms;

// A form of two pages and its window; the window's notifications drive the form.
struct PagedForm {
  PagedForm() : form("Paged") {
    form.Add<TabControl>("Tabs", std::vector<std::string>{"One", "Two"});
    form.Add<CheckBox>("Box").SetPage(0);
    form.Add<ComboBox>("List", ComboBox::Style::DropDownList).SetPage(1);
    form.Add<TextBox>("Text");
    form.Add<CommandButton>("Button");
    form.Get<ComboBox>("List").AddItem("a");
    form.Get<ComboBox>("List").AddItem("b");
    form.Get<CheckBox>("Box").OnClick([this] { form.Get<TextBox>("Text").SetText("clicked"); });
    form.Get<CommandButton>("Button").OnClick([this] { ++presses; });
  }
  Form form;
  int presses = 0;
};

void Notify(FormWindow& window, const std::string& control, int code) {
  const HWND child = window.ControlWindow(control);
  SendMessageA(window.Window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), code), reinterpret_cast<LPARAM>(child));
}

TEST(FormWindow, TheUsersInputReachesTheFormAndTheWindowFollowsIt) {
  PagedForm paged;
  bool asked = false;
  FormWindow window(paged.form, [&] {
    asked = true;
    return false;
  });
  EXPECT_TRUE(IsWindowVisible(window.ControlWindow("Box")) || !IsWindowVisible(window.Window()));
  Notify(window, "Box", BN_CLICKED);
  EXPECT_TRUE(paged.form.Get<CheckBox>("Box").Checked());
  EXPECT_EQ(SendMessageA(window.ControlWindow("Box"), BM_GETCHECK, 0, 0), BST_CHECKED);
  char text[64] = {};
  GetWindowTextA(window.ControlWindow("Text"), text, sizeof(text));
  EXPECT_STREQ(text, "clicked");
  Notify(window, "Button", BN_CLICKED);
  EXPECT_EQ(paged.presses, 1);
  paged.form.Get<CommandButton>("Button").SetEnabled(false);
  window.Refresh();
  EXPECT_FALSE(IsWindowEnabled(window.ControlWindow("Button")));
  // A list selection.
  SendMessageA(window.ControlWindow("List"), CB_SETCURSEL, 1, 0);
  Notify(window, "List", CBN_SELCHANGE);
  EXPECT_EQ(paged.form.Get<ComboBox>("List").Text(), "b");
  // Typing.
  SetWindowTextA(window.ControlWindow("Text"), "typed");
  Notify(window, "Text", EN_CHANGE);
  EXPECT_EQ(paged.form.Get<TextBox>("Text").Text(), "typed");
  // The close box asks the form.
  SendMessageA(window.Window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(asked);
}

TEST(FormWindow, OnlyTheCurrentPagesControlsAreShown) {
  PagedForm paged;
  FormWindow window(paged.form, {});
  ShowWindow(window.Window(), SW_SHOW);
  window.Refresh();
  EXPECT_TRUE(IsWindowVisible(window.ControlWindow("Box")));
  EXPECT_FALSE(IsWindowVisible(window.ControlWindow("List")));
  paged.form.Get<TabControl>("Tabs").SetTab(1);
  window.Refresh();
  EXPECT_FALSE(IsWindowVisible(window.ControlWindow("Box")));
  EXPECT_TRUE(IsWindowVisible(window.ControlWindow("List")));
  EXPECT_TRUE(IsWindowVisible(window.ControlWindow("Text")));
}

}  // namespace
