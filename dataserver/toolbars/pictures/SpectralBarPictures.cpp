// The channel extraction strip of the spectral-region mode: add and remove a
// channel, extract the channels, unmix, apply the ranges to the hardware and
// save a spectrum to the spectra database.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

// Named: the unity build puts this beside the other bars' pictures.
namespace spectral_pictures {

constexpr COLORREF kGreen = RGB(0, 160, 0), kRed = RGB(208, 0, 0), kBlue = RGB(0, 64, 224),
                   kYellow = RGB(224, 192, 0), kBody = RGB(96, 96, 96), kDisk = RGB(176, 176, 208);

// A row of narrow bands in rainbow order along the bottom: the lambda stack.
void Bands(HDC dc, int top) {
  const COLORREF colors[] = {RGB(128, 0, 192), kBlue, RGB(0, 176, 176), kGreen, kYellow, RGB(240, 128, 0), kRed};
  for (int i = 0; i < 7; ++i) PictureFill(dc, 1 + 2 * i, top, 3 + 2 * i, 15, colors[i]);
}

void PaintAddChannel(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 12);
  PictureFill(dc, 7, 1, 9, 11, kGreen), PictureFill(dc, 3, 5, 13, 7, kGreen);
}

void PaintRemoveChannel(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 12);
  PictureFill(dc, 3, 5, 13, 7, kRed);
}

// The bands gathered under a bracket into one wide channel above.
void PaintExtract(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 12);
  PictureLine(dc, 1, 10, 14, 10, kPictureInk), PictureLine(dc, 1, 10, 1, 12, kPictureInk);
  PictureLine(dc, 14, 10, 14, 12, kPictureInk), PictureLine(dc, 7, 6, 7, 10, kPictureInk);
  PictureFill(dc, 3, 1, 12, 6, kGreen), PictureFrame(dc, 3, 1, 12, 6, kPictureInk);
}

// One mixed spectrum split into two peaks of their own colours.
void PaintUnmix(HDC dc, int w, int h) {
  PictureClear(dc, w, h), PictureAxes(dc);
  const POINT first[] = {{2, 13}, {4, 6}, {6, 3}, {8, 7}, {10, 13}};
  const POINT second[] = {{6, 13}, {9, 8}, {11, 5}, {13, 8}, {15, 13}};
  for (int i = 0; i + 1 < 5; ++i) {
    PictureLine(dc, first[i].x, first[i].y, first[i + 1].x, first[i + 1].y, kBlue);
    PictureLine(dc, second[i].x, second[i].y, second[i + 1].x, second[i + 1].y, kRed);
  }
}

// A detector with its ranges going into it.
void PaintApplyToHardware(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Bands(dc, 13);
  PictureFill(dc, 3, 2, 13, 9, kBody), PictureFrame(dc, 3, 2, 13, 9, kPictureInk);
  PictureDisc(dc, 6, 3, 10, 7, kYellow, kPictureInk);
  PictureLine(dc, 8, 9, 8, 12, kPictureInk), PictureLine(dc, 6, 10, 8, 12, kPictureInk);
  PictureLine(dc, 10, 10, 8, 12, kPictureInk);
}

// A database drum with a spectrum going into it.
void PaintSaveToDatabase(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 5, 14, 14, kDisk), PictureFrame(dc, 2, 5, 14, 14, kPictureInk);
  PictureDisc(dc, 2, 2, 14, 8, kDisk, kPictureInk);
  PictureLine(dc, 3, 11, 5, 9, kRed), PictureLine(dc, 5, 9, 8, 12, kRed), PictureLine(dc, 8, 12, 12, 9, kRed);
}

}  // namespace spectral_pictures

void AppendSpectralBarPictures(std::vector<ButtonPicture>& pictures) {
  using namespace spectral_pictures;
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1217", "SpectralAddChannel.bmp", s, s, PaintAddChannel},
                                      {"#1218", "SpectralExtract.bmp", s, s, PaintExtract},
                                      {"#1219", "SpectralUnmix.bmp", s, s, PaintUnmix},
                                      {"#1221", "SpectralRemoveChannel.bmp", s, s, PaintRemoveChannel},
                                      {"#1223", "SpectralSaveToDatabase.bmp", s, s, PaintSaveToDatabase},
                                      {"#1224", "SpectralApplyToHardware.bmp", s, s, PaintApplyToHardware},
                                  });
}
