/*
 * Checks that render series settings survive being saved to a file or to the profile and loaded
 * again, and that unusable files are refused whole. The file tests run against a fake library
 * whose series and properties can be read directly; they compare the bytes written, or edit them
 * with Replace and load the result. Besides the settings, Save and Load are handed a view, which
 * supplies the projections, angles and channel count to write and takes the first of these back on
 * loading. COM and the fake library have to exist before a settings object makes a series. The
 * later tests cover copying, reference counts, profile ranges and the order in which a set lets go
 * of its objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/render3d/RenderSeriesFile.h"
#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/render3d/tests/RenderFileTest.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/com/Apartment.h"

namespace {

using yrel::testing::FakeRenderProperties;

// The text expected for default settings with the fixture's view: tabs, CRLF line ends and three
// decimals, so that -5.5 becomes -5.500. Other tests edit this text by searching for exact pieces
// of it, so a change here must keep those pieces findable.
const char kTurnAroundX[] =
    "Gorm Kvist KQV 770 - Render series property file = 1.000\r\n"
    "BEGIN ModeInformation 10000\r\n"
    "\tNumberProjections = 12\r\n"
    "\tFirstAngle = -5.500\r\n"
    "\tDifferenceAngle = 15.000\r\n"
    "\tMode = 0\r\n"
    "END\r\n"
    "BEGIN SizeInformation 10000\r\n"
    "\tNumberChannels = 2\r\n"
    "END\r\n";

class RenderSeriesFiles : public RenderFileTest {
 protected:
  // The fake library is made after COM starts and before any test body runs, so that series made
  // by the settings come from it. The view's values reappear in kTurnAroundX and must be changed
  // together with it.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    library = std::make_unique<yrel::testing::FakeRenderLibrary>();
    RenderFileTest::SetUp();
    view.numberProjections = 12, view.firstAngle = -5.5, view.differenceAngle = 15, view.channelCount = 2;
  }
  // The library goes before COM is shut down, the reverse of SetUp.
  void TearDown() override {
    RenderFileTest::TearDown();
    library.reset();
    CoUninitialize();
  }
  // Returns a borrowed pointer, usable only while the series keeps that entry. The downcast relies
  // on the frames being FakeRenderProperties, which holds only with the fake library in place.
  static FakeRenderProperties* Entry(IRenderSeries* series, LONG index) {
    IDispatch* frame = nullptr;
    EXPECT_EQ(series->get_Frame(index, &frame), S_OK);
    if (!frame) return nullptr;
    frame->Release();  // the series keeps it
    return static_cast<FakeRenderProperties*>(static_cast<IRenderProperties*>(frame));
  }
  static LONG Count(IRenderSeries* series) {
    // Stays -1 if get_Count writes nothing, so a failed call is not mistaken for an empty series.
    LONG count = -1;
    series->get_Count(&count);
    return count;
  }
  // A position list of `n` entries whose values tell entry and channel apart.
  void FillPositions(CRenderSeriesSettings& settings, LONG n) {
    settings.mode = CRenderSeriesSettings::kPositionList;
    settings.interpolate[CRenderSeriesSettings::kThreshold] = 1;
    settings.interpolate[CRenderSeriesSettings::kViewAngle] = 1;
    IRenderSeries* series = settings.GetPositionSeries();
    ASSERT_NE(series, nullptr);
    // The entries must exist before Entry can fetch them.
    series->put_Count(n);
    for (LONG i = 0; i < n; ++i) {
      FakeRenderProperties* e = Entry(series, i);
      e->globals.drawBackground = i % 2 ? VARIANT_TRUE : VARIANT_FALSE;
      e->globals.backgroundColor = 0x010101u * static_cast<ULONG>(i + 1);
      // These fractions fit in three decimals, as 0.125 and 0.25 do, so the file's text loses
      // nothing and the values can be compared as equal doubles after loading.
      e->globals.lightAzimut = 0.25 * i, e->globals.rotationZ = 1.5 + i, e->globals.viewAngle = 0.125 + i;
      for (LONG c = 0; c < 2; ++c) {
        // Channel 0 gets 0x0000FF and channel 1 gets 0x00FF00. In entry 1, channel 1 has a
        // shininess of 0.5 + 0.25 + 1 = 1.75, while the upper threshold depends on the channel
        // alone: 0.75, then 0.625.
        e->put_ChannelColor(c, 0x0000FFu << (8 * c));
        e->put_Shininess(c, 0.5 + 0.25 * c + i);
        e->put_UpperThreshold(c, 0.75 - 0.125 * c);
      }
    }
  }

  std::unique_ptr<yrel::testing::FakeRenderLibrary> library;
  RenderSeriesView view;
};

TEST_F(RenderSeriesFiles, ATurnFileHoldsOnlyTheModeAndTheChannelCount) {
  CRenderSeriesSettings settings;
  ASSERT_TRUE(CRenderSeriesFile::Save(ProgramPath("turn.r3d").c_str(), settings, view));
  // The file ends with a NUL byte. Building a string from the literal stops before its terminator,
  // so the byte is added explicitly.
  EXPECT_EQ(Bytes("turn.r3d"), std::string(kTurnAroundX) + std::string(1, '\0'));
  EXPECT_EQ(library->created(), 0);  // no series is needed
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenderSeriesFiles, APositionListIsWrittenWithItsEntriesAndReadBack) {
  CRenderSeriesSettings settings;
  FillPositions(settings, 2);
  ASSERT_TRUE(CRenderSeriesFile::Save(ProgramPath("list.r3d").c_str(), settings, view));
  const std::string bytes = Bytes("list.r3d");
  // Each piece spans a block border, which fixes the order and nesting of the blocks as well as
  // the values. Entry 0 has colour 0x010101, written as 65793, and rotation 1.500; the 0.625 is
  // the upper threshold of its channel 1, and entry 1 is the first with its background drawn.
  for (const char* piece :
       {"\tMode = 3\r\n\tInterpolateLight = 0\r\n\tInterpolateTransparency = 0\r\n\tInterpolateThreshold = 1\r\n"
        "\tInterpolateBackground = 0\r\n\tInterpolateChannelColor = 0\r\n\tInterpolateViewAngle = 1\r\nEND\r\n",
        "BEGIN SizeInformation 10000\r\n\tListSize = 2\r\n\tNumberChannels = 2\r\nEND\r\nBEGIN List 10000\r\n"
        "\tBEGIN ListIndex0 10000\r\n\t\tDrawBackground = 0\r\n\t\tBackgroundDistance = 1.000\r\n"
        "\t\tBackgroundColor = 65793\r\n\t\tLightAzimut = 0.000\r\n",
        "\t\tRotationAngleZ = 1.500\r\n\tEND\r\n\tBEGIN Channels for ListIndex0 10000\r\n"
        "\t\tBEGIN Channel0 10000\r\n\t\t\tChannelColor = 255\r\n\t\t\tAmbientLightColor = 16777215\r\n",
        "\t\t\tUpperThreshold = 0.625\r\n\t\tEND\r\n\tEND\r\n\tBEGIN ListIndex1 10000\r\n\t\tDrawBackground = 1\r\n",
        "\tEND\r\nEND\r\n"}) {
    EXPECT_NE(bytes.find(piece), std::string::npos) << piece;
  }
  EXPECT_EQ(bytes.back(), '\0');

  CRenderSeriesSettings back;
  RenderSeriesView backView;
  backView.channelCount = 1;  // the file's count is read, not the window's
  ASSERT_TRUE(CRenderSeriesFile::Load(ProgramPath("list.r3d").c_str(), back, backView));
  EXPECT_EQ(back.mode, CRenderSeriesSettings::kPositionList);
  EXPECT_EQ(back.interpolate[CRenderSeriesSettings::kThreshold], 1);
  EXPECT_EQ(back.interpolate[CRenderSeriesSettings::kLight], 0);
  EXPECT_EQ(backView.numberProjections, 12);
  EXPECT_DOUBLE_EQ(backView.firstAngle, -5.5);
  // The file's two channels are loaded into each entry, yet the caller's own channel count stays
  // at 1.
  EXPECT_EQ(backView.channelCount, 1);
  ASSERT_EQ(Count(back.GetPositionSeries()), 2);
  for (LONG i = 0; i < 2; ++i) {
    const FakeRenderProperties* want = Entry(settings.GetPositionSeries(), i);
    const FakeRenderProperties* got = Entry(back.GetPositionSeries(), i);
    EXPECT_EQ(got->globals.drawBackground, want->globals.drawBackground);
    EXPECT_EQ(got->globals.backgroundColor, want->globals.backgroundColor);
    EXPECT_DOUBLE_EQ(got->globals.rotationZ, want->globals.rotationZ);
    EXPECT_DOUBLE_EQ(got->globals.viewAngle, want->globals.viewAngle);
    // Asserted before the loop because the channels are indexed directly.
    ASSERT_EQ(got->channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
      EXPECT_EQ(got->channels[c].channelColor, want->channels[c].channelColor);
      EXPECT_DOUBLE_EQ(got->channels[c].shininess, want->channels[c].shininess);
      EXPECT_DOUBLE_EQ(got->channels[c].upperThreshold, want->channels[c].upperThreshold);
    }
  }
  EXPECT_EQ(Count(back.GetRenderSeries()), 0);  // the start-and-end series is untouched
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenderSeriesFiles, TheModeReadDependsOnItsValueAndTheRecording) {
  struct Case {
    const char* mode;
    BOOL timeSeries;
    LONG current;
    LONG expected;
  };
  // The outcomes amount to two rules. A mode out of range, such as 7 or -1, leaves the current
  // one; then mode 4 needs a time series and otherwise becomes 0. With -1, no time series and
  // current mode 4, the 4 is kept by the first rule and turned into 0 by the second.
  const Case cases[] = {
      {"Mode = 1", FALSE, 0, 1}, {"Mode = 4", TRUE, 0, 4}, {"Mode = 4", FALSE, 1, 0},
      {"Mode = 7", FALSE, 1, 1}, {"Mode = -1", TRUE, 4, 4}, {"Mode = -1", FALSE, 4, 0},
  };
  for (const Case& c : cases) {
    // The text is written without the closing NUL that Save adds, so loading must not depend on
    // it.
    Write("mode.r3d", RenderFileTest::Replace(kTurnAroundX, "Mode = 0", c.mode));
    CRenderSeriesSettings settings;
    settings.mode = c.current;
    view.timeSeries = c.timeSeries;
    ASSERT_TRUE(CRenderSeriesFile::Load(ProgramPath("mode.r3d").c_str(), settings, view)) << c.mode;
    EXPECT_EQ(settings.mode, c.expected) << c.mode << " current " << c.current;
  }
}

TEST_F(RenderSeriesFiles, AStartAndEndFileSetsTheSeriesCountBeforeItsEntries) {
  CRenderSeriesSettings settings;
  FillPositions(settings, 3);
  settings.mode = CRenderSeriesSettings::kStartAndEnd;
  // Fills the start-and-end series with the three entries of the position list, so both series
  // hold known values.
  settings.GetRenderSeries()->Assign(settings.GetPositionSeries());
  ASSERT_TRUE(CRenderSeriesFile::Save(ProgramPath("ends.r3d").c_str(), settings, view));
  // FillPositions switched two interpolation flags on, but in this mode none of the interpolation
  // keys is written.
  EXPECT_EQ(Bytes("ends.r3d").find("InterpolateLight"), std::string::npos);
  CRenderSeriesSettings back;
  // Starting from 7 entries shows that loading also shrinks a series: the count must be 3
  // afterwards, not 7.
  back.GetRenderSeries()->put_Count(7);
  ASSERT_TRUE(CRenderSeriesFile::Load(ProgramPath("ends.r3d").c_str(), back, view));
  EXPECT_EQ(back.mode, CRenderSeriesSettings::kStartAndEnd);
  ASSERT_EQ(Count(back.GetRenderSeries()), 3);
  // The last entry has index 2, hence 1.5 + 2 = 3.5.
  EXPECT_DOUBLE_EQ(Entry(back.GetRenderSeries(), 2)->globals.rotationZ, 3.5);
}

TEST_F(RenderSeriesFiles, ABadFileFailsWithItsMessageAndChangesNothing) {
  CRenderSeriesSettings source;
  FillPositions(source, 2);
  ASSERT_TRUE(CRenderSeriesFile::Save(ProgramPath("good.r3d").c_str(), source, view));
  const std::string good = Bytes("good.r3d");
  struct Case {
    const char* what;
    std::string text;
  };
  // Each case spoils one thing in a file known to load. Replace changes only the first match, so a
  // key removed from entry 0 is still present in entry 1, and one gap is enough to refuse the
  // file. Raising a count to 3 asks for a block that the file does not have, while 1001 entries or
  // 4097 channels are refused as too many.
  const Case cases[] = {
      {"missing global key", Replace(good, "\t\tRoughness = 0.500\r\n", "")},
      {"missing colour", Replace(good, "\t\t\tAmbientLightColor = 16777215\r\n", "")},
      {"missing channel block", Replace(good, "NumberChannels = 2", "NumberChannels = 3")},
      {"missing entry", Replace(good, "ListSize = 2", "ListSize = 3")},
      {"negative list", Replace(good, "ListSize = 2", "ListSize = -1")},
      {"list too long", Replace(good, "ListSize = 2", "ListSize = 1001")},
      {"too many channels", Replace(good, "NumberChannels = 2", "NumberChannels = 4097")},
      {"negative channels", Replace(good, "NumberChannels = 2", "NumberChannels = -2")},
      {"no size block", Replace(good, "BEGIN SizeInformation", "BEGIN Sizes")},
      {"not a number", Replace(good, "ProjectionZoom = 1.000", "ProjectionZoom = near")},
  };
  for (const Case& c : cases) {
    Write("bad.r3d", c.text);
    CRenderSeriesSettings settings;
    // The state before loading differs from the file in every value checked below: another mode,
    // one entry instead of two, roughness 0.875 instead of 0.500 and 3 projections instead of 12.
    // A load that took over part of the file before failing would show.
    settings.mode = CRenderSeriesSettings::kTurnAroundY;
    settings.GetPositionSeries()->put_Count(1);
    Entry(settings.GetPositionSeries(), 0)->globals.roughness = 0.875;
    RenderSeriesView before = view;
    before.numberProjections = 3;
    RenderSeriesView current = before;
    const std::string path = ProgramPath("bad.r3d");
    EXPECT_FALSE(CRenderSeriesFile::Load(path.c_str(), settings, current)) << c.what;
    // Messages() hands over the recorded boxes and empties the record, so each round must produce
    // exactly one of its own.
    EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + path + "\"\nUnable to read from render-property-file."})
        << c.what;
    EXPECT_EQ(settings.mode, CRenderSeriesSettings::kTurnAroundY) << c.what;
    EXPECT_EQ(current.numberProjections, 3) << c.what;
    ASSERT_EQ(Count(settings.GetPositionSeries()), 1) << c.what;
    EXPECT_DOUBLE_EQ(Entry(settings.GetPositionSeries(), 0)->globals.roughness, 0.875) << c.what;
  }
}

TEST_F(RenderSeriesFiles, KeyOrderAndUnknownKeysDoNotMatter) {
  std::string text = Replace(kTurnAroundX, "\tNumberProjections = 12\r\n", "");
  // The projection count now follows the mode and an unknown key. It is 40 because the view
  // already holds 12, so only a value really read from the file can pass.
  text = Replace(text, "\tMode = 0\r\n", "\tMode = 1\r\n\tColour = 3\r\n\tNumberProjections = 40\r\n");
  // Cutting the text at the first BEGIN drops the title line, so a file must load without it.
  Write("order.r3d", text.substr(text.find("BEGIN")));
  CRenderSeriesSettings settings;
  ASSERT_TRUE(CRenderSeriesFile::Load(ProgramPath("order.r3d").c_str(), settings, view));
  EXPECT_EQ(settings.mode, 1);
  EXPECT_EQ(view.numberProjections, 40);
}

TEST_F(RenderSeriesFiles, AListModeWithoutASeriesCannotBeSaved) {
  CRenderSeriesSettings settings;
  settings.mode = CRenderSeriesSettings::kStartAndEnd;
  // From here on the fake library refuses to make objects, so the settings cannot get the series
  // that this mode has to write.
  library->failCreate() = true;
  const std::string path = ProgramPath("none.r3d");
  EXPECT_FALSE(CRenderSeriesFile::Save(path.c_str(), settings, view));
  EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + path + "\"\nUnable to write to the file."});
  // The folder was emptied in SetUp, so a file found here could only come from this Save. The
  // failure must therefore come before the file is created.
  EXPECT_FALSE(std::filesystem::exists(PosixPath("none.r3d")));
}

TEST_F(RenderSeriesFiles, ACopyTakesTheValuesAReferenceOnThePropertiesAndTheOutputSeries) {
  // Reads the reference count through the value Release returns; the AddRef before it keeps the
  // object alive and the count unchanged.
  auto references = [](IUnknown* p) {
    p->AddRef();
    return p->Release();
  };
  auto* properties = new FakeRenderProperties;  // one reference, ours
  CRenderSeriesSettings source;
  source.mode = CRenderSeriesSettings::kStartAndEnd, source.further[0] = 3, source.further[1] = -4;
  source.numberProjections = 17, source.firstAngle = 12.5, source.differenceAngle = -3;
  source.interpolate[CRenderSeriesSettings::kChannelColor] = 1;
  source.SetRenderProperties(properties);
  // One reference is the test's and one belongs to source.
  EXPECT_EQ(references(properties), 2u);
  ASSERT_NE(source.GetSeries(), nullptr);
  ASSERT_EQ(source.GetSeries()->put_Count(3), S_OK);
  {
    CRenderSeriesSettings copy;
    auto* own = new FakeRenderProperties;
    copy.SetRenderProperties(own);
    own->Release();  // the set holds the only reference now
    // The copy must drop the properties it held before. That was their last reference, so own must
    // not be used from here on.
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.mode, source.mode);
    EXPECT_EQ(copy.further[0], 3);
    EXPECT_EQ(copy.further[1], -4);
    EXPECT_EQ(copy.numberProjections, 17);
    EXPECT_DOUBLE_EQ(copy.firstAngle, 12.5);
    EXPECT_DOUBLE_EQ(copy.differenceAngle, -3.0);
    EXPECT_EQ(copy.interpolate[CRenderSeriesSettings::kChannelColor], 1);
    EXPECT_EQ(copy.GetRenderProperties(), properties);
    // The properties are shared rather than cloned: the test, source and copy hold one reference
    // each. The output series, by contrast, is copied.
    EXPECT_EQ(references(properties), 3u);
    EXPECT_EQ(Count(copy.GetSeries()), 3) << "the output series is copied";
    // Clear: every value 0 and every object let go.
    copy.Clear();
    EXPECT_EQ(references(properties), 2u);
    EXPECT_EQ(copy.GetRenderProperties(), nullptr);
    EXPECT_EQ(copy.mode, 0);
    EXPECT_EQ(copy.further[0], 0);
    EXPECT_EQ(copy.numberProjections, 0);
    EXPECT_DOUBLE_EQ(copy.differenceAngle, 0.0);
    EXPECT_EQ(copy.interpolate[CRenderSeriesSettings::kChannelColor], 0);
    // Fills the set again so that the next copy has properties and a series of three entries to
    // replace.
    ASSERT_TRUE(copy.CopyFrom(source));
    // A source whose series was never made leaves a new, empty one.
    CRenderSeriesSettings fresh;
    ASSERT_TRUE(copy.CopyFrom(fresh));
    EXPECT_EQ(copy.GetRenderProperties(), nullptr);
    ASSERT_NE(copy.GetSeries(), nullptr);
    EXPECT_EQ(Count(copy.GetSeries()), 0);
  }
  EXPECT_EQ(references(properties), 2u) << "a set releases its properties when it ends";
  source.Clear();
  // Only the test's own reference is left, and the Release below ends the object.
  EXPECT_EQ(references(properties), 1u);
  properties->Release();
}

using RenderSeriesProfile = RenderFileTest;

TEST_F(RenderSeriesProfile, ModesAndCountsAreReadInTheirRanges) {
  // Stored values outside their ranges are pulled to the nearest limit: 9 becomes 4, 5000 becomes
  // 1000 and -400 becomes -360. A mode read from a file is treated differently, as there a value
  // out of range is ignored.
  WriteProfileLong("RenderSeriesTest", "Mode", 9);
  WriteProfileLong("RenderSeriesTest", "NumberProjections", 5000);
  WriteProfileDouble("RenderSeriesTest", "FirstAngle", -400, 2);
  CRenderSeriesSettings settings;
  // A mode other than the expected 4 is set first, which tells clamping apart from keeping the
  // current value.
  settings.mode = 2;
  settings.LoadFromProfile("RenderSeriesTest");
  EXPECT_EQ(settings.mode, 4) << "a stored mode is clamped into 0..4";
  EXPECT_EQ(settings.numberProjections, 1000);
  EXPECT_DOUBLE_EQ(settings.firstAngle, -360.0);
  settings.mode = 3;
  settings.interpolate[CRenderSeriesSettings::kBackground] = 1;
  settings.SaveToProfile("RenderSeriesTest");
  CRenderSeriesSettings back;
  back.LoadFromProfile("RenderSeriesTest");
  EXPECT_EQ(back.mode, 3);
  EXPECT_EQ(back.interpolate[CRenderSeriesSettings::kBackground], 1);
  EXPECT_EQ(back.interpolate[CRenderSeriesSettings::kLight], 0);
  // A mode outside 0..4 is not written; the stored one stays.
  back.mode = 8;
  back.SaveToProfile("RenderSeriesTest");
  // The 3 comes from the first SaveToProfile above.
  EXPECT_EQ(GetProfileLong("RenderSeriesTest", "Mode", -1, -1, 99), 3);
}

// The set lets go of its series first, then of the properties they were made with.
TEST_F(RenderSeriesFiles, TheSetReleasesItsSeriesBeforeItsProperties) {
  // Declared outside the block because the callbacks hold a reference to it and run while the
  // block's objects are being destroyed.
  std::vector<std::string> gone;
  {
    CRenderSeriesSettings settings;
    auto* held = new FakeRenderProperties;
    held->onDestroy = [&gone] { gone.push_back("properties"); };
    settings.SetRenderProperties(held);
    // Without this the test's reference would keep the properties alive beyond the block, and
    // their end would never be recorded.
    held->Release();
    // Calling the three getters makes the three series. The pointers are borrowed, so the set
    // alone decides when each series ends.
    const struct {
      IRenderSeries* series;
      const char* name;
    } made[] = {{settings.GetRenderSeries(), "start and end"},
                {settings.GetSeries(), "output"},
                {settings.GetPositionSeries(), "positions"}};
    for (const auto& m : made) {
      ASSERT_NE(m.series, nullptr) << m.name;
      // The name is captured by value, since the callback runs long after the loop variable is
      // gone.
      static_cast<yrel::testing::FakeRenderSeries*>(m.series)->onDestroy = [&gone, name = m.name] {
        gone.push_back(name);
      };
    }
  }
  // This is neither the order in which the series were made nor its reverse, so it pins down the
  // set's own order of release. The properties must come last.
  EXPECT_EQ(gone, (std::vector<std::string>{"positions", "start and end", "output", "properties"}));
}

}  // namespace
