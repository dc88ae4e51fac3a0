// The pictures of the profile and line-scan bars: how the line is drawn on
// the image (moved, set, as a poly-line, free shape or spline), the
// diagram's markers and zoom, and the diagram drawn into the image.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kLine = RGB(224, 0, 0), kHandle = RGB(0, 64, 224), kMarker = RGB(0, 160, 0);

void Handle(HDC dc, int x, int y) { PictureFill(dc, x - 1, y - 1, x + 2, y + 2, kHandle); }

// Move: the line with a four-way arrow.
void PaintMoveLine(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 1, 14, 14, 1, kLine);
  PictureLine(dc, 8, 3, 8, 13, kPictureInk), PictureLine(dc, 3, 8, 13, 8, kPictureInk);
  const POINT up[] = {{6, 4}, {8, 2}, {10, 4}}, down[] = {{6, 12}, {8, 14}, {10, 12}};
  PictureShape(dc, up, 3, kPictureInk, kPictureInk), PictureShape(dc, down, 3, kPictureInk, kPictureInk);
}

// Set: a straight line between its two end handles.
void PaintSetLine(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 2, 13, 13, 2, kLine);
  Handle(dc, 2, 13), Handle(dc, 13, 2);
}

// Poly-line: straight pieces joined at handles.
void PaintPolyLine(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT p[] = {{2, 13}, {5, 4}, {10, 11}, {13, 2}};
  for (int i = 1; i < 4; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, kLine);
  for (const POINT& q : p) Handle(dc, q.x, q.y);
}

// Free shape: a hand-drawn wavy curve from the pen's tip.
void PaintFreeShape(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT p[] = {{1, 12}, {3, 9}, {4, 5}, {6, 3}, {8, 6}, {9, 10}, {11, 12}, {13, 8}, {14, 3}};
  for (int i = 1; i < 9; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, kLine);
  Handle(dc, 14, 3);
}

// Spline: a smooth curve through three handles.
void PaintSpline(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT p[] = {{2, 13}, {3, 9}, {5, 6}, {8, 5}, {11, 6}, {13, 9}, {14, 13}};
  for (int i = 1; i < 7; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, kLine);
  Handle(dc, 2, 13), Handle(dc, 8, 5), Handle(dc, 14, 13);
}

// A diagram's curve for the marker pictures.
void Diagram(HDC dc) {
  PictureLine(dc, 1, 1, 1, 14, kPictureInk), PictureLine(dc, 1, 14, 15, 14, kPictureInk);
  const POINT p[] = {{2, 12}, {5, 10}, {7, 5}, {9, 4}, {11, 8}, {14, 11}};
  for (int i = 1; i < 6; ++i) PictureLine(dc, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, kHandle);
}

// Marker 1 and 2: the diagram with its first or second marker line.
void Marker(HDC dc, int w, int h, int second) {
  PictureClear(dc, w, h), Diagram(dc);
  const int x = second ? 11 : 5;
  PictureLine(dc, x, 1, x, 13, kMarker);
  PictureFill(dc, x - 1, 1, x + 2, 1 + (second ? 4 : 2), kMarker);
}
void PaintMarker1(HDC dc, int w, int h) { Marker(dc, w, h, 0); }
void PaintMarker2(HDC dc, int w, int h) { Marker(dc, w, h, 1); }

// Zoom: the diagram with a zoom frame.
void PaintDiagramZoom(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Diagram(dc);
  PictureFrame(dc, 5, 2, 12, 9, kLine);
}

// Autozoom: the diagram with arrows out to its full range.
void PaintAutozoom(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Diagram(dc);
  const POINT left[] = {{2, 2}, {6, 0}, {6, 4}}, right[] = {{15, 2}, {11, 0}, {11, 4}};
  PictureShape(dc, left, 3, kLine, kLine), PictureShape(dc, right, 3, kLine, kLine);
  PictureLine(dc, 6, 2, 11, 2, kLine);
}

// Diagram in image: a small diagram laid over the image.
void PaintDiagramInImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 0, 0, 16, 16, RGB(24, 24, 48));
  PictureFill(dc, 3, 5, 15, 14, kPicturePaper), PictureFrame(dc, 3, 5, 15, 14, kPictureInk);
  PictureLine(dc, 4, 12, 8, 7, kLine), PictureLine(dc, 8, 7, 13, 10, kLine);
}

}  // namespace

void AppendLineBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5190", "LineMove.bmp", s, s, PaintMoveLine},
                                      {"#5191", "LineSet.bmp", s, s, PaintSetLine},
                                      {"#5192", "LinePoly.bmp", s, s, PaintPolyLine},
                                      {"#5193", "LineFreeShape.bmp", s, s, PaintFreeShape},
                                      {"#5194", "LineSpline.bmp", s, s, PaintSpline},
                                      {"#5195", "DiagramMarker1.bmp", s, s, PaintMarker1},
                                      {"#5196", "DiagramZoom.bmp", s, s, PaintDiagramZoom},
                                      {"#5197", "DiagramMarker2.bmp", s, s, PaintMarker2},
                                      {"#5198", "DiagramAutozoom.bmp", s, s, PaintAutozoom},
                                      {"#5199", "DiagramInImage.bmp", s, s, PaintDiagramInImage},
                                  });
}
