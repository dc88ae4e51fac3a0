// ".col" files: written and read back field by field, every kind of broken
// file refused whole; through the histogram view, a refused file changes
// neither overlay nor threshold, and a good one restores what was saved.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/ColocalisationParameterFile.h"
#include "dataserver/views/analysis/tests/HistogramViewTest.h"

namespace {

// Sample gathers thresholds, a mask and two serialised overlays into one set of parameters, and
// both format tests start from it. The layout they count on is a zero-ended header, ten 32-bit
// fields, then three blocks (scatter regions, scatter mask, image regions), each behind its own
// 32-bit length. Broken files are made by patching a good one at offsets worked out from that
// layout, so a change of the layout has to be followed there. The last test takes the same bytes
// through the histogram view, by disk for the good file and from memory for the refused one.
std::vector<BYTE> OverlayBlock(int rectangles) {
  CVectorOverlay* overlay = new CVectorOverlay;
  for (int i = 0; i < rectangles; ++i) {
    const OverlayPoint knots[] = {{10.0 + 30 * i, 20}, {30.0 + 30 * i, 60}};
    overlay->AddElement(kOverlayRectangle, 2, knots);
  }
  // Clamped at 0 before the cast, because a negative size would become a huge size_t.
  std::vector<BYTE> block(static_cast<size_t>(std::max(overlay->GetSaveSize(), 0)));
  if (!block.empty()) overlay->SaveToMemory(block.data(), block.size());
  // The block holds its own bytes, so it outlives the overlay.
  overlay->DropUse();
  return block;
}

ColocalisationParameters Sample() {
  ColocalisationParameters p;
  p.maskMode = 1, p.quadrantMode = 0;
  // 127 and 2047 are half of 255 and of 4095 cut to whole numbers, 63 and 1023 a quarter of them.
  p.threshold1Of255 = 127, p.threshold2Of255 = 63;
  p.threshold1 = 2047, p.threshold2 = 1023;
  p.imageRegionsPresent = 1;
  p.scatterRegions = OverlayBlock(2);
  p.scatterMask.assign(ColocalisationParameters::kMaskSize, 0xFF);
  // One byte unlike the others shows a mask that comes back shifted or merely refilled.
  p.scatterMask[300] = 0;
  p.imageRegions = OverlayBlock(1);
  return p;
}

// memcpy works at whatever alignment `at` has; the caller must keep at + 4 inside the vector.
void PutInt(std::vector<BYTE>& bytes, size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

}  // namespace

TEST(ColocalisationParameterFile, AWrittenFileReadsBackFieldByField) {
  const ColocalisationParameters p = Sample();
  const std::vector<BYTE> bytes = FormatColocalisationParameters(p);
  constexpr size_t H = ColocalisationParameters::kHeaderSize;
  // 52 is ten fields of 4 bytes and three block lengths of 4 bytes.
  ASSERT_EQ(bytes.size(), H + 52 + p.scatterRegions.size() + p.scatterMask.size() + p.imageRegions.size());
  // The string ends at the first zero byte, so this compares the header text alone; its terminator
  // is checked next.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), ColocalisationParameters::kHeader);
  EXPECT_EQ(bytes[H - 1], 0);
  int32_t fields[10];
  std::memcpy(fields, bytes.data() + H, sizeof fields);
  // In order: mask mode, quadrant mode, the two thresholds of 255, the two in data values, the
  // image regions flag and three zeros.
  const int32_t expected[10] = {1, 0, 127, 63, 2047, 1023, 1, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
  ColocalisationParameters q;
  std::string error;
  ASSERT_TRUE(ParseColocalisationParameters(bytes.data(), bytes.size(), &q, &error)) << error;
  EXPECT_EQ(q.maskMode, p.maskMode);
  EXPECT_EQ(q.threshold1, p.threshold1);
  EXPECT_EQ(q.threshold2, p.threshold2);
  EXPECT_EQ(q.imageRegionsPresent, 1);
  EXPECT_EQ(q.scatterRegions, p.scatterRegions);
  EXPECT_EQ(q.scatterMask, p.scatterMask);
  EXPECT_EQ(q.imageRegions, p.imageRegions);
  // Without mask and regions the blocks are empty.
  ColocalisationParameters bare;
  const std::vector<BYTE> small = FormatColocalisationParameters(bare);
  EXPECT_EQ(small.size(), H + 52);
  // q still holds the blocks of the first file, so empty blocks afterwards show that parsing
  // replaces them.
  ASSERT_TRUE(ParseColocalisationParameters(small.data(), small.size(), &q));
  EXPECT_TRUE(q.scatterRegions.empty() && q.scatterMask.empty() && q.imageRegions.empty());
}

TEST(ColocalisationParameterFile, EveryBrokenFileIsRefusedWhole) {
  const ColocalisationParameters p = Sample();
  const std::vector<BYTE> good = FormatColocalisationParameters(p);
  constexpr size_t H = ColocalisationParameters::kHeaderSize;
  // The offsets of the three length fields; each block's bytes start 4 further on.
  const size_t atA = H + 40, atB = atA + 4 + p.scatterRegions.size(), atC = atB + 4 + p.scatterMask.size();
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  // Each case changes a fresh copy of the good file, so its defect is the only one in it.
  auto with = [&](const char* what, auto change) {
    std::vector<BYTE> b = good;
    change(b);
    cases.push_back({what, b});
  };
  with("wrong header", [](std::vector<BYTE>& b) { b[3] = 'X'; });
  with("header without its zero", [](std::vector<BYTE>& b) { b[H - 1] = ' '; });
  // One byte short of the ten fields, which take 40.
  with("shorter than the fields", [](std::vector<BYTE>& b) { b.resize(H + 39); });
  with("A past the end", [&](std::vector<BYTE>& b) { PutInt(b, atA, 1 << 30); });
  with("A negative", [&](std::vector<BYTE>& b) { PutInt(b, atA, -4); });
  // The length A stays right; only the integer at offset 4 inside the block is raised to 8 more
  // than the block's size.
  with("A not the block's own total", [&](std::vector<BYTE>& b) { PutInt(b, atA + 4 + 4, static_cast<int32_t>(p.scatterRegions.size() + 8)); });
  with("ends after the scatter regions", [&](std::vector<BYTE>& b) { b.resize(atB); });
  // The mask is cut to the 1000 bytes its length claims and C follows directly, so nothing runs
  // past the end and the length of 1000 itself must be refused.
  with("B of 1000", [&](std::vector<BYTE>& b) {
    PutInt(b, atB, 1000);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(atB + 4 + 1000), b.begin() + static_cast<std::ptrdiff_t>(atC));
  });
  with("B past the end", [&](std::vector<BYTE>& b) { PutInt(b, atB, 70000); });
  with("C past the end", [&](std::vector<BYTE>& b) { PutInt(b, atC, static_cast<int32_t>(p.imageRegions.size() + 1)); });
  // The flag in the fields still announces image regions, while the file now ends before their
  // length.
  with("C missing with image regions", [&](std::vector<BYTE>& b) { b.resize(atC); });
  with("bytes after C", [](std::vector<BYTE>& b) { b.push_back(0); });
  for (const Case& c : cases) {
    ColocalisationParameters out;
    // A value the sample does not contain, so even a partly filled result would show.
    out.threshold1 = -77;
    std::string error;
    EXPECT_FALSE(ParseColocalisationParameters(c.bytes.data(), c.bytes.size(), &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(out.threshold1, -77) << c.what << ": nothing filled in";
  }
}

TEST_F(HistogramViewTest, AColFileRestoresRegionsThresholdsAndMaskAndARefusedOneChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit));
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_main.PressButton(kCmdHistColocalisation, TRUE);
  Command(kCmdHistColocalisation);
  CScatterThresholdDialog* thresholds = view_->Thresholds();
  ASSERT_NE(thresholds, nullptr);
  ASSERT_EQ(thresholds->m_range[0], 4096);
  // Half of the range 0 to 4095 is 2047.5, which the file keeps as 2047, and as 127 on the scale
  // of 255.
  thresholds->SetLowerThreshold(0, FALSE, 0.5);
  thresholds->SetLowerThreshold(1, FALSE, 0.5);
  CHistogramScatterView* scatter = view_->GetScatterPane();
  const OverlayPoint knots[] = {{40, 40}, {120, 200}};
  scatter->GetOverlay()->AddElement(kOverlayRectangle, 2, knots);
  const OverlayPoint image[] = {{5, 5}, {20, 30}};
  view_->ImageOverlay()->AddElement(kOverlayRectangle, 2, image);
  bar->SetMaskMode(TRUE);
  std::vector<BYTE> ink;
  ASSERT_TRUE(scatter->GetInkMask(&ink));
  ink[1000] = 0;
  ASSERT_TRUE(scatter->SetInkMask(ink));

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "histogram_col";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "settings.col").string();
  ASSERT_TRUE(view_->SaveColocalisationParametersTo(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ColocalisationParameters saved;
  ASSERT_TRUE(ParseColocalisationParameters(bytes.data(), bytes.size(), &saved));
  EXPECT_EQ(saved.threshold1Of255, 127);
  EXPECT_EQ(saved.threshold1, 2047);
  EXPECT_EQ(saved.scatterMask, ink);

  // Change everything, then load.
  thresholds->SetLowerThreshold(0, FALSE, 0.1);
  thresholds->SetLowerThreshold(1, FALSE, 0.9);
  scatter->GetOverlay()->RemoveAllElements();
  view_->ImageOverlay()->RemoveAllElements();
  bar->SetMaskMode(FALSE);
  ASSERT_TRUE(view_->LoadColocalisationParametersFrom(path.c_str()));
  // The file holds whole data values, so 0.5 comes back as 2047 / 4095 and not as 0.5.
  EXPECT_DOUBLE_EQ(thresholds->m_lower[0], 2047.0 / 4095);
  EXPECT_DOUBLE_EQ(thresholds->m_lower[1], 2047.0 / 4095);
  EXPECT_EQ(scatter->GetOverlay()->GetElementCount(), 1);
  EXPECT_EQ(view_->ImageOverlay()->GetElementCount(), 1);
  EXPECT_TRUE(bar->GetMaskModeFlag());
  std::vector<BYTE> loaded;
  ASSERT_TRUE(scatter->GetInkMask(&loaded));
  EXPECT_EQ(loaded, ink);

  // A file refused late (B of 1000) changes nothing and is reported.
  std::vector<BYTE> broken = bytes;
  // 44 is the ten fields and the length of the scatter regions; the sum is the offset of the
  // mask's length.
  const size_t atB = ColocalisationParameters::kHeaderSize + 44 + saved.scatterRegions.size();
  PutInt(broken, atB, 1000);
  // The threshold and the emptied overlay now differ from what the file holds, so a partial load
  // would show in either.
  thresholds->SetLowerThreshold(0, FALSE, 0.25);
  scatter->GetOverlay()->RemoveAllElements();
  // Empties the record of user interface calls, so that a box found below comes from the refusal.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(view_->ApplyColocalisationParameters(broken.data(), broken.size(), "broken.col"));
  EXPECT_DOUBLE_EQ(thresholds->m_lower[0], 0.25);
  EXPECT_EQ(scatter->GetOverlay()->GetElementCount(), 0) << "the scatter regions are not replaced";
  bool reported = false;
  for (const auto& call : yrel::platform::TakeUiCalls()) reported = reported || call.kind == yrel::platform::UiKind::Box;
  EXPECT_TRUE(reported);
  std::filesystem::remove_all(folder);
}
