/*
 * Sorts a colour by its high byte into a plain value, a system colour lookup or a refusal, writing
 * the result only on success.
 */
#include "platform/win/OleColor.h"

#include "platform/win/gdi/WinGdi.h"

namespace {
// COLOR_SCROLLBAR .. COLOR_INFOBK.
constexpr DWORD kSystemColorCount = COLOR_INFOBK + 1;
}  // namespace

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* colorref) {
  if (!colorref) return E_INVALIDARG;
  const DWORD low = color & 0x00FFFFFFu;
  switch (color >> 24) {
    case 0x00:
    case 0x02:
      *colorref = low;
      return S_OK;
    case 0x80:
      // 0x80000018 carries index 24, the last one accepted; 0x80000019 is refused.
      if (low >= kSystemColorCount) return E_INVALIDARG;
      *colorref = GetSysColor(static_cast<int>(low));
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}
