// The pictures of the intensity-profile and pseudo-3D bars: how the
// surface is drawn (profile lines, horizontal grid, filled), the whole
// line, the image beneath the diagram, the two slices and the palettes.
#include <algorithm>

#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kSurface = RGB(0, 96, 192), kFront = RGB(0, 160, 0), kCut = RGB(224, 0, 0);

// The height of the surface at column x of row r (rows go back and up).
int Height(int x, int r) { return 13 - 3 * r - (x > 4 && x < 11 ? 4 - (x > 6 && x < 9 ? 0 : 2) : 0); }

// Profile: one vertical polygon line per row, the front one green.
void PaintProfileLines(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int r = 3; r >= 0; --r)
    for (int x = 1 + r; x < 12 + r; ++x)
      PictureLine(dc, x, Height(x - r, r), x + 1, Height(x + 1 - r, r), r ? kSurface : kFront);
}

// Grid: the rows crossed by lines running back.
void PaintGrid(HDC dc, int w, int h) {
  PaintProfileLines(dc, w, h);
  for (int x = 1; x < 13; x += 3) PictureLine(dc, x, Height(x, 0), x + 3, Height(x, 3), kPictureInk);
}

// Filled: the surface in its palette's colours.
void PaintFilled(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int r = 3; r >= 0; --r)
    for (int x = 1 + r; x < 13 + r; ++x) {
      const int top = Height(x - r, r);
      PictureLine(dc, x, top, x, 15 - 3 * r, top < 8 ? RGB(255, 224, 0) : top < 11 ? RGB(224, 96, 0) : kSurface);
    }
}

// The whole line: a scanned line with both ends marked.
void PaintWholeLine(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 4, 15, 12, RGB(24, 24, 48));
  PictureLine(dc, 2, 8, 13, 8, RGB(255, 255, 0));
  PictureFill(dc, 0, 5, 2, 11, kCut), PictureFill(dc, 14, 5, 16, 11, kCut);
}

// The image beneath the pseudo-3D diagram.
void PaintImageBelowSurface(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int x = 1; x < 15; ++x) PictureLine(dc, x, 7 - (x > 5 && x < 10 ? 4 : 0), x + 1, 7, kSurface);
  PictureFill(dc, 1, 9, 15, 15, RGB(24, 24, 48)), PictureFrame(dc, 1, 9, 15, 15, kPictureInk);
  PictureFill(dc, 6, 11, 10, 13, RGB(255, 255, 0));
}

// Time slice: one time index cut across the surface.
void PaintTimeSlice(HDC dc, int w, int h) {
  PaintProfileLines(dc, w, h);
  PictureLine(dc, 2, 15, 2, 0, kPictureInk);
  for (int x = 1; x < 13; ++x) PictureLine(dc, x, Height(x, 0), x + 1, Height(x + 1, 0), kCut);
}

// Spot slice: one pixel of the line followed over time.
void PaintSpotSlice(HDC dc, int w, int h) {
  PaintProfileLines(dc, w, h);
  PictureLine(dc, 7, Height(7, 0), 10, Height(7, 3), kCut);
  PictureDisc(dc, 5, 11, 10, 16, kCut, kCut);
}

// The pseudo-3D bar's palettes as small ramps: grey, rainbow and six steps.
void Ramp(HDC dc, int w, int h, COLORREF (*color)(int x)) {
  PictureClear(dc, w, h);
  for (int x = 1; x < 15; ++x) PictureFill(dc, x, 3, x + 1, 13, color(x - 1));
  PictureFrame(dc, 0, 2, 16, 14, kPictureInk);
}
void PaintMonoRamp(HDC dc, int w, int h) {
  Ramp(dc, w, h, [](int x) { return RGB(x * 18, x * 18, x * 18); });
}
void PaintRainbowRamp(HDC dc, int w, int h) {
  Ramp(dc, w, h, [](int x) {
    const COLORREF bands[] = {RGB(96, 0, 192), RGB(0, 0, 255), RGB(0, 160, 255), RGB(0, 224, 96),
                              RGB(160, 224, 0), RGB(255, 160, 0), RGB(255, 0, 0)};
    return bands[x / 2];
  });
}
void PaintSixStepRamp(HDC dc, int w, int h) {
  Ramp(dc, w, h, [](int x) {
    const COLORREF steps[] = {RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(0, 255, 0),
                              RGB(255, 255, 0), RGB(255, 0, 0),   RGB(255, 255, 255)};
    return steps[std::min(x * 6 / 14, 5)];
  });
}

}  // namespace

void AppendProfileBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1009", "SurfaceProfile.bmp", s, s, PaintProfileLines},
                                      {"#1008", "SurfaceGrid.bmp", s, s, PaintGrid},
                                      {"#1007", "SurfaceFilled.bmp", s, s, PaintFilled},
                                      {"#1175", "LineWhole.bmp", s, s, PaintWholeLine},
                                      {"#1180", "ImageBelowSurface.bmp", s, s, PaintImageBelowSurface},
                                      {"#1182", "SliceTime.bmp", s, s, PaintTimeSlice},
                                      {"#1181", "SliceSpot.bmp", s, s, PaintSpotSlice},
                                      {"#5150", "PaletteMono.bmp", s, s, PaintMonoRamp},
                                      {"#5151", "PaletteRainbow.bmp", s, s, PaintRainbowRamp},
                                      {"#5152", "PaletteSixStep.bmp", s, s, PaintSixStepRamp},
                                  });
}
