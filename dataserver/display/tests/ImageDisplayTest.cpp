/*
 * Paints small known images through an image display and compares the result pixel by pixel with
 * colours worked out from the samples. A test engine does the rendering and counts it, and the
 * picture is read back from a canvas, a played metafile, a thumbnail block or a fake video screen.
 * Other tests cover coordinate mapping, the choice of bitmaps and row buffers by mode, and the
 * report on a bad store. With a live window the frame arrives only after the manual clock moves,
 * so those tests wait for a waiter, advance the clock and then poll for the copy.
 */
#include "dataserver/display/ImageDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "dataserver/display/testing/FakeVideoDisplay.h"
#include "dataserver/display/testing/LookupTableEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/ManualClock.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A width x height image whose sample at (x, y) is 10 y + x, shown through a
// table that gives every value its own colour.
TestImage MakeImage(int width, int height) {
  TestImage image;
  image.width = width, image.height = height;
  // Samples are stored row by row. The values tell neighbours apart but repeat in images wider
  // than 10: (10, 0) and (0, 1) are both 10. In the table red is v and green is 255 - v, so no two
  // values share a colour.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.samples.push_back(static_cast<BYTE>((10 * y + x) & 0xFF));
  for (int v = 0; v < 256; ++v) image.table[v] = RGB(v, 255 - v, (v * 7) & 0xFF);
  return image;
}

// The low four bits hold sub, the code sits above them and kind starts at bit 12. Code 192 with
// sub 5 gives 12 << 4 | 5 = 197.
void SetMode(CImageDisplay& display, int code, int sub, int kind = 0) {
  display.Parameters().m_displayMode = static_cast<DWORD>(kind << 12 | (code / 16) << 4 | sub);
}

}  // namespace

// The 4 x 2 image fills an 8 x 4 rectangle, so each sample covers 2 x 2 pixels: pixel (7, 3) shows
// sample ((7 - 4) / 2, (3 - 2) / 2) = (1, 0). The render count then tells a reused bitmap from one
// that is made again.
TEST(ImageDisplay, FittedImageIsDrawnThroughItsLookupTablePixelByPixel) {
  LookupTableEngine engine;
  TestImage image = MakeImage(4, 2);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  DibCanvas canvas(20, 10);
  ImagePaintRequest request{image.Store(), canvas.Dc(), nullptr, RECT{0, 0, 20, 10}, RECT{4, 2, 12, 6}, TRUE};
  ASSERT_EQ(display.Paint(request), 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
      EXPECT_EQ(canvas.At(x, y), inside ? image.ColourAt((x - 4) / 2, (y - 2) / 2) : kWhite) << x << "," << y;
    }
  EXPECT_EQ(engine.renders, 1);
  EXPECT_EQ(display.IsDisplayValid(), 1);
  // A valid bitmap is not rendered again; invalidating it is.
  ASSERT_EQ(display.Paint(request), 1);
  EXPECT_EQ(engine.renders, 1);
  display.InvalidateAllBitmaps(&display);
  ASSERT_EQ(display.Paint(request), 1);
  EXPECT_EQ(engine.renders, 2);
}

// The second pass of a mode with a row buffer (labels, thresholds) goes
// where the picture lies in the composition: the image's corner relative to
// the update, in both directions.
TEST(ImageDisplay, TheRowBufferPassIsPlacedAtTheImagesCornerInTheUpdate) {
  // The offset is the image's corner (4, 2) minus the corner of the update. An update from (6, 3)
  // gives (-2, -1), which is negative because the picture starts before the updated part.
  struct Case {
    RECT update;
    POINT offset;
  } cases[] = {{{0, 0, 40, 20}, {4, 2}}, {{6, 3, 21, 11}, {-2, -1}}, {{0, 5, 40, 20}, {4, -3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "update from " << c.update.left << "," << c.update.top);
    LookupTableEngine engine;
    TestImage image = MakeImage(16, 8);
    CImageDisplay display;
    display.Parameters().m_fitToWindow = 1;
    SetMode(display, 176, 0);
    // The second pass needs a row buffer, so the mode must have one for this test to mean
    // anything.
    ASSERT_NE(display.GetModeRowBuffer(), nullptr);
    DibCanvas canvas(40, 20);
    ASSERT_EQ(display.Paint({image.Store(), canvas.Dc(), nullptr, c.update, RECT{4, 2, 36, 18}, TRUE}), 1);
    ASSERT_GE(engine.secondPasses, 1);
    EXPECT_EQ(engine.lastPassOffset.x, c.offset.x);
    EXPECT_EQ(engine.lastPassOffset.y, c.offset.y);
  }
}

// Zoom exponent 1 on a window the image's size: enlarged by 2 around the
// pan point, moved so that no border is left inside the window.
TEST(ImageDisplay, ZoomedImageIsEnlargedAroundThePanPointAndCoversTheWindow) {
  // The 8 x 4 window doubles to 16 x 8. Each offset is half the window minus twice the pan, kept
  // between window size minus zoomed size and 0. Pan 3 gives 4 - 6 = -2; pan 0 gives 4, which is
  // pulled back to 0; pan 8 gives 4 - 16 = -12, which is held at 8 - 16 = -8.
  struct Case {
    int panX, panY;
    int left, top;  // of the zoomed placement
  } cases[] = {{2, 1, 0, 0}, {0, 0, 0, 0}, {4, 2, -4, -2}, {8, 4, -8, -4}, {3, 1, -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pan " << c.panX << "," << c.panY);
    LookupTableEngine engine;
    TestImage image = MakeImage(4, 2);
    CImageDisplay display;
    display.Parameters().m_fitToWindow = 0;
    display.Parameters().m_zoomTerms[1] = 1;
    display.Parameters().SetPan(c.panX, c.panY);
    const RECT placed = display.ZoomPlacement(RECT{0, 0, 8, 4});
    EXPECT_EQ(placed.left, c.left);
    EXPECT_EQ(placed.top, c.top);
    EXPECT_EQ(placed.right - placed.left, 16);
    EXPECT_EQ(placed.bottom - placed.top, 8);
    DibCanvas canvas(8, 4);
    ASSERT_EQ(display.Paint({image.Store(), canvas.Dc(), nullptr, RECT{0, 0, 8, 4}, RECT{0, 0, 8, 4}, TRUE}), 1);
    // Four samples across 16 pixels make 4 pixels each, counted from the placement's corner, which
    // may lie outside the window.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.At(x, y), image.ColourAt((x - c.left) / 4, (y - c.top) / 4)) << x << "," << y;
  }
}

TEST(ImageDisplay, WindowAndImageCoordinatesMapBothWaysUnderTheZoom) {
  LookupTableEngine engine;
  TestImage image = MakeImage(4, 2);
  CImageDisplay display;
  display.Parameters().m_zoomTerms[1] = 1;
  display.Parameters().SetPan(4, 2);  // the zoomed image lies at (-4, -2)
  double values[4] = {};
  // With 4 window pixels to a sample and the picture at (-4, -2), sample (3, 1) starts at (-4 +
  // 12, -2 + 4) = (8, 2). That is already beyond the 8 pixel wide window, so the mapping does not
  // clip.
  struct Case {
    POINT image, window;
  } cases[] = {{{0, 0}, {-4, -2}}, {{1, 1}, {0, 2}}, {{3, 1}, {8, 2}}};
  for (const Case& c : cases) {
    POINT window{}, back{};
    ASSERT_EQ(display.ImageToWindow(values, c.image, &window, image.Store(), RECT{0, 0, 8, 4}, TRUE), 1);
    EXPECT_EQ(window.x, c.window.x);
    EXPECT_EQ(window.y, c.window.y);
    ASSERT_EQ(display.WindowToImage(values, c.window, &back, image.Store(), RECT{0, 0, 8, 4}, TRUE), 1);
    EXPECT_EQ(back.x, c.image.x);
    EXPECT_EQ(back.y, c.image.y);
    ASSERT_EQ(display.ImageToWindowLinear(values, c.image, &window, image.Store(), RECT{0, 0, 8, 4}, TRUE), 1);
    EXPECT_EQ(window.x, c.window.x);
  }
}

// Top and bottom are both 5, so the rectangle has no height and nothing is rendered. What is left
// is one line in row 5 from column 2 to column 12, with the right end included although a RECT
// normally leaves it out.
TEST(ImageDisplay, AnEmptyImageRectanglePaintsItsTopAndLeftEdges) {
  LookupTableEngine engine;
  TestImage image = MakeImage(4, 2);
  CImageDisplay display;
  DibCanvas canvas(20, 20);
  ASSERT_EQ(display.Paint({image.Store(), canvas.Dc(), nullptr, RECT{0, 0, 20, 20}, RECT{2, 5, 12, 5}, TRUE}), 1);
  EXPECT_EQ(canvas.InkRows(), (std::pair<int, int>{5, 5}));
  EXPECT_EQ(canvas.InkColumns(), (std::pair<int, int>{2, 12})) << "the top edge reaches the right end";
  EXPECT_EQ(engine.renders, 0);
}

using ImageDisplayReporting = ReportingTest;

// The silent flag suppresses only the message box; the paint still returns 0 and draws nothing.
TEST_F(ImageDisplayReporting, AMissingOrUnreadableStoreFailsAndIsReportedUnlessSilent) {
  LookupTableEngine engine;
  TestImage unreadable = MakeImage(2, 2);
  unreadable.readable = false;
  CImageDisplay display;
  DibCanvas canvas(8, 8);
  struct Case {
    CImageDataStore* store;
    BOOL silent;
    size_t boxes;
  } cases[] = {{nullptr, FALSE, 1}, {unreadable.Store(), FALSE, 1}, {unreadable.Store(), TRUE, 0}};
  for (const Case& c : cases) {
    // Takes away calls recorded earlier, so that the count below belongs to this paint alone.
    yrel::platform::TakeUiCalls();
    EXPECT_EQ(display.Paint({c.store, canvas.Dc(), nullptr, RECT{0, 0, 8, 8}, RECT{0, 0, 8, 8}, c.silent}), 0);
    auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), c.boxes);
    if (c.boxes) {
      EXPECT_NE(calls[0].text.find("Invalid parameter for preparing image output."), std::string::npos);
    }
  }
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  EXPECT_EQ(engine.renders, 0);
}

TEST(ImageDisplay, DisplayBitmapsAreChosenByModeAndSubMode) {
  CImageDisplay display;
  // Sets the mode and plane on each call and runs to its end before another call starts, so two
  // calls within one check may run in either order. The pointers can be compared because the
  // display keeps its bitmaps between calls.
  auto bitmapOf = [&](int code, int sub, int plane = 0) {
    SetMode(display, code, sub);
    display.Parameters().m_plane = plane;
    return display.GetDisplayBitmap(TRUE);
  };
  EXPECT_NE(bitmapOf(0, 3), nullptr);
  EXPECT_NE(bitmapOf(0, 3), bitmapOf(0, 4));
  EXPECT_EQ(bitmapOf(0, 3), bitmapOf(240, 3)) << "one per sub-mode";
  EXPECT_EQ(bitmapOf(176, 0), bitmapOf(192, 5));
  EXPECT_EQ(bitmapOf(256, 0), bitmapOf(272, 0));
  EXPECT_NE(bitmapOf(208, 0), bitmapOf(176, 0));
  EXPECT_NE(bitmapOf(400, 1), bitmapOf(400, 6));
  EXPECT_EQ(bitmapOf(16, 0), bitmapOf(144, 2)) << "the default slot";
  EXPECT_NE(bitmapOf(160, 0, 0), bitmapOf(160, 0, 3));
  EXPECT_EQ(bitmapOf(432, 0, 3), bitmapOf(448, 0, 3)) << "per plane";
  // These combinations have no bitmap even though making one is allowed.
  for (auto [code, sub] : {std::pair{224, 0}, {368, 0}, {416, 0}, {464, 0}, {400, 2}, {0, 13}})
    EXPECT_EQ(bitmapOf(code, sub), nullptr) << code << " sub " << sub;
}

// Follows one buffer through resizing and clearing. The changed mark is reset by hand before each
// step, so that a mark found afterwards comes from that step.
TEST(ImageDisplay, RowBuffersKeepTheirOverlapAndClearingMarksThemChanged) {
  CImageDisplay display;
  EXPECT_EQ(display.GetRowBuffer(0), nullptr);
  EXPECT_EQ(display.GetRowBuffer(192), display.GetRowBuffer(448));
  EXPECT_EQ(display.GetRowBuffer(288), display.GetRowBuffer(384));
  EXPECT_NE(display.GetRowBuffer(256), display.GetRowBuffer(272));
  CRowBuffer* buffer = display.GetRowBuffer(224);
  ASSERT_EQ(buffer->Resize(3, 2, 1, TRUE), 1);
  buffer->GetRow(1)[2] = 7;
  buffer->SetChanged(0);
  ASSERT_EQ(buffer->Resize(3, 2, 1, TRUE), 1);
  EXPECT_EQ(buffer->IsChanged(), 0) << "same size, no change";
  // Growing from 3 x 2 to 4 x 3 keeps the old cells in place and fills the new column and row with
  // 0.
  ASSERT_EQ(buffer->Resize(4, 3, 1, TRUE), 1);
  EXPECT_EQ(buffer->IsChanged(), 1);
  EXPECT_EQ(buffer->GetRow(1)[2], 7);
  EXPECT_EQ(buffer->GetRow(1)[3], 0);
  EXPECT_EQ(buffer->GetRow(2)[0], 0);
  buffer->SetChanged(0);
  SetMode(display, 208, 0);
  EXPECT_EQ(display.IsCurrentBufferComputed(), 0);
  EXPECT_EQ(display.ClearMask(), 1);  // mode 208 clears the buffer of mode 224
  EXPECT_EQ(buffer->GetRow(1)[2], 0);
  EXPECT_EQ(buffer->IsChanged(), 1);
  SetMode(display, 224, 0);
  EXPECT_EQ(display.IsCurrentBufferComputed(), 1);
  SetMode(display, 0, 0);
  EXPECT_EQ(display.ClearMask(), 0) << "a mode without a buffer";
  EXPECT_EQ(display.IsCurrentBufferComputed(), 0);
  SetMode(display, 336, 0);
  EXPECT_NE(display.GetLambdaBuffer(), nullptr);
  SetMode(display, 304, 0);
  EXPECT_EQ(display.GetLambdaBuffer(), nullptr);
}

TEST(ImageDisplay, ThumbnailsAreBmpImagesOfTheResampledView) {
  // The box limits both sides: 100 x 50 in 64 becomes 64 x 32, and 3 x 9 in 6 becomes 2 x 6. A row
  // takes 3 bytes a pixel, rounded up to a multiple of 4, so 2 pixels need 6 bytes and the stride
  // is 8.
  struct Case {
    int width, height, box;
    int thumbWidth, thumbHeight, stride;
    BOOL bottomUp;
  } cases[] = {{100, 50, 64, 64, 32, 192, FALSE}, {100, 50, 64, 64, 32, 192, TRUE}, {3, 9, 6, 2, 6, 8, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.bottomUp ? " bottom-up" : ""));
    LookupTableEngine engine;
    TestImage image = MakeImage(c.width, c.height);
    CImageDisplay display;
    int w = 0, h = 0, bytes = 0;
    ASSERT_EQ(display.GetThumbnailSize(image.Store(), c.box, c.box, &w, &h, &bytes), 1);
    EXPECT_EQ(w, c.thumbWidth);
    EXPECT_EQ(h, c.thumbHeight);
    EXPECT_EQ(bytes, 3);
    BYTE* block = display.MakeThumbnail(image.Store(), c.box, c.box, c.bottomUp);
    ASSERT_NE(block, nullptr);
    DWORD size = 0, offset = 0;
    LONG width = 0, height = 0;
    // The header fields are not aligned for direct access, so they are copied out byte by byte.
    std::memcpy(&size, block + 2, 4);
    std::memcpy(&offset, block + 10, 4);
    std::memcpy(&width, block + 18, 4);
    std::memcpy(&height, block + 22, 4);
    EXPECT_EQ(block[0], 'B');
    // The size covers the 58 bytes before the pixels as well: 58 + 192 * 32 = 6202 for the first
    // case.
    EXPECT_EQ(size, 58u + static_cast<DWORD>(c.stride * c.thumbHeight));
    EXPECT_EQ(offset, 58u);
    EXPECT_EQ(width, c.thumbWidth);
    EXPECT_EQ(height, c.thumbHeight);
    // The engine renders at the box's scale; the rows hold those pixels.
    const double scale = static_cast<double>(c.box) / c.width;
    // The scale comes from the width alone, so the rendered picture can be larger than the
    // thumbnail. For 3 x 9 in a box of 6 it is 2, giving 6 x 18; thumbnail pixel (1, 5) then reads
    // rendered pixel (3, 15), which is sample (1, 7).
    const int outW = static_cast<int>(c.width * scale + 0.5), outH = static_cast<int>(c.height * scale + 0.5);
    for (int y = 0; y < c.thumbHeight; ++y)
      for (int x = 0; x < c.thumbWidth; ++x) {
        const int ox = x * outW / c.thumbWidth, oy = y * outH / c.thumbHeight;
        const COLORREF expected = image.ColourAt(ox * c.width / outW, oy * c.height / outH);
        // Bottom-up storage puts the last picture row first in the block. The height in the header
        // is positive in both orders, so it does not tell them apart.
        const int row = c.bottomUp ? c.thumbHeight - 1 - y : y;
        const BYTE* p = block + 58 + row * c.stride + x * 3;
        ASSERT_EQ(RGB(p[2], p[1], p[0]), expected) << x << "," << y;
      }
    std::free(block);
  }
  CImageDisplay display;
  EXPECT_EQ(display.MakeThumbnail(nullptr, 64, 64, FALSE), nullptr);
}

// A live window: the zoomed view of the display bitmap's size is rendered
// into a video surface and copied in step with the beam; when that copy
// fails, the window still gets the new picture by the plain copy.
TEST(ImageDisplay, ALiveViewGoesToTheScreenInStepWithTheBeamOrByThePlainCopy) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the synchronised copy fails" : "synchronised");
    // The clock, video and engine are declared before the display, so they are destroyed after it
    // and stay usable while it shuts down.
    yrel::platform::ManualClock clock;
    FakeVideoDisplayInstall video;
    if (failing) video.State().failPrimary = true;
    LookupTableEngine engine;
    TestImage image = MakeImage(4, 2);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 8, 4, nullptr, nullptr, nullptr,
                                  nullptr);
    // The fake screen is read in screen coordinates, so the window's client corner is needed to
    // find its pixels.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    CImageDisplay display;
    display.Parameters().m_zoomTerms[1] = 1;
    display.Parameters().SetPan(2, 1);  // the zoomed 8 x 4 picture lies at (-2, -1) around the 4 x 2 image rectangle
    DibCanvas target(8, 4);
    ASSERT_EQ(display.Paint({image.Store(), target.Dc(), window, RECT{0, 0, 8, 4}, RECT{0, 0, 4, 2}, TRUE}), 1);
    // The zoomed picture has 2 pixels to a sample and starts at (-2, -1), so pixel (3, 1) shows
    // sample ((3 + 2) / 2, (1 + 1) / 2) = (2, 1). It is cut off at the 4 x 2 image rectangle.
    if (failing) {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool inside = x < 4 && y < 2;
          EXPECT_EQ(target.At(x, y), inside ? image.ColourAt((x + 2) / 2, (y + 1) / 2) : RGB(255, 255, 255))
              << x << "," << y;
        }
      EXPECT_EQ(video.State().blits, 0);
    } else {
      // The clock is moved only once something is waiting on it. The copy is then polled for in
      // real time, with up to 20000 sleeps of at least a millisecond.
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      clock.Advance(1'000'000);
      auto shown = [&] { return video.State().blits > 0; };
      for (int spin = 0; spin < 20000 && !shown(); ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_TRUE(shown());
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
          const COLORREF c = x < 4 && y < 2 ? image.ColourAt((x + 2) / 2, (y + 1) / 2) : 0;
          // COLORREF has red in the lowest byte and the fake screen has blue there, so the outer
          // bytes change places: 0x07FE01 becomes 0x01FE07.
          const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
          EXPECT_EQ(video.State().ScreenAt(origin.x + x, origin.y + y), rgb) << x << "," << y;
        }
      EXPECT_EQ(target.At(0, 0), RGB(255, 255, 255)) << "the screen, not the context, got the frame";
    }
    DestroyWindow(window);
  }
}

// With the partial-update flag only the rectangle between the two corner
// points is copied, per axis also when the second corner lies before the first.
TEST(ImageDisplay, APartialUpdateCopiesOnlyBetweenTheCorners) {
  // Corners scale by 2, so x from 1 to 2 copies columns 2 to 4, right end excluded. When the
  // second corner comes first, the range moves one pixel on: x from 3 to 1 gives 3 to 7 rather
  // than 2 to 6, and y from 1 to 0 gives 1 to 3.
  struct Case {
    int x1, x2, y1, y2;  // image coordinates of the corners
    RECT copied;         // window pixels
  } cases[] = {{1, 2, 0, 1, {2, 0, 4, 2}}, {3, 1, 1, 0, {3, 1, 7, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    LookupTableEngine engine;
    TestImage image = MakeImage(4, 2);
    CImageDisplay display;
    display.Parameters().m_fitToWindow = 1;
    const ImagePaintRequest first{image.Store(), nullptr, nullptr, RECT{0, 0, 8, 4}, RECT{0, 0, 8, 4}, TRUE};
    ASSERT_EQ(display.Paint(first), 1);  // a new bitmap clears the flag, so prepare it first
    display.Parameters().SetPartialUpdate(0, 1, 0, 1, c.y1, c.y2, c.x1, c.x2);
    DibCanvas canvas(8, 4);
    ASSERT_EQ(display.Paint({image.Store(), canvas.Dc(), nullptr, RECT{0, 0, 8, 4}, RECT{0, 0, 8, 4}, TRUE}), 1);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        POINT p{x, y};
        const bool inside = PtInRect(&c.copied, p);
        EXPECT_EQ(canvas.At(x, y), inside ? image.ColourAt(x / 2, y / 2) : kWhite) << x << "," << y;
      }
    // One render prepared the bitmap and one belongs to the partial update; an ordinary repaint of
    // a valid bitmap would have left the count at 1.
    EXPECT_EQ(engine.renders, 2) << "a partial update renders again";
  }
}

TEST(ImageDisplay, MetafileTargetsGetThePictureStretchedIntoTheImageRectangle) {
  LookupTableEngine engine;
  TestImage image = MakeImage(4, 2);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(display.Paint({image.Store(), metafile, nullptr, RECT{0, 0, 12, 6}, RECT{2, 1, 10, 5}, TRUE}), 1);
  // Closing ends the recording and yields the handle that can be played, so the pixels can be
  // checked only from here on.
  HENHMETAFILE picture = CloseEnhMetaFile(metafile);
  DibCanvas canvas(12, 6);
  RECT whole{0, 0, 12, 6};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.Dc(), picture, &whole));
  DeleteEnhMetaFile(picture);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 1 && y < 5;
      EXPECT_EQ(canvas.At(x, y), inside ? image.ColourAt((x - 2) / 2, (y - 1) / 2) : kWhite) << x << "," << y;
    }
}

// Fitted, the picture is composed into the composition bitmap, whose frame
// then goes to the screen: the composition must land in that frame.
TEST(ImageDisplay, AFittedLiveViewIsComposedIntoTheFrameThatGoesToTheScreen) {
  yrel::platform::ManualClock clock;
  FakeVideoDisplayInstall video;
  LookupTableEngine engine;
  TestImage image = MakeImage(4, 2);
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 12, 6, nullptr, nullptr, nullptr,
                                nullptr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  DibCanvas target(12, 6);
  ASSERT_EQ(display.Paint({image.Store(), target.Dc(), window, RECT{0, 0, 12, 6}, RECT{2, 1, 10, 5}, TRUE}), 1);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(1'000'000);
  auto shown = [&] { return video.State().blits > 0; };
  for (int spin = 0; spin < 20000 && !shown(); ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(shown());
  // Compares just the image rectangle, 8 x 4 pixels from (2, 1), with 2 pixels to a sample in each
  // direction.
  for (int y = 1; y < 5; ++y)
    for (int x = 2; x < 10; ++x) {
      const COLORREF c = image.ColourAt((x - 2) / 2, (y - 1) / 2);
      const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
      EXPECT_EQ(video.State().ScreenAt(origin.x + x, origin.y + y), rgb) << x << "," << y;
    }
  DestroyWindow(window);
}
