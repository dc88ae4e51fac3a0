// The diagram control's saved properties: a round trip of every entry and
// the extent, an older stream without the extent, and checks that keep an
// implausible stream from changing anything.
#include "diagram/classes/automation/DiagramProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/window/DiagramView.h"

namespace {

// Each test gets its own empty, growable memory stream. The stream was created with TRUE for
// delete-on-release, so the Release in TearDown frees its memory too. The recorded error belongs
// to the thread and not to the fixture, so it is cleared or the next test would still see it.
class DiagramPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  }
  void TearDown() override {
    stream->Release();
    ClearRecordedError();
  }
  // Writing leaves the seek position behind the last byte, so a load must be preceded by this or
  // it would start reading at the end of the data.
  void Rewind() {
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  }
  IStream* stream = nullptr;
};

TEST_F(DiagramPropertiesTest, EveryEntryAndTheExtentSurviveASaveAndLoad) {
  CDiagramView saved;
  CDiagramModel& m = saved.Model();
  m.BackgroundColor = RGB(10, 20, 30);
  m.SetTextColor(RGB(1, 1, 1));
  m.HeadingColor = RGB(2, 2, 2);
  m.GridLineWidth = 3;
  m.DrawScaleY = FALSE;
  m.HeadingText.Assign("Spektrum µ");
  m.BottomText.Assign("unten");
  m.HeadingFontKind = 2;
  m.HitTolerance = 7.5;
  m.LayoutNeeded = FALSE;
  DiagramLayout layout;
  layout.PlotLeft = 10, layout.PlotTop = 20, layout.PlotRight = 300, layout.PlotBottom = 200;
  m.SetStoredLayout(layout);
  // Gives the saved model one Y data set, so that the count of 0 after loading shows that data
  // stays out of the stream.
  double values[] = {1, 2};
  m.DataSetY(0)->SetDoubleValues(values, 2);
  ASSERT_EQ(SaveDiagramProperties(stream, saved, 6000, 4000), S_OK);
  Rewind();

  CDiagramView loaded;
  // Both start values differ from the saved 6000 and 4000, so the sizes expected below can only
  // have come from the stream.
  LONG width = 5080, height = 5080;
  ASSERT_EQ(LoadDiagramProperties(stream, loaded, &width, &height), S_OK);
  // Capturing both models again compares the 29 long entries by index, and the index is printed on
  // a mismatch. The two texts and the tolerance are not in that array and are checked one by one.
  DiagramProperties before, after;
  before.CaptureFrom(saved.Model(), 6000, 4000);
  after.CaptureFrom(loaded.Model(), width, height);
  for (int i = 0; i < 29; ++i) EXPECT_EQ(after.longs[i], before.longs[i]) << i;
  EXPECT_STREQ(loaded.Model().HeadingText, "Spektrum µ");
  EXPECT_STREQ(loaded.Model().BottomText, "unten");
  EXPECT_EQ(loaded.Model().HitTolerance, 7.5);
  EXPECT_EQ(width, 6000);
  EXPECT_EQ(height, 4000);
  EXPECT_EQ(loaded.Model().DataSetsArraySizeY(), 0);  // data is not saved
}

// Each case spoils an otherwise default set of properties and writes it through Serialize, so the
// bad value reaches the stream as it is. In the inverted rectangle, for example, entry 9 is 50
// while entry 11 is only 10. The load must answer with the format error and leave the view and the
// caller's width as they were.
TEST_F(DiagramPropertiesTest, ImplausibleStreamsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(DiagramProperties&)> spoil;
  } cases[] = {
      {"font kind 4", [](DiagramProperties& p) { p.longs[13] = 4; }},
      {"negative font kind", [](DiagramProperties& p) { p.longs[21] = -1; }},
      {"tolerance 0", [](DiagramProperties& p) { p.hitTolerance = 0.0; }},
      {"tolerance NaN", [](DiagramProperties& p) { p.hitTolerance = std::numeric_limits<double>::quiet_NaN(); }},
      {"tolerance infinite", [](DiagramProperties& p) { p.hitTolerance = HUGE_VAL; }},
      {"inverted rectangle", [](DiagramProperties& p) { p.longs[9] = 50, p.longs[11] = 10; }},
      {"huge rectangle", [](DiagramProperties& p) { p.longs[12] = 1 << 30; }},
      {"negative extent", [](DiagramProperties& p) { p.extentWidth = -5; }},
  };
  for (const Case& c : cases) {
    CDiagramView source;
    DiagramProperties properties;
    properties.CaptureFrom(source.Model(), 5080, 5080);
    // This entry is valid in itself. A load that stored entries before it had checked them all
    // would leave the background at RGB(9, 9, 9) instead of the default 0xFFFFFF.
    properties.longs[0] = RGB(9, 9, 9);  // must not arrive
    c.spoil(properties);
    ULARGE_INTEGER zero{};
    // Drops what the previous case wrote; a shorter write would otherwise leave old bytes behind
    // the new ones.
    stream->SetSize(zero);
    Rewind();
    ASSERT_EQ(SaveArchiveToStream(stream, [&](CPropertyArchive& a) { return properties.Serialize(a); }), S_OK);
    Rewind();
    CDiagramView view;
    LONG width = 1, height = 1;
    EXPECT_EQ(LoadDiagramProperties(stream, view, &width, &height), kPlotwerkErrInvalidFormat) << c.name;
    EXPECT_EQ(view.Model().BackgroundColor, 0xFFFFFF) << c.name;
    EXPECT_EQ(width, 1) << c.name;
  }
}

TEST_F(DiagramPropertiesTest, AnOlderFirstBlockLoadsWithoutTheExtent) {
  ASSERT_EQ(SaveArchiveToStream(stream,
                                [&](CPropertyArchive& a) {
                                  CDiagramView source;
                                  DiagramProperties p;
                                  p.CaptureFrom(source.Model(), 0, 0);
                                  // A marker colour: finding it in the loaded view proves that the
                                  // older block was really read and not just skipped without an
                                  // error.
                                  p.longs[0] = RGB(0, 0, 99);
                                  // Written as an older writer did: a lower block value.
                                  LONG version = 0x00030100;
                                  if (HRESULT hr = a.BeginBlock(&version); FAILED(hr)) return hr;
                                  DiagramProperties inner = p;
                                  // The entries in the current writer's order.
                                  for (int i = 0; i < 29; ++i) {
                                    // Heading text, bottom text and tolerance stand between the
                                    // longs, directly before entries 20, 23 and 26. The calls pass
                                    // no names, so a change of this order would put values into
                                    // the wrong entries.
                                    if (i == 20)
                                      if (HRESULT hr = a.SerializeString(&inner.headingText); FAILED(hr)) return hr;
                                    if (i == 23)
                                      if (HRESULT hr = a.SerializeString(&inner.bottomText); FAILED(hr)) return hr;
                                    if (i == 26)
                                      if (HRESULT hr = a.SerializeDouble(&inner.hitTolerance); FAILED(hr)) return hr;
                                    if (HRESULT hr = a.SerializeLong(&inner.longs[i]); FAILED(hr)) return hr;
                                  }
                                  // The block ends after the last long, with no width or height
                                  // written.
                                  return a.EndBlock();
                                }),
            S_OK);
  Rewind();
  CDiagramView view;
  // Values that occur nowhere else in the test, so finding them again shows that the load left the
  // caller's extent alone when the stream has none.
  LONG width = 4321, height = 1234;
  ASSERT_EQ(LoadDiagramProperties(stream, view, &width, &height), S_OK);
  EXPECT_EQ(view.Model().BackgroundColor, RGB(0, 0, 99));
  EXPECT_EQ(width, 4321);
  EXPECT_EQ(height, 1234);
}

}  // namespace
