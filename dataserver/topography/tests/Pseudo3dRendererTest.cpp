// The pseudo-3D renderer's settings, palettes, value exports, stored form,
// measuring, layout and failures.
#include "dataserver/topography/Pseudo3dRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"
#include "dataserver/topography/tests/StoredForm.h"
#include "dataserver/topography/tests/TestTexts.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/UiService.h"

namespace {

// A plane whose sample at (x, y) is 10 y + x, with a stride wider than it.
struct ValuePlane {
  // Two unused bytes end every row. A reader that stepped by the width of 6 would take sample (0,
  // 1) from the padding and see 0 instead of 10.
  static constexpr int kWidth = 6, kHeight = 4, kStride = 8;
  BYTE samples[kStride * kHeight] = {};
  ValuePlane() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) samples[y * kStride + x] = static_cast<BYTE>(10 * y + x);
  }
};

// A peak of height 250 in the middle of a 40 x 30 plane.
std::vector<BYTE> Peak(int width = 40, int height = 30) {
  std::vector<BYTE> plane(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A quarter of the width and of the height serves as the unit of distance. At (10, 15) dx is
      // -1 and dy 0, so the sample is 250 / e, cut to 91; at the corner (0, 0) both are -2 and the
      // result is cut to 0.
      const double dx = (x - width / 2.0) / (width / 4.0), dy = (y - height / 2.0) / (height / 4.0);
      plane[static_cast<size_t>(y) * width + x] = static_cast<BYTE>(250 * std::exp(-(dx * dx + dy * dy)));
    }
  return plane;
}

// A renderer with its three axes, as the views make it.
void WithAxes(CPseudo3dRenderer& r) {
  // The renderer is handed axes made with new, which are not deleted here. Titles go through the
  // getters, so the axes must be set first. Tests below read id 4096 back as x and 3861 as
  // Intensity.
  r.SetXAxis(new CValueAxis);
  r.SetYAxis(new CValueAxis);
  r.SetZAxis(new CValueAxis);
  r.GetXAxis()->SetTitle(4096u);
  r.GetYAxis()->SetTitle(4097u);
  r.GetZAxis()->SetTitle(3861u);
}


}  // namespace

TEST(Pseudo3dRenderer, StartsWithItsDefaults) {
  CPseudo3dRenderer r;
  EXPECT_EQ(r.GetXAxis(), nullptr);
  // This must come before the angles are asked for: reading them makes the projection, as the last
  // check shows.
  EXPECT_EQ(r.GetProjection(), nullptr) << "made on first need";
  EXPECT_EQ(r.GetPalette(), nullptr);
  EXPECT_EQ(r.m_gridStepX, 10);
  EXPECT_TRUE(r.m_autoProfileDirection);
  EXPECT_FALSE(r.m_profilesAlongColumns);
  EXPECT_EQ(r.GetZMinimum(), 0);
  EXPECT_EQ(r.GetZMaximum(), 256);
  EXPECT_DOUBLE_EQ(r.GetHeightPercent(), 10);
  EXPECT_DOUBLE_EQ(r.GetPaletteParameter(), 6);
  EXPECT_EQ(r.GetPaletteKind(), CPseudo3dRenderer::kPaletteMonochrome);
  EXPECT_TRUE(r.m_showXYAxes && r.m_showZAxis && r.m_showFrame);
  EXPECT_EQ(r.GetBackgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(r.GetPenColor(), 0u);
  EXPECT_EQ(r.GetLineColor(), 0u);
  EXPECT_EQ(r.GetFillColor(), 0xCFCFCFu);
  EXPECT_EQ(r.GetSurfaceMode(), CPseudo3dRenderer::eSurfaceFilled);
  EXPECT_DOUBLE_EQ(r.GetTipAngle(), 20) << "the projection's angles";
  EXPECT_DOUBLE_EQ(r.GetTurnAngle(), 30);
  EXPECT_NE(r.GetProjection(), nullptr);
}

TEST(Pseudo3dRenderer, SettersBringTheirValuesIntoRangeOrRefuseThem) {
  CPseudo3dRenderer r;
  // The ratio is held between 0.001 and 1000 and split as 1 / sqrt and sqrt, so the product of
  // both factors stays 1: a ratio of 4 gives 0.5 and 2. NaN ends up at the lower bound, like 0.
  struct Aspect {
    double ratio, x, y;
  } aspects[] = {{0, 1 / std::sqrt(0.001), std::sqrt(0.001)},
                 {1e6, 1 / std::sqrt(1000.0), std::sqrt(1000.0)},
                 {4, 0.5, 2},
                 {std::nan(""), 1 / std::sqrt(0.001), std::sqrt(0.001)}};
  for (const Aspect& a : aspects) {
    r.SetPixelAspect(a.ratio);
    EXPECT_DOUBLE_EQ(r.GetAspectX(), a.x) << a.ratio;
    EXPECT_DOUBLE_EQ(r.GetAspectY(), a.y) << a.ratio;
  }
  // 1e-50 is still accepted and 1e-51 is not, which keeps factors away from zero; a negative one
  // is refused too.
  EXPECT_EQ(r.SetXUnitFactor(1e-50), 1);
  EXPECT_EQ(r.SetYUnitFactor(1e-51), 0);
  EXPECT_EQ(r.SetZUnitFactor(-1), 0);
  EXPECT_DOUBLE_EQ(r.GetUnitFactor(1), 1) << "a refused factor keeps the old one";
  r.SetPanX(3);
  r.SetPanY(-0.4);
  EXPECT_DOUBLE_EQ(r.GetPanX(), 1);
  EXPECT_DOUBLE_EQ(r.GetPanY(), -0.4);
  // Axes are numbered 0 to 2. An index of 3 or -1 must not reach any cursor, which the loop checks
  // before a valid one is set.
  r.SetCursor(3, TRUE, 9);
  r.SetCursor(-1, TRUE, 9);
  for (int axis = 0; axis < 3; ++axis) EXPECT_FALSE(r.IsCursorShown(axis)) << "other axes are ignored";
  r.SetCursor(2, TRUE, 77);
  EXPECT_TRUE(r.IsCursorShown(2));
  EXPECT_EQ(r.GetCursorPosition(2), 77);
  r.SetHeightPercent(40);
  EXPECT_DOUBLE_EQ(r.GetHeightPercent(), 40);
  r.SetSurfaceMode(9);
  EXPECT_EQ(r.GetSurfaceMode(), CPseudo3dRenderer::eSurfaceFilled) << "modes outside 0..4 are ignored";
  EXPECT_TRUE(r.SetTipAngle(FALSE, 45));
  EXPECT_DOUBLE_EQ(r.GetTipAngle(), 45);
}

TEST(Pseudo3dRenderer, OneTableMapsTheViewsCommandsToModes) {
  // The commands do not run parallel to the modes: 1304 is mode 2 and 1305 mode 1, so subtracting
  // 1303 would swap the two. A mode outside the table gives command 0.
  struct Case {
    UINT command;
    int mode;
  } cases[] = {{1303, 0}, {1304, 2}, {1305, 1}, {1306, 3}, {1307, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(CPseudo3dRenderer::ModeOfCommand(c.command), c.mode) << c.command;
    EXPECT_EQ(CPseudo3dRenderer::CommandOfMode(c.mode), c.command);
  }
  EXPECT_EQ(CPseudo3dRenderer::CommandOfMode(7), 0u);
}

TEST(Pseudo3dRenderer, PalettesAreBuiltInBlueGreenAndRedPlanesAndTurnedByTheFillLevel) {
  CPseudo3dRenderer r;
  ASSERT_TRUE(r.SetMonochromePalette());
  // The pointer is kept through all later palette changes, so the renderer must rebuild the 768
  // bytes in place. Blue starts at 0, green at 256 and red at 512.
  const BYTE* p = r.GetPalette();
  ASSERT_NE(p, nullptr);
  for (int i : {0, 77, 255}) EXPECT_TRUE(p[i] == i && p[256 + i] == i && p[512 + i] == i) << i;
  ASSERT_TRUE(r.SetFillLevel(0.5));
  EXPECT_EQ(p[0], 128) << "turned by 128 entries";
  // Entry i shows what entry (i + 256 x level) mod 256 held: 200 + 128 = 328 wraps to 72.
  EXPECT_EQ(p[200], (200 + 128) % 256);
  ASSERT_TRUE(r.SetFillLevel(1.5));
  EXPECT_DOUBLE_EQ(r.GetFillLevel(), 1.0);
  EXPECT_EQ(p[10], 10) << "a whole turn is no turn";
  // Back to no turn, since the key positions checked next count from entry 0.
  r.SetFillLevel(0);
  // Rainbow: dark blue through to dark red over the nine key colours.
  ASSERT_TRUE(r.SetRainbowPalette());
  EXPECT_DOUBLE_EQ(r.GetPaletteParameter(), 1);
  EXPECT_EQ(p[0], 175);
  EXPECT_EQ(p[256], 0);
  EXPECT_EQ(p[512], 0);
  EXPECT_EQ(p[32], 255) << "the second key, pure blue";
  EXPECT_EQ(p[512 + 224], 255) << "the eighth key, pure red";
  // Keys lie 32 entries apart, so entry 48 is midway between those at 32 and 64. Green climbs from
  // 0 to 205 and gives 102, blue falls from 255 to 205 and gives 230; fractions are cut off.
  EXPECT_EQ(p[256 + 48], 205 / 2) << "halfway between two keys";
  EXPECT_EQ(p[48], (255 + 205) / 2);
  // Six steps: blue, cyan, green, yellow, red, magenta, brighter within each.
  ASSERT_TRUE(r.SetSixStepPalette());
  // The entries are 43 apart, one inside each sixth of the 256, away from the borders where a
  // rounding difference could move a colour to the next step.
  struct Hue {
    int entry;
    bool red, green, blue;
  } hues[] = {{20, false, false, true},  {63, false, true, true}, {106, false, true, false},
              {149, true, true, false}, {192, true, false, false}, {235, true, false, true}};
  for (const Hue& h : hues) {
    EXPECT_EQ(p[512 + h.entry] > 0, h.red) << h.entry;
    EXPECT_EQ(p[256 + h.entry] > 0, h.green) << h.entry;
    EXPECT_EQ(p[h.entry] > 0, h.blue) << h.entry;
  }
  EXPECT_LT(p[1], p[40]) << "each step ramps in brightness";
  EXPECT_GE(p[1], 128);
  // A table handed in keeps its planes and is turned by a later fill level.
  BYTE table[768];
  // Three different planes tell a swapped order apart, and the red ramp alone shows a turn, since
  // the constant planes look the same however far they are turned.
  for (int i = 0; i < 256; ++i) table[i] = 1, table[256 + i] = 2, table[512 + i] = static_cast<BYTE>(i);
  ASSERT_TRUE(r.SetPalette(table));
  EXPECT_EQ(r.GetPaletteKind(), CPseudo3dRenderer::kPaletteTable);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[512 + 9], 9);
  ASSERT_TRUE(r.SetFillLevel(0.25));
  EXPECT_EQ(p[512 + 9], 9 + 64) << "the table turned, not a grey ramp";
  EXPECT_EQ(p[256], 2);
}

TEST(Pseudo3dRenderer, TheValueTableSamplesTheGridFromTheSideTheViewFaces) {
  // A text has a header of x positions and then one line a row, led by its y position. With a step
  // of 2 over 6 columns, counting from the left keeps 0, 2, 4 and from the right 1, 3, 5; over 4
  // rows the choice is 0, 2 or 1, 3. The samples are 10 y + x, so 32.00 must stand at x 2 and y 3.
  struct Case {
    const char* name;
    double turn;
    int mode;
    const char* text;
  } cases[] = {
      // Turn 30: profiles along rows, the last row faces the viewer and is kept.
      {"rows, last row kept", 30, CPseudo3dRenderer::eSurfaceFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 1.00\t10.00\t12.00\t14.00\r\nY: 3.00\t30.00\t32.00\t34.00\r\n"},
      // Turn 135: along rows, the first row faces the viewer.
      {"rows from the top", 135, CPseudo3dRenderer::eSurfaceFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 0.00\t0.00\t2.00\t4.00\r\nY: 2.00\t20.00\t22.00\t24.00\r\n"},
      // Turn 45 is not below 90 after the shift: along columns, from the left.
      {"columns from the left", 45, CPseudo3dRenderer::eSurfaceFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 0.00\t0.00\t2.00\t4.00\r\nY: 2.00\t20.00\t22.00\t24.00\r\n"},
      // Turn 225: along columns, anchored so that the right column is kept.
      {"columns kept at the right", 225, CPseudo3dRenderer::eSurfaceFilled,
       "\tX: 1.00\tX: 3.00\tX: 5.00\r\nY: 0.00\t1.00\t3.00\t5.00\r\nY: 2.00\t21.00\t23.00\t25.00\r\n"},
      // Profiles take every value along their direction.
      {"profiles along rows", 135, CPseudo3dRenderer::eSurfaceProfiles,
       "\tX: 0.00\tX: 1.00\tX: 2.00\tX: 3.00\tX: 4.00\tX: 5.00\r\n"
       "Y: 0.00\t0.00\t1.00\t2.00\t3.00\t4.00\t5.00\r\nY: 2.00\t20.00\t21.00\t22.00\t23.00\t24.00\t25.00\r\n"},
      {"turn 44.9 runs along rows", 44.9, CPseudo3dRenderer::eSurfacePaletteProfiles,
       "\tX: 0.00\tX: 1.00\tX: 2.00\tX: 3.00\tX: 4.00\tX: 5.00\r\n"
       "Y: 1.00\t10.00\t11.00\t12.00\t13.00\t14.00\t15.00\r\nY: 3.00\t30.00\t31.00\t32.00\t33.00\t34.00\t35.00\r\n"},
  };
  const ValuePlane plane;
  const RECT all{0, 0, ValuePlane::kWidth, ValuePlane::kHeight};
  for (const Case& c : cases) {
    CPseudo3dRenderer r;
    r.m_gridStepX = r.m_gridStepY = 2;
    r.SetTipAngle(TRUE, 20);
    // The angles probe the borders between the directions: 44.9 and 135 run along rows, 45 and 225
    // along columns. The side from which counting starts changes with them.
    r.SetTurnAngle(TRUE, c.turn);
    r.SetSurfaceMode(c.mode);
    // A factor of 1e-6 cancels the conversion to micro units in the text, so position 3 prints as
    // 3.00 and samples print as they are.
    for (int axis : {0, 1, 2})
      ASSERT_EQ((axis == 0 ? r.SetXUnitFactor(1e-6) : axis == 1 ? r.SetYUnitFactor(1e-6) : r.SetZUnitFactor(1e-6)), 1);
    CSafeString text;
    ASSERT_TRUE(r.CopyValuesAsTable(text, all, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                    ValuePlane::kHeight))
        << c.name;
    EXPECT_STREQ(static_cast<const char*>(text), c.text) << c.name;
  }
  // A fixed direction: along columns when asked.
  CPseudo3dRenderer fixed;
  // With the automatic choice off, the flag decides and the turn angle has no say: 135 runs along
  // rows in the table above, here along columns.
  fixed.m_autoProfileDirection = FALSE;
  fixed.m_profilesAlongColumns = TRUE;
  fixed.SetTurnAngle(TRUE, 135);
  EXPECT_FALSE(fixed.ProfilesAlongRows());
  fixed.m_profilesAlongColumns = FALSE;
  EXPECT_TRUE(fixed.ProfilesAlongRows());
}

TEST(Pseudo3dRenderer, TheValueListHasOneLineAPointAndTheFactorsPrintInMicroUnits) {
  const ValuePlane plane;
  CPseudo3dRenderer r;
  r.m_gridStepX = 3, r.m_gridStepY = 4;
  r.SetTipAngle(TRUE, 20);
  r.SetTurnAngle(TRUE, 135);
  // The refused 0 leaves the x factor at 1, so a position of 1 prints as 1000000.00 micro units.
  // The z factor is untouched and does the same to the samples.
  EXPECT_EQ(r.SetXUnitFactor(0), 0) << "refused, kept at 1";
  ASSERT_EQ(r.SetYUnitFactor(2e-6), 1);
  // Right and bottom are exclusive. From 1 with step 3 the columns are 1 and 4, and from 0 with
  // step 4 only row 0 fits, so two lines follow the header.
  const RECT part{1, 0, 5, 4};
  CSafeString text;
  ASSERT_TRUE(r.CopyValuesAsList(text, part, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                 ValuePlane::kHeight));
  EXPECT_STREQ(static_cast<const char*>(text),
               "X\tY\tZ\r\n"
               "1000000.00\t0.00\t1000000.00\r\n"
               "4000000.00\t0.00\t4000000.00\r\n");
  // One column too wide for the plane. The refusal also empties the text, which still held the
  // list from above.
  const RECT outside{0, 0, ValuePlane::kWidth + 1, ValuePlane::kHeight};
  EXPECT_FALSE(r.CopyValuesAsList(text, outside, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                  ValuePlane::kHeight));
  EXPECT_TRUE(text.IsEmpty());
}

TEST(Pseudo3dRenderer, TheStoredSettingsReadBackWholeAndADamagedRecordChangesNothing) {
  CPseudo3dRenderer stored;
  WithAxes(stored);
  // The values read back below differ from the defaults, so a setting lost between writing and
  // reading shows up as its default.
  stored.m_gridStepX = 3, stored.m_gridStepY = 4;
  stored.m_profilesAlongColumns = TRUE;
  stored.SetHeightPercent(35);
  stored.SetSixStepPalette();
  stored.SetFillLevel(0.25);
  stored.SetPixelAspect(4);
  stored.SetXUnitFactor(2e-7);
  stored.SetXUnitOffset(5);
  stored.SetSurfaceColors(RGB(1, 2, 3), RGB(4, 5, 6));
  stored.SetCursor(1, TRUE, 12);
  stored.SetModeGrid();
  stored.SetTipAngle(TRUE, 55);
  stored.SetTurnAngle(TRUE, -20);
  stored.m_showFrame = FALSE;
  stored.SetBackgroundColor(RGB(9, 9, 9));  // not stored
  const std::vector<BYTE> bytes = StoredBytes(stored);
  CPseudo3dRenderer read;
  ASSERT_TRUE(ReadStored(read, bytes, bytes.size()));
  EXPECT_EQ(read.m_gridStepY, 4);
  EXPECT_TRUE(read.m_profilesAlongColumns);
  EXPECT_DOUBLE_EQ(read.GetHeightPercent(), 35);
  EXPECT_EQ(read.GetPaletteKind(), CPseudo3dRenderer::kPaletteSixStep);
  EXPECT_EQ(std::memcmp(read.GetPalette(), stored.GetPalette(), 768), 0);
  EXPECT_DOUBLE_EQ(read.GetAspectX(), 0.5);
  EXPECT_DOUBLE_EQ(read.GetUnitFactor(0), 2e-7);
  EXPECT_EQ(read.GetLineColor(), RGB(1, 2, 3));
  EXPECT_EQ(read.GetFillColor(), RGB(4, 5, 6));
  EXPECT_TRUE(read.IsCursorShown(1));
  EXPECT_EQ(read.GetCursorPosition(1), 12);
  EXPECT_EQ(read.GetSurfaceMode(), CPseudo3dRenderer::eSurfaceGrid);
  EXPECT_DOUBLE_EQ(read.GetTipAngle(), 55);
  EXPECT_DOUBLE_EQ(read.GetTurnAngle(), -20);
  EXPECT_FALSE(read.m_showFrame);
  EXPECT_EQ(read.GetBackgroundColor(), 0xFFFFFFu) << "the colours of the surroundings are the user's";
  ASSERT_NE(read.GetZAxis(), nullptr);
  EXPECT_STREQ(read.GetZAxis()->GetTitle(), "Intensity");
  // Writing again covers what the single checks leave out, such as the unit offset.
  EXPECT_EQ(StoredBytes(read), bytes) << "written again byte for byte";
  // Without axes of its own a writer makes plain ones.
  CPseudo3dRenderer bare;
  StoredBytes(bare);
  ASSERT_NE(bare.GetXAxis(), nullptr);

  // Cut anywhere: refused, nothing changed.
  CPseudo3dRenderer target;
  WithAxes(target);
  // 11 and 7 are neither the defaults (30 and 10) nor the stored values (-20 and 3), so both a
  // reset and a half-done read would be noticed.
  target.SetTurnAngle(TRUE, 11);
  target.m_gridStepX = 7;
  // Steps of 4 cut inside items, after a tag or a size, as well as between them. Reading may
  // therefore apply nothing to the renderer until the whole record has proved readable.
  for (size_t length = 0; length < bytes.size(); length += 4) {
    ASSERT_EQ(ReadStored(target, bytes, length), 0) << length;
    ASSERT_EQ(target.m_gridStepX, 7) << length;
    ASSERT_DOUBLE_EQ(target.GetTurnAngle(), 11) << length;
    ASSERT_STREQ(target.GetXAxis()->GetTitle(), "x") << length;
    ASSERT_EQ(target.GetPaletteKind(), CPseudo3dRenderer::kPaletteMonochrome) << length;
  }
  // Values no setter lets through are damage. Item values: 12 bytes an int
  // item (tag, size, value), 16 a double, 776 the palette; the palette kind
  // follows 6 ints, a double, the palette and 10 doubles; the mode ends the
  // renderer's own items.
  struct Damage {
    // The final 8 skips an item's tag and size to reach its value. The palette kind lies at 72 +
    // 16 + 776 + 160 + 8 = 1032; the mode, twelve int items further, at 1176.
    const char* what;
    size_t offset;
    int expected, value;
  } damages[] = {{"palette kind 0", 6 * 12 + 16 + 776 + 10 * 16 + 8, CPseudo3dRenderer::kPaletteSixStep, 0},
                 {"surface mode 7", 6 * 12 + 16 + 776 + 10 * 16 + 12 * 12 + 8, CPseudo3dRenderer::eSurfaceGrid, 7}};
  for (const Damage& d : damages) {
    std::vector<BYTE> damaged = bytes;
    int found = 0;
    // Reading the old value first proves the offset. If the stored layout changes, this fails
    // instead of the damage landing in some other item.
    std::memcpy(&found, damaged.data() + d.offset, 4);
    ASSERT_EQ(found, d.expected) << d.what << ": the item";
    std::memcpy(damaged.data() + d.offset, &d.value, 4);
    EXPECT_EQ(ReadStored(target, damaged, damaged.size()), 0) << d.what;
    EXPECT_EQ(target.m_gridStepX, 7) << d.what;
  }
}

TEST(Pseudo3dRenderer, MeasuringGivesTheSizeTheDrawingNeeds) {
  const std::vector<BYTE> plane = Peak();
  CPseudo3dRenderer r;
  r.m_showXYAxes = r.m_showZAxis = FALSE;
  RECT size{0, 0, 300, 200};
  // Without a device context and samples Render only measures, and it replaces the 300 x 200
  // rectangle with the size needed.
  ASSERT_TRUE(r.Render(nullptr, &size, RECT{0, 0, 40, 30}, nullptr, 40, 30, 40, -1, -1, -1, FALSE));
  // Must be taken after Render, which sets the projection up for this data; the eight corners of
  // the 40 x 30 x 256 box then bound the picture.
  const CSurfaceProjection& p = *r.GetProjection();
  double low = 1e9, high = -1e9, top = 1e9, bottom = -1e9;
  for (double x : {0.0, 40.0})
    for (double y : {0.0, 30.0})
      for (double z : {0.0, 256.0}) {
        low = std::min(low, p.ProjectX(x, y, z)), high = std::max(high, p.ProjectX(x, y, z));
        top = std::min(top, p.ProjectY(x, y, z)), bottom = std::max(bottom, p.ProjectY(x, y, z));
      }
  EXPECT_EQ(size.left, 0);
  EXPECT_EQ(size.top, 0);
  // Both ends are floored before subtracting: from -0.5 to 9.2 that gives 9 + 1 = 10, where
  // flooring the difference 9.7 would give 9. The 10 pixels added are margin.
  EXPECT_EQ(size.right, static_cast<int>(std::floor(high)) - static_cast<int>(std::floor(low)) + 10);
  EXPECT_EQ(size.bottom, static_cast<int>(std::floor(bottom)) - static_cast<int>(std::floor(top)) + 10);
  // The axes need room of their own.
  CPseudo3dRenderer axes;
  WithAxes(axes);
  RECT withAxes{0, 0, 300, 200};
  ASSERT_TRUE(axes.Render(nullptr, &withAxes, RECT{0, 0, 40, 30}, nullptr, 40, 30, 40, -1, -1, -1, FALSE));
  EXPECT_GT(withAxes.right, size.right / 2);
  EXPECT_GT(withAxes.bottom, 0);
}

TEST(Pseudo3dRenderer, MeasuringWithAxesAddsTheRoomOfTheirLabelsAndTitles) {
  // The room beside the box is the whole-pixel part of W + 5s + labelOffset,
  // below it the whole labelOffset, four title heights and twice the whole 5s.
  for (const double scale : {-1.0, 1.3, 1.5, 1.7, 2.1}) {
    SCOPED_TRACE(scale);
    CPseudo3dRenderer r;
    WithAxes(r);
    RECT size{0, 0, 600, 400};
    ASSERT_TRUE(r.Render(nullptr, &size, RECT{0, 0, 40, 30}, nullptr, 40, 30, 40, scale, scale, -1, FALSE));
    const double s = scale < 0 ? 1.0 : scale;
    // The axes as the drawing set them up, measured on the screen.
    HDC screen = GetDC(nullptr);
    SIZE titles[3], labels[3];
    // The axes stay with the renderer. Their fonts and ticks are those Render has just set, so
    // measuring them must follow it.
    CDiagramAxis* axes[3] = {r.GetXAxis(), r.GetYAxis(), r.GetZAxis()};
    for (int i = 0; i < 3; ++i) {
      HFONT title = axes[i]->CreateTitleFont(), label = axes[i]->CreateLabelFont();
      HGDIOBJ old = SelectObject(screen, title);
      // The caption belongs to the caller and is released through StrFree, which takes the address
      // of the pointer.
      char* caption = axes[i]->GetCaption();
      GetTextExtentPoint32A(screen, caption, static_cast<int>(std::strlen(caption)), &titles[i]);
      StrFree(&caption);
      SelectObject(screen, label);
      int w = 0, h = 0;
      axes[i]->MeasureTickLabels(screen, &w, &h, nullptr);
      labels[i] = SIZE{w, h};
      // GDI does not delete a font that is still selected, so the old one goes back in first.
      SelectObject(screen, old);
      DeleteObject(title);
      DeleteObject(label);
    }
    ReleaseDC(nullptr, screen);
    const double labelOffset = 1.5 * std::max({labels[0].cx, labels[0].cy, labels[1].cx, labels[1].cy}) / 2.0;
    int W = 0, T = 0;
    for (int i = 0; i < 3; ++i)
      W = std::max<int>({W, titles[i].cx, labels[i].cx}), T = std::max<int>({T, titles[i].cy, labels[i].cy});
    const CSurfaceProjection& p = *r.GetProjection();
    double low = 1e9, high = -1e9, top = 1e9, bottom = -1e9;
    for (double x : {0.0, 40.0})
      for (double y : {0.0, 30.0})
        for (double z : {0.0, 256.0}) {
          low = std::min(low, p.ProjectX(x, y, z)), high = std::max(high, p.ProjectX(x, y, z));
          top = std::min(top, p.ProjectY(x, y, z)), bottom = std::max(bottom, p.ProjectY(x, y, z));
        }
    const int box = static_cast<int>(std::floor(high)) - static_cast<int>(std::floor(low));
    const int tall = static_cast<int>(std::floor(bottom)) - static_cast<int>(std::floor(top));
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    // Across, the sum is cut once and then doubled; downwards labelOffset and 5s are cut apart. At
    // scale 1.3, 5s is 6.5, which adds 2 x 6 = 12 below and not 13.
    EXPECT_EQ(size.right, box + 2 * static_cast<int>(W + 5 * s + labelOffset));
    EXPECT_EQ(size.bottom, tall + static_cast<int>(labelOffset) + 4 * T + 2 * static_cast<int>(5 * s));
  }
}

TEST(Pseudo3dRenderer, TheLayoutScalesTheLabelsAndChoosesTickCountsFromTheDataShape) {
  std::vector<BYTE> plane(100 * 400, 9);
  CPseudo3dRenderer r;
  WithAxes(r);
  DibCanvas canvas(600, 600, 24);
  RECT target{0, 0, 600, 600};
  ASSERT_TRUE(r.Render(canvas.Dc(), &target, RECT{0, 0, 100, 400}, plane.data(), 100, 400, 100, -1, -1, -1, FALSE));
  // Counts follow the ratio of the sides: 100 x 18 / 400 is 4.5, cut to 4, and 400 x 18 / 100 is
  // 72, held at 12.
  EXPECT_EQ(r.GetXAxis()->GetTickCount(), 4) << "100 x 18 / 400";
  EXPECT_EQ(r.GetYAxis()->GetTickCount(), 12) << "72, at most 12";
  EXPECT_EQ(r.GetZAxis()->GetTickCount(), 12);
  EXPECT_EQ(r.GetXAxis()->m_labelFontSize, 10);
  EXPECT_STREQ(r.GetXAxis()->GetScreenFaceName(), "MS Sans Serif");
  // Printing at tiny scales: the label scale is at least 0.11.
  RECT printed{0, 0, 600, 600};
  r.Render(canvas.Dc(), &printed, RECT{0, 0, 100, 400}, plane.data(), 100, 400, 100, 0.05, 0.2, 1, TRUE);
  // 10 x 0.11 is 1.1, cut to 1. At a scale of 0.05 it would be 0.5, and the font size would be cut
  // to 0.
  EXPECT_EQ(r.GetXAxis()->m_labelFontSize, 1);
  EXPECT_EQ(r.GetZAxis()->m_titleFontSize, 1);
  EXPECT_STREQ(r.GetZAxis()->GetScreenFaceName(), "ARIAL");
  // The axes take the unit factors and offsets; the intensity axis the z range.
  r.SetXUnitFactor(1e-6);
  r.SetXUnitOffset(1e-5);
  RECT again{0, 0, 600, 600};
  ASSERT_TRUE(r.Render(canvas.Dc(), &again, RECT{0, 0, 100, 400}, plane.data(), 100, 400, 100, -1, -1, -1, FALSE));
  // The ends are sample position times factor plus offset: 0 gives 1e-5 and 100 gives 1.1e-4. The
  // z axis has its own factor, still 1, and keeps 256.
  EXPECT_DOUBLE_EQ(r.GetXAxis()->GetFullMinimum(), 1e-5);
  EXPECT_DOUBLE_EQ(r.GetXAxis()->GetFullMaximum(), 1e-4 + 1e-5);
  EXPECT_DOUBLE_EQ(r.GetZAxis()->GetFullMaximum(), 256);
}

// Red pixels of a picture, and whether the pixel of a projected point is red.
int RedPixels(const DibCanvas& canvas, int width, int height) {
  return canvas.Count(0, 0, width, height, RGB(255, 0, 0));
}

bool RedAt(const DibCanvas& canvas, double x, double y) {
  return canvas.At(static_cast<int>(x), static_cast<int>(y)) == RGB(255, 0, 0);
}

TEST(Pseudo3dRenderer, CursorLinesFollowTheSurfaceAlongTheirRowAndColumnInRed) {
  const std::vector<BYTE> plane = Peak();
  constexpr int kW = 40, kH = 30, kCanvasW = 300, kCanvasH = 220;
  auto draw = [&](CPseudo3dRenderer& r, DibCanvas& canvas) {
    RECT target{0, 0, kCanvasW, kCanvasH};
    return r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, plane.data(), kW, kH, kW, -1, -1, -1, FALSE);
  };
  auto surfaceOnly = [](CPseudo3dRenderer& r, int mode) {
    r.m_showXYAxes = r.m_showZAxis = r.m_showFrame = FALSE;
    r.SetSurfaceMode(mode);
    r.SetHeightPercent(40);
  };
  int floorPoints = 0;
  for (const int mode : {CPseudo3dRenderer::eSurfaceFilled, CPseudo3dRenderer::eSurfaceGrid}) {
    SCOPED_TRACE(mode);
    CPseudo3dRenderer plain;
    surfaceOnly(plain, mode);
    DibCanvas none(kCanvasW, kCanvasH, 24);
    ASSERT_TRUE(draw(plain, none));
    // A picture that held red already would let the checks below pass without a cursor line.
    ASSERT_EQ(RedPixels(none, kCanvasW, kCanvasH), 0) << "no cursor, no red";

    // Axis 1 places a line along a row and axis 0 along a column. Positions outside the data are
    // held at its edge: 99 becomes row 29, 60 column 39, and negative ones 0.
    struct Case {
      int axis, position, shownAt;
    } cases[] = {{1, 12, 12}, {1, 99, kH - 1}, {1, -4, 0}, {0, 17, 17}, {0, 60, kW - 1}, {0, -1, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.position));
      CPseudo3dRenderer r;
      surfaceOnly(r, mode);
      r.SetCursor(c.axis, TRUE, c.position);
      DibCanvas canvas(kCanvasW, kCanvasH, 24);
      ASSERT_TRUE(draw(r, canvas));
      const CSurfaceProjection& p = *r.GetProjection();
      // Along the line every sample's top, and the floor beyond both ends.
      const bool row = c.axis == 1;
      const int length = row ? kW : kH;
      auto point = [&](double along, double z, double* x, double* y) {
        const double px = row ? along : c.shownAt, py = row ? c.shownAt : along;
        *x = p.ProjectX(px, py, z), *y = p.ProjectY(px, py, z);
      };
      int missing = 0;
      for (int i = 0; i < length; ++i) {
        // The line must lie at the height of the sample beneath it. Along a row the index steps by
        // 1, along a column by the width of 40.
        const int value = plane[static_cast<size_t>(row ? c.shownAt * kW + i : i * kW + c.shownAt)];
        double x, y;
        point(i, value, &x, &y);
        missing += !RedAt(canvas, x, y);
      }
      EXPECT_EQ(missing, 0) << "the line runs over the samples' tops";
      // (The floor beyond an edge line may lie outside the picture.)
      for (const double along : {-0.05 * length, 1.05 * length}) {
        double x, y;
        point(along, 0, &x, &y);
        // Skipped points are not counted, and the total of at least 8 asked for at the end keeps
        // the check from passing by skipping them all.
        if (x < 2 || y < 2 || x > kCanvasW - 3 || y > kCanvasH - 3) continue;
        ++floorPoints;
        EXPECT_TRUE(RedAt(canvas, x, y)) << "the floor beyond the data at " << along;
      }
      // The clamped position draws the line inside the data, not its neighbour's.
      auto differing = [&](int position) {
        // Draws the same view with another position and counts the pixels that differ. A held
        // position must match the edge line in all of them, while the neighbouring line must
        // differ in more than 20.
        CPseudo3dRenderer other;
        surfaceOnly(other, mode);
        other.SetCursor(c.axis, TRUE, position);
        DibCanvas picture(kCanvasW, kCanvasH, 24);
        EXPECT_TRUE(draw(other, picture));
        int n = 0;
        for (int y = 0; y < kCanvasH; ++y)
          for (int x = 0; x < kCanvasW; ++x) n += picture.At(x, y) != canvas.At(x, y);
        return n;
      };
      EXPECT_EQ(differing(c.shownAt), 0);
      // At 0 the neighbour is 1, as -1 would be held at 0 and give the same picture.
      EXPECT_GT(differing(c.shownAt == 0 ? 1 : c.shownAt - 1), 20);
    }
  }
  EXPECT_GE(floorPoints, 8);
  // The intensity cursor is a red mark on the z axis only: no line over the surface.
  CPseudo3dRenderer axes;
  WithAxes(axes);
  axes.SetHeightPercent(40);
  DibCanvas without(kCanvasW, kCanvasH, 24), with(kCanvasW, kCanvasH, 24);
  ASSERT_TRUE(draw(axes, without));
  EXPECT_EQ(RedPixels(without, kCanvasW, kCanvasH), 0);
  axes.SetCursor(2, TRUE, 128);
  ASSERT_TRUE(draw(axes, with));
  const int red = RedPixels(with, kCanvasW, kCanvasH);
  EXPECT_GT(red, 6) << "a mark three pixels wide";
  // The mark is horizontal, at the projected height 128 of a floor corner.
  const CSurfaceProjection& p = *axes.GetProjection();
  int top = kCanvasH, bottom = -1;
  for (int y = 0; y < kCanvasH; ++y)
    if (with.Count(0, y, kCanvasW, y + 1, RGB(255, 0, 0)) > 0) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_LE(bottom - top, 3);
  // The test does not fix which corner carries the z axis, so a match at any of the four floor
  // corners counts.
  bool atACorner = false;
  for (const double x : {0.0, double(kW)})
    for (const double y : {0.0, double(kH)}) atACorner |= std::fabs(p.ProjectY(x, y, 128) - (top + bottom) / 2.0) < 3;
  EXPECT_TRUE(atACorner);
}

class Pseudo3dRendererReports : public ReportingTest {};

TEST_F(Pseudo3dRendererReports, RefusedDrawingsAreReportedAndLeaveTheCallersRectangle) {
  // Takes away calls recorded earlier, so the texts read below stem from this test.
  yrel::platform::TakeUiCalls();
  const std::vector<BYTE> plane = Peak();
  DibCanvas canvas(300, 200, 24);
  struct Case {
    const char* what;
    int mode;
    RECT target, data;
    double height;
    bool axes;
    const char* message;
  } cases[] = {
      {"an area empty after the margins", 0, {0, 0, 30, 30}, {0, 0, 40, 30}, 10, true,
       "Invalid parameter for 3D diagram drawing."},
      {"a height of 0 percent", 0, {0, 0, 300, 200}, {0, 0, 40, 30}, 0, false,
       "Invalid parameter for 3D diagram drawing."},
      {"a grid one sample wide", 2, {0, 0, 300, 200}, {3, 0, 4, 30}, 10, false,
       "Invalid parameter for 3D diagram drawing."},
      {"a data rectangle outside the plane", 0, {0, 0, 300, 200}, {0, 0, 41, 30}, 10, false,
       "Invalid parameter for 3D diagram drawing."},
      {"axes missing while they are shown", 0, {0, 0, 300, 200}, {0, 0, 40, 30}, 10, true,
       "Invalid parameter for 3D diagram drawing."},
  };
  for (const Case& c : cases) {
    CPseudo3dRenderer r;
    // The wording of the cases matters here: the one whose text contains "missing" shows the axes
    // without providing any, so renaming it would turn it into a drawing that has them.
    if (c.axes && std::string(c.what).find("missing") == std::string::npos) WithAxes(r);
    r.m_showXYAxes = r.m_showZAxis = c.axes;
    r.SetSurfaceMode(c.mode);
    r.SetHeightPercent(c.height);
    RECT target = c.target;
    EXPECT_EQ(r.Render(canvas.Dc(), &target, c.data, plane.data(), 40, 30, 40, -1, -1, -1, FALSE), 0) << c.what;
    EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(target.right, c.target.right) << c.what;
    EXPECT_EQ(r.Render(canvas.Dc(), &target, c.data, plane.data(), 40, 30, 40, -1, -1, -1, TRUE), 0) << c.what;
    EXPECT_TRUE(TakeUiTexts().empty()) << c.what << ": silent";
  }
  // One row is a surface (an empty y range is accepted).
  CPseudo3dRenderer row;
  row.m_showXYAxes = row.m_showZAxis = FALSE;
  row.SetModeProfiles();
  RECT target{0, 0, 300, 200};
  // Rows 3 to 4 hold a single row, which the profile mode accepts although a grid one sample wide
  // was refused above.
  EXPECT_EQ(row.Render(canvas.Dc(), &target, RECT{0, 3, 40, 4}, plane.data(), 40, 30, 40, -1, -1, -1, FALSE), 1);
  EXPECT_TRUE(TakeUiTexts().empty());
  // An intensity range of stored settings that is empty is refused.
  CPseudo3dRenderer stored;
  std::vector<BYTE> bytes = StoredBytes(stored);
  // zMax is the sixth item: 2 ints, 2 longs, zMin (12 bytes each), then its value.
  int zMax = 0;
  std::memcpy(&zMax, bytes.data() + 5 * 12 + 8, 4);
  ASSERT_EQ(zMax, 256);
  zMax = 0;
  std::memcpy(bytes.data() + 5 * 12 + 8, &zMax, 4);
  CPseudo3dRenderer empty;
  // With zMax at 0 the range runs from 0 to 0. Reading lets such a record through, and the refusal
  // comes from Render.
  ASSERT_TRUE(ReadStored(empty, bytes, bytes.size()));
  empty.m_showXYAxes = empty.m_showZAxis = FALSE;
  EXPECT_EQ(empty.Render(canvas.Dc(), &target, RECT{0, 0, 40, 30}, plane.data(), 40, 30, 40, -1, -1, -1, FALSE), 0);
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"Invalid parameter for 3D diagram drawing."});
}

TEST_F(Pseudo3dRendererReports, WithoutRoomForTheAxesTheSurfaceIsDrawnAloneAndOnlyATargetTooSmallForThatIsTold) {
  yrel::platform::TakeUiCalls();
  const std::vector<BYTE> plane = Peak();
  // Measuring adds 10 pixels around the box, and a target of 10 in either direction is too small
  // while 11 is enough.
  struct Case {
    int width, height;
    bool axes;   // drawn with the axes shown
    bool drawn;  // drawn at all
  } cases[] = {{300, 200, true, true}, {90, 70, false, true},  {33, 17, false, true},
               {11, 11, false, true},  {10, 40, false, false}, {40, 10, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // What the plain drawing gives, with the axes or the surface alone.
    CPseudo3dRenderer plain;
    WithAxes(plain);
    // The reference is drawn with the switches set by hand to what the fallback should end up
    // drawing, and silently, so that it adds no message to those counted.
    plain.m_showXYAxes = plain.m_showZAxis = plain.m_showFrame = c.axes;
    DibCanvas want(c.width, c.height, 24);
    RECT target{0, 0, c.width, c.height};
    const RECT data{0, 0, 40, 30};
    EXPECT_EQ(plain.Render(want.Dc(), &target, data, plane.data(), 40, 30, 40, -1, -1, -1, TRUE), c.drawn ? 1 : 0);

    CPseudo3dRenderer r;
    WithAxes(r);
    DibCanvas got(c.width, c.height, 24);
    target = RECT{0, 0, c.width, c.height};
    // Here all switches start on. Dropping the axes has to happen inside the call and be undone
    // before it returns, also on failure.
    EXPECT_EQ(r.RenderWithAxesIfRoom(got.Dc(), &target, data, plane.data(), 40, 30, 40, -1, -1, -1, FALSE),
              c.drawn ? 1 : 0);
    EXPECT_TRUE(r.m_showXYAxes && r.m_showZAxis && r.m_showFrame) << "the switches stay";
    EXPECT_EQ(target.right, c.width) << "the caller's rectangle stays";
    EXPECT_EQ(TakeUiTexts(), c.drawn ? std::vector<std::string>{}
                                     : std::vector<std::string>{"Invalid parameter for 3D diagram drawing."})
        << "told once, and only when nothing could be drawn";
    int differing = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) differing += got.At(x, y) != want.At(x, y);
    EXPECT_EQ(differing, 0);
  }
  // Asked to be silent, nothing is told.
  CPseudo3dRenderer r;
  WithAxes(r);
  DibCanvas canvas(10, 10, 24);
  RECT target{0, 0, 10, 10};
  const RECT data{0, 0, 40, 30};
  EXPECT_EQ(r.RenderWithAxesIfRoom(canvas.Dc(), &target, data, plane.data(), 40, 30, 40, -1, -1, -1, TRUE), 0);
  EXPECT_TRUE(TakeUiTexts().empty());
}

TEST(Pseudo3dRenderer, TheLitSurfaceIsDrawnByTheInstalledSurfaceRendererOnly) {
  const std::vector<BYTE> plane = Peak();
  CPseudo3dRenderer r;
  r.SetModeOpenGl();
  DibCanvas canvas(100, 80, 24);
  const RECT rect{0, 0, 100, 80};
  EXPECT_FALSE(r.RenderLit(canvas.Dc(), rect, RECT{0, 0, 40, 30}, plane.data(), 40, 30, 40, SurfaceLighting{}))
      << "none installed";
  // Constructing the fake installs it, so the call that just failed can now succeed; it has to
  // stay alive for the drawings below.
  FakeSurfaceRenderer surface;
  r.SetTipAngle(TRUE, 30);
  r.SetTurnAngle(TRUE, -90);
  r.SetHeightPercent(50);
  // The data starts at column 2 of row 1, so the first sample passed on is plane[1 x 40 + 2].
  ASSERT_TRUE(r.RenderLit(canvas.Dc(), rect, RECT{2, 1, 40, 30}, plane.data(), 40, 30, 40, SurfaceLighting{}));
  // The pattern is computed from tip, turn and height, so the pixel shows that these three
  // settings reached the surface renderer.
  EXPECT_EQ(canvas.At(3, 3), FakeSurfaceRenderer::PatternOf(30, -90, 50));
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].firstSample, plane[40 + 2]);
  EXPECT_FALSE(surface.calls[0].lit) << "without settings and library";
  // Render itself draws no surface in that mode: only the frame and axes.
  WithAxes(r);
  DibCanvas picture(300, 200, 24);
  RECT target{0, 0, 300, 200};
  ASSERT_TRUE(r.Render(picture.Dc(), &target, RECT{0, 0, 40, 30}, plane.data(), 40, 30, 40, -1, -1, -1, FALSE));
  EXPECT_EQ(surface.calls.size(), 1u);
  EXPECT_GT(picture.Count(0, 0, 300, 200, 0), 50) << "the frame";
}
