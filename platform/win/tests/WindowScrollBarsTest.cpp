// The scroll bars of a window with WS_VSCROLL | WS_HSCROLL, driven through
// the messages a user's press gives it: the strips answer the hit test,
// a press on an arrow, the track or the thumb scrolls as the window's
// WM_VSCROLL / WM_HSCROLL, and the bars are drawn where their data puts
// them into the picture the window is shown in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/ListBoxExtent.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using namespace yrel::platform::win;

class WindowScrollBarsTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    top_ = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
    // A client area of 200 x 200 with both bars: the vertical strip is
    // x 200..216, its arrows y 0..16 and 184..200, its track 168 long.
    view_ = Make(top_, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, RECT{20, 30, 236, 246});
    for (UINT message : {WM_VSCROLL, WM_HSCROLL})
      recorder().Answer(message, [this, message](HWND hwnd, WPARAM w, LPARAM) -> LRESULT {
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ, &info);
        codes_.push_back({message, LOWORD(w), HIWORD(w), info.nTrackPos});
        return 0;
      });
    // Range 0..999, a page of 250, at 375: the thumb is 168 * 250 / 1000 =
    // 42 long and starts 16 + (168 - 42) * 375 / 750 = 79 down the strip.
    for (int bar : {SB_VERT, SB_HORZ}) {
      SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 250, 375, 0};
      SetScrollInfo(view_, bar, &info, TRUE);
    }
  }

  // A point of the view's frame, relative to its client area, on the screen.
  POINT OnScreen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(view_, &p);
    return p;
  }
  void Press(UINT hit, int x, int y) {
    const POINT p = OnScreen(x, y);
    SendMessageA(view_, WM_NCLBUTTONDOWN, hit, MAKELPARAM(p.x, p.y));
  }

  struct Code {
    UINT message, code, position;
    int trackPos;
    bool operator==(const Code& o) const {
      return message == o.message && code == o.code && position == o.position &&
             (code != SB_THUMBTRACK || trackPos == o.trackPos);
    }
  };
  HWND top_ = nullptr, view_ = nullptr;
  std::vector<Code> codes_;
};

TEST_F(WindowScrollBarsTest, TheStripsAnswerTheHitTestUntilTheirBarIsHidden) {
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {{100, 100, HTCLIENT}, {208, 5, HTVSCROLL}, {208, 199, HTVSCROLL}, {5, 208, HTHSCROLL},
               {199, 210, HTHSCROLL}};
  for (const Case& c : cases) {
    const POINT p = OnScreen(c.x, c.y);
    EXPECT_EQ(c.hit, SendMessageA(view_, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y))) << c.x << "," << c.y;
  }
  const POINT corner = OnScreen(208, 208);
  const LRESULT hit = SendMessageA(view_, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
  EXPECT_TRUE(hit != HTVSCROLL && hit != HTHSCROLL) << "the corner between the bars is neither's";
  ShowScrollBar(view_, SB_VERT, FALSE);
  const POINT p = OnScreen(208, 5);
  EXPECT_EQ(HTCLIENT, SendMessageA(view_, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y))) << "the client area took the strip";
}

TEST_F(WindowScrollBarsTest, ArrowsStepALineAndTheTrackBesideTheThumbAPage) {
  struct Case {
    const char* what;
    UINT hit;
    int x, y;
    UINT message, code;
  } cases[] = {
      {"the up arrow", HTVSCROLL, 208, 3, WM_VSCROLL, SB_LINEUP},
      {"the down arrow", HTVSCROLL, 208, 195, WM_VSCROLL, SB_LINEDOWN},
      {"the track above the thumb", HTVSCROLL, 208, 60, WM_VSCROLL, SB_PAGEUP},
      {"the track below the thumb", HTVSCROLL, 208, 150, WM_VSCROLL, SB_PAGEDOWN},
      {"the left arrow", HTHSCROLL, 5, 208, WM_HSCROLL, SB_LINELEFT},
      {"the right arrow", HTHSCROLL, 190, 208, WM_HSCROLL, SB_LINERIGHT},
      {"the track right of the thumb", HTHSCROLL, 130, 208, WM_HSCROLL, SB_PAGERIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    codes_.clear();
    Press(c.hit, c.x, c.y);
    EXPECT_EQ(codes_, (std::vector<Code>{{c.message, c.code, 0, 0}, {c.message, SB_ENDSCROLL, 0, 0}}));
  }
  // A bar with nothing to scroll, or disabled, takes no press.
  EnableScrollBar(view_, SB_VERT, ESB_DISABLE_BOTH);
  codes_.clear();
  Press(HTVSCROLL, 208, 195);
  EXPECT_TRUE(codes_.empty());
}

// The thumb is taken 5 pixels below its top (y 84) and dragged: each of
// the 126 pixels it can travel is 750 / 126 positions. The moves and the
// release wait in the queue, as a user's do while the bar holds the mouse.
TEST_F(WindowScrollBarsTest, TheDraggedThumbReportsItsPositionsAndEndsWhereItIsLetGo) {
  for (int y : {84 + 21, 84 + 21, 400, -50})
    PostMessageA(view_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(208, y));
  PostMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(208, -50));
  Press(HTVSCROLL, 208, 84);
  // 21 pixels down the thumb starts 84 along the track: position 500.
  EXPECT_EQ(codes_, (std::vector<Code>{{WM_VSCROLL, SB_THUMBTRACK, 500, 500},
                                       {WM_VSCROLL, SB_THUMBTRACK, 750, 750},
                                       {WM_VSCROLL, SB_THUMBTRACK, 0, 0},
                                       {WM_VSCROLL, SB_THUMBPOSITION, 0, 0},
                                       {WM_VSCROLL, SB_ENDSCROLL, 0, 0}}));
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(view_, SB_VERT, &info);
  EXPECT_EQ(375, info.nPos) << "the window, not the bar, moves the position";
}

// The run of thumb pixels along a bar's middle line in the parent's picture.
struct ThumbRun {
  int start = -1, length = 0;
};

class BarPicture {
 public:
  explicit BarPicture(HWND top) : bitmap_(CaptureWindow(top)) { GetObjectA(bitmap_, sizeof ds_, &ds_); }
  ~BarPicture() { DeleteObject(bitmap_); }
  COLORREF At(int x, int y) const {
    const DWORD v = static_cast<const DWORD*>(ds_.dsBm.bmBits)[y * ds_.dsBm.bmWidth + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // The pixels of `length` from `from` along a line that are not the
  // track's colour.
  ThumbRun NotTrack(POINT from, bool vertical, int length, COLORREF track) const {
    ThumbRun run;
    for (int i = 0; i < length; ++i) {
      const COLORREF c = vertical ? At(from.x, from.y + i) : At(from.x + i, from.y);
      if (c == track) continue;
      if (run.start < 0) run.start = i;
      run.length = i - run.start + 1;
    }
    return run;
  }

 private:
  HBITMAP bitmap_;
  DIBSECTION ds_{};
};

TEST_F(WindowScrollBarsTest, TheBarsAreDrawnWithTheThumbWhereThePositionPutsIt) {
  // The view's client area starts at 20, 30 in the parent; the track's
  // colour is read just below the up arrow, far above the thumb.
  COLORREF track;
  {
    BarPicture picture(top_);
    track = picture.At(20 + 208, 30 + 17);
    EXPECT_EQ(track, picture.At(20 + 17, 30 + 208)) << "both tracks alike";
    const ThumbRun vertical = picture.NotTrack(POINT{20 + 208, 30 + 16}, true, 168, track);
    EXPECT_EQ(79 - 16, vertical.start);
    EXPECT_EQ(42, vertical.length);
    const ThumbRun horizontal = picture.NotTrack(POINT{20 + 16, 30 + 208}, false, 168, track);
    EXPECT_EQ(79 - 16, horizontal.start);
    EXPECT_EQ(42, horizontal.length);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), picture.At(20 + 208, 30 + 208)) << "the corner between the bars";
  }
  // At the end of its range the thumb sits on the down arrow.
  SetScrollPos(view_, SB_VERT, 999, TRUE);
  {
    BarPicture picture(top_);
    const ThumbRun vertical = picture.NotTrack(POINT{20 + 208, 30 + 16}, true, 168, track);
    EXPECT_EQ(168 - 42, vertical.start);
    EXPECT_EQ(42, vertical.length);
  }
  // Disabled, or with nothing to scroll, a bar shows no thumb.
  EnableScrollBar(view_, SB_VERT, ESB_DISABLE_BOTH);
  SetScrollRange(view_, SB_HORZ, 0, 0, TRUE);
  {
    BarPicture picture(top_);
    EXPECT_EQ(-1, picture.NotTrack(POINT{20 + 208, 30 + 16}, true, 168, track).start);
    EXPECT_EQ(-1, picture.NotTrack(POINT{20 + 16, 30 + 208}, false, 168, track).start);
  }
  // A bar never given a range shows none to scroll either.
  Make(top_, WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{250, 30, 266, 230});
  {
    BarPicture picture(top_);
    EXPECT_EQ(-1, picture.NotTrack(POINT{250 + 8, 30 + 16}, true, 168, track).start);
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), picture.At(250 + 8, 30 + 8)) << "a grey arrow";
  }
  // A hidden bar is not drawn: the client area takes its strip.
  ShowScrollBar(view_, SB_BOTH, FALSE);
  {
    BarPicture picture(top_);
    int barPixels = 0;
    for (int y = 0; y < 200; ++y)
      barPixels += picture.At(20 + 208, 30 + y) == track || picture.At(20 + 208, 30 + y) == RGB(0, 0, 0);
    EXPECT_EQ(0, barPixels);
  }
}

// Lists and tables keep their own top row: their bar shows it (30 rows, 10
// of them shown) and moves it.
TEST_F(WindowScrollBarsTest, ListsAndTablesScrollByTheirBars) {
  struct Case {
    const char* what;
    const char* cls;
    bool table;
    int height;  // 10 rows: of 13 pixels, or of 16 below an 18-pixel header
    UINT getTop;
  } cases[] = {{"a list box", "LISTBOX", false, 130, LB_GETTOPINDEX},
               {"a list view", WC_LISTVIEW, true, 178, LVM_GETTOPINDEX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND list = CreateWindowExA(0, c.cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | (c.table ? LVS_REPORT : 0),
                                10, 10, 216, c.height, top_, nullptr, nullptr, nullptr);
    created_.insert(created_.begin(), list);
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPSTR>("Dye"), 0, 0};
    if (c.table) SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 30; ++i) {
      LVITEMA item{LVIF_TEXT, i, 0, 0, 0, const_cast<LPSTR>("row"), 0, 0, 0};
      if (c.table)
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      else
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    }
    UpdateWindow(list);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(29, info.nMax);
    EXPECT_EQ(10u, info.nPage);
    auto press = [&](int y, int releaseAt) {
      POINT p{208, y};
      ClientToScreen(list, &p);
      if (releaseAt != y) PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(208, releaseAt));
      PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(208, releaseAt));
      SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
      UpdateWindow(list);
      return static_cast<int>(SendMessageA(list, c.getTop, 0, 0));
    };
    EXPECT_EQ(20, press(20, 600)) << "the thumb dragged to the bottom shows the last ten rows";
    EXPECT_EQ(19, press(3, 3)) << "the up arrow";
    EXPECT_EQ(9, press(20, 20)) << "the track above the thumb";
    EXPECT_EQ(10, press(c.height - 3, c.height - 3)) << "the down arrow";
    info.fMask = SIF_POS;
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(10, info.nPos) << "the bar shows the top row";
  }
}

// A list given a horizontal extent wider than itself scrolls its rows
// sideways by its bar, never past the extent: a row's text moves left.
TEST_F(WindowScrollBarsTest, AListScrollsSidewaysOverItsHorizontalExtent) {
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 216, 146, top_,
                              nullptr, nullptr, nullptr);
  created_.insert(created_.begin(), list);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("|"));
  RECT client;
  GetClientRect(list, &client);
  ASSERT_EQ(200, client.right);
  EXPECT_EQ(0, SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 4 * client.right, 0);
  EXPECT_EQ(800, SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
  UpdateWindow(list);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &info));
  EXPECT_EQ(799, info.nMax);
  EXPECT_EQ(200u, info.nPage);
  // Where the row's text lies: the first dark column of its row.
  auto inkAt = [&] {
    UpdateWindow(list);
    BarPicture picture(top_);
    for (int x = 0; x < 200; ++x)
      if (GetRValue(picture.At(10 + x, 10 + 6)) < 0x80) return x;
    return -1;
  };
  const int first = inkAt();
  ASSERT_GE(first, 0);
  struct Case {
    WPARAM code;
    int left;
  } cases[] = {{SB_LINERIGHT, 8}, {SB_PAGERIGHT, 208}, {MAKEWPARAM(SB_THUMBPOSITION, 500), 500}, {SB_RIGHT, 600},
               {SB_PAGERIGHT, 600}, {SB_LEFT, 0}};
  for (const Case& c : cases) {
    SendMessageA(list, WM_HSCROLL, c.code, 0);
    UpdateWindow(list);
    info.fMask = SIF_POS;
    GetScrollInfo(list, SB_HORZ, &info);
    EXPECT_EQ(c.left, info.nPos) << LOWORD(c.code);
  }
  SendMessageA(list, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(-1, inkAt()) << "the text scrolled out at the left";
  SendMessageA(list, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(first, inkAt());
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 100, 0);
  SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  UpdateWindow(list);
  GetScrollInfo(list, SB_HORZ, &info);
  EXPECT_EQ(0, info.nPos) << "rows narrower than the list do not scroll";
}

}  // namespace
