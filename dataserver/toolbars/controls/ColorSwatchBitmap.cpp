#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/foundation/SafeString.h"

using namespace gdi_scope;

HBITMAP CreateColorSwatchBitmap(const RECT& rect, COLORREF color, BOOL off) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  ScreenDC screen;
  HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), w, h);
  if (!bitmap) return nullptr;
  bool ok;
  {
    MemoryDC dc(screen.get(), bitmap);
    RECT all{0, 0, w, h}, inside{1, 1, w - 1, h - 1};
    ok = dc.ok() && FillRectFast(dc.get(), all, RGB(0, 0, 0));
    if (ok && !IsRectEmpty(&inside)) ok = FillRectFast(dc.get(), inside, color);
    if (ok && off && color == 0) {
      CSafeString text;
      text.LoadString(kSwatchOffString);
      ok = DrawTextWithFontName(nullptr, dc.get(), text, &all, "MS Sans Serif", 8,
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255), kNoColor, TRANSPARENT);
    }
  }
  if (!ok) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}
