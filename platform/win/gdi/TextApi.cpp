// Text output, DrawText and text measurement.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// A negative length means a zero-terminated text; otherwise exactly that many bytes are taken,
// zeros included. Null text is empty whatever the length.
std::string TextOf(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
}

// The UTF-8 text cut into code points (as separate strings).
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xC3 starts 2 bytes, 0xE2 starts 3. A byte that starts no
    // sequence counts as one, so the loop still moves on, and the pieces joined again give the
    // text unchanged.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Gathers the mask's set pixels in device coordinates and colours them in one call. The mask's
// origin falls on (left, top), and `clip` leaves out its right and bottom edges.
void DrawMask(Painter& painter, const TextMask& mask, int left, int top, COLORREF color, const RECT* clip) {
  static thread_local std::vector<POINT> kept;
  std::vector<POINT>& ink = kept;
  ink.clear();
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.At(x, y)) continue;
      // In 64 bits: a text placed at the end of the coordinates runs past them.
      const int64_t px = int64_t(left) + x - mask.originX, py = int64_t(top) + y - mask.originY;
      if (px < INT_MIN || px > INT_MAX || py < INT_MIN || py > INT_MAX) continue;
      if (clip && (px < clip->left || px >= clip->right || py < clip->top || py >= clip->bottom)) continue;
      ink.push_back(POINT{int(px), int(py)});
    }
  painter.ColorPixels(ink, color);
}

}  // namespace

// Records the call if the DC has a recorder, then draws it: the opaque rectangle first, the
// background of the text cell next, the glyphs last, since each paints over the one before. `dx`,
// when given, needs one advance per code point, not per byte.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  std::string s = TextOf(text, text ? static_cast<int>(length) : 0);
  if (dc->recorder) {
    // Recorded before the mapping and the current position are applied, so the numbers are the
    // caller's own: x, y, options, a flag telling whether four rectangle sides follow, then the
    // advances if given.
    std::vector<int32_t> ints{x, y, int32_t(options), rect ? 1 : 0};
    if (rect) ints.insert(ints.end(), {rect->left, rect->top, rect->right, rect->bottom});
    std::vector<std::string> chars = CodePoints(s);
    if (dx)
      for (size_t i = 0; i < chars.size(); ++i) ints.push_back(dx[i]);
    dc->recorder->Add(MetaOp::Text, ints, s);
  }
  if (dc->state.textAlign & TA_UPDATECP) x = dc->state.position.x, y = dc->state.position.y;
  // Font sizes are logical: a scaled mapping draws the text at device size.
  LOGFONTA font = CurrentFont(*dc)->log;
  if (dc->Scaled()) {
    // The sign is kept through the scaling because a negative height measures the characters and a
    // positive one the cell.
    font.lfHeight = font.lfHeight < 0 ? -dc->LengthY(-font.lfHeight) : dc->LengthY(font.lfHeight);
    // A height scaled down to nothing becomes -1, since 0 would ask for the default height.
    if (font.lfHeight == 0 && CurrentFont(*dc)->log.lfHeight != 0) font.lfHeight = -1;
    font.lfWidth = dc->LengthX(font.lfWidth);
  }
  Painter painter(*dc, false);
  RECT deviceRect{};
  if (rect) {
    POINT a = dc->ToDevice(rect->left, rect->top), b = dc->ToDevice(rect->right, rect->bottom);
    deviceRect = RECT{a.x, a.y, b.x, b.y};
  }
  // Filled before the test for empty text, so a call without text can still paint the rectangle.
  if ((options & ETO_OPAQUE) && rect) {
    BrushObject bk;
    bk.log = LOGBRUSH{BS_SOLID, dc->state.bkColor, 0};
    painter.BrushRect(deviceRect, bk);
  }
  if (s.empty()) return TRUE;
  TEXTMETRICA tm = FontMetrics(font);
  std::vector<std::string> chars = CodePoints(s);
  std::vector<int> advances = CharAdvances(font, s);
  // A scaled mapping places each character where its logical advances put
  // it: the device font's rounded widths would add up past the text's end.
  // (A font of the default height is not scaled, nor are its characters.)
  const bool placed = dx || (dc->Scaled() && CurrentFont(*dc)->log.lfHeight != 0);
  if (placed) {
    const std::vector<int> logical = dx ? std::vector<int>(dx, dx + advances.size())
                                        : CharAdvances(CurrentFont(*dc)->log, s);
    int sum = 0, device = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
      sum += logical[i];
      // Scaling the running sum keeps rounding from piling up: if the sums 5, 10, 15 map to 8, 15,
      // 23, the advances are 8, 7, 8, where scaling each 5 alone would end at 24.
      const int next = dc->LengthX(sum);
      advances[i] = next - device, device = next;
    }
  }
  int width = 0;
  for (int a : advances) width += a;
  // The cell's top left relative to the reference point, unturned.
  UINT align = dc->state.textAlign;
  // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the larger value
  // is compared whole and first; a plain bit test would take right-aligned text for centred.
  int ox = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
  int oy = (align & TA_BASELINE) == TA_BASELINE ? -tm.tmAscent : (align & TA_BOTTOM) ? -tm.tmHeight : 0;
  double angle = font.lfEscapement / 10.0 * M_PI / 180.0;
  double c = std::cos(angle), sn = std::sin(angle);
  POINT reference = dc->ToDevice(x, y);
  // Turns an offset anticlockwise about the reference point, with y growing downwards: at an
  // lfEscapement of 900, a quarter turn, the offset (10, 0) lands 10 pixels above it and the text
  // runs upwards.
  auto turn = [&](int ux, int uy) {
    return POINT{reference.x + static_cast<int>(std::lround(ux * c + uy * sn)),
                 reference.y + static_cast<int>(std::lround(-ux * sn + uy * c))};
  };
  // BrushRect takes an upright rectangle, so turned text gets no background here.
  if (dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE) && font.lfEscapement == 0) {
    BrushObject bk;
    bk.log = LOGBRUSH{BS_SOLID, dc->state.bkColor, 0};
    POINT cell = turn(ox, oy);
    RECT area{cell.x, cell.y, cell.x + width, cell.y + tm.tmHeight};
    if (options & ETO_CLIPPED && rect) {
      area.left = std::max(area.left, deviceRect.left), area.top = std::max(area.top, deviceRect.top);
      area.right = std::min(area.right, deviceRect.right), area.bottom = std::min(area.bottom, deviceRect.bottom);
    }
    painter.BrushRect(area, bk);
  }
  const RECT* clip = (options & ETO_CLIPPED) && rect ? &deviceRect : nullptr;
  // Text that keeps the font's own advances is drawn as one mask. Placed text needs a mask per
  // code point, moved along the unturned line first and then turned.
  if (!placed) {
    POINT cell = turn(ox, oy);
    DrawMask(painter, *CachedTextMask(font, s), cell.x, cell.y, dc->state.textColor, clip);
  } else {
    int along = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      POINT cell = turn(ox + along, oy);
      DrawMask(painter, *CachedTextMask(font, chars[i]), cell.x, cell.y, dc->state.textColor, clip);
      along += advances[i];
    }
  }
  if (align & TA_UPDATECP) dc->state.position.x += width;
  return TRUE;
}

// A negative length draws no text here; it does not mean a zero-terminated one.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, length)), nullptr);
}

// Measures with the font before any scaling, so the size is in logical units.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  auto dc = FindDc(hdc);
  if (!dc || !size || length < 0) return FALSE;
  *size = TextExtent(CurrentFont(*dc)->log, TextOf(text, length));
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  auto dc = FindDc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = FontMetrics(CurrentFont(*dc)->log);
  return TRUE;
}

// With a null `face` the result counts the terminator, otherwise it does not: for "Arial", null
// gives 6, while a size of 4 writes "Ari" and gives 3.
int GetTextFaceA(HDC hdc, int size, LPSTR face) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  std::string name(CurrentFont(*dc)->log.lfFaceName);
  if (!face) return static_cast<int>(name.size() + 1);
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
  auto dc = FindDc(hdc);
  if (!dc || !widths || last < first) return FALSE;
  const LOGFONTA& font = CurrentFont(*dc)->log;
  for (UINT c = first; c <= last; ++c) {
    // Character codes are Windows-1252 bytes below 256; the rest are code points.
    char buffer[5] = {};
    if (c < 0x80) buffer[0] = static_cast<char>(c);
    else if (c < 0x800) buffer[0] = char(0xC0 | (c >> 6)), buffer[1] = char(0x80 | (c & 0x3F));
    else buffer[0] = char(0xE0 | (c >> 12)), buffer[1] = char(0x80 | ((c >> 6) & 0x3F)), buffer[2] = char(0x80 | (c & 0x3F));
    std::vector<int> a = CharAdvances(font, buffer);
    widths[c - first] = a.empty() ? 0 : a.front();
  }
  return TRUE;
}

namespace {

// Marks the character an access key's "&" underlines, until it is drawn.
constexpr char kAccessMark = '\x01';

// "&&" becomes "&"; a single "&" goes, and the character after it is marked
// unless the access keys are hidden.
std::string StripPrefixes(const std::string& text, bool mark) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // Taking both characters at once keeps the second "&" from starting a prefix of its own:
      // "&Save && E&xit" becomes mark, "Save & E", mark, "xit". A lone "&" at the end just goes.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      else if (mark && i + 1 < text.size()) out += kAccessMark;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string WithoutMark(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), kAccessMark), text.end());
  return text;
}

// The mark is not part of the shown text, so it is taken out before measuring.
int WidthOf(const LOGFONTA& font, const std::string& text) { return TextExtent(font, WithoutMark(text)).cx; }

// The one character after the mark, as the line holds it (UTF-8).
std::string MarkedCharacter(const std::string& line, size_t mark) {
  size_t end = mark + 1;
  // Takes one byte and then the UTF-8 continuation bytes after it. A mark at the end of a line
  // gives an empty string, and nothing is underlined.
  if (end < line.size()) ++end;
  while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
  return line.substr(mark + 1, end - mark - 1);
}

// Lines of a text broken at spaces so that each fits the width.
std::vector<std::string> WrapLine(const LOGFONTA& font, const std::string& line, int width) {
  std::vector<std::string> out;
  std::string current;
  size_t i = 0;
  while (i < line.size()) {
    size_t next = line.find(' ', i);
    std::string word = line.substr(i, next == std::string::npos ? std::string::npos : next - i);
    std::string trial = current.empty() ? word : current + " " + word;
    // Only a line that already holds something is broken, so a word wider than the rectangle
    // stands alone and uncut. The space at the break is dropped.
    if (!current.empty() && WidthOf(font, trial) > width) {
      out.push_back(current);
      current = word;
    } else {
      current = trial;
    }
    if (next == std::string::npos) break;
    i = next + 1;
  }
  // Pushed even when empty, so an empty line still takes up its height.
  out.push_back(current);
  return out;
}

std::string WithEllipsis(const LOGFONTA& font, const std::string& line, int width) {
  if (WidthOf(font, line) <= width) return line;
  std::vector<std::string> chars = CodePoints(line);
  while (!chars.empty()) {
    chars.pop_back();
    std::string trial;
    for (const auto& c : chars) trial += c;
    trial += "...";
    if (WidthOf(font, trial) <= width) return trial;
  }
  return "...";
}

// A path too wide keeps its last part (the file name) whole and loses
// characters from the end of the folders before it, "..." in their place.
std::string WithPathEllipsis(const LOGFONTA& font, const std::string& line, int width) {
  if (WidthOf(font, line) <= width) return line;
  const size_t slash = line.find_last_of("\\/");
  if (slash == std::string::npos) return WithEllipsis(font, line, width);
  std::vector<std::string> head = CodePoints(line.substr(0, slash));
  // The tail keeps its slash: "C:\docs\a.txt" can become "C:\do...\a.txt". It is not shortened,
  // even when it is too wide by itself.
  const std::string tail = line.substr(slash);
  while (!head.empty()) {
    head.pop_back();
    std::string trial;
    for (const auto& c : head) trial += c;
    trial += "..." + tail;
    if (WidthOf(font, trial) <= width) return trial;
  }
  return "..." + tail;
}

}  // namespace

// Cuts the text into lines, fits and measures them, then draws each through ExtTextOutA, unless
// DT_CALCRECT asks only for the size. Prefixes are dealt with first, so that wrapping works on the
// text as shown. After drawing, the result is the distance from the rectangle's top to the bottom
// of the text; a null argument gives 0.
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  auto dc = FindDc(hdc);
  if (!dc || !rect || !text) return 0;
  std::string s = TextOf(text, length);
  if (!(format & DT_NOPREFIX)) s = StripPrefixes(s, !(format & DT_HIDEPREFIX) && !(format & DT_CALCRECT));
  if (format & DT_EXPANDTABS) {
    std::string expanded;
    // A tab becomes eight spaces wherever it stands; there are no tab stops.
    for (char ch : s) expanded += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
    s = expanded;
  }
  const LOGFONTA& font = CurrentFont(*dc)->log;
  TEXTMETRICA tm = FontMetrics(font);
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int rectWidth = rect->right - rect->left;
  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    std::string one;
    for (char ch : s)
      if (ch != '\r' && ch != '\n') one += ch;
    lines.push_back(one);
  } else {
    size_t start = 0;
    while (true) {
      // Splits at "\n" and drops one "\r" before it. Text ending in a break gets an empty last
      // line, and empty text still makes one line.
      size_t end = s.find('\n', start);
      std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (format & DT_WORDBREAK) {
        for (auto& part : WrapLine(font, line, rectWidth)) lines.push_back(part);
      } else {
        lines.push_back(line);
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (format & DT_PATH_ELLIPSIS)
    for (auto& line : lines) line = WithPathEllipsis(font, line, rectWidth);
  else if (format & DT_END_ELLIPSIS)
    for (auto& line : lines) line = WithEllipsis(font, line, rectWidth);
  if ((format & DT_MODIFYSTRING) && (format & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS)) && lines.size() == 1 &&
      length < 0) {
    // The caller's buffer holds the text as drawn; a shortened text is never longer.
    if (lines[0].size() <= std::strlen(text)) std::memcpy(const_cast<char*>(text), lines[0].c_str(), lines[0].size() + 1);
  }
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, WidthOf(font, line));
  int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int top = rect->top;
  // Vertical placement applies to single lines only. In a rectangle 40 high with a line height of
  // 16, DT_VCENTER moves the text down by (40 - 16) / 2 = 12, and the call returns 28.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  // ExtTextOutA reads the DC's alignment, and the positions below are top left corners; with
  // TA_UPDATECP it would even replace them by the current position. The caller's setting is put
  // back after the last line.
  UINT savedAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = WithoutMark(lines[i]);
    int width = WidthOf(font, line);
    int left = (format & DT_CENTER) ? rect->left + (rectWidth - width) / 2
               : (format & DT_RIGHT) ? rect->right - width
                                     : rect->left;
    const int y = top + static_cast<int>(i) * lineHeight;
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    ExtTextOutA(hdc, left, y, options, (format & DT_NOCLIP) ? nullptr : rect, line.data(),
                static_cast<UINT>(line.size()), nullptr);
    // The access key's character is underlined in the text's colour, one
    // pixel below the base line.
    const size_t mark = lines[i].find(kAccessMark);
    const std::string key = mark == std::string::npos ? std::string() : MarkedCharacter(lines[i], mark);
    if (!key.empty()) {
      const int from = left + WidthOf(font, lines[i].substr(0, mark));
      RECT under{from, y + tm.tmAscent + 1, from + WidthOf(font, key), y + tm.tmAscent + 2};
      // FillRect is not given the text's clipping, so the underline is cut to the rectangle here.
      if (!(format & DT_NOCLIP)) IntersectRect(&under, &under, rect);
      HBRUSH ink = CreateSolidBrush(GetTextColor(hdc));
      FillRect(hdc, &under, ink);
      DeleteObject(ink);
    }
  }
  SetTextAlign(hdc, savedAlign);
  return (top - rect->top) + height;
}
