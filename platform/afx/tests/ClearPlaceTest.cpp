// Where a data server window opens that the user never placed: clear of
// the program's other windows where the desktop has room, else over a
// document frame rather than over a dialog's controls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/ClearPlace.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr RECT kDesktop{0, 0, 1280, 1024};
constexpr RECT kSize{0, 0, 600, 500};

class ClearPlaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND w : windows_)
      if (::IsWindow(w)) ::DestroyWindow(w);
  }
  // A dialog-like top-level window of the program at that place.
  void Dialog(const RECT& r) {
    windows_.push_back(::CreateWindowExA(0, "Static", "dialog", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(windows_.back(), nullptr);
  }
  // A document frame of the framework at that place.
  void Frame(const RECT& r) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "document", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r));
    windows_.push_back(frame->m_hWnd);
  }
  std::vector<HWND> windows_;
};

bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ClearPlace, TheCoveredAreaIsEachRectanglesOverlap) {
  const RECT rect{0, 0, 100, 100};
  const struct {
    RECT other;
    LONG area;
  } cases[] = {{{50, 50, 150, 150}, 2500}, {{100, 0, 200, 100}, 0}, {{-10, -10, 210, 210}, 10000}, {{10, 10, 20, 30}, 200}};
  for (const auto& c : cases) EXPECT_EQ(CoveredArea(rect, &c.other, 1), c.area) << c.other.left << "," << c.other.top;
  const RECT both[] = {cases[0].other, cases[3].other};
  EXPECT_EQ(CoveredArea(rect, both, 2), 2700);
}

TEST_F(ClearPlaceTest, AWindowOpensWhereItCoversNoneOfTheProgramsWindows) {
  // The main panel in the left column, the scan control at the top middle.
  const RECT panel{10, 0, 344, 508}, control{350, 10, 840, 321};
  Dialog(panel);
  Dialog(control);
  const RECT placed = PlaceClearOfOtherWindows(nullptr, kSize, kDesktop);
  EXPECT_EQ(placed.right - placed.left, 600);
  EXPECT_EQ(placed.bottom - placed.top, 500);
  EXPECT_FALSE(Meet(placed, panel));
  EXPECT_FALSE(Meet(placed, control));
  EXPECT_TRUE(placed.left >= 0 && placed.top >= 0 && placed.right <= 1280 && placed.bottom <= 1024);
  // With nothing else open the desktop's bottom right corner is taken first.
  TearDown();
  windows_.clear();
  const RECT alone = PlaceClearOfOtherWindows(nullptr, kSize, kDesktop);
  EXPECT_EQ(alone.right, 1280);
  EXPECT_EQ(alone.bottom, 1024);
}

TEST_F(ClearPlaceTest, ItCoversDocumentFramesWholeRatherThanAStripOfAPanel) {
  // The panel on the left, the scan control at the top, two document
  // windows over the rest: a sheet of 580 x 636 fits beside the panel only
  // over the documents, in a gap (344 onwards) that the grid from the right
  // edge (700, 692, ...) does not hit.
  const RECT panel{10, 0, 344, 508}, control{350, 10, 840, 321};
  Dialog(panel);
  Dialog(control);
  Frame(RECT{560, 420, 1232, 985});
  Frame(RECT{400, 300, 1224, 908});
  const RECT placed = PlaceClearOfOtherWindows(nullptr, RECT{0, 0, 580, 636}, kDesktop);
  EXPECT_FALSE(Meet(placed, panel)) << placed.left << "," << placed.top;
  EXPECT_FALSE(Meet(placed, control)) << placed.left << "," << placed.top;
  EXPECT_EQ(placed.left, 344) << "flush with the panel: it covers the least of the documents";
}

TEST_F(ClearPlaceTest, WithoutRoomItRatherCoversADocumentFrameThanADialog) {
  // The desktop's right half a dialog (where the search starts), its left
  // half a document window: a window of half the desktop's width fits
  // nowhere clear, and covers either as much.
  const RECT dialog{640, 0, 1280, 1024}, document{0, 0, 640, 1024};
  Dialog(dialog);
  Frame(document);
  const RECT placed = PlaceClearOfOtherWindows(nullptr, RECT{0, 0, 640, 500}, kDesktop);
  EXPECT_FALSE(Meet(placed, dialog)) << placed.left << "," << placed.top;
  // The window itself is never counted.
  const RECT self = PlaceClearOfOtherWindows(windows_[0], RECT{0, 0, 640, 500}, kDesktop);
  EXPECT_EQ(self.left, 640) << "the dialog's own place is free for itself";
}

}  // namespace
