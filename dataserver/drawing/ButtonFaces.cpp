// Owner-drawn push-button faces and tool-button frames.
#include <cstring>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowMessages.h"

using namespace gdi_scope;

namespace {

// The bottomRight strips are drawn last, so they own the two corners that both colours touch. In a
// 10 x 10 rectangle, pixel (9, 0) is first painted topLeft and then bottomRight. The chain stops
// at the first strip that fails.
BOOL Bevel(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  return FillRectFast(hdc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft) &&
         FillRectFast(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft) &&
         FillRectFast(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight) &&
         FillRectFast(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

BOOL FillChecked(HDC hdc, const RECT& r, COLORREF first, COLORREF second) {
  // 8 x 8 checkerboard: rows 0xAA and 0x55 alternating.
  DWORD pattern[64];
  // A COLORREF keeps red in its low byte, a 32-bit DIB pixel keeps blue there, so the outer bytes
  // change places: RGB(1, 2, 3) is 0x00030201 and becomes 0x00010203.
  const DWORD a = (first & 0xFF) << 16 | (first & 0xFF00) | ((first >> 16) & 0xFF);
  const DWORD b = (second & 0xFF) << 16 | (second & 0xFF00) | ((second >> 16) & 0xFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern[y * 8 + x] = ((x + y) % 2 == 0) ? a : b;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so its rows lie in the order of pattern. Rows of 8
  // x 4 bytes need no padding, which lets one memcpy fill the tile.
  info.bmiHeader = BITMAPINFOHEADER{40, 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Owned<HBITMAP> tile(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!tile.get()) return FALSE;
  std::memcpy(bits, pattern, sizeof pattern);
  Owned<HBRUSH> brush(CreatePatternBrush(tile.get()));
  return brush.get() && FillRect(hdc, &r, brush.get()) != 0;
}

std::string WindowText(HWND window) {
  if (!window) return {};
  // The reported length can exceed what is really copied, so the string is cut to the count
  // GetWindowTextA returns. The extra byte is room for the terminating zero.
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

}  // namespace

BOOL DrawToolButtonFrame(HDC hdc, const RECT& rect, BOOL pressed, BOOL checked, BOOL dither) {
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  // A checked button looks sunken even when it is not held down; the two states differ only in how
  // the inside is filled.
  const bool sunken = pressed || checked;
  RECT inner = rect;
  InflateRect(&inner, -1, -1);
  RECT inside = inner;
  InflateRect(&inside, -1, -1);
  BOOL ok = sunken ? Bevel(hdc, rect, black, highlight) && Bevel(hdc, inner, shadow, light)
                   : Bevel(hdc, rect, highlight, black) && Bevel(hdc, inner, light, shadow);
  if (!ok) return FALSE;
  // The two bevels take two pixels from each side, so a button 4 pixels wide has no inside left
  // and is already finished.
  if (IsRectEmpty(&inside)) return TRUE;
  // Pressing wins over the checkerboard: a checked button shows the plain face while it is held
  // down.
  if (checked && !pressed && dither) return FillChecked(hdc, inside, highlight, face);
  return FillRectFast(hdc, inside, face);
}

// Composes the whole face in a memory bitmap whose origin is (0, 0) and copies it to rect in one
// BitBlt, so half-drawn stages never reach the target. An early FALSE leaves the target untouched.
BOOL DrawButtonFace(HWND window, HDC hdc, const RECT& rect, const char* text, COLORREF textColor, HBITMAP bitmap,
                    UINT bitmapId, UINT iconId, BOOL focus, BOOL pressed, int edgeStyle) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return TRUE;
  WindowDC own(hdc ? nullptr : window);
  if (!hdc) {
    if (!window || !own.get()) return FALSE;
    hdc = own.get();
  }
  // Made compatible with hdc and not with the memory context, because a new memory context starts
  // with a monochrome bitmap and would yield another one.
  Owned<HBITMAP> picture(CreateCompatibleBitmap(hdc, width, height));
  if (!picture.get()) return FALSE;
  MemoryDC memory(hdc, picture.get());
  if (!memory.ok()) return FALSE;
  HDC dc = memory.get();
  HFONT font = window ? reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
  Selection selectedFont(dc, font);
  // A null text means the window's own caption, while an empty string means no caption at all.
  // DrawPictureButtonFace depends on that difference.
  const std::string label = text ? std::string(text) : WindowText(window);
  RECT measured{};
  if (!label.empty()) DrawTextA(dc, label.c_str(), -1, &measured, DT_CENTER | DT_CALCRECT);
  const int textWidth = measured.right - measured.left, textHeight = measured.bottom - measured.top;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);

  RECT r{0, 0, width, height};
  if (focus) {
    if (!FrameRectColor(dc, r, RGB(0, 0, 0))) return FALSE;
    InflateRect(&r, -1, -1);
  }
  // Style 2 is one DrawEdge border two pixels thick. Other values count nested one-pixel frames,
  // so 3 draws three and 0 none.
  if (edgeStyle == 2) {
    RECT edge = r;
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    InflateRect(&r, -2, -2);
  } else {
    for (int i = 0; i < edgeStyle; ++i) {
      if (!Draw3dFrame(dc, r, pressed)) return FALSE;
      InflateRect(&r, -1, -1);
    }
  }
  if (!FillRectFast(dc, r, face)) return FALSE;
  RECT content{r.left + 1, r.top - 1, r.right - 1, r.bottom + 1};
  const int contentHeight = content.bottom - content.top;
  RECT textRect{};
  bool drawText = !label.empty();

  // An icon takes precedence over either bitmap and drops the label; a bitmap shares the face with
  // it.
  if (iconId) {
    drawText = false;
    // The module's own icon at its own size, else the system's.
    HICON icon = LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(iconId));
    SIZE size{32, 32};
    ICONINFO info{};
    if (icon && GetIconInfo(icon, &info)) {
      BITMAP mask{};
      if (info.hbmMask && GetObjectA(info.hbmMask, sizeof mask, &mask)) size = SIZE{mask.bmWidth, mask.bmHeight};
      // GetIconInfo hands out new copies of both bitmaps, which the caller must delete or leak on
      // each repaint.
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    if (icon)
      DrawIcon(dc, content.left + (content.right - content.left - size.cx) / 2,
               content.top + (contentHeight - size.cy) / 2, icon);
  } else if (bitmap || bitmapId) {
    Owned<HBITMAP> loaded(bitmapId ? LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(bitmapId)) : nullptr);
    HBITMAP shown = bitmapId ? loaded.get() : bitmap;
    RECT b{};
    if (GetBitmapRect(shown, &b)) {
      // With a label the free height is split into three equal gaps. For a content height of 40,
      // text of 13 and a picture of 15, v is 4: the picture covers 4 to 19 and the text 23 to 36.
      const int v = drawText ? (contentHeight - textHeight - b.bottom) / 3 : (contentHeight - b.bottom) / 2;
      content.top += v, content.bottom -= v;
      RECT place{content.left, content.top, content.right, content.top + b.bottom};
      // DrawBitmapEx rewrites background pixels inside the bitmap it gets. That suits the copy
      // loaded here, but would alter a bitmap the caller passed in.
      if (bitmapId)
        DrawBitmapEx(dc, shown, place, nullptr, FALSE, TRUE);
      else
        DrawBitmapAt(dc, shown, content.left + (content.right - content.left - b.right) / 2, content.top);
    }
    textRect = RECT{content.left, content.bottom - textHeight, content.right, content.bottom};
  } else {
    const int top = content.top + (contentHeight - textHeight) / 2;
    textRect = RECT{content.left, top, content.right, top + textHeight};
  }
  if (drawText) {
    if (!DrawTextWithFont(nullptr, dc, label.c_str(), &textRect, font, DT_CENTER,
                          textColor != kNoColor ? textColor : GetSysColor(COLOR_BTNTEXT), kNoColor, TRANSPARENT))
      return FALSE;
    if (focus) {
      // The frame hugs the centred text and not the whole line: text 30 wide in a rectangle from 0
      // to 80 starts at 25, giving a frame from 24 to 56.
      const int left = textRect.left + (textRect.right - textRect.left - textWidth) / 2;
      RECT around{left - 1, textRect.top - 1, left + textWidth + 1, textRect.bottom + 1};
      DrawFocusRect(dc, &around);
    }
  }
  return BitBlt(hdc, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
}

BOOL DrawPictureButtonFace(HWND window, HDC hdc, const RECT& rect, const char* caption, UINT pictureId, BOOL pressed) {
  // An icon of the module's own (not the system's stand-in for a missing one).
  if (pictureId && LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(pictureId)) != LoadIconA(nullptr, IDI_APPLICATION))
    return DrawButtonFace(window, hdc, rect, "", RGB(0, 0, 0), nullptr, 0, pictureId, FALSE, pressed, 1);
  // A picture the module lacks leaves the button its caption.
  Owned<HBITMAP> probe(pictureId ? LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(pictureId)) : nullptr);
  // The probe only tells whether the bitmap exists, as DrawButtonFace loads it again by id. A zero
  // pictureId also ends up here, with the caption.
  if (!probe.get()) return DrawButtonFace(window, hdc, rect, caption, RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed, 1);
  return DrawButtonFace(window, hdc, rect, "", RGB(0, 0, 0), nullptr, pictureId, 0, FALSE, pressed, 1);
}
