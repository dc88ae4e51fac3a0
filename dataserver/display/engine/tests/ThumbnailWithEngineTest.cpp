// Thumbnails of a recording document drawn by the real engine from the
// recording's samples.
#include <cstdlib>
#include <cstring>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"

namespace {

class ThumbnailWithEngineTest : public RecordingDocumentTest {
 protected:
  // The base fixture is set up before the engine is installed, and TearDown goes the other way
  // round, so the engine that was there before is back before the base fixture is taken down.
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    previous_ = InstallDisplayEngine();
  }
  void TearDown() override {
    SetDisplayRenderingEngine(previous_);
    RecordingDocumentTest::TearDown();
  }
  IDisplayRenderingEngine* previous_ = nullptr;
};

TEST_F(ThumbnailWithEngineTest, TheMiddlePlaneIsShownSampleForSample) {
  CRecordingDocument document;
  // 12-bit samples x + 10 y + 100 z.
  CImageDataStore* store = Fill(document, 1, 1, 3, 8, 16, kImageType12Bit);
  store->SetImageKind(kImageKindFrame);
  document.ViewManager().SwitchMode(kViewModeXY, TRUE, FALSE);
  CImageDisplay& display = *document.ViewManager().GetCurrentDisplay();
  display.Parameters().SetChannelColor(0, 0xFFFFFF);
  display.Parameters().m_fitToWindow = 1;
  BYTE* block = document.RenderThumbnail(16, 16);
  ASSERT_NE(block, nullptr);
  DWORD width = 0, height = 0, offset = 0;
  // The block begins with a bitmap file header: the pixel data's offset is at byte 10, width at
  // 18, height at 22 and bits per pixel at 28. These fields are not aligned for their types, hence
  // the copies.
  std::memcpy(&width, block + 18, 4);
  std::memcpy(&height, block + 22, 4);
  std::memcpy(&offset, block + 10, 4);
  ASSERT_EQ(width, 16u);
  ASSERT_EQ(height, 8u) << "the aspect of the section";
  WORD bits = 0;
  std::memcpy(&bits, block + 28, 2);
  const int bpp = bits / 8;
  // Bitmap rows are padded to a multiple of four bytes.
  const int stride = (16 * bpp + 3) / 4 * 4;
  int matched = 0;
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 16; ++x) {
      // Bottom-up rows; lines run down from the top in the default orientation.
      const BYTE* px = block + offset + static_cast<size_t>(7 - row) * stride + x * bpp;
      const int v = x + 10 * row + 100 * 1;
      // The factor comes to 4096, so the grey is the sample divided by 16: sample 100 shows as 6,
      // and the largest one here, 185, as 11.
      const int grey = std::min(255, (v * (255 * 65536 / 4080)) >> 16);
      matched += px[0] == grey && px[1] == grey && px[2] == grey;
    }
  EXPECT_EQ(matched, 16 * 8) << "every pixel shows its sample of plane 1 through the white table";
  // The caller owns the block and frees it with free.
  std::free(block);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
