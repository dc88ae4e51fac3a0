#include <gtest/gtest.h>

#include "configtool/forms/FormWindow.h"
#include "platform/afx/Exception.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

#include <cstring>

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

// A handler's failure (a database error, thrown as the framework throws)
// is reported in a box and the window goes on taking input.
TEST(FormWindow, AFailingHandlerIsReportedAndTheWindowGoesOn) {
  PagedForm paged;
  int failures = 0;
  paged.form.Get<CommandButton>("Button").OnClick([&] {
    if (++failures == 1) throw new CNotSupportedException;
  });
  FormWindow window(paged.form, [] { return false; });
  yrel::platform::TakeUiCalls();
  yrel::platform::AnswerEveryCall(IDOK);
  Notify(window, "Button", BN_CLICKED);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "An unsupported operation was attempted.");
  Notify(window, "Box", BN_CLICKED);
  EXPECT_TRUE(paged.form.Get<CheckBox>("Box").Checked()) << "the window took no more input";
  Notify(window, "Button", BN_CLICKED);
  EXPECT_EQ(failures, 2);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  yrel::platform::ClearUiScript();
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

// A frame is drawn as a group box around its members, under its caption;
// frames of fewer columns stand side by side; a label and its field share a row.
TEST(FormWindow, FramesEncloseTheirControlsAndLabelsStandBeforeTheirFields) {
  Form form("Framed");
  form.SetColumns(4, 100);
  form.Add<Label>("Left").SetSpan(2);
  form.Add<Label>("Right").SetSpan(2);
  form.Get<Label>("Left").SetCaption("Left");
  form.Get<Label>("Right").SetCaption("Right");
  form.Get<Label>("Left").SetIsFrame(true);
  form.Get<Label>("Right").SetIsFrame(true);
  form.Add<Label>("Name").SetFrame("Left");
  form.Get<Label>("Name").SetCaption("Name:");
  form.Add<TextBox>("Field").SetFrame("Left");
  form.Add<CheckBox>("Box").SetFrame("Right").SetSpan(Control::kWholeRow);
  form.Get<CheckBox>("Box").SetCaption("Box");
  form.Add<CommandButton>("Below").SetCaption("Below");
  FormWindow window(form, {});
  ShowWindow(window.Window(), SW_SHOW);
  window.Refresh();
  const auto rect = [&](const char* name) {
    RECT r{};
    GetWindowRect(window.ControlWindow(name), &r);
    return r;
  };
  char className[32] = {};
  GetClassNameA(window.ControlWindow("Left"), className, sizeof className);
  EXPECT_STREQ(className, WC_BUTTON);
  EXPECT_EQ(GetWindowLongPtrA(window.ControlWindow("Left"), GWL_STYLE) & 0x0F, BS_GROUPBOX);
  for (const auto& [frame, member] : {std::pair{"Left", "Name"}, {"Left", "Field"}, {"Right", "Box"}}) {
    const RECT f = rect(frame), m = rect(member);
    EXPECT_TRUE(m.left > f.left && m.right < f.right && m.top > f.top + 10 && m.bottom < f.bottom) << member;
  }
  EXPECT_LE(rect("Left").right, rect("Right").left) << "side by side";
  EXPECT_EQ(rect("Left").top, rect("Right").top);
  EXPECT_LT(rect("Name").right, rect("Field").left);
  EXPECT_LT(rect("Field").top, rect("Name").bottom) << "one row";
  EXPECT_GT(rect("Below").top, rect("Left").bottom) << "outside the frames, under them";
  EXPECT_TRUE(GetWindowLongPtrA(window.ControlWindow("Field"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "a field's edge";
}

// A password box masks what is typed; a selection the program chooses is the field's.
TEST(FormWindow, APasswordBoxMasksItsTextAndTakesTheChosenSelection) {
  Form form("Login");
  form.Add<TextBox>("Password").SetPasswordChar('*');
  form.Add<TextBox>("Plain");
  FormWindow window(form, {});
  ShowWindow(window.Window(), SW_SHOW);
  HWND password = window.ControlWindow("Password");
  EXPECT_TRUE(GetWindowLongPtrA(password, GWL_STYLE) & ES_PASSWORD);
  EXPECT_FALSE(GetWindowLongPtrA(window.ControlWindow("Plain"), GWL_STYLE) & ES_PASSWORD);
  form.Get<TextBox>("Password").SetText("secret");
  form.Get<TextBox>("Plain").SetText("******");
  form.Get<TextBox>("Password").Select(0, 6);
  window.Refresh();
  DWORD start = 9, end = 9;
  SendMessageA(password, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);
  // The masked box shows what a box holding six stars shows.
  SendMessageA(password, EM_SETSEL, 0, 0);
  SetFocus(window.ControlWindow("Plain"));
  SendMessageA(window.ControlWindow("Plain"), EM_SETSEL, 0, 0);
  SetFocus(nullptr);
  UpdateWindow(window.Window());
  HBITMAP masked = yrel::platform::win::CaptureWindow(password);
  HBITMAP stars = yrel::platform::win::CaptureWindow(window.ControlWindow("Plain"));
  DIBSECTION a{}, b{};
  ASSERT_TRUE(GetObjectA(masked, sizeof a, &a) && GetObjectA(stars, sizeof b, &b));
  ASSERT_EQ(a.dsBm.bmWidth * a.dsBm.bmHeight, b.dsBm.bmWidth * b.dsBm.bmHeight);
  EXPECT_EQ(0, std::memcmp(a.dsBm.bmBits, b.dsBm.bmBits, static_cast<size_t>(a.dsBm.bmWidthBytes) * a.dsBm.bmHeight));
  DeleteObject(masked);
  DeleteObject(stars);
}

// An unavailable tab's title is drawn in the grey of unavailable text, an
// available one's in the usual colour.
TEST(FormWindow, AnUnavailableTabIsDrawnGreyed) {
  PagedForm paged;
  paged.form.Get<TabControl>("Tabs").SetTabEnabled(1, false);
  FormWindow window(paged.form, {});
  ShowWindow(window.Window(), SW_SHOW);
  window.Refresh();
  HWND tabs = window.ControlWindow("Tabs");
  UpdateWindow(window.Window());
  const auto count = [&](int tab, COLORREF colour) {
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
    HBITMAP picture = yrel::platform::win::CaptureWindow(tabs);
    DIBSECTION dib{};
    GetObjectA(picture, sizeof dib, &dib);
    int n = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
      for (int x = r.left + 4; x < r.right - 4; ++x) {
        const DWORD px = static_cast<const DWORD*>(dib.dsBm.bmBits)[y * dib.dsBm.bmWidth + x] & 0xFFFFFF;
        n += RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) == colour;
      }
    DeleteObject(picture);
    return n;
  };
  EXPECT_GT(count(1, GetSysColor(COLOR_GRAYTEXT)), 10);
  EXPECT_EQ(count(1, GetSysColor(COLOR_BTNTEXT)), 0);
  EXPECT_GT(count(0, GetSysColor(COLOR_BTNTEXT)), 10);
  EXPECT_EQ(count(0, GetSysColor(COLOR_GRAYTEXT)), 0);
  // Available again: drawn as the others.
  paged.form.Get<TabControl>("Tabs").SetTabEnabled(1, true);
  window.Refresh();
  UpdateWindow(window.Window());
  EXPECT_EQ(count(1, GetSysColor(COLOR_GRAYTEXT)), 0);
}

// A button of a menu is its entry in the menu bar: choosing it presses the
// button, and it is greyed while the button is disabled.
TEST(FormWindow, MenuButtonsAreEntriesOfTheMenuBar) {
  Form form("Menus");
  int saved = 0;
  form.Add<CommandButton>("Save").SetCaption("SaveAs");
  form.Get<CommandButton>("Save").SetMenu("&File");
  form.Get<CommandButton>("Save").OnClick([&] { ++saved; });
  form.Add<CommandButton>("Other").SetCaption("Other");
  FormWindow window(form, {});
  EXPECT_EQ(window.ControlWindow("Save"), nullptr);
  HMENU bar = GetMenu(window.Window());
  ASSERT_NE(bar, nullptr);
  char text[32] = {};
  GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&File");
  HMENU file = GetSubMenu(bar, 0);
  GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "SaveAs");
  SendMessageA(window.Window(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(file, 0), 0), 0);
  EXPECT_EQ(saved, 1);
  form.Get<CommandButton>("Save").SetEnabled(false);
  window.Refresh();
  EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_GRAYED);
}

// A bold control is drawn in the usual font made bold; a bordered label has
// an edge; the others keep the usual font and no edge.
TEST(FormWindow, BoldControlsTakeABoldFontAndBorderedLabelsAnEdge) {
  Form form("Values");
  form.Add<Label>("Plain").SetCaption("Name:");
  form.Add<Label>("Value").SetBold().SetCaption("Stand");
  form.Add<Label>("Boxed").SetBold().SetBordered().SetCaption("10x");
  form.Add<TextBox>("Message").SetBold();
  form.Get<TextBox>("Message").SetBorderless(true);
  FormWindow window(form, {});
  LOGFONTA usual{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof usual, &usual);
  const auto weight = [&](const char* name) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window.ControlWindow(name), WM_GETFONT, 0, 0));
    if (!font) return 0L;
    LOGFONTA given{};
    GetObjectA(font, sizeof given, &given);
    EXPECT_STREQ(given.lfFaceName, usual.lfFaceName) << name;
    EXPECT_EQ(given.lfHeight, usual.lfHeight) << name;
    return static_cast<long>(given.lfWeight);
  };
  EXPECT_EQ(weight("Plain"), 0) << "the usual font";
  for (const char* bold : {"Value", "Boxed", "Message"}) EXPECT_EQ(weight(bold), FW_BOLD) << bold;
  const auto edged = [&](const char* name) {
    return (GetWindowLongPtrA(window.ControlWindow(name), GWL_STYLE) & WS_BORDER) != 0;
  };
  EXPECT_TRUE(edged("Boxed"));
  EXPECT_FALSE(edged("Value"));
  EXPECT_FALSE(edged("Plain"));
}

}  // namespace
