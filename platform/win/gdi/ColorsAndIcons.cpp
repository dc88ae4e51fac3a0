// System colours, their brushes, icons and cursors.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Resources.h"
#include "platform/win/gdi/BlockTransfer.h"
#include "platform/win/gdi/CursorResource.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// The classic grey scheme.
const COLORREF kSystemColors[] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
};
// Taken from the table, so the index checks and the brush loop follow any change to its length.
constexpr int kColorCount = sizeof(kSystemColors) / sizeof(kSystemColors[0]);

std::shared_ptr<IconObject> StandardIcon(bool cursor) {
  // A 32 x 32 picture: a dark square for icons, an arrow-sized box for cursors.
  auto icon = std::make_shared<IconObject>();
  icon->color = std::make_shared<PixelSurface>(32, 32, 32, true);
  icon->mask = std::make_shared<PixelSurface>(32, 32, 1, true);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The cursor's rows widen by one pixel until row 11, then stay 12 wide to row 19. The icon's
      // square covers 4 to 27 both ways.
      bool ink = cursor ? (x < 12 && y < 20 && x <= y) : (x >= 4 && x < 28 && y >= 4 && y < 28);
      // Mask 1 keeps the background and 0 clears it. Pixels outside the picture therefore also
      // need colour 0, or the XOR step of drawing would alter the background there.
      icon->mask->Set(x, y, ink ? 0 : 1);
      icon->color->Set(x, y, ink ? 0x202020 : 0);
    }
  // Keeps DestroyIcon from removing a handle that LoadIconA or LoadCursorA will hand out again.
  icon->shared = true;
  return icon;
}

enum class SystemIconKind { Error, Question, Warning, Information };

// The message-box icons: a red disc with a white cross, blue discs with a
// white question mark or "i", a yellow triangle with a black exclamation mark.
std::shared_ptr<IconObject> SystemIcon(SystemIconKind kind) {
  auto icon = std::make_shared<IconObject>();
  icon->color = std::make_shared<PixelSurface>(32, 32, 32, true);
  icon->mask = std::make_shared<PixelSurface>(32, 32, 1, true);
  // Surface values are 0x00RRGGBB.
  const uint32_t ground = kind == SystemIconKind::Error     ? 0xC00000
                          : kind == SystemIconKind::Warning ? 0xFFD800
                                                            : 0x0050C0;
  const uint32_t mark = kind == SystemIconKind::Warning ? 0x000000 : 0xFFFFFF;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Doubled coordinates put the centre at 15.5 without fractions, so the limit of 28 is a
      // radius of 14 pixels. In row 15, dy is -1 and |dx| may reach 27, which covers x from 2 to
      // 29.
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      bool inside = dx * dx + dy * dy <= 28 * 28;
      bool marked = false;
      switch (kind) {
        case SystemIconKind::Error:
          // Two diagonal bands around the centre, cut off by the last two tests to columns and
          // rows 7 to 24.
          marked = (std::abs(x - y) <= 2 || std::abs(x + y - 31) <= 2) && std::abs(dx) < 18 && std::abs(dy) < 18;
          break;
        case SystemIconKind::Question:
          // Four rectangles in order: the stem, the dot, the top bar and the right-hand side that
          // joins bar and stem.
          marked = (x >= 14 && x <= 17 && y >= 14 && y <= 20) || (x >= 14 && x <= 17 && y >= 23 && y <= 26) ||
                   (y >= 7 && y <= 10 && x >= 11 && x <= 20) || (x >= 18 && x <= 21 && y >= 7 && y <= 15);
          break;
        case SystemIconKind::Warning:
          // Replaces the disc test with a triangle that widens downwards. Row 16 allows 13 * 31 /
          // 26 = 15, so x runs from 8 to 23; row 29 allows 31, the full width.
          inside = y >= 3 && y <= 29 && std::abs(2 * x - 31) <= (y - 3) * 31 / 26;
          marked = x >= 14 && x <= 17 && ((y >= 10 && y <= 21) || (y >= 24 && y <= 26));
          break;
        case SystemIconKind::Information:
          marked = x >= 14 && x <= 17 && ((y >= 6 && y <= 9) || (y >= 13 && y <= 25));
          break;
      }
      icon->mask->Set(x, y, inside ? 0 : 1);
      // `inside` is tested first, so a mark cannot spill past the shape.
      icon->color->Set(x, y, !inside ? 0 : marked ? mark : ground);
    }
  icon->shared = true;
  return icon;
}

}  // namespace

// An index outside the table gives 0, which is black.
DWORD GetSysColor(int index) { return index >= 0 && index < kColorCount ? kSystemColors[index] : 0; }

// Each index has one lasting handle, made on the first call. The vector does not change after
// call_once, so later reads need no lock.
HBRUSH GetSysColorBrush(int index) {
  static std::vector<HBRUSH> brushes;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < kColorCount; ++i) {
      auto brush = std::make_shared<BrushObject>();
      brush->log = LOGBRUSH{BS_SOLID, kSystemColors[i], 0};
      brush->stock = true;
      brushes.push_back(static_cast<HBRUSH>(InsertObject(brush)));
    }
  });
  return index >= 0 && index < kColorCount ? brushes[static_cast<size_t>(index)] : nullptr;
}

// The mask is required and the colour bitmap optional. Both surfaces are copied, so the icon does
// not depend on the caller's bitmaps afterwards.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return nullptr;
  auto mask = Find<BitmapObject>(info->hbmMask);
  auto color = Find<BitmapObject>(info->hbmColor);
  if (!mask) return nullptr;
  auto icon = std::make_shared<IconObject>();
  icon->mask = std::make_shared<PixelSurface>(*mask->surface);
  icon->color = color ? std::make_shared<PixelSurface>(*color->surface) : nullptr;
  icon->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return static_cast<HICON>(InsertObject(icon));
}

// A module's own icon wins over the system's. When the module has none of that name, the lookup
// falls through to the system set, so an unknown name still yields the application icon.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance) {
    if (HICON own = LoadIconResource(instance, name)) return own;
  } else if (HICON added = FindAddedIconResource(nullptr, name)) {
    return added;  // added for every module
  }
  // The system's icons, each its own picture; any other name is the application's.
  static const HICON icons[] = {
      static_cast<HICON>(InsertObject(StandardIcon(false))),
      static_cast<HICON>(InsertObject(SystemIcon(SystemIconKind::Error))),
      static_cast<HICON>(InsertObject(SystemIcon(SystemIconKind::Question))),
      static_cast<HICON>(InsertObject(SystemIcon(SystemIconKind::Warning))),
      static_cast<HICON>(InsertObject(SystemIcon(SystemIconKind::Information))),
  };
  // String names become 0 and so take the first entry. The order of the list above must match the
  // identifiers: 32515 picks entry 3, the warning triangle.
  const ULONG_PTR id = IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0;
  return id >= 32512 && id <= 32516 ? icons[id - 32512] : icons[0];
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance)
    if (HCURSOR own = LoadCursorResource(instance, name)) return own;
  // One handle per system cursor (IDC_ARROW 32512 to IDC_HELP 32651), all
  // with the arrow's picture, so the cursor set can be told apart; anything
  // else is the arrow.
  static std::mutex lock;
  static HCURSOR cursors[140] = {};
  // A module handle or a string name gives 0, which lands on index 0, the arrow; 32513 gives index
  // 1.
  const ULONG_PTR id = instance || !IS_INTRESOURCE(name) ? 0 : reinterpret_cast<ULONG_PTR>(name);
  const size_t index = id >= 32512 && id < 32512 + 140 ? id - 32512 : 0;
  // Held across both the test and the creation, so two threads cannot make different handles for
  // one cursor.
  std::lock_guard<std::mutex> guard(lock);
  if (!cursors[index]) cursors[index] = static_cast<HCURSOR>(InsertObject(StandardIcon(true)));
  return cursors[index];
}

namespace {
std::atomic<HCURSOR> g_currentCursor{nullptr};
std::atomic<void (*)(HCURSOR)> g_cursorListener{nullptr};
}  // namespace

// The exchange makes reading the old cursor and storing the new one a single step. The listener
// runs afterwards on the calling thread, even when the cursor is unchanged, and is loaded once so
// that it cannot become null between the test and the call.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_currentCursor.exchange(cursor);
  if (auto listener = g_cursorListener.load()) listener(cursor);
  return previous;
}

// Returns the previous listener, which lets a caller put it back later. Null turns notification
// off.
CursorListener SetCursorListener(CursorListener listener) { return g_cursorListener.exchange(listener); }

HCURSOR GetCursor() { return g_currentCursor.load(); }

// Shared pictures report success but stay registered, as other callers hold the same handle.
BOOL DestroyIcon(HICON handle) {
  auto icon = Find<IconObject>(handle);
  if (!icon) return FALSE;
  if (!icon->shared) RemoveObject(handle);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane) {
  if (width <= 0 || height <= 0 || !andPlane || !xorPlane) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BYTE* andBits = static_cast<const BYTE*>(andPlane);
  const BYTE* xorBits = static_cast<const BYTE*>(xorPlane);
  // Plane rows are padded to 16 bits: a width of 17 gives 32 / 16 * 2 = 4 bytes.
  int rowBytes = (width + 15) / 16 * 2;
  auto icon = std::make_shared<IconObject>();
  icon->mask = std::make_shared<PixelSurface>(width, height, 1, true);
  icon->color = std::make_shared<PixelSurface>(width, height, 32, true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The highest bit is the leftmost pixel, so x = 10 reads bit 5 of the row's second byte.
      int at = y * rowBytes + x / 8, bit = 7 - x % 8;
      icon->mask->Set(x, y, (andBits[at] >> bit) & 1);
      // A set bit becomes white, so where the mask keeps the background, drawing inverts it.
      icon->color->Set(x, y, ((xorBits[at] >> bit) & 1) ? 0xFFFFFF : 0);
    }
  icon->hotspot = POINT{xHotSpot, yHotSpot};
  return static_cast<HCURSOR>(InsertObject(icon));
}

// Every successful call registers new bitmaps holding copies of the surfaces. The caller owns them
// and must delete them; the icon is unaffected by changes to them. `hbmColor` is null for an icon
// without a colour picture.
BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  auto icon = Find<IconObject>(handle);
  if (!icon || !info) return FALSE;
  auto copy = [](const std::shared_ptr<PixelSurface>& s) -> HBITMAP {
    if (!s) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = std::make_shared<PixelSurface>(*s);
    return static_cast<HBITMAP>(InsertObject(bitmap));
  };
  info->fIcon = TRUE;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  info->hbmMask = copy(icon->mask);
  info->hbmColor = copy(icon->color);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
  auto dc = FindDc(hdc);
  auto icon = Find<IconObject>(handle);
  if (!dc || !icon) return FALSE;
  // A zero extent falls back to the mask's own size, separately for width and height.
  int w = width ? width : icon->mask->Width(), h = height ? height : icon->mask->Height();
  POINT d = dc->ToDevice(x, y);
  // The mask ANDs the background away, the colour picture XORs in.
  COLORREF savedText = dc->state.textColor, savedBk = dc->state.bkColor;
  // Blit expands a monochrome mask with the context's text and background colours, so they must be
  // black for 0 and white for 1. Any return added before they are restored below would leave the
  // caller's context changed.
  dc->state.textColor = RGB(0, 0, 0), dc->state.bkColor = RGB(255, 255, 255);
  if (flags & DI_MASK) {
    BlitSource mask{icon->mask.get(), 0, 0, icon->mask->Width(), icon->mask->Height(), RGB(255, 255, 255)};
    // ANDing with black clears the icon's shape and with white keeps the rest. Drawn alone, the
    // mask is simply copied.
    Blit(*dc, d.x, d.y, w, h, &mask, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
  }
  if ((flags & DI_IMAGE) && icon->color) {
    BlitSource color{icon->color.get(), 0, 0, icon->color->Width(), icon->color->Height(), RGB(255, 255, 255)};
    // Must follow the mask step: XOR onto cleared pixels yields the picture's own colours, and 0
    // outside the shape leaves the background alone.
    Blit(*dc, d.x, d.y, w, h, &color, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
  }
  dc->state.textColor = savedText, dc->state.bkColor = savedBk;
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
