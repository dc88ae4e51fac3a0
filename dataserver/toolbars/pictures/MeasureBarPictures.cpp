// The pictures of the measuring bars' own buttons: the overlay editor's
// selection and rectangle tools, the measures (mean, length over
// threshold), the image beneath the diagram and the whole image.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kImage = RGB(24, 24, 48), kMark = RGB(255, 255, 0), kLevel = RGB(224, 0, 0);

// Selection: the mouse arrow.
void PaintSelectionTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const POINT arrow[] = {{3, 1}, {3, 13}, {6, 10}, {9, 15}, {11, 14}, {8, 9}, {12, 9}};
  PictureShape(dc, arrow, 7, kPicturePaper, kPictureInk);
}

// Rectangle: a rectangle drawn with the editor.
void PaintRectangleTool(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFrame(dc, 2, 3, 14, 13, kPictureInk);
  PictureFrame(dc, 3, 4, 13, 12, kPictureInk);
  PictureFill(dc, 12, 11, 15, 14, kLevel);
}

// A line's intensity over its stretch, under a threshold level.
void Profile(HDC dc) {
  const POINT curve[] = {{1, 13}, {4, 11}, {6, 4}, {8, 3}, {10, 6}, {12, 12}, {15, 13}};
  for (int i = 1; i < 7; ++i) PictureLine(dc, curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y, kPictureInk);
}

// Length over threshold: the stretch above the level marked.
void PaintLength(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Profile(dc);
  PictureLine(dc, 1, 8, 15, 8, kLevel);
  PictureFill(dc, 5, 14, 12, 16, RGB(0, 0, 224));
}

// Mean: the curve and its mean level.
void PaintMean(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Profile(dc);
  PictureFill(dc, 1, 9, 15, 11, RGB(0, 160, 0));
}

// Show the image beneath the diagram: a diagram over an image.
void PaintImageBeneath(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 8, 15, 15, kImage), PictureFrame(dc, 1, 8, 15, 15, kPictureInk);
  PictureLine(dc, 2, 11, 14, 11, kMark);
  PictureFill(dc, 1, 0, 15, 7, kPicturePaper), PictureFrame(dc, 1, 0, 15, 7, kPictureInk);
  PictureLine(dc, 2, 5, 7, 2, kLevel), PictureLine(dc, 7, 2, 13, 4, kLevel);
}

// The whole image: an image with its four corners marked.
void PaintWholeImage(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 2, 2, 14, 14, kImage);
  for (int x : {0, 12})
    for (int y : {0, 12}) PictureFill(dc, x, y, x + 4, y + 4, kMark);
}

}  // namespace

void AppendMeasureBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1157", "ToolSelection.bmp", s, s, PaintSelectionTool},
                                      {"#1155", "ToolRectangle.bmp", s, s, PaintRectangleTool},
                                      {"#1130", "MeasureLength.bmp", s, s, PaintLength},
                                      {"#1128", "MeasureMean.bmp", s, s, PaintMean},
                                      {"#1131", "ImageBeneath.bmp", s, s, PaintImageBeneath},
                                      {"#1129", "ImageWhole.bmp", s, s, PaintWholeImage},
                                  });
}
