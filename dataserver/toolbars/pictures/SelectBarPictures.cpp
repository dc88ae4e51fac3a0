// The tool selection bar's pictures: which bars are shown, the display
// dialogs and the recording's file commands.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {


// "Chan": three channels, red, green and blue, one above the other.
void PaintChannels(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 1, 14, 5, RGB(224, 0, 0));
  PictureFill(dc, 2, 6, 14, 10, RGB(0, 192, 0));
  PictureFill(dc, 2, 11, 14, 15, RGB(0, 0, 224));
}

// "Zoom": a magnifying glass.
void PaintZoom(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 1, 11, 11, RGB(200, 232, 255), kPictureInk);
  for (int i = 0; i < 3; ++i) PictureLine(dc, 9 + i, 10, 14 + i - 1, 15, RGB(96, 64, 32));
}

// "Slice": a stack of sections, the front one white.
void PaintSlice(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 2; i >= 0; --i) {
    PictureFill(dc, 1 + 2 * i, 5 - 2 * i, 11 + 2 * i, 15 - 2 * i, i ? kPictureGrey : kPicturePaper);
    PictureFrame(dc, 1 + 2 * i, 5 - 2 * i, 11 + 2 * i, 15 - 2 * i, kPictureInk);
  }
}

// "Overlay": a red outline drawn over the image.
void PaintOverlay(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 15, 15, RGB(64, 64, 96));
  PictureRing(dc, 3, 4, 13, 12, RGB(255, 32, 32));
  PictureLine(dc, 3, 14, 13, 2, RGB(255, 255, 0));
}

// "Contr": a disc half dark, half light.
void PaintContrast(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 1, 15, 15, kPicturePaper, kPictureInk);
  const POINT dark[] = {{8, 2}, {8, 13}, {5, 13}, {3, 11}, {2, 8}, {3, 5}, {5, 2}};
  PictureShape(dc, dark, 7, kPictureInk, kPictureInk);
}

// "Palette": a colour ramp from blue through green to red.
void PaintPalette(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const COLORREF bands[] = {RGB(0, 0, 192),   RGB(0, 128, 255), RGB(0, 192, 128),
                            RGB(96, 224, 0), RGB(255, 224, 0), RGB(255, 96, 0)};
  for (int i = 0; i < 6; ++i) PictureFill(dc, 2, 1 + 2 * i + (i > 2), 14, 3 + 2 * i + (i > 2), bands[i]);
  PictureFrame(dc, 1, 0, 15, 15, kPictureInk);
}

// "Anim": a strip of film.
void PaintAnimation(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 0, 14, 16, RGB(32, 32, 32));
  for (int y = 1; y < 16; y += 3) {
    PictureFill(dc, 3, y, 4, y + 1, kPicturePaper);
    PictureFill(dc, 12, y, 13, y + 1, kPicturePaper);
  }
  PictureFill(dc, 5, 2, 11, 7, RGB(160, 200, 255));
  PictureFill(dc, 5, 9, 11, 14, RGB(160, 200, 255));
}

// "Reuse": an arrow turning back to its start.
void PaintReuse(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureRing(dc, 2, 2, 14, 14, RGB(0, 128, 0));
  PictureRing(dc, 3, 3, 13, 13, RGB(0, 128, 0));
  PictureFill(dc, 1, 7, 6, 9, kPictureKeyColor);
  const POINT head[] = {{0, 7}, {6, 7}, {3, 11}};
  PictureShape(dc, head, 3, RGB(0, 176, 0), RGB(0, 96, 0));
}

// "Crop": the two corner marks of a crop.
void PaintCrop(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 4, 0, 6, 12, kPictureInk);
  PictureFill(dc, 4, 10, 16, 12, kPictureInk);
  PictureFill(dc, 0, 4, 12, 6, kPictureGrey);
  PictureFill(dc, 10, 4, 12, 16, kPictureGrey);
  PictureFill(dc, 6, 6, 10, 10, RGB(160, 200, 255));
}

void Sheet(HDC dc, int left, int top) {
  PictureFill(dc, left, top, left + 9, top + 11, kPicturePaper);
  PictureFrame(dc, left, top, left + 9, top + 11, kPictureInk);
  for (int y = top + 3; y < top + 9; y += 2) PictureLine(dc, left + 2, y, left + 6, y, kPictureGrey);
}

// "Copy": two sheets, one over the other.
void PaintCopy(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Sheet(dc, 1, 1);
  Sheet(dc, 6, 4);
}

void Disk(HDC dc) {
  PictureFill(dc, 1, 1, 15, 15, RGB(0, 0, 128));
  PictureFill(dc, 4, 1, 12, 6, RGB(192, 192, 208));
  PictureFill(dc, 9, 2, 11, 5, RGB(0, 0, 128));
  PictureFill(dc, 3, 9, 13, 15, kPicturePaper);
}

// "Save": a disk.
void PaintSave(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Disk(dc);
}

// "SaveAs": a disk with a pen writing a new name on its label.
void PaintSaveAs(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Disk(dc);
  for (int i = 0; i < 2; ++i) PictureLine(dc, 5 + i, 14, 14 + i, 5, RGB(224, 0, 0));
}

}  // namespace

void AppendSelectBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5100", "SelectChannels.bmp", s, s, PaintChannels},
                                      {"#5101", "SelectZoom.bmp", s, s, PaintZoom},
                                      {"#5102", "SelectSlice.bmp", s, s, PaintSlice},
                                      {"#5103", "SelectOverlay.bmp", s, s, PaintOverlay},
                                      {"#5104", "SelectContrast.bmp", s, s, PaintContrast},
                                      {"#5105", "SelectPalette.bmp", s, s, PaintPalette},
                                      {"#5106", "SelectAnimation.bmp", s, s, PaintAnimation},
                                      {"#5107", "SelectReuse.bmp", s, s, PaintReuse},
                                      {"#5108", "SelectCrop.bmp", s, s, PaintCrop},
                                      {"#5109", "SelectCopy.bmp", s, s, PaintCopy},
                                      {"#5110", "SelectSave.bmp", s, s, PaintSave},
                                      {"#5111", "SelectSaveAs.bmp", s, s, PaintSaveAs},
                                  });
}
