// The topography bar's pictures: how the surface is found in the stack,
// the thresholds, the filters, the geometry and its fits, the display
// kinds, the measures and the profile tools.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace topography_pictures {
namespace {

// Pixels equal to kPictureKeyColor let the button face show through, so a colour added here must
// differ from it.
constexpr COLORREF kSurface = RGB(0, 96, 192), kSlice = RGB(96, 96, 96), kMark = RGB(224, 0, 0),
                   kBright = RGB(255, 224, 0), kGreen = RGB(0, 160, 0);

// Draws n - 1 segments, so n below 2 draws nothing. Nothing checks n against the array: adding or
// removing a point means changing the count at the call too.
void Polyline(HDC dc, const POINT* p, int n, COLORREF color) {
  for (int i = 1; i < n; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, color);
}

// ---- generate: five slices of a stack seen from the side -----------------

void Slices(HDC dc, int highlighted, COLORREF highlight) {
  // Slice tops fall on rows 2, 5, 8, 11 and 14. The index counts from 0 at the top, and a value
  // outside 0 to 4 highlights none.
  for (int i = 0; i < 5; ++i) PictureFill(dc, 2, 2 + 3 * i, 14, 3 + 3 * i, i == highlighted ? highlight : kSlice);
}

// Maximum: the brightest slice stands out.
void PaintMaximum(HDC dc, int w, int h) { PictureClear(dc, w, h), Slices(dc, 2, kBright), PictureFill(dc, 1, 7, 15, 10, kBright); }

// Centre of gravity: a mark on the middle of the stack.
void PaintCenter(HDC dc, int w, int h) {
  // Index -1 matches no slice, so all five stay grey. The comma operator runs the calls left to
  // right, which keeps the clear first and lets later shapes cover earlier ones.
  PictureClear(dc, w, h), Slices(dc, -1, kSlice);
  // The box from 5 to 11 both ways centres the disc on (8, 8), over the middle slice.
  PictureDisc(dc, 5, 5, 11, 11, kMark, kPictureInk);
}

// Thresholds and maxima counted from the top (first) or the bottom (last):
// an intensity curve down the stack with the level and the slice found.
void DepthCurve(HDC dc) {
  // Points are (intensity, depth), with depth growing downwards. The peaks (11, 6) and (12, 12)
  // and the crossings of the level at x = 8 fix the rows the four painters below pass to Found, so
  // moving a point means updating those too.
  const POINT curve[] = {{2, 1}, {5, 3}, {11, 6}, {6, 9}, {12, 12}, {3, 15}};
  Polyline(dc, curve, 6, kPictureInk);
}
// Intensity runs across the picture, so a constant level is a vertical line.
void Level(HDC dc) { PictureLine(dc, 8, 0, 8, 15, kGreen); }
// The bar reaches one row to either side of y, so y = 5 gives a band from 4 to 6.
void Found(HDC dc, int y) { PictureFill(dc, 0, y - 1, 16, y + 1, kMark); }
// Going down, the curve first passes x = 8 between (5, 3) and (11, 6), at y = 4.5, hence row 5.
void PaintFirstThreshold(HDC dc, int w, int h) { PictureClear(dc, w, h), DepthCurve(dc), Level(dc), Found(dc, 5); }
// The last crossing lies between (12, 12) and (3, 15), at about y = 13.3, hence row 13.
void PaintLastThreshold(HDC dc, int w, int h) { PictureClear(dc, w, h), DepthCurve(dc), Level(dc), Found(dc, 13); }
void PaintFirstMaximum(HDC dc, int w, int h) {
  PictureClear(dc, w, h), DepthCurve(dc), Found(dc, 6);
  // The patch surrounds the peak (11, 6) and comes after Found, whose red bar would otherwise
  // cover it.
  PictureFill(dc, 10, 5, 13, 8, kBright);
}
void PaintLastMaximum(HDC dc, int w, int h) {
  PictureClear(dc, w, h), DepthCurve(dc), Found(dc, 12);
  // Same order as for the first maximum, here around the lower peak (12, 12).
  PictureFill(dc, 11, 11, 14, 14, kBright);
}

// ---- thresholds ---------------------------------------------------------------

// Intensity: a grey ramp between a low and a high mark.
void PaintIntensityThresholds(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The last column, x = 14, gives 18 * 14 = 252. One more step would be 270, which no longer fits
  // a colour byte.
  for (int x = 1; x < 15; ++x) PictureFill(dc, x, 4, x + 1, 12, RGB(18 * x, 18 * x, 18 * x));
  // Drawn after the ramp and taller than it, so both marks stay visible across the greys.
  PictureFill(dc, 4, 1, 5, 15, kMark), PictureFill(dc, 11, 1, 12, 15, kMark);
}

// Height: a surface profile between a lower and an upper level.
void SurfaceProfile(HDC dc) {
  // The extremes are y = 4 at the top and y = 12 at the bottom. Both height pictures place their
  // levels by these two rows.
  const POINT profile[] = {{0, 12}, {4, 9}, {7, 4}, {10, 7}, {15, 5}};
  Polyline(dc, profile, 5, kSurface);
}
void PaintHeightThresholds(HDC dc, int w, int h) {
  PictureClear(dc, w, h), SurfaceProfile(dc);
  // The levels stand two rows outside the extremes 4 and 12, so the whole profile lies between
  // them.
  PictureLine(dc, 0, 2, 15, 2, kMark), PictureLine(dc, 0, 14, 15, 14, kMark);
}

// Automatic z range: the levels moved onto the profile's extremes.
void PaintAutoZ(HDC dc, int w, int h) {
  PictureClear(dc, w, h), SurfaceProfile(dc);
  // Here the levels sit exactly on the extremes, which is what tells this picture from the height
  // thresholds.
  PictureLine(dc, 0, 4, 15, 4, kGreen), PictureLine(dc, 0, 12, 15, 12, kGreen);
  // The two strokes run from the picture's edges up to the levels, 0 to 3 and 13 to 15, to suggest
  // the inward move.
  PictureLine(dc, 12, 0, 12, 3, kPictureInk), PictureLine(dc, 12, 13, 12, 15, kPictureInk);
}

// ---- filters --------------------------------------------------------------------

// None: the raw, noisy line.
void PaintNoFilter(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT noisy[] = {{0, 9}, {2, 5}, {4, 11}, {6, 4}, {8, 12}, {10, 6}, {12, 10}, {15, 7}};
  Polyline(dc, noisy, 8, kPictureInk);
}

// Gauss (and FFT, which smooths the same way): a bell curve.
void PaintGaussFilter(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Pairs at equal distance from x = 8 share a height, such as 7 and 9 at y = 3 or 5 and 11 at y =
  // 10.
  const POINT bell[] = {{0, 14}, {3, 13}, {5, 10}, {7, 3}, {8, 2}, {9, 3}, {11, 10}, {13, 13}, {15, 14}};
  Polyline(dc, bell, 9, kSurface);
}

// Median: five bars, the middle one chosen.
void PaintMedianFilter(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Sorted, the tops are 2, 4, 7, 10, 12, so the red bar at index 2 with top 7 is the true median
  // as well as the middle one. Keep both true when changing a value.
  const int tops[] = {10, 4, 7, 12, 2};
  for (int i = 0; i < 5; ++i) PictureFill(dc, 1 + 3 * i, tops[i], 3 + 3 * i, 15, i == 2 ? kMark : kSlice);
}

// ---- geometry -------------------------------------------------------------------

// Inverse: a surface and its mirror image.
void PaintInverse(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Each y here and its partner in `down` add up to 16, as in 1 and 15, which mirrors the two
  // lines about row 8.
  const POINT up[] = {{0, 7}, {4, 5}, {8, 1}, {12, 5}, {15, 6}};
  const POINT down[] = {{0, 9}, {4, 11}, {8, 15}, {12, 11}, {15, 10}};
  Polyline(dc, up, 5, kSurface), Polyline(dc, down, 5, kMark);
}

// The surface the fits are drawn over.
void Ground(HDC dc) {
  // The line stays within rows 8 to 13, leaving the upper rows free for the marks that the fit
  // pictures add.
  const POINT ground[] = {{0, 13}, {3, 11}, {6, 12}, {9, 9}, {12, 10}, {15, 8}};
  Polyline(dc, ground, 6, kSurface);
}
void PaintNoFit(HDC dc, int w, int h) { PictureClear(dc, w, h), Ground(dc), PictureFrame(dc, 0, 1, 16, 6, kPictureGrey); }
// The plane starts one row below the ground's left end and finishes one row above its right end,
// so it cuts through the surface as a fit does.
void PaintPlaneFit(HDC dc, int w, int h) { PictureClear(dc, w, h), Ground(dc), PictureLine(dc, 0, 14, 15, 7, kMark); }
void PaintManualTilt(HDC dc, int w, int h) {
  // Unlike the fitted plane, this line passes above every point of the ground.
  PictureClear(dc, w, h), Ground(dc), PictureLine(dc, 0, 12, 15, 6, kMark);
  // A plus sign centred on (12, 2), clear of the tilted line.
  PictureLine(dc, 12, 0, 12, 4, kPictureInk), PictureLine(dc, 10, 2, 14, 2, kPictureInk);
}
void PaintThreePointTilt(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Ground(dc);
  // Three equal squares starting six columns apart; the last one ends at the right edge, 16.
  for (int x : {1, 7, 13}) PictureFill(dc, x, 3, x + 3, 6, kMark);
}
void PaintCylinderFit(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The body goes first because the rings and side lines outline it. The ring boxes 0 to 4 and 12
  // to 16 are centred on the body's ends, rows 2 and 14.
  PictureFill(dc, 4, 2, 12, 14, RGB(160, 200, 255));
  PictureRing(dc, 4, 0, 12, 4, kSurface), PictureRing(dc, 4, 12, 12, 16, kSurface);
  PictureLine(dc, 4, 2, 4, 14, kSurface), PictureLine(dc, 11, 2, 11, 14, kSurface);
}
void PaintSphereFit(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 1, 15, 15, RGB(160, 200, 255), kSurface);
  // The flat ring around row 8 reads as an equator, and the small patch drawn last is the
  // highlight.
  PictureRing(dc, 1, 5, 15, 11, kSurface), PictureFill(dc, 5, 4, 7, 6, kPicturePaper);
}

// Fill holes: a gap in the surface bridged.
void PaintFillHoles(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The surface breaks off at columns 5 and 11; the walls below go down to row 14 and the orange
  // block fills the space between them up to surface level.
  PictureLine(dc, 0, 9, 5, 9, kSurface), PictureLine(dc, 11, 9, 15, 9, kSurface);
  PictureLine(dc, 5, 9, 5, 14, kSurface), PictureLine(dc, 11, 9, 11, 14, kSurface);
  PictureFill(dc, 6, 9, 11, 14, RGB(255, 160, 0));
}

// ---- display --------------------------------------------------------------------

// Shaded: a lit hill, dark to bright.
void PaintShaded(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The discs shrink from r = 7 to r = 1 around (8, 9). Drawn the other way round, the largest
  // would cover the rest.
  for (int r = 7; r > 0; --r) {
    // Brightness rises towards the centre: r = 7 gives 59 and r = 1 gives 227. Thirds and halves
    // of it for red and green keep the hue blue throughout.
    const int g = 255 - 28 * r;
    PictureDisc(dc, 8 - r, 9 - r, 8 + r, 9 + r, RGB(g / 3, g / 2, g), RGB(g / 3, g / 2, g));
  }
}

// Iso-lines: nested contour rings.
void PaintIsoLines(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureRing(dc, 0, 1, 16, 15, kSurface), PictureRing(dc, 3, 4, 13, 12, kSurface), PictureRing(dc, 6, 6, 10, 10, kMark);
}

// The 2D images and the iso-lines drawn over them: intensity (grey), height
// (a colour scale) and gradient (edges); iso-lines in black on white.
void GreyImage(HDC dc) {
  // The sum x + y makes diagonal bands. The remainder caps the grey at 16 * 13 = 208, and the ramp
  // falls back to black where the sum is 14, as at x = 13, y = 1.
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; x += 2) PictureFill(dc, x, y, x + 2, y + 1, RGB(16 * ((x + y) % 14), 16 * ((x + y) % 14), 16 * ((x + y) % 14)));
}
void HeightImage(HDC dc) {
  // Runs from RGB(237, 40, 18) in row 1 to RGB(3, 40, 252) in row 14, so red stands for high and
  // blue for low, with no channel leaving the byte range.
  for (int y = 1; y < 15; ++y) PictureFill(dc, 1, y, 15, y + 1, RGB(255 - 18 * y, 40, 18 * y));
}
void PaintIntensityImage(HDC dc, int w, int h) { PictureClear(dc, w, h), GreyImage(dc), PictureFrame(dc, 0, 0, 16, 16, kPictureInk); }
void PaintHeightImage(HDC dc, int w, int h) { PictureClear(dc, w, h), HeightImage(dc), PictureFrame(dc, 0, 0, 16, 16, kPictureInk); }
void PaintGradientImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFill(dc, 1, 1, 15, 15, kPictureInk);
  PictureRing(dc, 3, 3, 13, 13, kPicturePaper), PictureLine(dc, 1, 14, 14, 1, kPictureGrey);
}
void PaintIsoOnIntensity(HDC dc, int w, int h) {
  PictureClear(dc, w, h), GreyImage(dc), PictureRing(dc, 3, 3, 13, 13, kBright);
}
// The ring has the same box as on the intensity image; the ground and the ring colour tell the two
// buttons apart.
void PaintIsoOnHeight(HDC dc, int w, int h) { PictureClear(dc, w, h), HeightImage(dc), PictureRing(dc, 3, 3, 13, 13, kPicturePaper); }
void PaintIsoBlack(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFill(dc, 1, 1, 15, 15, kPicturePaper);
  PictureRing(dc, 2, 2, 14, 14, kPictureInk), PictureRing(dc, 5, 5, 11, 11, kPictureInk);
}

// ---- measure --------------------------------------------------------------------

// Diagram: axes with a curve.
void PaintDiagram(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT c[] = {{2, 12}, {6, 5}, {9, 8}, {14, 2}};
  Polyline(dc, c, 4, kMark);
}
// Profile: a surface's cut along the line.
void PaintProfileDiagram(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  // The three blocks touch and share the base row 14, forming one stepped outline with tops 9, 4
  // and 7.
  PictureFill(dc, 2, 9, 6, 14, kSurface), PictureFill(dc, 6, 4, 10, 14, kSurface), PictureFill(dc, 10, 7, 15, 14, kSurface);
}
// Histograms of heights (blue) and gradients (grey).
void Bars(HDC dc, COLORREF color) {
  const int tops[] = {11, 6, 3, 7, 12};
  // The integer division i / 2 adds a spare column before the third and fifth bars: the left edges
  // are 3, 5, 8, 10 and 13.
  for (int i = 0; i < 5; ++i) PictureFill(dc, 3 + 2 * i + i / 2, tops[i], 5 + 2 * i + i / 2, 14, color);
}
void PaintHeightHistogram(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureAxes(dc), Bars(dc, kSurface); }
// Only the colour separates this from the height histogram. With equal colours, a check for
// distinct pictures would find two alike.
void PaintGradientHistogram(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureAxes(dc), Bars(dc, kSlice); }
// Curve of tp: the bearing ratio, an S curve falling across the diagram.
void PaintCurveOfTp(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  // y grows at every point, so the curve only falls, as a cumulative ratio must.
  const POINT c[] = {{2, 1}, {4, 3}, {6, 6}, {9, 9}, {12, 12}, {15, 13}};
  Polyline(dc, c, 6, kGreen);
}
// Roughness: a rough line with its mean line.
void PaintRoughness(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT rough[] = {{0, 8}, {2, 4}, {3, 10}, {5, 5}, {7, 12}, {9, 3}, {11, 11}, {13, 6}, {15, 9}};
  Polyline(dc, rough, 9, kPictureInk);
  // The nine y values add up to 68, an average of about 7.6, so row 8 is close to the true mean.
  PictureLine(dc, 0, 8, 15, 8, kMark);
}
// Volume: a filled hill over its base.
void PaintVolume(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Both ends lie on row 14, where the base line is drawn afterwards over the shape's lower edge.
  const POINT hill[] = {{0, 14}, {3, 9}, {6, 4}, {9, 3}, {12, 8}, {15, 14}};
  PictureShape(dc, hill, 6, RGB(160, 200, 255), kSurface);
  PictureLine(dc, 0, 14, 15, 14, kPictureInk);
}

// ---- profile --------------------------------------------------------------------

void Surface(HDC dc) { PictureFill(dc, 1, 1, 15, 15, RGB(200, 220, 255)), PictureFrame(dc, 1, 1, 15, 15, kSurface); }
void PaintHorizontalProfile(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Surface(dc), PictureFill(dc, 1, 7, 15, 9, kMark);
}
void PaintVerticalProfile(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Surface(dc), PictureFill(dc, 7, 1, 9, 15, kMark);
}
// Equal scaling: a square diagram whose axes carry the same steps.
void PaintEqualScaling(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  // i takes 4, 8 and 12, giving ticks at x = 5, 9, 13 and y = 10, 6, 2: four pixels apart on both
  // axes.
  for (int i = 4; i < 15; i += 4) PictureLine(dc, i + 1, 12, i + 1, 14, kPictureInk), PictureLine(dc, 1, 14 - i, 3, 14 - i, kPictureInk);
  // Nine by nine, so the frame is a true square.
  PictureFrame(dc, 5, 2, 14, 11, kMark);
}

}  // namespace
}  // namespace topography_pictures

void AppendTopographyBarPictures(std::vector<ButtonPicture>& pictures) {
  using namespace topography_pictures;
  // The painters use w and h only for PictureClear and draw at fixed coordinates up to 16, so
  // another size would not scale the drawings.
  const int s = kBarPictureSize;
  // Appends, leaving entries already in the list in place. File names must stay unique, because
  // the picture writer puts them all in one folder and a repeated name would overwrite the earlier
  // file.
  pictures.insert(pictures.end(), {
                                      {"#1247", "TopoMaximum.bmp", s, s, PaintMaximum},
                                      {"#1225", "TopoCenter.bmp", s, s, PaintCenter},
                                      {"#1232", "TopoFirstThreshold.bmp", s, s, PaintFirstThreshold},
                                      {"#1245", "TopoLastThreshold.bmp", s, s, PaintLastThreshold},
                                      {"#1293", "TopoFirstMaximum.bmp", s, s, PaintFirstMaximum},
                                      {"#1294", "TopoLastMaximum.bmp", s, s, PaintLastMaximum},
                                      {"#1254", "TopoIntensityThresholds.bmp", s, s, PaintIntensityThresholds},
                                      {"#1256", "TopoHeightThresholds.bmp", s, s, PaintHeightThresholds},
                                      {"#1255", "TopoAutoZ.bmp", s, s, PaintAutoZ},
                                      {"#1231", "TopoFilterNone.bmp", s, s, PaintNoFilter},
                                      {"#1229", "TopoFilterGauss.bmp", s, s, PaintGaussFilter},
                                      {"#1230", "TopoFilterMedian.bmp", s, s, PaintMedianFilter},
                                      {"#1240", "TopoInverse.bmp", s, s, PaintInverse},
                                      {"#1234", "TopoNoFit.bmp", s, s, PaintNoFit},
                                      {"#1235", "TopoPlaneFit.bmp", s, s, PaintPlaneFit},
                                      {"#1246", "TopoManualTilt.bmp", s, s, PaintManualTilt},
                                      {"#1292", "TopoThreePointTilt.bmp", s, s, PaintThreePointTilt},
                                      {"#1233", "TopoCylinderFit.bmp", s, s, PaintCylinderFit},
                                      {"#1236", "TopoSphereFit.bmp", s, s, PaintSphereFit},
                                      {"#1291", "TopoFillHoles.bmp", s, s, PaintFillHoles},
                                      {"#1010", "SurfaceShaded.bmp", s, s, PaintShaded},
                                      {"#1243", "TopoIsoLines.bmp", s, s, PaintIsoLines},
                                      {"#1239", "TopoImageIntensity.bmp", s, s, PaintIntensityImage},
                                      {"#1258", "TopoImageHeight.bmp", s, s, PaintHeightImage},
                                      {"#1237", "TopoImageGradient.bmp", s, s, PaintGradientImage},
                                      {"#1242", "TopoIsoIntensity.bmp", s, s, PaintIsoOnIntensity},
                                      {"#1244", "TopoIsoHeight.bmp", s, s, PaintIsoOnHeight},
                                      {"#1241", "TopoIsoBlack.bmp", s, s, PaintIsoBlack},
                                      {"#1228", "TopoDiagram.bmp", s, s, PaintDiagram},
                                      {"#1248", "TopoProfileDiagram.bmp", s, s, PaintProfileDiagram},
                                      {"#1259", "TopoHeightHistogram.bmp", s, s, PaintHeightHistogram},
                                      {"#1227", "TopoCurveOfTp.bmp", s, s, PaintCurveOfTp},
                                      {"#1238", "TopoGradientHistogram.bmp", s, s, PaintGradientHistogram},
                                      {"#1249", "TopoRoughness.bmp", s, s, PaintRoughness},
                                      {"#1257", "TopoVolume.bmp", s, s, PaintVolume},
                                      {"#1251", "TopoHorizontalProfile.bmp", s, s, PaintHorizontalProfile},
                                      {"#1252", "TopoVerticalProfile.bmp", s, s, PaintVerticalProfile},
                                      {"#1154", "TopoEqualScaling.bmp", s, s, PaintEqualScaling},
                                  });
}
