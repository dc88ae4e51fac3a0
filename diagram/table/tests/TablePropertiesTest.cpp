// The table control's saved properties: a round trip, an older stream
// without the extent, and loading that applies configuration only.
#include "diagram/table/TableProperties.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/table/TableView.h"

namespace {

// Each test gets its own empty memory stream, written first and then loaded into a view that did
// not write it, so that values found after the load can only have come through the stream or from
// that view's defaults.
class TablePropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    // TRUE makes the stream own its memory block, so the Release in TearDown frees both.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  }
  void TearDown() override {
    stream->Release();
    ClearRecordedError();
  }
  // Writing leaves the seek position behind the last byte; a load started there would find nothing
  // to read.
  void Rewind() {
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  }
  // Writes fields (and the extent when version is current) as a writer would.
  void WriteFields(const TableProperties& properties) {
    // Serialize is called on a copy because the parameter is const and the call needs an object it
    // may change.
    TableProperties copy = properties;
    ASSERT_EQ(SaveArchiveToStream(stream, [&](CPropertyArchive& a) { return copy.Serialize(a); }), S_OK);
    Rewind();
  }
  IStream* stream = nullptr;
};

TEST_F(TablePropertiesTest, ASavedTableLoadsItsConfigurationIntoANewOne) {
  CTableView saved;
  CDataTable& table = saved.Table();
  ASSERT_EQ(table.SetSize(30, 2), S_OK);
  table.FillColor = RGB(1, 2, 3);
  table.SelectionColor = RGB(200, 0, 0);
  table.BodyFontKind = 3;
  table.HeadingFontHeight = 20;
  table.SetColumnArrangeMode(0);
  table.SetFirstVisibleRow(12);
  table.SetCurrentDataRow(15);
  ASSERT_EQ(SaveTableProperties(stream, saved, 7000, 3000), S_OK);
  Rewind();

  CTableView loaded;
  // The row count differs from the saved 30, so a loader that took counts from the stream would be
  // noticed. The saved current row 15 lies within 20 rows and is therefore expected back
  // unchanged.
  ASSERT_EQ(loaded.Table().SetSize(20, 2), S_OK);
  LONG width = 5080, height = 5080;
  ASSERT_EQ(LoadTableProperties(stream, loaded, &width, &height), S_OK);
  const CDataTable& t = loaded.Table();
  EXPECT_EQ(t.FillColor, RGB(1, 2, 3));
  EXPECT_EQ(t.SelectionColor, RGB(200, 0, 0));
  EXPECT_EQ(t.BodyFontKind, 3);
  EXPECT_EQ(t.HeadingFontHeight, 20);
  EXPECT_EQ(t.GetColumnArrangeMode(), 0);
  EXPECT_EQ(t.GetCurrentDataRow(), 15);
  EXPECT_EQ(width, 7000);
  EXPECT_EQ(height, 3000);
  EXPECT_EQ(t.GetRowCount(), 20);  // counts are not taken from the stream
}

TEST_F(TablePropertiesTest, PositionsAreBroughtIntoRangeAndTheDragStateIsReset) {
  TableProperties properties;
  CTable defaults;
  // Capturing a default table first gives every field a plausible value; the lines below then
  // replace single fields by index.
  properties.CaptureFrom(defaults, 5080, 5080);
  properties.fields[0] = 5000;    // first visible row
  properties.fields[1] = 9000;    // current row
  properties.fields[3] = 100000;  // rows
  properties.fields[4] = -40;     // horizontal offset
  properties.fields[18] = 7;      // drag column
  properties.fields[20] = 5;      // moving column
  WriteFields(properties);
  CTableView view;
  ASSERT_EQ(view.Table().SetSize(10, 3), S_OK);
  LONG width = 1, height = 1;
  ASSERT_EQ(LoadTableProperties(stream, view, &width, &height), S_OK);
  const CDataTable& t = view.Table();
  EXPECT_EQ(t.GetRowCount(), 10);
  // Row 9000 is brought to the last of the view's 10 rows, which is 9. The 100000 rows in the
  // stream play no part in that limit.
  EXPECT_EQ(t.GetCurrentDataRow(), 9);
  // Row 5000 becomes the start of the last full page. With 3 fully visible rows, for example, it
  // would be 10 - 3 = 7.
  EXPECT_EQ(t.GetFirstVisibleRow(), t.GetNumberDisplayRows() - t.FullyVisibleRowCount());
  EXPECT_EQ(t.GetHorizontalOffset(), 0);
  EXPECT_EQ(t.DragColumn, -1);
  EXPECT_EQ(t.MovingColumn, -1);
  EXPECT_EQ(t.GetNumberDisplayRows(), 10);
}

// Each case spoils one field of an otherwise valid set. The load must refuse the whole set before
// it applies anything, so neither the colour nor the caller's width may change.
TEST_F(TablePropertiesTest, ImplausibleValuesChangeNothing) {
  struct Case {
    int field;
    LONG value;
  } cases[] = {{13, 4}, {14, -1}, {17, 3}, {16, -5}};
  for (const Case& c : cases) {
    TableProperties properties;
    CTable defaults;
    properties.CaptureFrom(defaults, 5080, 5080);
    properties.fields[11] = RGB(9, 9, 9);  // a fill colour that must not arrive
    properties.fields[c.field] = c.value;
    ULARGE_INTEGER zero{};
    // The stream is reused for each case. Truncating it does not move the seek position, so the
    // rewind that follows is needed too.
    stream->SetSize(zero);
    Rewind();
    WriteFields(properties);
    CTableView view;
    LONG width = 1, height = 1;
    EXPECT_EQ(LoadTableProperties(stream, view, &width, &height), kPlotwerkErrInvalidFormat) << c.field;
    EXPECT_EQ(view.Table().FillColor, 0xFFFFFF) << c.field;
    EXPECT_EQ(width, 1) << c.field;
  }
}

TEST_F(TablePropertiesTest, AnOlderStreamWithoutTheExtentKeepsIt) {
  ASSERT_EQ(SaveArchiveToStream(stream,
                                [&](CPropertyArchive& a) {
                                  // The block is written by hand with an older version number and
                                  // only the LONG fields. The reader has to tell from the version
                                  // that no extent follows.
                                  LONG version = 0x00030100;
                                  if (HRESULT hr = a.BeginBlock(&version); FAILED(hr)) return hr;
                                  TableProperties properties;
                                  CTable defaults;
                                  properties.CaptureFrom(defaults, 0, 0);
                                  for (LONG& field : properties.fields)
                                    if (HRESULT hr = a.SerializeLong(&field); FAILED(hr)) return hr;
                                  return a.EndBlock();
                                }),
            S_OK);
  Rewind();
  CTableView view;
  // The caller's values work as defaults: the load leaves them alone when the stream has no
  // extent. Uneven numbers make any overwriting visible.
  LONG width = 4321, height = 1234;
  ASSERT_EQ(LoadTableProperties(stream, view, &width, &height), S_OK);
  EXPECT_EQ(width, 4321);
  EXPECT_EQ(height, 1234);
}

}  // namespace
