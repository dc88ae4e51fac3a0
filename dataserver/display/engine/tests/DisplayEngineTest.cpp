// The engine's entry points behind the painter's seam on real stores: the
// road each paint mode takes, paint rectangles, the two point mappings and
// the failure rules (one message, store unlocked, pool slots free).
#include <gtest/gtest.h>

#include <thread>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScatterDiagram.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Each test runs against the installed engine with the plain kernels forced, paints through
// PaintAll and compares pixels with values worked out from the store's own samples. The engine and
// the kernel setting are process-wide, so what SetUp replaces is kept in the fixture and put back
// by TearDown.
class DisplayEngineTest : public ReportingTest {
 protected:
  // Both calls return the setting they replace. The base fixture comes first, so it is already in
  // place when the engine is installed.
  void SetUp() override {
    ReportingTest::SetUp();
    previous_ = InstallDisplayEngine();
    plain_ = ForcePlainKernels(1);
  }
  // Undoes SetUp in reverse order. The pool count belongs to the calling thread, so a scratch
  // table a test forgets to free fails that same test here.
  void TearDown() override {
    ForcePlainKernels(plain_);
    SetDisplayRenderingEngine(previous_);
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // The store's lock is free for another thread.
  static bool Unlocked(CImageDataStore* store) {
    // The attempt is made on a second thread because a re-entrant lock would let its own holder in
    // again and hide a lock left behind. A lock that is obtained is released at once, so the check
    // leaves the store as it found it.
    bool free = false;
    std::thread other([&] {
      free = store->TryLock();
      if (free) store->UnlockData();
    });
    // Joining first is what makes reading the flag valid: the other thread writes it without any
    // other synchronisation.
    other.join();
    return free;
  }
  // Paints into a bitmap of the section's size; the pixel at (row, column).
  struct Painted {
    // The result is kept beside the bitmap, so that tests of failing paints can look at it too.
    int result;
    CDisplayBitmap bitmap;
    // Steps by the stride, not by width times pixel size, since rows may be padded. Row 0 is the
    // first row in memory, and bytes 0, 1 and 2 of a pixel are blue, green and red. Nothing is
    // range-checked, so callers must stay inside the bitmap.
    const BYTE* Pixel(int row, int column) const {
      return bitmap.GetBits() + static_cast<size_t>(row) * bitmap.GetStride() + column * bitmap.GetBytesPerPixel();
    }
  };
  // Callers check the result themselves, as some expect 0. The final FALSE of the render call lets
  // a failure report its message, which those tests count.
  std::unique_ptr<Painted> PaintAll(CImageDataStore* store, CDisplayParameters& p, int w, int h,
                                    CRowBuffer* plane = nullptr) {
    auto out = std::make_unique<Painted>();
    BOOL recreated = FALSE;
    // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(out->bitmap.PrepareExact(nullptr, 0, 0, w, h, w, h, &recreated), 1);
    // A non-zero fill makes a pixel the engine never wrote differ from the black that many tests
    // expect.
    std::memset(out->bitmap.GetBits(), 0x11, static_cast<size_t>(out->bitmap.GetStride()) * h);
    out->result = GetDisplayRenderingEngine()->RenderDisplayBitmap(&out->bitmap, plane, nullptr, store, &p, 1.0, 1,
                                                                   FALSE);
    return out;
  }
  IDisplayRenderingEngine* previous_ = nullptr;
  int plain_ = 0;
  SilentImageMessages imageMessages_;
};

// With one pure primary per channel, every colour byte is exactly one channel's sample and nothing
// needs scaling or adding. The grey fourth channel then contributes to all three bytes, so they
// become saturated sums.
TEST_F(DisplayEngineTest, PrimaryColoursTakeTheDirectRoadAndOtherColoursAreMixed) {
  TestStore s(4, 1, 1, 3, 5, kImageType8Bit, kStorageMemory, 51);
  CDisplayParameters p;
  p.SetChannelColor(0, 0x0000FF);
  p.SetChannelColor(1, 0x00FF00);
  p.SetChannelColor(2, 0xFF0000);
  auto direct = PaintAll(s.store(), p, 5, 3);
  ASSERT_EQ(direct->result, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      const BYTE* px = direct->Pixel(r, c);
      EXPECT_EQ(px[2], s.Sample(0, c, r, 0, 0));
      EXPECT_EQ(px[1], s.Sample(1, c, r, 0, 0));
      EXPECT_EQ(px[0], s.Sample(2, c, r, 0, 0));
    }
  p.SetChannelColor(3, 0x808080);
  auto mixed = PaintAll(s.store(), p, 5, 3);
  ASSERT_EQ(mixed->result, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      // The grey channel is scaled with truncation before it is added: sample 200 gives 128 * 200
      // / 255 = 100. On top of a red sample of 180 that makes 280, which is held at 255.
      const int grey = 0x80 * s.Sample(3, c, r, 0, 0) / 255;
      EXPECT_EQ(mixed->Pixel(r, c)[2], std::min(255, s.Sample(0, c, r, 0, 0) + grey));
      EXPECT_EQ(mixed->Pixel(r, c)[0], std::min(255, s.Sample(2, c, r, 0, 0) + grey));
    }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  EXPECT_TRUE(Unlocked(s.store()));
}

// Channel 0 has a green part of 0x34, so the green byte also shows that only the selected channel
// is painted: its contribution would break both the white and the black expectation.
TEST_F(DisplayEngineTest, HotSpotModesShowTheirChannelWhiteUnlessTheModeKeepsBlack) {
  TestStore s(2, 1, 1, 2, 3, kImageType12Bit, kStorageMemory, 52);
  CDisplayParameters p;
  p.SetChannelColor(0, 0x123456);
  p.SetPlane(1);  // hot-spot channel, colour 0
  struct Row {
    DWORD mode;
    bool white;
  };
  for (const Row& row : {Row{0x070, true}, Row{0x010, false}}) {
    p.m_displayMode = row.mode;
    auto out = PaintAll(s.store(), p, 3, 2);
    ASSERT_EQ(out->result, 1);
    for (int c = 0; c < 3; ++c) {
      const int v = s.Sample(1, c, 0, 0, 0);
      // The factor is exactly 4096, so the result is the sample shifted right by 4: 2048 gives
      // 128, and 4080 to 4095 give 255.
      const int expected = row.white ? (v * (255 * 65536 / 4080)) >> 16 : 0;
      EXPECT_EQ(out->Pixel(0, c)[1], std::min(expected, 255)) << std::hex << row.mode << " sample " << v;
    }
  }
}

// Channels in pure red and green and mask colours in pure blue keep the three sources in separate
// bytes, so each can be checked alone even where they are mixed.
TEST_F(DisplayEngineTest, PairModesMixTheMaskAsAThirdChannelOrDrawItOverTheImage) {
  TestStore s(2, 2, 3, 4, 5, kImageType8Bit, kStorageSwap, 53);
  const int fixed[4] = {2, 1, 2, 1};
  for (int pair : {0, 1, 2, 3, 6, 9})
    for (int overlayMask : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "pair " << pair << " mask as overlay " << overlayMask);
      CDisplayParameters p;
      p.m_displayMode = 0x0B0 | static_cast<DWORD>(pair);
      // Indices for the axes a section does not show. The same array goes to SectionSample below,
      // so the expected samples come from the section that was painted.
      p.m_sectionX = fixed[0], p.m_sectionY = fixed[1], p.m_sectionZ = fixed[2], p.m_timeIndex = fixed[3];
      p.m_words[0] = 0, p.m_words[1] = 1;
      p.m_defaultColors[3] = 0x0000FF, p.m_defaultColors[4] = 0x00FF00;  // pair colours red and green
      p.m_defaultColors[0] = 0x300000, p.m_defaultColors[1] = 0x600000, p.m_defaultColors[2] = 0x900000;
      // Selects between the two ways of showing the mask: 0 mixes it with the channels, 1 draws it
      // over them.
      p.m_defaultRange[0] = overlayMask;
      for (int& reverse : p.m_axisGroupZoom) reverse = 0;  // columns in index order, rows bottom-up
      const int dims[4] = {5, 4, 3, 2};
      const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
      CRowBuffer mask;
      ASSERT_EQ(mask.Resize(W, H, 1, TRUE), 1);
      // The three non-zero values each have their own blue, and 0 means no mask. The fill pattern
      // moves by 3 modulo 4 per column, so any four neighbouring columns hold all four values.
      const BYTE values[4] = {0, 127, 191, 255};
      for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) mask.GetRow(r)[x] = values[(r * 7 + x * 3) % 4];
      auto out = PaintAll(s.store(), p, W, H, &mask);
      ASSERT_EQ(out->result, 1);
      for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
          // Mask rows are in index order while the image is painted bottom-up: with H = 3, mask
          // row 0 belongs to bitmap row 2.
          const int row = H - 1 - r;
          const BYTE m = mask.GetRow(r)[x];
          const int blue = m == 255 ? 0x90 : m == 191 ? 0x60 : m == 127 ? 0x30 : 0;
          const BYTE* px = out->Pixel(row, x);
          // As an overlay, a non-zero mask value replaces red and green with 0. Mixed in, it only
          // adds blue and the samples stay, so the blue byte is the same in both cases.
          const bool covered = overlayMask && m;
          EXPECT_EQ(px[0], blue) << x << "," << r;
          EXPECT_EQ(px[2], covered ? 0 : s.SectionSample(0, pair, r, x, fixed)) << x << "," << r;
          EXPECT_EQ(px[1], covered ? 0 : s.SectionSample(1, pair, r, x, fixed)) << x << "," << r;
        }
    }
  // Stretched sections mix the mask through its word table.
  for (DWORD stretch : {0x1000u, 0x2000u}) {
    CDisplayParameters p;
    p.m_displayMode = 0x0B0 | 1 | stretch;  // XZ
    p.m_words[1] = 1;
    p.m_defaultColors[2] = 0xFF0000;
    p.m_zoom[0] = p.m_zoom[1] = p.m_zoom[2] = 3.0;
    CRowBuffer mask;
    // The mask has one byte per voxel of the XZ section, 5 x 3, and not the stretched size; the
    // engine has to stretch it along with the image.
    ASSERT_EQ(mask.Resize(5, 3, 1, TRUE), 1);
    for (int z = 0; z < 3; ++z) std::memset(mask.GetRow(z), 255, 5);
    RECT r{};
    // The stretched size must be asked for first, because PaintAll makes its bitmap exactly as
    // large as it is told.
    ASSERT_EQ(GetPaintRect(&r, &p, s.store(), 1, 1.0, FALSE), 1);
    auto out = PaintAll(s.store(), p, r.right, r.bottom, &mask);
    ASSERT_EQ(out->result, 1) << stretch;
    int blue = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) blue += out->Pixel(y, x)[0] == 255;
    // A uniform mask in full blue has to give 255 at each pixel, so a stretched row left out, or a
    // rounding loss to 254, lowers the count.
    EXPECT_EQ(blue, r.right * r.bottom) << "the whole mask in its colour, stretch " << stretch;
  }
  CDisplayParameters p;
  p.m_displayMode = 0x0B0 | 4;  // YZ cannot take the mask as a channel
  p.m_words[1] = 1;
  CRowBuffer mask;
  EXPECT_EQ(PaintAll(s.store(), p, 4, 3, &mask)->result, 0);
  // These are the first calls taken in this test, so a count of one also shows that all the
  // successful paints above reported nothing.
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Invalid parameter on painting image.");
  EXPECT_TRUE(Unlocked(s.store()));
}

TEST_F(DisplayEngineTest, AxisCode12PaintsTheObliqueCutThroughTheCentreVoxel) {
  TestStore s(2, 1, 3, 6, 8, kImageType8Bit, kStorageMemory, 58);
  CDisplayParameters p;
  p.SetChannelColor(0, 0x0000FF);
  p.SetChannelColor(1, 0x00FF00);
  p.m_displayMode = 12;
  // The voxel (3, 2, 1) the cut passes through. Its index is valid on each axis of the 8 x 6 x 3
  // volume.
  p.m_integers[0] = 3, p.m_integers[1] = 2, p.m_integers[2] = 1;
  RECT rect{};
  ASSERT_EQ(GetPaintRect(&rect, &p, s.store(), 2, 1.0, FALSE), 1);
  EXPECT_EQ(rect.right, 8);
  auto out = PaintAll(s.store(), p, 8, 8);
  ASSERT_EQ(out->result, 1);
  // Rows run bottom-up, so cut point (4, 4) of the 8 x 8 bitmap is column 4, row 8 - 1 - 4 = 3.
  // The same pixel is POINT{4, 3} below, where x comes first.
  EXPECT_EQ(out->Pixel(3, 4)[2], s.Sample(0, 3, 2, 1, 0)) << "the centre voxel at cut point (W/2, H/2), direct road";
  EXPECT_EQ(out->Pixel(3, 4)[1], s.Sample(1, 3, 2, 1, 0));
  // Starting at -1, which is no voxel index, an output left unwritten cannot pass for the right
  // answer.
  int x = -1, y = -1, z = -1, t = 0;
  ASSERT_EQ(ScreenToImage(&x, &y, &z, &t, POINT{4, 3}, &p, s.store(), 1.0, FALSE), 1);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{3, 2, 1})) << "the bitmap point maps to the voxel it shows";
  p.m_furtherFlag = 1;  // interpolated: the mixed road
  auto mixed = PaintAll(s.store(), p, 8, 8);
  ASSERT_EQ(mixed->result, 1);
  // The centre falls on a whole voxel, where interpolation gives that voxel its full weight, so
  // the sample must come through unchanged.
  EXPECT_EQ(mixed->Pixel(3, 4)[2], s.Sample(0, 3, 2, 1, 0));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(DisplayEngineTest, TheScatterDiagramCountsValuePairsAndDrawsTheRegionOverThem) {
  TestStore s(2, 1, 2, 30, 40, kImageType12Bit, kStorageMemory, 59);
  CDisplayParameters p;
  p.m_displayMode = 0x100 | 1;  // XZ section
  p.m_words[0] = 0, p.m_words[1] = 1;
  p.m_defaultColors[2] = 0x00123456;  // region colour
  CRowBuffer region;
  ASSERT_EQ(region.Resize(256, 256, 1, TRUE), 1);
  // The region is given in bitmap rows from the top, unlike the counts, which are drawn from the
  // bottom up.
  region.GetRow(10)[20] = 1;
  auto out = PaintAll(s.store(), p, 256, 256, &region);
  ASSERT_EQ(out->result, 1);
  std::vector<int> counts(65536, 0);
  for (int z = 0; z < 2; ++z)
    for (int x = 0; x < 40; ++x) {
      // Dropping 4 bits brings 12-bit samples to the 256 steps of the diagram. Samples 0x123 and
      // 0x456 count at a = 18, b = 69, which is drawn at column 18, row 255 - 69 = 186.
      const int a = s.Sample(0, x, 0, z, 0) >> 4, b = s.Sample(1, x, 0, z, 0) >> 4;
      ++counts[b * 256 + a];
    }
  BYTE* palette = BuildScatterPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ((std::vector<BYTE>(palette, palette + 8)), (std::vector<BYTE>{0, 0, 0, 0, 207, 99, 0, 0}))
      << "black, then the blue end of the ramp";
  for (int q = 0; q < 256; ++q)
    for (int a = 0; a < 256; ++a) {
      const BYTE* px = out->Pixel(255 - q, a);
      if (255 - q == 10 && a == 20) {
        EXPECT_EQ(px[0], 0x12);
        EXPECT_EQ(px[2], 0x56);
        continue;
      }
      // The palette has 4 bytes for each of its 256 entries, so counts are capped at 255 before
      // indexing. The section has only 80 voxels, so the cap is not reached here.
      const BYTE* e = palette + 4 * std::min(counts[q * 256 + a], 255);
      ASSERT_EQ(px[0], e[0]) << q << "," << a;
      ASSERT_EQ(px[1], e[1]);
      ASSERT_EQ(px[2], e[2]);
    }
  // The palette is a scratch table owned by the caller; unless it is freed, TearDown finds its
  // pool slot busy.
  ScratchFree(palette);
  p.m_words[1] = 2;
  EXPECT_EQ(PaintAll(s.store(), p, 256, 256, &region)->result, 0) << "a pair channel beyond the channels";
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
}

TEST_F(DisplayEngineTest, InvalidModesAndBadRecordsReportOnceAndLeaveTheStoreUnlocked) {
  TestStore s(1, 1, 2, 2, 2, kImageType8Bit, kStorageMemory, 53);
  CDisplayParameters p;
  p.SetChannelColor(0, 0xFFFFFF);
  struct Row {
    DWORD mode;
    int plane;
    const char* text;
  };
  // The first three rows fail by their mode. The fourth asks for plane 2 of a store whose planes
  // are 0 and 1, the first index past the end, and the fifth has an axis code beyond the oblique
  // cut's 12.
  const Row rows[] = {{0x0E0, 0, "Invalid image paint mode specified."},
                      {0x170, 0, "Invalid image paint mode specified."},
                      {0x1D0, 0, "Invalid image paint mode specified."},
                      {0x000, 2, "Invalid parameter on painting image."},
                      {0x000 | 13, 0, "Invalid parameter on painting image."}};
  for (const Row& r : rows) {
    p.m_displayMode = r.mode;
    // Set for every row, so the bad plane of one case does not carry over into the next.
    p.SetSectionZ(r.plane);
    auto out = PaintAll(s.store(), p, 2, 2);
    EXPECT_EQ(out->result, 0);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << std::hex << r.mode;
    EXPECT_EQ(calls[0].text, r.text);
    EXPECT_TRUE(Unlocked(s.store()));
  }
  CDisplayBitmap bitmap;
  EXPECT_EQ(PaintImage(&bitmap, nullptr, nullptr, s.store(), &p, 1.0, FALSE), 0) << "no bits";
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
  // The last argument silences the message but not the failure: the result is still 0.
  EXPECT_EQ(PaintImage(&bitmap, nullptr, nullptr, s.store(), &p, 1.0, TRUE), 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "silent";
}

// The plane's rows are in the same top-down order as the bitmap here, so byte (row, column) of the
// plane is pixel (row, column).
TEST_F(DisplayEngineTest, OverlayModesDrawThePlaneInTheirColours) {
  TestStore s(1, 1, 1, 2, 3, kImageType8Bit, kStorageMemory, 54);
  CDisplayParameters p;
  p.SetChannelColor(0, 0x808080);
  CRowBuffer plane;
  ASSERT_EQ(plane.Resize(3, 2, 1, TRUE), 1);
  plane.GetRow(0)[0] = 253;
  plane.GetRow(1)[2] = 255;
  p.m_displayMode = 0x0D0;
  auto shown = PaintAll(s.store(), p, 3, 2, &plane);
  ASSERT_EQ(shown->result, 1);
  EXPECT_EQ(shown->Pixel(0, 0)[0], 0xFF) << "253 in OverlayColor253 (blue)";
  EXPECT_EQ(shown->Pixel(0, 0)[2], 0);
  EXPECT_EQ(shown->Pixel(1, 2)[1], 0xFF) << "255 in OverlayColor255 (green)";
  plane.SetVisible(0);
  auto hidden = PaintAll(s.store(), p, 3, 2, &plane);
  // The blue overlay gave 0 in this red byte; with the plane hidden the scaled grey of the image
  // is back.
  EXPECT_EQ(hidden->Pixel(0, 0)[2], 0x80 * s.Sample(0, 0, 0, 0, 0) / 255) << "an invisible plane is not drawn";
  plane.SetVisible(1);
  p.m_displayMode = 0x120;
  auto marks = PaintAll(s.store(), p, 3, 2, &plane);
  EXPECT_EQ(marks->Pixel(1, 2)[2], 0xFF) << "255 in MarkColor255 (red)";
  EXPECT_EQ(marks->Pixel(0, 0)[0], 253) << "other values grey";
}

TEST_F(DisplayEngineTest, PaintRectanglesFollowKindZoomAndStretch) {
  TestStore s(1, 1, 3, 512, 512, kImageType8Bit, kStorageMemory, 55);
  CDisplayParameters p;
  // With a zoom term of -2, kind 0 reduces 512 to 512 / 4 = 128, kind 1 to 256, and kind 2 leaves
  // it alone. Mode 0x100 starts from the 256 x 256 scatter diagram instead of the section, hence
  // 256 for kind 2 and 64 for kind 0.
  p.m_zoomTerms[0] = -2;
  struct Row {
    DWORD flags;
    int kind;
    LONG w, h;
  };
  const Row rows[] = {{0x000, 0, 128, 128}, {0x000, 1, 256, 256}, {0x000, 2, 512, 512}, {0x100, 2, 256, 256},
                      {0x100, 0, 64, 64},   {12, 2, 512, 512},    {0x1001, 2, 512, 3}};
  for (const Row& r : rows) {
    p.m_displayMode = r.flags;
    RECT out{};
    ASSERT_EQ(GetPaintRect(&out, &p, s.store(), r.kind, 1.0, FALSE), 1) << std::hex << r.flags;
    EXPECT_EQ(out.right, r.w) << std::hex << r.flags << " kind " << r.kind;
    EXPECT_EQ(out.bottom, r.h) << std::hex << r.flags << " kind " << r.kind;
  }
  // Only the height stretches in this mode, so the width stays at the section's 512.
  p.m_displayMode = 0x2001;  // XZ stretched vertically: voxel Z / X = 1, aspect 3
  p.m_zoom[2] = 3.0;
  p.m_zoomTerms[0] = 0;
  RECT out{};
  ASSERT_EQ(GetPaintRect(&out, &p, s.store(), 1, 1.0, FALSE), 1);
  EXPECT_EQ(out.bottom, GetStretchedHeight(s.geometry(), 3.0, 1, nullptr));
  EXPECT_EQ(out.right, 512);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// Sends voxels to the screen and back under every combination of 12 axis pairs, 16 reversals, two
// zooms and three stretch settings.
TEST_F(DisplayEngineTest, ScreenAndImagePointsAreInverseOnWholeVoxels) {
  TestStore s(1, 4, 5, 6, 7, kImageType8Bit, kStorageMemory, 56);
  int failures = 0;
  for (int pair = 0; pair < 12; ++pair)
    for (int reverse = 0; reverse < 16; ++reverse)
      for (int zoom : {0, -1})
        for (DWORD stretch : {0x0000u, 0x1000u, 0x2000u}) {
          CDisplayParameters p;
          p.m_displayMode = static_cast<DWORD>(pair) | stretch;
          p.m_zoom[0] = p.m_zoom[1] = p.m_zoom[2] = p.m_zoom[3] = 2.5;
          // Each bit reverses one axis: 5 is binary 0101 and reverses axes 0 and 2.
          for (int a = 0; a < 4; ++a) p.m_axisGroupZoom[a] = (reverse >> a) & 1;
          p.m_zoomTerms[0] = zoom;
          const int half = IsHalfSizeMode(p);
          for (int x = 0; x < 7; x += half ? 2 : 1)
            for (int y = 0; y < 6; y += half ? 2 : 1)
              for (int z = 0; z < 5; z += half ? 2 : 1)
                for (int t = 0; t < 4; t += half ? 2 : 1) {
                  POINT pt{};
                  if (!ImageToScreen(&pt, x, y, z, t, &p, s.store(), 1.0, TRUE)) {
                    ++failures;
                    continue;
                  }
                  // A pixel fixes only the two axes its section shows. The other two start from
                  // the voxel's own indices, so they compare equal if the conversion keeps them.
                  int bx = x, by = y, bz = z, bt = t;
                  ScreenToImage(&bx, &by, &bz, &bt, pt, &p, s.store(), 1.0, TRUE);
                  // Half size maps a 2 x 2 block to one pixel: the block's first voxel comes back.
                  const int d = half ? 2 : 1;  // a mirrored block may return its other corner
                  // Integer division compares blocks instead of voxels at half size: for x = 4 a
                  // returned 5 is accepted, since both give 2.
                  const bool ok = bx / d == x / d && by / d == y / d && bz / d == z / d && bt / d == t / d;
                  // Failures are all counted but only the first five are printed, so one broken
                  // mapping does not flood the log.
                  if (!ok && ++failures <= 5)
                    ADD_FAILURE() << "pair " << pair << " reverse " << reverse << " zoom " << zoom << " stretch "
                                  << stretch << " (" << x << "," << y << "," << z << "," << t << ") -> (" << pt.x
                                  << "," << pt.y << ") -> (" << bx << "," << by << "," << bz << "," << bt << ")";
                }
        }
  EXPECT_EQ(failures, 0);
}

TEST_F(DisplayEngineTest, TheThresholdMarksOfATimeImageLieOnTheRowsOfTheSamplesTheyMark) {
  // A line scan: 6 samples, 9 time points.
  TestStore s(1, 9, 1, 1, 6, kImageType8Bit, kStorageMemory, 61);
  const int low = 70, high = 180;
  const int fixed[4] = {0, 0, 0, 0};
  for (DWORD stretch : {0x0000u, 0x2000u})
    for (double aspect : {1.0, 3.0})
      for (int reverse : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "stretch " << stretch << " aspect " << aspect << " reverse T " << reverse);
        CDisplayParameters p;
        p.SetChannelColor(0, 0x00FF00);
        // The pure green channel makes an unmarked pixel (0, v, 0), which cannot be confused with
        // the blue and magenta marks set below.
        p.m_displayMode = 2 | 0x130 | stretch;  // XT, the range indicator
        p.m_zoom[3] = aspect;
        p.m_axisGroupZoom[3] = reverse;
        p.m_defaultColors[8] = 0xFF0000, p.m_defaultColors[9] = 0xFF00FF;
        p.SetRangeFirst(0, low), p.SetRangeLast(0, high);
        CRowBuffer marks;
        // The marks are computed anew for each setting, with the same parameters that the paint
        // uses next.
        ASSERT_EQ(ComputeRangeIndicator(&marks, &p, s.store(), 0, FALSE), 1);
        RECT r{};
        ASSERT_EQ(GetPaintRect(&r, &p, s.store(), 1, 1.0, FALSE), 1);
        auto out = PaintAll(s.store(), p, r.right, r.bottom, &marks);
        ASSERT_EQ(out->result, 1);
        // Every sample at the pixel where the engine places it.
        int below = 0, above = 0;
        for (int t = 0; t < 9; ++t)
          for (int x = 0; x < 6; ++x) {
            POINT at{};
            // Taking the pixel from the engine's own mapping ties marks, image and mapping
            // together under stretch and reversal, without repeating the row arithmetic here.
            ASSERT_EQ(ImageToScreen(&at, x, 0, 0, t, &p, s.store(), 1.0, FALSE), 1);
            // Checked before the pixel is read, since Pixel does no range check.
            ASSERT_TRUE(at.x >= 0 && at.x < r.right && at.y >= 0 && at.y < r.bottom);
            const int v = s.SectionSample(0, 2, t, x, fixed);
            const BYTE* px = out->Pixel(at.y, at.x);
            SCOPED_TRACE(testing::Message() << "sample " << x << " time " << t << " at " << at.x << "," << at.y);
            // Both limits belong to the range: 70 and 180 themselves still show the image, 69 and
            // 181 are marked.
            if (v < low) {
              ++below;
              ASSERT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{255, 0, 0}));
            } else if (v > high) {
              ++above;
              ASSERT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{255, 0, 255}));
            } else {
              ASSERT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{0, v, 0})) << "the image";
            }
          }
        // Without samples on both sides of the range the loop could pass without having checked
        // any mark.
        EXPECT_GT(below, 0);
        EXPECT_GT(above, 0);
      }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(DisplayEngineTest, ScreenPointsBeyondTheSectionGiveTheLastIndexAndDistancesUseVoxelSizes) {
  TestStore s(1, 4, 1, 3, 5, kImageType8Bit, kStorageMemory, 57);
  CDisplayParameters p;
  p.m_displayMode = 2;  // XT, ReverseT clear: row 0 is the last time point
  int x = 0, y = 0, z = 0, t = 0;
  ASSERT_EQ(ScreenToImage(&x, &y, &z, &t, POINT{1, 0}, &p, s.store(), 1.0, FALSE), 1);
  EXPECT_EQ(t, 3);
  // Both coordinates lie outside: column 50 is held at the last x, 4, and row -9 is above the top,
  // where the last time point is shown.
  ASSERT_EQ(ScreenToImage(&x, &y, &z, &t, POINT{50, -9}, &p, s.store(), 1.0, FALSE), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(t, 3);
  s.store()->SetVoxelSize(0.1e-6, 0.1e-6, 0.5e-6);
  double d = 0;
  ASSERT_EQ(GetPointDistance(&d, 0, 0, 0, 3, 4, 0, s.store(), FALSE), 1);
  // Offsets of 3 and 4 voxels of 0.1e-6 are 0.3e-6 and 0.4e-6, which gives 0.5e-6. Both points are
  // in plane 0, so the larger z size plays no part.
  EXPECT_NEAR(d, 0.5e-6, 1e-15);
  EXPECT_EQ(GetPointDistance(nullptr, 0, 0, 0, 3, 4, 0, s.store(), FALSE), 0);
  POINT pt{7, 7};
  p.m_displayMode = 12;  // no point mapping of the oblique cut here
  EXPECT_EQ(ImageToScreen(&pt, 1, 1, 0, 0, &p, s.store(), 1.0, FALSE), 0);
  EXPECT_EQ(pt.x, 7) << "a failed conversion leaves the caller's values";
  const auto calls = yrel::platform::TakeUiCalls();
  // The null result pointer and the oblique conversion each report once, in that order; the
  // clamped points above count as successes and report nothing.
  ASSERT_EQ(calls.size(), 2u) << "one message per failure";
  EXPECT_EQ(calls[0].text, "Invalid parameter on calculating point distance.");
  EXPECT_EQ(calls[1].text, "Invalid parameter on translation between screen and image coordinates.");
  EXPECT_TRUE(Unlocked(s.store()));
}

}  // namespace
