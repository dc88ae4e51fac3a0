#pragma once
// What the edit tests measure and read: the x of a character boundary in the
// field's own font, and the caret and selection a picture of the field shows.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace edit_probe {

inline std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A font wide enough to click between characters.
inline HFONT FieldFont() {
  static HFONT font = CreateFontA(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
  return font;
}

// Width and height of text in the field's font (WM_GETFONT, or the GUI font).
struct Measure {
  explicit Measure(HWND edit) {
    dc = CreateCompatibleDC(nullptr);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
    old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  }
  ~Measure() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  int Width(const std::string& text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int Height() const {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
  }
  HDC dc;
  HGDIOBJ old;
};

// The client x of the boundary before byte `pos` of a line of the field
// (asterisks for a password), placed by the field's alignment.
inline int BoundaryX(HWND edit, const std::string& line, size_t pos) {
  const LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
  const std::string shown = (style & ES_PASSWORD) ? std::string(line.size(), '*') : line;
  Measure m(edit);
  RECT client;
  GetClientRect(edit, &client);
  const int total = m.Width(shown);
  const int left = (style & ES_CENTER) ? (client.right - total) / 2 : (style & ES_RIGHT) ? client.right - total : 0;
  return left + m.Width(shown.substr(0, pos));
}

// The top of a line: a single line stands in the middle of the field.
inline int LineTop(HWND edit, int line) {
  RECT client;
  GetClientRect(edit, &client);
  const int height = Measure(edit).Height();
  if (!(GetWindowLongPtrA(edit, GWL_STYLE) & ES_MULTILINE)) return (client.bottom - height) / 2;
  return line * height;
}

inline POINT ScreenPoint(HWND edit, int x, int y) {
  POINT p{x, y};
  ClientToScreen(edit, &p);
  return p;
}

// What a picture shows on the rows of one line of a field.
struct Seen {
  std::vector<int> caretColumns;  // columns in the text colour over the line's whole height
  int highlightFrom = -1, highlightTo = -1;  // columns holding the highlight colour
  bool highlightSolid = true;      // every pixel between them highlight or its text colour
  int highlightTextPixels = 0;     // glyph pixels in the highlight's text colour there
};

// Reads a picture (a DIB section) at `origin` for a field of `size`.
inline Seen Read(HBITMAP picture, POINT origin, SIZE size, int top, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  auto at = [&](int x, int y) { return GetPixel(dc, origin.x + x, origin.y + y) & 0xFFFFFF; };
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), mark = GetSysColor(COLOR_HIGHLIGHT),
                 markText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  Seen seen;
  for (int x = 0; x < size.cx; ++x) {
    bool bar = true, marked = false;
    for (int y = std::max(0, top); y < std::min<int>(size.cy, top + height); ++y) {
      bar = bar && at(x, y) == text;
      marked = marked || at(x, y) == mark;
    }
    if (bar) seen.caretColumns.push_back(x);
    if (marked) {
      if (seen.highlightFrom < 0) seen.highlightFrom = x;
      seen.highlightTo = x + 1;
    }
  }
  for (int x = std::max(0, seen.highlightFrom); x < seen.highlightTo; ++x)
    for (int y = std::max(0, top); y < std::min<int>(size.cy, top + height); ++y) {
      COLORREF c = at(x, y);
      if (c == markText) ++seen.highlightTextPixels;
      else if (c != mark) seen.highlightSolid = false;
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  return seen;
}

inline void PutOnClipboard(const std::string& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

inline std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(clipboard busy)";
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

}  // namespace edit_probe
