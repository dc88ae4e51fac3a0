// The pictures of the region bars (mean of regions, spectral regions): the
// region lists, the cross hair and the automatic component extraction, the
// area over threshold, the single-channel selection image and the
// wavelength-time diagram.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace region_pictures {
namespace {

constexpr COLORREF kRegion = RGB(0, 0, 160), kAdd = RGB(0, 160, 0), kRemove = RGB(224, 0, 0);

// A list of regions: three lines, each with its shape.
void List(HDC dc) {
  PictureFill(dc, 1, 1, 11, 15, kPicturePaper), PictureFrame(dc, 1, 1, 11, 15, kPictureInk);
  for (int y = 3; y < 13; y += 4) PictureRing(dc, 3, y, 6, y + 3, kRegion), PictureLine(dc, 7, y + 1, 9, y + 1, kPictureGrey);
}
void PaintAddToLists(HDC dc, int w, int h) {
  PictureClear(dc, w, h), List(dc);
  PictureFill(dc, 11, 9, 16, 11, kAdd), PictureFill(dc, 12, 7, 15, 13, kAdd);
}
void PaintRemoveFromLists(HDC dc, int w, int h) { PictureClear(dc, w, h), List(dc), PictureFill(dc, 11, 9, 16, 11, kRemove); }

// Cross hair: two crossing lines and the spot at their centre.
void PaintCrossHair(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 8, 1, 8, 14, kRegion), PictureLine(dc, 1, 8, 14, 8, kRegion);
  PictureRing(dc, 5, 5, 12, 12, kRemove);
}

// Automatic component extraction: spectra drawn out of a mixed one.
void PaintComponentExtraction(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT mixed[] = {{2, 12}, {5, 5}, {8, 8}, {11, 4}, {14, 12}};
  for (int i = 1; i < 5; ++i) PictureLine(dc, mixed[i - 1].x, mixed[i - 1].y, mixed[i].x, mixed[i].y, kPictureInk);
  PictureRing(dc, 3, 6, 8, 13, kAdd), PictureRing(dc, 8, 3, 14, 13, kRemove);
}

// Area over threshold: a region's part above the level filled.
void PaintAreaOverThreshold(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureDisc(dc, 1, 2, 15, 14, kPicturePaper, kRegion);
  PictureDisc(dc, 4, 4, 10, 10, RGB(255, 160, 0), RGB(255, 160, 0));
  PictureFill(dc, 9, 7, 13, 11, RGB(255, 160, 0));
}

// Single channel: one grey image with a single channel's name bar.
void PaintSingleChannelImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int y = 1; y < 15; ++y) PictureFill(dc, 1, y, 15, y + 1, RGB(16 * y, 16 * y, 16 * y));
  PictureFill(dc, 1, 1, 15, 4, RGB(224, 0, 0)), PictureFrame(dc, 1, 1, 15, 15, kPictureInk);
}

// Wavelength against time, drawn as a pseudo-3D relief.
void PaintWavelengthTimeRelief(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int row = 0; row < 4; ++row) {
    const int y = 13 - 3 * row, x = 1 + row;
    const POINT ridge[] = {{x, y}, {x + 3, y - 2}, {x + 5, y - 6 + row}, {x + 7, y - 2}, {x + 11, y}};
    for (int i = 1; i < 5; ++i)
      PictureLine(dc, ridge[i - 1].x, ridge[i - 1].y, ridge[i].x, ridge[i].y, RGB(60 * row, 0, 255 - 60 * row));
  }
}

}  // namespace
}  // namespace region_pictures

void AppendRegionBarPictures(std::vector<ButtonPicture>& pictures) {
  using namespace region_pictures;
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1132", "RegionListAdd.bmp", s, s, PaintAddToLists},
                                      {"#1133", "RegionListRemove.bmp", s, s, PaintRemoveFromLists},
                                      {"#1279", "ToolCrossHair.bmp", s, s, PaintCrossHair},
                                      {"#1278", "RegionComponents.bmp", s, s, PaintComponentExtraction},
                                      {"#1184", "MeasureAreaOverThreshold.bmp", s, s, PaintAreaOverThreshold},
                                      {"#1065", "SpectralSingle.bmp", s, s, PaintSingleChannelImage},
                                      {"#1191", "SpectralRelief.bmp", s, s, PaintWavelengthTimeRelief},
                                  });
}
