/*
 * Checks the rendering of a topography series, where key frames are interpolated into one set of
 * view settings per frame and each frame's picture is stored as a plane of a three-channel 8-bit
 * image. The order is fixed: the series is filled in, SetupRenderSeriesGeometry derives the image
 * geometry from it, the result is allocated to match, and RenderTopographySeries draws into that.
 * Expected pictures come from the renderer classes driven directly with the same settings, or from
 * a fake surface renderer for the lit style. The result code is 1 when done, -1 when stopped and
 * -2 when a frame fails.
 */
#include "dataserver/display/TopographyRenderSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/OpenGlLibrary.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/SurfaceRenderer.h"
#include "dataserver/topography/TopographySeries.h"
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"

namespace {

// Only the three view values are set; everything else keeps the defaults of the record.
CRender3dPropertiesEx Key(double tilt, double rotation, double height) {
  CRender3dPropertiesEx key;
  key.tilt = tilt, key.rotation = rotation, key.height = height;
  return key;
}

// A series of `frames` frames of 8 x 6 pixels over a 5 x 4 height map.
void MakeSeries(CTopographySeries& series, int frames, std::vector<CRender3dPropertiesEx> keys) {
  series.m_frameWidth = 8, series.m_frameHeight = 6, series.m_frameCount = frames;
  // Four rows of five 16-bit samples, reached through an array of row pointers, so they are
  // indexed as [y][x].
  ASSERT_TRUE(series.m_heightMap.Create(sizeof(WORD), 2, 4, 5));
  // A recognisable first sample: 321 >> 4 = 20 is what the lit surface must receive as its first
  // 8-bit height. Peak overwrites it.
  static_cast<WORD**>(series.m_heightMap.GetAccessRoot())[0][0] = 321;
  series.m_voxelX = 2e-7, series.m_voxelY = 3e-7, series.m_voxelZ = 5e-8;
  series.m_keyFrames = std::move(keys);
}

struct Released {
  void operator()(CImageDataStore* s) const { s->Release(); }
};

// The image takes its size from the series at this moment. Changes to the frame size must come
// before this call if the image is to follow them.
std::unique_ptr<CImageDataStore, Released> MakeResult(CTopographySeries& series) {
  CImageGeometry geometry;
  EXPECT_EQ(SetupRenderSeriesGeometry(&geometry, &series), 1);
  std::unique_ptr<CImageDataStore, Released> store(new CImageDataStore);
  EXPECT_EQ(store->AllocateLike(geometry), 1);
  return store;
}

std::vector<int> Line(CImageDataStore* store, int channel, int plane, int y) {
  std::vector<BYTE> bytes(store->GetGeometry().m_nSamples);
  EXPECT_TRUE(store->ReadLine(channel, 0, plane, y, static_cast<int>(bytes.size()), kImageType8Bit, bytes.data()));
  return std::vector<int>(bytes.begin(), bytes.end());
}

class StopAfter : public CProgressThread {
 public:
  explicit StopAfter(int frames) : frames_(frames) {}
  // Says yes from the question numbered frames_ onwards, so StopAfter(1) stops at the first one
  // and 1000 never stops the short series used here.
  BOOL WaitForStopRequest(DWORD) override { return ++asked_ >= frames_; }

 private:
  int frames_, asked_ = 0;
};

}  // namespace

// Position 0 is the first key and 1 the last, with the keys evenly spaced between: of three keys
// the second sits at 0.5 and is met exactly, even at a turning point such as 5, 40, 5. A single
// key holds everywhere, and an empty list is refused with 0.
TEST(TopographySeries, KeyValuesFollowASmoothCurveThroughTheKeys) {
  struct Case {
    std::vector<double> keys;
    double position, expected;
  } cases[] = {{{7}, 0.8, 7},           {{0, 10, 20}, 0.5, 10}, {{0, 10, 20}, 1.0, 20},
               {{0, 10, 20}, 0.0, 0},  {{4, 8}, 0.5, 6},       {{5, 40, 5}, 0.5, 40}};
  for (const Case& c : cases) {
    double v = -1;
    ASSERT_EQ(InterpolateKeyValue(&v, c.keys, c.position), 1);
    EXPECT_NEAR(v, c.expected, 1e-9) << c.keys.size() << " keys at " << c.position;
  }
  double v = 0;
  EXPECT_EQ(InterpolateKeyValue(&v, {}, 0.5), 0);
  // Between the keys the curve rises steadily.
  double previous = -1;
  for (double x = 0; x <= 1.0; x += 0.05) {
    ASSERT_EQ(InterpolateKeyValue(&v, {0, 10, 20}, x), 1);
    EXPECT_GT(v, previous) << x;
    previous = v;
  }
}

// Frame i of n lies at position i / (n - 1), so frame 5 of 11 is at 0.5. The rotation of -170
// after 170 is taken as 190, which makes the middle 180; plain averaging would turn the view the
// long way round through 0. Clamping works on the result: tilt 5 becomes 10 and height 200 becomes
// 100.
TEST(TopographySeries, FramesInterpolateWithUnwrappedRotationsClampsAndColourComponents) {
  struct Case {
    const char* name;
    int frames, index;
    std::vector<CRender3dPropertiesEx> keys;
    double tilt, rotation, height;
  } cases[] = {
      {"frame 0 of 11 is the first key", 11, 0, {Key(20, 10, 20), Key(40, 30, 60)}, 20, 10, 20},
      {"frame 10 of 11 is the last key", 11, 10, {Key(20, 10, 20), Key(40, 30, 60)}, 40, 30, 60},
      {"frame 5 of 11 is the middle", 11, 5, {Key(20, 10, 20), Key(40, 30, 60)}, 30, 20, 40},
      {"rotations 170 and -170 pass through 180", 11, 5, {Key(20, 170, 20), Key(20, -170, 20)}, 20, 180, 20},
      {"a single frame clamps the first key", 1, 0, {Key(5, 10, 200), Key(40, 30, 60)}, 10, 10, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTopographySeries series;
    MakeSeries(series, c.frames, c.keys);
    CRender3dPropertiesEx frame;
    ASSERT_EQ(InterpolateSeriesFrame(&frame, &series, c.index), 1);
    EXPECT_NEAR(frame.tilt, c.tilt, 1e-9);
    EXPECT_NEAR(frame.rotation, c.rotation, 1e-9);
    EXPECT_NEAR(frame.height, c.height, 1e-9);
  }

  // Angle, light and material: clamps and colours component by component.
  CTopographySeries series;
  // Most values are the same in both keys, so that what frame 5 shows is the clamp alone. The
  // colours and the light elongation differ, to show rounding and the passage through 180.
  CRender3dPropertiesEx first = Key(20, 0, 20), last = Key(20, 0, 20);
  first.projectionDistance = 20, last.projectionDistance = 20;
  first.projectionAngle = 0.001, last.projectionAngle = 0.001;
  first.lightAmbientColor = RGB(254, 3, 0), last.lightAmbientColor = RGB(255, 4, 0);
  first.lightAmbientIntensity = 2, last.lightAmbientIntensity = 2;
  first.lightElongation = 170, last.lightElongation = -170;
  first.materialShininess = -1, last.materialShininess = -1;
  first.backgroundColor = RGB(0, 0, 10), last.backgroundColor = RGB(0, 0, 20);
  MakeSeries(series, 11, {first, last});
  // Differs from the keys on purpose: the 10 expected below is the keys' distance of 20 after
  // clamping, not the distance of the base settings.
  series.m_base.projectionDistance = 0.5;
  // Each switch releases one group of settings for interpolation. A group whose switch is off is
  // taken from m_base, as the tilt of 77 shows at the end.
  series.m_interpolateAngle = series.m_interpolateLight = series.m_interpolateMaterial = TRUE;
  CRender3dPropertiesEx frame;
  ASSERT_EQ(InterpolateSeriesFrame(&frame, &series, 5), 1);
  EXPECT_EQ(frame.projectionDistance, 10);
  EXPECT_EQ(frame.projectionAngle, 0.017453);
  EXPECT_EQ(frame.lightAmbientIntensity, 1);
  EXPECT_EQ(frame.lightAmbientColor, RGB(255, 3, 0)) << "254.5 rounds up to 255, 3.5 is cut to 3";
  EXPECT_NEAR(frame.lightElongation, 180, 1e-9);
  EXPECT_EQ(frame.materialShininess, 0);
  EXPECT_EQ(frame.backgroundColor, RGB(0, 0, 15));
  ASSERT_EQ(InterpolateSeriesFrame(&frame, &series, 9), 1);
  EXPECT_EQ(GetGValue(frame.lightAmbientColor), 3) << "3.9 is cut to 3";
  series.m_interpolateView = FALSE;
  series.m_base.tilt = 77;
  ASSERT_EQ(InterpolateSeriesFrame(&frame, &series, 9), 1);
  EXPECT_EQ(frame.tilt, 77) << "without the view switch the base settings stay";
}

namespace {

// The pixels of plane `plane` of the result as colours.
std::vector<COLORREF> Picture(CImageDataStore* store, int plane) {
  const CImageGeometry g = store->GetGeometry();
  std::vector<COLORREF> pixels;
  for (int y = 0; y < static_cast<int>(g.m_nLines); ++y) {
    const std::vector<int> r = Line(store, 0, plane, y), gr = Line(store, 1, plane, y), b = Line(store, 2, plane, y);
    for (size_t x = 0; x < r.size(); ++x) pixels.push_back(RGB(r[x], gr[x], b[x]));
  }
  return pixels;
}

int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

// A frame size the axes and labels fit into.
void Enlarge(CTopographySeries& series) { series.m_frameWidth = 400, series.m_frameHeight = 300; }

// A peak in the middle of the 5 x 4 height map.
void Peak(CTopographySeries& series) {
  auto** rows = static_cast<WORD**>(series.m_heightMap.GetAccessRoot());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) rows[y][x] = static_cast<WORD>(4095 - 900 * (std::abs(x - 2) + std::abs(y - 2)));
}

}  // namespace

TEST(TopographySeries, EachFrameFillsItsPlaneRedGreenBlueWithTheRenderersPicture) {
  // The pen and surface colours depend on the background: a light one gives black axes, the dark
  // one light grey axes and a dark grey surface. The filled and palette styles take their colours
  // from the palette instead.
  struct Case {
    const char* name;
    COLORREF background;
    int style;
    COLORREF pen, surface;  // the axes' colour, and one the surface is drawn with
  } cases[] = {{"light background, filled", RGB(200, 200, 200), 1303, RGB(0, 0, 0), RGB(1, 2, 3)},
               {"dark background, profile", RGB(20, 40, 128), 1305, 0xCFCFCF, 0x3F3F3F},
               {"grid", RGB(255, 255, 255), 1304, RGB(0, 0, 0), 0xCFCFCF},
               {"palette profiles", RGB(255, 255, 255), 1306, RGB(0, 0, 0), RGB(1, 2, 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTopographySeries series;
    MakeSeries(series, 3, {Key(20, 10, 20), Key(60, 50, 60)});
    Enlarge(series);
    Peak(series);
    series.m_background = c.background;
    series.m_displayStyle = c.style;
    // Every palette entry red 1, green 2, blue 3.
    series.m_palette.clear();
    // With every entry alike, any pixel coloured through the palette is RGB(1, 2, 3), whatever its
    // height.
    for (int i = 0; i < 256; ++i) series.m_palette.insert(series.m_palette.end(), {1, 2, 3});
    series.m_grid = 1;
    auto result = MakeResult(series);
    StopAfter progress(1000);
    progress.SetScale(0.5, TRUE);
    ASSERT_EQ(RenderTopographySeries(result.get(), &series, &progress), 1);
    EXPECT_EQ(progress.m_currentItem, 2);
    // A frame counts as its samples in all three channels: 400 * 300 * 3 = 360000, times three
    // frames and the scale of 0.5 gives 540000.
    EXPECT_DOUBLE_EQ(progress.GetProgress(), 0.5 * 3 * (400 * 300 * 3));
    std::vector<COLORREF> frames[3];
    for (int i = 0; i < 3; ++i) {
      frames[i] = Picture(result.get(), i);
      // The first pixel lies outside the drawing. In the dark case its three components differ, so
      // exchanged channels would be noticed.
      EXPECT_EQ(frames[i][0], c.background) << "plane " << i << ": the background, red, green and blue in order";
      EXPECT_GT(Count(frames[i], c.pen), 20) << "plane " << i << ": the axes and labels";
      EXPECT_GT(Count(frames[i], c.surface), 20) << "plane " << i << ": the surface";
    }
    // The keys differ in tilt, rotation and height, so two equal planes would mean that a frame
    // was drawn with another frame's settings.
    EXPECT_NE(frames[0], frames[1]) << "the view moves from frame to frame";
    EXPECT_NE(frames[1], frames[2]);
  }
}

// A one-frame series uses its first key unchanged as long as the values are within their limits,
// so the renderer can be given 35, 25 and 60 directly.
TEST(TopographySeries, TheImageRowsAreTheBitmapsRowsFromTheTop) {
  CTopographySeries series;
  MakeSeries(series, 1, {Key(35, 25, 60)});
  Enlarge(series);
  Peak(series);
  series.m_background = RGB(1, 2, 3);
  series.m_displayStyle = 1304;
  // With all switches off there are no axes to draw, and the reference renderer below needs no
  // titles, ranges or units.
  for (int& on : series.m_switches) on = 0;
  auto result = MakeResult(series);
  ASSERT_EQ(RenderTopographySeries(result.get(), &series, nullptr), 1);
  // The same surface drawn top-down by the renderer itself.
  CPseudo3dRenderer renderer;
  renderer.SetTipAngle(TRUE, 35);
  renderer.SetTurnAngle(TRUE, 25);
  renderer.SetHeightPercent(60);
  renderer.m_gridStepX = renderer.m_gridStepY = series.m_grid;
  renderer.m_showXYAxes = renderer.m_showZAxis = renderer.m_showFrame = FALSE;
  renderer.SetModeGrid();
  renderer.SetBackgroundColor(RGB(1, 2, 3));
  renderer.SetSurfaceColors(0x7F7F7F, 0x3F3F3F);  // a dark background
  std::vector<BYTE> plane;
  auto** rows = static_cast<WORD**>(series.m_heightMap.GetAccessRoot());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) plane.push_back(static_cast<BYTE>(rows[y][x] >> 4));
  DibCanvas canvas(400, 300, 24);
  RECT target{0, 0, 400, 300};
  ASSERT_TRUE(renderer.Render(canvas.Dc(), &target, RECT{0, 0, 5, 4}, plane.data(), 5, 4, 5, -1, -1, -1, FALSE));
  const std::vector<COLORREF> picture = Picture(result.get(), 0);
  int differing = 0;
  // Compared pixel by pixel without any tolerance, so a picture stored upside down or shifted by a
  // row cannot pass.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) differing += picture[static_cast<size_t>(y) * 400 + x] != canvas.At(x, y);
  EXPECT_EQ(differing, 0) << "line y of the result is row y of the picture";
  EXPECT_GT(Count(picture, 0x3F3F3F), 100) << "the cells are drawn";
}

// A stop is asked for after a frame has been stored, so plane 0 is filled and -1 comes back. In
// the other case the first frame cannot be drawn, nothing is stored and the result is -2. Planes
// never reached keep the zeros of the allocation.
TEST(TopographySeries, AStopEndsTheSeriesAndAFailedFrameFailsItKeepingTheFramesDone) {
  struct Case {
    const char* name;
    int width, stopAfter, result, framesDrawn;
  } cases[] = {{"stop after the first frame", 400, 1, -1, 1},
               {"a frame narrowed after the set-up below the surface's room", 8, 1000, -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTopographySeries series;
    MakeSeries(series, 3, {Key(20, 10, 20), Key(60, 50, 60)});
    Enlarge(series);
    series.m_background = RGB(9, 9, 9);
    auto result = MakeResult(series);
    // Changed after the image was allocated. A width of 8 would be refused by the set-up, so this
    // is how the failure is brought about inside the rendering itself.
    series.m_frameWidth = c.width;
    StopAfter progress(c.stopAfter);
    EXPECT_EQ(RenderTopographySeries(result.get(), &series, &progress), c.result);
    EXPECT_EQ(Picture(result.get(), 0)[0], c.framesDrawn ? RGB(9, 9, 9) : RGB(0, 0, 0));
    EXPECT_EQ(Picture(result.get(), 1)[0], RGB(0, 0, 0)) << "the second frame is not stored";
  }
}

// The sizes go down to 11 x 11, the smallest the set-up accepts for these styles. Where the labels
// have no room the series must leave out the axes and still succeed, and the surface must then lie
// exactly where a renderer without axes puts it.
TEST(TopographySeries, AFrameTooSmallForTheAxesShowsTheSurfaceAloneAsTheRendererDrawsIt) {
  struct Case {
    int width, height;
    bool axes;  // whether the axes' labels and titles have room
  } cases[] = {{400, 300, true}, {90, 70, false}, {64, 64, false}, {33, 17, false}, {11, 11, false}};
  for (const int style : {1303, 1304}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(c.width) + " x " + std::to_string(c.height));
      CTopographySeries series;
      // Two views with different angles, so that both the first and the last frame are compared
      // with a picture of their own.
      MakeSeries(series, 2, {Key(35, 25, 60), Key(50, 95, 70)});
      Peak(series);
      series.m_frameWidth = c.width, series.m_frameHeight = c.height;
      series.m_background = RGB(250, 240, 230);
      series.m_displayStyle = style;
      auto result = MakeResult(series);
      ASSERT_EQ(RenderTopographySeries(result.get(), &series, nullptr), 1) << "every frame renders";
      std::vector<BYTE> plane;
      auto** rows = static_cast<WORD**>(series.m_heightMap.GetAccessRoot());
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) plane.push_back(static_cast<BYTE>(rows[y][x] >> 4));
      for (int frame = 0; frame < 2; ++frame) {
        // The renderer itself, set as the series sets it, the axes shown only where they fit.
        CRender3dPropertiesEx settings;
        ASSERT_EQ(InterpolateSeriesFrame(&settings, &series, frame), 1);
        CPseudo3dRenderer renderer;
        // The axes have to be attached first, because the titles, ranges and resolutions below are
        // set through the renderer's getters.
        renderer.SetZAxis(new CLengthAxis), renderer.SetYAxis(new CLengthAxis), renderer.SetXAxis(new CLengthAxis);
        renderer.GetXAxis()->SetTitle(4096), renderer.GetYAxis()->SetTitle(4097), renderer.GetZAxis()->SetTitle(4098);
        renderer.GetXAxis()->SetRange(0, 4 * series.m_voxelX), renderer.GetYAxis()->SetRange(0, 4 * series.m_voxelY);
        renderer.GetXAxis()->m_resolution = 0.01 * series.m_voxelX;
        renderer.GetYAxis()->m_resolution = 0.01 * series.m_voxelY;
        renderer.GetZAxis()->m_resolution = series.m_voxelZ;
        renderer.SetXUnitFactor(series.m_voxelX), renderer.SetYUnitFactor(series.m_voxelY);
        // One 8-bit height step covers 16 of the 12-bit levels, so the unit is 16 * 5e-8 = 8e-7.
        // Using the voxel size alone would make the z axis 16 times too short.
        renderer.SetZUnitFactor(16 * series.m_voxelZ);
        renderer.SetTurnAngle(TRUE, settings.rotation), renderer.SetTipAngle(TRUE, settings.tilt);
        renderer.SetHeightPercent(settings.height);
        renderer.m_gridStepX = renderer.m_gridStepY = series.m_grid;
        // All three are switched together: the axes are shown complete or not at all.
        renderer.m_showXYAxes = renderer.m_showZAxis = renderer.m_showFrame = c.axes;
        renderer.SetSurfaceMode(CPseudo3dRenderer::ModeOfCommand(static_cast<UINT>(style)));
        renderer.SetBackgroundColor(series.m_background);
        renderer.SetPenColor(RGB(0, 0, 0)), renderer.SetSurfaceColors(0, 0xCFCFCF);
        DibCanvas canvas(c.width, c.height, 24);
        // The canvas gets the series' background first, so that pixels the renderer does not touch
        // also agree with the stored frame.
        canvas.Fill(series.m_background);
        RECT target{0, 0, c.width, c.height};
        ASSERT_TRUE(renderer.Render(canvas.Dc(), &target, RECT{0, 0, 5, 4}, plane.data(), 5, 4, 5, -1, -1, -1, FALSE));
        const std::vector<COLORREF> picture = Picture(result.get(), frame);
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
          for (int x = 0; x < c.width; ++x)
            differing += picture[static_cast<size_t>(y) * c.width + x] != canvas.At(x, y);
        EXPECT_EQ(differing, 0) << "frame " << frame << " is the renderer's picture";
        if (c.axes) EXPECT_GT(Count(picture, RGB(0, 0, 0)), 100) << "frame " << frame << ": the axes and labels";
      }
    }
  }
}

// The result is -2 on either path, so the calls tell them apart: with OpenGL the fake draws frame
// 0 and fails at frame 1, and without it the series fails before the fake is called at all.
TEST(TopographySeries, TheLitSurfaceNeedsTheGraphicsLibrary) {
  FakeSurfaceRenderer surface;
  CTopographySeries series;
  CRender3dPropertiesEx key = Key(30, 0, 30);
  key.lightDiffuseIntensity = 0.7;
  MakeSeries(series, 2, {key});
  series.m_base.lightDiffuseIntensity = 0.7;
  series.m_displayStyle = 1307;
  auto result = MakeResult(series);
  // Loaded and unloaded again only to find out whether this machine has the library, which decides
  // the branch checked below.
  COpenGlLibrary probe;
  const bool available = probe.Load() != FALSE;
  probe.Unload();
  // Calls are counted from 0, so the second one fails.
  surface.failAtCall = 1;
  const int outcome = RenderTopographySeries(result.get(), &series, nullptr);
  if (available) {
    EXPECT_EQ(outcome, -2) << "the second frame fails";
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_TRUE(surface.calls[0].lit);
    EXPECT_EQ(surface.calls[0].mode, 4);
    EXPECT_DOUBLE_EQ(surface.calls[0].lighting.lightDiffuseIntensity, 0.7) << "the frame's settings light it";
    EXPECT_EQ(surface.calls[0].width, 5);
    EXPECT_EQ(surface.calls[0].height, 4);
    EXPECT_EQ(surface.calls[0].firstSample, 321 >> 4) << "the 12-bit levels as 8-bit heights";
    EXPECT_DOUBLE_EQ(surface.calls[0].unitFactor[2], 16 * 5e-8);
    EXPECT_DOUBLE_EQ(surface.calls[0].unitFactor[0], 2e-7);
    // Frame 0 was stored before frame 1 failed and is kept. Its first pixel must carry the pattern
    // the fake draws for tilt 30, rotation 0 and height 30.
    EXPECT_EQ(Line(result.get(), 0, 0, 0)[0], GetRValue(FakeSurfaceRenderer::PatternOf(30, 0, 30)));
  } else {
    EXPECT_EQ(outcome, -2) << "without the library the frame fails";
    EXPECT_TRUE(surface.calls.empty());
  }
}

// With no surface renderer installed (the program as it ships), the lit
// frames are drawn by an OpenGL surface of their own, lit by each frame's
// settings: the frame in the brighter light shows the brighter surface.
TEST(TopographySeries, LitFramesAreDrawnThroughOpenGlAndLitByTheirFramesSettings) {
  // A renderer still installed by another test would be used in place of OpenGL, so the test
  // insists on having none.
  ASSERT_EQ(GetSurfaceRenderer(), nullptr);
  CTopographySeries series;
  CRender3dPropertiesEx dim = Key(40, 30, 60), bright = Key(40, 30, 60);
  for (CRender3dPropertiesEx* key : {&dim, &bright}) {
    key->backgroundColor = RGB(0, 0, 0);
    key->lightAmbientIntensity = 0.1;
    key->materialDiffuseColor = RGB(255, 255, 255);
    key->materialDiffuseIntensity = 1;
    // Without highlights and with equal ambient light, the diffuse intensity is the only thing
    // that differs between the two frames.
    key->lightSpecularIntensity = key->materialSpecularIntensity = 0;
    key->lightElongation = 1.2;  // from above
  }
  dim.lightDiffuseIntensity = 0.2;
  bright.lightDiffuseIntensity = 1.0;
  MakeSeries(series, 2, {dim, bright});
  series.m_frameWidth = 160, series.m_frameHeight = 120;
  Peak(series);
  series.m_displayStyle = 1307;
  series.m_switches[0] = series.m_switches[1] = series.m_switches[2] = 0;  // the surface alone
  // Needed for the keys' light to reach the frames. With the switch off, both would be lit by
  // m_base, which is the dim key, and their brightness would not differ. Two frames over two keys
  // fall exactly on the keys.
  series.m_interpolateLight = TRUE;
  series.m_base = dim;
  auto result = MakeResult(series);
  ASSERT_EQ(RenderTopographySeries(result.get(), &series, nullptr), 1) << "every frame drawn";
  double mean[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<COLORREF> frame = Picture(result.get(), i);
    int surface = 0;
    long long sum = 0;
    std::vector<COLORREF> shades;
    for (COLORREF c : frame) {
      const int level = GetRValue(c) + GetGValue(c) + GetBValue(c);
      // Allows up to 24 over the three components together, so slightly tinted background pixels
      // are not counted as surface.
      if (level <= 3 * 8) continue;  // the black background
      ++surface, sum += level;
      if (std::find(shades.begin(), shades.end(), c) == shades.end()) shades.push_back(c);
    }
    EXPECT_GT(surface, static_cast<int>(frame.size()) / 20) << "the surface fills part of the frame";
    // A flat fill would give a single shade; more than eight show that the faces are lit according
    // to their direction.
    EXPECT_GT(shades.size(), 8u) << "its faces are shaded by the light";
    // Avoids dividing by zero when nothing was drawn; the count check above has then already
    // failed.
    mean[i] = surface ? static_cast<double>(sum) / surface : 0;
  }
  // The means are sums of three components, so 30 is a difference of about 10 per colour.
  EXPECT_GT(mean[1], mean[0] + 30) << "the second frame's light is five times as strong";
}

class RenderSeriesSetup : public ReportingTest {};

// A null series and a null geometry are both refused with 0, each with a message. Otherwise the
// frame size becomes samples and lines, the frames become planes, and the three channels hold red,
// green and blue.
TEST_F(RenderSeriesSetup, AMissingRecordIsReportedAndTheGeometryFollowsTheSeries) {
  CImageGeometry geometry;
  EXPECT_EQ(SetupRenderSeriesGeometry(&geometry, nullptr), 0);
  CTopographySeries series;
  EXPECT_EQ(SetupRenderSeriesGeometry(nullptr, &series), 0);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].text.find("Invalid parameters for render series operation."), std::string::npos);
  series.m_frameWidth = 64, series.m_frameHeight = 48, series.m_frameCount = 7;
  ASSERT_EQ(SetupRenderSeriesGeometry(&geometry, &series), 1);
  EXPECT_EQ(geometry.m_nSamples, 64u);
  EXPECT_EQ(geometry.m_nLines, 48u);
  EXPECT_EQ(geometry.m_nPlanes, 7u);
  EXPECT_EQ(geometry.m_nTimePoints, 1u);
  EXPECT_EQ(geometry.m_nChannels, 3u);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(geometry.GetChannelDataType(c), kImageType8Bit);
}

// The limit holds for width and height separately: 10 x 300 and 400 x 10 are both refused, while
// 11 x 11 just passes. Style 1307 is exempt, so even 8 x 6 is accepted there.
TEST_F(RenderSeriesSetup, FramesTheSurfaceHasNoRoomInAreRefusedNamingTheSmallest) {
  struct Case {
    int width, height, style;
    bool refused;
  } cases[] = {
      {10, 300, 1303, true}, {400, 10, 1305, true}, {0, 0, 1304, true}, {11, 11, 1306, false},
      {8, 6, 1307, false},  // the lit surface is drawn by its own renderer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    CTopographySeries series;
    series.m_frameWidth = c.width, series.m_frameHeight = c.height, series.m_frameCount = 2;
    series.m_displayStyle = c.style;
    CImageGeometry geometry;
    EXPECT_EQ(SetupRenderSeriesGeometry(&geometry, &series), c.refused ? 0 : 1);
    // Taken in every round, so that a message belongs to the case that caused it and an accepted
    // size is seen to cause none.
    const auto calls = yrel::platform::TakeUiCalls();
    if (!c.refused) {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(static_cast<int>(geometry.m_nSamples), c.width);
      EXPECT_EQ(static_cast<int>(geometry.m_nLines), c.height);
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "The frames of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                 " pixels are too small for a topography series: the smallest are 11 x 11 pixels.");
  }
}
