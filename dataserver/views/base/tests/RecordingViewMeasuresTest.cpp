// A view's measurements of its recording and of the reference image beside
// it, through the display it is bound to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/RecordingView.h"

namespace {

// A view whose document holds the given recording and reference data.
class StoredView : public CRecordingView {
 public:
  // The stores are handed out without a reference being added; a null pointer stands for a
  // document without that data.
  CImageDataStore* QueryRecording() const override { return recording; }
  CImageDataStore* QueryReferenceData() const override { return reference; }
  CImageDataStore* recording = nullptr;
  CImageDataStore* reference = nullptr;
};

// Within one image no two pixels share a value, and the largest (35 here, 68 in the reference) fit
// in 8 bits, so a swapped row, column or channel shows up.
int RecordingValue(int y, int x) { return 10 * y + x; }
int ReferenceValue(int c, int y, int x) { return 50 * c + 7 * y + x; }

// An 8-bit store of `channels` x lines x samples filled by `value`.
template <class Value>
CImageDataStore* Filled(int channels, int lines, int samples, Value value) {
  // The caller holds the reference that comes with the new store and gives it back with Release().
  auto* store = new CImageDataStore;
  const std::vector<int> types(channels, kImageType8Bit);
  EXPECT_TRUE(store->Allocate(channels, 1, 1, lines, samples, types.data(), 0, nullptr));
  // Three different sizes, so a mix-up of the axes is noticed.
  store->SetVoxelSize(2e-7, 3e-7, 1e-6);
  std::vector<BYTE> line(samples);
  for (int c = 0; c < channels; ++c)
    for (int y = 0; y < lines; ++y) {
      for (int x = 0; x < samples; ++x) line[x] = static_cast<BYTE>(value(c, y, x));
      store->WriteLine(c, 0, 0, y, samples, kImageType8Bit, line.data());
    }
  return store;
}

class RecordingViewMeasures : public ::testing::Test {
 protected:
  // Recording and reference differ in channels, lines and samples, so data taken from the wrong
  // store has the wrong shape.
  void SetUp() override {
    view.recording = Filled(1, 4, 6, [](int, int y, int x) { return RecordingValue(y, x); });
    view.reference = Filled(2, 3, 5, ReferenceValue);
    view.BindAdapters(&display);
  }
  void TearDown() override {
    view.recording->Release();
    view.reference->Release();
  }
  // Declared before the view, and so destroyed after it: the view is bound to this display.
  CImageDisplay display;
  StoredView view;
};

TEST_F(RecordingViewMeasures, RowMeansAreThoseOfTheRecordingsSection) {
  double lengths[4] = {}, means[4] = {};
  // Columns 1 to 4 of all four rows; the right and bottom edges are exclusive. Row 2 holds 21, 22,
  // 23 and 24, a mean of 22.5 over a length of 8e-7.
  ASSERT_EQ(view.GetMeasureValues(0, 0, 0, 1, 0, 5, 4, lengths, means, TRUE), 1);
  for (int y = 0; y < 4; ++y) {
    double sum = 0;
    for (int x = 1; x < 5; ++x) sum += RecordingValue(y, x);
    EXPECT_DOUBLE_EQ(means[y], sum / 4) << "row " << y;
    EXPECT_DOUBLE_EQ(lengths[y], 4 * 2e-7) << "four voxels of the x size";
  }
  EXPECT_EQ(view.GetMeasureValues(3, 0, 0, 0, 0, 6, 4, lengths, means, TRUE), 0) << "no such channel";
  StoredView empty;
  empty.BindAdapters(&display);
  EXPECT_EQ(empty.GetMeasureValues(0, 0, 0, 0, 0, 6, 4, lengths, means, TRUE), 0) << "without data";
}

TEST_F(RecordingViewMeasures, TheReferenceImageIsItsSectionThroughTheDisplayTable) {
  for (int& reverse : display.Parameters().m_axisGroupZoom) reverse = 0;  // rows from the top
  BYTE* rows = nullptr;
  int width = 0, height = 0;
  // Channel 1 exists in the reference alone. Row 1, column 2 should read 50 + 7 + 2 = 59.
  ASSERT_EQ(view.CalcReferenceImage(&rows, &width, &height, 1, 0, 0, 0, 0, 0, TRUE), 1);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  int wrong = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) wrong += rows[y * 5 + x] != ReferenceValue(1, y, x);
  EXPECT_EQ(wrong, 0) << "the reference's second channel, not the recording";
  // The call allocated the rows and leaves them to the caller, who returns them with free(), not
  // delete[].
  std::free(rows);
  StoredView alone;
  // Borrowed from the fixture, which releases it in TearDown; it must not be released here.
  alone.recording = view.recording;
  alone.BindAdapters(&display);
  EXPECT_EQ(alone.CalcReferenceImage(&rows, &width, &height, 0, 0, 0, 0, 0, 0, TRUE), 0) << "no reference data";
  EXPECT_EQ(alone.CreateReferenceImage(nullptr, TRUE), nullptr);
}

TEST_F(RecordingViewMeasures, AReferenceImageIsMadeInANewStoreOrTheOneGiven) {
  // The display shows its rows from the bottom; the new image keeps the reference's order.
  CImageDataStore* given = new CImageDataStore;
  // The first pass passes null and gets a new store; the second has the given store filled and
  // returned.
  for (CImageDataStore* target : {static_cast<CImageDataStore*>(nullptr), given}) {
    CImageDataStore* made = view.CreateReferenceImage(target, TRUE);
    ASSERT_NE(made, nullptr);
    if (target) EXPECT_EQ(made, target);
    EXPECT_NE(made, view.reference);
    const CImageGeometry g = made->GetGeometry();
    EXPECT_EQ(g.m_nChannels, 2u);
    EXPECT_EQ(g.m_nSamples, 5u);
    EXPECT_EQ(g.m_nLines, 3u);
    EXPECT_EQ(g.m_nPlanes, 1u);
    EXPECT_DOUBLE_EQ(made->GetVoxelSizeY(), 3e-7);
    int wrong = 0;
    std::vector<BYTE> line(5);
    for (int c = 0; c < 2; ++c)
      for (int y = 0; y < 3; ++y) {
        ASSERT_TRUE(made->ReadLine(c, 0, 0, y, 5, kImageType8Bit, line.data()));
        for (int x = 0; x < 5; ++x) wrong += line[x] != ReferenceValue(c, y, x);
      }
    EXPECT_EQ(wrong, 0);
    // A store made by the call belongs to the caller. The given one is the same object as target
    // and is released once, after the loop.
    if (!target) made->Release();
  }
  given->Release();
}

}  // namespace
