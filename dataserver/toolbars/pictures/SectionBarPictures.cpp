// The pictures of the orthogonal-section and cut bars: picking and
// measuring 3D points, the deconvolution, centring and zeroing the cut,
// and the interpolation.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kAxisX = RGB(224, 0, 0), kAxisY = RGB(0, 160, 0), kAxisZ = RGB(0, 64, 224);
constexpr COLORREF kVolume = RGB(24, 24, 48), kPoint = RGB(255, 255, 0);

// Select: cross-hairs on a 3D point.
void PaintPickPoint(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 8, 0, 8, 15, kPictureInk), PictureLine(dc, 0, 8, 15, 8, kPictureInk);
  PictureRing(dc, 4, 4, 13, 13, kAxisX);
}

// Distance: two points joined by a measured line.
void PaintDistance(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 3, 12, 12, 3, kPictureInk);
  PictureDisc(dc, 1, 10, 6, 15, kAxisX, kPictureInk), PictureDisc(dc, 10, 1, 15, 6, kAxisZ, kPictureInk);
}

// Mark: a flag on the start point.
void PaintMarkPoint(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 4, 1, 5, 15, kPictureInk);
  const POINT flag[] = {{5, 1}, {14, 4}, {5, 8}};
  PictureShape(dc, flag, 3, kAxisX, kAxisX);
  PictureDisc(dc, 2, 12, 7, 16, kPoint, kPictureInk);
}

// Deconvolution: a blurred spot beside a sharp one.
void PaintDeconvolution(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 0, 2, 16, 14, kVolume);
  PictureDisc(dc, 1, 4, 8, 11, RGB(96, 96, 48), RGB(96, 96, 48));
  PictureDisc(dc, 3, 6, 6, 9, RGB(176, 176, 64), RGB(176, 176, 64));
  PictureDisc(dc, 10, 6, 14, 10, kPoint, kPoint);
}

// Fast: a double arrow forward.
void PaintFast(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT first[] = {{1, 3}, {8, 8}, {1, 13}}, second[] = {{7, 3}, {14, 8}, {7, 13}};
  PictureShape(dc, first, 3, RGB(255, 160, 0), kPictureInk);
  PictureShape(dc, second, 3, RGB(255, 160, 0), kPictureInk);
}

// Settings: two sliders with their knobs.
void PaintSettings(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 1, 5, 14, 5, kPictureInk), PictureLine(dc, 1, 11, 14, 11, kPictureInk);
  PictureFill(dc, 4, 2, 7, 9, kPictureGrey), PictureFrame(dc, 4, 2, 7, 9, kPictureInk);
  PictureFill(dc, 9, 8, 12, 15, kPictureGrey), PictureFrame(dc, 9, 8, 12, 15, kPictureInk);
}

// Mid: the cut to the middle of the axis drawn in its colour.
void Middle(HDC dc, int w, int h, COLORREF axis) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 7, 15, 9, axis);
  PictureFill(dc, 1, 4, 2, 12, kPictureInk), PictureFill(dc, 14, 4, 15, 12, kPictureInk);
  const POINT mark[] = {{5, 1}, {11, 1}, {8, 6}};
  PictureShape(dc, mark, 3, kPictureInk, kPictureInk);
}
void PaintMiddleX(HDC dc, int w, int h) { Middle(dc, w, h, kAxisX); }
void PaintMiddleY(HDC dc, int w, int h) { Middle(dc, w, h, kAxisY); }
void PaintMiddleZ(HDC dc, int w, int h) { Middle(dc, w, h, kAxisZ); }

// 0: the angle turned back to level, pitch tilting and yaw turning.
void Level(HDC dc, int w, int h, bool pitch) {
  PictureClear(dc, w, h);
  if (pitch)
    PictureLine(dc, 2, 13, 14, 3, kPictureGrey);
  else
    PictureRing(dc, 1, 4, 15, 12, kPictureGrey);
  PictureFill(dc, 1, 7, 15, 9, pitch ? RGB(128, 0, 160) : RGB(0, 144, 160));
}
void PaintPitchLevel(HDC dc, int w, int h) { Level(dc, w, h, true); }
void PaintYawLevel(HDC dc, int w, int h) { Level(dc, w, h, false); }

// Reset all: the three axes of the cut back at their start.
void PaintResetAll(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 3, 13, 14, 13, kAxisX), PictureLine(dc, 3, 13, 3, 1, kAxisY), PictureLine(dc, 3, 13, 10, 6, kAxisZ);
  PictureDisc(dc, 1, 11, 6, 16, kPicturePaper, kPictureInk);
}

// Trilinear interpolation: coarse voxels smoothed into a ramp.
void PaintInterpolation(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 0; i < 2; ++i) PictureFill(dc, 1 + 4 * i, 2, 5 + 4 * i, 7, i ? RGB(200, 200, 200) : RGB(40, 40, 40));
  for (int x = 1; x < 15; ++x) PictureFill(dc, x, 9, x + 1, 14, RGB(40 + 11 * x, 40 + 11 * x, 40 + 11 * x));
  PictureFrame(dc, 0, 8, 16, 15, kPictureInk);
}

}  // namespace

void AppendSectionBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5160", "OrthoSelect.bmp", s, s, PaintPickPoint},
                                      {"#5161", "OrthoDistance.bmp", s, s, PaintDistance},
                                      {"#5162", "OrthoMark.bmp", s, s, PaintMarkPoint},
                                      {"#5163", "OrthoDeconvolution.bmp", s, s, PaintDeconvolution},
                                      {"#5164", "OrthoFast.bmp", s, s, PaintFast},
                                      {"#5165", "OrthoSettings.bmp", s, s, PaintSettings},
                                      {"#5166", "CutMiddleX.bmp", s, s, PaintMiddleX},
                                      {"#5167", "CutMiddleY.bmp", s, s, PaintMiddleY},
                                      {"#5168", "CutMiddleZ.bmp", s, s, PaintMiddleZ},
                                      {"#5169", "CutPitchLevel.bmp", s, s, PaintPitchLevel},
                                      {"#5170", "CutYawLevel.bmp", s, s, PaintYawLevel},
                                      {"#5171", "CutResetAll.bmp", s, s, PaintResetAll},
                                      {"#5172", "CutInterpolation.bmp", s, s, PaintInterpolation},
                                  });
}
