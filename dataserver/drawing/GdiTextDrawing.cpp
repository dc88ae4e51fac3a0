// Text measuring and the flicker-free text drawing of the drawing helpers.
#include <cstring>
#include <optional>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WindowMessages.h"

using namespace gdi_scope;

namespace {

// Null also comes back when the window uses the system font; Selection ignores a null object, so
// the context then keeps its current font. The font belongs to the window and must not be deleted
// here.
HFONT FontOfWindow(HWND window) {
  return window ? reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
}

// Text metrics need a real device: a metafile's font is moved onto the screen.
int MeasureOnDevice(HDC hdc, const char* text, int length, RECT* out, UINT format) {
  *out = RECT{0, 0, 0, 0};
  format |= DT_CALCRECT;
  if (hdc && !IsMetafileDC(hdc)) return DrawTextA(hdc, text ? text : "", length, out, format);
  ScreenDC screen;
  if (!screen.get()) return 0;
  // GetCurrentObject reads the metafile's font without disturbing its selection. With no context
  // the font is null and the screen context's current one measures.
  HGDIOBJ font = hdc ? GetCurrentObject(hdc, OBJ_FONT) : nullptr;
  Selection selected(screen.get(), font);
  return DrawTextA(screen.get(), text ? text : "", length, out, format);
}

}  // namespace

BOOL MeasureTextRect(HDC hdc, const char* text, int length, RECT* out, UINT format) {
  if (!out) return FALSE;
  return MeasureOnDevice(hdc, text, length, out, format) > 0;
}

BOOL DrawTextCalc(HDC hdc, const char* text, RECT* rect, UINT format) {
  if (!rect || !text) {
    // The caller sees a zero size rather than old values.
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  return MeasureOnDevice(hdc, text, -1, rect, format) > 0;
}

BOOL MeasureTextInWindow(const char* text, CWnd* window, RECT* out, const char* fontName, int fontSize) {
  if (!out) return FALSE;
  HWND hwnd = nullptr;
  if (window) {
    hwnd = window->GetSafeHwnd();
    // A given window without a live handle fails here; only a null window goes on with a null
    // handle and measures on the screen.
    if (!IsWindow(hwnd)) return FALSE;
  }
  WindowDC dc(hwnd);
  if (!dc.get()) return FALSE;
  Owned<HFONT> named(fontName ? CreateFontByName(fontName, fontSize) : nullptr);
  if (fontName && !named.get()) return FALSE;
  // Declared last so that it is destroyed first: the font leaves the context before Owned deletes
  // it and WindowDC releases the context.
  Selection font(dc.get(), named.get() ? named.get() : FontOfWindow(hwnd));
  RECT r{};
  if (DrawTextA(dc.get(), text ? text : "", -1, &r, DT_CALCRECT) <= 0) return FALSE;
  *out = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  return TRUE;
}

BOOL MeasureResourceText(UINT id, CWnd* window, RECT* out, const char* fontName, int fontSize) {
  CSafeString text;
  text.LoadString(id);
  return MeasureTextInWindow(text, window, out, fontName, fontSize);
}

BOOL DrawTextWithFont(HWND window, HDC hdc, const char* text, RECT* rect, HFONT font, UINT format,
                      COLORREF textColor, COLORREF backColor, int backgroundMode) {
  if (!rect) return FALSE;
  if (window && !IsWindow(window)) return FALSE;
  if (IsMetafileDC(hdc) && (format & DT_CALCRECT)) hdc = nullptr;  // measuring needs a real device
  // The window's context only when none is given (a null window's would be the screen's).
  std::optional<WindowDC> own;
  // Measuring for a metafile without a window ends here with FALSE, because its own context was
  // dropped above.
  if (!hdc) {
    if (!window) return FALSE;
    own.emplace(window);
    if (!own->get()) return FALSE;
    hdc = own->get();
  }
  const bool metafile = IsMetafileDC(hdc);
  const bool measuring = (format & DT_CALCRECT) != 0;
  if (!backgroundMode) backgroundMode = backColor != kNoColor ? OPAQUE : TRANSPARENT;
  // The buffered route replaces every pixel of the rectangle, so it needs an opaque mode and a
  // back colour. Measuring stays out of it because the result has to reach the caller's rect, not
  // the buffer's own rectangle.
  const bool flickerFree = backgroundMode != TRANSPARENT && backColor != kNoColor && !metafile && !measuring;
  if (!font) font = FontOfWindow(window);
  if (!text) text = "";

  if (flickerFree) {
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0) return TRUE;
    Owned<HBITMAP> picture(CreateCompatibleBitmap(hdc, width, height));
    if (!picture.get()) return FALSE;
    MemoryDC memory(hdc, picture.get());
    if (!memory.ok()) return FALSE;
    // A new memory context starts with a default font, so the target's current one is carried over
    // when neither the caller nor the window supplies a font.
    Selection selected(memory.get(), font ? font : GetCurrentObject(hdc, OBJ_FONT));
    // The buffer has its own origin: rect (20, 10, 120, 40) becomes (0, 0, 100, 30), and BitBlt
    // puts it back at (20, 10).
    RECT inner{0, 0, width, height};
    if (!FillRectFast(memory.get(), inner, backColor)) return FALSE;
    SetBkMode(memory.get(), TRANSPARENT);
    SetTextColor(memory.get(), textColor != kNoColor ? textColor : GetTextColor(hdc));
    // The result is not looked at: empty text still leaves a painted background to copy, and
    // success means that the copy reached the target.
    DrawTextA(memory.get(), text, -1, &inner, format);
    return BitBlt(hdc, rect->left, rect->top, width, height, memory.get(), 0, 0, SRCCOPY);
  }

  Selection selected(hdc, font);
  const int oldMode = SetBkMode(hdc, backgroundMode);
  const COLORREF oldText = textColor != kNoColor ? SetTextColor(hdc, textColor) : CLR_INVALID;
  const COLORREF oldBack = backColor != kNoColor ? SetBkColor(hdc, backColor) : CLR_INVALID;
  BOOL ok = TRUE;
  // TextOutA takes no format, so alignment flags have no effect on a metafile. DrawTextA can
  // return 0 for empty text, which therefore counts as success; with DT_CALCRECT it updates the
  // caller's rect.
  if (metafile)
    ok = TextOutA(hdc, rect->left, rect->top, text, static_cast<int>(std::strlen(text)));
  else
    ok = DrawTextA(hdc, text, -1, rect, format) != 0 || !*text;
  // CLR_INVALID marks a colour that was not changed or could not be, so only real earlier values
  // go back.
  if (oldBack != CLR_INVALID) SetBkColor(hdc, oldBack);
  if (oldText != CLR_INVALID) SetTextColor(hdc, oldText);
  if (oldMode) SetBkMode(hdc, oldMode);
  return ok;
}

BOOL DrawTextWithFontName(HWND window, HDC hdc, const char* text, RECT* rect, const char* fontName, int fontSize,
                          UINT format, COLORREF textColor, COLORREF backColor, int backgroundMode) {
  // The font must live until the call returns; by then DrawTextWithFont has deselected it and it
  // can be deleted.
  Owned<HFONT> font(CreateFontByName(fontName, fontSize));
  if (!font.get()) return FALSE;
  return DrawTextWithFont(window, hdc, text, rect, font.get(), format, textColor, backColor, backgroundMode);
}

BOOL DrawTextWithLogFont(HWND window, HDC hdc, const char* text, RECT* rect, const LOGFONTA* logFont, UINT format,
                         COLORREF textColor, COLORREF backColor, int backgroundMode) {
  Owned<HFONT> font(logFont ? CreateFontIndirectA(logFont) : nullptr);
  // A null description is allowed and falls back to the window's font, but a description that
  // yields no font is a failure.
  if (logFont && !font.get()) return FALSE;
  return DrawTextWithFont(window, hdc, text, rect, font.get(), format, textColor, backColor, backgroundMode);
}

BOOL DrawTextPlain(HWND window, HDC hdc, const char* text, RECT* rect, UINT format, COLORREF textColor,
                   COLORREF backColor, int backgroundMode) {
  return DrawTextWithFont(window, hdc, text, rect, nullptr, format, textColor, backColor, backgroundMode);
}

BOOL DrawResourceTextInRect(HWND window, HDC hdc, UINT id, RECT* rect, HFONT font, UINT format, COLORREF textColor,
                            COLORREF backColor, int backgroundMode) {
  CSafeString text;
  if (!LoadModuleString(id, text)) return FALSE;  // nothing to draw, not even the background
  return DrawTextWithFont(window, hdc, text, rect, font, format, textColor, backColor, backgroundMode);
}

BOOL DrawResourceTextPlain(HWND window, HDC hdc, UINT id, RECT* rect, UINT format, COLORREF textColor,
                           COLORREF backColor, int backgroundMode) {
  return DrawResourceTextInRect(window, hdc, id, rect, nullptr, format, textColor, backColor, backgroundMode);
}
