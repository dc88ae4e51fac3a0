// The render series the surface pane starts from the render-series window's
// "Apply": the request the recording's document gets (key frames, the
// surface's heights, its colours, the frame size and the z unit), and the
// frames the series renders from it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/TopographyRenderSeries.h"
#include "dataserver/render3d/TopoSeriesSetup.h"
#include "dataserver/topography/TopographySeries.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/views/TopographyHeightColours.h"
#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "dataserver/volume/TopoSeriesDialog.h"

namespace TopographySurfaceSeriesTests {
namespace {

// Each test starts from an opened image whose computation has run and whose display is the filled
// 3D surface. A test writes a setup straight into the series window's data, lets Apply() send the
// window's command, and compares the request the session kept with the pane it was taken from.
class TopographySurfaceSeriesTest : public TopographyViewTest {
 protected:
  // The display bar is switched to 3D and filled before the command goes out, because the command
  // makes the view act on what the bar holds. A fatal check inside a helper returns from that
  // helper alone, so OpenAndRun() is wrapped to stop the setup here as well.
  void SetUp() override {
    TopographyViewTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAndRun());
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo3d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
    bar->UpdateControls();
    Command(kCmdTopo3d);
    pane_ = view_->GetPseudo3dPane();
    ASSERT_TRUE(pane_ && pane_->m_hWnd && pane_->GetRenderer());
    CImageWindowBars* bars = view_->GetBars();
    // Both windows are asked for hidden. The series window still has to exist afterwards, since
    // its setup is edited and its command sent without its being seen.
    bars->ShowToolWindow(kToolTopoSeries, FALSE);
    bars->ShowToolWindow(kToolTopoRender, FALSE);
    // The cast gives null for a window that was not made as well as for one of another class, so
    // the next check covers both.
    series_ = dynamic_cast<CTopoSeriesDialog*>(bars->GetToolWindow(kToolTopoSeries));
    ASSERT_NE(series_, nullptr);
  }
  // The turn: n projections from one position (turn 7, tip 33, height 60).
  void SetTurn(int n, double first, double difference) {
    // This is a reference to the window's own setup, so what is written here is what the next
    // Apply() works from. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, as the check below
    // leaves this function but not the test.
    CTopoSeriesSetup& setup = series_->GetSetup();
    ASSERT_TRUE(setup.EnsureSettings());
    // The mode comes before GetModeSettings(), so that position 0 is written among the settings of
    // the turn and not those of the mode set before.
    setup.mode = CTopoSeriesSetup::kTurnAroundZ;
    setup.numberProjections = n, setup.firstAngle = first, setup.differenceAngle = difference;
    CRender3dPropertiesEx& position = setup.GetModeSettings()->ElementAt(0);
    position.rotation = 7, position.tilt = 33, position.height = 60;
  }
  // "Apply" in the series window, as its owner gets it: the request the document was given.
  std::shared_ptr<CTopographySeries> Apply() {
    // The former request is dropped first. If the command makes none, null comes back and the
    // caller's check fails, instead of an older request passing for the new one.
    session_.topographySeries.reset();
    Command(CTopoSeriesDialog::kCodeApply);
    // An EXPECT, because the fatal ASSERT forms do not compile in a function that returns a value.
    EXPECT_EQ(session_.topographySeriesFrom, document_.get()) << "the recording's document runs the series";
    return session_.topographySeries;
  }
  CTopographyPseudo3dView* pane_ = nullptr;
  CTopoSeriesDialog* series_ = nullptr;
};

// The turn is added to the position's own rotation of 7. With 5 projections from 20 by 15 the keys
// stand at 27, 42, 57, 72 and 87; with 3 from 0 by -45 they stand at 7, -38 and -83, so angles
// below zero are kept as they are and not wrapped. Tilt and height are the same in each key.
TEST_F(TopographySurfaceSeriesTest, TheTurnGivesEachProjectionItsOwnTurnOfTheOnePosition) {
  struct Case {
    int n;
    double first, difference;
  } cases[] = {{5, 20, 15}, {1, -30, 90}, {3, 0, -45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ASSERT_NO_FATAL_FAILURE(SetTurn(c.n, c.first, c.difference));
    std::shared_ptr<CTopographySeries> request = Apply();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->m_frameCount, c.n);
    // Fatal, because the loop below indexes the keys up to n - 1.
    ASSERT_EQ(request->m_keyFrames.size(), static_cast<size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
      const CRender3dPropertiesEx& frame = request->m_keyFrames[static_cast<size_t>(i)];
      EXPECT_DOUBLE_EQ(frame.rotation, 7 + c.first + i * c.difference) << i;
      EXPECT_DOUBLE_EQ(frame.tilt, 33) << i;
      EXPECT_DOUBLE_EQ(frame.height, 60) << i;
    }
  }
  // A start and an end stay the two keys the series moves between.
  CTopoSeriesSetup& setup = series_->GetSetup();
  // The setup is still the window's own object, now switched to the other mode. Here the number of
  // keys no longer follows the number of frames: 6 projections go out with 2 keys, and the
  // positions in between are left to the series.
  setup.mode = CTopoSeriesSetup::kStartAndEnd;
  setup.numberProjections = 6;
  // The second position has to exist before ElementAt(1) is written.
  ASSERT_TRUE(setup.GetModeSettings()->SetSize(2));
  setup.GetModeSettings()->ElementAt(0).rotation = 10;
  setup.GetModeSettings()->ElementAt(1).rotation = 80;
  std::shared_ptr<CTopographySeries> request = Apply();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->m_frameCount, 6);
  ASSERT_EQ(request->m_keyFrames.size(), 2u);
  EXPECT_DOUBLE_EQ(request->m_keyFrames[0].rotation, 10);
  EXPECT_DOUBLE_EQ(request->m_keyFrames[1].rotation, 80);
}

// Thresholds, fill level, volume button, profile distance and scaling are changed on the bar, the
// threshold window and the pane, and the request is then compared with the pane's own answers. No
// command announces the changes, so the request has to pick up the values current at the moment of
// Apply().
TEST_F(TopographySurfaceSeriesTest, TheRequestCarriesTheSurfaceItsColoursFrameAndUnitsAsThePaneHasThem) {
  ASSERT_NO_FATAL_FAILURE(SetTurn(4, 0, 30));
  CTopographyDialogBar* bar = view_->Bar();
  CZThresholdDialog* thresholds = view_->HeightThresholds();
  CImageDataStore* map = view_->GetHeightMap();
  const double scale = map->GetIntensityFactor(0);
  BYTE red[256], green[256], blue[256];
  // The palette is read once before the loop. The cases move the fill level, which shifts the
  // expected colours, but leave the map's own table alone.
  ASSERT_TRUE(ReadHeightColours(map, red, green, blue));
  struct Case {
    int lower, upper, fillLevel;
    bool volume;
    UINT scaling;
    int profileDistance;
    // With XYZ scaling the unit follows the threshold span: 200 - 10 = 190 of 255 steps of the
    // height range, spread over 4095 levels. In the other two cases the span plays no part, and
    // the unit is the height range divided by 100 x 4095.
    double zUnit;
    int switches[3];
  } cases[] = {
      {10, 200, 64, false, CTopographyPseudo3dView::kScalingXYZ, 3, scale * 190 / (255.0 * 4095), {1, 1, 1}},
      {50, 50, 128, true, CTopographyPseudo3dView::kScalingXY, 1, scale / 409500, {1, 0, 1}},
      {0, 1, 0, false, CTopographyPseudo3dView::kScalingNone, 5, scale / 409500, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower * 1000 + c.upper);
    thresholds->m_lower = c.lower, thresholds->m_upper = c.upper;
    bar->m_fillLevel = c.fillLevel;
    bar->m_measure.PressButton(kCmdTopoVolume, c.volume);
    bar->SetProfileDistance(c.profileDistance);
    pane_->SetScaling(c.scaling);
    std::shared_ptr<CTopographySeries> request = Apply();
    ASSERT_NE(request, nullptr);

    // The heights as the pane draws them, as the levels the series reads back.
    BYTE* samples = nullptr;
    int width = 0, height = 0;
    // The pane hands out a new array that the caller has to delete. The smart pointer below takes
    // it over, while the raw pointer stays usable until the end of the pass.
    ASSERT_TRUE(pane_->GetSurfaceData(&samples, &width, &height));
    std::unique_ptr<BYTE[]> owned(samples);
    // Dimension 0 counts the lines and dimension 1 the samples of a line, so the rows are indexed
    // [y][x] below. Both sizes are fatal checks because the loops rely on them.
    ASSERT_EQ(request->m_heightMap.GetDimension(0), height);
    ASSERT_EQ(request->m_heightMap.GetDimension(1), width);
    EXPECT_EQ(width, kSamples);
    EXPECT_EQ(height, kLines);
    const auto* rows = static_cast<const WORD* const*>(request->m_heightMap.GetAccessRoot());
    int mismatches = 0, distinct = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const WORD level = rows[y][x];
        // The pane's 8-bit sample is stored as a level 16 times as large: sample 200 becomes level
        // 3200, and 3200 >> 4 is 200 again. The remainder check catches stray low bits that the
        // shift would hide.
        if (level % 16 != 0 || (level >> 4) != samples[static_cast<size_t>(y) * width + x]) ++mismatches;
        if (samples[static_cast<size_t>(y) * width + x] != samples[0]) ++distinct;
      }
    EXPECT_EQ(mismatches, 0);
    // A span of 0 or 1 may flatten the surface to a single value, so variety is asked for only
    // where the thresholds leave room, which is the first case.
    if (c.upper - c.lower > 1) EXPECT_GT(distinct, 0) << "the cap rises above its rim";

    // The colours: the map's table turned (or cut to blue) at the fill level, as red, green, blue triples.
    const int p = std::clamp(static_cast<int>(c.fillLevel / 256.0 * 255), 0, 255);
    // The fill level becomes an index p by truncation: 64 gives 63, 128 gives 127 and 0 gives 0.
    // The size is 256 entries of three bytes.
    ASSERT_EQ(request->m_palette.size(), 768u);
    for (int i = 0; i < 256; ++i) {
      // Without volume the table is turned: with p = 63, entry 63 takes colour 0 and entry 0 takes
      // colour 193. Adding 256 keeps the left side of the remainder from going negative. With
      // volume and p = 127, entries 0 to 126 come out negative and become pure blue, and entry 127
      // takes colour 0.
      const int from = c.volume ? i - p : (i - p + 256) % 256;
      const BYTE r = from < 0 ? 0 : red[from], g = from < 0 ? 0 : green[from], b = from < 0 ? 255 : blue[from];
      EXPECT_EQ(request->m_palette[3 * i], r) << i;
      EXPECT_EQ(request->m_palette[3 * i + 1], g) << i;
      EXPECT_EQ(request->m_palette[3 * i + 2], b) << i;
    }

    RECT area{};
    pane_->GetImageArea(&area);
    EXPECT_EQ(request->m_frameWidth, area.right - area.left);
    EXPECT_EQ(request->m_frameHeight, area.bottom - area.top);
    // Two empty areas would also agree in the comparisons above; this rules that out.
    EXPECT_GT(request->m_frameWidth, 100);
    EXPECT_EQ(request->m_grid, c.profileDistance);
    EXPECT_EQ(request->m_displayStyle, 1303);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(request->m_switches[i], c.switches[i]) << i;
    double dx = 0, dy = 0, dz = 0;
    map->GetVoxelSize(dx, dy, dz);
    EXPECT_DOUBLE_EQ(request->m_voxelX, dx);
    EXPECT_DOUBLE_EQ(request->m_voxelY, dy);
    EXPECT_DOUBLE_EQ(request->m_voxelZ, c.zUnit);
    EXPECT_EQ(request->m_background, pane_->GetBackgroundColour());
    const CRender3dPropertiesEx& current = pane_->GetRenderProperties();
    EXPECT_DOUBLE_EQ(request->m_base.lightAzimuth, current.lightAzimuth);
    EXPECT_DOUBLE_EQ(request->m_base.materialShininess, current.materialShininess);
    EXPECT_DOUBLE_EQ(request->m_base.projectionAngle, current.projectionAngle);
  }
  bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
  pane_->SetScaling(CTopographyPseudo3dView::kScalingXYZ);
}

// This follows the request through to pixels: Apply() gives the request, the geometry is derived
// from it, a store is allocated to that geometry, and the series renders into the store. The
// frames are then read back line by line.
TEST_F(TopographySurfaceSeriesTest, TheRequestRendersOneFramePerProjectionOfTheSurfaceTurning) {
  // The pane as it opens, and panes too small for the axes' labels.
  struct Size {
    int width, height;  // of the pane's image area; 0: as it opens
  } sizes[] = {{0, 0}, {90, 70}, {64, 64}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    if (size.width) {
      // The window grown or shrunk by what its image area lacks or has over,
      // again while its scroll bars come or go with the size.
      RECT area{};
      // The size given to MoveWindow includes borders and bars, so the difference between wanted
      // and present area is added to the window's size: a window 130 wide with an area of 110
      // becomes 110 wide to get 90. The area is measured at the top of each pass, so the fit has
      // to be reached by the fourth measurement.
      for (int tries = 0; tries < 4; ++tries) {
        pane_->GetImageArea(&area);
        if (area.right - area.left == size.width && area.bottom - area.top == size.height) break;
        // MoveWindow takes a child's position in its parent's coordinates, while GetWindowRect
        // answers in screen coordinates, hence the mapping of both corners.
        RECT window{};
        ::GetWindowRect(pane_->m_hWnd, &window);
        ::MapWindowPoints(nullptr, ::GetParent(pane_->m_hWnd), reinterpret_cast<POINT*>(&window), 2);
        ::MoveWindow(pane_->m_hWnd, window.left, window.top,
                     window.right - window.left + size.width - (area.right - area.left),
                     window.bottom - window.top + size.height - (area.bottom - area.top), TRUE);
      }
      ASSERT_EQ(area.right - area.left, size.width);
      ASSERT_EQ(area.bottom - area.top, size.height);
    }
    ASSERT_NO_FATAL_FAILURE(SetTurn(3, 0, 60));
    std::shared_ptr<CTopographySeries> request = Apply();
    ASSERT_NE(request, nullptr);
    if (size.width) {
      EXPECT_EQ(request->m_frameWidth, size.width);
      EXPECT_EQ(request->m_frameHeight, size.height);
    }
    CImageGeometry geometry;
    ASSERT_EQ(SetupRenderSeriesGeometry(&geometry, request.get()), 1);
    EXPECT_EQ(geometry.m_nPlanes, 3u);
    EXPECT_EQ(static_cast<int>(geometry.m_nSamples), request->m_frameWidth);
    EXPECT_EQ(static_cast<int>(geometry.m_nLines), request->m_frameHeight);
    // The store is let go through Release() at the end of the pass, not with delete.
    CImageDataStore* result = new CImageDataStore;
    ASSERT_EQ(result->AllocateLike(geometry), 1);
    ASSERT_EQ(RenderTopographySeries(result, request.get(), nullptr), 1) << "every frame renders";
    std::vector<std::vector<COLORREF>> frames(3);
    const COLORREF background = request->m_background;
    const int width = static_cast<int>(geometry.m_nSamples), height = static_cast<int>(geometry.m_nLines);
    for (int z = 0; z < 3; ++z) {
      std::vector<BYTE> r(width), g(width), b(width);
      int drawn = 0, outside = 0;
      for (int y = 0; y < height; ++y) {
        ASSERT_TRUE(result->ReadLine(0, 0, z, y, width, kImageType8Bit, r.data()));
        ASSERT_TRUE(result->ReadLine(1, 0, z, y, width, kImageType8Bit, g.data()));
        ASSERT_TRUE(result->ReadLine(2, 0, z, y, width, kImageType8Bit, b.data()));
        for (int x = 0; x < width; ++x) {
          // Background pixels are stored too, before the test that skips them. The three lists
          // thus have the same length and order, and comparing two of them compares whole
          // pictures.
          frames[static_cast<size_t>(z)].push_back(RGB(r[x], g[x], b[x]));
          if (RGB(r[x], g[x], b[x]) == background) continue;
          ++drawn;
          // Counts drawn pixels in a border 5 wide; the comparison adds 1 or 0.
          outside += x < 5 || x >= width - 5 || y < 5 || y >= height - 5;
        }
      }
      // A small pane must fill more than a twentieth of the area inside that border: 80 x 60 / 20
      // = 240 pixels at 90 x 70, and 145 at 64 x 64. A pane as it opens needs more pixels than one
      // line holds.
      EXPECT_GT(drawn, size.width ? (width - 10) * (height - 10) / 20 : width) << "frame " << z << " shows the surface";
      if (size.width) EXPECT_EQ(outside, 0) << "frame " << z << ": the surface alone, as the small pane shows it";
    }
    // The rotations are 7, 67 and 127, so neighbouring frames have to differ. Equal frames would
    // mean the keys were not used.
    EXPECT_NE(frames[0], frames[1]) << "each frame is turned on";
    EXPECT_NE(frames[1], frames[2]);
    result->Release();
  }
}

}  // namespace
}  // namespace TopographySurfaceSeriesTests
