/*
 * Checks a print bar in a real frame window: the slider and read-only field for the enlargement,
 * the commands of its buttons, its layout and its title. The tests move the slider or click
 * buttons through window messages, then compare the bar's getters, its controls and the commands
 * the frame received.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "platform/win/VirtualKeys.h"
#include "dataserver/foundation/testing/WordedString.h"

namespace {

// The bar is a plain member, so it outlives the frame's window, which TearDown destroys first.
class PrintBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->AddBar(&bar, false, false));
    ASSERT_TRUE(host->ShowBar(&bar, TRUE));
    host->TakeCommands();
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Setting a slider's position from code sends no notice to its parent, so the scroll message a
  // user's drag would cause is sent by hand.
  void Drag(int position) {
    bar.m_slider.SetPos(position);
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar.m_slider.m_hWnd));
  }
  BarHostFrame* host = nullptr;
  CPrintDialogBar bar;
};

}  // namespace

TEST_F(PrintBarTest, TheEnlargementIsDisabledUntilThePreviewEnablesIt) {
  EXPECT_FALSE(bar.m_slider.IsWindowEnabled());
  EXPECT_FALSE(bar.m_edit.IsWindowEnabled());
  bar.SetEnlargementEnabled(TRUE);
  EXPECT_TRUE(bar.m_slider.IsWindowEnabled());
  EXPECT_TRUE(bar.m_edit.IsWindowEnabled());
}

// Beside the print preview the field only shows the enlargement: keys
// typed into it change nothing; the slider sets the value.
TEST_F(PrintBarTest, TheEnlargementFieldNeverTakesTyping) {
  bar.SetEnlargementEnabled(TRUE);
  EXPECT_EQ(bar.m_edit.GetStyle() & (ES_READONLY | ES_CENTER), static_cast<DWORD>(ES_READONLY | ES_CENTER));
  char before[32] = {};
  ::GetWindowTextA(bar.m_edit.m_hWnd, before, sizeof before);
  ::SetFocus(bar.m_edit.m_hWnd);
  // Sent straight to the control, so it is the field's own read-only style that has to refuse the
  // keys, not a missing focus.
  for (char key : {'7', '.', '5'}) ::SendMessageA(bar.m_edit.m_hWnd, WM_CHAR, key, 0);
  ::SendMessageA(bar.m_edit.m_hWnd, WM_KEYDOWN, VK_BACK, 0);
  char after[32] = {};
  ::GetWindowTextA(bar.m_edit.m_hWnd, after, sizeof after);
  EXPECT_STREQ(after, before);
  EXPECT_FALSE(::SendMessageA(bar.m_edit.m_hWnd, EM_GETMODIFY, 0, 0));
  EXPECT_DOUBLE_EQ(bar.GetEnlargement(), 1.0);
}

TEST_F(PrintBarTest, TheSliderStepsInSixteenths) {
  EXPECT_EQ(bar.m_slider.GetRangeMin(), 3);
  EXPECT_EQ(bar.m_slider.GetRangeMax(), 159);
  EXPECT_EQ(bar.m_slider.GetPos(), 15) << "1.0 at position 15";
  bar.SetEnlargementEnabled(TRUE);
  struct Case {
    int position;
    double enlargement;
  };
  // The enlargement is (position + 1) / 16: position 39 gives 40 / 16 = 2.5, and the ends 3 and
  // 159 give 0.25 and 10.
  for (const Case& c : {Case{159, 10.0}, Case{3, 0.25}, Case{15, 1.0}, Case{39, 2.5}}) {
    Drag(c.position);
    EXPECT_DOUBLE_EQ(bar.GetEnlargement(), c.enlargement) << c.position;
  }
  bar.SetEnlargement(2.0);
  EXPECT_EQ(bar.m_slider.GetPos(), 31);
  // A value above the range is held at the upper end, 160 / 16 = 10.
  bar.SetEnlargement(50);
  EXPECT_DOUBLE_EQ(bar.GetEnlargement(), 10.0);
}

TEST_F(PrintBarTest, ButtonsPostAndInfoToggles) {
  EXPECT_FALSE(bar.IsInfoShown());
  for (int id : {kCmdPrintStart, kCmdPrintSetup, kCmdPrintInfo, kCmdPrintArrange}) {
    RECT r{};
    ASSERT_TRUE(bar.m_toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bar.m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar.m_toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    std::vector<int> posted;
    // Other codes are left out, since controls of the bar can send notices of their own.
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) posted.push_back(c.id);
    EXPECT_EQ(posted, std::vector<int>{id});
  }
  // Info was clicked once in the loop, and that single click switched it on.
  EXPECT_TRUE(bar.IsInfoShown());
  bar.SetInfoShown(FALSE);
  EXPECT_FALSE(bar.IsInfoShown());
  // A height of 1 is less than the bar needs, so the result is its natural height. The 40 added
  // below it goes to the slider, which must still end 4 above the field.
  const CSize size = bar.CalcLayout(0, 1);
  EXPECT_EQ(size.cy, bar.m_editRect.bottom + 4);
  EXPECT_EQ(bar.m_sliderRect.top, bar.m_toolbarRect.bottom + 4);
  const CSize tall = bar.CalcLayout(0, size.cy + 40);
  EXPECT_EQ(tall.cy, size.cy + 40);
  EXPECT_EQ(bar.m_sliderRect.bottom, bar.m_editRect.top - 4);
}

// The bar's title is the module's string 4031, "Print", as the string
// table words it.
TEST_F(PrintBarTest, TheTitleIsTheModulesString) {
  CSafeString print;
  ASSERT_TRUE(LoadModuleString(kPrintBarTitle, print));
  EXPECT_STREQ(print, "Print");
  EXPECT_EQ(bar.m_title.GetText(), "Print");
  // Has to be in place before the second bar is created, because the bar takes its title from the
  // string table then; the first bar keeps its "Print".
  const WordedString worded(kPrintBarTitle, "Print the sheet");
  CPrintDialogBar second;
  ASSERT_TRUE(host->AddBar(&second, false, false));
  ASSERT_TRUE(host->ShowBar(&second, TRUE));
  EXPECT_EQ(second.m_title.GetText(), "Print the sheet");
  EXPECT_GT(second.m_title.GetSize().cx, bar.m_title.GetSize().cx);
  // The second bar is local to this test, so its window is destroyed before the object goes out of
  // scope.
  second.DestroyWindow();
}
