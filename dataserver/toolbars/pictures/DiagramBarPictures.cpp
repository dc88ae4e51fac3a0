// The pictures the diagram bars share: the diagram layouts (all graphs in
// one, one per channel or region, graphs with symbols), the image beneath
// the diagram and the value table (show, copy, save).
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kFirst = RGB(224, 0, 0), kSecond = RGB(0, 160, 0);

void Frame(HDC dc, int left, int top, int right, int bottom) {
  PictureFill(dc, left, top, right, bottom, kPicturePaper);
  PictureFrame(dc, left, top, right, bottom, kPictureInk);
}

// All in one diagram: two graphs in one frame.
void PaintAllInOne(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Frame(dc, 0, 1, 16, 15);
  PictureLine(dc, 2, 11, 6, 6, kFirst), PictureLine(dc, 6, 6, 13, 9, kFirst);
  PictureLine(dc, 2, 8, 7, 12, kSecond), PictureLine(dc, 7, 12, 13, 4, kSecond);
}

// One diagram each: two frames, one graph in each.
void PaintOnePerItem(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Frame(dc, 0, 0, 16, 8), Frame(dc, 0, 8, 16, 16);
  PictureLine(dc, 2, 6, 7, 2, kFirst), PictureLine(dc, 7, 2, 13, 4, kFirst);
  PictureLine(dc, 2, 10, 8, 13, kSecond), PictureLine(dc, 8, 13, 13, 10, kSecond);
}

// Graphs with symbols: a black graph with square and round marks.
void PaintMono(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Frame(dc, 0, 1, 16, 15);
  PictureLine(dc, 3, 11, 8, 5, kPictureInk), PictureLine(dc, 8, 5, 13, 9, kPictureInk);
  PictureFill(dc, 2, 10, 5, 13, kPictureInk), PictureFill(dc, 12, 8, 15, 11, kPictureInk);
  PictureRing(dc, 6, 3, 11, 8, kPictureInk);
}

// A table of values: a header row and lines.
void Table(HDC dc, int left, int top, int right, int bottom) {
  Frame(dc, left, top, right, bottom);
  PictureFill(dc, left + 1, top + 1, right - 1, top + 3, RGB(0, 0, 128));
  for (int y = top + 5; y < bottom - 1; y += 2) PictureLine(dc, left + 2, y, right - 3, y, kPictureGrey);
  PictureLine(dc, (left + right) / 2, top + 3, (left + right) / 2, bottom - 2, kPictureGrey);
}

// Show the image beneath the diagram: an image with a region on it.
void PaintShowImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 15, 15, RGB(24, 24, 48)), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
  PictureDisc(dc, 3, 4, 8, 9, RGB(96, 96, 160), RGB(96, 96, 160));
  PictureRing(dc, 6, 6, 14, 13, RGB(255, 255, 0));
}

void PaintShowTable(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Table(dc, 1, 1, 15, 15);
}

// Copy the table: the table with a second sheet behind it.
void PaintCopyTable(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Frame(dc, 5, 0, 16, 11);
  Table(dc, 0, 5, 11, 16);
}

// Save the table: the table with a disk beside it.
void PaintSaveTable(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Table(dc, 0, 0, 11, 12);
  PictureFill(dc, 8, 8, 16, 16, RGB(0, 0, 128));
  PictureFill(dc, 10, 8, 14, 11, RGB(192, 192, 208)), PictureFill(dc, 9, 13, 15, 16, kPicturePaper);
}

}  // namespace

void AppendDiagramBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1190", "DiagramAllInOne.bmp", s, s, PaintAllInOne},
                                      {"#1186", "DiagramOnePerItem.bmp", s, s, PaintOnePerItem},
                                      {"#1189", "DiagramMono.bmp", s, s, PaintMono},
                                      {"#1192", "ImageShow.bmp", s, s, PaintShowImage},
                                      {"#1094", "TableShow.bmp", s, s, PaintShowTable},
                                      {"#1091", "TableCopy.bmp", s, s, PaintCopyTable},
                                      {"#1093", "TableSave.bmp", s, s, PaintSaveTable},
                                  });
}
