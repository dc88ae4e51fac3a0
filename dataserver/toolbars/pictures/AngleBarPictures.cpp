// The labels of the pseudo-3D view's angle bars: what each bar changes,
// drawn above the height and tipping bars (16 x 32) and left of the turning
// bar (32 x 16), black on the key colour.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

// Height: a double arrow between a floor and a ceiling.
void PaintHeight(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 3, 3, w - 3, 4, kPictureInk);
  PictureFill(dc, 3, h - 4, w - 3, h - 3, kPictureInk);
  PictureFill(dc, w / 2 - 1, 7, w / 2 + 1, h - 7, kPictureInk);
  const POINT up[] = {{w / 2, 5}, {w / 2 + 4, 10}, {w / 2 - 4, 10}};
  const POINT down[] = {{w / 2, h - 5}, {w / 2 + 4, h - 10}, {w / 2 - 4, h - 10}};
  PictureShape(dc, up, 3, kPictureInk, kPictureInk);
  PictureShape(dc, down, 3, kPictureInk, kPictureInk);
}

// Tipping: a plane seen from its side, tipped, with an arrow bending over it.
void PaintTipping(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureLine(dc, 2, h - 8, w - 3, h - 14, kPictureInk);
  PictureLine(dc, 2, h - 7, w - 3, h - 13, kPictureInk);
  const POINT arc[] = {{w - 4, h - 18}, {w - 4, 11}, {w / 2, 6}, {4, 9}, {3, 13}};
  for (int i = 1; i < 5; ++i) PictureLine(dc, arc[i - 1].x, arc[i - 1].y, arc[i].x, arc[i].y, kPictureInk);
  const POINT head[] = {{3, 17}, {0, 11}, {7, 12}};
  PictureShape(dc, head, 3, kPictureInk, kPictureInk);
}

// Turning: a flat ring about an upright axis, an arrow head on its front.
void PaintTurning(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureRing(dc, 3, 4, w - 3, h - 3, kPictureInk);
  PictureLine(dc, w / 2, 1, w / 2, h - 1, kPictureInk);
  const POINT head[] = {{w / 2 + 7, h - 7}, {w / 2 + 1, h - 1}, {w / 2 + 1, h - 7}};
  PictureShape(dc, head, 3, kPictureInk, kPictureInk);
}

}  // namespace

void AppendAngleBarPictures(std::vector<ButtonPicture>& pictures) {
  pictures.push_back({"#1015", "AngleHeight.bmp", 16, 32, PaintHeight});
  pictures.push_back({"#1020", "AngleTipping.bmp", 16, 32, PaintTipping});
  pictures.push_back({"#1023", "AngleTurning.bmp", 32, 16, PaintTurning});
}
