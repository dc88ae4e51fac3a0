/*
 * Computes where and how large a diagram pane's picture lands on a page or in a copied picture.
 * Both functions only calculate and hand their results back through the caller's pointers.
 */
#include "dataserver/views/analysis/PrintItemFit.h"

#include <algorithm>

#include "platform/win/gdi/WinGdi.h"

BOOL FitPrintItemToPage(const RECT& item, const RECT& page, RECT* rect, double* scaleX, double* scaleY,
                        int* keepAspect, int* drawsScaled) {
  if (!rect || !scaleX || !scaleY) return FALSE;
  const LONG w = item.right - item.left, h = item.bottom - item.top;
  *rect = item;
  // The smaller quotient wins so that neither side overflows: a 200 x 100 item on a 1000 x 1000
  // page gets scale 5 and moves down by (1000 - 500) / 2 = 250, while rect keeps its unscaled
  // size.
  if (w > 0 && h > 0) *scaleX = *scaleY = std::min(double(page.right - page.left) / w, double(page.bottom - page.top) / h);
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  ::OffsetRect(rect, static_cast<int>((page.left + page.right - w * *scaleX) / 2),
               static_cast<int>((page.top + page.bottom - h * *scaleY) / 2));
  return TRUE;
}

BOOL DiagramPictureExtent(HWND pane, const RECT& preferred, int factor, RECT* rect, double* scale, DWORD* flags) {
  if (!rect) return FALSE;
  RECT area{};
  if (pane) ::GetClientRect(pane, &area);
  *rect = RECT{0, 0, factor * std::max(area.right, preferred.right - preferred.left),
               factor * std::max(area.bottom, preferred.bottom - preferred.top)};
  if (rect->right <= 0 || rect->bottom <= 0) return FALSE;
  if (scale) *scale = factor;
  if (flags) *flags = 0;
  return TRUE;
}
