// The histogram bar's pictures: the scatter diagram, the area measure, the
// quadrants, what the histogram leaves out, the thresholds, the channel
// toggle's three states, the mask and its tools, the region files.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace histogram_pictures {
namespace {

constexpr COLORREF kFirst = RGB(224, 0, 0), kSecond = RGB(0, 176, 0), kBoth = RGB(224, 176, 0),
                   kMask = RGB(255, 0, 255), kRegion = RGB(0, 0, 160), kHit = RGB(255, 224, 0);


void Histogram(HDC dc, COLORREF color) {
  const int tops[] = {12, 8, 4, 3, 6, 10, 12};
  for (int i = 0; i < 7; ++i) PictureFill(dc, 2 + 2 * i, tops[i], 4 + 2 * i, 14, color);
}

// Colocalisation: a cloud of pixel pairs along the diagonal.
void PaintScatter(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT dots[] = {{3, 12}, {4, 10}, {6, 11}, {6, 8}, {8, 9}, {9, 6}, {10, 7}, {11, 4}, {12, 5}, {13, 2}, {7, 12}, {12, 9}};
  for (const POINT& p : dots) PictureFill(dc, p.x, p.y, p.x + 2, p.y + 2, kBoth);
}

// Area: a region over an image with its area hatched.
void PaintArea(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 15, 15, RGB(24, 24, 48));
  PictureDisc(dc, 3, 3, 13, 13, RGB(96, 160, 255), kHit);
  for (int x = 4; x < 13; x += 3) PictureLine(dc, x, 4, x, 11, kRegion);
}

// Crosshair: the scatter square cut into quadrants at the thresholds.
void PaintCrosshair(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
  PictureFill(dc, 9, 2, 14, 7, kBoth);
  PictureLine(dc, 8, 1, 8, 14, kFirst), PictureLine(dc, 1, 7, 14, 7, kSecond);
}

// Skip black, white and the lowest 4 %: the histogram with that part struck out.
void Strike(HDC dc, int left, int right) {
  for (int i = 0; i < 2; ++i) PictureLine(dc, left, 1 + i, right, 13 + i, kFirst), PictureLine(dc, right, 1 + i, left, 13 + i, kFirst);
}
void PaintSkipBlack(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc), Histogram(dc, kPictureGrey);
  PictureFill(dc, 2, 2, 4, 14, kPictureInk), Strike(dc, 1, 5);
}
void PaintSkipWhite(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc), Histogram(dc, kPictureGrey);
  PictureFill(dc, 13, 2, 15, 14, kPicturePaper), PictureFrame(dc, 13, 2, 15, 14, kPictureInk), Strike(dc, 11, 15);
}
void PaintSkip4Percent(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc), Histogram(dc, kPictureGrey);
  PictureLine(dc, 2, 11, 15, 11, kFirst);
  PictureFill(dc, 2, 12, 15, 14, RGB(255, 192, 192));
}

// Threshold: the two channels' levels on their ramps.
void PaintThreshold(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int x = 1; x < 15; ++x) {
    PictureFill(dc, x, 2, x + 1, 6, RGB(18 * x, 0, 0));
    PictureFill(dc, x, 9, x + 1, 13, RGB(0, 18 * x, 0));
  }
  PictureFill(dc, 9, 0, 10, 8, kPictureInk), PictureFill(dc, 5, 8, 6, 15, kPictureInk);
}

// The channel toggle: both channels, the first alone, the second alone.
void Channel(HDC dc, int left, COLORREF color, bool on) {
  PictureFill(dc, left, 3, left + 6, 13, on ? color : kPicturePaper), PictureFrame(dc, left, 3, left + 6, 13, kPictureInk);
}
void PaintBothChannels(HDC dc, int w, int h) { PictureClear(dc, w, h), Channel(dc, 1, kFirst, true), Channel(dc, 9, kSecond, true); }
void PaintFirstChannel(HDC dc, int w, int h) { PictureClear(dc, w, h), Channel(dc, 1, kFirst, true), Channel(dc, 9, kSecond, false); }
void PaintSecondChannel(HDC dc, int w, int h) { PictureClear(dc, w, h), Channel(dc, 1, kFirst, false), Channel(dc, 9, kSecond, true); }

// Cut mask: scissors over the masked image.
void PaintCutMask(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 6, 1, 15, 10, kMask), PictureFrame(dc, 6, 1, 15, 10, kPictureInk);
  PictureRing(dc, 0, 10, 5, 15, kPictureInk), PictureRing(dc, 5, 11, 10, 16, kPictureInk);
  PictureLine(dc, 3, 10, 10, 3, kPictureInk), PictureLine(dc, 7, 11, 3, 4, kPictureInk);
}

// Invert mask: half masked, half not, and an arrow between.
void PaintInvertMask(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 8, 15, kMask), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
  PictureLine(dc, 4, 8, 12, 8, kPictureInk), PictureLine(dc, 10, 6, 12, 8, kPictureInk), PictureLine(dc, 10, 10, 12, 8, kPictureInk);
}

// Copy values: the numbers onto a second sheet.
void PaintCopyValues(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 10, 12, kPicturePaper), PictureFrame(dc, 1, 1, 10, 12, kPictureInk);
  PictureFill(dc, 6, 4, 15, 15, kPicturePaper), PictureFrame(dc, 6, 4, 15, 15, kPictureInk);
  for (int y = 7; y < 14; y += 3) PictureLine(dc, 8, y, 13, y, kRegion);
}

// Horizontal and vertical ranges: a band across the scatter square.
void PaintHorizontalRange(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
  PictureFill(dc, 2, 6, 14, 10, RGB(160, 200, 255)), PictureLine(dc, 2, 6, 13, 6, kRegion), PictureLine(dc, 2, 9, 13, 9, kRegion);
}
void PaintVerticalRange(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
  PictureFill(dc, 6, 2, 10, 14, RGB(160, 200, 255)), PictureLine(dc, 6, 2, 6, 13, kRegion), PictureLine(dc, 9, 2, 9, 13, kRegion);
}

// Mask mode: a brush painting the mask.
void PaintMaskMode(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 9, 11, 14, kMask);
  for (int i = 0; i < 3; ++i) PictureLine(dc, 7 + i, 8, 14 + i / 2, 1, RGB(128, 64, 0));
  PictureFill(dc, 6, 7, 9, 10, kPictureInk);
}

// Flood fill: a pouring can over a filled area.
void PaintFloodFill(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 11, 15, 15, kMask);
  const POINT can[] = {{3, 3}, {8, 1}, {12, 6}, {7, 9}};
  PictureShape(dc, can, 4, kPicturePaper, kPictureInk);
  PictureLine(dc, 12, 6, 13, 10, kMask);
}

// Clear mask: the mask wiped off by an eraser.
void PaintClearMask(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 9, 7, 14, kMask);
  const POINT eraser[] = {{6, 13}, {12, 6}, {15, 9}, {9, 15}};
  PictureShape(dc, eraser, 4, RGB(255, 192, 192), kPictureInk);
}

// Region files: a document with a region, an arrow out of it (load) or into it (store).
void RegionFile(HDC dc) {
  PictureFill(dc, 1, 1, 10, 15, kPicturePaper), PictureFrame(dc, 1, 1, 10, 15, kPictureInk);
  PictureRing(dc, 3, 4, 9, 10, kRegion);
}
void PaintLoadRegions(HDC dc, int w, int h) {
  PictureClear(dc, w, h), RegionFile(dc);
  PictureLine(dc, 8, 12, 15, 12, kSecond), PictureLine(dc, 13, 10, 15, 12, kSecond), PictureLine(dc, 13, 14, 15, 12, kSecond);
}
void PaintStoreRegions(HDC dc, int w, int h) {
  PictureClear(dc, w, h), RegionFile(dc);
  PictureLine(dc, 15, 12, 8, 12, kFirst), PictureLine(dc, 10, 10, 8, 12, kFirst), PictureLine(dc, 10, 14, 8, 12, kFirst);
}

}  // namespace
}  // namespace histogram_pictures

void AppendHistogramBarPictures(std::vector<ButtonPicture>& pictures) {
  using namespace histogram_pictures;
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5220", "HistScatter.bmp", s, s, PaintScatter},
                                      {"#5221", "HistArea.bmp", s, s, PaintArea},
                                      {"#5222", "HistCrosshair.bmp", s, s, PaintCrosshair},
                                      {"#5223", "HistSkipBlack.bmp", s, s, PaintSkipBlack},
                                      {"#5224", "HistSkipWhite.bmp", s, s, PaintSkipWhite},
                                      {"#5225", "HistSkip4Percent.bmp", s, s, PaintSkip4Percent},
                                      {"#5226", "HistThreshold.bmp", s, s, PaintThreshold},
                                      {"#5227", "HistChannelsBoth.bmp", s, s, PaintBothChannels},
                                      {"#5228", "HistChannelFirst.bmp", s, s, PaintFirstChannel},
                                      {"#5229", "HistChannelSecond.bmp", s, s, PaintSecondChannel},
                                      {"#5230", "HistCutMask.bmp", s, s, PaintCutMask},
                                      {"#5231", "HistInvertMask.bmp", s, s, PaintInvertMask},
                                      {"#5232", "HistCopyValues.bmp", s, s, PaintCopyValues},
                                      {"#5233", "HistHorizontalRange.bmp", s, s, PaintHorizontalRange},
                                      {"#5234", "HistVerticalRange.bmp", s, s, PaintVerticalRange},
                                      {"#5235", "HistMaskMode.bmp", s, s, PaintMaskMode},
                                      {"#5236", "HistFloodFill.bmp", s, s, PaintFloodFill},
                                      {"#5237", "HistClearMask.bmp", s, s, PaintClearMask},
                                      {"#5238", "RegionsLoad.bmp", s, s, PaintLoadRegions},
                                      {"#5239", "RegionsStore.bmp", s, s, PaintStoreRegions},
                                  });
}
