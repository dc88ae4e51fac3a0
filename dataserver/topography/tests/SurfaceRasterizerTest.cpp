// The surfaces of the four drawing modes on synthetic planes (a peak, a
// ramp, a step) against a brute-force z-buffer of the same projection, and
// the choice between the work bitmap and direct GDI by device technology.
#include "dataserver/topography/SurfaceRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/tests/StoredForm.h"

namespace {

constexpr int kW = 48, kH = 36;            // samples and lines
constexpr int kCanvasW = 320, kCanvasH = 240;
// The background is close to black but not equal to it, because the filled surface has pure black
// rows in its front faces and Compare takes any pixel unlike the background as painted.
constexpr COLORREF kSurfaceBack = RGB(1, 2, 3), kLine = RGB(0, 0, 200), kSurfaceFill = RGB(0, 180, 0);

struct Plane {
  const char* name;
  std::vector<BYTE> samples;
};

std::vector<Plane> Planes() {
  std::vector<Plane> planes;
  Plane peak{"peak", std::vector<BYTE>(kW * kH)}, ramp{"ramp", std::vector<BYTE>(kW * kH)},
      step{"step", std::vector<BYTE>(kW * kH)};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Distances are measured in fifths of the plane's width and height, so the peak falls off
      // within the plane: sample (24, 18) becomes 245 and the corner at (0, 0) becomes 5.
      const double dx = (x - kW / 2.0) / (kW / 5.0), dy = (y - kH / 2.0) / (kH / 5.0);
      peak.samples[y * kW + x] = static_cast<BYTE>(240 * std::exp(-(dx * dx + dy * dy)) + 5);
      // The ramp covers the whole byte range along x, from 0 at x = 0 to 47 * 255 / 47 = 255 at
      // the last sample. Later tests rely on both end values.
      ramp.samples[y * kW + x] = static_cast<BYTE>(x * 255 / (kW - 1));
      step.samples[y * kW + x] = static_cast<BYTE>(x < kW / 2 ? 40 : 220);
    }
  planes.push_back(peak), planes.push_back(ramp), planes.push_back(step);
  return planes;
}

// Renderer settings of a surface alone: no axes, no frame.
void SurfaceAlone(CPseudo3dRenderer& r, int mode, double tip, double turn) {
  // Axes and frame would be painted pixels that the reference pictures lack, and Compare would
  // count them as coverage errors.
  r.m_showXYAxes = r.m_showZAxis = r.m_showFrame = FALSE;
  r.SetSurfaceMode(mode);
  r.SetTipAngle(TRUE, tip);
  r.SetTurnAngle(TRUE, turn);
  r.SetHeightPercent(40);
  r.SetBackgroundColor(kSurfaceBack);
  r.SetSurfaceColors(kLine, kSurfaceFill);
  r.SetRainbowPalette();
  r.m_gridStepX = r.m_gridStepY = 4;
}

COLORREF PaletteColour(const BYTE* palette, int i) {
  // The palette is three runs of 256 bytes, blue first, then green, then red. Clamping keeps the
  // index within its own run, since 256 would already read the next colour.
  i = std::clamp(i, 0, 255);
  return RGB(palette[512 + i], palette[256 + i], palette[i]);
}

// The picture the renderer made, as colours (row 0 at the top).
std::vector<COLORREF> Pixels(const DibCanvas& canvas) {
  std::vector<COLORREF> pixels(static_cast<size_t>(kCanvasW) * kCanvasH);
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) pixels[static_cast<size_t>(y) * kCanvasW + x] = canvas.At(x, y);
  return pixels;
}

// The filled surface by brute force: for every screen column and every row
// of its floor line, front to back, the sample's column of pixels up to its
// height; a pixel takes the first sample that covers it (a z-buffer whose
// depth is the floor row).
std::vector<COLORREF> FilledReference(const CPseudo3dRenderer& r, const std::vector<BYTE>& plane) {
  const CSurfaceProjection& p = *r.GetProjection();
  const BYTE* palette = r.GetPalette();
  const double m = p.Matrix(CSurfaceProjection::kY, 2);
  // The full height in pixels is worked out as a 16.16 fixed-point number and cut down twice. With
  // m = -0.3, 19660.8 becomes 19660, and 19660 * 256 / 65536 = 76.8 gives L = 76. The minus sign
  // is there because screen y falls as intensity rises.
  const int L = static_cast<int>(std::floor(std::floor(m * -65536.0) * 256 / 65536));
  std::vector<COLORREF> side(L + 1), front(L + 1);
  // A face pixel is coloured by its height above the floor, not by its sample: with L = 76, row 38
  // takes palette entry 128. The last entry is set on its own to 255.
  for (int k = 0; k < L; ++k) side[k] = PaletteColour(palette, k * 256 / L);
  side[L] = PaletteColour(palette, 255);
  front = side;
  // Even rows are black in the table for the front face, which is used for the first sample met in
  // a screen column; samples behind it use the plain table.
  for (int k = 0; k <= L; k += 2) front[k] = RGB(0, 0, 0);
  std::vector<COLORREF> picture(static_cast<size_t>(kCanvasW) * kCanvasH, kSurfaceBack);
  const double a00 = p.Matrix(CSurfaceProjection::kX, 0), a01 = p.Matrix(CSurfaceProjection::kX, 1);
  const double a10 = p.Matrix(CSurfaceProjection::kY, 0), a11 = p.Matrix(CSurfaceProjection::kY, 1);
  // This inverts the part of the projection that maps the floor to the screen. It is zero when the
  // floor is seen edge on (tip 0), so the reference needs views with a tip above that.
  const double det = a00 * a11 - a01 * a10;
  for (int X = 0; X < kCanvasW; ++X) {
    std::vector<bool> painted(kCanvasH, false);
    bool first = true;
    // t counts rows upward from the bottom of the canvas, and a larger t lies further back.
    // Starting at -kCanvasH takes in floor points below the picture whose columns still rise into
    // it.
    for (int t = -kCanvasH; t < 2 * kCanvasH; ++t) {
      // The floor point (z = 0) under screen (X, n - t).
      const double u = X - p.OffsetX(), v = (kCanvasH - t) - p.OffsetY();
      const double x = (a11 * u - a01 * v) / det, y = (a00 * v - a10 * u) / det;
      const int sx = static_cast<int>(std::floor(x)), sy = static_cast<int>(std::floor(y));
      if (sx < 0 || sx >= kW || sy < 0 || sy >= kH) continue;
      const int level = plane[sy * kW + sx];
      // With level 245 and L = 76 the column ends at e = 72. A level is at most 255, so e stays
      // below L and the index j + 1 used for the faces stays within the tables.
      const int e = level * L / 256;
      const std::vector<COLORREF>& faces = first ? front : side;
      first = false;
      for (int j = 0; j <= e; ++j) {
        const int row = kCanvasH - 1 - (t + j);
        // Samples arrive from front to back, so a row that is already painted belongs to a nearer
        // one and is kept. This replaces a depth comparison.
        if (row < 0 || row >= kCanvasH || painted[row]) continue;
        painted[row] = true;
        picture[static_cast<size_t>(row) * kCanvasW + X] = j == e ? PaletteColour(palette, level) : faces[j + 1];
      }
    }
  }
  return picture;
}

// Vertical curtains by brute force: every profile of the grid step, each
// screen column between its ends from its floor up to its top, the nearest
// profile in front (largest depth). Outlines count as the profile's pixels.
std::vector<COLORREF> ProfileReference(CPseudo3dRenderer& r, const std::vector<BYTE>& plane, bool palette) {
  const CSurfaceProjection& p = *r.GetProjection();
  const bool rows = r.ProfilesAlongRows() != FALSE;
  const int length = rows ? kW : kH, lines = rows ? kH : kW, step = rows ? r.m_gridStepY : r.m_gridStepX;
  (void)length;
  std::vector<COLORREF> picture(static_cast<size_t>(kCanvasW) * kCanvasH, kSurfaceBack);
  std::vector<double> depth(picture.size(), -1e300);
  const double full = -256 * p.Matrix(CSurfaceProjection::kY, 2);
  // The rounded height divides the palette index further down, so it is kept at 1 or more even for
  // a nearly flat view.
  const int height = std::max(1, static_cast<int>(std::floor(full + 0.5)));
  // value and at take a position along the profile and the number of the profile, and swap them
  // into x and y when profiles run along columns. The rest of the function needs no separate case
  // for the two directions.
  auto value = [&](int along, int across) { return plane[rows ? across * kW + along : along * kW + across]; };
  auto at = [&](double along, int across, double z, double* sx, double* sy, double* d) {
    const double x = rows ? along : across, y = rows ? across : along;
    *sx = p.ProjectX(x, y, z), *sy = p.ProjectY(x, y, z), *d = p.ProjectDepth(x, y, z);
  };
  // The renderer's profiles: every step lines from the far edge.
  const bool fromFar = rows ? p.ProjectDepth(0, 0, 0) > p.ProjectDepth(0, 1, 0) : p.ProjectDepth(0, 0, 0) > p.ProjectDepth(1, 0, 0);
  for (int l = fromFar ? lines - 1 : 0; l >= 0 && l < lines; l += fromFar ? -step : step) {
    double x0, y0, d0, x1, y1, d1;
    at(0, l, 0, &x0, &y0, &d0);
    at(length - 1, l, 0, &x1, &y1, &d1);
    const int c0 = static_cast<int>(std::ceil(std::min(x0, x1))), c1 = static_cast<int>(std::floor(std::max(x0, x1)));
    for (int c = std::max(c0, 0); c <= std::min(c1, kCanvasW - 1); ++c) {
      // The projection is linear, so equal steps in screen x are equal steps along the floor line.
      // A profile seen end on has x1 == x0 and uses position 0, which avoids dividing by zero.
      const double pos = x1 != x0 ? (c - x0) / (x1 - x0) * (length - 1) : 0;
      // The upper limit length - 2 keeps i + 1 inside the profile at its last sample, where f then
      // becomes 1. In between, heights are interpolated: position 12.25 between samples 100 and
      // 108 gives 102.
      const int i = std::clamp(static_cast<int>(std::floor(pos)), 0, length - 2);
      const double f = pos - i;
      const double z = (1 - f) * value(i, l) + f * value(i + 1, l);
      double bx, by, bd, tx, ty, td;
      at(pos, l, 0, &bx, &by, &bd);
      at(pos, l, z, &tx, &ty, &td);
      const int base = static_cast<int>(std::floor(by + 0.5)), top = static_cast<int>(std::floor(ty + 0.5));
      for (int y = std::max(top, 0); y <= std::min(base, kCanvasH - 1); ++y) {
        // Depth changes up the curtain as well as along it, so it is interpolated from floor to
        // top for each pixel. Where both fall on one row, the floor's depth is taken.
        const double d = bd + (td - bd) * (base != top ? double(base - y) / (base - top) : 0);
        const size_t k = static_cast<size_t>(y) * kCanvasW + c;
        if (d < depth[k]) continue;
        depth[k] = d;
        // Top, floor and the two end columns form the outline. Inside, palette mode colours by
        // height above the floor: 40 rows up in a full height of 80 takes entry 128, and the cap
        // at height - 1 keeps the entry below 256.
        if (y == top || y == base || c == c0 || c == c1)
          picture[k] = kLine;
        else
          picture[k] = palette ? PaletteColour(r.GetPalette(), std::min(base - y, height - 1) * 256 / height) : kSurfaceFill;
      }
    }
  }
  return picture;
}

// The grid by brute force: every cell of the grid steps, counted from the
// far edge, as the quadrilateral of its four projected corners; a pixel
// shows the nearest cell (largest depth of its centre) that covers it, as
// outline within half a pixel of the cell's edges, else as fill.
std::vector<COLORREF> GridReference(const CPseudo3dRenderer& r, const std::vector<BYTE>& plane) {
  const CSurfaceProjection& p = *r.GetProjection();
  const int sx = r.m_gridStepX, sy = r.m_gridStepY;
  const bool rowsFromFar = p.ProjectDepth(0, 0, 0) >= p.ProjectDepth(0, 1, 0);
  const bool columnsFromFar = p.ProjectDepth(0, 0, 0) >= p.ProjectDepth(1, 0, 0);
  std::vector<COLORREF> picture(static_cast<size_t>(kCanvasW) * kCanvasH, kSurfaceBack);
  std::vector<double> depth(picture.size(), -1e300);
  // Corners are cut to whole pixels before the cell is tested, so edges run between pixel
  // positions and not between the exact projected points.
  auto corner = [&](int x, int y, double* X, double* Y) {
    const double z = plane[static_cast<size_t>(y) * kW + x];
    *X = std::trunc(p.ProjectX(x, y, z)), *Y = std::trunc(p.ProjectY(x, y, z));
  };
  for (int ya = rowsFromFar ? kH - 1 : 0; ya >= 0 && ya < kH; ya += rowsFromFar ? -sy : sy) {
    const int yb = ya + (rowsFromFar ? -sy : sy);
    // A cell that would pass the plane's edge ends the loop and is not clipped. With 36 rows and a
    // step of 4 from row 35, the last cell spans rows 7 to 3, and rows 2 to 0 stay empty.
    if (yb < 0 || yb >= kH) break;
    for (int xa = columnsFromFar ? kW - 1 : 0; xa >= 0 && xa < kW; xa += columnsFromFar ? -sx : sx) {
      const int xb = xa + (columnsFromFar ? -sx : sx);
      if (xb < 0 || xb >= kW) break;
      double X[4], Y[4];
      // The corners go round the quadrilateral, so that neighbouring entries, with the last joined
      // to the first, are its sides. Another order would make the sides cross and spoil the inside
      // test.
      corner(xa, ya, &X[0], &Y[0]), corner(xa, yb, &X[1], &Y[1]), corner(xb, yb, &X[2], &Y[2]), corner(xb, ya, &X[3], &Y[3]);
      const double z = (plane[static_cast<size_t>(ya) * kW + xa] + plane[static_cast<size_t>(yb) * kW + xb]) / 2.0;
      // The whole cell gets the depth of its centre, with the mean height of two opposite corners,
      // so a cell hides another as a unit.
      const double d = p.ProjectDepth((xa + xb) / 2.0, (ya + yb) / 2.0, z);
      // The box is one pixel wider on each side so that outline pixels just outside the corners
      // are tested too.
      const int left = static_cast<int>(std::floor(*std::min_element(X, X + 4))) - 1;
      const int right = static_cast<int>(std::ceil(*std::max_element(X, X + 4))) + 1;
      const int top = static_cast<int>(std::floor(*std::min_element(Y, Y + 4))) - 1;
      const int bottom = static_cast<int>(std::ceil(*std::max_element(Y, Y + 4))) + 1;
      for (int py = std::max(top, 0); py <= std::min(bottom, kCanvasH - 1); ++py)
        for (int px = std::max(left, 0); px <= std::min(right, kCanvasW - 1); ++px) {
          bool inside = false;
          double edge = 1e300;
          for (int i = 0, j = 3; i < 4; j = i++) {
            // Each side crossed by a ray from the pixel flips inside, so an odd number of
            // crossings means inside. The first condition is false for a horizontal side, so the
            // division by Y[i] - Y[j] is not reached with zero.
            if ((Y[i] > py) != (Y[j] > py) && px < X[j] + (py - Y[j]) * (X[i] - X[j]) / (Y[i] - Y[j])) inside = !inside;
            const double ex = X[i] - X[j], ey = Y[i] - Y[j], l2 = ex * ex + ey * ey;
            // t is the nearest place on the side, held between its two ends. If both corners fell
            // on the same pixel, l2 is zero and the distance is measured to that single point.
            const double t = l2 > 0 ? std::clamp(((px - X[j]) * ex + (py - Y[j]) * ey) / l2, 0.0, 1.0) : 0;
            edge = std::min(edge, std::hypot(px - X[j] - t * ex, py - Y[j] - t * ey));
          }
          if (!inside && edge > 0.5) continue;
          const size_t k = static_cast<size_t>(py) * kCanvasW + px;
          // Cells of equal depth overwrite each other, so the one visited later shows.
          if (d < depth[k]) continue;
          depth[k] = d;
          picture[k] = edge <= 0.5 ? kLine : kSurfaceFill;
        }
    }
  }
  return picture;
}

struct Comparison {
  int surface = 0;      // pixels the reference paints
  int coverage = 0;     // pixels painted in one picture only
  int colours = 0;      // pixels painted in both, in other colours
};

Comparison Compare(const std::vector<COLORREF>& drawn, const std::vector<COLORREF>& reference) {
  Comparison c;
  // Both pictures are indexed by the size of the first, so they must have the same dimensions.
  for (size_t i = 0; i < drawn.size(); ++i) {
    const bool a = drawn[i] != kSurfaceBack, b = reference[i] != kSurfaceBack;
    c.surface += b;
    // Colours of neighbouring samples differ by little: only another kind of pixel counts.
    const COLORREF x = drawn[i], y = reference[i];
    // The largest difference of a single channel decides. Line against fill differs by 200 in blue
    // and is counted; neighbouring palette entries pass below the limit of 48.
    const int far = std::max({std::abs(GetRValue(x) - GetRValue(y)), std::abs(GetGValue(x) - GetGValue(y)),
                              std::abs(GetBValue(x) - GetBValue(y))});
    // The black rows of the front face may start a row apart.
    const bool stripe = x == RGB(0, 0, 0) || y == RGB(0, 0, 0);
    if (a != b) ++c.coverage;
    else if (a && far > 48 && !stripe) ++c.colours;
  }
  return c;
}

}  // namespace

TEST(SurfaceRasterizer, TheFilledSurfaceIsWhatAZBufferOfItsSamplesShows) {
  struct View {
    double tip, turn;
  } views[] = {{20, 30}, {45, -120}, {60, 200}, {35, 90}};
  for (const Plane& plane : Planes())
    for (const View& v : views) {
      SCOPED_TRACE(std::string(plane.name) + " tip " + std::to_string(v.tip) + " turn " + std::to_string(v.turn));
      CPseudo3dRenderer r;
      SurfaceAlone(r, CPseudo3dRenderer::eSurfaceFilled, v.tip, v.turn);
      DibCanvas canvas(kCanvasW, kCanvasH, 24);
      RECT target{0, 0, kCanvasW, kCanvasH};
      ASSERT_TRUE(r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, plane.samples.data(), kW, kH, kW, -1, -1, -1, FALSE));
      // The reference takes projection and palette out of the renderer, so it is built after
      // Render has fitted the view to this target and data.
      const Comparison c = Compare(Pixels(canvas), FilledReference(r, plane.samples));
      // A minimum of painted pixels gives the following ratios meaning: at 4000 pixels, 80 may
      // differ in coverage and 160 in colour.
      EXPECT_GT(c.surface, 4000);
      EXPECT_LT(c.coverage, c.surface / 50) << "where the surface is";
      EXPECT_LT(c.colours, c.surface / 25) << "which sample each pixel shows";
    }
}

TEST(SurfaceRasterizer, ProfilesAreCurtainsSeenFromTheFront) {
  struct View {
    double tip, turn;
  } views[] = {{25, 30}, {40, 135}, {30, 225}};
  for (const int mode : {CPseudo3dRenderer::eSurfaceProfiles, CPseudo3dRenderer::eSurfacePaletteProfiles})
    for (const Plane& plane : Planes())
      for (const View& v : views) {
        SCOPED_TRACE(std::string(plane.name) + " mode " + std::to_string(mode) + " turn " + std::to_string(v.turn));
        CPseudo3dRenderer r;
        SurfaceAlone(r, mode, v.tip, v.turn);
        DibCanvas canvas(kCanvasW, kCanvasH, 24);
        RECT target{0, 0, kCanvasW, kCanvasH};
        ASSERT_TRUE(
            r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, plane.samples.data(), kW, kH, kW, -1, -1, -1, FALSE));
        const std::vector<COLORREF> drawn = Pixels(canvas);
        // The flag for palette fills compares with the bare number 3, so this line depends on the
        // value of eSurfacePaletteProfiles.
        const Comparison c = Compare(drawn, ProfileReference(r, plane.samples, mode == 3));
        EXPECT_GT(c.surface, 2000);
        EXPECT_LT(c.coverage, c.surface / 10) << "where the profiles are";
        EXPECT_LT(c.colours, c.surface / 5) << "fills and outlines of the profile in front";
        // The colour limit above allows a fifth of the surface to differ, which thin outlines
        // might fit into, so they are counted separately.
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), kLine), 200) << "outlined";
      }
}

TEST(SurfaceRasterizer, GridCellsAreWhatADepthBufferOfTheirQuadrilateralsShows) {
  struct View {
    double tip, turn;
  } views[] = {{30, 30}, {45, 135}, {35, 250}};
  for (const Plane& plane : Planes())
    for (const View& v : views) {
      SCOPED_TRACE(std::string(plane.name) + " turn " + std::to_string(v.turn));
      CPseudo3dRenderer r;
      SurfaceAlone(r, CPseudo3dRenderer::eSurfaceGrid, v.tip, v.turn);
      DibCanvas canvas(kCanvasW, kCanvasH, 24);
      RECT target{0, 0, kCanvasW, kCanvasH};
      ASSERT_TRUE(r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, plane.samples.data(), kW, kH, kW, -1, -1, -1, FALSE));
      const Comparison c = Compare(Pixels(canvas), GridReference(r, plane.samples));
      EXPECT_GT(c.surface, 4000);
      EXPECT_LT(c.coverage, c.surface / 100) << "where the cells are";
      EXPECT_LT(c.colours, c.surface / 25) << "outlines and fills of the cell in front";
    }
}

TEST(SurfaceRasterizer, GridCellsAreDrawnBackToFrontAndAPartialCellIsLeftOut) {
  const std::vector<Plane> planes = Planes();
  // The three turns move the far corner. Depth grows with x at 30 and 150 and falls with it at
  // 250; it falls with y at 30 and grows with it at the other two. The order of cells therefore
  // differs in each case.
  for (const double turn : {30.0, 150.0, 250.0}) {
    CPseudo3dRenderer r;
    SurfaceAlone(r, CPseudo3dRenderer::eSurfaceGrid, 30, turn);
    DibCanvas canvas(kCanvasW, kCanvasH, 24);
    RECT target{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, planes[0].samples.data(), kW, kH, kW, -1, -1, -1,
                         FALSE));
    const std::vector<COLORREF> drawn = Pixels(canvas);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), kSurfaceFill), 3000) << turn;
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), kLine), 1000) << turn;
    // The peak's top stands in front of the cells behind it: the centre of
    // the screen shows the cells of the top, filled.
    const CSurfaceProjection& p = *r.GetProjection();
    // Height 240 is just below the peak's highest sample of 245, and a few pixels around the point
    // are searched, because cells join samples four apart and do not follow the peak exactly.
    const int cx = static_cast<int>(p.ProjectX(kW / 2.0 + 0.5, kH / 2.0 + 0.5, 240));
    const int cy = static_cast<int>(p.ProjectY(kW / 2.0 + 0.5, kH / 2.0 + 0.5, 240));
    EXPECT_TRUE(canvas.Holds(cx - 3, cy - 3, cx + 4, cy + 4, kSurfaceFill) || canvas.Holds(cx - 3, cy - 3, cx + 4, cy + 4, kLine))
        << turn;
  }
  // A data rectangle narrower than one grid step draws no cell across it.
  CPseudo3dRenderer narrow;
  SurfaceAlone(narrow, CPseudo3dRenderer::eSurfaceGrid, 30, 30);
  // The data rectangle has 8 columns, 0 to 7. A step of 10 from column 7 leads to -3 and from
  // column 0 to 10, so no cell fits, although the step of 4 along y still would.
  narrow.m_gridStepX = 10;
  DibCanvas canvas(kCanvasW, kCanvasH, 24);
  RECT target{0, 0, kCanvasW, kCanvasH};
  ASSERT_TRUE(narrow.Render(canvas.Dc(), &target, RECT{0, 0, 8, kH}, planes[1].samples.data(), kW, kH, kW, -1, -1,
                            -1, FALSE));
  EXPECT_EQ(canvas.Count(0, 0, kCanvasW, kCanvasH, kSurfaceFill), 0);
}

// Only stored settings set the intensity range: zMin and zMax are the fifth
// and sixth items (12 bytes each, the value after tag and size).
void StoreIntensityRange(CPseudo3dRenderer& r, int zMin, int zMax) {
  // The bytes come from r itself, so reading them back changes the two intensity limits and keeps
  // its other settings. The values lie at bytes 56 and 68, and the getters below confirm that the
  // right items were hit.
  std::vector<BYTE> bytes = StoredBytes(r);
  std::memcpy(bytes.data() + 4 * 12 + 8, &zMin, 4);
  std::memcpy(bytes.data() + 5 * 12 + 8, &zMax, 4);
  ASSERT_TRUE(ReadStored(r, bytes, bytes.size()));
  ASSERT_EQ(r.GetZMinimum(), zMin);
  ASSERT_EQ(r.GetZMaximum(), zMax);
}

TEST(SurfaceRasterizer, SamplesOutsideAStoredIntensityRangeTakeTheLevelsOfItsEnds) {
  constexpr int kLow = 64, kHigh = 192;
  for (const Plane& plane : Planes()) {
    SCOPED_TRACE(plane.name);
    std::vector<BYTE> clamped = plane.samples;
    // A ramp sample of 0 becomes 64 and one of 255 becomes 192. All three planes have samples
    // beyond both ends of the range.
    for (BYTE& v : clamped) v = static_cast<BYTE>(std::clamp<int>(v, kLow, kHigh));
    ASSERT_NE(clamped, plane.samples) << "the plane leaves the range";
    // The filled surface reads its tables by level: a sample beyond the
    // range is drawn as the range's end.
    CPseudo3dRenderer r;
    SurfaceAlone(r, CPseudo3dRenderer::eSurfaceFilled, 30, 30);
    StoreIntensityRange(r, kLow, kHigh);
    DibCanvas drawn(kCanvasW, kCanvasH, 24), reference(kCanvasW, kCanvasH, 24);
    RECT target{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(r.Render(drawn.Dc(), &target, RECT{0, 0, kW, kH}, plane.samples.data(), kW, kH, kW, -1, -1, -1, FALSE));
    ASSERT_TRUE(
        r.Render(reference.Dc(), &target, RECT{0, 0, kW, kH}, clamped.data(), kW, kH, kW, -1, -1, -1, FALSE));
    const std::vector<COLORREF> pixels = Pixels(drawn);
    // The same renderer draws both pictures, so they must agree pixel for pixel and no tolerance
    // is needed. The count after it rules out two equal but nearly empty pictures.
    EXPECT_EQ(pixels, Pixels(reference));
    EXPECT_GT(kCanvasW * kCanvasH - std::count(pixels.begin(), pixels.end(), kSurfaceBack), 3000);
    // Palette profiles rise above the range; their faces keep to the level table.
    CPseudo3dRenderer profiles;
    SurfaceAlone(profiles, CPseudo3dRenderer::eSurfacePaletteProfiles, 30, 30);
    StoreIntensityRange(profiles, kLow, kHigh);
    DibCanvas faces(kCanvasW, kCanvasH, 24);
    RECT again{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(profiles.Render(faces.Dc(), &again, RECT{0, 0, kW, kH}, plane.samples.data(), kW, kH, kW, -1, -1, -1,
                                FALSE));
    std::set<COLORREF> allowed{kSurfaceBack, kLine};
    // A row index beyond the level table would bring in some colour outside these 256 entries, the
    // outline and the background, and that is what the count of strangers detects.
    for (int i = 0; i < 256; ++i) allowed.insert(PaletteColour(profiles.GetPalette(), i));
    int painted = 0, strangers = 0;
    for (const COLORREF c : Pixels(faces)) painted += c != kSurfaceBack && c != kLine, strangers += !allowed.count(c);
    EXPECT_GT(painted, 2000);
    EXPECT_EQ(strangers, 0) << "every face pixel is a palette colour";
  }
}

TEST(SurfaceRasterizer, StraightFromAboveTheFilledSurfaceShowsEverySampleAlongItsFloorLine) {
  const std::vector<Plane> planes = Planes();
  CPseudo3dRenderer r;
  SurfaceAlone(r, CPseudo3dRenderer::eSurfaceFilled, 90, 0);
  DibCanvas canvas(kCanvasW, kCanvasH, 24);
  RECT target{0, 0, kCanvasW, kCanvasH};
  ASSERT_TRUE(r.Render(canvas.Dc(), &target, RECT{0, 0, kW, kH}, planes[1].samples.data(), kW, kH, kW, -1, -1, -1,
                       FALSE));
  // The ramp seen from above: left dark blue, right dark red.
  const BYTE* palette = r.GetPalette();
  const CSurfaceProjection& p = *r.GetProjection();
  const int y = static_cast<int>(p.ProjectY(0, kH / 2.0, 0));
  // Sample i covers x from i to i + 1, so 0.5 and 47.5 are the middles of the first and last
  // samples. Floor height 0 serves for both because at tip 90 intensity does not move a point on
  // the screen.
  const int left = static_cast<int>(p.ProjectX(0.5, kH / 2.0, 0)), right = static_cast<int>(p.ProjectX(kW - 0.5, kH / 2.0, 0));
  EXPECT_EQ(canvas.At(left, y), PaletteColour(palette, planes[1].samples[kH / 2 * kW]));
  EXPECT_EQ(canvas.At(right, y), PaletteColour(palette, 255));
  EXPECT_GT(canvas.Count(0, 0, kCanvasW, kCanvasH, kSurfaceBack), 0);
}

TEST(SurfaceRasterizer, TablesWalkTheRoundedPositionsExactly) {
  struct Case {
    double slope;
    int unit;
  } cases[] = {{0.37, 1}, {-1.61, 1}, {2.5, 48}, {-0.001, 48}, {0, 1}};
  const int n = 50;
  for (const Case& c : cases) {
    // Positions cover t from -n to 2n with both ends, 151 entries for n = 50, stored at index t +
    // n. Steps lie between neighbouring positions, so there is one fewer.
    std::vector<int> positions(3 * n + 1), steps(3 * n);
    CSurfaceRasterizer::BuildStepTables(c.slope, n, c.unit, positions.data(), steps.data());
    for (int t = -n; t <= 2 * n; ++t) {
      const double exact = c.slope * t;
      // Positive slopes round down and the others round up, also for negative t: 0.37 * -10 gives
      // -4, and -1.61 * -10 gives 17.
      EXPECT_EQ(positions[t + n], static_cast<int>(c.slope > 0 ? std::floor(exact) : std::ceil(exact))) << c.slope;
    }
    int walked = positions[5];
    for (int t = 5; t < 3 * n; ++t) {
      EXPECT_EQ(walked * c.unit, positions[t] * c.unit);
      // A step is the change in position times the unit. For slope 2.5 and unit 48, positions go
      // from 2 at t = 1 to 5 at t = 2, so the step is 144. Adding steps from any start must
      // reproduce the table without drift.
      walked += steps[t] / c.unit;
    }
  }
  std::vector<int> heights;
  EXPECT_EQ(CSurfaceRasterizer::BuildHeightTable(heights, 100, 0, 256), 0) << "the default range needs no shift";
  EXPECT_EQ(heights.size(), 257u);
  EXPECT_EQ(heights[128], 50);
  // The result is the number of halvings: 10000 becomes 5000 and then 2500, the first value below
  // 4096. The table then has 2501 entries and its last one still reaches the full height of 100.
  EXPECT_EQ(CSurfaceRasterizer::BuildHeightTable(heights, 100, 0, 10000), 2) << "halved below 4096";
  EXPECT_EQ(heights.size(), 2501u);
  EXPECT_EQ(heights.back(), 100);
}

TEST(SurfaceRasterizer, PrintersAndMetafilesGetVectorsWhereTheModeAllowsIt) {
  const std::vector<Plane> planes = Planes();
  struct Case {
    int mode;
    bool vectors;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CPseudo3dRenderer r;
    SurfaceAlone(r, c.mode, 30, 30);
    HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    RECT target{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(r.Render(recording, &target, RECT{0, 0, kW, kH}, planes[0].samples.data(), kW, kH, kW, -1, -1, -1,
                         FALSE));
    HENHMETAFILE picture = CloseEnhMetaFile(recording);
    // Without a buffer the call returns the size needed. The limits are 115200 bytes for vectors
    // and 230400, three bytes for each canvas pixel, for a bitmap.
    const UINT bytes = GetEnhMetaFileBits(picture, 0, nullptr);
    // The work bitmap travels as its pixels; vectors are a fraction of that.
    if (c.vectors)
      EXPECT_LT(bytes, static_cast<UINT>(kCanvasW * kCanvasH * 3 / 2));
    else
      EXPECT_GT(bytes, static_cast<UINT>(kCanvasW * kCanvasH * 3));
    // Replayed, the picture is the screen's (the grid polygons are the same GDI calls).
    DibCanvas replayed(kCanvasW, kCanvasH, 24), screen(kCanvasW, kCanvasH, 24);
    ASSERT_TRUE(PlayEnhMetaFile(replayed.Dc(), picture, nullptr));
    DeleteEnhMetaFile(picture);
    RECT again{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(r.Render(screen.Dc(), &again, RECT{0, 0, kW, kH}, planes[0].samples.data(), kW, kH, kW, -1, -1, -1,
                         FALSE));
    // Mode 1 is drawn by different means on the two devices, so its edges may differ and only
    // coverage is compared, within a tenth. The other modes must match exactly under Compare.
    const Comparison d = Compare(Pixels(replayed), Pixels(screen));
    if (c.mode == 1)
      EXPECT_LT(d.coverage, d.surface / 10) << "GDI polygons cover what the raster profiles cover";
    else
      EXPECT_EQ(d.coverage + d.colours, 0);
  }
  // A printer page: the profiles as polygons, the filled surface as the work bitmap.
  const auto folder = std::filesystem::temp_directory_path() / ("yrel-surface-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "surface.pdf").string();
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  // The third field names the output file, so the job is written to the temporary folder.
  DOCINFOA info{sizeof(DOCINFOA), "Surface", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  ASSERT_GT(StartPage(printer), 0);
  CPseudo3dRenderer filled;
  SurfaceAlone(filled, 0, 30, 30);
  // The page rectangle has the size of the canvas and is moved by 100 in both directions, so
  // canvas pixel (x, y) corresponds to page pixel (100 + x, 100 + y) without scaling.
  RECT page{100, 100, 100 + kCanvasW, 100 + kCanvasH};
  ASSERT_TRUE(filled.Render(printer, &page, RECT{0, 0, kW, kH}, planes[0].samples.data(), kW, kH, kW, 2, 2, 2, FALSE));
  DibCanvas screen(kCanvasW, kCanvasH, 24);
  RECT same{0, 0, kCanvasW, kCanvasH};
  ASSERT_TRUE(filled.Render(screen.Dc(), &same, RECT{0, 0, kW, kH}, planes[0].samples.data(), kW, kH, kW, 2, 2, 2, FALSE));
  int differing = 0;
  // The page is read back before EndPage, while its pixels can still be compared with the screen
  // picture.
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) differing += GetPixel(printer, 100 + x, 100 + y) != screen.At(x, y);
  EXPECT_EQ(differing, 0) << "the same work bitmap";
  EndPage(printer);
  EndDoc(printer);
  DeleteDC(printer);
  // The folder goes last, after EndDoc and DeleteDC have finished with the file in it.
  std::filesystem::remove_all(folder);
}
