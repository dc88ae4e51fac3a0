#include "dataserver/toolbars/measure/ColorSelectCtrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/Afx.h"

namespace {

constexpr UINT kSelectorId = 1476;

// The session's predefined colours: black, red, green, blue, white.
struct FixedColors : IChannelColorLink {
  LinkResult GetColorCount(LinkWord out) override {
    *reinterpret_cast<INT32*>(out) = 5;
    return 1;
  }
  LinkResult GetColor(LinkWord index, LinkWord out) override {
    static const COLORREF colors[] = {0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    if (index < 0 || index > 4) return 0;
    *reinterpret_cast<INT32*>(out) = static_cast<INT32>(colors[index]);
    return 1;
  }
};

class Parent : public CFrameWnd {
 public:
  std::vector<int> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class ColorSelectCtrlTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    parent = new Parent;
    ASSERT_TRUE(parent->Create(nullptr, "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 500}));
    ASSERT_TRUE(control.Create(parent, nullptr, kSelectorId));
    control.ConnectPredefinedColors(&colors);
    control.m_caption = "Source 1";
    control.m_color = RGB(0, 255, 0);
    RECT size{};
    control.CalcSize(&size);
    control.MoveWindow(&size, TRUE);
  }
  void TearDown() override {
    control.DestroyWindow();
    parent->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  std::vector<int> Commands() {
    Pump();
    auto got = parent->commands;
    parent->commands.clear();
    return got;
  }
  FixedColors colors;
  Parent* parent = nullptr;
  CColorSelectCtrl control;
};

}  // namespace

TEST_F(ColorSelectCtrlTest, IsSizedToItsCaptionAndShowsItsColour) {
  RECT size{}, text{};
  ASSERT_TRUE(control.CalcSize(&size));
  ASSERT_TRUE(MeasureTextInWindow("Source 1", nullptr, &text, "MS Sans Serif", 8));
  EXPECT_EQ(size.right, std::max<int>(text.right, 25) + 8);
  EXPECT_EQ(size.bottom, 20 + text.bottom + 8);
  control.m_caption.clear();
  control.CalcSize(&size);
  EXPECT_EQ(size.right, 33) << "at least 25 wide plus 8";
  control.m_caption = "Source 1";
  RECT client{};
  control.GetClientRect(&client);
  DibCanvas canvas(client.right, client.bottom);
  control.PaintInto(canvas.Dc());
  EXPECT_EQ(canvas.At(client.right / 2, 12), RGB(0, 255, 0)) << "inside the swatch";
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 0)) << "its black frame";
}

TEST_F(ColorSelectCtrlTest, AChoiceInThePopupBecomesTheColourAndIsPosted) {
  control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_NE(control.GetPopupWindow(), nullptr);
  EXPECT_TRUE(control.m_pressed);
  const RECT blue = control.GetPopup()->GetCellRect(3);
  control.GetPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(blue.left + 3, blue.top + 3));
  EXPECT_EQ(control.GetPopupWindow(), nullptr);
  EXPECT_EQ(control.m_color, RGB(0, 0, 255));
  EXPECT_FALSE(control.m_pressed);
  EXPECT_EQ(Commands(), std::vector<int>{static_cast<int>(kSelectorId)});
  // Closed without a choice: the colour stays, the command still comes.
  control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_NE(control.GetPopupWindow(), nullptr);
  control.GetPopup()->SendMessage(WM_KEYDOWN, 27, 0);
  EXPECT_EQ(control.m_color, RGB(0, 0, 255));
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ColorSelectCtrlTest, WithoutPredefinedColoursAReleasePostsTheCommand) {
  control.ConnectPredefinedColors(nullptr);
  control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(control.GetPopupWindow(), nullptr) << "fewer than two colours: no popup";
  control.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Commands(), std::vector<int>{static_cast<int>(kSelectorId)});
  EXPECT_FALSE(control.m_pressed);
  EXPECT_EQ(control.m_color, RGB(0, 255, 0));
}

TEST_F(ColorSelectCtrlTest, ADoubleClickIsAPressAndARelease) {
  control.ConnectPredefinedColors(nullptr);
  control.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(Commands(), std::vector<int>{static_cast<int>(kSelectorId)});
  EXPECT_FALSE(control.m_pressed);
  EXPECT_EQ(::GetCapture(), nullptr);
}
