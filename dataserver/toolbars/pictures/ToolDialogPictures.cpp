// The pictures of the display tool windows' owner-drawn buttons: the
// animation player, the lookup-table shapes and the brightness and contrast
// symbols beside their sliders.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

// kStop colours both the stop square and the ring and arrow head of PaintResetShape, so changing
// it alters both.
constexpr COLORREF kPlay = RGB(0, 128, 0), kStop = RGB(192, 0, 0), kCurve = RGB(0, 0, 192);

// The base stands at left and the tip at right, level with row 8, midway between 3 and 13. Callers
// pass left smaller than right; swapped values would turn the arrow round.
void Right(HDC dc, int left, int right) {
  const POINT t[] = {{left, 3}, {right, 8}, {left, 13}};
  PictureShape(dc, t, 3, kPlay, kPictureInk);
}
// Mirror of Right: the tip is at left and the base at right, with the arguments still in ascending
// order.
void Left(HDC dc, int left, int right) {
  const POINT t[] = {{right, 3}, {left, 8}, {right, 13}};
  PictureShape(dc, t, 3, kPlay, kPictureInk);
}
void Bar(HDC dc, int x) { PictureFill(dc, x, 3, x + 2, 14, kPictureInk); }

// The comma operator runs left to right, so the background is cleared before the arrow is drawn. w
// and h reach only PictureClear; the shapes keep fixed coordinates and do not scale with the size.
void PaintForward(HDC dc, int w, int h) { PictureClear(dc, w, h), Right(dc, 4, 12); }
void PaintBackward(HDC dc, int w, int h) { PictureClear(dc, w, h), Left(dc, 3, 11); }
// The arrows take columns 0 to 7 and 8 to 15, so they stay clear of each other.
void PaintBackAndForth(HDC dc, int w, int h) { PictureClear(dc, w, h), Left(dc, 0, 7), Right(dc, 8, 15); }
void PaintStop(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 4, 4, 12, 12, kStop), PictureFrame(dc, 4, 4, 12, 12, kPictureInk);
}
// The bar's place tells the pairs apart: here it stands in front of the tip, from 2 to 4 with the
// tip at 5, while in PaintStepBackward it stands behind the base.
void PaintToStart(HDC dc, int w, int h) { PictureClear(dc, w, h), Bar(dc, 2), Left(dc, 5, 13); }
void PaintStepBackward(HDC dc, int w, int h) { PictureClear(dc, w, h), Left(dc, 2, 10), Bar(dc, 12); }
void PaintStepForward(HDC dc, int w, int h) { PictureClear(dc, w, h), Bar(dc, 2), Right(dc, 5, 13); }
void PaintToEnd(HDC dc, int w, int h) { PictureClear(dc, w, h), Right(dc, 2, 10), Bar(dc, 12); }

// The shapes: a curve of the table over the input, in a frame.
void Frame(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 15, 15, kPicturePaper), PictureFrame(dc, 1, 1, 15, 15, kPictureGrey);
}
// The block is centred on the point: Knot(dc, 3, 12) fills from (2, 11) to (5, 14).
void Knot(HDC dc, int x, int y) { PictureFill(dc, x - 1, y - 1, x + 2, y + 2, kPictureInk); }
// Joins neighbouring points, so count points give count - 1 lines and fewer than two give none.
// The count must not exceed the array's length.
void Through(HDC dc, const POINT* points, int count) {
  for (int i = 1; i < count; ++i) PictureLine(dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, kCurve);
}
void PaintRamp(HDC dc, int w, int h) {
  Frame(dc, w, h);
  // Both knots lie on the line, whose points all have x + y = 15. Rows grow downwards, so it rises
  // from lower left to upper right.
  PictureLine(dc, 2, 13, 13, 2, kCurve), Knot(dc, 3, 12), Knot(dc, 12, 3);
}
void PaintPolyLine(HDC dc, int w, int h) {
  Frame(dc, w, h);
  const POINT p[] = {{3, 12}, {6, 6}, {9, 10}, {12, 3}};
  Through(dc, p, 4);
  // Knots come after the lines so that they lie on top.
  for (const POINT& k : p) Knot(dc, k.x, k.y);
}
void PaintSpline(HDC dc, int w, int h) {
  Frame(dc, w, h);
  // Six short straight lines stand in for the smooth curve. The knots are placed separately and
  // need not match a point: the block of Knot(dc, 12, 4) still covers the point (12, 5).
  const POINT p[] = {{2, 13}, {4, 9}, {6, 7}, {8, 7}, {10, 8}, {12, 5}, {13, 2}};
  Through(dc, p, 7);
  Knot(dc, 3, 12), Knot(dc, 8, 7), Knot(dc, 12, 4);
}
void PaintGamma(HDC dc, int w, int h) {
  Frame(dc, w, h);
  // The curve climbs 8 of its 11 rows within the first 3 of its 11 columns, then flattens.
  const POINT p[] = {{2, 13}, {3, 8}, {5, 5}, {8, 3}, {13, 2}};
  Through(dc, p, 5);
}
void PaintResetShape(HDC dc, int w, int h) {
  Frame(dc, w, h);
  // The same diagonal as in PaintRamp, in grey, as the shape returned to.
  PictureLine(dc, 2, 13, 13, 2, kPictureGrey);
  PictureRing(dc, 4, 4, 12, 12, kStop);
  const POINT head[] = {{10, 2}, {13, 5}, {9, 6}};
  PictureShape(dc, head, 3, kStop, kStop);
}

// Brightness: a sun; contrast: a disc half black, half white.
void PaintBrightness(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 8, 0, 8, 15, kPictureInk), PictureLine(dc, 0, 8, 15, 8, kPictureInk);
  PictureLine(dc, 2, 2, 13, 13, kPictureInk), PictureLine(dc, 13, 2, 2, 13, kPictureInk);
  // Drawn last so that it covers the crossing of the four lines and leaves only their ends as
  // rays.
  PictureDisc(dc, 4, 4, 13, 13, RGB(255, 224, 0), kPictureInk);
}
void PaintContrast(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 2, 2, 15, 15, kPicturePaper, kPictureInk);
  // The first and last points share column 8, so the closing edge is the upright that divides the
  // disc, with the dark half on the right.
  const POINT half[] = {{8, 3}, {11, 4}, {13, 6}, {14, 8}, {13, 11}, {11, 13}, {8, 14}};
  PictureShape(dc, half, 7, kPictureInk, kPictureInk);
}

}  // namespace

// Adds to the end and keeps what the vector already holds; a second call would add the same
// entries again. Nothing is painted here, as each entry only carries its paint function.
void AppendToolDialogPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#3140", "AnimateBackward.ico", s, s, PaintBackward, true},
                                      {"#3141", "AnimateToEnd.ico", s, s, PaintToEnd, true},
                                      {"#3142", "AnimateForward.ico", s, s, PaintForward, true},
                                      {"#3143", "AnimateToStart.ico", s, s, PaintToStart, true},
                                      {"#3144", "AnimateBackAndForth.ico", s, s, PaintBackAndForth, true},
                                      {"#3145", "AnimateStepBackward.ico", s, s, PaintStepBackward, true},
                                      {"#3146", "AnimateStepForward.ico", s, s, PaintStepForward, true},
                                      {"#3147", "AnimateStop.ico", s, s, PaintStop, true},
                                      {"#3148", "Brightness.ico", s, s, PaintBrightness, true},
                                      {"#3149", "Contrast.ico", s, s, PaintContrast, true},
                                      {"#1101", "ShapeGamma.ico", s, s, PaintGamma, true},
                                      {"#1102", "ShapePolyLine.ico", s, s, PaintPolyLine, true},
                                      {"#1103", "ShapeRamp.ico", s, s, PaintRamp, true},
                                      {"#1104", "ShapeReset.ico", s, s, PaintResetShape, true},
                                      {"#1105", "ShapeSpline.ico", s, s, PaintSpline, true},
                                  });
}
