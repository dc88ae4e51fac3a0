/*
 * Maps an element's type name or a tool command to a shape image id and paints that image with
 * GDI. The id 0 stands for no image throughout and leaves a bare button face. Table cells are
 * painted directly through DrawRoiTypeImage, and CreateRoiTypeBitmap runs the same drawing into a
 * bitmap, so both look alike.
 */
#include "dataserver/toolbars/measure/RoiTypeImage.h"

#include <strings.h>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"

int RoiTypeImageOf(const char* typeName, bool withCrossHair) {
  if (!typeName) return 0;
  static const struct {
    const char* name;
    int image;
  } kNames[] = {{"Rectangle", kRoiImageRectangle},
                {"Ellipse", kRoiImageEllipse},
                {"Circle", kRoiImageCircle},
                {"Polyline", kRoiImagePolyline},
                {"Bezier", kRoiImageBezier},
                {"Cross hair", kRoiImageCrossHair}};
  // The cross hair is the one name that can match and still give 0, when withCrossHair is false.
  for (const auto& n : kNames)
    if (strcasecmp(typeName, n.name) == 0) return n.image != kRoiImageCrossHair || withCrossHair ? n.image : 0;
  return 0;
}

void DrawRoiTypeImage(HDC dc, const RECT& cell, int imageId) {
  FillRectFast(dc, cell, ::GetSysColor(COLOR_BTNFACE));
  if (!imageId) return;
  const int left = (cell.left + cell.right - kRoiImageWidth) / 2, top = (cell.top + cell.bottom - kRoiImageHeight) / 2;
  // For a 16 by 15 cell at the origin the box is 2, 2, 14, 13, so it is 12 wide and 11 high.
  const RECT box{left + 2, top + 2, left + kRoiImageWidth - 2, top + kRoiImageHeight - 2};
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  if (!pen) return;
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  switch (imageId) {
    case kRoiImageRectangle:
      ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
      break;
    case kRoiImageEllipse:
      ::Ellipse(dc, box.left, box.top + 2, box.right, box.bottom - 2);
      break;
    case kRoiImageCircle: {
      // The height sets the diameter: with that box side is 11 and x is (2 + 14 - 11) / 2 = 2.
      const int side = box.bottom - box.top, x = (box.left + box.right - side) / 2;
      ::Ellipse(dc, x, box.top, x + side, box.bottom);
      break;
    }
    case kRoiImagePolyline: {
      // Polyline draws through its points, while Rectangle leaves out the right and bottom edge,
      // hence the - 1 to stay inside the box. The fifth point repeats the first to close the
      // outline.
      const POINT p[] = {{box.left, box.bottom - 1}, {box.left + 3, box.top}, {box.right - 1, box.top + 3},
                         {box.right - 3, box.bottom - 1}, {box.left, box.bottom - 1}};
      ::Polyline(dc, p, 5);
      break;
    }
    case kRoiImageCrossHair: {
      const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
      ::MoveToEx(dc, box.left, y, nullptr);
      ::LineTo(dc, box.right, y);
      ::MoveToEx(dc, x, box.top, nullptr);
      ::LineTo(dc, x, box.bottom);
      break;
    }
    default: {
      const POINT p[] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}};
      ::MoveToEx(dc, box.left, box.bottom - 1, nullptr);
      ::PolyBezierTo(dc, p, 3);
      break;
    }
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

HBITMAP CreateRoiTypeBitmap(int imageId) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  // Made from the screen context because a new memory context is monochrome and would give a
  // bitmap without colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kRoiImageWidth, kRoiImageHeight);
  HDC dc = bitmap ? ::CreateCompatibleDC(screen) : nullptr;
  if (dc) {
    // The bitmap is selected out again before the context goes, so that the caller gets it free
    // for use.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DrawRoiTypeImage(dc, RECT{0, 0, kRoiImageWidth, kRoiImageHeight}, imageId);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  } else if (bitmap) {
    ::DeleteObject(bitmap);
    bitmap = nullptr;
  }
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

int RoiToolImageOf(int commandId) {
  switch (commandId) {
    case 2437: return kRoiImageRectangle;
    case 2414: return kRoiImageBezier;
    case 2419: return kRoiImageEllipse;
    case 2411: return kRoiImageCircle;
    case 2415: return kRoiImagePolyline;
    case 2443: return kRoiImageCrossHair;
    default: return 0;
  }
}
