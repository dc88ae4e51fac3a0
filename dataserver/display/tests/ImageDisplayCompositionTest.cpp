// With nothing to draw over the picture the painter copies the rendered
// pixels to the context without composing them first. Each case paints the
// same sequence through two displays: one whose overlay holds an element
// that draws nothing (so it composes) and one without elements (with or
// without overlay objects). Every byte of the targets and what the overlays
// are told must agree after every paint.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/testing/FakeDisplayOverlay.h"
#include "dataserver/display/testing/LookupTableEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"

namespace ImageDisplayCompositionTests {
namespace {

// Builds a picture of 8-bit samples, row by row, with a table that gives each sample value its own
// colour. The pixel at (2, 1) holds 7 + 6 = 13 and shows as RGB(13, 242, 169), so a shift by one
// row or column changes the result.
TestImage MakeImage(int width, int height) {
  TestImage image;
  image.width = width, image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.samples.push_back(static_cast<BYTE>((7 * y + 3 * x) & 0xFF));
  for (int v = 0; v < 256; ++v) image.table[v] = RGB(v, 255 - v, (v * 13) & 0xFF);
  return image;
}

// Copies the raw bits, padding at the row ends included. GetObject fills a whole DIBSECTION only
// for a bitmap made as one; otherwise the result is empty, which the test refuses, so two failed
// reads cannot pass as equal.
std::vector<BYTE> Bytes(const DibCanvas& canvas) {
  DIBSECTION ds{};
  if (GetObject(canvas.Bitmap(), sizeof ds, &ds) != static_cast<int>(sizeof ds) || !ds.dsBm.bmBits) return {};
  const BYTE* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
  return std::vector<BYTE>(bits, bits + static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * canvas.Height());
}

// Every pixel of the target its own colour, so that a pixel left alone or
// taken from the wrong place shows.
void Pattern(DibCanvas& canvas) {
  // RGB keeps the low byte of each argument, so on the large canvas the values wrap around instead
  // of spilling into the next channel.
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) canvas.Set(x, y, RGB(x * 5 + 1, y * 3 + 2, (x ^ y) & 0xFF));
}

// One paint of a sequence. Without invalidation, the second step can build on what the display
// bitmaps kept from the first.
struct Step {
  RECT update;
  RECT clip;       // the context's clip rectangle; empty for none
  bool invalidate;  // the display bitmaps before the paint
};

// One scenario, run on displays that differ only in their overlays. The image rectangle is in
// context coordinates and may reach outside the canvas, as {-5, -3, 19, 17} does.
struct Case {
  const char* name;
  int imageWidth, imageHeight, canvasWidth, canvasHeight, bits;
  int fit, zoom, panX, panY, kind, sub;
  bool partial;  // a partial update between corner points before the second step
  RECT image;
  Step steps[2];
  // Last and with a default, so that only a row needing another mode has to give it.
  int code = 0;  // of the display mode
};

// A canvas with its own display, set up from a case. Both painters of a comparison take the same
// image, so they share its store while keeping separate display bitmaps.
struct Painter {
  Painter(const Case& c, TestImage& image, bool withOverlays, bool withElement)
      : canvas(c.canvasWidth, c.canvasHeight, c.bits) {
    // Done before the first paint, so that pixels the painter must leave alone have a known value.
    Pattern(canvas);
    display.Parameters().m_fitToWindow = c.fit;
    display.Parameters().m_zoomTerms[1] = c.zoom;
    display.Parameters().m_zoom[0] = 1.5;
    if (c.zoom) display.Parameters().SetPan(c.panX, c.panY);
    // Packs kind from bit 12, code / 16 from bit 4 and sub in the lowest bits: code 176 gives 11
    // << 4 = 0xB0.
    display.Parameters().m_displayMode = static_cast<DWORD>(c.kind << 12 | (c.code / 16) << 4 | c.sub);
    if (withOverlays) {
      if (c.code == 0) {
        // Adding a rectangle brings the slot's overlay into being along with one element; the
        // overlay is then fetched by the same sub index.
        display.AddDisplayRectangle(nullptr, 0, 0, 1, 1, 1, 1);
        shown = static_cast<FakeDisplayOverlay*>(display.GetSlotOverlay(c.sub));
      } else {
        // Modes without a display overlay draw their own image overlay.
        shown = static_cast<FakeDisplayOverlay*>(display.GetImageOverlay(image.Store(), TRUE).Get());
        const DisplayOverlayPoint corners[2] = {{0, 0}, {1, 1}};
        if (shown) shown->AddElement(2, corners, 2);
      }
      // Only the elements go. The overlay object stays, so the painter still tells it window,
      // image and zoom although nothing is drawn over the picture.
      if (shown && !withElement) shown->RemoveAllElements();
    }
  }
  DibCanvas canvas;
  CImageDisplay display;
  // Borrowed, not deleted here; null when the painter was set up without overlays.
  FakeDisplayOverlay* shown = nullptr;
};

// Runs one step on one painter. The test calls it for both painters with the same arguments, so
// any difference in the bytes comes from the overlays.
void PaintStep(Painter& p, TestImage& image, const Case& c, const Step& s, int index) {
  if (s.invalidate) p.display.InvalidateAllBitmaps(&p.display);
  // Set between the two paints, so that the first one gives the display a complete picture to
  // update in part.
  if (index == 1 && c.partial) p.display.Parameters().SetPartialUpdate(0, 1, 0, 1, 1, 3, 2, 6);
  HDC dc = p.canvas.Dc();
  HRGN region = nullptr;
  if (!IsRectEmpty(&s.clip)) {
    region = CreateRectRgnIndirect(&s.clip);
    // The DC takes a copy of the region, so the handle remains ours and is deleted below.
    SelectClipRgn(dc, region);
  }
  ASSERT_EQ(p.display.Paint({image.Store(), dc, nullptr, c.image, s.update, TRUE}), 1);
  // The next step paints on the same DC and must not inherit this clip.
  SelectClipRgn(dc, nullptr);
  if (region) DeleteObject(region);
}

TEST(ImageDisplayComposition, APictureWithNothingOverItGoesOutAsTheComposedOneDoes) {
  const RECT none{};
  // Besides plain fitting, the rows vary clip against update rectangle, depth, zoom and pan. In
  // the second row, for instance, the first step renders only {6, 3, 21, 11}; the next asks for
  // the whole context without invalidating, so the rest has to be rendered then.
  const Case cases[] = {
      {"fitted, whole", 16, 8, 40, 20, 32, 1, 0, 0, 0, 0, 0, false, {4, 2, 36, 18},
       {{{0, 0, 40, 20}, none, true}, {{0, 0, 40, 20}, none, true}}},
      {"fitted, part invalidated then clipped", 16, 8, 40, 20, 32, 1, 0, 0, 0, 0, 0, false, {4, 2, 36, 18},
       {{{6, 3, 21, 11}, {6, 3, 21, 11}, true}, {{0, 0, 40, 20}, {9, 1, 30, 15}, false}}},
      {"clip reaching past the update", 16, 8, 40, 20, 32, 1, 0, 0, 0, 0, 0, false, {4, 2, 36, 18},
       {{{0, 0, 40, 20}, none, true}, {{10, 4, 20, 12}, {2, 2, 38, 18}, false}}},
      {"image off the context's corner", 12, 10, 30, 24, 32, 1, 0, 0, 0, 0, 0, false, {-5, -3, 19, 17},
       {{{0, 0, 30, 24}, none, true}, {{3, 2, 27, 20}, none, false}}},
      {"24-bit context", 15, 7, 33, 17, 24, 1, 0, 0, 0, 0, 0, false, {1, 1, 31, 15},
       {{{0, 0, 33, 17}, none, true}, {{5, 0, 33, 9}, none, true}}},
      {"unfitted", 16, 8, 40, 20, 32, 0, 0, 0, 0, 0, 0, false, {3, 5, 35, 21},
       {{{0, 0, 40, 20}, none, true}, {{0, 0, 40, 20}, none, false}}},
      {"partial update between corners", 8, 4, 20, 10, 32, 1, 0, 0, 0, 0, 0, true, {2, 1, 18, 9},
       {{{0, 0, 20, 10}, none, true}, {{0, 0, 20, 10}, none, false}}},
      {"zoomed, scrolled", 8, 4, 16, 8, 32, 0, 1, 3, 1, 0, 0, false, {0, 0, 16, 8},
       {{{0, 0, 16, 8}, none, true}, {{2, 1, 12, 7}, none, false}}},
      {"zoomed into a larger context", 8, 4, 30, 14, 32, 0, 1, 2, 2, 0, 0, false, {1, 1, 17, 9},
       {{{0, 0, 30, 14}, none, true}, {{0, 0, 30, 14}, none, true}}},
      {"rendered in part (a large live view)", 1100, 980, 1100, 980, 32, 1, 0, 0, 0, 1, 2, false,
       {0, 0, 1100, 980}, {{{0, 0, 1100, 980}, none, true}, {{300, 200, 700, 500}, {300, 200, 700, 500}, true}}},
      {"a mode with a row buffer", 16, 8, 40, 20, 32, 1, 0, 0, 0, 0, 0, false, {4, 2, 36, 18},
       {{{0, 0, 40, 20}, none, true}, {{6, 3, 21, 11}, {6, 3, 21, 11}, false}}, 176},
  };
  for (const Case& c : cases)
    for (bool withOverlays : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (withOverlays ? ", overlays without elements" : ""));
      // Engine and scope are declared before the painters, so they are in place when the displays
      // are set up and outlive them.
      LookupTableEngine engine;
      FakeOverlayScope scope;
      TestImage image = MakeImage(c.imageWidth, c.imageHeight);
      Painter composed(c, image, true, true), straight(c, image, withOverlays, false);
      // Without an element, both painters would copy straight and the comparison would prove
      // nothing.
      ASSERT_TRUE(composed.shown && composed.shown->GetElementCount() == 1) << "an element to compose over";
      // Both painters report to this one image overlay, which is why its draws are compared as
      // differences below.
      FakeDisplayOverlay* imageOverlay = scope.storeOverlays[1];
      for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        // The counters run on through all steps, so their values are noted before each pair of
        // paints.
        const std::size_t imageDraws = imageOverlay ? imageOverlay->draws.size() : 0;
        const int passes = engine.secondPasses;
        PaintStep(composed, image, c, c.steps[i], i);
        const int composedPasses = engine.secondPasses - passes;
        // Copied now, because the second paint overwrites the window in the shared overlay.
        const RECT composedImageWindow = imageOverlay ? imageOverlay->window : RECT{};
        const std::size_t composedImageDraws = imageOverlay ? imageOverlay->draws.size() - imageDraws : 0;
        PaintStep(straight, image, c, c.steps[i], i);
        // With 5 passes before, 6 after the composed paint and 7 after the straight one,
        // composedPasses is 1 and 7 - 5 - 1 is 1 as well.
        EXPECT_EQ(engine.secondPasses - passes - composedPasses, composedPasses) << "the row buffer's pass";
        const std::vector<BYTE> want = Bytes(composed.canvas), got = Bytes(straight.canvas);
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t b = 0; b < want.size(); ++b) {
          // The row length in bytes, padding included, turns the byte index back into a pixel
          // position for the message.
          const std::size_t stride = want.size() / c.canvasHeight;
          ASSERT_EQ(got[b], want[b]) << "pixel " << (b % stride) / (c.bits / 8) << "," << b / stride << " byte "
                                     << b % (c.bits / 8);
        }
        if (withOverlays) {
          ASSERT_TRUE(straight.shown);
          EXPECT_TRUE(EqualRect(&straight.shown->window, &composed.shown->window));
          EXPECT_TRUE(EqualRect(&straight.shown->image, &composed.shown->image));
          EXPECT_EQ(straight.shown->zoomX, composed.shown->zoomX);
          // An overlay without elements must still be asked to draw as often as the one that has
          // an element.
          EXPECT_EQ(straight.shown->draws.size(), composed.shown->draws.size());
        }
        if (imageOverlay) {
          EXPECT_TRUE(EqualRect(&imageOverlay->window, &composedImageWindow));
          // What remains after taking off the earlier draws and the composed paint's draws belongs
          // to the straight paint.
          EXPECT_EQ(imageOverlay->draws.size() - imageDraws - composedImageDraws, composedImageDraws);
        }
      }
    }
}

}  // namespace
}  // namespace ImageDisplayCompositionTests
