/*
 * Makes the stock pens, brushes and fonts on the first request and hands out their handles by
 * index. Small helpers each build an object, mark it as stock and insert it in exchange for a
 * handle, and StockHandle keeps the handles in a static table. A one-time guard makes threads that
 * arrive together wait for the table; as it does not change afterwards, later reads need no lock.
 */
#include "platform/win/gdi/StockObjects.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win/gdi/GdiObjects.h"

namespace yrel::platform::gdi {

namespace {

HGDIOBJ Pen(UINT style, COLORREF color) {
  auto pen = std::make_shared<PenObject>();
  pen->log = LOGPEN{style, POINT{1, 0}, color};
  pen->stock = true;
  return InsertObject(pen);
}

HGDIOBJ Brush(UINT style, COLORREF color) {
  auto brush = std::make_shared<BrushObject>();
  brush->log = LOGBRUSH{style, color, 0};
  brush->stock = true;
  return InsertObject(brush);
}

// A negative height, as in a LOGFONT, measures the characters and not the cell.
HGDIOBJ Font(LONG height, LONG weight, const char* face, BYTE pitch) {
  auto font = std::make_shared<FontObject>();
  font->log.lfHeight = height;
  font->log.lfWeight = weight;
  font->log.lfPitchAndFamily = pitch;
  // The names used here are shorter than the field, so strncpy fills the rest with zeros.
  std::strncpy(font->log.lfFaceName, face, LF_FACESIZE - 1);
  font->stock = true;
  return InsertObject(font);
}

}  // namespace

HGDIOBJ StockHandle(int index) {
  static std::vector<HGDIOBJ> stock;
  static std::once_flag once;
  std::call_once(once, [] {
    // An entry's place is its index, so the null entries must stay: without the one at 9, index 10
    // would give the font after it.
    stock = {
        Brush(BS_SOLID, RGB(255, 255, 255)),            // WHITE_BRUSH
        Brush(BS_SOLID, RGB(192, 192, 192)),            // LTGRAY_BRUSH
        Brush(BS_SOLID, RGB(128, 128, 128)),            // GRAY_BRUSH
        Brush(BS_SOLID, RGB(64, 64, 64)),               // DKGRAY_BRUSH
        Brush(BS_SOLID, RGB(0, 0, 0)),                  // BLACK_BRUSH
        Brush(BS_NULL, 0),                              // NULL_BRUSH
        Pen(PS_SOLID, RGB(255, 255, 255)),              // WHITE_PEN
        Pen(PS_SOLID, RGB(0, 0, 0)),                    // BLACK_PEN
        Pen(PS_NULL, 0),                                // NULL_PEN
        nullptr,                                        // 9 is not used
        Font(-12, FW_NORMAL, "Courier New", FIXED_PITCH),     // OEM_FIXED_FONT
        Font(-12, FW_NORMAL, "Courier New", FIXED_PITCH),     // ANSI_FIXED_FONT
        Font(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH),  // ANSI_VAR_FONT
        Font(-13, FW_BOLD, "MS Sans Serif", VARIABLE_PITCH),    // SYSTEM_FONT
        Font(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH),  // DEVICE_DEFAULT_FONT
        nullptr,                                        // DEFAULT_PALETTE
        Font(-12, FW_NORMAL, "Courier New", FIXED_PITCH),     // SYSTEM_FIXED_FONT
        Font(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH),  // DEFAULT_GUI_FONT
        Brush(BS_SOLID, RGB(255, 255, 255)),            // DC_BRUSH
        Pen(PS_SOLID, RGB(0, 0, 0)),                    // DC_PEN
    };
  });
  // Index -1 or 20 gives null, as do the empty places 9 and 15.
  if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
  return stock[static_cast<size_t>(index)];
}

}  // namespace yrel::platform::gdi
