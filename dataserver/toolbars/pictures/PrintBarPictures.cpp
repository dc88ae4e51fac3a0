// The print sheet's commands: print, printer set-up, paste onto the sheet,
// delete the marked image, and the two paper orientations.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kBody = RGB(96, 96, 96), kPaper = kPicturePaper, kRed = RGB(208, 0, 0), kBoard = RGB(176, 120, 48);

// A printer: its body, the sheet coming out above and the tray light.
void Printer(HDC dc) {
  PictureFill(dc, 4, 1, 12, 7, kPaper), PictureFrame(dc, 4, 1, 12, 7, kPictureInk);
  PictureFill(dc, 1, 7, 15, 13, kBody), PictureFrame(dc, 1, 7, 15, 13, kPictureInk);
  PictureFill(dc, 3, 10, 13, 11, kPictureInk);
  PictureFill(dc, 12, 8, 14, 9, RGB(0, 200, 0));
}

void PaintPrint(HDC dc, int w, int h) { PictureClear(dc, w, h), Printer(dc); }

// The printer with a wrench across its corner.
void PaintPrintSetup(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Printer(dc);
  PictureLine(dc, 8, 15, 15, 8, kRed), PictureLine(dc, 9, 15, 15, 9, kRed);
  PictureRing(dc, 12, 6, 16, 10, kRed);
}

// A clipboard with a sheet on it.
void PaintPaste(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 2, 13, 15, kBoard), PictureFrame(dc, 2, 2, 13, 15, kPictureInk);
  PictureFill(dc, 5, 1, 10, 4, kPictureGrey), PictureFrame(dc, 5, 1, 10, 4, kPictureInk);
  PictureFill(dc, 7, 6, 15, 15, kPaper), PictureFrame(dc, 7, 6, 15, 15, kPictureInk);
  for (int y = 8; y < 14; y += 2) PictureLine(dc, 9, y, 13, y, kPictureGrey);
}

// A sheet crossed out in red.
void PaintDeleteImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 3, 1, 13, 15, kPaper), PictureFrame(dc, 3, 1, 13, 15, kPictureInk);
  for (int i = 0; i < 2; ++i) PictureLine(dc, 2 + i, 2, 13 + i, 14, kRed), PictureLine(dc, 13 + i, 2, 2 + i, 14, kRed);
}

// A sheet lying on its long side, or standing on its short side.
void PaintLandscape(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 4, 15, 13, kPaper), PictureFrame(dc, 1, 4, 15, 13, kPictureInk);
  for (int y = 6; y < 12; y += 2) PictureLine(dc, 3, y, 13, y, kPictureGrey);
}

void PaintPortrait(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 4, 1, 13, 15, kPaper), PictureFrame(dc, 4, 1, 13, 15, kPictureInk);
  for (int y = 3; y < 14; y += 2) PictureLine(dc, 6, y, 11, y, kPictureGrey);
}

}  // namespace

void AppendPrintBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1168", "PrintStart.bmp", s, s, PaintPrint},
                                      {"#1170", "PrintDeleteImage.bmp", s, s, PaintDeleteImage},
                                      {"#1171", "PrintLandscape.bmp", s, s, PaintLandscape},
                                      {"#1172", "PrintPaste.bmp", s, s, PaintPaste},
                                      {"#1173", "PrintPortrait.bmp", s, s, PaintPortrait},
                                      {"#1174", "PrintSetup.bmp", s, s, PaintPrintSetup},
                                  });
}
