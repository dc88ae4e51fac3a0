#include "dataserver/views/analysis/PrintItemFit.h"

#include <algorithm>

#include "platform/win/gdi/WinGdi.h"

BOOL FitPrintItemToPage(const RECT& item, const RECT& page, RECT* rect, double* scaleX, double* scaleY,
                        int* keepAspect, int* drawsScaled) {
  if (!rect || !scaleX || !scaleY) return FALSE;
  const LONG w = item.right - item.left, h = item.bottom - item.top;
  *rect = item;
  if (w > 0 && h > 0) *scaleX = *scaleY = std::min(double(page.right - page.left) / w, double(page.bottom - page.top) / h);
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  ::OffsetRect(rect, static_cast<int>((page.left + page.right - w * *scaleX) / 2),
               static_cast<int>((page.top + page.bottom - h * *scaleY) / 2));
  return TRUE;
}
