// Tool tips appear after the pointer rests on a tool, on the test clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/TimerClock.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

class ToolTipTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    owner_ = Make();
    // Stands in for the tools' window: it keeps the notification codes in order of arrival and
    // supplies the text "asked" when the tip has none of its own.
    recorder().Answer(WM_NOTIFY, [this](HWND, WPARAM, LPARAM l) -> LRESULT {
      auto* header = reinterpret_cast<NMHDR*>(l);
      codes_.push_back(header->code);
      if (header->code == TTN_GETDISPINFOA) std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(l)->szText, "asked");
      return 0;
    });
    tip_ = CreateWindowExA(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 120, 20, owner_, nullptr, nullptr, nullptr);
    created_.push_back(tip_);
  }
  // The owner window and the id together name a tool; the text update at the end of the test finds
  // the first tool by them.
  void Add(UINT_PTR id, RECT r, LPSTR text) {
    TOOLINFOA info{sizeof(info), 0, owner_, id, r, nullptr, text, 0};
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
  }
  // The tip learns of the pointer from relayed messages, so a move is handed over as a filled-in
  // MSG and no real pointer is involved.
  void MoveTo(int x, int y) {
    MSG move{owner_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, {}};
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  }
  HWND owner_ = nullptr, tip_ = nullptr;
  std::vector<UINT> codes_;
};

TEST_F(ToolTipTest, ShowsAfterTheDelayAndPopsWhenThePointerLeaves) {
  Add(1, RECT{0, 0, 50, 20}, const_cast<LPSTR>("Zoom"));
  Add(2, RECT{60, 0, 110, 20}, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);
  MoveTo(10, 10);
  // 499 and then 1 make exactly 500 milliseconds. The queue is drained after each step so that a
  // timer that has come due is handled before the check.
  yrel::platform::win::AdvanceManualClock(499);
  DrainQueue();
  EXPECT_FALSE(IsWindowVisible(tip_)) << "not before the initial delay";
  yrel::platform::win::AdvanceManualClock(1);
  DrainQueue();
  EXPECT_TRUE(IsWindowVisible(tip_));
  EXPECT_EQ(WindowTextOf(tip_), "Zoom");
  // The call-back tool asks its window for the text.
  MoveTo(70, 10);
  EXPECT_FALSE(IsWindowVisible(tip_));
  yrel::platform::win::AdvanceManualClock(500);
  DrainQueue();
  EXPECT_EQ(WindowTextOf(tip_), "asked");
  MoveTo(200, 100);
  EXPECT_FALSE(IsWindowVisible(tip_));
  // The first tool brings its own text, so the request for text comes just once, before the second
  // show.
  EXPECT_EQ(codes_, (std::vector<UINT>{TTN_SHOW, TTN_POP, TTN_GETDISPINFOA, TTN_SHOW, TTN_POP}));
  // Updated text, read back within its 80 characters.
  TOOLINFOA info{sizeof(info), 0, owner_, 1, {}, nullptr, const_cast<LPSTR>("Zoom in"), 0};
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  char text[80] = {};
  // The same field that carried the new text now points to the buffer that receives it.
  info.lpszText = text;
  SendMessageA(tip_, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, "Zoom in");
}

}  // namespace
