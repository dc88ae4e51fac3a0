// The gallery bar's pictures: what the gallery runs through (planes, time
// points, spectral channels and their pairs), the data label as it follows
// that choice, and the subset.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kPlane = RGB(96, 128, 224), kHand = RGB(224, 0, 0);

// Planes one behind the other, in the left or whole picture.
void Stack(HDC dc, int right) {
  for (int i = 2; i >= 0; --i) {
    const int x = 3 * i, y = 6 - 3 * i;
    PictureFill(dc, x, y, x + right - 6, y + 10, i ? kPlane : RGB(176, 200, 255));
    PictureFrame(dc, x, y, x + right - 6, y + 10, kPictureInk);
  }
}

// A clock at the given place.
void Clock(HDC dc, int left, int top, int size) {
  PictureDisc(dc, left, top, left + size, top + size, kPicturePaper, kPictureInk);
  const int cx = left + size / 2, cy = top + size / 2;
  PictureLine(dc, cx, cy, cx, top + 2, kPictureInk);
  PictureLine(dc, cx, cy, left + size - 3, cy, kHand);
}

// Spectral channels as coloured bands in a rectangle.
void Bands(HDC dc, int left, int top, int right, int bottom) {
  const COLORREF bands[] = {RGB(96, 0, 192), RGB(0, 64, 255), RGB(0, 176, 96), RGB(255, 208, 0), RGB(224, 0, 0)};
  const int n = 5, width = (right - left) / n;
  for (int i = 0; i < n; ++i) PictureFill(dc, left + i * width, top, left + (i + 1) * width, bottom, bands[i]);
}

void PaintZ(HDC dc, int w, int h) { PictureClear(dc, w, h), Stack(dc, 16); }
void PaintTime(HDC dc, int w, int h) { PictureClear(dc, w, h), Clock(dc, 0, 0, 16); }
void PaintLambda(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 0, 2, 15, 14), PictureFrame(dc, 0, 2, 15, 14, kPictureInk);
}
void PaintTimeZ(HDC dc, int w, int h) { PictureClear(dc, w, h), Stack(dc, 14), Clock(dc, 7, 7, 9); }
void PaintLambdaZ(HDC dc, int w, int h) { PictureClear(dc, w, h), Stack(dc, 14), Bands(dc, 6, 11, 16, 16); }
void PaintTimeLambda(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 0, 0, 15, 9), Clock(dc, 7, 7, 9);
}

// The data label on an image: a dark image with the label's line of text,
// and the sign of what the label counts.
void Label(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 0, 0, 16, 16, RGB(24, 24, 48));
  PictureFill(dc, 1, 12, 9, 14, kPicturePaper);
}
void PaintDataZ(HDC dc, int w, int h) {
  Label(dc, w, h);
  PictureFill(dc, 10, 2, 14, 4, kPlane), PictureFill(dc, 10, 5, 14, 7, kPlane), PictureFill(dc, 10, 8, 14, 10, kPlane);
}
void PaintDataTime(HDC dc, int w, int h) { Label(dc, w, h), Clock(dc, 7, 1, 9); }
void PaintDataTimeZ(HDC dc, int w, int h) {
  Label(dc, w, h), Clock(dc, 7, 1, 9);
  PictureFill(dc, 1, 2, 5, 4, kPlane), PictureFill(dc, 1, 5, 5, 7, kPlane);
}

// Subset: a bracket round some of the planes.
void PaintSubset(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Stack(dc, 14);
  PictureFill(dc, 14, 0, 16, 1, kHand), PictureFill(dc, 15, 0, 16, 12, kHand), PictureFill(dc, 14, 11, 16, 12, kHand);
}

}  // namespace

void AppendGalleryBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5180", "GalleryDataZ.bmp", s, s, PaintDataZ},
                                      {"#5181", "GalleryDataTime.bmp", s, s, PaintDataTime},
                                      {"#5182", "GalleryDataTimeZ.bmp", s, s, PaintDataTimeZ},
                                      {"#5183", "GallerySubset.bmp", s, s, PaintSubset},
                                      {"#5184", "GalleryZ.bmp", s, s, PaintZ},
                                      {"#5185", "GalleryTime.bmp", s, s, PaintTime},
                                      {"#5186", "GalleryLambda.bmp", s, s, PaintLambda},
                                      {"#5187", "GalleryTimeZ.bmp", s, s, PaintTimeZ},
                                      {"#5188", "GalleryLambdaZ.bmp", s, s, PaintLambdaZ},
                                      {"#5189", "GalleryTimeLambda.bmp", s, s, PaintTimeLambda},
                                  });
}
