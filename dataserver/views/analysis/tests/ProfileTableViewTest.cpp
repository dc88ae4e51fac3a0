// The profile table pane in an image window on an image of known samples:
// the distance column and its decimals by voxel size, one intensity column
// per channel taking part with its title, the rows against the sampled
// line, a kept scroll position, no table without a line or a shown
// channel, and the saved text byte for byte with its closing zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/ProfileTableView.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"

namespace profile_table_view_test {

// Shows a profile table pane over an image whose pixels follow a formula, hands it lines through
// SetLine and reads the result back from its painter: columns, axes, series and scroll position.
// Open has to run before a test uses the pane, since it fills the store, colours the channels and
// only then creates the pane. Expected rows come from the formula and from SampleProfile called
// directly on the same store. Painter pointers are fetched again after a rebuild, because a build
// can leave the pane with none.
constexpr int kW = 40, kH = 10;

// Results stay below 256 whatever the channel's type, so the same numbers fit 8-bit and wider
// channels.
int Value(int c, int y, int x) { return (x * 5 + y * 17 + c * 101) % 256; }

std::string Title(const CMeasurementTablePainter* painter, int column) {
  char* title = painter->GetColumnAxis(column)->GetTitleText(FALSE);
  const std::string s = title ? title : "<none>";
  StrFree(&title);
  return s;
}

class ProfileTableViewTest : public PaneHostTest {
 protected:
  // Takes one colour per channel, black meaning switched off; channels without a given type become
  // 8-bit. A fatal assertion in here leaves only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void Open(double voxel, const std::vector<COLORREF>& colours, std::vector<int> types = {}) {
    types.resize(colours.size(), kImageType8Bit);
    ASSERT_TRUE(store_->Allocate(static_cast<int>(colours.size()), 1, 1, kH, kW, types.data(), 0, nullptr));
    store_->SetVoxelSize(voxel, voxel, 1e-6);
    for (int c = 0; c < static_cast<int>(colours.size()); ++c)
      for (int y = 0; y < kH; ++y) {
        std::vector<BYTE> row(kW);
        std::vector<WORD> words(kW);
        // Each row is built in both widths, and the channel's type decides which buffer is
        // written.
        for (int x = 0; x < kW; ++x) row[x] = static_cast<BYTE>(words[x] = static_cast<WORD>(Value(c, y, x)));
        if (types[c] == kImageType8Bit) store_->WriteLine(c, 0, 0, y, kW, kImageType8Bit, row.data());
        else store_->WriteLine(c, 0, 0, y, kW, types[c], words.data());
      }
    ASSERT_NO_FATAL_FAILURE(ColourChannels(colours));
    table_ = ShowPane<CProfileTableView>();
    ASSERT_NE(table_, nullptr);
  }
  std::string Text() const { return TableText(table_->GetPainter()); }

  // Null until Open has shown the pane.
  CProfileTableView* table_ = nullptr;
};

TEST_F(ProfileTableViewTest, ColumnsAreTheDistanceAndEveryShownChannel) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}));
  // The end at x = 40 lies just outside the image, so the last of 1000 samples is dropped and 999
  // rows remain.
  const CDoublePoint knots[] = {{0, 4}, {kW, 4}};
  table_->SetLine(kProfileOpenArrow, knots, 2);
  CMeasurementTablePainter* painter = table_->GetPainter();
  ASSERT_NE(painter, nullptr);
  ASSERT_EQ(painter->GetColumnCount(), 3) << "distance, channel 1, channel 3 (channel 2 is off)";
  EXPECT_EQ(Title(painter, 1), "Intensity Ch1 ") << "the axis keeps a blank behind its title";
  EXPECT_EQ(Title(painter, 2), "Intensity Ch3 ");
  EXPECT_EQ(painter->GetColumnAxis(0)->m_labelDecimals, 2) << "0.5 µm voxels";
  EXPECT_EQ(painter->GetColumnAxis(1)->GetFullMaximum(), 256.0) << "8-bit";
  // The rows are the line's samples: distance i x spacing, the values of the pixels under it.
  ProfileSamples expected;
  ASSERT_TRUE(SampleProfile(store_, 2, {kProfileOpenArrow, {knots[0], knots[1]}}, {}, FALSE, TRUE, &expected));
  const CDiagramSeries* distance = painter->GetColumnSeries(0);
  // Column 2 holds channel index 2 only because the black channel 1 gets no column and the
  // distance takes column 0.
  const CDiagramSeries* third = painter->GetColumnSeries(2);
  ASSERT_EQ(third->GetCount(), static_cast<int>(expected.values.size()));
  for (int i = 0; i < third->GetCount(); i += 97) {
    // Positions divide the line by 999 gaps, while distances count in steps of a thousandth of its
    // length. For i = 97 the position is 3.88, so pixel 3 is expected, with the value 285 % 256 =
    // 29.
    EXPECT_EQ(third->GetValue(i), Value(2, 4, static_cast<int>(i * static_cast<double>(kW) / 999))) << i;
    EXPECT_DOUBLE_EQ(distance->GetValue(i), i * expected.spacing);
  }
  // 40 pixels of 0.5 µm are 20 µm, so one step is 0.02 µm.
  EXPECT_NEAR(expected.spacing * 1000, kW * 0.5e-6, 1e-15);
  const std::string text = Text();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Distance  (µm)\tIntensity Ch1 \tIntensity Ch3 ");
  // Row 2: 0.02 µm along the line (two decimals), the pixels at x = 0 of channels 1 and 3.
  const size_t row = text.find("\r\n", text.find("\r\n") + 2) + 2;
  // The search skips the header and the row at distance 0. Position 40 / 999 = 0.04 still falls
  // into pixel 0, so the row reads 0.02, 68 and 14.
  EXPECT_EQ(text.substr(row, text.find("\r\n", row) - row),
            "0.02\t" + std::to_string(Value(0, 4, 0)) + "\t" + std::to_string(Value(2, 4, 0)));
}

// With types of different depth in one recording the widest sets the range for all intensity
// columns, which keeps them comparable.
TEST_F(ProfileTableViewTest, EveryIntensityColumnSpansTheRecordingsRange) {
  ASSERT_NO_FATAL_FAILURE(
      Open(0.5e-6, {RGB(255, 0, 0), RGB(0, 255, 0)}, {kImageType8Bit, kImageType12Bit}));
  const CDoublePoint knots[] = {{0, 4}, {kW, 4}};
  table_->SetLine(kProfileOpenArrow, knots, 2);
  CMeasurementTablePainter* painter = table_->GetPainter();
  ASSERT_NE(painter, nullptr);
  ASSERT_EQ(painter->GetColumnCount(), 3);
  EXPECT_EQ(painter->GetColumnAxis(1)->GetFullMaximum(), 4096.0) << "an 8-bit channel of a 12-bit recording";
  EXPECT_EQ(painter->GetColumnAxis(2)->GetFullMaximum(), 4096.0);
}

TEST_F(ProfileTableViewTest, DistanceDecimalsFollowTheVoxelSize) {
  struct Case {
    double voxel;
    // The limits belong to the finer side: exactly 1 µm already gets two decimals and exactly 0.1
    // µm gets three.
    int decimals;
  } cases[] = {{2e-6, 1}, {0.5e-6, 2}, {0.05e-6, 3}, {1e-6, 2}, {1e-7, 3}};
  for (const Case& c : cases) EXPECT_EQ(CProfileTableView::DistanceDecimals(c.voxel), c.decimals) << c.voxel;
}

TEST_F(ProfileTableViewTest, NoLineNoChannelOrAnotherTypeGivesNoRows) {
  ASSERT_NO_FATAL_FAILURE(Open(1e-6, {RGB(255, 0, 0)}));
  // Before the first line the pane may have no painter at all, so both that and an empty one count
  // as no table.
  EXPECT_EQ(table_->GetPainter() ? table_->GetPainter()->GetColumnCount() : 0, 0) << "no line yet";
  const CDoublePoint knots[] = {{1, 1}, {30, 8}};
  table_->SetLine(12, knots, 2);
  EXPECT_EQ(table_->GetPainter()->GetColumnCount(), 0) << "a rectangle gives no profile";
  // The array holds two knots, but the count passed is 1, and the count decides.
  table_->SetLine(kProfileLine, knots, 1);
  EXPECT_EQ(table_->GetPainter()->GetColumnCount(), 0) << "one knot";
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table) && table);
  // Colour 0 is black, which switches the only channel off. The build then fails and leaves no
  // painter, unlike the two cases above, which leave one without columns.
  table->SetChannelColor(0, 0);
  // Gives back the use that GetChannelColorTable handed out.
  table->DropUse();
  EXPECT_FALSE(table_->BuildTable(TRUE)) << "no channel shown";
  EXPECT_EQ(table_->GetPainter(), nullptr);
}

TEST_F(ProfileTableViewTest, ARebuildKeepsTheScrollPositionWhileTheRowsStay) {
  ASSERT_NO_FATAL_FAILURE(Open(1e-6, {RGB(255, 0, 0)}));
  const CDoublePoint knots[] = {{0, 2}, {kW, 2}};
  table_->SetLine(kProfileLine, knots, 2);
  ASSERT_NE(table_->GetPainter(), nullptr);
  // Row 120 is neither the top nor a likely default, so finding it again shows that it was carried
  // over.
  table_->GetPainter()->SetTopRow(120);
  table_->SetSlicePositions(0, 0, 0);
  table_->Rebuild();
  EXPECT_EQ(table_->GetPainter()->GetTopRow(), 120) << "same rows";
  const CDoublePoint moved[] = {{0, 3}, {kW, 3}};
  table_->SetLine(kProfileLine, moved, 2);
  EXPECT_EQ(table_->GetPainter()->GetTopRow(), 120) << "a dragged line of the same length";
  // This line is sqrt(39 * 39 + 9 * 9) = 40.02 long and ends inside the image, so all 1000 samples
  // stay. One row more than the 999 before is enough to drop the kept position.
  const CDoublePoint longer[] = {{0, 0}, {kW - 1, kH - 1}};
  table_->SetLine(kProfileLine, longer, 2);
  EXPECT_NE(table_->GetPainter()->GetTopRow(), 120) << "other rows: from the top";
}

TEST_F(ProfileTableViewTest, SavedTextIsTheTableFollowedByOneZero) {
  ASSERT_NO_FATAL_FAILURE(Open(2e-6, {RGB(255, 0, 0), RGB(0, 0, 255)}));
  const CDoublePoint knots[] = {{2, 1}, {2, 9}, {20, 9}};
  table_->SetLine(kProfilePolyLine, knots, 3);
  ASSERT_EQ(table_->GetPainter()->GetColumnCount(), 3);
  const std::string path = (std::filesystem::temp_directory_path() / "profile_table_test.txt").string();
  // The file name is fixed, so a file left by an earlier run is removed first and cannot pass for
  // this save.
  std::filesystem::remove(path);
  ASSERT_TRUE(table_->SaveTableTo(path.c_str()));
  // Binary mode keeps the line ends and the closing zero as written, which the size comparison
  // below needs.
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = Text();
  ASSERT_EQ(saved.size(), text.size() + 1);
  EXPECT_EQ(saved.substr(0, text.size()), text);
  EXPECT_EQ(saved.back(), '\0');
  // One line per sample after the header; each distance with one decimal (2 µm voxels).
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  // The added one is the header; the last row must therefore end with a line break too.
  EXPECT_EQ(lines, static_cast<size_t>(table_->GetPainter()->GetColumnSeries(1)->GetCount()) + 1);
  const size_t second = text.find("\r\n") + 2;
  EXPECT_EQ(text.substr(second, text.find('\t', second) - second), "0.0");
  std::filesystem::remove(path);
  // A file that cannot be written is reported, not claimed saved.
  Shown();
  EXPECT_FALSE(table_->SaveTableTo("/nonexistent-folder/profile.txt"));
  const std::vector<std::string> boxes = Shown();
  ASSERT_EQ(boxes.size(), 1u);
  // One box names the path, the failure and the system's reason, each on its own line. The closing
  // line break is part of the system's message text.
  EXPECT_EQ(boxes[0], "/nonexistent-folder/profile.txt\nCan not open file.\nThe system cannot find the file specified.\r\n");
}

}  // namespace profile_table_view_test
