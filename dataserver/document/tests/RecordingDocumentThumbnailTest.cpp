// Thumbnails of a recording document, drawn through its current display.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/document/PlotPreview.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/testing/ParameterSpyEngine.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using RecordingDocumentThumbnailTest = RecordingDocumentTest;

// The document's current view's display, in XY mode.
CImageDisplay& CurrentDisplay(CRecordingDocument& document) {
  // A document has no current display until a view mode is chosen, so the switch must come before
  // the dereference below.
  document.ViewManager().SwitchMode(kViewModeXY, TRUE, FALSE);
  return *document.ViewManager().GetCurrentDisplay();
}

// Plants values that a thumbnail must not take over. If section 7 or mode 0x1234 reached the
// engine, the view's own state would have leaked into the picture.
void SetUpDisplay(CImageDisplay& display) {
  display.Parameters().m_displayMode = 0x1234 | CDisplayParameters::kModeFlag;
  display.Parameters().m_sectionX = 7;
}

DWORD Read32(const BYTE* at) {
  // The header fields read here lie at offsets 18 and 22, which are not multiples of four, so the
  // bytes are copied and not read through a DWORD pointer.
  DWORD v;
  std::memcpy(&v, at, 4);
  return v;
}

TEST_F(RecordingDocumentThumbnailTest, TheMiddlePlaneIsDrawnWithTheViewsSettings) {
  ParameterSpyEngine engine(64, 32, 0x123456);
  struct Case {
    int kind;
    int planes;
    DWORD mode;
    int sectionZ;
  } cases[] = {{kImageKindFrame, 5, 0x800, 2}, {kImageKindZScan, 4, 0x2801, 2}, {kImageKind10, 1, 0x2801, 0}};
  // The section is the plane count halved and rounded down: 5 planes give 2, 4 give 2 and a single
  // plane gives 0. The mode depends on the image kind and not on the 0x1234 set in the view.
  for (const Case& c : cases) {
    CRecordingDocument document;
    CImageDataStore* store = Fill(document, 1, 1, c.planes, 4, 8);
    store->SetImageKind(c.kind);
    CImageDisplay& current = CurrentDisplay(document);
    SetUpDisplay(current);
    BYTE* block = document.RenderThumbnail(32, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(engine.lastDisplayMode, c.mode) << c.kind;
    EXPECT_EQ(engine.lastSectionZ, c.sectionZ);
    EXPECT_EQ(engine.lastSectionX, 0);
    // The block is a whole bitmap file and starts with the letters BM. Its 14-byte file header
    // puts width and height at 14 + 4 and 14 + 8.
    EXPECT_EQ(block[0], 'B');
    EXPECT_EQ(Read32(block + 18), 32u);  // width
    // A picture twice as wide as high, fitted into 32 by 32, fills the width and only half of the
    // height.
    EXPECT_EQ(Read32(block + 22), 16u);  // height, keeping the aspect
    // A COLORREF keeps blue in its third byte, so 0x123456 has blue 0x12 and red 0x56, and bitmap
    // pixels store blue first.
    EXPECT_EQ(block[58], 0x12);          // blue, green, red of 0x123456
    EXPECT_EQ(block[60], 0x56);
    // The block belongs to the caller and is released with free.
    std::free(block);
    // The view's own display is left as it was.
    EXPECT_EQ(current.Parameters().m_sectionX, 7);
  }
}

TEST_F(RecordingDocumentThumbnailTest, BitmapsAreMadeOfImagesWithData) {
  ParameterSpyEngine engine(16, 16, 0xFFFFFF);
  CRecordingDocument empty;
  // This document has a view but no data, and the next one has data but at first no view. Either
  // lack alone must give null.
  CurrentDisplay(empty);
  EXPECT_EQ(empty.RenderThumbnail(8, 8), nullptr);
  CRecordingDocument document;
  CImageDataStore* store = Fill(document, 1, 1, 1, 4, 4);
  EXPECT_EQ(document.RenderThumbnail(8, 8), nullptr);  // no view yet
  CurrentDisplay(document);
  // The caller owns the returned bitmap handle and has to delete it.
  HBITMAP bitmap = document.CreateThumbnailBitmap(8, 8);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_NE(::GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 8);
  ::DeleteObject(bitmap);
}

// The screen pixels of a bitmap, 0x00RRGGBB, row by row from the top.
std::vector<DWORD> Pixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  // The negative height asks for rows from the top down, so pixel x, y is found at y * width + x.
  // At 32 bits per pixel the rows need no padding.
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<DWORD> pixels(size_t(width) * height);
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // A short read returns an empty vector, which the caller's size check turns into a failure.
  if (rows != height) pixels.clear();
  // The top byte carries no colour and is cleared so that pixels compare equal to plain colour
  // values.
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

TEST_F(RecordingDocumentThumbnailTest, AMeanOfRegionsTableIsDrawnAsItsCurvesOverTime) {
  CRecordingDocument document;
  CurrentDisplay(document);
  CImageDataStore* store = nullptr;
  ASSERT_EQ(document.GetMainStore(&store), 1);
  const int type = kImageTypeFloat;
  ASSERT_TRUE(store->Allocate(1, 40, 3, 1, 3, &type, -1, nullptr));  // three regions, 40 time points
  for (int t = 0; t < 40; ++t) {
    // The curves never meet: the first runs from 20 to 59, the second stays at 120 and the third
    // falls from 230 to 191.
    const float means[3] = {20.0f + t, 120.0f, 230.0f - t};  // rising, flat, falling
    ASSERT_TRUE(store->WriteLine(0, t, 0, 0, 3, kImageTypeFloat, means));
  }
  store->SetImageKind(kImageKindMeanOfRoi);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours));
  // Full red is halved when drawn, 255 / 2 = 127 or 0x7F, which gives the 0x7F0000 counted below.
  colours->SetChannelColor(0, RGB(255, 0, 0));
  // GetChannelColorTable handed out a counted use, which is given back here.
  colours->DropUse();
  constexpr int kWidth = 160, kHeight = 120;
  HBITMAP bitmap = document.CreateThumbnailBitmap(kWidth, kHeight);
  ASSERT_NE(bitmap, nullptr) << "a diagram, not nothing";
  BITMAP info{};
  ASSERT_NE(::GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, kWidth);
  EXPECT_EQ(info.bmHeight, kHeight);
  const std::vector<DWORD> pixels = Pixels(bitmap, kWidth, kHeight);
  ::DeleteObject(bitmap);
  ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
  // The curves in the channel's colour halved; the flat region is a level line.
  constexpr DWORD kCurve = 0x7F0000;
  int curve = 0, widest = 0;
  for (int y = 0; y < kHeight; ++y) {
    int row = 0;
    // The comparison adds 1 for each curve pixel, so row is the number of them on this line of the
    // picture.
    for (int x = 0; x < kWidth; ++x) row += pixels[size_t(y) * kWidth + x] == kCurve;
    curve += row;
    widest = std::max(widest, row);
  }
  // Three curves over the full 160 columns would give about 480 pixels. The low limit leaves room
  // for margins and axes.
  EXPECT_GT(curve, 150) << "three curves across the plot";
  // More than 80 curve pixels in a single row can come only from the flat region, as the other two
  // change height with time.
  EXPECT_GT(widest, kWidth / 2) << "the flat region's mean lies level";
  // Other stores of a document of regions give no diagram.
  EXPECT_EQ(MakeMeanOfRoiThumbnail(0, 0, 8, 8, nullptr), nullptr);
  // The same store with the same data is refused once its kind is no longer mean of regions.
  store->SetImageKind(kImageKindFrame);
  EXPECT_EQ(MakeMeanOfRoiThumbnail(0, 0, 8, 8, store), nullptr);
}

}  // namespace

namespace {

TEST_F(RecordingDocumentThumbnailTest, SpectralDataIsDrawnColourCodedAtItsFirstPosition) {
  ParameterSpyEngine engine(16, 16, 0x102030);
  CRecordingDocument document;
  CImageDataStore* store = Fill(document, 4, 3, 5, 4, 8);
  store->SetSpectral(TRUE);
  CImageDisplay& current = CurrentDisplay(document);
  SetUpDisplay(current);
  // Neither position is zero, so a thumbnail that took over the view's position would be noticed
  // in the checks below.
  current.Parameters().m_timeIndex = 2;
  current.Parameters().m_plane = 3;
  BYTE* block = document.RenderThumbnail(16, 16);
  ASSERT_NE(block, nullptr);
  std::free(block);
  EXPECT_NE(engine.lastStore, store) << "the coded plane is drawn, not the spectral image";
  // As COLORREF values these are pure red, green and blue, the channel colours of the coded
  // picture.
  EXPECT_EQ(engine.lastColours[0], COLORREF{0x0000FF});
  EXPECT_EQ(engine.lastColours[1], COLORREF{0x00FF00});
  EXPECT_EQ(engine.lastColours[2], COLORREF{0xFF0000});
  EXPECT_EQ(engine.lastSectionX, 0);
  EXPECT_EQ(engine.lastSectionY, 0);
  // Five planes would give section 2 for an ordinary image. Spectral data is coded at one position
  // first, so the drawn section is 0.
  EXPECT_EQ(engine.lastSectionZ, 0);
  EXPECT_EQ(engine.lastTimeIndex, 0);
  EXPECT_EQ(engine.lastPlane, 0);
  EXPECT_EQ(current.Parameters().m_timeIndex, 2) << "the view's display keeps its position";
}

}  // namespace
