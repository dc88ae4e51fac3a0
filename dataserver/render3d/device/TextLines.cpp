/*
 * Prepares a label in three independent steps: the text becomes UTF-8 lines, a font is made for
 * the face, and the lines are measured on a DC, using whatever font is selected into it.
 */
#include "dataserver/render3d/device/TextLines.h"

#include <algorithm>
#include <string_view>

#include "platform/com/Utf16.h"
#include "platform/win/gdi/WinGdi.h"

std::vector<std::string> SplitTextLines(BSTR text) {
  std::vector<std::string> lines;
  const std::string all =
      text ? yrel::com::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)))
           : std::string();
  size_t start = 0;
  for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(all.substr(start, end - start));
  // Only a non-empty rest is added, so "a\n\nb\n" gives "a", "" and "b", and an empty or null text
  // gives no lines.
  if (start < all.size()) lines.push_back(all.substr(start));
  return lines;
}

HFONT CreateLabelFont(LPCOLESTR face, LONG height) {
  const std::string name =
      face ? yrel::com::Utf16ToUtf8(reinterpret_cast<const char16_t*>(face)) : std::string("Arial");
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH, name.c_str());
}

bool MeasureTextLines(HDC dc, const std::vector<std::string>& lines, LONG* widest, LONG* total,
                      std::vector<LONG>* heights) {
  *widest = *total = 0;
  heights->clear();
  for (const std::string& line : lines) {
    SIZE extent{};
    const std::string measured = line.empty() ? std::string(" ") : line;
    if (!GetTextExtentPoint32A(dc, measured.c_str(), static_cast<int>(measured.size()), &extent)) return false;
    // The space was measured for its height alone; its width must not widen the label.
    if (line.empty()) extent.cx = 0;
    *widest = std::max(*widest, extent.cx);
    // After a failure the outputs hold the lines measured so far.
    heights->push_back(extent.cy);
    *total += extent.cy;
  }
  return true;
}
