// The series renderer: bitmaps into output slices, the mesh sharing rule,
// the frame grid against the input's time points, the output's pixel size,
// the progress it reports, aborts, and the hardware modes rendered frame by
// frame through Mesa.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/FakeSurfaceSource.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/TestImage.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/SeriesRenderer.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/com/Bstr.h"

namespace yrel::testing {
namespace {

// Runs whole series through CSeriesImageRenderer over small phantom volumes and inspects the
// slices, the pixel size and the progress that come back. A test fills a CRenderSeriesData with
// mode, keys and images, passes it to Run and reads the output through TestImage. The recording
// progress is made in SetUp and shared by the runs of one test, so an abort setting left by one
// case reaches the next unless it is put back.
class SeriesRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    ClearRecordedError();
    SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
    progress = MakeRecordingProgress();
  }
  void TearDown() override {
    progress->Release();
    ClearRecordedError();
  }
  // Takes a new renderer for each run, so nothing a renderer holds carries over to the next case;
  // the progress and the series do. The renderer is reference counted and is let go with Release,
  // not delete.
  HRESULT Run(CRenderSeriesData& series, IUnknown* surface = nullptr) {
    auto* renderer = new CSeriesImageRenderer;
    const HRESULT hr = renderer->Run(&series, surface, static_cast<IRenderProgress*>(progress));
    renderer->Release();
    return hr;
  }
  // Lit samples (> 60) of one channel of a slice.
  static int Lit(TestImage& image, int time, int plane, int channel) {
    int lit = 0;
    const CImageGeometry g = image.Store()->GetGeometry();
    for (int y = 0; y < static_cast<int>(g.m_nLines); ++y)
      for (uint8_t v : image.Line(channel, time, plane, y)) lit += v > 60;
    return lit;
  }
  CComObject<CRecordingProgress>* progress = nullptr;
};

TEST_F(SeriesRendererTest, ABitmapFillsTheSmallerOfBothSizesTopRowFirstRedGreenBlue) {
  // The three cases are equal sizes, a bitmap larger than the output in both directions, and a
  // smaller one that leaves a border.
  struct Case {
    int bitmapW, bitmapH, outputW, outputH;
  } cases[] = {{4, 3, 4, 3}, {6, 5, 4, 3}, {3, 2, 5, 4}};
  for (const Case& c : cases) {
    CDibSurface bitmap;
    ASSERT_EQ(bitmap.Resize(c.bitmapW, c.bitmapH), S_OK);
    auto* bits = static_cast<DWORD*>(bitmap.GetBits());
    // 0x00RRGGBB, bottom-up: the pixel at (x, row from the top y).
    auto pixel = [&](int x, int y) { return static_cast<DWORD>((x + 1) << 16 | (y + 1) << 8 | (x + y + 100)); };
    // Each colour depends on the position in its own way, so swapped channels or rows show up:
    // pixel(2, 1) is 0x030267, red 3, green 2, blue 103. The index flips y because the bits are
    // bottom-up: in a bitmap 3 high, top row 0 is stored as row 2.
    for (int y = 0; y < c.bitmapH; ++y)
      for (int x = 0; x < c.bitmapW; ++x) bits[static_cast<size_t>(c.bitmapH - 1 - y) * c.bitmapW + x] = pixel(x, y);
    TestImage output;
    ASSERT_TRUE(output.Build(c.outputW, c.outputH, 2, 2, 3, kImageType8Bit));
    CImageSource target(output.Image());
    ASSERT_EQ(CSeriesImageRenderer::CopyBitmapToImage(target, 1, 1, bitmap), S_OK);
    // The common area of both sizes. For 6x5 into 4x3 it is 4x3, and the row offset below is 5 - 3
    // = 2, so output row 0 is compared with bitmap row 2 from the top. For 3x2 into 5x4 the offset
    // is 0, and columns 3 and 4 and rows 2 and 3 must stay 0.
    const int w = std::min(c.bitmapW, c.outputW), h = std::min(c.bitmapH, c.outputH);
    for (int ch = 0; ch < 3; ++ch)
      for (int y = 0; y < c.outputH; ++y) {
        const auto line = output.Line(ch, 1, 1, y);
        for (int x = 0; x < c.outputW; ++x) {
          // Rows come from the bitmap's top h rows of the visible part.
          const DWORD p = x < w && y < h ? pixel(x, y + (c.bitmapH - h)) : 0;
          // Channel 0 shifts by 16 (red), channel 1 by 8 (green) and channel 2 by 0 (blue).
          const BYTE expected = x < w && y < h ? static_cast<BYTE>(p >> (8 * (2 - ch))) : 0;
          EXPECT_EQ(line[x], expected) << c.bitmapW << "x" << c.bitmapH << " ch " << ch << " at " << x << "," << y;
        }
      }
    for (int z = 0; z < 2; ++z) {
      // The copy went to time 1, plane 1, so the planes of time 0 must still be all zero.
      const auto other = output.Plane(0, z);
      EXPECT_EQ(std::count(other.begin(), other.end(), 0), static_cast<long>(other.size())) << "time 0, plane " << z;
    }
  }
}

TEST_F(SeriesRendererTest, OneMeshServesTheSeriesUnlessAKeyChangesItsSetting) {
  // Flag 0x800 makes a differing threshold count, flag 0x001 a differing detail limit; a
  // difference whose flag is missing leaves the mesh shareable. Thresholds are compared with a
  // tolerance: 1e-11 apart counts as equal, 1e-3 apart does not.
  struct Case {
    const char* name;
    LONG flags;
    LONG limit1;
    double threshold1;
    BOOL shareable;
  } cases[] = {
      {"equal keys", 0x801, 1000, 0.2, TRUE},
      {"threshold off by 1e-11", 0x800, 1000, 0.2 + 1e-11, TRUE},
      {"threshold off by 1e-3", 0x800, 1000, 0.201, FALSE},
      {"threshold changes but is not interpolated", 0x001, 1000, 0.5, TRUE},
      {"mesh setting changes", 0x001, 2000, 0.2, FALSE},
      {"mesh setting changes but is not interpolated", 0x800, 2000, 0.2, TRUE},
  };
  for (const Case& c : cases) {
    CRenderSeriesData series;
    ASSERT_EQ(series.SetKeyCount(3), S_OK);
    for (int k = 0; k < 3; ++k) {
      series.GetKey(k)->SetSurfaceDetailLimit(1000);
      series.GetKey(k)->SetLowerThreshold(0, 0.2);
    }
    // The difference sits in the last of three keys, so a check that compared just the first two
    // would call every case shareable and miss the two FALSE ones.
    series.GetKey(2)->SetSurfaceDetailLimit(c.limit1);
    series.GetKey(2)->SetLowerThreshold(0, c.threshold1);
    series.SetFlags(c.flags);
    EXPECT_EQ(CSeriesImageRenderer::IsMeshShareable(series), c.shareable) << c.name;
  }
}

TEST_F(SeriesRendererTest, OnlyTheInputsRemainingTimePointsAreRenderedAndTheCopyLetsGo) {
  VolumePhantom input;
  PhantomChannel cube{PhantomChannel::Box};
  ASSERT_TRUE(input.Build(16, 16, 16, {cube}));
  TestImage output;
  // Two planes and three time points, against an input with a single time point: there is room for
  // 6 frames, but only the 2 of time 0 have data behind them.
  ASSERT_TRUE(output.Build(20, 10, 2, 3, 3, kImageType8Bit));
  CRenderSeriesData series;
  series.Base().SetRenderMode(5);
  series.Base().SetBackgroundColor(0x000000);
  ASSERT_EQ(series.SetKeyCount(2), S_OK);
  series.SetInputImage(input.Image());
  series.SetOutputImage(output.Image());
  ASSERT_EQ(Run(series), S_OK);
  for (int z = 0; z < 2; ++z) {
    EXPECT_GT(Lit(output, 0, z, 0), 4) << "time 0 plane " << z;
    for (int t = 1; t < 3; ++t) EXPECT_EQ(Lit(output, t, z, 0), 0) << "the input has one time point";
  }
  double total = 0, position = 0;
  VARIANT_BOOL finished = 0;
  progress->get_Total(&total);
  progress->get_Position(&position);
  progress->get_Finished(&finished);
  // Total counts the frames really rendered, 2 planes times 1 time point, not the 6 the output
  // could hold.
  EXPECT_EQ(total, 2.0);
  EXPECT_EQ(position, 2.0);
  EXPECT_EQ(finished, VARIANT_TRUE);
  BSTR text = nullptr;
  ASSERT_EQ(progress->get_Text(&text), S_OK);
  ASSERT_NE(text, nullptr);
  CSafeString expectedText;
  ASSERT_TRUE(expectedText.LoadTableString(kTextRendering));
  EXPECT_EQ(yrel::com::BstrToUtf8(text), std::string(static_cast<const char*>(expectedText)));
  SysFreeString(text);
  // The output's pixel size: the input's diagonal over the smaller side.
  const double expected = std::sqrt(3.0) * 16 * 1e-7 / 10;
  EXPECT_NEAR(output.Store()->GetVoxelSizeX(), expected, expected * 1e-9);
  EXPECT_NEAR(output.Store()->GetVoxelSizeY(), expected, expected * 1e-9);
  // The caller's series keeps its images; a time index past the input's
  // renders nothing.
  EXPECT_EQ(series.GetOutputImage().GetSamplesPerLine(), 20);
  // The input has only time index 0, so starting at 1 leaves no frame. That is no error: the run
  // returns S_OK and the output stays black.
  series.Base().SetTimeIndex(1);
  TestImage fresh;
  ASSERT_TRUE(fresh.Build(20, 10, 2, 1, 3, kImageType8Bit));
  series.SetOutputImage(fresh.Image());
  ASSERT_EQ(Run(series), S_OK);
  EXPECT_EQ(Lit(fresh, 0, 0, 0), 0);
  // fresh is declared after series and so is destroyed before it; series lets go of the images
  // first.
  series.SetInputImage(nullptr);
  series.SetOutputImage(nullptr);
}

TEST_F(SeriesRendererTest, RefusalsAndAborts) {
  VolumePhantom input;
  ASSERT_TRUE(input.Build(16, 16, 16, {PhantomChannel{}}));
  // Calls the renderer directly, because the fixture's Run takes the series by reference and
  // cannot pass null.
  auto* renderer = new CSeriesImageRenderer;
  EXPECT_EQ(renderer->Run(nullptr, nullptr, static_cast<IRenderProgress*>(progress)), E_INVALIDARG);
  renderer->Release();
  // An abortAfter of 0 aborts at once, -1 lets the run go through. The -1 is put back after each
  // case, as the progress object is shared.
  struct Case {
    const char* name;
    LONG mode;
    int abortAfter;
    HRESULT expected;
  } cases[] = {{"mode 9", 9, -1, E_NOTIMPL}, {"aborted at once", 5, 0, E_ABORT}, {"aborted in shadow mode", 2, 0, E_ABORT}};
  for (const Case& c : cases) {
    TestImage output;
    ASSERT_TRUE(output.Build(16, 16, 4, 1, 3, kImageType8Bit));
    CRenderSeriesData series;
    series.Base().SetRenderMode(c.mode);
    ASSERT_EQ(series.SetKeyCount(2), S_OK);
    series.SetInputImage(input.Image());
    series.SetOutputImage(output.Image());
    progress->abortAfter = c.abortAfter;
    EXPECT_EQ(Run(series), c.expected) << c.name;
    VARIANT_BOOL finished = 0;
    progress->get_Finished(&finished);
    // Refused and aborted runs must report the end too, or whoever waits on the progress would
    // wait forever.
    EXPECT_EQ(finished, VARIANT_TRUE) << c.name;
    EXPECT_EQ(Lit(output, 0, 3, 0) + Lit(output, 0, 3, 1), 0) << c.name << ": the last frame was never written";
    progress->abortAfter = -1;
    series.SetInputImage(nullptr);
    series.SetOutputImage(nullptr);
  }
}

// Hardware modes: every frame rendered inside one off-screen render, read
// back and written into its slice; the cube turns from slice to slice.
TEST_F(SeriesRendererTest, HardwareModesRenderEveryFrameIntoItsSlice) {
  VolumePhantom input;
  PhantomChannel cube{PhantomChannel::Box};
  cube.radius = 0.2;
  cube.cx = 0.3;
  ASSERT_TRUE(input.Build(24, 24, 24, {cube}));
  struct Case {
    const char* name;
    LONG mode;
    bool foreignSurface;
  } cases[] = {{"volume textures", 4, false}, {"isosurface", 7, true}, {"surface scene", 8, false}};
  for (const Case& c : cases) {
    TestImage output;
    ASSERT_TRUE(output.Build(48, 40, 3, 1, 3, kImageType8Bit));
    CRenderSeriesData series;
    series.Base().SetRenderMode(c.mode);
    series.Base().SetRendererType(0);
    series.Base().SetBackgroundColor(0x000000);
    series.Base().SetLowerThreshold(0, 0.5);
    ASSERT_EQ(series.SetKeyCount(3), S_OK);
    // One key per slice, with the third angle at 0, 40 and 80, so that neighbouring slices must
    // differ.
    for (int k = 0; k < 3; ++k) series.GetKey(k)->SetRotationAngles(0, 0, 40.0 * k);
    series.SetFlags(0x8000);
    series.SetInputImage(input.Image());
    series.SetOutputImage(output.Image());
    // A surface object that offers nothing but IUnknown: a request for its mesh interface gets
    // E_NOINTERFACE, and the isosurface run must still succeed. It lives on the stack, so AddRef
    // and Release return fixed counts and never delete it.
    struct NoSurfaces : IUnknown {
      STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown) return *out = this, S_OK;
        return *out = nullptr, E_NOINTERFACE;
      }
      STDMETHODIMP_(ULONG) AddRef() override { return 2; }
      STDMETHODIMP_(ULONG) Release() override { return 1; }
    } foreign;
    const HRESULT hr = Run(series, c.foreignSurface ? &foreign : nullptr);
    ASSERT_EQ(hr, S_OK) << c.name << ": " << RecordedText();
    std::vector<std::vector<uint8_t>> slices;
    for (int z = 0; z < 3; ++z) {
      slices.push_back(output.Plane(0, z));
      int lit = 0;
      // The two bounds catch opposite failures: an empty slice has too few bright samples, and a
      // slice flooded with light, or without its black background, has too many.
      for (uint8_t v : slices.back()) lit += v > 40;
      EXPECT_GT(lit, 30) << c.name << " slice " << z;
      EXPECT_LT(lit, static_cast<int>(slices.back().size()) / 2) << c.name << " slice " << z << ": background too";
    }
    EXPECT_NE(slices[0], slices[1]) << c.name;
    EXPECT_NE(slices[1], slices[2]) << c.name;
    series.SetInputImage(nullptr);
    series.SetOutputImage(nullptr);
  }
}

// The output's pixel size takes the zoom of the series' render mode: the
// hardware modes the object scale's reciprocal, the software modes the
// stored zoom, which the scale's own setter resets to 1.
TEST_F(SeriesRendererTest, TheOutputsPixelSizeFollowsTheZoomOfItsRenderMode) {
  VolumePhantom input;
  ASSERT_TRUE(input.Build(16, 16, 16, {PhantomChannel{PhantomChannel::Box}}));
  struct Case {
    const char* name;
    LONG mode;
    double scale, zoom;  // zoom 0: left as the scale's setter made it
    double expectedZoom;
  } cases[] = {
      {"volume textures, scale alone", 4, 0.5, 0, 2.0},
      {"volume textures, scale and zoom together", 4, 4.0, 0.25, 0.25},
      {"surface scene, scale alone", 8, 0.5, 0, 2.0},
      {"maximum projection, scale alone", 5, 0.5, 0, 1.0},
      {"maximum projection, zoom", 5, 0.5, 4.0, 4.0},
  };
  for (const Case& c : cases) {
    TestImage output;
    ASSERT_TRUE(output.Build(20, 10, 1, 1, 3, kImageType8Bit));
    CRenderSeriesData series;
    series.Base().SetRenderMode(c.mode);
    series.Base().SetRendererType(0);
    series.Base().SetProjectionDistance(c.scale);
    // The order matters: the scale's setter resets the zoom, so a zoom set before it would be
    // lost.
    if (c.zoom > 0) series.Base().SetProjectionZoom(c.zoom);
    ASSERT_EQ(series.SetKeyCount(1), S_OK);
    series.SetInputImage(input.Image());
    series.SetOutputImage(output.Image());
    // The end of a hardware run asks its progress to abort.
    progress->put_Abort(VARIANT_FALSE);
    ASSERT_EQ(Run(series), S_OK) << c.name << ": " << RecordedText();
    // The diagonal shrinks with the zoom: scale 0.5 in mode 4 means zoom 2 and about 1.39e-7 a
    // pixel, while the same scale in mode 5 leaves zoom 1 and about 2.77e-7.
    const double expected = std::sqrt(3.0) * 16 * 1e-7 / c.expectedZoom / 10;
    EXPECT_NEAR(output.Store()->GetVoxelSizeX(), expected, expected * 1e-9) << c.name;
    EXPECT_NEAR(output.Store()->GetVoxelSizeY(), expected, expected * 1e-9) << c.name;
    series.SetInputImage(nullptr);
    series.SetOutputImage(nullptr);
  }
}

// Mode 7 takes the surface object's meshes once for the whole series when no
// key changes them, and extracts them frame by frame when one does.
TEST_F(SeriesRendererTest, AnIsosurfaceSeriesTakesTheHostsSurfacesOnceWhenTheyServeEveryFrame) {
  VolumePhantom input;
  PhantomChannel ball;
  ASSERT_TRUE(input.Build(16, 16, 16, {ball}));
  struct Case {
    const char* name;
    double threshold2;
    bool loaded;
  } cases[] = {{"one threshold", 0.5, true}, {"the threshold changes", 0.6, false}};
  auto make = [] {
    auto* source = new FakeSurfaceSource;
    source->surfaces.resize(1);
    for (int i = 0; i < 4 * 6; ++i) source->surfaces[0].kinds[0].records.push_back(static_cast<FLOAT>(i % 5));
    source->surfaces[0].kinds[0].values.assign(1, 4);
    return source;
  };
  // What one load reads.
  FakeSurfaceSource* reference = make();
  {
    // Loads the same surfaces once outside the renderer to learn how many copies one load takes,
    // so the test needs no fixed number. The set is gone before the count is read.
    CSurfaceSet set;
    ASSERT_EQ(set.LoadFromSource(static_cast<ISurfaceMeshData*>(reference), input.Image()), S_OK);
  }
  const size_t oneLoad = reference->copies.size();
  // With a count of 0 the loaded case below would pass without any load.
  ASSERT_GT(oneLoad, 0u);
  static_cast<ISurfaceMeshData*>(reference)->Release();
  for (const Case& c : cases) {
    FakeSurfaceSource* source = make();
    TestImage output;
    ASSERT_TRUE(output.Build(24, 24, 3, 1, 3, kImageType8Bit));
    CRenderSeriesData series;
    series.Base().SetRenderMode(7);
    ASSERT_EQ(series.SetKeyCount(3), S_OK);
    // The second case gives the keys 0.5, 0.5 and 0.6. Flags 0x8800 include the 0x800 bit that
    // makes thresholds count, so one mesh cannot serve the series.
    for (int k = 0; k < 3; ++k) series.GetKey(k)->SetLowerThreshold(0, k == 2 ? c.threshold2 : 0.5);
    series.SetFlags(0x8800);
    series.SetInputImage(input.Image());
    series.SetOutputImage(output.Image());
    ASSERT_EQ(Run(series, static_cast<ISurfaceMeshData*>(source)), S_OK) << c.name << ": " << RecordedText();
    // Three slices are rendered, so loading per frame would give three times oneLoad. When the
    // threshold changes, the host's meshes are not read at all.
    EXPECT_EQ(source->copies.size(), c.loaded ? oneLoad : 0u) << c.name << ": read once, not per frame";
    // AddRef returning 2 shows that the test's own reference was the last one left. The two
    // Releases drop this probe and then that reference.
    EXPECT_EQ(static_cast<ISurfaceMeshData*>(source)->AddRef(), 2u) << c.name << ": the renderer let go";
    static_cast<ISurfaceMeshData*>(source)->Release();
    static_cast<ISurfaceMeshData*>(source)->Release();
    series.SetInputImage(nullptr);
    series.SetOutputImage(nullptr);
  }
}

}  // namespace
}  // namespace yrel::testing
