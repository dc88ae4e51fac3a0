// The session bar's pictures: the files and display block (new, open,
// save, save as, import, export, full screen, multi print, memory and disk,
// exit) and the image operations block (projection, depth coding, stereo,
// ratio, copy, filter, interpolate, shift, unmix, duplicate, contrast).
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace main_bar_pictures {
namespace {

// The named namespace around these helpers keeps short names such as Sheet and Image out of the
// global scope.
constexpr COLORREF kRed = RGB(224, 0, 0), kGreen = RGB(0, 176, 0), kBlue = RGB(0, 64, 224),
                   kYellow = RGB(240, 208, 0), kFolder = RGB(232, 192, 64), kDisk = RGB(48, 64, 160),
                   kMetal = RGB(200, 200, 200), kDark = RGB(32, 32, 32);

// A sheet of paper with its corner folded.
void Sheet(HDC dc, int left, int top, int right, int bottom) {
  // A polygon paints its corner points, so right and bottom are the last column and row of the
  // sheet here, not one past them as in PictureFill. Sheet(3, 1, 13, 15) covers columns 3 to 13
  // and rows 1 to 15.
  const POINT outline[] = {{left, top}, {right - 4, top}, {right, top + 4}, {right, bottom}, {left, bottom}};
  PictureShape(dc, outline, 5, kPicturePaper, kPictureInk);
  // The fold shares the slanted edge of the outline, from (9, 1) to (13, 5) for the same sheet,
  // and has to follow it because the paper would cover it.
  const POINT fold[] = {{right - 4, top}, {right - 4, top + 4}, {right, top + 4}};
  PictureShape(dc, fold, 3, kMetal, kPictureInk);
}

// A floppy disk: body, shutter and label.
void Floppy(HDC dc, int left, int top) {
  // The body takes 12 by 12 pixels, and the later parts stay inside its frame: the shutter starts
  // one row below the top edge and the label ends just above the bottom one.
  PictureFill(dc, left, top, left + 12, top + 12, kDisk);
  PictureFrame(dc, left, top, left + 12, top + 12, kPictureInk);
  PictureFill(dc, left + 3, top + 1, left + 9, top + 5, kMetal);
  PictureFill(dc, left + 2, top + 7, left + 10, top + 11, kPicturePaper);
}

// An arrow from (x0, y) to (x1, y), its head at x1.
void ArrowX(HDC dc, int x0, int x1, int y, COLORREF color) {
  PictureLine(dc, x0, y, x1, y, color);
  // d steps from the tip back towards the tail, whichever way the arrow points. With x0 = 0 and x1
  // = 10 it is -1, and the head's growing strokes stand in columns 9, 8 and 7.
  const int d = x1 > x0 ? -1 : 1;
  for (int i = 1; i <= 3; ++i) PictureLine(dc, x1 + d * i, y - i, x1 + d * i, y + i + 1, color);
}

// A little image: a framed dark square with a bright spot.
void Image(HDC dc, int left, int top, int size, COLORREF spot) {
  PictureFill(dc, left, top, left + size, top + size, kDark);
  PictureFrame(dc, left, top, left + size, top + size, kPictureInk);
  // The spot is inset by a quarter of the size, rounded down. A size of 9 gives an inset of 2 and
  // a box 5 pixels wide. Passing the spot colour as the edge too leaves the disc without an
  // outline.
  PictureDisc(dc, left + size / 4, top + size / 4, left + size - size / 4, top + size - size / 4, spot, spot);
}

void PaintNew(HDC dc, int w, int h) {
  // Clearing comes first in each painter, since it fills the whole picture and would wipe out
  // anything drawn before it.
  PictureClear(dc, w, h);
  Sheet(dc, 3, 1, 13, 15);
  PictureLine(dc, 1, 1, 4, 4, kYellow), PictureLine(dc, 4, 1, 1, 4, kYellow);
}

void PaintOpen(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The back goes first with its tab at the upper left; the lid then covers its lower part. Both
  // share the bottom edge, while the lid's top edge lies two columns to the right, which makes it
  // lean.
  const POINT back[] = {{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 14}, {1, 14}};
  PictureShape(dc, back, 6, kFolder, kPictureInk);
  const POINT lid[] = {{3, 8}, {15, 8}, {13, 14}, {1, 14}};
  PictureShape(dc, lid, 4, RGB(248, 224, 128), kPictureInk);
}

void PaintSave(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Floppy(dc, 2, 2);
}

void PaintSaveAs(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Floppy(dc, 1, 1);
  // Two parallel strokes, the second starting one column further right, make the pencil thicker
  // than a single line. The disk sits one pixel nearer the corner than in PaintSave to leave room
  // for it.
  PictureLine(dc, 9, 14, 15, 8, kRed), PictureLine(dc, 10, 14, 15, 9, kRed);
}

void PaintImport(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Sheet(dc, 7, 1, 15, 14);
  // Drawn after the sheet, so that the head, in columns 7 to 9, lies on the paper.
  ArrowX(dc, 0, 10, 8, kGreen);
}

void PaintExport(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Sheet(dc, 1, 1, 9, 14);
  // The tail starts on the sheet and the tip ends in column 15, which puts the whole head outside
  // the paper.
  ArrowX(dc, 5, 15, 8, kRed);
}

void PaintFullScreen(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 2, 15, 12, kBlue), PictureFrame(dc, 1, 2, 15, 12, kPictureInk);
  PictureFill(dc, 6, 12, 10, 14, kPictureGrey), PictureFill(dc, 4, 14, 12, 15, kPictureInk);
  // One dot near each corner, two pixels in from the frame: the frame's columns are 1 and 14, the
  // dots' columns 3 and 12.
  for (POINT c : {POINT{3, 4}, POINT{12, 4}, POINT{3, 9}, POINT{12, 9}})
    PictureFill(dc, c.x, c.y, c.x + 1, c.y + 1, kPicturePaper);
}

void PaintMultiPrint(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Sheet(dc, 5, 0, 12, 7);
  // The printer's body covers the bottom row of the sheet above, and the printed page then covers
  // the body's bottom row, so the paper seems to pass through. Another order would break this.
  PictureFill(dc, 1, 7, 15, 13, kMetal), PictureFrame(dc, 1, 7, 15, 13, kPictureInk);
  PictureFill(dc, 3, 12, 13, 15, kPicturePaper), PictureFrame(dc, 3, 12, 13, 15, kPictureInk);
  PictureFill(dc, 12, 9, 14, 10, kGreen);
}

void PaintRam(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 4, 14, 12, RGB(16, 16, 16));
  // Five contacts at x = 3, 5, 7, 9 and 11, on both long sides. The comma keeps both fills in the
  // loop, which has no braces.
  for (int x = 3; x < 13; x += 2) PictureFill(dc, x, 2, x + 1, 4, kYellow), PictureFill(dc, x, 12, x + 1, 14, kYellow);
  PictureFill(dc, 3, 5, 5, 7, kPictureGrey);
}

void PaintDisk(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 4, 15, 13, RGB(64, 64, 64));
  // The lighter area is one pixel smaller on each side, so the dark fill beneath remains as the
  // border and no frame is needed.
  PictureFill(dc, 2, 5, 14, 12, RGB(224, 224, 224));
  PictureFill(dc, 3, 7, 10, 8, kDark);
  PictureFill(dc, 11, 10, 13, 11, kGreen);
}

void PaintExit(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 1, 10, 15, RGB(160, 96, 32)), PictureFrame(dc, 2, 1, 10, 15, kPictureInk);
  PictureFill(dc, 7, 8, 9, 9, kYellow);
  // The arrow leaves from the door's right edge at row 5, above the handle in row 8.
  ArrowX(dc, 9, 15, 5, kRed);
}

void PaintProjection(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // Each frame is two pixels further right and down than the one before. The image comes last and
  // hides their lower right parts, which makes them look like a stack behind it.
  for (int i = 0; i < 3; ++i) PictureFrame(dc, 1 + 2 * i, 1 + 2 * i, 9 + 2 * i, 9 + 2 * i, kPictureGrey);
  Image(dc, 6, 6, 9, kPicturePaper);
}

void PaintDepthCoding(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const COLORREF bands[] = {kRed, kYellow, kGreen, RGB(0, 192, 192), kBlue};
  // Bands three rows high start at rows 1, 4, 7, 10 and 13, so the last ends at 16. The frame
  // below therefore reaches to 16 and not to 15 as its right side does.
  for (int i = 0; i < 5; ++i) PictureFill(dc, 1, 1 + 3 * i, 15, 4 + 3 * i, bands[i]);
  PictureFrame(dc, 1, 1, 15, 16, kPictureInk);
}

void PaintStereo(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The dark bar is drawn first and stays visible between the two discs, in columns 7 and 8, as
  // the bridge of the glasses.
  PictureFill(dc, 0, 5, 16, 11, kDark);
  PictureDisc(dc, 1, 5, 7, 11, kRed, kPictureInk);
  PictureDisc(dc, 9, 5, 15, 11, RGB(0, 192, 224), kPictureInk);
}

void PaintRatio(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 5, 0, 11, 6, kGreen, kPictureInk);
  // The bar fills rows 7 and 8, leaving one free row between it and each disc's box.
  PictureFill(dc, 1, 7, 15, 9, kPictureInk);
  PictureDisc(dc, 5, 10, 11, 16, kRed, kPictureInk);
}

void PaintCopy(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Sheet(dc, 1, 1, 9, 11);
  // The second sheet has to follow the first, whose lower right corner it covers.
  Sheet(dc, 6, 5, 15, 15);
}

void PaintFilter(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  // The last point, (7, 9), is joined back to (1, 2) by the polygon itself, which closes the
  // funnel's left side.
  const POINT funnel[] = {{1, 2}, {15, 2}, {9, 9}, {9, 14}, {7, 15}, {7, 9}};
  PictureShape(dc, funnel, 6, kBlue, kPictureInk);
}

void PaintInterpolate(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 5, 15, kDark), PictureFill(dc, 11, 1, 15, 15, RGB(224, 224, 224));
  for (int x = 5; x < 11; ++x) {
    // The greys run 32, 64, 96, 128, 160 and 192 for x = 5 to 10. They start at the left strip's
    // value and stop one step of 32 before the right strip's 224, so the ramp joins both without a
    // jump.
    const int grey = 32 + 32 * (x - 5);
    PictureFill(dc, x, 1, x + 1, 15, RGB(grey, grey, grey));
  }
  PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
}

void PaintShift(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFrame(dc, 1, 1, 10, 10, kGreen);
  // The same 9 by 9 square moved by five pixels each way. It is filled, so it hides the corner of
  // the green outline that it overlaps.
  PictureFill(dc, 6, 6, 15, 15, kRed), PictureFrame(dc, 6, 6, 15, 15, kPictureInk);
  PictureLine(dc, 3, 12, 6, 12, kPictureInk), PictureLine(dc, 12, 3, 12, 6, kPictureInk);
}

void PaintUnmix(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 1, 10, 10, kRed, kRed);
  PictureDisc(dc, 6, 6, 15, 15, kGreen, kGreen);
  // Drawn last, across the place where green covers red, to part the two colours.
  PictureLine(dc, 1, 15, 15, 1, kPictureInk);
}

void PaintDuplicate(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Image(dc, 1, 1, 9, kYellow);
  // Same size and colour as the first, so only the offset tells the two apart.
  Image(dc, 6, 6, 9, kYellow);
}

void PaintContrast(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 1, 15, 15, kPicturePaper, kPictureInk);
  // The points follow the right half of the disc one pixel inside its edge, from (8, 2) to (8,
  // 14). The polygon closes straight up column 8, the middle of the disc's box from 1 to 15.
  const POINT half[] = {{8, 2}, {11, 3}, {13, 5}, {14, 8}, {13, 11}, {11, 13}, {8, 14}};
  PictureShape(dc, half, 7, kPictureInk, kPictureInk);
}

}  // namespace
}  // namespace main_bar_pictures

// Adds its entries behind those already in the vector and does not look for duplicates, so a
// second call on the same vector would list each picture twice.
void AppendMainBarPictures(std::vector<ButtonPicture>& pictures) {
  using namespace main_bar_pictures;
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1106", "MainContrast.bmp", s, s, PaintContrast},
                                      {"#1107", "MainCopy.bmp", s, s, PaintCopy},
                                      {"#1108", "MainDepthCoding.bmp", s, s, PaintDepthCoding},
                                      {"#1109", "MainDuplicate.bmp", s, s, PaintDuplicate},
                                      {"#1110", "MainExit.bmp", s, s, PaintExit},
                                      {"#1111", "MainExport.bmp", s, s, PaintExport},
                                      {"#1112", "MainFilter.bmp", s, s, PaintFilter},
                                      {"#1113", "MainFullScreen.bmp", s, s, PaintFullScreen},
                                      {"#1114", "MainImport.bmp", s, s, PaintImport},
                                      {"#1115", "MainInterpolate.bmp", s, s, PaintInterpolate},
                                      {"#1116", "MainUnmix.bmp", s, s, PaintUnmix},
                                      {"#1117", "MainDisk.bmp", s, s, PaintDisk},
                                      {"#1118", "MainRam.bmp", s, s, PaintRam},
                                      {"#1119", "MainMultiPrint.bmp", s, s, PaintMultiPrint},
                                      {"#1120", "MainNew.bmp", s, s, PaintNew},
                                      {"#1121", "MainOpen.bmp", s, s, PaintOpen},
                                      {"#1122", "MainShift.bmp", s, s, PaintShift},
                                      {"#1123", "MainProjection.bmp", s, s, PaintProjection},
                                      {"#1124", "MainRatio.bmp", s, s, PaintRatio},
                                      {"#1125", "MainSave.bmp", s, s, PaintSave},
                                      {"#1126", "MainSaveAs.bmp", s, s, PaintSaveAs},
                                      {"#1127", "MainStereo.bmp", s, s, PaintStereo},
                                  });
}
