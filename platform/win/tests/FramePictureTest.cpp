// What a window's picture shows of a group frame drawn over its siblings,
// of push-like check and radio buttons, and of disabled fields and boxes.
#include <algorithm>

#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

class FramePictureTest : public WinTest {
 protected:
  HWND Child(HWND parent, const char* kind, DWORD style, const char* text, RECT r) {
    return CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }
};

// The picture's pixels, read once.
struct Picture {
  explicit Picture(HWND window) : bitmap(yrel::platform::win::CaptureWindow(window)) {
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Picture() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
  bool Dark(int x, int y) const {
    const COLORREF c = At(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x60;
  }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
};

// A frame made first lies above the controls made after it. Its caption
// band covers them only as far as its caption reaches: an edit box under
// the band beyond the caption shows its white face there, for a frame with
// a caption and one without.
TEST_F(FramePictureTest, AFramesCaptionBandCoversWhatLiesUnderItOnlyAsFarAsItsCaption) {
  const struct {
    const char* caption;
  } cases[] = {{"Frame"}, {""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    HWND parent = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 120});
    HWND frame = Child(parent, "Button", BS_GROUPBOX, c.caption, RECT{10, 10, 290, 110});
    HWND edit = Child(parent, "Edit", 0, "", RECT{150, 14, 280, 40});
    ASSERT_TRUE(frame && edit);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrainQueue();
    Picture picture(parent);
    // The edit box's rows inside the band, below the frame's edge line.
    for (int y = 19; y < 26; ++y) EXPECT_EQ(picture.At(200, y), RGB(255, 255, 255)) << "row " << y;
    if (*c.caption) {
      // The caption's text is drawn: ink in its band at the frame's left.
      int ink = 0;
      for (int y = 10; y < 26; ++y)
        for (int x = 18; x < 60; ++x) ink += picture.Dark(x, y);
      EXPECT_GT(ink, 10) << "the caption is drawn";
    }
    DestroyWindow(parent);
  }
}

// A bordered child shows its border in its parent's picture, around its
// face: a line for a border, a sunken edge for a client edge, none without.
TEST_F(FramePictureTest, ABorderedFieldShowsItsEdgeAroundItsFace) {
  const struct {
    DWORD style, exStyle;
    bool edged;
  } cases[] = {{WS_BORDER, 0, true}, {0, WS_EX_CLIENTEDGE, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style | c.exStyle);
    HWND parent = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 80});
    HWND edit = CreateWindowExA(c.exStyle, "Edit", "", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 120, 24, parent,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrainQueue();
    Picture picture(parent);
    // The window's outer rows and columns: dark where an edge is drawn.
    EXPECT_EQ(picture.Dark(80, 20) || picture.Dark(80, 21), c.edged) << "top";
    EXPECT_EQ(picture.Dark(20, 32) || picture.Dark(21, 32), c.edged) << "left";
    EXPECT_EQ(picture.At(80, 32), RGB(255, 255, 255)) << "the face";
    DestroyWindow(parent);
  }
}

// A push-like check box or radio button is a push button: its caption is
// centred in it and no box or circle stands at its left; checked, it stays
// pressed (its top edge dark), unchecked it is raised (its top edge light).
TEST_F(FramePictureTest, PushLikeCheckAndRadioButtonsAreDrawnAsPushButtonsPressedWhileChecked) {
  const struct {
    DWORD kind;
    bool checked;
  } cases[] = {{BS_AUTORADIOBUTTON, true}, {BS_AUTORADIOBUTTON, false}, {BS_AUTOCHECKBOX, true},
               {BS_AUTOCHECKBOX, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " checked " << c.checked);
    HWND parent = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 60});
    HWND button = Child(parent, "Button", c.kind | BS_PUSHLIKE, "Page", RECT{20, 10, 180, 40});
    ASSERT_NE(button, nullptr);
    SendMessageA(button, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrainQueue();
    Picture picture(parent);
    int left = 1000, right = -1;
    for (int y = 13; y < 37; ++y)
      for (int x = 23; x < 177; ++x)
        if (picture.Dark(x, y)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "the caption is drawn";
    EXPECT_NEAR((left + right) / 2, 100, 3) << "centred, no box at the left";
    const COLORREF top = picture.At(100, 10);
    const bool dark = GetRValue(top) < 0xC0;
    EXPECT_EQ(dark, c.checked) << "the top edge is " << std::hex << top;
    DestroyWindow(parent);
  }
}

// A control that takes no input looks so: a disabled field lies on the face
// colour, not the white of one that takes keys, and a disabled check box or
// option has a grey edge and mark on the face colour; enabled they are white
// with a black edge and mark.
TEST_F(FramePictureTest, DisabledFieldsAndBoxesAreDrawnOnTheFaceColourWithGreyEdges) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, grey = GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF;
  const struct {
    const char* kind;
    DWORD style;
  } cases[] = {{"Edit", 0}, {"Button", BS_AUTOCHECKBOX}, {"Button", BS_AUTORADIOBUTTON}};
  for (const auto& c : cases) {
    for (const bool enabled : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.kind << " style " << c.style << (enabled ? " enabled" : " disabled"));
      HWND parent = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 60});
      HWND control = Child(parent, c.kind, c.style, "", RECT{20, 20, 140, 40});
      ASSERT_NE(control, nullptr);
      if (c.style) SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
      EnableWindow(control, enabled);
      RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      DrainQueue();
      Picture picture(parent);
      if (!c.style) {
        EXPECT_EQ(picture.At(80, 30), enabled ? RGB(255, 255, 255) : face) << "the field's face";
      } else {
        // The box of 13 pixels at the left, centred on the row: its face inside
        // the edge, the mark in its middle and the edge on its left.
        EXPECT_EQ(picture.At(22, 30), enabled ? RGB(255, 255, 255) : face) << "the box's face";
        EXPECT_EQ(picture.At(26, 30), enabled ? RGB(0, 0, 0) : grey) << "the mark";
        EXPECT_EQ(picture.At(20, 30), enabled ? RGB(0, 0, 0) : grey) << "the edge";
      }
      DestroyWindow(parent);
    }
  }
}

}  // namespace
