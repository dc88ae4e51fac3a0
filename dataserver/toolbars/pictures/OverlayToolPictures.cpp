// The overlay editor's tools as the overlay bar, the region bars and the
// profile's measurement toolbar show them: the shapes drawn, the angle, the scale bar, palette and text, delete, the
// multi-draw and measurement modes and hiding the overlay.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

// The closed shapes use kShape for the edge and kFill for the inside; the open ones use kShape
// alone.
constexpr COLORREF kShape = RGB(0, 0, 160), kFill = RGB(160, 200, 255), kWarn = RGB(224, 0, 0);

void Polyline(HDC dc, const POINT* p, int n, COLORREF color) {
  // Joins n points with n - 1 pieces and leaves the last point unconnected to the first. With n of
  // 0 or 1 nothing is drawn.
  for (int i = 1; i < n; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, color);
}

// The comma operator works from left to right, so the picture is cleared before the line is drawn.
// The one-line painters below rely on the same order.
void PaintLineTool(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureLine(dc, 2, 13, 13, 2, kShape); }

// One set of points serves both poly-line tools. PictureShape closes it from (13, 13) back to (2,
// 12) and fills it, while Polyline leaves that side open. The count of 5 in both calls has to
// follow the array's length.
const POINT kPoly[] = {{2, 12}, {5, 3}, {10, 6}, {13, 2}, {13, 13}};
void PaintClosedPolyline(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureShape(dc, kPoly, 5, kFill, kShape); }
void PaintOpenPolyline(HDC dc, int w, int h) { PictureClear(dc, w, h), Polyline(dc, kPoly, 5, kShape); }

// The ellipse's box is 14 by 8 pixels and the circle's 12 by 12; only the box makes the
// difference.
void PaintEllipseTool(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureDisc(dc, 1, 4, 15, 12, kFill, kShape); }
void PaintCircleTool(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureDisc(dc, 2, 2, 14, 14, kFill, kShape); }

// Shared in the same way: the closed shape joins (7, 13) to (3, 12), the open one leaves that gap.
// Both calls pass the length, 8, by hand.
const POINT kFree[] = {{3, 12}, {2, 7}, {4, 3}, {8, 2}, {12, 4}, {13, 8}, {10, 10}, {7, 13}};
void PaintClosedFreeShape(HDC dc, int w, int h) { PictureClear(dc, w, h), PictureShape(dc, kFree, 8, kFill, kShape); }
void PaintOpenFreeShape(HDC dc, int w, int h) { PictureClear(dc, w, h), Polyline(dc, kFree, 8, kShape); }

// Angle: two legs from one vertex and the arc between them.
void PaintAngleTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 2, 13, 14, 13, kShape), PictureLine(dc, 2, 13, 11, 2, kShape);
  // The arc starts on the flat leg, six pixels from the vertex at (2, 13), and ends at (6, 8) on
  // the slanted one: five rows up, that leg has moved 9 * 5 / 11, about 4 columns, to the right.
  // Moving a leg means moving these points too.
  const POINT arc[] = {{8, 13}, {8, 11}, {7, 9}, {6, 8}};
  Polyline(dc, arc, 4, kWarn);
}

// Arrows: an open head of two strokes or a closed filled head.
void PaintOpenArrow(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureLine(dc, 2, 13, 13, 2, kShape);
  // Both strokes start at the tip, (13, 2), where the shaft ends.
  PictureLine(dc, 13, 2, 7, 3, kShape), PictureLine(dc, 13, 2, 12, 8, kShape);
}
void PaintClosedArrow(HDC dc, int w, int h) {
  // The shaft stops at (10, 5), about the middle of the head's base from (7, 3) to (12, 8), so
  // that it does not blunt the tip at (14, 1).
  PictureClear(dc, w, h), PictureLine(dc, 2, 13, 10, 5, kShape);
  const POINT head[] = {{14, 1}, {7, 3}, {12, 8}};
  PictureShape(dc, head, 3, kShape, kShape);
}

// Scale bar: a bar with its end ticks.
void PaintScaleBar(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 9, 15, 12, kPictureInk);
  // The ticks stand in the bar's first and last columns, 1 and 14, and end on its bottom row, so
  // they rise only above it.
  PictureFill(dc, 1, 5, 2, 12, kPictureInk), PictureFill(dc, 14, 5, 15, 12, kPictureInk);
  PictureFill(dc, 5, 3, 11, 5, kPictureGrey);
}

// Palette: the colour bar drawn into the image.
void PaintPaletteTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Red falls from 238 to 17 while green rises from 17 to 238 over rows 1 to 14. With steps of 17
  // both stay within 0 to 255 up to row 15; more rows would need a smaller step.
  for (int y = 1; y < 15; ++y) PictureFill(dc, 5, y, 11, y + 1, RGB(255 - 17 * y, 17 * y, 128));
  PictureFrame(dc, 4, 0, 12, 16, kPictureInk);
}

// Text: a capital A.
void PaintTextTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The second pass repeats both legs one column to the right, which makes them two pixels wide.
  for (int i = 0; i < 2; ++i) {
    PictureLine(dc, 2 + i, 14, 7 + i, 1, kPictureInk);
    PictureLine(dc, 8 + i, 1, 13 + i, 14, kPictureInk);
  }
  PictureFill(dc, 5, 9, 12, 11, kPictureInk);
}

// Delete: a red cross.
void PaintDeleteTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 0; i < 3; ++i) {
    // The two strokes mirror each other about the picture's middle, x becoming 15 - x: 1 + i turns
    // into 14 - i and 12 + i into 3 - i. Three passes side by side give the cross its thickness.
    PictureLine(dc, 1 + i, 2, 12 + i, 13, kWarn);
    PictureLine(dc, 14 - i, 2, 3 - i, 13, kWarn);
  }
}

// Multi-draw: the same shape drawn again and again.
void PaintMultiDraw(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Counts down so that the front frame, i = 0, is drawn last. The frames are hollow and cross
  // each other, and at the crossings the later colour wins, here kShape over grey.
  for (int i = 2; i >= 0; --i)
    PictureFrame(dc, 1 + 3 * i, 1 + 3 * i, 9 + 3 * i, 9 + 3 * i, i ? kPictureGrey : kShape);
}

// Measurement: a ruler.
void PaintMeasureTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 0, 5, 16, 11, RGB(255, 224, 128)), PictureFrame(dc, 0, 5, 16, 11, kPictureInk);
  // Ticks stand at every even x from 2 to 14. Those at 4, 8 and 12 reach row 8, the others row 7,
  // which gives the long and short marks of a ruler.
  for (int x = 2; x < 15; x += 2) PictureLine(dc, x, 5, x, x % 4 ? 7 : 8, kPictureInk);
}

// Hide: an eye closed by a stroke.
void PaintHideOverlay(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 4, 15, 12, kPicturePaper, kPictureInk);
  PictureDisc(dc, 5, 5, 11, 11, kShape, kShape);
  // The stroke has to come after both discs, or the eye would cover it.
  for (int i = 0; i < 2; ++i) PictureLine(dc, 2 + i, 14, 13 + i, 1, kWarn);
}

// A line `Width` pixels thick across the picture, as the elements are drawn.
template <int Width>
void PaintLineWidth(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Centres the line, rounding down. At a height of 16, width 1 fills row 7, width 3 rows 6 to 8
  // and width 6 rows 5 to 10. Unlike the other tools here, this one takes its position and length
  // from h and w.
  const int top = (h - Width) / 2;
  PictureFill(dc, 1, top, w - 1, top + Width, kPictureInk);
}

}  // namespace

// The widths form a list of their own, which AppendOverlayToolPictures does not add. The width is
// a template argument, so each row names its own instance with the same parameters as any other
// painter; a further width needs a further row.
void AppendLineWidthPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1159", "LineWidth1.bmp", s, s, PaintLineWidth<1>},
                                      {"#1160", "LineWidth2.bmp", s, s, PaintLineWidth<2>},
                                      {"#1161", "LineWidth3.bmp", s, s, PaintLineWidth<3>},
                                      {"#1162", "LineWidth4.bmp", s, s, PaintLineWidth<4>},
                                      {"#1163", "LineWidth5.bmp", s, s, PaintLineWidth<5>},
                                      {"#1164", "LineWidth6.bmp", s, s, PaintLineWidth<6>},
                                  });
}

// The names do not form one unbroken run, as the angle tool's stands apart at the end, so a name
// can't be worked out from an entry's place in the list.
void AppendOverlayToolPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5200", "ToolLine.bmp", s, s, PaintLineTool},
                                      {"#5201", "ToolClosedPolyline.bmp", s, s, PaintClosedPolyline},
                                      {"#5202", "ToolOpenPolyline.bmp", s, s, PaintOpenPolyline},
                                      {"#5203", "ToolEllipse.bmp", s, s, PaintEllipseTool},
                                      {"#5204", "ToolClosedFreeShape.bmp", s, s, PaintClosedFreeShape},
                                      {"#5205", "ToolOpenFreeShape.bmp", s, s, PaintOpenFreeShape},
                                      {"#5206", "ToolCircle.bmp", s, s, PaintCircleTool},
                                      {"#5207", "ToolOpenArrow.bmp", s, s, PaintOpenArrow},
                                      {"#5208", "ToolClosedArrow.bmp", s, s, PaintClosedArrow},
                                      {"#5209", "ToolScaleBar.bmp", s, s, PaintScaleBar},
                                      {"#5210", "ToolPalette.bmp", s, s, PaintPaletteTool},
                                      {"#5211", "ToolText.bmp", s, s, PaintTextTool},
                                      {"#5212", "ToolDelete.bmp", s, s, PaintDeleteTool},
                                      {"#5213", "ToolMultiDraw.bmp", s, s, PaintMultiDraw},
                                      {"#5214", "ToolMeasure.bmp", s, s, PaintMeasureTool},
                                      {"#5215", "ToolHide.bmp", s, s, PaintHideOverlay},
                                      {"#1136", "ToolAngle.bmp", s, s, PaintAngleTool},
                                  });
}
