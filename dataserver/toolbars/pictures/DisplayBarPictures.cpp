// The display bar's pictures: one per display mode, and the information bar.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kRed = RGB(224, 0, 0), kGreen = RGB(0, 176, 0), kBlue = RGB(0, 64, 224);

// An image: dark inside a black frame, a bright spot in it.
void Image(HDC dc, int left, int top, int right, int bottom, COLORREF spot) {
  PictureFill(dc, left, top, right, bottom, RGB(24, 24, 48));
  PictureFrame(dc, left, top, right, bottom, kPictureInk);
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  PictureDisc(dc, cx - 2, cy - 2, cx + 2, cy + 2, spot, spot);
}

// Scan lines across an image, horizontal (lines over time downwards) or vertical.
void Lines(HDC dc, int left, int top, int right, int bottom, bool horizontal, COLORREF color) {
  PictureFill(dc, left, top, right, bottom, RGB(24, 24, 48));
  PictureFrame(dc, left, top, right, bottom, kPictureInk);
  for (int i = 0;; i += 2) {
    if (horizontal && top + 2 + i >= bottom - 1) break;
    if (!horizontal && left + 2 + i >= right - 1) break;
    if (horizontal)
      PictureLine(dc, left + 2, top + 2 + i, right - 3 - (i % 4), top + 2 + i, color);
    else
      PictureLine(dc, left + 2 + i, top + 2, left + 2 + i, bottom - 3 - (i % 4), color);
  }
}

void Curve(HDC dc, const POINT* points, int count, COLORREF color) {
  for (int i = 1; i < count; ++i) PictureLine(dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, color);
}

void PaintXy(HDC dc, int w, int h) { PictureClear(dc, w, h), Image(dc, 1, 1, 15, 15, RGB(255, 255, 0)); }
void PaintXt(HDC dc, int w, int h) { PictureClear(dc, w, h), Lines(dc, 1, 1, 15, 15, true, kGreen); }
void PaintTx(HDC dc, int w, int h) { PictureClear(dc, w, h), Lines(dc, 1, 1, 15, 15, false, kGreen); }

void PaintSplitXy(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Image(dc, 0, 0, 8, 8, kRed), Image(dc, 8, 0, 16, 8, kGreen);
  Image(dc, 0, 8, 8, 16, kBlue), Image(dc, 8, 8, 16, 16, RGB(255, 255, 0));
}
void PaintSplitXt(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Lines(dc, 0, 1, 8, 15, true, kRed), Lines(dc, 8, 1, 16, 15, true, kGreen);
}
void PaintSplitTx(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Lines(dc, 1, 0, 15, 8, false, kRed), Lines(dc, 1, 8, 15, 16, false, kGreen);
}

// Lambda coded: the colours of the spectrum side by side.
void PaintLambdaCoded(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const COLORREF bands[] = {RGB(128, 0, 224), kBlue, RGB(0, 192, 224), kGreen, RGB(255, 224, 0), kRed};
  for (int i = 0; i < 6; ++i) PictureFill(dc, 1 + 2 * i + (i > 2), 1, 3 + 2 * i + (i > 2), 15, bands[i]);
}

const POINT kSpectrum[] = {{2, 13}, {4, 12}, {6, 8}, {8, 3}, {10, 7}, {12, 11}, {14, 13}};

// Lambda maximum: a spectrum with its peak marked.
void PaintLambdaMax(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc), Curve(dc, kSpectrum, 7, kBlue);
  PictureLine(dc, 8, 1, 8, 13, kRed);
}

// Lambda mean: a spectrum with the level of its mean.
void PaintLambdaMean(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc), Curve(dc, kSpectrum, 7, kBlue);
  PictureLine(dc, 2, 10, 15, 10, kRed);
}

// Orthogonal sections: the xy image with the xz and yz sections beside it.
void PaintOrtho(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Image(dc, 0, 0, 11, 11, RGB(255, 255, 0));
  PictureFill(dc, 11, 0, 16, 11, RGB(64, 64, 112)), PictureFrame(dc, 11, 0, 16, 11, kPictureInk);
  PictureFill(dc, 0, 11, 11, 16, RGB(64, 64, 112)), PictureFrame(dc, 0, 11, 11, 16, kPictureInk);
  PictureLine(dc, 5, 1, 5, 15, kRed), PictureLine(dc, 1, 5, 15, 5, kGreen);
}

// Cut: a cube with a plane through it.
void Cube(HDC dc, COLORREF edge) {
  PictureFrame(dc, 1, 5, 12, 16, edge);
  PictureLine(dc, 1, 5, 5, 1, edge), PictureLine(dc, 11, 5, 15, 1, edge), PictureLine(dc, 11, 15, 15, 11, edge);
  PictureLine(dc, 5, 1, 15, 1, edge), PictureLine(dc, 15, 1, 15, 11, edge);
}
void PaintCut(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Cube(dc, kPictureInk);
  const POINT plane[] = {{1, 15}, {5, 11}, {15, 1}, {11, 5}};
  PictureShape(dc, plane, 4, RGB(255, 160, 64), kRed);
}

// Gallery: nine small images.
void PaintGallery(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const int x = 1 + 5 * column, y = 1 + 5 * row;
      PictureFill(dc, x, y, x + 4, y + 4, RGB(24 + 24 * (row * 3 + column), 24, 64));
      PictureFrame(dc, x, y, x + 4, y + 4, kPictureInk);
    }
}

// Point scan: one point's intensity over time, a noisy trace.
void PaintPointScan(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT trace[] = {{2, 9}, {4, 6}, {5, 10}, {7, 5}, {9, 8}, {10, 4}, {12, 9}, {14, 6}};
  Curve(dc, trace, 8, kGreen);
  PictureDisc(dc, 12, 1, 15, 4, kRed, kRed);
}

// Line scan: the line's intensity over time, in steps.
void PaintLineScan(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT steps[] = {{2, 11}, {5, 11}, {5, 5}, {9, 5}, {9, 9}, {12, 9}, {12, 3}, {15, 3}};
  Curve(dc, steps, 8, kGreen);
}

// Line select: a line drawn across the image.
void PaintLineSelect(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Image(dc, 1, 1, 15, 15, RGB(96, 96, 160));
  PictureLine(dc, 3, 12, 12, 3, RGB(255, 255, 0));
  PictureFill(dc, 2, 11, 5, 14, kRed), PictureFill(dc, 11, 2, 14, 5, kRed);
}

// Intensity profile in 2.5D: profiles one behind the other.
void PaintIntensityProfile(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 0; i < 4; ++i) {
    const POINT profile[] = {{1 + i, 14 - 3 * i}, {5 + i, 12 - 3 * i}, {7 + i, 8 - 3 * i + 3}, {9 + i, 12 - 3 * i},
                             {12 + i, 14 - 3 * i}};
    Curve(dc, profile, 5, i % 2 ? kBlue : kGreen);
  }
}

// Histogram: bars of the counts.
void PaintHistogram(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const int heights[] = {3, 7, 11, 9, 5, 2};
  for (int i = 0; i < 6; ++i)
    PictureFill(dc, 3 + 2 * i, 14 - heights[i], 5 + 2 * i, 14, i % 2 ? kBlue : RGB(0, 128, 224));
}

// Profile: the intensity along a line, one peak.
void PaintProfile(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT peak[] = {{2, 12}, {5, 11}, {7, 6}, {8, 3}, {9, 6}, {11, 11}, {15, 12}};
  Curve(dc, peak, 7, kRed);
}

// Mean of regions: two regions on the image.
void PaintMeanOfRoi(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureFill(dc, 1, 1, 15, 15, RGB(24, 24, 48));
  PictureRing(dc, 2, 2, 9, 8, RGB(255, 255, 0));
  PictureFrame(dc, 7, 8, 14, 14, RGB(0, 255, 255));
}

// Mean of line: a stretch of the line with its mean over time below it.
void PaintMeanOfLine(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 1, 15, 3, kGreen), PictureFill(dc, 5, 1, 11, 3, RGB(255, 255, 0));
  PictureLine(dc, 1, 6, 1, 14, kPictureInk), PictureLine(dc, 1, 14, 15, 14, kPictureInk);
  const POINT mean[] = {{2, 11}, {5, 9}, {8, 10}, {11, 7}, {14, 8}};
  Curve(dc, mean, 5, kRed);
}

// Scan mean of regions: a region and its mean over the scan.
void PaintScanMeanOfRoi(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  PictureRing(dc, 9, 1, 15, 6, RGB(224, 160, 0));
  const POINT mean[] = {{2, 12}, {5, 10}, {8, 11}, {11, 8}, {14, 9}};
  Curve(dc, mean, 5, RGB(224, 160, 0));
}

// Pseudo 3D: a height surface as a slanted mesh.
void PaintPseudo3d(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 0; i < 4; ++i) PictureLine(dc, 1 + 2 * i, 14 - 3 * i, 9 + 2 * i, 14 - 3 * i - (i == 2 ? 3 : 0), kBlue);
  for (int i = 0; i < 5; ++i) PictureLine(dc, 1 + 2 * i, 14, 7 + 2 * i, 5, kGreen);
}

// 3D rendering: a shaded cube.
void PaintRender3d(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 5, 12, 16, RGB(96, 128, 224));
  const POINT top[] = {{1, 5}, {5, 1}, {15, 1}, {11, 5}};
  PictureShape(dc, top, 4, RGB(160, 192, 255), kPictureInk);
  const POINT side[] = {{11, 5}, {15, 1}, {15, 11}, {11, 15}};
  PictureShape(dc, side, 4, RGB(48, 64, 160), kPictureInk);
  PictureFrame(dc, 1, 5, 12, 16, kPictureInk);
}

// Topography: the contour lines of a hill.
void PaintTopography(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureRing(dc, 0, 1, 16, 15, RGB(0, 128, 0));
  PictureRing(dc, 3, 3, 13, 12, RGB(128, 160, 0));
  PictureRing(dc, 5, 5, 11, 10, RGB(192, 128, 0));
  PictureFill(dc, 7, 7, 9, 8, RGB(160, 64, 0));
}

// Print preview: a page with its picture and lines of text.
void PaintPrintPreview(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 0, 14, 16, kPicturePaper), PictureFrame(dc, 2, 0, 14, 16, kPictureInk);
  PictureFill(dc, 4, 2, 12, 8, RGB(64, 96, 192));
  for (int y = 10; y < 15; y += 2) PictureLine(dc, 4, y, 11, y, kPictureGrey);
}

// Info: the letter i on a blue disc.
void PaintInfo(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 0, 0, 16, 16, RGB(0, 64, 192), RGB(0, 32, 128));
  PictureFill(dc, 7, 3, 9, 5, kPicturePaper);
  PictureFill(dc, 7, 6, 9, 13, kPicturePaper);
  PictureFill(dc, 6, 12, 10, 13, kPicturePaper);
}

}  // namespace

void AppendDisplayBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#5120", "DisplayXy.bmp", s, s, PaintXy},
                                      {"#5121", "DisplayXt.bmp", s, s, PaintXt},
                                      {"#5122", "DisplayTx.bmp", s, s, PaintTx},
                                      {"#5123", "DisplaySplitXy.bmp", s, s, PaintSplitXy},
                                      {"#5124", "DisplaySplitXt.bmp", s, s, PaintSplitXt},
                                      {"#5125", "DisplaySplitTx.bmp", s, s, PaintSplitTx},
                                      {"#5126", "DisplayLambdaCoded.bmp", s, s, PaintLambdaCoded},
                                      {"#5127", "DisplayLambdaMax.bmp", s, s, PaintLambdaMax},
                                      {"#5128", "DisplayLambdaMean.bmp", s, s, PaintLambdaMean},
                                      {"#5129", "DisplayOrtho.bmp", s, s, PaintOrtho},
                                      {"#5130", "DisplayCut.bmp", s, s, PaintCut},
                                      {"#5131", "DisplayGallery.bmp", s, s, PaintGallery},
                                      {"#5132", "DisplayPointScan.bmp", s, s, PaintPointScan},
                                      {"#5133", "DisplayLineScan.bmp", s, s, PaintLineScan},
                                      {"#5134", "DisplayLineSelect.bmp", s, s, PaintLineSelect},
                                      {"#5135", "DisplayIntensityProfile.bmp", s, s, PaintIntensityProfile},
                                      {"#5136", "DisplayHistogram.bmp", s, s, PaintHistogram},
                                      {"#5137", "DisplayProfile.bmp", s, s, PaintProfile},
                                      {"#5138", "DisplayMeanOfRoi.bmp", s, s, PaintMeanOfRoi},
                                      {"#5139", "DisplayMeanOfLine.bmp", s, s, PaintMeanOfLine},
                                      {"#5140", "DisplayScanMeanOfRoi.bmp", s, s, PaintScanMeanOfRoi},
                                      {"#5141", "DisplayPseudo3d.bmp", s, s, PaintPseudo3d},
                                      {"#5142", "DisplayRender3d.bmp", s, s, PaintRender3d},
                                      {"#5143", "DisplayTopography.bmp", s, s, PaintTopography},
                                      {"#5144", "DisplayPrintPreview.bmp", s, s, PaintPrintPreview},
                                      {"#5145", "DisplayInfo.bmp", s, s, PaintInfo},
                                  });
}
