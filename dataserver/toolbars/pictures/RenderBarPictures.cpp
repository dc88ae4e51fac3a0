// The 3D render bar's pictures: the eight render modes, the render
// properties and the series of 3D images.
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"

namespace {

constexpr COLORREF kBody = RGB(96, 160, 224), kLit = RGB(176, 216, 255), kDark = RGB(32, 64, 128);

// A ball lit from the upper left, the shape every render mode shows.
void Ball(HDC dc, COLORREF body, COLORREF light) {
  PictureDisc(dc, 1, 1, 15, 15, body, kPictureInk);
  PictureDisc(dc, 4, 4, 8, 8, light, light);
}

// Surface from voxels: a ball of blocks.
void PaintSurfaceVoxels(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  const int rows[][2] = {{5, 11}, {3, 13}, {2, 14}, {2, 14}, {3, 13}, {5, 11}};
  for (int r = 0; r < 6; ++r)
    for (int x = rows[r][0]; x < rows[r][1]; x += 2) {
      const int y = 2 + 2 * r;
      PictureFill(dc, x, y, x + 2, y + 2, (x + y) % 4 ? kBody : kLit);
    }
}

// Surface with triangles: the ball's outline cut into facets.
void PaintSurfaceTriangles(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Ball(dc, kBody, kLit);
  PictureLine(dc, 2, 8, 14, 8, kDark), PictureLine(dc, 8, 2, 8, 14, kDark);
  PictureLine(dc, 3, 3, 13, 13, kDark), PictureLine(dc, 13, 3, 3, 13, kDark);
}

// Surface at full resolution: a fine mesh of facets.
void PaintSurfaceFull(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  Ball(dc, kBody, kLit);
  for (int i = 4; i < 13; i += 3) PictureLine(dc, 2, i, 14, i, kDark), PictureLine(dc, i, 2, i, 14, kDark);
}

// Transparency from voxels: blocks one sees through.
void PaintTransparencyVoxels(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int y = 2; y < 14; y += 4)
    for (int x = 2; x < 14; x += 4) PictureFrame(dc, x, y, x + 4, y + 4, (x + y) % 8 ? kBody : kDark);
  PictureDisc(dc, 6, 6, 10, 10, RGB(255, 224, 96), RGB(224, 160, 0));
}

// Transparency with textures: sheets one behind the other.
void PaintTransparencyTextures(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 0; i < 4; ++i) {
    const POINT sheet[] = {{1 + 3 * i, 5}, {4 + 3 * i, 1}, {4 + 3 * i, 11}, {1 + 3 * i, 15}};
    PictureShape(dc, sheet, 4, i % 2 ? kLit : kBody, kDark);
  }
}

// A shadow cast by a light from one side: the ball and its dark side.
void Shadowed(HDC dc, int litLeft) {
  PictureDisc(dc, 1, 1, 15, 15, RGB(200, 200, 200), kPictureInk);
  const POINT dark[] = {{8, 2}, {litLeft ? 12 : 4, 4}, {litLeft ? 14 : 2, 8}, {litLeft ? 12 : 4, 12}, {8, 14}};
  PictureShape(dc, dark, 5, RGB(64, 64, 64), RGB(64, 64, 64));
}

void PaintShadowFront(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Shadowed(dc, 1);
}

void PaintShadowBack(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Shadowed(dc, 0);
}

// Shadow from any view: the shadowed ball and a turning arrow.
void PaintShadowAny(HDC dc, int w, int h) {
  PictureClear(dc, w, h), Shadowed(dc, 1);
  PictureLine(dc, 0, 15, 15, 15, RGB(224, 0, 0));
  const POINT head[] = {{11, 12}, {15, 15}, {11, 15}};
  PictureShape(dc, head, 3, RGB(224, 0, 0), RGB(224, 0, 0));
}

// Render properties: a brush over a colour swatch.
void PaintAppearance(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  PictureFill(dc, 1, 9, 8, 15, RGB(224, 0, 0)), PictureFill(dc, 8, 9, 15, 15, RGB(0, 176, 0));
  PictureFrame(dc, 1, 9, 15, 15, kPictureInk);
  for (int i = 0; i < 2; ++i) PictureLine(dc, 4 + i, 7, 12 + i, 0, RGB(128, 80, 32));
  PictureFill(dc, 2, 6, 5, 9, kPictureGrey);
}

// A series of 3D images: the ball repeated on frames one behind the other.
void PaintSeries(HDC dc, int w, int h) {
  PictureClear(dc, w, h);
  for (int i = 2; i >= 0; --i) {
    const int x = 4 * i, y = 6 - 3 * i;
    PictureFill(dc, x, y, x + 10, y + 10, kPicturePaper), PictureFrame(dc, x, y, x + 10, y + 10, kPictureInk);
    PictureDisc(dc, x + 2, y + 2, x + 8, y + 8, kBody, kDark);
  }
}

}  // namespace

void AppendRenderBarPictures(std::vector<ButtonPicture>& pictures) {
  const int s = kBarPictureSize;
  pictures.insert(pictures.end(), {
                                      {"#1018", "RenderSurfaceVoxels.bmp", s, s, PaintSurfaceVoxels},
                                      {"#1017", "RenderSurfaceTriangles.bmp", s, s, PaintSurfaceTriangles},
                                      {"#1016", "RenderSurfaceFull.bmp", s, s, PaintSurfaceFull},
                                      {"#1022", "RenderTransparencyVoxels.bmp", s, s, PaintTransparencyVoxels},
                                      {"#1021", "RenderTransparencyTextures.bmp", s, s, PaintTransparencyTextures},
                                      {"#1014", "RenderShadowFront.bmp", s, s, PaintShadowFront},
                                      {"#1013", "RenderShadowBack.bmp", s, s, PaintShadowBack},
                                      {"#1012", "RenderShadowAny.bmp", s, s, PaintShadowAny},
                                      {"#1004", "RenderAppearance.bmp", s, s, PaintAppearance},
                                      {"#1011", "RenderSeries.bmp", s, s, PaintSeries},
                                  });
}
