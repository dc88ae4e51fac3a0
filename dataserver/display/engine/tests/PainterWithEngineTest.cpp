// The image painter drawing real stores through the installed engine.
#include <gtest/gtest.h>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Runs the painter with the real engine in place and puts the previously set engine back
// afterwards.
class PainterWithEngineTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The install call returns the engine that was set before; it has to be kept, as TearDown
    // needs it.
    previous_ = InstallDisplayEngine();
  }
  void TearDown() override {
    // The engine setting outlasts the fixture, so without this later tests in the same program
    // would draw through the engine installed here.
    SetDisplayRenderingEngine(previous_);
    ReportingTest::TearDown();
  }
  IDisplayRenderingEngine* previous_ = nullptr;
  SilentImageMessages imageMessages_;
};

TEST_F(PainterWithEngineTest, AFittedSectionShowsEverySampleInItsChannelColour) {
  TestStore s(2, 1, 3, 4, 6, kImageType8Bit, kStorageMemory, 71);
  for (DWORD pair : {0u, 1u}) {
    CImageDisplay display;
    // Fitting to a window that is exactly as large as the section gives one pixel per sample, so
    // the colours can be compared without scaling.
    display.Parameters().m_fitToWindow = 1;
    display.Parameters().m_displayMode = pair;
    // A COLORREF keeps red in its low byte: channel 0 is drawn in red and channel 1 in green,
    // which lets one pixel show both samples separately.
    display.Parameters().SetChannelColor(0, 0x0000FF);
    display.Parameters().SetChannelColor(1, 0x00FF00);
    // The height is the extent of the section's vertical axis: 4 lines for XY, 3 planes for XZ.
    const int H = pair == 0 ? 4 : 3;
    DibCanvas canvas(6, H);
    ASSERT_EQ(display.Paint({s.store(), canvas.Dc(), nullptr, RECT{0, 0, 6, H}, RECT{0, 0, 6, H}, FALSE}), 1);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < 6; ++c) {
        // XY shows line 0 at the top; XZ (ReverseZ set) plane 0 at the top.
        const int y = pair == 0 ? r : 0, z = pair == 0 ? 0 : r;
        EXPECT_EQ(canvas.At(c, r), RGB(s.Sample(0, c, y, z, 0), s.Sample(1, c, y, z, 0), 0)) << pair << " " << r << "," << c;
      }
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(PainterWithEngineTest, WindowAndImagePointsMapThroughTheEngine) {
  TestStore s(1, 1, 1, 4, 8, kImageType8Bit, kStorageMemory, 72);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  double values[4] = {0, 0, 0, 0};
  for (int x = 0; x < 8; ++x) {
    POINT window{}, back{};
    // An 8 by 4 section in a 16 by 8 window is drawn at twice its size, so image point (x, 2)
    // lands on window point (2x, 4).
    ASSERT_EQ(display.ImageToWindow(values, POINT{x, 2}, &window, s.store(), RECT{0, 0, 16, 8}, TRUE), 1);
    EXPECT_EQ(window.x, 2 * x);
    EXPECT_EQ(window.y, 4);
    ASSERT_EQ(display.WindowToImage(values, window, &back, s.store(), RECT{0, 0, 16, 8}, TRUE), 1);
    EXPECT_EQ(back.x, x);
    EXPECT_EQ(back.y, 2);
    // Besides the section point, the conversion writes the image index of X into the first entry
    // of values.
    EXPECT_EQ(values[0], x);
  }
}

// A partial update names its ranges in the block's order (T, Z, Y, X); the
// painter copies and the engine re-renders the same rows of the shown section.
TEST_F(PainterWithEngineTest, APartialUpdateRedrawsTheRangeOfTheShownSectionsAxes) {
  struct Case {
    DWORD pair;
    int firstZ, endZ, firstY, endY;
    int firstRow, endRow;  // rows expected redrawn
  } cases[] = {
      {0, 0, 1, 1, 3, 1, 3},  // XY: lines 1-2
      {0, 0, 4, 3, 4, 3, 4},  // XY: the plane range does not limit it
      {1, 2, 3, 0, 4, 2, 3},  // XZ: plane 2 only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pair " << c.pair << " rows " << c.firstRow << ".." << c.endRow);
    TestStore s(2, 1, 4, 4, 6, kImageType8Bit, kStorageMemory, 73);
    CImageDisplay display;
    CDisplayParameters& p = display.Parameters();
    p.m_fitToWindow = 1;
    p.m_displayMode = c.pair;
    const RECT whole{0, 0, 6, 4};
    DibCanvas first(6, 4);
    // Fills the display's own bitmap with black before the colours are set. The second paint can
    // then leave three kinds of pixel: coloured where redrawn, black where old content was copied,
    // white where nothing was.
    ASSERT_EQ(display.Paint({s.store(), first.Dc(), nullptr, whole, whole, FALSE}), 1);  // no colours: black
    p.SetChannelColor(0, 0x0000FF);
    p.SetChannelColor(1, 0x00FF00);
    p.SetPartialUpdate(0, 1, c.firstZ, c.endZ, c.firstY, c.endY, 0, 6);
    // A new canvas starts out white, so a row copied outside the update range would show up as
    // black.
    DibCanvas canvas(6, 4);
    ASSERT_EQ(display.Paint({s.store(), canvas.Dc(), nullptr, whole, whole, FALSE}), 1);
    for (int r = 0; r < 4; ++r)
      for (int x = 0; x < 6; ++x) {
        const int y = c.pair == 0 ? r : 0, z = c.pair == 0 ? 0 : r;
        // Rows inside the range must carry the new colours; the rest must be untouched canvas,
        // which proves that the painter limits its copy too.
        const COLORREF expected = r >= c.firstRow && r < c.endRow
                                      ? RGB(s.Sample(0, x, y, z, 0), s.Sample(1, x, y, z, 0), 0)
                                      : RGB(255, 255, 255);
        EXPECT_EQ(canvas.At(x, r), expected) << r << "," << x;
      }
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

}  // namespace
