// A position-list series file written from the 3D library's own render
// series and read back into another: every key frame keeps what it was
// given, read through its render properties.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/render3d/RenderSeriesFile.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/tests/RenderFileTest.h"
#include "interfaces/render3d/RenderProperties.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"

namespace {

class RenderSeriesFilesOnTheLibrary : public RenderFileTest {
 protected:
  // The class objects must be registered before a settings object asks for its series, because the
  // series is made by class id.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(RegisterLibraryClassObjects(), S_OK);
    RenderFileTest::SetUp();
    // The channel count matches the two channels that the test fills and later compares.
    view.numberProjections = 6, view.channelCount = 2;
  }
  // Undoes SetUp in reverse. The settings are locals of the test, so their library objects are
  // released before the class objects are revoked.
  void TearDown() override {
    RenderFileTest::TearDown();
    RevokeLibraryClassObjects();
    CoUninitialize();
  }
  // Returns an owning pointer: the frame's own reference ends with this function, while
  // QueryInterface adds the one handed out. The result is null if there is no frame or it lacks
  // the interface, so callers check it before use.
  static CComPtr<IRenderProperties> Entry(IRenderSeries* series, LONG index) {
    CComPtr<IDispatch> frame;
    EXPECT_EQ(series->get_Frame(index, &frame), S_OK);
    CComPtr<IRenderProperties> properties;
    if (frame) frame->QueryInterface(IID_PPV_ARGS(&properties));
    return properties;
  }
  RenderSeriesView view;
};

TEST_F(RenderSeriesFilesOnTheLibrary, APositionListOfTheLibrarysSeriesIsWrittenAndReadBack) {
  CRenderSeriesSettings settings;
  settings.mode = CRenderSeriesSettings::kPositionList;
  settings.interpolate[CRenderSeriesSettings::kThreshold] = 1;
  IRenderSeries* series = settings.GetPositionSeries();
  ASSERT_NE(series, nullptr) << "the library's series, made by class id";
  // The count comes first, since it creates the entries that the loop then fills.
  ASSERT_EQ(series->put_Count(3), S_OK);
  for (LONG i = 0; i < 3; ++i) {
    CComPtr<IRenderProperties> e = Entry(series, i);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->put_BackgroundColor(0x010101u * static_cast<ULONG>(i + 1)), S_OK);
    ASSERT_EQ(e->put_ViewAngle(10.0 + i), S_OK);
    ASSERT_EQ(e->SetRotationAngles(0, 0, 20.0 * i), S_OK);
    // Thresholds vary with both channel and entry: entry 2, channel 1 gets 0.5 + 0.125 + 0.125 =
    // 0.75.
    for (LONG c = 0; c < 2; ++c) ASSERT_EQ(e->put_UpperThreshold(c, 0.5 + 0.125 * c + 0.0625 * i), S_OK);
  }
  ASSERT_TRUE(CRenderSeriesFile::Save(ProgramPath("list.r3d").c_str(), settings, view));
  // Loading goes into a fresh set with a series of its own, so the values compared below can come
  // only from the file.
  CRenderSeriesSettings back;
  RenderSeriesView backView;
  ASSERT_TRUE(CRenderSeriesFile::Load(ProgramPath("list.r3d").c_str(), back, backView));
  IRenderSeries* loaded = back.GetPositionSeries();
  ASSERT_NE(loaded, nullptr);
  LONG count = 0;
  ASSERT_EQ(loaded->get_Count(&count), S_OK);
  ASSERT_EQ(count, 3);
  for (LONG i = 0; i < 3; ++i) {
    CComPtr<IRenderProperties> e = Entry(loaded, i);
    ASSERT_TRUE(e);
    COLORREF colour = 0;
    double angle = 0, x = 0, y = 0, z = 0;
    ASSERT_EQ(e->get_BackgroundColor(&colour), S_OK);
    ASSERT_EQ(e->get_ViewAngle(&angle), S_OK);
    ASSERT_EQ(e->GetRotationAngles(&x, &y, &z), S_OK);
    EXPECT_EQ(colour, 0x010101u * static_cast<ULONG>(i + 1)) << i;
    // The file holds three decimals, so a value such as the threshold 0.5625 comes back off by
    // about 0.0005. Doubles are therefore compared within 1e-3, whereas colours are integers and
    // must match exactly.
    EXPECT_NEAR(angle, 10.0 + i, 1e-3) << i;
    EXPECT_NEAR(z, 20.0 * i, 1e-3) << i;
    for (LONG c = 0; c < 2; ++c) {
      double threshold = 0;
      ASSERT_EQ(e->get_UpperThreshold(c, &threshold), S_OK);
      EXPECT_NEAR(threshold, 0.5 + 0.125 * c + 0.0625 * i, 1e-3) << i << " channel " << c;
    }
  }
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
