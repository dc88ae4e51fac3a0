#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/foundation/testing/WordedString.h"

namespace {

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

// A value typed into the field is the enlargement once the field is left
// and the slider stands at it; one outside the range is refused with a word.
TEST_F(PrintBarTest, ATypedEnlargementIsTakenAndOneOutOfRangeRefused) {
  bar.SetEnlargementEnabled(TRUE);
  EXPECT_FALSE(bar.m_edit.GetStyle() & ES_READONLY);
  auto type = [&](const char* text) {
    ::SetWindowTextA(bar.m_edit.m_hWnd, text);
    ::SendMessageA(bar.m_edit.m_hWnd, EM_SETMODIFY, TRUE, 0);  // as typing marks it
    yrel::platform::TakeUiCalls();
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(kEnlargementEditId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(bar.m_edit.m_hWnd));
    return yrel::platform::TakeUiCalls().size();
  };
  host->TakeCommands();
  EXPECT_EQ(type("2.5"), 0u);
  EXPECT_DOUBLE_EQ(bar.GetEnlargement(), 2.5);
  EXPECT_EQ(bar.m_slider.GetPos(), 39);
  Pump();
  bool told = false;
  for (const auto& c : host->TakeCommands()) told = told || c.id == kEnlargementEditId;
  EXPECT_TRUE(told) << "the sheet hears of the new enlargement";
  EXPECT_EQ(type("40"), 1u) << "a box names the range";
  EXPECT_DOUBLE_EQ(bar.GetEnlargement(), 2.5);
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
  for (const Case& c : {Case{159, 10.0}, Case{3, 0.25}, Case{15, 1.0}, Case{39, 2.5}}) {
    Drag(c.position);
    EXPECT_DOUBLE_EQ(bar.GetEnlargement(), c.enlargement) << c.position;
  }
  bar.SetEnlargement(2.0);
  EXPECT_EQ(bar.m_slider.GetPos(), 31);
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
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) posted.push_back(c.id);
    EXPECT_EQ(posted, std::vector<int>{id});
  }
  EXPECT_TRUE(bar.IsInfoShown());
  bar.SetInfoShown(FALSE);
  EXPECT_FALSE(bar.IsInfoShown());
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
  const WordedString worded(kPrintBarTitle, "Print the sheet");
  CPrintDialogBar second;
  ASSERT_TRUE(host->AddBar(&second, false, false));
  ASSERT_TRUE(host->ShowBar(&second, TRUE));
  EXPECT_EQ(second.m_title.GetText(), "Print the sheet");
  EXPECT_GT(second.m_title.GetSize().cx, bar.m_title.GetSize().cx);
  second.DestroyWindow();
}
