// The scroll-bar control driven by the mouse as a user drives it: the
// arrows step a line, the track beside the thumb a page, and the dragged
// thumb reports its positions; the codes reach the parent as WM_HSCROLL.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

class ScrollBarControlTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    parent_ = Make();
    recorder().Answer(WM_HSCROLL, [this](HWND, WPARAM w, LPARAM) -> LRESULT {
      codes_.push_back({LOWORD(w), HIWORD(w)});
      return 0;
    });
    // 216 pixels: arrows of 16 at both ends, a track of 184.
    bar_ = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 216, 16, parent_, nullptr,
                           nullptr, nullptr);
    created_.insert(created_.begin(), bar_);
    // Range 0..999 with a page of 250: the thumb is 46 pixels long and its
    // positions run 0..750.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 999, 250, 0, 0};
    SetScrollInfo(bar_, SB_CTL, &info, FALSE);
  }
  void Press(int x) { SendMessageA(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 8)); }
  void Move(int x) { SendMessageA(bar_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 8)); }
  void Release(int x) { SendMessageA(bar_, WM_LBUTTONUP, 0, MAKELPARAM(x, 8)); }

  struct Code {
    UINT code, position;
    bool operator==(const Code&) const = default;
  };
  HWND parent_ = nullptr, bar_ = nullptr;
  std::vector<Code> codes_;
};

TEST_F(ScrollBarControlTest, ArrowsStepALineAndTheTrackBesideTheThumbAPage) {
  struct Case {
    const char* what;
    int position;  // of the bar before the click
    int x;
    UINT code;
  } cases[] = {
      {"the left arrow", 300, 3, SB_LINELEFT},
      {"the right arrow", 300, 212, SB_LINERIGHT},
      {"the track left of the thumb", 300, 20, SB_PAGELEFT},
      {"the track right of the thumb", 0, 100, SB_PAGERIGHT},
      {"the track just before the right arrow", 0, 199, SB_PAGERIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetScrollPos(bar_, SB_CTL, c.position, FALSE);
    codes_.clear();
    Press(c.x);
    Release(c.x);
    EXPECT_EQ(codes_, (std::vector<Code>{{c.code, 0}, {SB_ENDSCROLL, 0}}));
  }
}

// At position 0 the thumb covers pixels 16 to 61; each of the 138 pixels
// it can travel is 750 / 138 positions.
TEST_F(ScrollBarControlTest, TheDraggedThumbReportsItsPositionsAndEndsWhereItIsLetGo) {
  Press(20);
  EXPECT_TRUE(codes_.empty()) << "taking the thumb scrolls nothing yet";
  Move(20 + 69);
  Move(300);
  Move(20 - 50);
  Move(20 + 69);
  Release(20 + 69);
  Move(150);
  EXPECT_EQ(codes_, (std::vector<Code>{{SB_THUMBTRACK, 375},
                                       {SB_THUMBTRACK, 750},
                                       {SB_THUMBTRACK, 0},
                                       {SB_THUMBTRACK, 375},
                                       {SB_THUMBPOSITION, 375},
                                       {SB_ENDSCROLL, 0}}))
      << "half way, held at the end and at the start, let go half way; no more after the release";
  SCROLLINFO info{sizeof info, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar_, SB_CTL, &info));
  EXPECT_EQ(info.nTrackPos, 375);
  EXPECT_EQ(info.nPos, 0) << "the parent moves the bar, not the drag";
}

}  // namespace
